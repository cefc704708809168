// Cost of one frame of the living pet scene's logic (no drawing): the clock,
// deadlines, care and ball steps and the rig's pose; and of the hit test the
// desktop panel asks 30 times a second while the pointer is near the pet.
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

void BM_UpdateSleepingPuppy(benchmark::State& state) {
    runScene(state, "golden", [](LivingPetScene& s) { s.sleep(QStringLiteral("nest")); });
}

// One hit test of the idle puppy: on its body, 2 points beside its edge, and
// 100 points beside it (0, 1, 2).
void BM_PetHitIdlePuppy(benchmark::State& state) {
    application();
    auto scene = LivingPetScene::create(QSizeF(410, 282));
    scene->setBreed(*Breed::find(QStringLiteral("golden")));
    scene->placeRig(205, 63.17060909090909);
    scene->update(100);
    const QRectF pet = scene->petPaintedFrame();
    const QPointF points[] = {pet.center(), QPointF(pet.left() - 2, pet.center().y()),
                              pet.center() - QPointF(100, 0)};
    const QPointF point = points[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->petHit(point));
    }
}

} // namespace

BENCHMARK(BM_UpdateIdlePuppy);
BENCHMARK(BM_UpdateSleepingPuppy);
BENCHMARK(BM_PetHitIdlePuppy)->DenseRange(0, 2);
BENCHMARK(BM_UpdatePuppyMeal);
BENCHMARK(BM_UpdateIdleKitten);
BENCHMARK(BM_UpdateDrawnPetDrinking);
BENCHMARK(BM_UpdateDrawnPetChasing);
