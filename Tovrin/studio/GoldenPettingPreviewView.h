#pragma once

#include "platform/stage/SceneView.h"

#include <QPointF>
#include <QTimer>

#include <functional>
#include <memory>

// The scene view of the reference preview, which turns clicks on the puppy
// into the scene's petting and excited jump: a single click waits one
// double-click interval (so that a double click can cancel it) and then
// pets; a double click jumps at once. Clicks beside the puppy, or on a view
// that presents another scene, do nothing.
class GoldenPettingPreviewView : public stage::SceneView {
    Q_OBJECT
public:
    explicit GoldenPettingPreviewView(QWidget* parent = nullptr);
    ~GoldenPettingPreviewView() override;

    // Milliseconds a single click waits; the style hints' double-click
    // interval unless set.
    int doubleClickInterval() const;
    void setDoubleClickInterval(int milliseconds);

    // A press at a point of the view with its click count (1 single, 2 or
    // more double).
    void handleClick(QPointF viewPoint, int clickCount);
    // Whether a single click waits for its interval.
    bool hasPendingClick() const { return m_pendingClick != nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void cancelPendingClick();

    std::unique_ptr<QTimer> m_pendingClick;
    int m_interval = -1;
};
