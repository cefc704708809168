/*
 * The scratch-and-stretch page builds its four texts once and creates its own preview when none is
 * given. It adds Pause/Play and two replay buttons that only set the start time. On each state
 * change it hands the playing flag, the replay counter and that start time to the preview.
 */
#include "studio/GoldenScratchStudio.h"

const StudioPage::Texts& GoldenScratchStudio::texts() {
    static const Texts texts{
        QStringLiteral("A LITTLE DOG MOMENT"),
        QStringLiteral("A little stretch. A happy rest."),
        QStringLiteral("A gentle tail wag and blink, with an ear scratch every three minutes and a "
                       "full-body stretch every five."),
        QStringLiteral("24 FPS · Complete puppy images · Tail wag & blink · Scratch every 3 min · "
                       "Stretch every 5 min"),
    };
    return texts;
}

GoldenScratchStudio::GoldenScratchStudio(QWidget* parent)
    : GoldenScratchStudio(new GoldenScratchPreview(), parent) {}

GoldenScratchStudio::GoldenScratchStudio(GoldenScratchPreview* preview, QWidget* parent)
    : StudioPage(texts(), preview, 380, parent), m_preview(preview) {
    addPausePlayButton();
    addReplayButton(QStringLiteral("Replay scratch"), [this] { m_startTime = 0; });
    // Start times 0 s and 3 s fall 1.5 s and 0.5 s before the windows in GoldenStretchTiming,
    // which open at 1.5 s and 3.5 s.
    addReplayButton(QStringLiteral("Replay stretch"), [this] { m_startTime = 3; });
    changed();
}

void GoldenScratchStudio::replay(double from) {
    m_startTime = from;
    startReplay();
}

void GoldenScratchStudio::applyState() {
    // The StudioPage:: qualifier is needed because this class's replay(double) hides the base's
    // replay() counter accessor.
    m_preview->apply(playing(), StudioPage::replay(), m_startTime);
}
