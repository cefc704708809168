#pragma once

#include "model/Breed.h"
#include "scene/LivingPetScene.h"
#include "scene/SceneRandom.h"

#include <QStringList>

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
