#pragma once

#include <QFrame>

class HomeView;
class PawButton;
class QLineEdit;
class QPushButton;

// The rename popover of the Adopt a pet page: "Edit name", the name field
// (bound to the view's rename text; Return saves) and Cancel / Save (Save is
// disabled while the trimmed text is empty). A press outside closes it like
// Cancel.
class RenamePopover : public QFrame {
    Q_OBJECT
public:
    explicit RenamePopover(HomeView& view, QWidget* parent = nullptr);

    // Opens below `anchor`, showing the view's rename text.
    void open(QWidget* anchor);
    void refresh();
    QLineEdit* field() const { return field_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HomeView& view_;
    QLineEdit* field_;
    QPushButton* cancel_;
    QPushButton* save_;
};
