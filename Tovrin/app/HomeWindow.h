#pragma once

#include <QMainWindow>

// The decorated "Fennow" window that hosts the Home view. It is created on
// first use and kept: closing only hides it, so the page the user was on is
// still there next time.
class HomeWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1180;
    static constexpr int defaultHeight = 850;
    static constexpr int minimumWidth = 1100;
    static constexpr int minimumHeight = 760;

    // Takes ownership of `content`.
    explicit HomeWindow(QWidget* content);

    // Shows the window (restored when minimised), raised and active. The
    // first time it is centred on the primary screen.
    void present();

private:
    bool placed_ = false;
};
