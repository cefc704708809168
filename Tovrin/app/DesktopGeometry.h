#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace desktop {
class Screens;
}

// Pure geometry of the desktop panel and the notice bubble.
//
// Every rectangle and point here is in desktop points with the origin at the
// bottom left of the main screen and y pointing up: a QRectF's x() and y() are
// its minimum x and minimum y, and y() + height() is its top. The shell turns
// Qt's y-down window coordinates into these once, at the window's edge
// (DesktopScreens::toDesktop and fromDesktop), so the rules below read as
// plain arithmetic and the checks can call them with made-up screens.

struct DesktopScreen {
    QRectF frame;        // the whole screen
    QRectF visibleFrame; // what windows may use (without panels and docks)
};

struct DesktopScreens {
    // In the windowing system's order.
    QList<DesktopScreen> screens;
    // Index of the main (primary) screen in `screens`; -1 without one.
    int mainIndex = 0;

    const DesktopScreen* main() const;
    const DesktopScreen* first() const;
    // The first screen whose frame contains p, else the main screen, else none.
    const DesktopScreen* containingOrMain(QPointF p) const;

    // The y-down rectangle of Qt's screen coordinates in desktop points and
    // back: y flips about the main screen's bottom edge (Qt's y of that edge).
    double flipAxis() const { return flipAxis_; }
    void setFlipAxis(double qtMainBottom) { flipAxis_ = qtMainBottom; }
    QRectF toDesktop(const QRectF& qtRect) const;
    QRectF fromDesktop(const QRectF& desktopRect) const;
    QPointF toDesktop(QPointF qtPoint) const;
    QPointF fromDesktop(QPointF desktopPoint) const;

    // Screens given in Qt's y-down coordinates (main = mainIndex), converted.
    static DesktopScreens fromQt(const QList<QRectF>& frames, const QList<QRectF>& available,
                                 int mainIndex);
    // The screens as they are now.
    static DesktopScreens of(const desktop::Screens& screens);

private:
    double flipAxis_ = 0;
};

// Per axis min(max(origin, R's minimum), max(R's minimum, R's maximum - size)):
// the panel stays inside R, and a panel larger than R is pinned to R's minimum.
QPointF clampedPanelOrigin(QPointF origin, QSizeF size, const QRectF& visibleFrame);

// The widened panel of ball play for a panel frame on a screen's visible
// frame: at most 580 wide and 270 high, centred on the panel where the screen
// allows, its bottom on the panel's bottom (the pet's ground stays put).
QRectF desktopPlayFrame(const QRectF& panelFrame, const QRectF& visibleFrame);

// Where the panel goes to stay on screen: on the first screen that contains
// the panel's centre (else the main, else the first screen), within its
// visible frame, whose bottom edge is lowered to the screen's real bottom
// minus `groundOffset` so a pet may rest over a dock with its feet on the
// screen's edge. Pass 0 without a companion. Nothing without a screen.
std::optional<QPointF> clampedPanelFrameOrigin(const QRectF& panelFrame,
                                               const DesktopScreens& screens, double groundOffset);

// The first-launch place of a panel of this size: right edge 24 points inside
// the main (else first) screen's visible right edge, bottom at the screen's
// real bottom minus the ground offset, then kept on screen as above.
std::optional<QPointF> defaultPanelOrigin(QSizeF panelSize, const DesktopScreens& screens,
                                          double groundOffset);

// Where the resting panel returns after play: its origin moved by as much as
// the play frame was dragged.
QPointF restingOriginAfterPlay(const QRectF& restingFrame, const QRectF& playFrame,
                               QPointF currentPlayOrigin);

// The notice bubble's origin for a bubble standing on (x, y) (its horizontal
// centre and bottom edge): kept inside the visible frame of the first screen
// that contains the point, else the main screen's; unclamped without screens.
QPointF noticeOrigin(QPointF standPoint, QSizeF bubbleSize, const DesktopScreens& screens);
