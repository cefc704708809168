#pragma once

#include <QPointer>
#include <QWidget>

// A place in a layout for a view shown larger than its frame: the view is
// a child of `host` (an ancestor of the slot) and always covers the slot's
// rectangle scaled by `scale` about its centre, so it may spill over the
// slot's surroundings inside the host. The view takes no clicks.
class ScaledSlot : public QWidget {
    Q_OBJECT
public:
    ScaledSlot(QSize frame, double scale, QWidget* host, QWidget* parent = nullptr);

    // Shows `view` in the slot (the host owns it); the previous view is only
    // hidden and given back.
    QWidget* setView(QWidget* view);
    QWidget* view() const { return view_; }
    double scale() const { return scale_; }
    // The rectangle the view takes, in the host's coordinates.
    QRect viewRect() const;

protected:
    bool event(QEvent* event) override;

private:
    void place();

    double scale_;
    QPointer<QWidget> host_;
    QPointer<QWidget> view_;
};
