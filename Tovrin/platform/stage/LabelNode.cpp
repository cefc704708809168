/*
 * Turns a font name, optionally split at its first hyphen into a family and a style, into a QFont.
 * The family is matched against installed families with spaces and case ignored, and the weight
 * and italic come from words in the style. The font is cached per name and size. Label layout
 * works in y-up coordinates: baselineOrigin places the baseline start relative to the node's
 * origin according to the alignments, and contentRect spans from descent below it to ascent above.
 */
#include "platform/stage/LabelNode.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

struct StyleWord {
    const char* word;
    int weight;
};

// Style words of font names, longest first so "SemiBold" wins over "Bold".
constexpr StyleWord styleWords[] = {
    {"ExtraLight", QFont::ExtraLight},
    {"UltraLight", QFont::ExtraLight},
    {"SemiBold", QFont::DemiBold},
    {"DemiBold", QFont::DemiBold},
    {"ExtraBold", QFont::ExtraBold},
    {"UltraBold", QFont::ExtraBold},
    {"Regular", QFont::Normal},
    {"Medium", QFont::Medium},
    {"Light", QFont::Light},
    {"Heavy", QFont::Black},
    {"Black", QFont::Black},
    {"Thin", QFont::Thin},
    {"Bold", QFont::Bold},
};

// The first installed family that equals the wanted name once spaces are removed wins; an empty
// name or no match gives an empty string.
QString findFamily(const QString& wanted) {
    if (wanted.isEmpty()) {
        return QString();
    }
    const QStringList families = QFontDatabase::families();
    // "AvenirNext" also matches "Avenir Next".
    QString compact = wanted;
    compact.remove(QLatin1Char(' '));
    for (const QString& family : families) {
        QString f = family;
        f.remove(QLatin1Char(' '));
        if (f.compare(compact, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return QString();
}

} // namespace

LabelNode::LabelNode(const QString& text) : m_text(text) {}

LabelNodePtr LabelNode::withFontNamed(const QString& fontName) {
    auto label = std::make_shared<LabelNode>();
    label->setFontName(fontName);
    return label;
}

QFont LabelNode::fontForName(const QString& fontName, qreal pixelSize) {
    QString family = fontName;
    QString style;
    const int dash = fontName.indexOf(QLatin1Char('-'));
    // A hyphen at position 0 does not split the name. For example, "Serif-BoldItalic" gives family
    // "Serif" and style "BoldItalic".
    if (dash > 0) {
        family = fontName.left(dash);
        style = fontName.mid(dash + 1);
    }
    int weight = QFont::Normal;
    bool italic = false;
    QString rest = style;
    // Only the first listed word found in the style sets the weight, so for "BoldItalic" that is
    // "Bold".
    for (const StyleWord& sw : styleWords) {
        const QString word = QString::fromLatin1(sw.word);
        if (rest.contains(word, Qt::CaseInsensitive)) {
            weight = sw.weight;
            rest.remove(word, Qt::CaseInsensitive);
            break;
        }
    }
    // Italic is read from the whole style, apart from the weight match.
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
        style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive)) {
        italic = true;
    }
    QString resolved = findFamily(family);
    if (resolved.isEmpty()) {
        resolved = findFamily(fontName); // a family whose name has a hyphen
    }
    if (resolved.isEmpty()) {
        // Fallback families are tried only when neither the split family nor the whole name is
        // installed.
        for (const char* fallback : {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}) {
            resolved = findFamily(QString::fromLatin1(fallback));
            if (!resolved.isEmpty()) {
                break;
            }
        }
    }
    QFont font(resolved.isEmpty() ? QStringLiteral("Sans Serif") : resolved);
    // Qt needs a whole pixel size of at least 1, so 12.6 becomes 13 and 0.4 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont LabelNode::resolvedFont() const {
    // The cached font is rebuilt whenever the name or size has changed since it was made.
    if (!m_resolved || m_resolvedName != m_fontName || m_resolvedSize != m_fontSize) {
        m_resolved = fontForName(m_fontName, m_fontSize);
        m_resolvedName = m_fontName;
        m_resolvedSize = m_fontSize;
    }
    return *m_resolved;
}

QPointF LabelNode::baselineOrigin() const {
    const QFontMetricsF metrics(resolvedFont());
    const qreal width = metrics.horizontalAdvance(m_text);
    const qreal ascent = metrics.ascent();
    const qreal descent = metrics.descent();
    qreal x = 0;
    switch (m_hAlign) {
    case HorizontalAlignment::Center:
        x = -width / 2;
        break;
    case HorizontalAlignment::Left:
        x = 0;
        break;
    case HorizontalAlignment::Right:
        x = -width;
        break;
    }
    qreal y = 0;
    switch (m_vAlign) {
    case VerticalAlignment::Baseline:
        y = 0;
        break;
    case VerticalAlignment::Center:
        // For example, with ascent 10 and descent 3, y is -3.5, so the box runs from -6.5 to 6.5,
        // centred on the origin.
        y = (descent - ascent) / 2;
        break;
    case VerticalAlignment::Top:
        y = -ascent;
        break;
    case VerticalAlignment::Bottom:
        y = descent;
        break;
    }
    return QPointF(x, y);
}

QRectF LabelNode::contentRect() const {
    if (m_text.isEmpty()) {
        // Empty text gives a null rectangle rather than one line's height.
        return QRectF();
    }
    const QFontMetricsF metrics(resolvedFont());
    const QPointF origin = baselineOrigin();
    return QRectF(origin.x(), origin.y() - metrics.descent(), metrics.horizontalAdvance(m_text),
                  metrics.ascent() + metrics.descent());
}

} // namespace stage
