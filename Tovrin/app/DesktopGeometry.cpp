/*
 * Converts screens from Qt's y-down coordinates to y-up desktop points and places the panel, the
 * play frame and the notice bubble inside them. fromQt sets the flip axis from the main screen
 * first and then converts every frame with it; of feeds it the live screens. Each placement picks
 * a screen through containingOrMain, main or first, then clamps per axis through clampAxis, so
 * each result is a plain function of its rectangles.
 */
#include "app/DesktopGeometry.h"

#include "platform/desktop/Screens.h"

#include <algorithm>

namespace {

// Example: origin 1900, size 300, range 0 to 1920 gives min(1900, max(0, 1620)) = 1620. With size
// 2000 the upper bound becomes max(0, -80) = 0, so the panel is pinned at 0.
double clampAxis(double origin, double size, double minimum, double maximum) {
    return std::min(std::max(origin, minimum), std::max(minimum, maximum - size));
}

// Qt's QRectF::contains leaves out the right and top edges only for
// rectangles of zero size; screens are never that, but say what we mean.
bool frameContains(const QRectF& frame, QPointF p) {
    // All four edges count, so a point on the edge two screens share goes to whichever of them
    // comes first in the list.
    return p.x() >= frame.x() && p.x() <= frame.x() + frame.width() && p.y() >= frame.y() &&
           p.y() <= frame.y() + frame.height();
}

} // namespace

const DesktopScreen* DesktopScreens::main() const {
    // A mainIndex of -1, or one past the list, gives null rather than a screen.
    if (mainIndex >= 0 && mainIndex < screens.size()) {
        return &screens[mainIndex];
    }
    return nullptr;
}

const DesktopScreen* DesktopScreens::first() const {
    return screens.isEmpty() ? nullptr : &screens.front();
}

const DesktopScreen* DesktopScreens::containingOrMain(QPointF p) const {
    // List order decides, so where frames overlap or touch, the earlier screen wins.
    for (const DesktopScreen& screen : screens) {
        if (frameContains(screen.frame, p)) {
            return &screen;
        }
    }
    return main();
}

QRectF DesktopScreens::toDesktop(const QRectF& r) const {
    // Example: with an axis of 900, a Qt rectangle at y 0 with height 25 (the top strip of the
    // main screen) becomes y 875 with its top at 900.
    return QRectF(r.x(), flipAxis_ - (r.y() + r.height()), r.width(), r.height());
}

QRectF DesktopScreens::fromDesktop(const QRectF& r) const {
    // The flip is its own inverse.
    return toDesktop(r);
}

QPointF DesktopScreens::toDesktop(QPointF p) const {
    return QPointF(p.x(), flipAxis_ - p.y());
}

QPointF DesktopScreens::fromDesktop(QPointF p) const {
    return toDesktop(p);
}

DesktopScreens DesktopScreens::fromQt(const QList<QRectF>& frames, const QList<QRectF>& available,
                                      int mainIndex) {
    DesktopScreens result;
    // An out-of-range index becomes -1, so main() returns null for these screens.
    result.mainIndex = (mainIndex >= 0 && mainIndex < frames.size()) ? mainIndex : -1;
    // Without a main screen the axis comes from screen 0; with no frames at all it stays 0 and the
    // list stays empty.
    if (const int axis = result.mainIndex >= 0 ? result.mainIndex : 0; !frames.isEmpty()) {
        // Example: a main frame of (0, 0, 1440, 900) gives an axis of 900, so that screen's
        // desktop frame starts at y 0.
        result.flipAxis_ = frames[axis].y() + frames[axis].height();
    }
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // A screen with no entry in `available` may use its whole frame.
        const QRectF visible = i < available.size() ? available[i] : frames[i];
        // The conversion must come after the axis is set above, or every screen would be flipped
        // about 0.
        result.screens.append({result.toDesktop(frames[i]), result.toDesktop(visible)});
    }
    return result;
}

