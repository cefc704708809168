/*
 * Supplies the reference page's four texts, built once and shared. It hands them, with the replay
 * button's title, to the clip page that wraps the reference preview.
 */
#include "studio/GoldenReferenceStudio.h"

const StudioPage::Texts& GoldenReferenceStudio::texts() {
    static const Texts texts{
        QStringLiteral("YOUR HAPPY LITTLE COMPANION"),
        QStringLiteral("A smile. A blink. A little wag."),
        QStringLiteral(
            "Your seated puppy, with a gentle tail wag, soft blinking, and relaxed breathing."),
        QStringLiteral("Click to pet. Double-click for happy jumps. · 5-second transparent video "
                       "loop · 24 FPS"),
    };
    return texts;
}

GoldenReferenceStudio::GoldenReferenceStudio(QWidget* parent)
    : StudioClipPage(texts(), QStringLiteral("Replay puppy loop"), parent) {}
