// The clip rigs against the real resources (the generated resource folder):
// building the first kitten rig, and rendering the desktop panel (410 x 282
// points at pixel ratio 2) during a puppy cross-fade and a kitten flow entry.
// Frames are decoded into the shared cache before the render loops are timed,
// so the render figures exclude decoding.

#include "scene/GoldenReferenceRig.h"
#include "scene/KittenReactionRig.h"

#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <memory>

namespace {

const QSizeF panelSize(410, 282);
constexpr double ground = 63;

// The first kitten rig fills every kitten source: ten movies listed and 1071
// flow pictures found, nothing decoded. Only the first construction in the
// process pays for it, so this runs once.
void BM_FirstKittenRig(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto rig = std::make_shared<KittenReactionRig>();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(rig.get());
    }
}
BENCHMARK(BM_FirstKittenRig)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaterKittenRig(benchmark::State& state) {
    for (auto _ : state) {
        auto rig = std::make_shared<KittenReactionRig>();
        benchmark::DoNotOptimize(rig.get());
    }
}
BENCHMARK(BM_LaterKittenRig)->Unit(benchmark::kMicrosecond);

struct Panel {
    std::shared_ptr<stage::Scene> scene = std::make_shared<stage::Scene>(panelSize);
    stage::Renderer renderer;
    Panel() { renderer.setDevicePixelRatio(2); }
    QImage render() const { return renderer.renderScene(*scene); }
};

// The puppy at the desktop's scale, cross-fading "excited" in (its entry) or
// "petting" out (its exit); `range(0)` picks the phase.
void BM_PuppyCrossFadeFrame(benchmark::State& state) {
    Panel panel;
    auto rig = std::make_shared<GoldenReferenceRig>();
    rig->setScale(0.92);
    rig->setPosition(panelSize.width() / 2, ground);
    panel.scene->addChild(rig);
    const bool exitFade = state.range(0) == 1;
    const QString clip = exitFade ? QStringLiteral("petting") : QStringLiteral("excited");
    // Times within the fade: entry 0 ... 0.3 s, exit 6.75 ... 7.1 s of "petting".
    const double from = exitFade ? 6.76 : 0.01;
    const double to = exitFade ? 7.09 : 0.29;
    const int steps = 20;
    auto pose = [&](int i) { rig->playAction(clip, from + (to - from) * i / steps, 100.0); };
    for (int i = 0; i <= steps; ++i) { // warm the cache: decoding is not timed
        pose(i);
        panel.render();
    }
    int i = 0;
    for (auto _ : state) {
        pose(i);
        i = (i + 1) % (steps + 1);
        QImage picture = panel.render();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(exitFade ? "petting exit" : "excited entry");
}
BENCHMARK(BM_PuppyCrossFadeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The kitten at the desktop's size during the flow entry of a yawn.
void BM_KittenFlowEntryFrame(benchmark::State& state) {
    Panel panel;
    auto rig = std::make_shared<KittenReactionRig>();
    rig->setSize(255.71577847439917, 255.71577847439917);
    rig->setAnchorPoint(0.5, 0);
    rig->setPosition(panelSize.width() / 2, ground - 42.51322884012539);
    panel.scene->addChild(rig);
    auto drive = [&](double t, bool yawn) {
        rig->updateKittenRig(false, false, false, false, false, false, t, yawn, false, false);
    };
    drive(1.0, false);
    drive(1.0, true);
    const int steps = 20;
    for (int i = 0; i <= steps; ++i) { // warm the cache
        drive(1.0 + 0.39 * i / steps, true);
        panel.render();
    }
    int i = 0;
    for (auto _ : state) {
        drive(1.0 + 0.39 * i / steps, true);
        i = (i + 1) % (steps + 1);
        QImage picture = panel.render();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_KittenFlowEntryFrame)->Unit(benchmark::kMillisecond);

} // namespace
