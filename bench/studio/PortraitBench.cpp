// The warped portrait against its real picture: one frame of the scene
// (warp, eyelid shader, tail) at the exporter's 600 × 480 at pixel ratio 1,
// the page's 700 × 460 at ratio 2 and the bare portrait's 320 × 280 at
// ratio 2, mid-breath with the eyes half shut. Layers are cut before timing.

#include "studio/GoldenPuppyScene.h"
#include "studio/StudioPictures.h"

#include "platform/stage/Renderer.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

void portraitFrame(benchmark::State& state, QSizeF size, qreal ratio) {
    if (!QFile::exists(StudioPictures::path(QStringLiteral("GoldenPuppyLayers-collar")))) {
        state.SkipWithError("missing picture GoldenPuppyLayers-collar");
        return;
    }
    GoldenPuppyScene scene(size);
    scene.startAnimation(false);
    scene.show(2.6); // breathing in, the blink half way
    stage::Renderer renderer;
    renderer.setDevicePixelRatio(ratio);
    benchmark::DoNotOptimize(renderer.renderScene(scene).constBits()); // warm the caches
    double t = 2.6;
    for (auto _ : state) {
        scene.show(t);
        t += 1.0 / 60;
        benchmark::DoNotOptimize(renderer.renderScene(scene).constBits());
    }
}

void BM_PortraitExportFrame(benchmark::State& state) {
    portraitFrame(state, QSizeF(600, 480), 1);
}
BENCHMARK(BM_PortraitExportFrame)->Unit(benchmark::kMillisecond);

void BM_PortraitPageFrame(benchmark::State& state) {
    portraitFrame(state, QSizeF(700, 460), 2);
}
BENCHMARK(BM_PortraitPageFrame)->Unit(benchmark::kMillisecond);

void BM_PortraitSmallFrame(benchmark::State& state) {
    portraitFrame(state, QSizeF(320, 280), 2);
}
BENCHMARK(BM_PortraitSmallFrame)->Unit(benchmark::kMillisecond);

} // namespace
