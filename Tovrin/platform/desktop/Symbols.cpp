/*
 * Holds the symbol table and draws from it. makeTable() builds every row once, on the first use of
 * all(); find() indexes that same vector by name with pointers into it. text(), paint(), pixmap()
 * and the icon engine all look symbols up through find(). Drawing renders each layer as one glyph
 * of the symbol font, which font() loads on demand, in a square that is scaled and moved relative
 * to the box. The multicolour colours come from the five colour functions, which the table reads
 * when it is built.
 */
#include "platform/desktop/Symbols.h"

#include "platform/desktop/SymbolIconEngine.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace desktop {

const QString Symbols::fontFamily = QStringLiteral("Material Design Icons");
const QString Symbols::fontFile = QStringLiteral(
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf");

// Colours are given as red, green and blue fractions, fully opaque.
QColor Symbols::sunColour() {
    return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
}
QColor Symbols::moonColour() {
    return QColor::fromRgbF(1.0f, 0.92f, 0.62f);
}
QColor Symbols::cloudColour() {
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f);
}
QColor Symbols::rainColour() {
    return QColor::fromRgbF(0.2f, 0.6f, 1.0f);
}
QColor Symbols::boltColour() {
    return QColor::fromRgbF(1.0f, 0.8f, 0.0f);
}

