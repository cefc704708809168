#pragma once

#include "platform/stage/Node.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace stage {

class LabelNode;
using LabelNodePtr = std::shared_ptr<LabelNode>;

// One line of text. By default centred horizontally on the node's origin,
// which lies on the text's baseline. Fonts are asked for by name, either a
// family ("DejaVu Sans") or a family with a style after a hyphen
// ("AvenirNext-DemiBold"); a family that is not installed falls back to a
// sans-serif family that is, keeping the weight and slant the style names.
// The size is in points (the font's pixel size at scale 1).
class LabelNode : public Node {
public:
    enum class HorizontalAlignment { Center, Left, Right };
    enum class VerticalAlignment { Baseline, Center, Top, Bottom };

    LabelNode() = default;
    explicit LabelNode(const QString& text);
    static LabelNodePtr create(const QString& text = QString()) {
        return std::make_shared<LabelNode>(text);
    }
    static LabelNodePtr withFontNamed(const QString& fontName);

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const QString& fontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size) { m_fontSize = size; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    HorizontalAlignment horizontalAlignmentMode() const { return m_hAlign; }
    void setHorizontalAlignmentMode(HorizontalAlignment mode) { m_hAlign = mode; }
    VerticalAlignment verticalAlignmentMode() const { return m_vAlign; }
    void setVerticalAlignmentMode(VerticalAlignment mode) { m_vAlign = mode; }

    // The font actually used (after the fallback), at the label's size.
    // Looked up once for a name and size: a label is measured and drawn
    // every frame, and the lookup walks every installed family.
    QFont resolvedFont() const;
    // Where the baseline's left end lies in node coordinates (y up).
    QPointF baselineOrigin() const;
    // The text's box (advance width by ascent plus descent) in node
    // coordinates; null for an empty text.
    QRectF contentRect() const override;

    static QFont fontForName(const QString& fontName, qreal pixelSize);

private:
    QString m_text;
    QString m_fontName = QStringLiteral("Helvetica Neue");
    qreal m_fontSize = 32;
    QColor m_fontColor{Qt::white};
    HorizontalAlignment m_hAlign = HorizontalAlignment::Center;
    VerticalAlignment m_vAlign = VerticalAlignment::Baseline;
    // The last resolved font and the name and size it was resolved for.
    mutable std::optional<QFont> m_resolved;
    mutable QString m_resolvedName;
    mutable qreal m_resolvedSize = 0;
};

} // namespace stage
