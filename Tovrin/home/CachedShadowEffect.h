#pragma once

#include <QGraphicsDropShadowEffect>
#include <QImage>

// A drop shadow that is blurred once, not at every paint. The stock effect
// renders its widget and blurs the result each time anything under it is
// repainted, which makes a large shadowed block cost tens of milliseconds a
// frame. This one still renders the widget (cheap), but reuses the shadowed
// picture for as long as that rendering is the same, and draws exactly what
// the stock effect would.
class CachedShadowEffect : public QGraphicsDropShadowEffect {
    Q_OBJECT
public:
    CachedShadowEffect(const QColor& color, double blurRadius, QPointF offset,
                       QObject* parent = nullptr);

    // How many times the shadow was made (tests and benchmarks).
    int shadowsMade() const { return m_made; }

protected:
    void draw(QPainter* painter) override;

private:
    QImage m_source;
    QPoint m_sourceOffset;
    QImage m_shadowed;
    int m_made = 0;
};
