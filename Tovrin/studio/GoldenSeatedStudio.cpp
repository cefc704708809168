/*
 * The seated loop's page keeps one set of four texts, built on first use. It is a clip page whose
 * replay button reads "Replay tail wag".
 */
#include "studio/GoldenSeatedStudio.h"

const StudioPage::Texts& GoldenSeatedStudio::texts() {
    static const Texts texts{
        QStringLiteral("A LITTLE TAIL WAG"),
        QStringLiteral("Happy to be here."),
        QStringLiteral("Your puppy's new look, with a happy smile and a gentle wag. Preview the "
                       "seated version first."),
        QStringLiteral("24 FPS · Complete puppy images · Seated tail-wag loop"),
    };
    return texts;
}

GoldenSeatedStudio::GoldenSeatedStudio(QWidget* parent)
    : StudioClipPage(texts(), QStringLiteral("Replay tail wag"), parent) {}
