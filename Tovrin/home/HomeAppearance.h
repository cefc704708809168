#pragma once

#include <QObject>

// Whether the desktop is in its dark appearance, followed live: the Home
// window and the studio pages resolve their colours from it. Until the
// desktop's colour-scheme setting can be read, the application palette's
// lightness decides, and a palette change switches at once.
class HomeAppearance : public QObject {
    Q_OBJECT
public:
    static HomeAppearance& shared();

    bool isDark() const { return dark_; }

signals:
    void changed(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HomeAppearance();
    void reread();

    bool dark_ = false;
};
