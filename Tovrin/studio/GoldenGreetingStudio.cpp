/*
 * Supplies the greeting page's fixed texts and builds the clip page from them and the replay
 * button's label.
 */
#include "studio/GoldenGreetingStudio.h"

const StudioPage::Texts& GoldenGreetingStudio::texts() {
    // Built once on first call. The four strings fill Texts in its field order.
    static const Texts texts{
        QStringLiteral("A HAPPY HELLO"),
        QStringLiteral("You're home!"),
        QStringLiteral("A little smile, an excited jump, then back to sitting. Preview this "
                       "greeting before we create the next animation."),
        QStringLiteral("24 FPS · Complete puppy images · Greeting preview"),
    };
    return texts;
}

GoldenGreetingStudio::GoldenGreetingStudio(QWidget* parent)
    : StudioClipPage(texts(), QStringLiteral("Replay greeting"), parent) {}
