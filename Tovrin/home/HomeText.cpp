/*
 * Creates labels that show text verbatim in a given font and palette role. Paragraphs use rich
 * text only to apply a line height. Their plain text is HTML-escaped and their newlines become
 * breaks. The original text and the spacing are kept in dynamic properties for later reads and
 * updates.
 */
#include "home/HomeText.h"

#include "home/ElidedLabel.h"

#include <QLabel>

namespace {

const char* const plainTextProperty = "homePlainText";
const char* const lineSpacingProperty = "homeLineSpacing";

QString paragraphMarkup(const QString& text, double lineSpacing) {
    // Escaping comes first, so characters such as < and & stay literal; only then are newlines
    // turned into breaks, because rich text would ignore them.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    // With the line-distance type, the pixel value is added between lines instead of setting a
    // total line height.
    return QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:line-distance;\">"
                          "%2</div>")
        .arg(lineSpacing)
        .arg(escaped);
}

} // namespace

QLabel* HomeText::label(const QString& text, const QFont& font, QPalette::ColorRole role,
                        QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setForegroundRole(role);
    return label;
}

ElidedLabel* HomeText::elided(const QString& text, const QFont& font, QPalette::ColorRole role,
                              QWidget* parent) {
    auto* label = new ElidedLabel(parent);
    label->setText(text);
    label->setFont(font);
    label->setForegroundRole(role);
    return label;
}

QLabel* HomeText::paragraph(const QString& text, const QFont& font, double lineSpacing,
                            QPalette::ColorRole role, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setForegroundRole(role);
    // The spacing must be stored before setParagraphText, which reads it back to build the markup.
    label->setProperty(lineSpacingProperty, lineSpacing);
    setParagraphText(label, text);
    return label;
}

void HomeText::setParagraphText(QLabel* label, const QString& text) {
    // Rebuilding is skipped when the text is unchanged. The empty-text check forces the first call
    // through: an unset property reads as an empty string and would otherwise match an empty text.
    if (label->property(plainTextProperty).toString() == text && !label->text().isEmpty()) {
        return;
    }
    label->setProperty(plainTextProperty, text);
    // The plain text is stored before the markup is set, so paragraphText always returns what was
    // passed in, not the escaped form.
    label->setText(paragraphMarkup(text, label->property(lineSpacingProperty).toDouble()));
}

QString HomeText::paragraphText(const QLabel* label) {
    return label->property(plainTextProperty).toString();
}

void HomeText::setColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Only the role that is foreground now is recoloured, in all three groups; changing the
        // foreground role afterwards would pick up a palette colour again.
        palette.setColor(group, widget->foregroundRole(), color);
    }
    widget->setPalette(palette);
}
