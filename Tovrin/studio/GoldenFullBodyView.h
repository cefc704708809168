#pragma once

#include "studio/GoldenFullBody.h"

#include "platform/solid/View.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// Shows the full-body model live and plays its 7-second wake and stretch
// once per start: a 3D view at 60 frames per second, 4 samples, that the
// user can orbit by dragging.
//
// The play clock (`started`, `elapsed`, `playing`) runs on the view's
// render thread: every frame advance() moves it by the render thread's
// clock and poses the model. One lock guards the clock, the model's nodes
// and the camera, the scene's own (see solid::Transaction): the render
// thread poses inside it, and the main thread takes it to write `playing`,
// to restart and to move the camera. Each step of advance() sees one clock.
class GoldenFullBodyView : public QWidget {
    Q_OBJECT
public:
    explicit GoldenFullBodyView(QWidget* parent = nullptr);
    ~GoldenFullBodyView() override;

    GoldenFullBody& model() const { return *m_model; }
    solid::View* renderer() const { return m_renderer; }

    // The clock: when it started on the render thread's clock (absent until
    // the first frame after creation or a restart), seconds into the
    // movement, and whether it advances.
    std::optional<double> started() const;
    double elapsed() const;
    bool playing() const;
    void setPlaying(bool playing);

    // Back to the start, playing: the next frame poses time 0.
    void replay();
    // Moves the camera to a preset (see GoldenFullBody::setCameraAngle).
    void setCameraAngle(const QString& name);

    // One frame at the render thread's time `now`: moves the clock, then
    // poses the model at `elapsed`.
    void advance(double now);

private:
    std::unique_ptr<GoldenFullBody> m_model;
    solid::View* m_renderer;
    std::optional<double> m_started;
    double m_elapsed = 0;
    bool m_playing = true;
};
