// The studio's players against the real pictures (the generated resource
// folder): one frame of each preview at its 850 × 380 points at pixel ratio 2,
// a paused preview's frame, and what the first use of each sheet costs.
// Pictures are decoded and cut before the frame loops are timed.

#include "studio/GoldenGreetingArt.h"
#include "studio/GoldenGreetingScene.h"
#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenReferenceScene.h"
#include "studio/GoldenRest120Scene.h"
#include "studio/GoldenScratchScene.h"
#include "studio/GoldenSeatedScene.h"
#include "studio/GoldenWalkScene.h"
#include "studio/GoldenWalkingParts.h"
#include "studio/StudioPictures.h"

#include "platform/stage/Renderer.h"
#include "platform/stage/SceneView.h"
#include "platform/stage/TextureCache.h"
#include "support/ProcessFigures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <memory>

namespace {

using benchfigures::rssAnonMegabytes;

const QSizeF previewSize(850, 380);

bool have(std::initializer_list<const char*> names, benchmark::State& state) {
    for (const char* name : names) {
        if (!QFile::exists(StudioPictures::path(QString::fromLatin1(name)))) {
            state.SkipWithError((std::string("missing picture ") + name).c_str());
            return false;
        }
    }
    return true;
}

// Private memory the studio's pictures add once every player has been shown,
// beyond what the shared texture cache holds (its budget is counted apart).
// Runs first, before any other benchmark has filled a holder.
void BM_StudioPicturesMemory(benchmark::State& state) {
    if (!have({"GoldenRestMaster", "GoldenPuppySeated-v2", "GoldenPuppyScratch",
               "GoldenPuppyGreeting", "GoldenPuppyWalkParts"},
              state)) {
        return;
    }
    for (auto _ : state) {
        const double before = rssAnonMegabytes();
        const qint64 cacheBefore = stage::TextureCache::shared().usedBytes();
        stage::Renderer renderer;
        renderer.setDevicePixelRatio(2);
        {
            GoldenRest120Scene rest(previewSize);
            GoldenSeatedScene seated(previewSize);
            GoldenScratchScene scratch(previewSize);
            GoldenGreetingScene greeting(previewSize);
            GoldenWalkScene walk(previewSize);
            for (stage::Scene* scene :
                 std::initializer_list<stage::Scene*>{&rest, &seated, &scratch, &greeting, &walk}) {
                benchmark::DoNotOptimize(renderer.renderScene(*scene).constBits());
            }
        }
        const double cache =
            double(stage::TextureCache::shared().usedBytes() - cacheBefore) / (1024.0 * 1024.0);
        state.counters["addedMB"] = rssAnonMegabytes() - before - cache;
        state.counters["cacheMB"] = cache;
    }
}
BENCHMARK(BM_StudioPicturesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Renders a scene's frames at successive clip times 1/60 s apart within
// [from, to), wrapping around.
template <typename Scene>
void renderFrames(benchmark::State& state, Scene& scene, double from, double to) {
    stage::Renderer renderer;
    renderer.setDevicePixelRatio(2);
    double t = from;
    scene.show(t);
    benchmark::DoNotOptimize(renderer.renderScene(scene).constBits()); // warm the caches
    for (auto _ : state) {
        scene.show(t);
        benchmark::DoNotOptimize(renderer.renderScene(scene).constBits());
        t += 1.0 / 60;
        if (t >= to) {
            t = from;
        }
    }
}

void BM_RestLoopFrame(benchmark::State& state) {
    if (!have({"GoldenRestMaster", "GoldenRestBlink"}, state)) {
        return;
    }
    GoldenRest120Scene scene(previewSize);
    renderFrames(state, scene, 0, 5);
}
BENCHMARK(BM_RestLoopFrame)->Unit(benchmark::kMillisecond);

void BM_SeatedFrame(benchmark::State& state) {
    if (!have({"GoldenPuppySeated-v2"}, state)) {
        return;
    }
    GoldenSeatedScene scene(previewSize);
    renderFrames(state, scene, 0, 1);
}
BENCHMARK(BM_SeatedFrame)->Unit(benchmark::kMillisecond);

// Through the scratch and the stretch with the rest around them.
void BM_ScratchFrame(benchmark::State& state) {
    if (!have({"GoldenPuppyScratch", "GoldenPuppyRest", "GoldenPuppyStretch"}, state)) {
        return;
    }
    GoldenScratchScene scene(previewSize);
    renderFrames(state, scene, 1, 6.5);
}
BENCHMARK(BM_ScratchFrame)->Unit(benchmark::kMillisecond);

void BM_GreetingFrame(benchmark::State& state) {
    if (!have({"GoldenPuppyGreeting"}, state)) {
        return;
    }
    GoldenGreetingScene scene(previewSize);
    renderFrames(state, scene, 0.4, 1.6);
}
BENCHMARK(BM_GreetingFrame)->Unit(benchmark::kMillisecond);

void BM_WalkFrame(benchmark::State& state) {
    if (!have({"GoldenPuppyWalkParts"}, state)) {
        return;
    }
    GoldenWalkScene scene(previewSize);
    renderFrames(state, scene, 0.6, 6.5);
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMillisecond);

// The petting clip's cross-fade in over the idle loop (its first 0.16 s) and
// out at its end.
void BM_ReferencePettingCrossFade(benchmark::State& state) {
    GoldenReferenceScene scene(previewSize);
    scene.pettingPreview = true;
    const double from = state.range(0) == 0 ? 0.0 : 162.0 / 24 + 0.01;
    renderFrames(state, scene, from, from + 0.16);
}
BENCHMARK(BM_ReferencePettingCrossFade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A paused preview: each timer frame updates the scene and repaints nothing.
void BM_PausedPreviewFrame(benchmark::State& state) {
    stage::SceneView view;
    view.resize(850, 380);
    auto scene = std::make_shared<GoldenReferenceScene>(previewSize);
    view.presentScene(scene);
    double now = 0;
    view.setClock([&now] { return now; });
    view.frame();
    QApplication::processEvents();
    scene->playing = false;
    const int paints = view.repaintRequests();
    for (auto _ : state) {
        now += 1.0 / 60;
        view.frame();
    }
    state.counters["repaints"] = view.repaintRequests() - paints;
}
BENCHMARK(BM_PausedPreviewFrame)->Unit(benchmark::kMicrosecond);

// First use, without reading the files: cutting and measuring the three idle
// sheets, segmenting the walking parts, trimming the greeting.
void BM_CutAndMeasureIdleSheets(benchmark::State& state) {
    if (!have({"GoldenPuppyScratch", "GoldenPuppyRest", "GoldenPuppyStretch"}, state)) {
        return;
    }
    const auto scratch = StudioPictures::load("GoldenPuppyScratch");
    const auto rest = StudioPictures::load("GoldenPuppyRest");
    const auto stretch = StudioPictures::load("GoldenPuppyStretch");
    for (auto _ : state) {
        const GoldenIdleSheets sheets = GoldenIdleSheets::fromPictures(scratch, rest, stretch);
        benchmark::DoNotOptimize(sheets.stretchOffsets.data());
    }
}
BENCHMARK(BM_CutAndMeasureIdleSheets)->Unit(benchmark::kMillisecond);

void BM_SegmentWalkingParts(benchmark::State& state) {
    if (!have({"GoldenPuppyWalkParts"}, state)) {
        return;
    }
    const auto sheet = StudioPictures::load("GoldenPuppyWalkParts");
    for (auto _ : state) {
        benchmark::DoNotOptimize(GoldenWalkingParts::segment(sheet).data());
    }
}
BENCHMARK(BM_SegmentWalkingParts)->Unit(benchmark::kMillisecond);

void BM_TrimGreeting(benchmark::State& state) {
    if (!have({"GoldenPuppyGreeting"}, state)) {
        return;
    }
    const auto sheet = StudioPictures::load("GoldenPuppyGreeting");
    for (auto _ : state) {
        benchmark::DoNotOptimize(GoldenGreetingArt::trimmedFrames(sheet).data());
    }
}
BENCHMARK(BM_TrimGreeting)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
