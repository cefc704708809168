/*
 * Builds the card for the breed under consideration: a gradient portrait area above the name, the
 * personality and two fixed traits, all inside a rounded outline. setBreed picks one of two scaled
 * slots in the portrait area, creates that slot's portrait the first time it is shown, and fills
 * the badge and texts from the breed. The tabby id picks the kitten and any other id the puppy.
 * The outline is a separate mouse-transparent child, raised on every resize so it draws over the
 * portrait.
 */
#include "home/CandidateCard.h"

#include "home/AdoptPortraits.h"
#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"
#include "home/ScaledSlot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 300;
constexpr int areaHeight = 180;
constexpr double radius = 24;

// The half-pixel inset centres the 1 px antialiased outline on pixel centres, so the stroke stays
// crisp and inside the widget.
QPainterPath cardShape(const QRectF& bounds) {
    QPainterPath shape;
    shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return shape;
}

// The portrait area: a gradient from warm sand at 0.65 (top leading) to the
// card fill (bottom trailing), inside the card's rounded top corners.
class PortraitArea : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor::fromRgbF(0.95f, 0.87f, 0.74f, 0.65f));
        gradient.setColorAt(1, HomePalette::color(HomePalette::Color::cardFill, this));
        // The shape uses the card's full height, so only the top corners round this area;
        // intersecting it with this widget's rectangle cuts off the rest.
        const QRectF card(0, 0, width(), parentWidget()->height());
        painter.fillPath(cardShape(card).intersected([this] {
            QPainterPath area;
            area.addRect(QRectF(rect()));
            return area;
        }()),
                         gradient);
    }
};

// The card's outline, over everything the card holds.
class Outline : public QWidget {
public:
    explicit Outline(QWidget* parent) : QWidget(parent) {
        // Clicks pass through to the widgets below, because the outline covers the whole card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(HomePalette::withOpacity(HomePalette::color(HomePalette::Color::text, this), 0.08),
                 1.0));
        painter.drawPath(cardShape(rect()));
    }
};

// The kind badge: bold 9, tracked 1, 8 of padding, on the card fill at 0.85.
class KindBadge : public QLabel {
public:
    KindBadge() {
        setObjectName(QStringLiteral("kindBadge"));
        setFont(HomeFont::tracked(HomeFont::system(9, QFont::Bold), 1));
        setContentsMargins(8, 8, 8, 8);
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath capsule;
            // A corner radius of half the height makes both ends fully round.
            capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
            painter.fillPath(capsule,
                             HomePalette::withOpacity(
                                 HomePalette::color(HomePalette::Color::cardFill, this), 0.85));
        }
        QLabel::paintEvent(event);
    }
};

QWidget* trait(const QString& symbol, const QString& text) {
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new HomeSymbol(symbol, 10);
    icon->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(icon);
    row->addWidget(HomeText::label(text, HomeFont::system(10), QPalette::PlaceholderText));
    return holder;
}

} // namespace

CandidateCard::CandidateCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("candidateCard"));
    setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    area_ = new PortraitArea();
    area_->setFixedHeight(areaHeight);
    // Both slots fill the portrait area and differ only in the factor passed: 1.0 for the kitten,
    // 1.65 for the puppy.
    kittenSlot_ = new ScaledSlot(QSize(cardWidth, areaHeight), 1.0, area_, area_);
    puppySlot_ = new ScaledSlot(QSize(cardWidth, areaHeight), 1.65, area_, area_);
    kittenSlot_->move(0, 0);
    puppySlot_->move(0, 0);
    // Both slots start hidden; setBreed shows one of them.
    kittenSlot_->hide();
    puppySlot_->hide();
    badge_ = new KindBadge();
    // The badge is placed by hand outside any layout, so it floats at 16,16 over the portrait.
    badge_->setParent(area_);
    badge_->move(16, 16);
    column->addWidget(area_);

    auto* details = new QVBoxLayout();
    details->setContentsMargins(20, 20, 20, 20);
    details->setSpacing(10);
    name_ = HomeText::label(QString(), HomeFont::rounded(20, QFont::DemiBold));
    name_->setObjectName(QStringLiteral("candidateName"));
    details->addWidget(name_);
    personality_ = HomeText::label(QString(), HomeFont::system(12), QPalette::PlaceholderText);
    personality_->setObjectName(QStringLiteral("personality"));
    personality_->setWordWrap(true);
    details->addWidget(personality_);
    auto* traits = new QHBoxLayout();
    traits->setContentsMargins(0, 4, 0, 0);
    traits->setSpacing(8);
    traits->addWidget(trait(QStringLiteral("heart"), tr("Affectionate")));
    traits->addWidget(trait(QStringLiteral("tennisball"), tr("Playful")));
    traits->addStretch(1);
    details->addLayout(traits);
    column->addLayout(details);
    // The outline is created last and raised on every resize so it stays above every other child.
    outline_ = new Outline(this);
}

QString CandidateCard::candidateName(const Breed& breed) {
    // The name depends on the id alone: tabby gives Doodle, and every other breed gives Cookie.
    return breed.id == QStringLiteral("tabby") ? QStringLiteral("Doodle")
                                               : QStringLiteral("Cookie");
}

QString CandidateCard::kindBadge(const Breed& breed) {
    // The badge depends on the species: Cat gives KITTEN, and any other species gives PUPPY.
    return breed.species == QStringLiteral("Cat") ? tr("KITTEN") : tr("PUPPY");
}

void CandidateCard::setBreed(const Breed& breed) {
    const bool kitten = breed.id == QStringLiteral("tabby");
    ScaledSlot* shown = kitten ? kittenSlot_ : puppySlot_;
    ScaledSlot* hidden = kitten ? puppySlot_ : kittenSlot_;
    // A portrait is made only on the first show of its slot and is kept afterwards, so switching
    // back reuses it.
    if (!shown->view()) {
        shown->setView(kitten ? AdoptPortraits::kitten() : AdoptPortraits::puppyStill());
    }
    hidden->hide();
    shown->show();
    // The badge is raised so it stays above the portrait that was just shown.
    badge_->raise();
    badge_->setText(kindBadge(breed));
    // The badge is outside any layout, so it must be resized to fit its new text.
    badge_->adjustSize();
    name_->setText(candidateName(breed));
    personality_->setText(breed.personality);
}

QWidget* CandidateCard::portrait() const {
    // isVisibleTo(area_) reads the slot's shown state relative to the area, so the answer holds
    // even before the card is on screen.
    return kittenSlot_->isVisibleTo(area_) ? kittenSlot_->view() : puppySlot_->view();
}

QString CandidateCard::badgeText() const {
    return badge_->text();
}

QString CandidateCard::name() const {
    return name_->text();
}

void CandidateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills the whole rounded card; the portrait area then paints its gradient over the top part.
    painter.fillPath(cardShape(rect()), HomePalette::color(HomePalette::Color::cardFill, this));
}

void CandidateCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The outline follows the card's size and is raised again so it stays above all the other
    // children.
    outline_->setGeometry(rect());
    outline_->raise();
}
