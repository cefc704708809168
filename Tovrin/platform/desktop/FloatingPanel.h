#pragma once

#include <QString>
#include <QWidget>

namespace desktop {

// A small transparent window that floats above the others on every
// workspace without taking the focus or showing in the taskbar or pager: the
// desktop pet's panel and its notice bubble. The transparency needs a
// compositing window manager; without one the clear parts show black.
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sticky, out of the taskbar and pager, above: asked of the window
    // manager after every show, since some forget them when a window is unmapped.
    void applyDesktopHints();

    bool clickThrough_ = false;
};

} // namespace desktop
