/*
 * Supplies the rest loop page's four texts, built once and shared. It hands them, with the replay
 * button's title, to the clip page that wraps the rest preview.
 */
#include "studio/GoldenRest120Studio.h"

const StudioPage::Texts& GoldenRest120Studio::texts() {
    static const Texts texts{
        QStringLiteral("QUIET LITTLE MOMENTS"),
        QStringLiteral("A slow wag. Two soft blinks. Pure calm."),
        QStringLiteral("A calm seated puppy, with a gentle tail wag and two soft blinks. One coat "
                       "texture stays consistent across the five-second loop."),
        QStringLiteral("5-second loop · Stable coat · Continuous motion"),
    };
    return texts;
}

GoldenRest120Studio::GoldenRest120Studio(QWidget* parent)
    : StudioClipPage(texts(), QStringLiteral("Replay resting loop"), parent) {}
