/*
 * Holds the scene size and sends coordinate conversions to the presenting view when there is one.
 * Otherwise it flips y over the scene height. The virtual hooks do nothing by default.
 */
#include "platform/stage/Scene.h"

#include "platform/stage/SceneView.h"

namespace stage {

Scene::Scene(QSizeF size) : m_size(size) {}

Scene::~Scene() = default;

void Scene::setSize(QSizeF size) {
    // An unchanged size returns early, so didChangeSize fires only on a real change, with the
    // previous size.
    if (size == m_size) {
        return;
    }
    const QSizeF old = m_size;
    m_size = size;
    didChangeSize(old);
}

void Scene::update(double) {}

void Scene::didChangeSize(QSizeF) {}

void Scene::didMoveToView(SceneView*) {}

void Scene::framesWillResume() {}

QPointF Scene::convertPointFromView(QPointF viewPoint) const {
    if (m_view) {
        return m_view->convertPointToScene(viewPoint);
    }
    // E.g. height 100: view point (10, 30) becomes scene point (10, 70).
    return QPointF(viewPoint.x(), m_size.height() - viewPoint.y());
}

QPointF Scene::convertPointToView(QPointF scenePoint) const {
    if (m_view) {
        return m_view->convertPointFromScene(scenePoint);
    }
    return QPointF(scenePoint.x(), m_size.height() - scenePoint.y());
}

QRectF Scene::contentRect() const {
    return QRectF(QPointF(0, 0), m_size);
}

} // namespace stage
