/*
 * Routes left clicks in the preview to the reference scene. A single click on the puppy arms a
 * one-shot timer that pets when it fires. A double click cancels that timer and starts the excited
 * jump at once. Presses and double clicks both go through handleClick, which first checks that the
 * scene is a GoldenReferenceScene and that the point lies inside the puppy's accumulated frame.
 */
#include "studio/GoldenPettingPreviewView.h"

#include "studio/GoldenReferenceScene.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

GoldenPettingPreviewView::GoldenPettingPreviewView(QWidget* parent) : stage::SceneView(parent) {}

GoldenPettingPreviewView::~GoldenPettingPreviewView() = default;

int GoldenPettingPreviewView::doubleClickInterval() const {
    // A negative m_interval means unset. setDoubleClickInterval clamps its value to 0 or more, so
    // once it is set, it stays in use.
    if (m_interval >= 0) {
        return m_interval;
    }
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void GoldenPettingPreviewView::setDoubleClickInterval(int milliseconds) {
    m_interval = std::max(milliseconds, 0);
}

void GoldenPettingPreviewView::cancelPendingClick() {
    m_pendingClick.reset();
}

void GoldenPettingPreviewView::handleClick(QPointF viewPoint, int clickCount) {
    auto scene = std::dynamic_pointer_cast<GoldenReferenceScene>(this->scene());
    if (!scene) {
        return;
    }
    const QPointF point = convertPointToScene(viewPoint);
    if (!scene->puppy->calculateAccumulatedFrame().contains(point)) {
        return;
    }
    // Drops any waiting single click, so the first press of a double click never also pets.
    cancelPendingClick();
    if (clickCount >= 2) {
        scene->startExcited();
        return;
    }
    m_pendingClick = std::make_unique<QTimer>();
    m_pendingClick->setSingleShot(true);
    // A weak pointer, so if the scene goes away before the timer fires, nothing is petted.
    const std::weak_ptr<GoldenReferenceScene> weak = scene;
    // Because this view is the connection's context, the slot cannot run after the view is
    // destroyed. After petting, the slot hands the timer off, so hasPendingClick turns false.
    connect(m_pendingClick.get(), &QTimer::timeout, this, [this, weak] {
        if (auto held = weak.lock()) {
            held->startPetting();
        }
        // Released later: this runs inside the timer's own signal.
        m_pendingClick.release()->deleteLater();
    });
    m_pendingClick->start(doubleClickInterval());
}

void GoldenPettingPreviewView::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored, so the event can pass on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    handleClick(event->position(), 1);
    event->accept();
}

void GoldenPettingPreviewView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    handleClick(event->position(), 2);
    event->accept();
}
