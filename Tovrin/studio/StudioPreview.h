#pragma once

#include "platform/stage/SceneView.h"

#include <QWidget>

// What every studio preview is: a widget around a transparent scene view
// asking for 60 frames per second. It has no size of its own; the page's
// card decides. The scene view runs frames only while it can be seen.
class StudioPreview : public QWidget {
    Q_OBJECT
public:
    ~StudioPreview() override;

    stage::SceneView* sceneView() const { return m_view; }

protected:
    // Takes `view` (a new SceneView by default) as its only child.
    explicit StudioPreview(QWidget* parent = nullptr, stage::SceneView* view = nullptr);

private:
    stage::SceneView* m_view;
};
