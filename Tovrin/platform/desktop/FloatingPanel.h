#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace desktop {

class SharedImageTransfer;

// A small transparent window that floats above the others on every
// workspace without taking the focus or showing in the taskbar or pager: the
// desktop pet's panel and its notice bubble. The transparency needs a
// compositing window manager; without one the clear parts show black.
//
// On X11 the window manager never takes the panel: a managed window gets a
// frame of the manager's own, and some frames (openbox's) take every click
// in the panel's rectangle whatever the panel's input shape says, while
// others (kwin's, mutter's) keep the window inside the screen. An unmanaged
// window shows on every workspace and in no taskbar by itself; what it
// loses is the manager's stacking, so a window raised or mapped over the
// panel sends it straight back above that window (just above it, so menus
// and tooltips that were already above stay above).
//
// Click-through is the window's input shape: while on, clicks reach the
// windows beneath. A bubble is always click-through.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    enum class Input { accepted, passedThrough };

    explicit FloatingPanel(const QString& title, Input input = Input::accepted);
    ~FloatingPanel() override;

    // Shows the panel without activating it and raises it above the others
    // (but never above an open menu).
    void orderFront();
    // Hides it.
    void orderOut();

    bool isClickThrough() const { return clickThrough_; }
    // Changes the window's input only when the value changes.
    void setClickThrough(bool on);

    // Puts `rect` of `picture` (premultiplied, device pixels) straight into
    // the window with its top left at `windowPixel` (device pixels), in place
    // of what was there, without a paint through Qt's backing store: one
    // transfer to the display and no wait for it (through memory shared
    // with the display server where it can read ours). Returns false where the
    // window cannot take pixels this way (not on X11, not shown, a window
    // whose pixels are not 32-bit ARGB); the caller then repaints as usual.
    // Whatever the window shows when it is next exposed is repainted, since
    // Qt's backing store no longer holds it.
    bool presentPixels(const QImage& picture, const QRect& rect, QPoint windowPixel);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the native window takes our premultiplied ARGB32 pixels as
    // they are, and the graphics context to put them with; looked up once
    // per native window.
    bool prepareDirectPixels();

    bool clickThrough_ = false;
    xcb_connection_t* directConnection_ = nullptr;
    uintptr_t directWindow_ = 0;
    bool directCapable_ = false;
    uint32_t directContext_ = 0;
    bool presentedDirectly_ = false;
    std::vector<uint32_t> rows_;
    std::unique_ptr<SharedImageTransfer> sharedImages_;
};

} // namespace desktop
