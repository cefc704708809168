#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class ElidedLabel;
class QLabel;
class QWidget;

// Labels as the Home window sets text: always shown verbatim (never read as
// markup), in a font and a foreground role of the palette, so they follow
// the scheme of the subtree they sit in.
class HomeText {
public:
    HomeText() = delete;

    // One line (or the text's own line breaks), not wrapped.
    static QLabel* label(const QString& text, const QFont& font,
                         QPalette::ColorRole role = QPalette::WindowText,
                         QWidget* parent = nullptr);
    // One line that ends in "…" where it does not fit (text holding a name).
    static ElidedLabel* elided(const QString& text, const QFont& font,
                               QPalette::ColorRole role = QPalette::WindowText,
                               QWidget* parent = nullptr);
    // Wrapped text with `lineSpacing` pixels added between lines.
    static QLabel* paragraph(const QString& text, const QFont& font, double lineSpacing,
                             QPalette::ColorRole role = QPalette::WindowText,
                             QWidget* parent = nullptr);
    // Replaces a paragraph's text, keeping its line spacing.
    static void setParagraphText(QLabel* label, const QString& text);
    // The text a paragraph shows (without its markup).
    static QString paragraphText(const QLabel* label);
    // A fixed colour for a label, whatever the scheme.
    static void setColor(QWidget* widget, const QColor& color);
};
