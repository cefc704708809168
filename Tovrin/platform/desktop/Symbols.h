#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace desktop {

// One glyph of a symbol. It is drawn `scale` times the symbol's size, its
// centre moved by `offset` (in symbol sizes, y down) from the symbol's
// centre; in multicolour rendering in `colour`, or in the caller's colour
// when `colour` is invalid.
struct SymbolLayer {
    const char* glyphName; // the font's own name of the glyph
    char32_t codepoint;
    double scale = 1.0;
    QPointF offset;
    QColor colour;
};

// A symbol of the design by name ("pawprint.fill", "cloud.moon.fill"): one
// glyph of the font, or several layered glyphs where the font has no single
// glyph for it.
struct Symbol {
    QString name;
    std::vector<SymbolLayer> layers;
};

// The symbols the application draws, from the Material Design Icons font
// (version 1.6.50, as Debian 12 installs it). Every symbol name the windows
// use has a row here mapping it to the nearest glyph, or to layered glyphs
// for what the font lacks (a cloud with the moon, rain under a cloud).
//
// Monochrome rendering draws every layer in the caller's colour; multicolour
// rendering draws each layer in its own colour (sun orange, moon pale yellow,
// cloud white, rain blue, bolt yellow) and the others in the caller's.
class Symbols {
public:
    Symbols() = delete;

    enum class Rendering { monochrome, multicolour };

    static const QString fontFamily; // "Material Design Icons"
    static const QString fontFile;   // the installed TrueType file

    // The symbol font at a pixel size (a glyph fills a square of that side).
    // It never falls back to another font for a missing glyph.
    static QFont font(int pixelSize);
    // Whether the symbol font could be found.
    static bool isAvailable();

    static const std::vector<Symbol>& all();
    // The symbol of this name; nullptr for a name not in the table.
    static const Symbol* find(const QString& name);
    // The symbol's glyph as text, for a label set in font(): a layered
    // symbol gives its first layer. Empty for a name not in the table.
    static QString text(const QString& name);

    // Draws the symbol centred in the largest square inside `box`. Draws
    // nothing for a name not in the table.
    static void paint(QPainter& painter, const QRectF& box, const QString& name,
                      const QColor& colour, Rendering rendering = Rendering::monochrome);
    // The symbol drawn on a transparent square of `pixelSize` logical pixels.
    static QPixmap pixmap(const QString& name, int pixelSize, const QColor& colour,
                          Rendering rendering = Rendering::monochrome,
                          qreal devicePixelRatio = 1.0);
    // An icon that draws the symbol sharply at every size it is asked for.
    static QIcon icon(const QString& name, const QColor& colour,
                      Rendering rendering = Rendering::monochrome);

    // The colours of multicolour layers.
    static QColor sunColour();
    static QColor moonColour();
    static QColor cloudColour();
    static QColor rainColour();
    static QColor boltColour();
};

} // namespace desktop
