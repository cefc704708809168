#pragma once

#include "home/StudioAnimation.h"

#include <QWidget>

class PawButton;
class QComboBox;
class QLabel;
class StudioAnimationPreview;

// The Puppy studio page: pick one of the puppy's twelve moments and watch its
// clip rig play it in a large preview, with Pause/Play and Replay. The page
// keeps three states, which start again (Sitting idle, replay 0, playing)
// each time a new page is made.
class PuppyStudio : public QWidget {
    Q_OBJECT
public:
    explicit PuppyStudio(QWidget* parent = nullptr);

    StudioAnimation selection() const { return m_selection; }
    int replay() const { return m_replay; }
    bool playing() const { return m_playing; }

    // What the picker does: a new moment plays from its start.
    void select(StudioAnimation animation);
    // "Pause" / "Play".
    void togglePlaying();
    // "Replay animation": the moment again from its start, playing.
    void replayAnimation();

    StudioAnimationPreview* preview() const { return m_preview; }

    static constexpr int previewHeight = 360;

private:
    void refresh();

    StudioAnimation m_selection = StudioAnimation::idle;
    int m_replay = 0;
    bool m_playing = true;

    QComboBox* m_picker;
    QLabel* m_detail;
    StudioAnimationPreview* m_preview;
    PawButton* m_playButton;
    PawButton* m_replayButton;
    QLabel* m_caption;
};
