/*
 * Checks the symbol table against the installed icon font and its painting. Each layer's glyph
 * name and codepoint must match the font's own stylesheet variables, and the font file and the
 * font Qt resolves must both hold the glyph. Names must be unique and looked up exactly, and every
 * symbol must paint within its square. Multicolour rendering must keep each layer's fixed colour,
 * while monochrome rendering uses only the caller's colour. Font, pixmap and icon sizes must
 * follow the requested pixel size and device ratio. The helpers paint into transparent images and
 * read back only fully opaque colours.
 */
#include "platform/desktop/Symbols.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using desktop::Symbols;

namespace {

// The installed font's own table of glyph names and codepoints.
struct InstalledFont {
    QString version;
    QHash<QString, char32_t> codepoints;
};

// When the stylesheet file cannot be opened, the result is left empty. Its empty version then
// fails the test's first assertion.
InstalledFont installedFont() {
    QFile file(QStringLiteral("/usr/share/fonts-materialdesignicons-webfont/scss/_variables.scss"));
    InstalledFont font;
    if (!file.open(QIODevice::ReadOnly)) {
        return font;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Captures the quoted version number after the version variable. If there is no match, the
    // version is empty.
    const QRegularExpression version(QStringLiteral("\\$mdi-version:\\s*\"([0-9.]+)\""));
    font.version = version.match(text).captured(1);
    // Each quoted lower-case name followed by a colon and an upper-case hexadecimal number becomes
    // a map entry, parsed in base 16. Lines of any other shape are skipped.
    const QRegularExpression row(QStringLiteral("\"([a-z0-9-]+)\":\\s*([0-9A-F]+)"));
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        font.codepoints.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
    }
    return font;
}

// The image is the square plus a margin on every side, and the symbol is painted only into the
// inner square. For example, side 64 and margin 32 give a 128 by 128 image with the square from 32
// to 96.
QImage render(const QString& name, const QColor& colour, Symbols::Rendering rendering,
              int side = 64, int margin = 0) {
    QImage image(side + 2 * margin, side + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Symbols::paint(painter, QRectF(margin, margin, side, side), name, colour, rendering);
    painter.end();
    return image;
}

// The colours (0xRRGGBB) that fill at least `area` fully covered pixels of a
// picture: the colours of its layers, not the blends along their edges.
std::set<QRgb> solidColours(const QImage& image, int area = 1) {
    // Only alpha 255 pixels are counted, so edge blends are excluded. The alpha byte is masked
    // off, so keys are plain 0xRRGGBB.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++counts[pixel & 0xFFFFFF];
            }
        }
    }
    std::set<QRgb> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A colour is kept only if it covers at least `area` pixels, which drops small regions
        // where layers meet.
        if (it.value() >= area) {
            colours.insert(it.key());
        }
    }
    return colours;
}

} // namespace

TEST(Symbols, EveryGlyphIsTheInstalledFontsOwn) {
    const InstalledFont font = installedFont();
    // An exact version is required so the codepoints are compared with the table the symbols were
    // written against.
    ASSERT_EQ(font.version, QStringLiteral("1.6.50"));
    ASSERT_TRUE(Symbols::isAvailable());
    // The raw font reads the font file itself, while the metrics check the family that Qt resolves
    // through Symbols::font. A glyph must be found in both.
    const QRawFont raw(Symbols::fontFile, 32);
    ASSERT_TRUE(raw.isValid());
    const QFontMetricsF metrics(Symbols::font(32));
    for (const desktop::Symbol& symbol : Symbols::all()) {
        ASSERT_FALSE(symbol.layers.empty()) << symbol.name.toStdString();
        for (const desktop::SymbolLayer& layer : symbol.layers) {
            SCOPED_TRACE(symbol.name.toStdString() + " → " + layer.glyphName);
            // Glyph names are stored as Latin-1 character arrays, so they are converted before
            // lookup.
            const auto named = font.codepoints.constFind(QString::fromLatin1(layer.glyphName));
            ASSERT_NE(named, font.codepoints.constEnd());
            EXPECT_EQ(*named, layer.codepoint);
            EXPECT_TRUE(raw.supportsCharacter(layer.codepoint));
            EXPECT_TRUE(metrics.inFontUcs4(layer.codepoint));
        }
    }
}

