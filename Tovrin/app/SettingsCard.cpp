/*
 * Lays out a settings card: an icon label at top left, then a column that stacks the title, the
 * subtitle and the caller's content. setColours sets the text palettes, paints the icon pixmap and
 * stores the primary colour that paintEvent uses for the panel. The icon stays empty and the panel
 * takes its colour from a default QColor until setColours is called.
 */
#include "app/SettingsCard.h"

#include "platform/desktop/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The padding is applied on all four sides of the row.
constexpr int padding = 22;
constexpr int iconSide = 48;
constexpr int symbolSize = 24;
constexpr double cornerRadius = 16;

// The base font is copied so its family is kept while its pixel size and weight change.
QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

SettingsCard::SettingsCard(const QString& title, const QString& subtitle, const QString& symbol,
                           QWidget* content, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_icon(new QLabel(this)), m_title(new QLabel(title, this)),
      m_subtitle(new QLabel(subtitle, this)) {
    m_icon->setFixedSize(iconSide, iconSide);
    m_icon->setAlignment(Qt::AlignCenter);
    // The icon carries an empty accessible name; the title says what the card is.
    m_icon->setAccessibleName(QString());
    m_title->setFont(pixelFont(font(), 16, QFont::DemiBold));
    m_subtitle->setFont(pixelFont(font(), 13, QFont::Normal));
    m_subtitle->setWordWrap(true);
    // Plain text makes a title or subtitle that looks like markup show as it is written.
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setTextFormat(Qt::PlainText);
    }

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(5);
    titleBlock->addWidget(m_title);
    titleBlock->addWidget(m_subtitle);

    auto* column = new QVBoxLayout;
    column->setSpacing(15);
    column->addLayout(titleBlock);
    column->addWidget(content);

    // Passing this sets the row as the card's layout. Stretch 1 lets the column take all the width
    // the icon leaves.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(20);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addLayout(column, 1);
}

QString SettingsCard::title() const {
    return m_title->text();
}

QString SettingsCard::subtitle() const {
    return m_subtitle->text();
}

void SettingsCard::setColours(const QColor& primary, const QColor& secondary) {
    m_primary = primary;
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, primary);
    m_title->setPalette(titlePalette);
    QPalette subtitlePalette = m_subtitle->palette();
    subtitlePalette.setColor(QPalette::WindowText, secondary);
    m_subtitle->setPalette(subtitlePalette);

    // The symbol on its faint circle, drawn at the screen's pixel ratio.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is allocated in device pixels and tagged with the ratio. At ratio 2 it is 96 by
    // 96 pixels but is laid out as 48 by 48.
    QPixmap icon(QSize(iconSide, iconSide) * ratio);
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor circle = primary;
    // The circle's alpha is 7% of the primary colour's, so an opaque primary gives an alpha of
    // 0.07.
    circle.setAlphaF(primary.alphaF() * 0.07f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(QRectF(0, 0, iconSide, iconSide));
    // The inset is (48 − 24) / 2 = 12, which centres the 24-point symbol in the circle.
    const double inset = (iconSide - symbolSize) / 2.0;
    desktop::Symbols::paint(painter, QRectF(inset, inset, symbolSize, symbolSize), m_symbol,
                            primary);
    painter.end();
    m_icon->setPixmap(icon);
    // The panel's fill and outline come from m_primary, so the card repaints with the new colour.
    update();
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is not clipped at the
    // widget's edge.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_primary;
    // The fill is 3.5% and the outline 8% of the primary colour's alpha.
    fill.setAlphaF(m_primary.alphaF() * 0.035f);
    QColor outline = m_primary;
    outline.setAlphaF(m_primary.alphaF() * 0.08f);
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1));
    painter.drawRoundedRect(panel, cornerRadius, cornerRadius);
}
