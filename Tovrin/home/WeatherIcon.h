#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// The weather card's 62 x 62 icon: a circle shaded in the condition's tint,
// a faint white outline and the condition's symbol in its own colours with a
// soft tinted shadow. Its accessible name is the condition's title.
class WeatherIcon : public QWidget {
    Q_OBJECT
public:
    explicit WeatherIcon(QWidget* parent = nullptr);

    void setCondition(const QString& symbol, const QColor& tint, const QString& title);
    const QString& symbol() const { return m_symbol; }
    const QColor& tint() const { return m_tint; }

    static constexpr int side = 62;
    static constexpr int symbolSize = 33;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The symbol over its shadow, drawn once per symbol, tint, colour and pixel ratio.
    const QImage& symbolPicture(const QColor& foreground, qreal dpr);

    QString m_symbol;
    QColor m_tint;
    QImage m_picture;
    QString m_pictureKey;
};