namespace {

// The glyphs the table uses, by the font's own names and codepoints.
struct Glyph {
    const char* name;
    char32_t codepoint;
};
constexpr Glyph album{"album", 0xF025};
constexpr Glyph application{"application", 0xF614};
constexpr Glyph autoFix{"auto-fix", 0xF068};
constexpr Glyph book{"book", 0xF0BA};
constexpr Glyph bookVariant{"book-variant", 0xF0BF};
constexpr Glyph checkCircle{"check-circle", 0xF5E0};
constexpr Glyph cloud{"cloud", 0xF15F};
constexpr Glyph cloudOutline{"cloud-outline", 0xF163};
constexpr Glyph dot{"checkbox-blank-circle", 0xF12F};
constexpr Glyph emailOutline{"email-outline", 0xF1F0};
constexpr Glyph emoticon{"emoticon", 0xF1F2};
constexpr Glyph flash{"flash", 0xF241};
constexpr Glyph food{"food", 0xF25A};
constexpr Glyph heart{"heart", 0xF2D1};
constexpr Glyph heartOutline{"heart-outline", 0xF2D5};
constexpr Glyph home{"home", 0xF2DC};
constexpr Glyph hotel{"hotel", 0xF2E3};
constexpr Glyph information{"information", 0xF2FC};
constexpr Glyph informationVariant{"information-variant", 0xF64E};
constexpr Glyph openInNew{"open-in-new", 0xF3CC};
constexpr Glyph paw{"paw", 0xF3E9};
constexpr Glyph pencil{"pencil", 0xF3EB};
constexpr Glyph play{"play", 0xF40A};
constexpr Glyph playBoxOutline{"play-box-outline", 0xF40B};
constexpr Glyph refresh{"refresh", 0xF450};
constexpr Glyph settings{"settings", 0xF493};
constexpr Glyph shopping{"shopping", 0xF49A};
constexpr Glyph silverwareVariant{"silverware-variant", 0xF4A6};
constexpr Glyph soccer{"soccer", 0xF4B8};
constexpr Glyph star{"star", 0xF4CE};
constexpr Glyph starCircle{"star-circle", 0xF4CF};
constexpr Glyph sync{"sync", 0xF4E6};
constexpr Glyph sun{"white-balance-sunny", 0xF5A8};
constexpr Glyph tennis{"tennis", 0xF507};
constexpr Glyph viewGrid{"view-grid", 0xF570};
constexpr Glyph water{"water", 0xF58C};
constexpr Glyph weatherFog{"weather-fog", 0xF591};
constexpr Glyph weatherNight{"weather-night", 0xF594};
constexpr Glyph weatherPartlyCloudy{"weather-partlycloudy", 0xF595};
constexpr Glyph weatherSnowy{"weather-snowy", 0xF598};

// A default colour is invalid, so the layer takes the caller's colour even in multicolour
// rendering; scale 1 and a zero offset fill the symbol's square.
SymbolLayer layer(const Glyph& glyph, QColor colour = {}, double scale = 1.0, QPointF offset = {}) {
    return {glyph.name, glyph.codepoint, scale, offset, colour};
}

// A one-glyph symbol whose glyph is centred and fills the square.
Symbol single(const char* name, const Glyph& glyph, QColor colour = {}) {
    return {QString::fromLatin1(name), {layer(glyph, colour)}};
}

// A filled cloud raised to make room below it for what falls from it.
SymbolLayer raisedCloud() {
    // At scale 0.82 and moved up by 0.13 of the side, the cloud's square spans from 0.54 above to
    // 0.28 below the symbol's centre, leaving the lower part for drops placed around 0.3 below it.
    return layer(cloud, Symbols::cloudColour(), 0.82, {0.0, -0.13});
}

// x and y give the drop's centre offset in symbol sizes, with y growing downward.
SymbolLayer drop(double scale, double x, double y) {
    return layer(water, Symbols::rainColour(), scale, {x, y});
}

// Layers are drawn in list order, so a later layer covers an earlier one: in "cloud.sun.fill" the
// cloud is painted over the sun. Several names may share one glyph. A name given twice would keep
// only its later row, because find() overwrites earlier entries in its index.
std::vector<Symbol> makeTable() {
    const QColor sunColour = Symbols::sunColour();
    const QColor moonColour = Symbols::moonColour();
    const QColor cloudColour = Symbols::cloudColour();
    return {
        // The status item, the settings page and the Home page's needs.
        single("pawprint.fill", paw),
        single("app.badge.fill", application),
        single("arrow.triangle.2.circlepath", sync),
        single("info", informationVariant),
        single("info.circle.fill", information),
        single("arrow.up.right.square", openInNew),
        single("envelope", emailOutline),
        single("arrow.clockwise", refresh),
        single("sparkle", star),
        single("sparkles", autoFix),
        single("pencil", pencil),
        single("checkmark.circle.fill", checkCircle),
        single("star.circle.fill", starCircle),
        // Pages of the Home window.
        single("house.fill", home),
        single("bag", shopping),
        single("bag.fill", shopping),
        single("square.grid.2x2.fill", viewGrid),
        single("heart.fill", heart),
        single("book.closed.fill", book),
        single("book.closed", bookVariant),
        single("play.rectangle.fill", playBoxOutline),
        single("gearshape", settings),
        // Needs and care.
        single("fork.knife", silverwareVariant),
        single("drop", water),
        single("drop.fill", water),
        single("face.smiling", emoticon),
        single("bolt.fill", flash),
        single("heart", heartOutline),
        single("play", play),
        single("takeoutbag.and.cup.and.straw", food),
        single("takeoutbag.and.cup.and.straw.fill", food),
        // Shop items.
        single("tennisball", tennis),
        single("tennisball.fill", tennis),
        single("hare.fill", paw),
        single("soccerball", soccer),
        single("circle.circle.fill", album),
        single("bed.double.fill", hotel),
        // Weather.
        single("cloud", cloudOutline),
        single("cloud.fill", cloud, cloudColour),
        single("sun.max.fill", sun, sunColour),
        single("moon.stars.fill", weatherNight, moonColour),
        {QStringLiteral("cloud.sun.fill"),
         {layer(sun, sunColour, 0.62, {-0.17, -0.16}),
          layer(cloud, cloudColour, 0.8, {0.07, 0.09})}},
        {QStringLiteral("cloud.moon.fill"),
         {layer(weatherNight, moonColour, 0.6, {0.17, -0.17}),
          layer(cloud, cloudColour, 0.8, {-0.06, 0.09})}},
        single("cloud.fog.fill", weatherFog, cloudColour),
        {QStringLiteral("cloud.drizzle.fill"),
         {raisedCloud(), drop(0.22, -0.15, 0.3), drop(0.22, 0.13, 0.33)}},
        {QStringLiteral("cloud.rain.fill"),
         {raisedCloud(), drop(0.27, -0.23, 0.3), drop(0.27, 0.0, 0.34), drop(0.27, 0.23, 0.3)}},
        {QStringLiteral("cloud.heavyrain.fill"),
         {raisedCloud(), drop(0.3, -0.27, 0.27), drop(0.3, -0.09, 0.35), drop(0.3, 0.09, 0.27),
          drop(0.3, 0.27, 0.35)}},
        {QStringLiteral("cloud.sleet.fill"),
         {raisedCloud(), drop(0.27, -0.16, 0.31), layer(dot, cloudColour, 0.17, {0.15, 0.33})}},
        single("cloud.snow.fill", weatherSnowy, cloudColour),
        {QStringLiteral("cloud.bolt.rain.fill"),
         {raisedCloud(), drop(0.22, -0.25, 0.31),
          layer(flash, Symbols::boltColour(), 0.42, {0.0, 0.27}), drop(0.22, 0.25, 0.31)}},
    };
}

// fromUcs4 turns the single code point into text; a code point above the basic plane would become
// two UTF-16 units.
QString glyphText(char32_t codepoint) {
    return QString::fromUcs4(&codepoint, 1);
}

} // namespace

