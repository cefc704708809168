#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// A window's background, blurred once per size, that the translucent
// materials of its widgets show through. The host paints its background on
// request (at a reduced scale); the blurred picture is kept until the host's
// size changes or invalidate() is called (the background changed).
class MaterialBackdrop : public QObject {
    Q_OBJECT
public:
    // Paints the host's background into a painter set up in host coordinates.
    using BackgroundPainter = std::function<void(QPainter&)>;

    // Installs a backdrop on `host` (owned by it) and returns it.
    static MaterialBackdrop* install(QWidget* host, BackgroundPainter painter);
    // The backdrop of the nearest ancestor of `widget` (itself included), if any.
    static MaterialBackdrop* of(const QWidget* widget);

    QWidget* host() const { return host_; }
    void invalidate();
    // The blurred background at 1 / scaleDown of the host's size.
    const QImage& blurred();
    static constexpr int scaleDown = 8;
    // How many times the background was blurred (tests and benchmarks).
    int blurCount() const { return blurCount_; }
    // Counts invalidate() calls: with the host's size, it tells whether what
    // was painted from the blurred picture is still up to date.
    quint64 generation() const { return generation_; }

private:
    MaterialBackdrop(QWidget* host, BackgroundPainter painter);

    QWidget* host_;
    BackgroundPainter painter_;
    QImage blurred_;
    QSize blurredFor_;
    bool valid_ = false;
    int blurCount_ = 0;
    quint64 generation_ = 0;
};
