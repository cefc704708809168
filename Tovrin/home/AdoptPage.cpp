/*
 * Builds the Adopt a pet page: a header, a companion block, an availability row, and the candidate
 * card beside the adoption picker, all reading from the shared HomeView. refresh shows the
 * companion block only while the store holds a companion. It passes the selected breed to the
 * candidate card, then lets the picker update itself. The constructor ends with one refresh so the
 * page starts in step with the store.
 */
#include "home/AdoptPage.h"

#include "home/AdoptionPicker.h"
#include "home/CandidateCard.h"
#include "home/CompanionCard.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "model/PetStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Small tracked demibold caption in the placeholder colour, used as the heading of each section.
QLabel* smallCaps(const QString& text) {
    return HomeText::label(text, HomeFont::tracked(HomeFont::system(10, QFont::DemiBold), 1.5),
                           QPalette::PlaceholderText);
}

} // namespace

AdoptPage::AdoptPage(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("adoptPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(24);

    auto* header = new QVBoxLayout();
    header->setSpacing(8);
    header->addWidget(HomeText::label(tr("A little friend. A lot of love."),
                                      HomeFont::rounded(30, QFont::DemiBold)));
    header->addWidget(HomeText::label(
        tr("Meet your next companion, or visit the one who already calls you home."),
        HomeFont::system(14), QPalette::PlaceholderText));
    column->addLayout(header);

    // Kept as a member so refresh can hide the heading and the card together when there is no
    // companion.
    companionBlock_ = new QWidget();
    companionBlock_->setObjectName(QStringLiteral("yourCompanion"));
    auto* companionColumn = new QVBoxLayout(companionBlock_);
    companionColumn->setContentsMargins(0, 0, 0, 0);
    companionColumn->setSpacing(12);
    companionColumn->addWidget(smallCaps(tr("YOUR COMPANION")));
    companionCard_ = new CompanionCard(view_);
    companionColumn->addWidget(companionCard_);
    column->addWidget(companionBlock_);

    auto* availability = new QHBoxLayout();
    availability->addWidget(smallCaps(tr("AVAILABLE TO ADOPT")));
    availability->addStretch(1);
    // The count is fixed text and is not taken from the picker's entries.
    availability->addWidget(HomeText::label(tr("2 little friends"),
                                            HomeFont::style(HomeFont::Style::caption),
                                            QPalette::PlaceholderText));
    column->addLayout(availability);

    auto* adoption = new QHBoxLayout();
    adoption->setSpacing(24);
    candidate_ = new CandidateCard();
    // The card keeps its own width while the picker takes the remaining space with stretch 1; both
    // stay aligned to the top.
    adoption->addWidget(candidate_, 0, Qt::AlignTop);
    picker_ = new AdoptionPicker(view_);
    adoption->addWidget(picker_, 1, Qt::AlignTop);
    column->addLayout(adoption);
    refresh();
}

void AdoptPage::refresh() {
    const bool hasCompanion = view_.store().companion().has_value();
    companionBlock_->setVisible(hasCompanion);
    // The companion card is refreshed only while a companion exists, which is also the only time
    // it is visible.
    if (hasCompanion) {
        companionCard_->refresh();
    }
    candidate_->setBreed(view_.selected());
    picker_->refresh();
}
