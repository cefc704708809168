#pragma once

#include "platform/stage/Node.h"

#include <QColor>
#include <QSizeF>

namespace stage {

class SceneView;
class Scene;
using ScenePtr = std::shared_ptr<Scene>;

// The root of a node tree that a SceneView shows. Scene coordinates have the
// origin at the bottom left and y up, in points. With resize-fill (the
// default) the scene takes its view's size; every size change calls
// didChangeSize with the old size. A subclass implements update(), which
// the view calls once per frame with a monotonic timestamp in seconds.
class Scene : public Node {
public:
    enum class ScaleMode {
        // The scene's size follows its view's size.
        ResizeFill,
        // The scene keeps its size; the view shows it 1:1 from its bottom left.
        Fixed,
    };

    explicit Scene(QSizeF size = QSizeF());
    ~Scene() override;

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }

    ScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }

    // Called by the view once per frame, before drawing.
    virtual void update(double currentTime);
    // Called after the size changed.
    virtual void didChangeSize(QSizeF oldSize);
    // Called when a view starts presenting this scene (view set) and when
    // it stops (nullptr).
    virtual void didMoveToView(SceneView* view);
    // Called before the first update after frames stopped and start again:
    // the first presentation, a resume from pause, the view shown again or
    // scrolled back into sight. Timestamps jump across such a gap; a scene
    // whose clock must not jump takes the next update as a fresh start.
    virtual void framesWillResume();

    // The view presenting this scene, if any.
    SceneView* view() const { return m_view; }
    // A point of the view (y down, points) in scene coordinates; without a
    // view, the y axis is flipped over the scene's height.
    QPointF convertPointFromView(QPointF viewPoint) const;
    QPointF convertPointToView(QPointF scenePoint) const;

    // (0, 0, width, height).
    QRectF contentRect() const override;

private:
    friend class SceneView;
    void setView(SceneView* view) {
        if (view != m_view) {
            m_view = view;
            didMoveToView(view);
        }
    }

    QSizeF m_size;
    QColor m_backgroundColor{Qt::transparent};
    ScaleMode m_scaleMode = ScaleMode::ResizeFill;
    SceneView* m_view = nullptr;
};

} // namespace stage
