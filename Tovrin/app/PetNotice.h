#pragma once

#include "app/Scheduler.h"

#include <QImage>
#include <QString>

#include <memory>

class QLabel;

namespace desktop {
class FloatingPanel;
class Screens;
} // namespace desktop

// The small bubble beside the desktop pet that shows what the household
// reports there (a refused meal, the end of a life) for 3.5 seconds: a
// rounded translucent panel with the logo and the sentence, standing just
// above the pet and kept on screen. It never takes the mouse or the focus.
class PetNotice {
public:
    static constexpr double visibleSeconds = 3.5;
    static constexpr int width = 280;
    static constexpr int height = 72;

    PetNotice(std::shared_ptr<desktop::Screens> screens, std::shared_ptr<Scheduler> scheduler,
              const QImage& logo);
    ~PetNotice();
    PetNotice(const PetNotice&) = delete;
    PetNotice& operator=(const PetNotice&) = delete;

    // Shows `text` on a bubble standing on (x, y) in desktop points (y up):
    // its horizontal centre and its bottom edge. A notice while one is shown
    // replaces it and restarts the 3.5 seconds.
    void show(const QString& text, double x, double y);

    desktop::FloatingPanel* panel() const { return panel_; }
    QLabel* label() const { return label_; }

private:
    std::shared_ptr<desktop::Screens> screens_;
    std::shared_ptr<Scheduler> scheduler_;
    desktop::FloatingPanel* panel_ = nullptr;
    QLabel* label_ = nullptr;
    Scheduler::HandlePtr timer_;
};
