/*
 * Draws a plain-text label line by line, shortening each line that overflows the contents width
 * with a trailing ellipsis, while text() keeps the full string. shownLines() does the shortening
 * for both painting and isElided(). minimumSizeHint lets a layout shrink the label to the ellipsis
 * plus the kept ending. paintEvent replaces QLabel's drawing: it honours only the vertical
 * alignment and draws every line left-aligned.
 */
#include "home/ElidedLabel.h"

#include <QPainter>

namespace {

const QString ellipsis = QStringLiteral("…");

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setKeptEnding(const QString& ending) {
    keptEnding_ = ending;
    update();
}

QStringList ElidedLabel::shownLines() const {
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    QStringList lines = text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString& line = lines[i];
        if (metrics.horizontalAdvance(line) <= width) {
            continue;
        }
        // The ending is protected only on the last line, and only when that line really ends with
        // it. Other overflowing lines are elided plainly.
        const bool keep =
            i == lines.size() - 1 && !keptEnding_.isEmpty() && line.endsWith(keptEnding_);
        if (keep) {
            const QString head = line.chopped(keptEnding_.size());
            // The head gets the width left after the ending, floored at zero. For example, width
            // 100 with an ending 20 wide elides the head into 80, then appends the ending.
            line = metrics.elidedText(head, Qt::ElideRight,
                                      std::max(0, width - metrics.horizontalAdvance(keptEnding_))) +
                   keptEnding_;
        } else {
            line = metrics.elidedText(line, Qt::ElideRight, width);
        }
    }
    return lines;
}

bool ElidedLabel::isElided() const {
    // This is true as soon as any line differs from the source text.
    return shownLines().join(QLatin1Char('\n')) != text();
}

QSize ElidedLabel::minimumSizeHint() const {
    // As narrow as the ellipsis and what is kept: the text never sets the
    // page's width.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(ellipsis + keptEnding_) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QStringList lines = shownLines();
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    // The block is n line spacings minus one leading, since no gap follows the last line. For
    // example, 2 lines at spacing 17 with leading 1 give 33.
    const int block = metrics.lineSpacing() * int(lines.size()) - metrics.leading();
    int y = area.top();
    if (alignment() & Qt::AlignVCenter) {
        y += (area.height() - block) / 2;
    } else if (alignment() & Qt::AlignBottom) {
        y += area.height() - block;
    }
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}
