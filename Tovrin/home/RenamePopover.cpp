/*
 * A frameless popup for editing the pet's name, wired to the HomeView's rename draft, save and
 * cancel. Typing writes into the draft, and refresh() copies the draft back into the field and
 * enables Save only when the normalized draft is not empty. open() styles, refreshes, sizes and
 * places the popup before showing it. Hiding it while the view is still editing counts as Cancel.
 */
#include "home/RenamePopover.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "model/PetName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

RenamePopover::RenamePopover(HomeView& view, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      view_(view) {
    setObjectName(QStringLiteral("renamePopover"));
    // The corners outside the rounded shape that paintEvent draws stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(260);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(HomeText::label(tr("Edit name"), HomeFont::style(HomeFont::Style::headline)));
    field_ = new QLineEdit();
    field_->setObjectName(QStringLiteral("petNameField"));
    field_->setPlaceholderText(tr("Pet name"));
    field_->setFont(HomeFont::system(13));
    column->addWidget(field_);
    auto* buttons = new QHBoxLayout();
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelNameButton"));
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(tr("Save"));
    save_->setObjectName(QStringLiteral("saveNameButton"));
    save_->setAutoDefault(false);
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // textEdited fires only for the user's typing, so the setText call in refresh() does not echo
    // back into the draft.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { view_.setPetNameDraft(text); });
    // Return in the field is the one way Return saves: the popover is no
    // dialog, so nothing else turns Return into a press of Save.
    connect(field_, &QLineEdit::returnPressed, this, [this] { view_.saveName(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { view_.cancelRenaming(); });
    connect(save_, &QPushButton::clicked, this, [this] { view_.saveName(); });
}

void RenamePopover::open(QWidget* anchor) {
    // A window of its own takes no colours from the card it opens from.
    setPalette(HomePalette::palette(HomePalette::scheme(anchor)));
    refresh();
    // The popup is sized to its refreshed contents before its width and height are used to place
    // it.
    adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + 6));
    QPoint topLeft(below.x() - width() / 2, below.y());
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The popup is kept inside the screen's available area horizontally. The max keeps the
        // range valid when the popup is wider than the area, which pins it to the left edge.
        topLeft.setX(
            std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        // When there is no room below, the popup flips to 6 pixels above the anchor's top.
        if (topLeft.y() + height() > area.bottom()) {
            topLeft.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 6);
        }
    }
    move(topLeft);
    show();
    field_->setFocus();
}

void RenamePopover::refresh() {
    // The text is replaced only when it differs, so the cursor is left alone while the field
    // already shows the draft.
    if (field_->text() != view_.petNameDraft()) {
        field_->setText(view_.petNameDraft());
    }
    save_->setEnabled(!PetName::normalized(view_.petNameDraft()).isEmpty());
}

void RenamePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Closed by a press outside it: the same as Cancel.
    if (view_.editingName()) {
        view_.cancelRenaming();
    }
}

void RenamePopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape is inset by half a pixel so the 1-pixel outline lies fully inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, HomePalette::color(HomePalette::Color::cardFill, this));
    painter.setPen(QPen(
        HomePalette::withOpacity(HomePalette::color(HomePalette::Color::text, this), 0.15), 1.0));
    painter.drawPath(shape);
}
