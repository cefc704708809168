#pragma once

#include "model/Breed.h"
#include "platform/stage/Renderer.h"
#include "scene/LivingPetScene.h"
#include "scene/SceneRandom.h"

#include <QImage>
#include <QStringList>

#include <cmath>
#include <limits>
#include <memory>

// A random source that always answers the same: `fraction` of the way
// through every range, and a fixed 64-bit word.
class FixedRandom : public SceneRandom {
public:
    double fraction = 0.5;
    std::uint64_t bits = 0;
    double uniform(double lo, double hi) override { return lo + (hi - lo) * fraction; }
    std::uint64_t word() override { return bits; }
};

inline const Breed& breedNamed(const char* id) {
    return *Breed::find(QString::fromLatin1(id));
}

// A scene with a fixed random source, recording its status texts and the
// ends of its care visits.
struct SceneHarness {
    std::shared_ptr<FixedRandom> random = std::make_shared<FixedRandom>();
    LivingPetScenePtr scene;
    QStringList statuses;
    int careFinished = 0;
    double time = 0;

    explicit SceneHarness(const char* breed = "golden", QSizeF size = QSizeF(410, 282)) {
        scene = LivingPetScene::create(size, random);
        scene->setBreed(breedNamed(breed));
        scene->onStatus = [this](const QString& text) { statuses << text; };
        scene->onCareFinished = [this] { ++careFinished; };
        scene->update(time = 1000); // the first frame: no time passes
    }
    // Advances the scene clock by `seconds` in frames of `step`.
    void run(double seconds, double step = 1.0 / 60) {
        const double end = scene->clock + seconds;
        while (scene->clock < end - 1e-9) {
            time += std::min(step, end - scene->clock);
            scene->update(time);
        }
    }
    // Runs until `done` holds, at most `limit` seconds; returns whether it did.
    template <typename Done> bool runUntil(Done done, double limit, double step = 1.0 / 60) {
        const double end = scene->clock + limit;
        while (!done()) {
            if (scene->clock >= end) {
                return false;
            }
            time += step;
            scene->update(time);
        }
        return true;
    }
    double rigX() const { return scene->rig->position().x(); }
};

// A picture of the scene, one pixel a point, showing only `shown` and its
// subtree (minus `without`), for tests that take their points from the art.
inline QImage pictureOf(LivingPetScene& scene, const stage::Node& shown,
                        const stage::Node* without = nullptr) {
    std::vector<std::pair<stage::Node*, bool>> hidden;
    const auto hide = [&](stage::Node& node) {
        hidden.emplace_back(&node, node.isHidden());
        node.setHidden(true);
    };
    for (const stage::NodePtr& child : scene.children()) {
        if (child.get() != &shown && !shown.inParentHierarchy(child.get())) {
            hide(*child);
        }
    }
    if (without) {
        hide(*const_cast<stage::Node*>(without));
    }
    const QImage picture = stage::Renderer().renderScene(scene);
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        it->first->setHidden(it->second);
    }
    return picture;
}

// The pet's own pictures: the rig without its shadow.
inline QImage petPicture(LivingPetScene& scene) {
    return pictureOf(scene, *scene.rig, scene.rig->shadow.get());
}

// Pixels of a scene picture in scene points (y up): pixel (i, j) has its
// centre at (i + 0.5, height - j - 0.5).
inline QPointF pixelCentre(const QImage& picture, int i, int j) {
    return QPointF(i + 0.5, picture.height() - j - 0.5);
}

inline bool atLeastHalfOpaque(const QImage& picture, int i, int j) {
    return qAlpha(picture.pixel(i, j)) >= 128;
}

// The distance from a point to the nearest at-least-half-opaque pixel centre.
inline double distanceToOpaque(const QImage& picture, QPointF p) {
    double best = std::numeric_limits<double>::infinity();
    for (int j = 0; j < picture.height(); ++j) {
        for (int i = 0; i < picture.width(); ++i) {
            if (atLeastHalfOpaque(picture, i, j)) {
                const QPointF d = pixelCentre(picture, i, j) - p;
                best = std::min(best, std::hypot(d.x(), d.y()));
            }
        }
    }
    return best;
}

// The bounds, in scene points, of the pixels with any paint at all.
inline QRectF paintedBounds(const QImage& picture) {
    QRectF bounds;
    for (int j = 0; j < picture.height(); ++j) {
        for (int i = 0; i < picture.width(); ++i) {
            if (qAlpha(picture.pixel(i, j)) > 0) {
                const QPointF c = pixelCentre(picture, i, j);
                bounds |= QRectF(c - QPointF(0.5, 0.5), QSizeF(1, 1));
            }
        }
    }
    return bounds;
}