const std::vector<Symbol>& Symbols::all() {
    // The function-local static is built once, on the first call, and C++ makes that
    // initialisation thread-safe. The vector is never changed afterwards, which keeps find()'s
    // pointers valid.
    static const std::vector<Symbol> table = makeTable();
    return table;
}

const Symbol* Symbols::find(const QString& name) {
    // The index points into all()'s vector instead of copying symbols.
    static const QHash<QString, const Symbol*> index = [] {
        QHash<QString, const Symbol*> byName;
        for (const Symbol& symbol : all()) {
            byName.insert(symbol.name, &symbol);
        }
        return byName;
    }();
    return index.value(name, nullptr);
}

QString Symbols::text(const QString& name) {
    const Symbol* symbol = find(name);
    // Every row in the table has at least one layer, so front() always has an element; a layered
    // symbol gives only its first glyph.
    return symbol ? glyphText(symbol->layers.front().codepoint) : QString();
}

bool Symbols::isAvailable() {
    // The answer is worked out once per process; a font installed later is not noticed.
    static const bool available = [] {
        if (QFontDatabase::hasFamily(fontFamily)) {
            return true;
        }
        // Not known to fontconfig (a sandbox, a bare container): load the
        // installed file directly.
        return QFontDatabase::addApplicationFont(fontFile) >= 0 &&
               QFontDatabase::hasFamily(fontFamily);
    }();
    return available;
}

QFont Symbols::font(int pixelSize) {
    // Called for its side effect: the first call may register the font file, which has to happen
    // before the family name below can resolve.
    isAvailable();
    QFont font(fontFamily);
    // Sizes below 1 are raised to 1 pixel. Forbidding font merging keeps Qt from drawing a missing
    // glyph from another font.
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    return font;
}

void Symbols::paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& colour,
                    Rendering rendering) {
    const Symbol* symbol = find(name);
    // An empty box, one with zero or negative width or height, draws nothing.
    if (!symbol || box.isEmpty()) {
        return;
    }
    // Worked example: a 40×30 box gives side 30 and centre (20, 15). The sun layer of
    // "cloud.sun.fill" (scale 0.62, offset −0.17, −0.16) then gets side 18.6, centre (14.9, 10.2)
    // and a 19-pixel font.
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const SymbolLayer& layer : symbol->layers) {
        const double layerSide = side * layer.scale;
        const QPointF centre = box.center() + layer.offset * side;
        const QRectF square(centre.x() - layerSide / 2, centre.y() - layerSide / 2, layerSide,
                            layerSide);
        // In monochrome rendering, or for a layer without its own colour, the caller's colour is
        // used.
        const bool ownColour = rendering == Rendering::multicolour && layer.colour.isValid();
        painter.setPen(ownColour ? layer.colour : colour);
        painter.setFont(font(int(std::lround(layerSide))));
        painter.drawText(square, Qt::AlignCenter, glyphText(layer.codepoint));
    }
    painter.restore();
}

QPixmap Symbols::pixmap(const QString& name, int pixelSize, const QColor& colour,
                        Rendering rendering, qreal devicePixelRatio) {
    // The device size is rounded up: 24 logical pixels at ratio 1.5 give a 36-pixel square. Any
    // input gives at least 1 pixel.
    const int side = std::max(1, int(std::ceil(pixelSize * devicePixelRatio)));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, pixelSize, pixelSize), name, colour, rendering);
    return pixmap;
}

QIcon Symbols::icon(const QString& name, const QColor& colour, Rendering rendering) {
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name, colour, rendering));
}

} // namespace desktop
