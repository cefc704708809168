/*
 * The walk's page builds its four texts once, on first use. It is a clip page over the walk
 * preview with a "Replay walk" button.
 */
#include "studio/GoldenWalkStudio.h"

const StudioPage::Texts& GoldenWalkStudio::texts() {
    static const Texts texts{
        QStringLiteral("A LITTLE EXPLORATION"),
        QStringLiteral("Small paws. A little wander."),
        QStringLiteral(
            "First: walk a little. Sniffing and a cozy nap will follow after your approval."),
        QStringLiteral("24 FPS frame sequence · Four-leg gait · Body, head, ears and tail"),
    };
    return texts;
}

GoldenWalkStudio::GoldenWalkStudio(QWidget* parent)
    : StudioClipPage(texts(), QStringLiteral("Replay walk"), parent) {}
