// Costs of the 3D full-body model: building it, posing it (both lids
// rebuilt), and drawing a frame at the exporter's size (600 x 480 pixels)
// and at the studio view's (700 x 460 points at pixel ratio 2), on 1, 2 and
// 4 threads, 4 samples, with the soft shadow. Also the renderer's working
// memory at the view's size, besides the picture it returns, and what a
// shown view costs while paused or finished.

#include "studio/GoldenFullBody.h"
#include "studio/GoldenFullBodyView.h"

#include "platform/solid/Renderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <ctime>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

void BM_BuildModel(benchmark::State& state) {
    for (auto _ : state) {
        GoldenFullBody model;
        benchmark::DoNotOptimize(model.root.get());
    }
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);

void BM_Pose(benchmark::State& state) {
    GoldenFullBody model;
    double t = 0;
    for (auto _ : state) {
        model.pose(t);
        t = t > 7 ? 0 : t + 1.0 / 60;
    }
}
BENCHMARK(BM_Pose)->Unit(benchmark::kMicrosecond);

void frame(benchmark::State& state, QSize size) {
    GoldenFullBody model;
    model.pose(3.3);
    solid::Renderer renderer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage picture = renderer.render(*model.scene, *model.camera, size, 4);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_FrameExport(benchmark::State& state) {
    frame(state, QSize(600, 480));
}
BENCHMARK(BM_FrameExport)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameStudioView(benchmark::State& state) {
    frame(state, QSize(1400, 920));
}
BENCHMARK(BM_FrameStudioView)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes in use on the heap, large blocks (which malloc maps on their own)
// included: the picture and the renderer's big buffers are such blocks.
double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Heap held by a one-thread renderer after a frame at the view's size,
// besides the picture (so all allocations land in the main arena).
void BM_WorkingMemory(benchmark::State& state) {
    GoldenFullBody model;
    model.pose(3.3);
    const QSize size(1400, 920);
    double megabytes = 0;
    for (auto _ : state) {
        const double before = heapBytes();
        auto renderer = std::make_unique<solid::Renderer>(1);
        QImage picture = renderer->render(*model.scene, *model.camera, size, 4);
        const double after = heapBytes();
        megabytes = (after - before - double(picture.sizeInBytes())) / (1 << 20);
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_WorkingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void runEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A shown studio view, paused mid-movement or finished: the render thread
// still poses the model, at the resting pace, but draws nothing. Share of
// one core used over two seconds of the event loop, and pictures drawn
// meanwhile (0 expected).
void pausedOrFinished(benchmark::State& state, bool finished) {
    GoldenFullBodyView view;
    view.resize(700, 460);
    view.show();
    // Let it play to 3 s (or to its end), then stop it.
    runEvents(finished ? 7600 : 3000);
    if (!finished) {
        view.setPlaying(false);
    }
    runEvents(1000); // the last picture lands and the frames come to rest
    double share = 0;
    int drawn = 0;
    for (auto _ : state) {
        const int before = view.renderer()->rasterizedFrameCount();
        const double cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEvents(2000);
        share = (processCpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
        drawn = view.renderer()->rasterizedFrameCount() - before;
    }
    state.counters["core%"] = share * 100;
    state.counters["drawn"] = drawn;
}

void BM_PausedView(benchmark::State& state) {
    pausedOrFinished(state, false);
}
BENCHMARK(BM_PausedView)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FinishedView(benchmark::State& state) {
    pausedOrFinished(state, true);
}
BENCHMARK(BM_FinishedView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
