/*
 * Lays out a title label and a rounded muted track holding one checkable Segment per choice. The
 * segments share an exclusive button group whose ids are their indices, so currentIndex(),
 * setCurrentIndex(), segment() and the activated signal all speak in those indices. Only a user
 * click reaches activated, through idClicked; setCurrentIndex() checks a segment without emitting
 * it.
 */
#include "home/SegmentedPicker.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

class Segment : public QAbstractButton {
public:
    explicit Segment(const QString& text) {
        setText(text);
        setCheckable(true);
        setFont(HomeFont::system(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Text width plus 14 on each side and line height plus 5 above and below; e.g. text 40
        // wide on a 15-high line gives 68×25.
        return {metrics.horizontalAdvance(text()) + 28, metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QPainterPath shape;
            // The pill is inset 2 on every side so the track shows around it; a copy lowered half
            // a pixel in black at 0.12 is drawn first as its shadow.
            shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
            painter.fillPath(shape.translated(0, 0.5), QColor::fromRgbF(0, 0, 0, 0.12f));
            painter.fillPath(shape, HomePalette::color(HomePalette::Color::cardFill, this));
        }
        painter.setPen(HomePalette::color(HomePalette::Color::text, this));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

class Track : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, HomePalette::color(HomePalette::Color::mutedFill, this));
    }
};

} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& segments, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(HomeText::label(title, HomeFont::system(13)));
    auto* track = new Track();
    auto* trackRow = new QHBoxLayout(track);
    trackRow->setContentsMargins(0, 0, 0, 0);
    trackRow->setSpacing(0);
    group_->setExclusive(true);
    for (int i = 0; i < segments.size(); ++i) {
        auto* segment = new Segment(segments[i]);
        // The loop index is the button id, so id i is segments[i].
        group_->addButton(segment, i);
        segments_ << segment;
        trackRow->addWidget(segment, 1);
    }
    row->addWidget(track, 1);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedPicker::activated);
}

int SegmentedPicker::currentIndex() const {
    // Gives -1 while no segment is checked, which is the state until setCurrentIndex() is called
    // or a segment is clicked.
    return group_->checkedId();
}

void SegmentedPicker::setCurrentIndex(int index) {
    // An index with no button is ignored and the current choice stays.
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    }
}

QAbstractButton* SegmentedPicker::segment(int index) const {
    // QList::value gives null for an index outside the list.
    return segments_.value(index);
}
