#pragma once

#include <QColor>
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
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_tint;
};
