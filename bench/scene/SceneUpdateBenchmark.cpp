// Cost of one frame of the living pet scene's logic (no drawing): the clock,
// deadlines, care and ball steps and the rig's pose.
#include "model/Breed.h"
#include "scene/LivingPetScene.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_scene";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Runs a scene of `breed` through frames at 60 per second; `setUp` puts it in
// the situation to measure.
template <typename SetUp> void runScene(benchmark::State& state, const char* breed, SetUp setUp) {
    application();
    auto scene = LivingPetScene::create(QSizeF(410, 282));
    scene->setBreed(*Breed::find(QString::fromLatin1(breed)));
    scene->placeRig(205, 63.17060909090909);
    double t = 100;
    scene->update(t);
    setUp(*scene);
    for (auto _ : state) {
        t += 1.0 / 60;
        scene->update(t);
        benchmark::DoNotOptimize(scene->clock);
    }
}

void BM_UpdateIdlePuppy(benchmark::State& state) {
    runScene(state, "golden", [](LivingPetScene&) {});
}
void BM_UpdatePuppyMeal(benchmark::State& state) {
    runScene(state, "golden", [](LivingPetScene& s) { s.startLoopingFoodPreview(); });
}
void BM_UpdateIdleKitten(benchmark::State& state) {
    runScene(state, "tabby", [](LivingPetScene&) {});
}
void BM_UpdateDrawnPetDrinking(benchmark::State& state) {
    runScene(state, "labrador", [](LivingPetScene& s) { s.startLoopingFoodPreview(); });
}
void BM_UpdateDrawnPetChasing(benchmark::State& state) {
    runScene(state, "beagle", [](LivingPetScene& s) {
        s.beginBallPlay();
        s.beginAim(s.ball->position);
        s.throwBall(s.ball->position + QPointF(-120, -60));
    });
}

} // namespace

BENCHMARK(BM_UpdateIdlePuppy);
BENCHMARK(BM_UpdatePuppyMeal);
BENCHMARK(BM_UpdateIdleKitten);
BENCHMARK(BM_UpdateDrawnPetDrinking);
BENCHMARK(BM_UpdateDrawnPetChasing);
