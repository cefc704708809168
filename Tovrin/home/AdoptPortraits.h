#pragma once

class QWidget;

// The portraits the Adopt a pet page shows the two companions with: the
// kitten's looping idle portrait and the puppy's still first idle frame.
class AdoptPortraits {
public:
    AdoptPortraits() = delete;

    static QWidget* kitten();
    static QWidget* puppyStill();
};
