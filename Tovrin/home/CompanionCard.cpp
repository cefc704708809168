/*
 * Builds the companion's card: a scaled portrait slot, a column holding the elided name, the
 * pencil, the adopted badge, the breed-and-stage line and the together-since line, and a visit
 * button. The constructor lays everything out with empty texts, so nothing is shown until
 * refresh() fills it from the view's store. Clicks go back to the view: the pencil starts
 * renaming, and the visit button shows the pet page. refresh() also keeps the rename popover in
 * step with the view's editing flag.
 */
#include "home/CompanionCard.h"

#include "home/AdoptPortraits.h"
#include "home/CardBackground.h"
#include "home/ElidedLabel.h"
#include "home/HomeFont.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/PawButton.h"
#include "home/RenamePopover.h"
#include "home/ScaledSlot.h"
#include "model/DateText.h"
#include "model/PetStore.h"
#include "scene/SceneColor.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The pencil: a plain symbol button in the secondary colour.
class PencilButton : public QAbstractButton {
public:
    PencilButton() {
        setObjectName(QStringLiteral("editNameButton"));
        setAccessibleName(QObject::tr("Edit pet name"));
        setToolTip(QObject::tr("Edit name"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = HomePalette::secondary(this);
        // While pressed, the alpha is scaled by 0.6: a fully opaque secondary colour draws at 0.6
        // instead of changing hue.
        if (isDown()) {
            color.setAlphaF(color.alphaF() * 0.6f);
        }
        HomeSymbol::paint(painter, rect(), QStringLiteral("pencil"), 14, color);
    }
};

// "Adopted" with a check, in green on a capsule of green at 0.1.
class AdoptedBadge : public QWidget {
public:
    AdoptedBadge() {
        setObjectName(QStringLiteral("adoptedBadge"));
        setFont(HomeFont::system(10, QFont::DemiBold));
        setAccessibleName(QObject::tr("Adopted"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The width matches paintEvent: 9 of left inset, 12 for the check, 4 of gap, the label,
        // then 9 on the right to mirror the left. That is the label's advance plus 34. The height
        // adds 5 above and 5 below.
        return {metrics.horizontalAdvance(QObject::tr("Adopted")) + 12 + 4 + 18,
                metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor green = SceneColor::systemGreen();
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, HomePalette::withOpacity(green, 0.1));
        HomeSymbol::paint(painter, QRectF(9, 0, 12, height()),
                          QStringLiteral("checkmark.circle.fill"), 10, green);
        painter.setPen(green);
        painter.setFont(font());
        painter.drawText(QRectF(9 + 12 + 4, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QObject::tr("Adopted"));
    }
};

} // namespace

CompanionCard::CompanionCard(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("companionCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The background sits in a zero-margin layout, so its rounded shape fills the whole widget
    // while the 20 of padding belongs to the row inside it.
    auto* card = new CardBackground(HomePalette::Color::cardFill);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    slot_ = new ScaledSlot(QSize(150, 100), 1.4, card, card);
    row->addWidget(slot_);

    auto* column = new QVBoxLayout();
    column->setSpacing(8);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    name_ = HomeText::elided(QString(), HomeFont::rounded(22, QFont::DemiBold));
    name_->setObjectName(QStringLiteral("companionName"));
    nameRow->addWidget(name_);
    pencil_ = new PencilButton();
    nameRow->addWidget(pencil_);
    nameRow->addWidget(new AdoptedBadge());
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    breedAndStage_ = HomeText::label(QString(), HomeFont::system(13), QPalette::PlaceholderText);
    breedAndStage_->setObjectName(QStringLiteral("breedAndStage"));
    column->addWidget(breedAndStage_);
    since_ = HomeText::label(QString(), HomeFont::system(11), QPalette::PlaceholderText);
    since_->setObjectName(QStringLiteral("togetherSince"));
    column->addWidget(since_);
    row->addLayout(column);
    row->setAlignment(column, Qt::AlignVCenter);
    row->addStretch(1);
    visit_ = new PawButton(QString(), true);
    visit_->setElidesText(true);
    visit_->setObjectName(QStringLiteral("visitButton"));
    row->addWidget(visit_);

    // The pencil does not open the popover itself. It calls beginRenaming() on the view, and
    // refresh() opens the popover once the view reports editingName().
    popover_ = new RenamePopover(view_, this);
    connect(pencil_, &QAbstractButton::clicked, this, [this] { view_.beginRenaming(); });
    connect(visit_, &QAbstractButton::clicked, this, [this] { view_.showPage(HomePage::pet); });
}

QWidget* CompanionCard::portrait() const {
    return slot_->view();
}

void CompanionCard::refresh() {
    const PetStore& store = view_.store();
    const std::optional<Companion>& companion = store.companion();
    // Without a companion, the previous texts and portrait stay as they were.
    if (!companion) {
        return;
    }
    const bool kitten = companion->breedID == QStringLiteral("tabby");
    // This is a reference to the member pointer, so a newly made portrait is stored in kitten_ or
    // puppy_. Each kind is created at most once and reused when the companion switches back.
    QWidget*& portrait = kitten ? kitten_ : puppy_;
    if (!portrait) {
        portrait = kitten ? AdoptPortraits::kitten() : AdoptPortraits::puppyStill();
    }
    slot_->setView(portrait);

    name_->setText(companion->name);
    breedAndStage_->setText(companion->breed().name + QStringLiteral(" · ") +
                            companion->stageName(store.now()));
    // The adoption time is moved into the environment's current time zone before its date is
    // taken, so an adoption near midnight shows the local day. It is formatted with the
    // environment's locale.
    since_->setText(tr("Together since ") +
                    DateText::abbreviated(companion->adoptedAt.toDateTime()
                                              .toTimeZone(store.environment().timeZone.current())
                                              .date(),
                                          store.environment().locale));
    visit_->setText(tr("Visit ") + companion->name);
    // The new name changes the button's size hint, so the layout is told to recompute it.
    visit_->updateGeometry();

    // Opens the popover at the pencil when editing starts and hides it when editing stops. In the
    // other two cases, visibility is left as it is.
    if (view_.editingName() && !popover_->isVisible()) {
        popover_->open(pencil_);
    } else if (!view_.editingName() && popover_->isVisible()) {
        popover_->hide();
    }
    if (popover_->isVisible()) {
        popover_->refresh();
    }
}
