/*
 * Builds the fonts the window uses: the application font at a pixel size, two named families, and
 * a table that maps named text styles to pixel sizes. Each family name is a function-local static,
 * built once and returned by reference.
 */
#include "home/HomeFont.h"

#include <QGuiApplication>

const QString& HomeFont::roundedFamily() {
    static const QString family = QStringLiteral("Quicksand");
    return family;
}

const QString& HomeFont::brandFamily() {
    static const QString family = QStringLiteral("Nimbus Sans");
    return family;
}

const QString& HomeFont::emojiFamily() {
    static const QString family = QStringLiteral("Noto Color Emoji");
    return family;
}

QFont HomeFont::system(int pixelSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont HomeFont::rounded(int pixelSize, QFont::Weight weight) {
    QFont font(roundedFamily());
    font.setPixelSize(pixelSize);
    // Quicksand's heaviest face is bold; semibold and up take it.
    font.setWeight(weight >= QFont::DemiBold ? QFont::Bold : weight);
    return font;
}

QFont HomeFont::brand(int pixelSize) {
    QFont font(brandFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

QFont HomeFont::style(Style style, QFont::Weight weight) {
    switch (style) {
    case Style::title:
        return system(22, weight);
    case Style::headline:
        // Only the default Normal weight is turned into Bold here; an explicit weight such as
        // Medium is kept as given.
        return system(13, weight == QFont::Normal ? QFont::Bold : weight);
    case Style::body:
        return system(13, weight);
    case Style::callout:
        return system(12, weight);
    case Style::subheadline:
        return system(11, weight);
    case Style::caption:
    case Style::caption2:
        return system(10, weight);
    }
    // Reached only for a value outside the enum, which then gets body's size.
    return system(13, weight);
}

QFont HomeFont::tracked(QFont font, double spacing) {
    // Absolute spacing adds that many pixels after each character: with 1.5, a five-letter word
    // grows by 7.5 pixels.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}
