/*
 * Keeps a view, reparented to the host, over this slot's rectangle scaled about its centre;
 * event() re-places the view whenever the slot moves, resizes or is shown, and hides the view with
 * the slot.
 */
#include "home/ScaledSlot.h"

#include <QEvent>

#include <cmath>

ScaledSlot::ScaledSlot(QSize frame, double scale, QWidget* host, QWidget* parent)
    : QWidget(parent), scale_(scale), host_(host) {
    setFixedSize(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* ScaledSlot::setView(QWidget* view) {
    QWidget* previous = view_;
    // Setting the current view again changes nothing and returns null, so a caller is never handed
    // back the view still in use.
    if (previous == view) {
        return nullptr;
    }
    if (previous) {
        previous->hide();
    }
    view_ = view;
    if (view_ && host_) {
        view_->setParent(host_);
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        place();
        view_->setVisible(isVisible());
    }
    return previous;
}

QRect ScaledSlot::viewRect() const {
    if (!host_) {
        return {};
    }
    // E.g. a 100×40 slot at (10,10) in the host with scale 1.5 gives a 150×60 rectangle centred on
    // (60,30), that is (-15,0,150,60).
    const QRectF frame(mapTo(host_.data(), QPoint(0, 0)), QSizeF(size()));
    QRectF scaled(0, 0, frame.width() * scale_, frame.height() * scale_);
    scaled.moveCenter(frame.center());
    return scaled.toAlignedRect();
}

void ScaledSlot::place() {
    if (view_) {
        view_->setGeometry(viewRect());
        // Raised so the view draws over the host's other children it spills onto.
        view_->raise();
    }
}

bool ScaledSlot::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    case QEvent::Show:
        place();
        if (view_) {
            view_->show();
        }
        break;
    case QEvent::Hide:
        if (view_) {
            view_->hide();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
