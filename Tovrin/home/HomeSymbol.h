#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

// A system symbol drawn as a widget: the symbol's glyph at a pixel size,
// centred in the widget, in a colour of its own or the widget's foreground.
class HomeSymbol : public QWidget {
    Q_OBJECT
public:
    explicit HomeSymbol(const QString& name, int pixelSize, QWidget* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    int pixelSize() const { return pixelSize_; }
    // A fixed colour; without one the symbol takes the foreground role's colour.
    void setColor(std::optional<QColor> color);
    std::optional<QColor> color() const { return color_; }

    QSize sizeHint() const override;

    // Draws a symbol centred in `rect`; nothing for a name without a glyph.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                      const QColor& color);
    // Whether the symbol table has a glyph for `name`.
    static bool exists(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int pixelSize_;
    std::optional<QColor> color_;
};
