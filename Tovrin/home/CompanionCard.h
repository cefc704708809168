#pragma once

#include <QWidget>

class HomeView;
class PawButton;
class QAbstractButton;
class QLabel;
class RenamePopover;
class ScaledSlot;

// The active companion on the Adopt a pet page: its portrait (the kitten's
// loop for a tabby, the puppy's still otherwise, scaled by 1.4), its name with
// the pencil that opens the rename popover and the "Adopted" badge, its breed
// and stage, the adoption date, and "Visit" + its name.
class CompanionCard : public QWidget {
    Q_OBJECT
public:
    explicit CompanionCard(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    QAbstractButton* pencil() const { return pencil_; }
    PawButton* visitButton() const { return visit_; }
    RenamePopover* popover() const { return popover_; }
    QWidget* portrait() const;

private:
    HomeView& view_;
    ScaledSlot* slot_;
    QWidget* kitten_ = nullptr;
    QWidget* puppy_ = nullptr;
    QLabel* name_;
    QAbstractButton* pencil_;
    QLabel* breedAndStage_;
    QLabel* since_;
    PawButton* visit_;
    RenamePopover* popover_;
};
