#pragma once

#include <QWidget>

class CozyActionButton;
class HomeView;
class QLabel;
class SegmentedPicker;

// The adoption column of the Adopt a pet page: the picker between Cookie and
// Doodle, the invitation, the adopt button and, while a companion lives, the
// note that it returns to Memories.
class AdoptionPicker : public QWidget {
    Q_OBJECT
public:
    explicit AdoptionPicker(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    SegmentedPicker* picker() const { return picker_; }
    CozyActionButton* adoptButton() const;
    QLabel* note() const { return note_; }

private:
    HomeView& view_;
    SegmentedPicker* picker_;
    CozyActionButton* adoptFirst_;
    CozyActionButton* welcomeNew_;
    QLabel* note_;
};