TEST(Symbols, NamesAreUniqueAndLookedUpExactly) {
    QHash<QString, int> seen;
    for (const desktop::Symbol& symbol : Symbols::all()) {
        // The pre-increment yields 1 the first time a name is seen, so any repeat fails here.
        EXPECT_EQ(++seen[symbol.name], 1) << symbol.name.toStdString();
        // find must return the address of the very entry in all(), not a copy.
        EXPECT_EQ(Symbols::find(symbol.name), &symbol);
    }
    // Near misses: no suffix, wrong case, empty and a prefix. Each must find nothing, give no text
    // and paint nothing.
    for (const QString& name : {QStringLiteral("pawprint"), QStringLiteral("Pawprint.fill"),
                                QStringLiteral(""), QStringLiteral("paw")}) {
        EXPECT_EQ(Symbols::find(name), nullptr) << name.toStdString();
        EXPECT_TRUE(Symbols::text(name).isEmpty());
        EXPECT_TRUE(solidColours(render(name, Qt::black, Symbols::Rendering::monochrome)).empty());
    }
    // A known symbol's text is the single character at its codepoint.
    EXPECT_EQ(Symbols::text(QStringLiteral("pawprint.fill")), QString(QChar(0xF3E9)));
}

TEST(Symbols, EverySymbolStaysInsideItsSquare) {
    const int side = 64;
    const int margin = 32;
    for (const desktop::Symbol& symbol : Symbols::all()) {
        const QImage image =
            render(symbol.name, Qt::black, Symbols::Rendering::multicolour, side, margin);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) == 0) {
                    continue;
                }
                // One pixel around the square also counts as inside. With margin 32 and side 64,
                // that is x and y from 31 to 96, so antialiased edges one pixel wide are allowed.
                const bool in =
                    x >= margin - 1 && x <= margin + side && y >= margin - 1 && y <= margin + side;
                ++(in ? inside : outside);
            }
        }
        // The symbol must cover more than a twentieth of its square: 64 × 64 / 20 = 204 pixels in
        // integer division.
        EXPECT_GT(inside, side * side / 20) << symbol.name.toStdString();
        EXPECT_EQ(outside, 0) << symbol.name.toStdString();
    }
}

TEST(Symbols, MulticolourLayersKeepTheirColoursAndMonochromeUsesTheCallers) {
    const QRgb caller = 0x8000FF;
    // Alpha is masked off to match the keys solidColours returns.
    const QRgb sun = Symbols::sunColour().rgb() & 0xFFFFFF;
    const QRgb moon = Symbols::moonColour().rgb() & 0xFFFFFF;
    const QRgb cloud = Symbols::cloudColour().rgb() & 0xFFFFFF;
    const QRgb rain = Symbols::rainColour().rgb() & 0xFFFFFF;
    const QRgb bolt = Symbols::boltColour().rgb() & 0xFFFFFF;
    struct Case {
        const char* name;
        std::set<QRgb> multicolour;
    };
    // Layers with fixed colours keep them in multicolour. Symbols without such layers, like the
    // last two, fall back to the caller's colour.
    const Case cases[] = {
        {"sun.max.fill", {sun}},
        {"cloud.sun.fill", {sun, cloud}},
        {"cloud.moon.fill", {moon, cloud}},
        {"cloud.rain.fill", {cloud, rain}},
        {"cloud.bolt.rain.fill", {cloud, rain, bolt}},
        {"cloud", {caller}},
        {"pawprint.fill", {caller}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const int side = 128;
        // On a 128 pixel square, only colours covering 100 or more opaque pixels count, so blends
        // where layers overlap are not mistaken for layers.
        const int area = 100;
        EXPECT_EQ(
            solidColours(
                render(name, QColor::fromRgb(caller), Symbols::Rendering::multicolour, side), area),
            c.multicolour);
        // Monochrome must flatten every layer to the caller's colour.
        EXPECT_EQ(
            solidColours(
                render(name, QColor::fromRgb(caller), Symbols::Rendering::monochrome, side), area),
            std::set<QRgb>{caller});
    }
}

TEST(Symbols, FontAndPixmapsFollowThePixelSize) {
    EXPECT_EQ(Symbols::font(24).pixelSize(), 24);
    EXPECT_EQ(Symbols::font(24).family(), Symbols::fontFamily);
    const QPixmap pixmap = Symbols::pixmap(QStringLiteral("gearshape"), 18, Qt::black,
                                           Symbols::Rendering::monochrome, 2.0);
    // At device ratio 2, an 18 pixel symbol needs 36 device pixels but keeps 18 logical ones.
    EXPECT_EQ(pixmap.size(), QSize(36, 36));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(18, 18));
    const QIcon icon = Symbols::icon(QStringLiteral("envelope"), Qt::black);
    EXPECT_FALSE(icon.isNull());
    // The icon scales in the same way: 20 logical pixels at ratio 2 give 40.
    EXPECT_EQ(icon.pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40));
    // An unknown name gives a null icon rather than a blank one.
    EXPECT_TRUE(Symbols::icon(QStringLiteral("no.such.symbol"), Qt::black).isNull());
}