DesktopScreens DesktopScreens::of(const desktop::Screens& screens) {
    QList<QRectF> frames;
    QList<QRectF> available;
    for (const desktop::ScreenGeometry& screen : screens.screens()) {
        frames.append(QRectF(screen.frame));
        available.append(QRectF(screen.available));
    }
    return fromQt(frames, available, screens.primaryIndex());
}

QPointF clampedPanelOrigin(QPointF origin, QSizeF size, const QRectF& r) {
    return QPointF(clampAxis(origin.x(), size.width(), r.x(), r.x() + r.width()),
                   clampAxis(origin.y(), size.height(), r.y(), r.y() + r.height()));
}

QRectF desktopPlayFrame(const QRectF& f, const QRectF& v) {
    // Example: panel (1000, 0, 200, 150) on visible frame (0, 40, 1440, 860): w = 580 and x =
    // min(max(1100 - 290, 0), 1440 - 580) = 810. A panel at x 1300 would centre at 1110 and be
    // held at 860.
    const double w = std::min(v.width(), 580.0);
    const double x =
        std::min(std::max(f.x() + f.width() / 2 - w / 2, v.x()), v.x() + v.width() - w);
    const double y = f.y();
    // The height runs from the panel's bottom up to the visible top, at most 270: 900 - 0 here, so
    // 270.
    const double h = std::min(v.y() + v.height() - f.y(), 270.0);
    return QRectF(x, y, w, h);
}

std::optional<QPointF> clampedPanelFrameOrigin(const QRectF& panelFrame,
                                               const DesktopScreens& screens, double groundOffset) {
    const DesktopScreen* screen = screens.containingOrMain(panelFrame.center());
    if (!screen) {
        screen = screens.first();
    }
    if (!screen) {
        return std::nullopt;
    }
    const QRectF& visible = screen->visibleFrame;
    // Example: visible frame (0, 70, 1440, 805), frame bottom 0 and a ground offset of 12 give a
    // range from -12 up to 875, a height of 887.
    const double top = visible.y() + visible.height();
    const double bottom = screen->frame.y() - groundOffset;
    const QRectF allowed(visible.x(), bottom, visible.width(), top - bottom);
    return clampedPanelOrigin(panelFrame.topLeft(), panelFrame.size(), allowed);
}

std::optional<QPointF> defaultPanelOrigin(QSizeF panelSize, const DesktopScreens& screens,
                                          double groundOffset) {
    const DesktopScreen* screen = screens.main() ? screens.main() : screens.first();
    if (!screen) {
        return std::nullopt;
    }
    const QRectF& v = screen->visibleFrame;
    // Example: a visible frame from x 0 to 1440 and a panel 300 wide give x = 1116, so the right
    // edge sits at 1416.
    const QPointF origin(v.x() + v.width() - panelSize.width() - 24,
                         screen->frame.y() - groundOffset);
    // The proposed frame goes through the same clamp, which picks its screen again from that
    // frame's centre.
    return clampedPanelFrameOrigin(QRectF(origin, panelSize), screens, groundOffset);
}

QPointF restingOriginAfterPlay(const QRectF& restingFrame, const QRectF& playFrame,
                               QPointF currentPlayOrigin) {
    // Example: resting at (100, 0), play frame at (-40, 0) and now dragged to (60, 20): the offset
    // is (100, 20), so the panel rests at (200, 20).
    return restingFrame.topLeft() + (currentPlayOrigin - playFrame.topLeft());
}

QPointF noticeOrigin(QPointF standPoint, QSizeF bubbleSize, const DesktopScreens& screens) {
    // The bubble is centred on the point's x, and its bottom edge is at the point's y.
    const QPointF origin(standPoint.x() - bubbleSize.width() / 2, standPoint.y());
    if (const DesktopScreen* screen = screens.containingOrMain(standPoint)) {
        return clampedPanelOrigin(origin, bubbleSize, screen->visibleFrame);
    }
    return origin;
}
