// The command-line checks and exporters against the real art (the generated
// resource folder), one run each: wall time per run, and the process's
// resident memory (the peak is the process's so far: for each export's own
// peak run bench/tools/exports.sh, one process per export). `make bench`
// pins the process to one core; the exporters' workers then share it. For
// several cores: `taskset -c 0-3 bin/bench_tools`.

#include "tools/CareDemoExporter.h"
#include "tools/ClipExporter.h"
#include "tools/ExportSteps.h"
#include "tools/GoldenReferenceRigChecks.h"
#include "tools/LivingPetSceneChecks.h"
#include "tools/PrototypeExporter.h"
#include "tools/SelfTest.h"
#include "tools/TransitionReview.h"
#include "tools/WalkFlowBaker.h"

#include "platform/stage/TextureCache.h"
#include "studio/GoldenWalkArt.h"
#include "support/ProcessFigures.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using benchfigures::statusMegabytes;

// The checks print their lines; the benchmark's report stays readable.
class Quiet {
public:
    // Saves a duplicate of the real stdout before redirecting it, so the destructor can put it
    // back. Flushing first sends text already buffered to the real output rather than to
    // /dev/null.
    Quiet() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        // dup2 points descriptor 1 at /dev/null. Closing the opened descriptor afterwards leaves
        // descriptor 1 as the only one that refers to it.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~Quiet() {
        // Flushes while stdout still goes to /dev/null, so lines the checks left buffered are
        // dropped instead of printed after the restore.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    // The duplicate of the original stdout, owned by this object and closed once in the
    // destructor.
    int saved_;
};

void peak(benchmark::State& state) {
    // VmHWM is the process's high-water resident size, converted from kB to MB (-1 when /proc
    // cannot be read). It is written once, after the loop.
    state.counters["peak_MB"] = statusMegabytes("VmHWM:");
}

void BM_ClipExport240(benchmark::State& state) {
    for (auto _ : state) {
        // The temporary folder is removed when it goes out of scope at the end of the iteration,
        // so no exported file outlives the run.
        QTemporaryDir dir;
        const auto error =
            ClipExporter::write(ClipExporter::Member::rest, dir.filePath("rest.gif"));
        // An error comes back as a message. A non-empty result skips the benchmark and reports
        // that text.
        if (error) {
            state.SkipWithError(error->toUtf8().constData());
        }
    }
    peak(state);
}
// Real time gives wall-clock seconds. Process CPU time adds up every thread's CPU, so the
// exporter's worker threads are counted too.
BENCHMARK(BM_ClipExport240)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_FoodExport432(benchmark::State& state) {
    double at96 = 0;
    double at432 = 0;
    double cache96 = 0;
    double cache432 = 0;
    // Cache size in MiB, for example 52428800 used bytes / 1048576 = 50.
    const auto cacheMegabytes = [] {
        return double(stage::TextureCache::shared().usedBytes()) / (1024.0 * 1024.0);
    };
    for (auto _ : state) {
        QTemporaryDir dir;
        const auto error = ClipExporter::write(ClipExporter::Member::food, dir.filePath("food.gif"),
                                               [&](int frame) {
                                                   // The callback's frame index starts at zero, so 95
                                                   // and 431 are the 96th and 432nd frames the counter
                                                   // names refer to. If the export stops earlier, the
                                                   // readings stay at 0.
                                                   if (frame == 95) {
                                                       at96 = statusMegabytes("VmRSS:");
                                                       cache96 = cacheMegabytes();
                                                   } else if (frame == 431) {
                                                       at432 = statusMegabytes("VmRSS:");
                                                       cache432 = cacheMegabytes();
                                                   }
                                               });
        if (error) {
            state.SkipWithError(error->toUtf8().constData());
        }
    }
    // The counters are set after the loop from values the callback captured by reference during
    // the export.
    state.counters["rss_frame96_MB"] = at96;
    state.counters["rss_frame432_MB"] = at432;
    state.counters["cache_frame96_MB"] = cache96;
    state.counters["cache_frame432_MB"] = cache432;
    peak(state);
}
BENCHMARK(BM_FoodExport432)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_CareDemo(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        // A true result from record is treated as failure.
        if (CareDemoExporter::record(PetMotion::eat, dir.filePath("demo.gif"))) {
            state.SkipWithError("the care demo failed");
        }
    }
    peak(state);
}
// Without MeasureProcessCPUTime, the CPU column counts only the benchmark thread.
BENCHMARK(BM_CareDemo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WalkFlowBake(benchmark::State& state) {
    std::vector<QImage> frames;
    // The textures are copied into plain images before the loop, so the timed run holds only the
    // bake.
    for (const stage::TexturePtr& frame : GoldenWalkArt::frames()) {
        frames.push_back(frame->image());
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        // Declared inside the loop body, so stdout comes back at the end of each run.
        Quiet quiet;
        if (WalkFlowBaker::bake(frames, dir.path())) {
            state.SkipWithError("the bake failed");
        }
    }
    peak(state);
}
BENCHMARK(BM_WalkFlowBake)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ReviewSheet(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        if (TransitionReview::write(dir.filePath("sheet.png"))) {
            state.SkipWithError("the sheet failed");
        }
    }
    peak(state);
}
BENCHMARK(BM_ReviewSheet)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_FullBodyGif(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        if (const auto error = PrototypeExporter::writeFullBody(dir.filePath("body.gif"))) {
            state.SkipWithError(error->toUtf8().constData());
        }
    }
    peak(state);
}
BENCHMARK(BM_FullBodyGif)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_PortraitWakeGif(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        if (const auto error = PrototypeExporter::writePortrait(dir.filePath("wake.gif"), true)) {
            state.SkipWithError(error->toUtf8().constData());
        }
    }
    peak(state);
}
BENCHMARK(BM_PortraitWakeGif)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SelfTest(benchmark::State& state) {
    for (auto _ : state) {
        Quiet quiet;
        if (!SelfTest::run()) {
            state.SkipWithError("a self-test step failed");
        }
    }
    peak(state);
}
BENCHMARK(BM_SelfTest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The check is a template argument, so each registration below is its own function. Name()
// replaces the long template spelling in the report. Unlike the exports, the checks record no peak
// counter.
template <bool (*Check)()> void BM_Check(benchmark::State& state) {
    for (auto _ : state) {
        Quiet quiet;
        if (!Check()) {
            state.SkipWithError("the check failed");
        }
    }
}
BENCHMARK(BM_Check<GoldenReferenceRigChecks::runTransitionsCheck>)
    ->Name("BM_Check/transitions")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Check<LivingPetSceneChecks::runCompanionSizeCheck>)
    ->Name("BM_Check/companion-size")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Check<LivingPetSceneChecks::runKittenPositionCheck>)
    ->Name("BM_Check/kitten-position")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Check<LivingPetSceneChecks::runKittenTailChaseCheck>)
    ->Name("BM_Check/kitten-tail")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The GUI application object is built before any benchmark runs. The platform plugin comes
    // from the environment as it is, with no offscreen default set here.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
