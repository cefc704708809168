#pragma once

#include "studio/GoldenPuppyScene.h"
#include "studio/StudioPage.h"

#include "platform/stage/SceneView.h"

#include <QString>

#include <vector>

class PawButton;
class QComboBox;

// The warped portrait's page: its scene (700 × 460 points) shown directly
// in a scene view in the 460-point card, Pause/Play, "Wake & stretch",
// "Idle", "Replay" and the picker "Speed". Appearing starts the wake and
// stretch; disappearing pauses the scene (the page's own Pause/Play state
// stays as it was). A window minimised and restored is neither.
class GoldenPuppyStudio : public StudioPage {
public:
    struct Speed {
        QString label;
        double rate;
    };

    explicit GoldenPuppyStudio(QWidget* parent = nullptr);

    static const Texts& texts();
    static const std::vector<Speed>& speeds();

    const GoldenPuppyScenePtr& scene() const { return m_scene; }
    stage::SceneView* sceneView() const { return m_view; }
    QComboBox* speedPicker() const { return m_picker; }

protected:
    // Play or Pause copies the page's state into the scene.
    void applyState() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GoldenPuppyStudio(stage::SceneView* view, QWidget* parent);
    PawButton* addSoftButton(const QString& title, std::function<void()> action);

    stage::SceneView* m_view;
    GoldenPuppyScenePtr m_scene;
    QComboBox* m_picker;
};
