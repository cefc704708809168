#pragma once

#include <QFont>

// The fonts the Home window and the studio pages name. Sizes are pixels.
// The system font is the application font at a pixel size; the rounded design
// is Quicksand; the brand's "HelveticaNeue-Bold" is Nimbus Sans Bold; emoji
// come from Noto Color Emoji through the font system's fallback (naming it
// as a fallback family would take its digits and spaces before the
// system font's alias resolves).
class HomeFont {
public:
    HomeFont() = delete;

    // The named text styles, at their pixel sizes: title 22, headline 13
    // bold, body 13, callout 12, subheadline 11, caption 10, caption2 10.
    enum class Style { title, headline, body, callout, subheadline, caption, caption2 };

    static QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);
    static QFont rounded(int pixelSize, QFont::Weight weight = QFont::Normal);
    static QFont brand(int pixelSize);
    static QFont style(Style style, QFont::Weight weight = QFont::Normal);
    // The same font with letter spacing added between characters.
    static QFont tracked(QFont font, double spacing);

    static const QString& roundedFamily();
    static const QString& brandFamily();
    static const QString& emojiFamily();
};
