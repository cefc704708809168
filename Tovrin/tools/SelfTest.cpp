/*
 * Runs the whole self-test in a fixed order and holds its closing check. That check places a
 * desktop panel on two made-up screens and compares the shell's clamping with an expectation
 * worked out here. observePositioning only gathers the shell's results. judgePositioning
 * recomputes each one from the screens and also pins five named cases to literal points.
 */
#include "tools/SelfTest.h"

#include "app/DesktopGeometry.h"
#include "tools/ModelChecks.h"
#include "tools/PuppyClipChecks.h"
#include "tools/SceneSuiteChecks.h"
#include "tools/StudioChecks.h"

#include <algorithm>

namespace {

// Two screens, y up from the main screen's bottom: the main one with a
// 30-point dock strip at its bottom, and one left of and below it.
DesktopScreens madeUpScreens() {
    // Because y grows upward, a QRectF's top() is the lower edge. The main screen's visible frame
    // runs from y 30 to 875, the second screen's from -100 to 675.
    DesktopScreens screens;
    screens.screens = {
        {QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 845)},
        {QRectF(-1200, -100, 1200, 800), QRectF(-1200, -100, 1200, 775)},
    };
    screens.mainIndex = 0;
    return screens;
}

} // namespace

const QString SelfTest::positioningLine = QStringLiteral(
    "PASS: screen positioning handles negative coordinates, offscreen anchors, and valid "
    "positions.");

SelfTest::PositioningObservations SelfTest::observePositioning() {
    PositioningObservations seen;
    const DesktopScreens screens = madeUpScreens();
    const QSizeF panel(360, 200);
    const std::pair<const char*, QPointF> origins[] = {
        {"negative coordinates", QPointF(-1300, -150)},
        {"off every screen", QPointF(5000, 5000)},
        {"valid", QPointF(400, 300)},
        {"over the dock", QPointF(600, -40)},
    };
    // Four origins, each with ground offsets 0 and 13, make the eight placements the judge counts.
    for (const auto& [name, origin] : origins) {
        for (double offset : {0.0, 13.0}) {
            Placement placement;
            placement.name = QString::fromLatin1(name);
            placement.panel = QRectF(origin, panel);
            placement.groundOffset = offset;
            placement.origin = clampedPanelFrameOrigin(placement.panel, screens, offset);
            seen.placements.push_back(placement);
        }
    }
    // A 2000 × 2000 panel exceeds the visible frame on both axes, so the per-axis rule gives the
    // low edge. That is x = min(max(50, 0), max(0, 1440 − 2000)) = 0 and y = 30, which the judge
    // expects.
    seen.pinned = clampedPanelOrigin(QPointF(50, 50), QSizeF(2000, 2000), QRectF(0, 30, 1440, 845));
    return seen;
}

void SelfTest::judgePositioning(const PositioningObservations& seen, CheckGroup& group) {
    const DesktopScreens screens = madeUpScreens();
    group.expectEqual(QStringLiteral("placements"), std::size_t(8), seen.placements.size());
    for (const Placement& p : seen.placements) {
        const QString what =
            p.name + QStringLiteral(", ground offset ") + CheckGroup::text(p.groundOffset);
        // The screen: the first whose frame holds the panel's centre, else the main one.
        const DesktopScreen* screen = &screens.screens[0];
        for (const DesktopScreen& s : screens.screens) {
            if (s.frame.contains(p.panel.center())) {
                screen = &s;
                break;
            }
        }
        // Within its visible frame, the bottom lowered to the screen's real
        // bottom minus the ground offset; per axis min(max(o, lo), max(lo, hi − size)).
        const QRectF& v = screen->visibleFrame;
        // With y up, frame.top() is the screen's real bottom, lowered by the offset, and
        // v.bottom() is the visible top. For "over the dock" with offset 13, bottom is -13, y =
        // min(max(-40, -13), max(-13, 875 − 200)) = -13, and x stays 600.
        const double bottom = screen->frame.top() - p.groundOffset;
        const double top = v.bottom();
        const double x = std::min(std::max(p.panel.left(), v.left()),
                                  std::max(v.left(), v.right() - p.panel.width()));
        const double y =
            std::min(std::max(p.panel.top(), bottom), std::max(bottom, top - p.panel.height()));
        // The origin is compared only when the shell gave one, so an unplaced panel yields one
        // failure instead of a read of an empty optional.
        if (group.expectTrue(p.origin.has_value(), what + QStringLiteral(": placed"))) {
            group.expectEqual(what + QStringLiteral(": origin"), QPointF(x, y), *p.origin);
        }
    }
    // The cases by name, as they must come out.
    const auto origin = [&](const char* name, double offset) -> std::optional<QPointF> {
        for (const Placement& p : seen.placements) {
            if (p.name == QLatin1String(name) && p.groundOffset == offset) {
                return p.origin;
            }
        }
        return std::nullopt;
    };
    group.expectEqual(QStringLiteral("negative coordinates: origin"), QPointF(-1200, -100),
                      origin("negative coordinates", 0).value_or(QPointF(1e9, 1e9)));
    group.expectEqual(QStringLiteral("off every screen: back on the main screen"),
                      QPointF(1080, 675), origin("off every screen", 0).value_or(QPointF()));
    group.expectEqual(QStringLiteral("valid: unchanged"), QPointF(400, 300),
                      origin("valid", 13).value_or(QPointF()));
    group.expectEqual(QStringLiteral("over the dock: down to the lowered edge"), QPointF(600, -13),
                      origin("over the dock", 13).value_or(QPointF()));
    group.expectEqual(QStringLiteral("larger than the screen: pinned"), QPointF(0, 30),
                      seen.pinned);
}

bool SelfTest::runPositioningCheck() {
    CheckGroup group(positioningLine);
    judgePositioning(observePositioning(), group);
    return group.report();
}

bool SelfTest::run() {
    bool held = true;
    // Each check is called before `&& held`, so a failed check never keeps later ones from
    // running; the result is false if any check failed.
    held = runAlphaLoopCheck() && held;
    held = verifyScratchBehaviours() && held;
    held = verifySeatedLoop() && held;
    held = verifyGreeting() && held;
    held = verifyWalk() && held;
    held = runPetModelSelfTests() && held;
    held = runLivingPetSceneChecks() && held;
    held = runDesktopPlayPositionCheck() && held;
    held = runCareBowlSelfCheck() && held;
    held = runFeedingCheck() && held;
    held = runShopSelfCheck() && held;
    held = runDevelopmentModeSelfTest() && held;
    held = runPositioningCheck() && held;
    return held;
}
