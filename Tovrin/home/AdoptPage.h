#pragma once

#include <QWidget>

class AdoptionPicker;
class CandidateCard;
class CompanionCard;
class HomeView;

// The Adopt a pet page: the header, the active companion's card (while one
// lives), the two companions on offer and the adoption column.
class AdoptPage : public QWidget {
    Q_OBJECT
public:
    explicit AdoptPage(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    CompanionCard* companionCard() const { return companionCard_; }
    CandidateCard* candidateCard() const { return candidate_; }
    AdoptionPicker* adoptionPicker() const { return picker_; }

private:
    HomeView& view_;
    QWidget* companionBlock_;
    CompanionCard* companionCard_;
    CandidateCard* candidate_;
    AdoptionPicker* picker_;
};
