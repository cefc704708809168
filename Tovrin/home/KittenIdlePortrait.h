#pragma once

#include <QWidget>

#include <memory>

namespace stage {
class SceneView;
}
class KittenIdleScene;

// The kitten's portrait: a transparent scene view presenting a new
// KittenIdleScene made at 304 x 180 points; the scene then follows the size
// the caller gives the portrait.
class KittenIdlePortrait : public QWidget {
    Q_OBJECT
public:
    explicit KittenIdlePortrait(QWidget* parent = nullptr);
    ~KittenIdlePortrait() override;

    static constexpr int sceneWidth = 304;
    static constexpr int sceneHeight = 180;

    QSize sizeHint() const override { return QSize(sceneWidth, sceneHeight); }

    stage::SceneView* sceneView() const { return m_view; }
    const std::shared_ptr<KittenIdleScene>& scene() const { return m_scene; }

private:
    stage::SceneView* m_view;
    std::shared_ptr<KittenIdleScene> m_scene;
};
