/*
 * Builds the adoption column and keeps it in step with HomeView. Choosing a segment sets the
 * view's selected breed, and either adopt button asks the view to adopt it. refresh reads the view
 * back: it selects segment 1 for the tabby breed and segment 0 otherwise. It also swaps the adopt
 * buttons and shows the replacement note according to whether the store holds a companion.
 */
#include "home/AdoptionPicker.h"

#include "home/CozyActionButton.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/SegmentedPicker.h"
#include "model/PetStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor adoptColor = QColor::fromRgbF(0.65f, 0.38f, 0.19f);

} // namespace

AdoptionPicker::AdoptionPicker(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("adoptionPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(18);
    picker_ =
        new SegmentedPicker(tr("Available pets"), {QStringLiteral("Cookie · Golden Retriever"),
                                                   QStringLiteral("Doodle · Gray Tabby")});
    picker_->setObjectName(QStringLiteral("breedPicker"));
    connect(picker_, &SegmentedPicker::activated, this, [this](int index) {
        // Index 1 means the tabby breed; any other index falls back to the first entry of
        // Breed::all.
        view_.setSelected(index == 1 ? Breed::tabby() : Breed::all().first());
    });
    column->addWidget(picker_);
    column->addWidget(
        HomeText::label(tr("Make them feel at home."), HomeFont::rounded(23, QFont::DemiBold)));
    column->addWidget(HomeText::paragraph(
        tr("Every adoption begins with a little companion and a new story together."),
        HomeFont::system(14), 4, QPalette::PlaceholderText));
    // Two buttons, one shown: each keeps its own size and shadow.
    adoptFirst_ = new CozyActionButton(tr("Adopt this companion"), adoptColor);
    welcomeNew_ = new CozyActionButton(tr("Welcome a new companion"), adoptColor);
    // Both buttons get the same object name and the same action; refresh keeps exactly one of them
    // visible.
    for (CozyActionButton* button : {adoptFirst_, welcomeNew_}) {
        button->setObjectName(QStringLiteral("adoptButton"));
        connect(button, &QAbstractButton::clicked, this, [this] { view_.adoptSelected(); });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    note_ = HomeText::paragraph(QString(), HomeFont::system(11), 3, QPalette::PlaceholderText);
    note_->setObjectName(QStringLiteral("replacementNote"));
    column->addWidget(note_);
    column->addStretch(1);
}

CozyActionButton* AdoptionPicker::adoptButton() const {
    // Returns whichever of the two buttons refresh last left visible.
    return adoptFirst_->isHidden() ? welcomeNew_ : adoptFirst_;
}

void AdoptionPicker::refresh() {
    // The segment follows the view, so a selection made anywhere else also shows here.
    picker_->setCurrentIndex(view_.selected().id == QStringLiteral("tabby") ? 1 : 0);
    const std::optional<Companion>& companion = view_.store().companion();
    adoptFirst_->setVisible(!companion);
    welcomeNew_->setVisible(companion.has_value());
    note_->setVisible(companion.has_value());
    // The note names the current companion, so it is rewritten on every refresh that finds one.
    if (companion) {
        HomeText::setParagraphText(note_, tr("Welcoming a new companion returns ") +
                                              companion->name +
                                              tr(" to Memories. Your belongings stay with you."));
    }
}
