#pragma once

#include "tools/CheckGroup.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// The whole "--self-test" run: the fourteen steps in order, whatever each one
// finds, then the closing screen-positioning check.
class SelfTest {
public:
    SelfTest() = delete;

    // The desktop panel kept on screen by the shell's clamping, on made-up
    // screens: a panel on a display left of and below the main one, a saved
    // origin off every screen, a valid one, one over the dock's strip.
    struct Placement {
        QString name;
        QRectF panel;
        double groundOffset = 0;
        std::optional<QPointF> origin; // what the shell's clamping gives
    };
    struct PositioningObservations {
        std::vector<Placement> placements;
        QPointF pinned; // a panel larger than its screen
    };
    static const QString positioningLine;
    static PositioningObservations observePositioning();
    static void judgePositioning(const PositioningObservations& seen, CheckGroup& group);
    static bool runPositioningCheck();

    // Every step and the closing check; returns whether all held.
    static bool run();
};
