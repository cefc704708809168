// Private memory of a process that has played every golden clip and every
// kitten action once, each frame rendered into the desktop panel (410 x 282
// points at pixel ratio 2), with the shared texture cache at the app's own
// default budget. The figure to keep at most 150 MB is RssAnonMB.

#include "scene/ClipTransitionTable.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenReactionRig.h"

#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/TextureCache.h"
#include "support/ProcessFigures.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using benchfigures::rssAnonMegabytes;

// One iteration plays, in order, each clip of the transition table, six seconds of update, and
// each kitten kind. The scene time t rises throughout and never goes back.
void BM_PlayEveryClipOnce(benchmark::State& state) {
    stage::Renderer renderer;
    // At pixel ratio 2 the 410 x 282 point panel renders at 820 x 564 pixels.
    renderer.setDevicePixelRatio(2);
    int frames = 0;
    // Memory is sampled after each clip and after each kitten kind, not after every frame.
    double peak = 0; // the most after any one clip or action
    for (auto _ : state) {
        auto scene = std::make_shared<stage::Scene>(QSizeF(410, 282));
        auto puppy = std::make_shared<GoldenReferenceRig>();
        puppy->setScale(0.92);
        puppy->setPosition(205, 63);
        scene->addChild(puppy);
        double t = 0;
        for (const QString& clip : clipTransitionTable().keys()) {
            const double length = clipTransition(clip).totalDuration();
            // e steps by 1/24 while it is below the clip's length, so a 1-second clip gives about
            // 24 frames. Rounding in the sum can add one.
            for (double e = 0; e < length; e += 1.0 / 24, t += 1.0 / 24) {
                puppy->playAction(clip, e, t);
                // Touching the bits keeps the compiler from dropping the render.
                benchmark::DoNotOptimize(renderer.renderScene(*scene).constBits());
                ++frames;
            }
            puppy->showIdle(t);
            peak = std::max(peak, rssAnonMegabytes());
        }
        // 24 * 6 = 144 frames, six seconds at 24 per second, with a single flag set.
        for (int i = 0; i < 24 * 6; ++i, t += 1.0 / 24) {
            puppy->update(false, false, false, true, false, t, false, false, false, false, false,
                          false, false, false, std::nullopt);
            benchmark::DoNotOptimize(renderer.renderScene(*scene).constBits());
            ++frames;
        }
        // The puppy leaves the scene before the kitten joins, so each rendered frame holds one
        // rig.
        puppy->removeFromParent();

        auto kitten = std::make_shared<KittenReactionRig>();
        kitten->setSize(255.71577847439917, 255.71577847439917);
        kitten->setAnchorPoint(0.5, 0);
        kitten->setPosition(205, 63 - 42.51322884012539);
        scene->addChild(kitten);
        for (int kind = 0; kind < KittenReactionRig::kindCount; ++kind) {
            // Exactly one of the nine flags is set, at the index of the current kind. The flags
            // reach updateKittenRig in the order written there, with t between the sixth and the
            // seventh.
            std::array<bool, 9> on{};
            on[std::size_t(kind)] = true;
            // The length is the kind's frames at 24 per second plus 0.4 s: 48 frames give 2.4 s.
            const double length = 0.4 + double(KittenReactionRig::timing(kind).frameCount) / 24;
            for (double e = 0; e < length; e += 1.0 / 24, t += 1.0 / 24) {
                kitten->updateKittenRig(on[0], on[1], on[2], on[3], on[4], on[5], t, on[6], on[7],
                                        on[8]);
                benchmark::DoNotOptimize(renderer.renderScene(*scene).constBits());
                ++frames;
            }
            // Clearing every flag ends the kind before memory is sampled.
            kitten->updateKittenRig(false, false, false, false, false, false, t, false, false,
                                    false);
            peak = std::max(peak, rssAnonMegabytes());
        }
    }
    state.counters["frames"] = frames;
    // Read once more after all the playing, so this is the figure that remains, not the peak.
    state.counters["RssAnonMB"] = rssAnonMegabytes();
    state.counters["peakRssAnonMB"] = peak;
    // Dividing by 1024 * 1024 turns bytes into MiB.
    state.counters["budgetMB"] =
        double(stage::TextureCache::shared().budgetBytes()) / (1024 * 1024);
    state.counters["cacheMB"] = double(stage::TextureCache::shared().usedBytes()) / (1024 * 1024);
}
// One iteration is enough: the measured figures are the counters, not the time.
BENCHMARK(BM_PlayEveryClipOnce)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
