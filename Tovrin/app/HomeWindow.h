#pragma once

#include <QMainWindow>

#include <functional>

class QScrollArea;

// The decorated "Fennow" window that hosts the Home view. It is created on
// first use and kept: closing only hides it, so the page the user was on is
// still there next time.
//
// The sizes below are the view's; the window adds its menu bar to them. On a
// screen whose work area cannot hold that, the window keeps to the work area
// and the view scrolls inside it at its own minimum size.
class HomeWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1180;
    static constexpr int defaultHeight = 850;
    static constexpr int minimumWidth = 1100;
    static constexpr int minimumHeight = 760;

    // Takes ownership of `content`. `availableArea` gives the work area of
    // the screen the window opens on (by default the primary screen's).
    explicit HomeWindow(QWidget* content, std::function<QRect()> availableArea = {});

    // The hosted view.
    QWidget* content() const { return content_; }
    QScrollArea* contentScroll() const { return scroll_; }

    // Shows the window (restored when minimised), raised and active. The
    // first time it takes its default size, as far as the work area allows,
    // and is centred on it.
    void present();

protected:
    bool event(QEvent* event) override;

private:
    // Keeps the minimum and the size inside the work area.
    void fitToArea();
    // The window's sizes for a view of `view`: the menu bar added, kept
    // inside the work area.
    QSize windowSizeFor(QSize view, const QRect& area) const;

    QWidget* content_;
    QScrollArea* scroll_;
    std::function<QRect()> availableArea_;
    bool placed_ = false;
};
