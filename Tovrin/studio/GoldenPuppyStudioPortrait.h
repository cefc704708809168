#pragma once

#include "studio/GoldenPuppyScene.h"

#include "platform/stage/SceneView.h"

#include <QWidget>

// The warped portrait alone, 320 × 280 points, for embedding: its scene in
// a transparent scene view at 60 frames per second, in the idle loop (it
// never starts the wake). It plays while shown and pauses its scene while
// hidden; a window minimised and restored is neither.
class GoldenPuppyStudioPortrait : public QWidget {
    Q_OBJECT
public:
    explicit GoldenPuppyStudioPortrait(QWidget* parent = nullptr);

    const GoldenPuppyScenePtr& scene() const { return m_scene; }
    stage::SceneView* sceneView() const { return m_view; }

    QSize sizeHint() const override { return QSize(320, 280); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GoldenPuppyScenePtr m_scene;
    stage::SceneView* m_view;
};
