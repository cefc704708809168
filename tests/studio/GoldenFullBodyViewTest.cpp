/*
 * Tests a full-body view's clock, camera and preview. The clock is checked by stepping through a
 * table of render-thread advances, replays and pause toggles, reading elapsed and playing after
 * each step. Other tests drag the camera, apply angles through the preview, and count rasterized
 * frames while the view is paused or finished. The last test runs advance on one thread while
 * another thread changes play state, replays, changes angle and orbits. chestAt gives a reference
 * pose to compare the view's model against.
 */
#include "studio/GoldenFullBodyView.h"
#include "studio/GoldenFullBodyPreview.h"

#include "platform/solid/Transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The chest's position when the model stands at time t: what a pose shows.
QVector3D chestAt(double t) {
    // A fresh model posed at t, so the view's model can be compared with an untouched one at the
    // same time.
    GoldenFullBody model;
    model.pose(t);
    return model.chest->position();
}

TEST(GoldenFullBodyView, TheClockFollowsTheRenderThreadAndStopsAtTheEnd) {
    GoldenFullBodyView view;
    struct Step {
        const char* what;
        std::function<void()> act;
        double elapsed;
        bool playing;
    };
    // Traced: the first advance at 100 records the start, so elapsed is 0. At 101.5 elapsed is
    // 1.5. At 110 and 111 it holds at 7, the end. After a replay the next advance is a new first
    // frame. While paused, frames still move the reference time, so play then 230→231 adds only 1
    // s, giving 4.
    const Step steps[] = {
        {"first frame", [&] { view.advance(100); }, 0, true},
        {"playing", [&] { view.advance(101.5); }, 1.5, true},
        {"past the end", [&] { view.advance(110); }, 7, true},
        {"finished", [&] { view.advance(111); }, 7, true},
        {"replay", [&] { view.replay(); }, 0, true},
        {"first frame again", [&] { view.advance(200); }, 0, true},
        {"to 3 s", [&] { view.advance(203); }, 3, true},
        {"pause", [&] { view.setPlaying(false); }, 3, false},
        {"paused frames", [&] { view.advance(205); }, 3, false},
        {"a long pause", [&] { view.advance(230); }, 3, false},
        {"play", [&] { view.setPlaying(true); }, 3, true},
        {"goes on from 3 s", [&] { view.advance(231); }, 4, true},
        {"pause again", [&] { view.setPlaying(false); }, 4, false},
        {"replay while paused", [&] { view.replay(); }, 0, true},
        {"starts over", [&] { view.advance(300); }, 0, true},
        {"and plays", [&] { view.advance(301.25); }, 1.25, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_NEAR(view.elapsed(), step.elapsed, 1e-9) << step.what;
        EXPECT_EQ(view.playing(), step.playing) << step.what;
    }
    // The last step left elapsed at 1.25, so advance has posed the model at that time.
    EXPECT_EQ(view.model().chest->position(), chestAt(1.25));
    view.replay();
    // Replay clears the recorded start, so the next advance counts as a first frame again.
    EXPECT_FALSE(view.started().has_value());
}

// Each angle is dragged upward, including an extreme 5000-point drag. The camera must stay no
// lower than the look-at point and still aim at it.
TEST(GoldenFullBodyView, DraggingTheViewUpKeepsTheCameraAboveTheFloor) {
    struct Case {
        const char* angle;
        double drag; // points, upward
    };
    const Case cases[] = {
        {"Three-quarter", 60}, {"Three-quarter", 5000}, {"Side", 60}, {"Front", 90}};
    for (const Case& c : cases) {
        GoldenFullBodyView view;
        view.setCameraAngle(QString::fromLatin1(c.angle));
        // The camera is fetched before the drag, so the checks below read the same node that orbit
        // moved.
        const auto camera = view.model().camera;
        // A negative y is the upward drag the case describes.
        view.renderer()->orbit(QPointF(0, -c.drag));
        // No lower than the puppy's middle: looking up, the floor would cover its legs.
        EXPECT_GE(camera->worldPosition().y(), GoldenFullBody::lookAtPoint().y() - 1e-3f)
            << c.angle << " " << c.drag;
        // Still looking at the puppy's middle.
        const QVector3D toTarget =
            (GoldenFullBody::lookAtPoint() - camera->worldPosition()).normalized();
        // The camera's −Z axis in world space; a dot product near 1 with the direction to the
        // target means it still looks at the puppy's middle.
        const QVector3D front = camera->worldTransform().mapVector({0, 0, -1}).normalized();
        EXPECT_NEAR(QVector3D::dotProduct(front, toTarget), 1, 1e-4f) << c.angle;
    }
}

// apply takes a play flag, an angle and a replay counter. This test checks which of them restart
// the clock and which move only the camera.
TEST(GoldenFullBodyPreview, AnglesMoveOnlyTheCameraAndReplaysKeepThem) {
    GoldenFullBodyPreview preview;
    GoldenFullBodyView& view = *preview.view();
    const auto camera = view.model().camera;

    // The first update applies the angle and restarts the movement.
    view.advance(10);
    // Elapsed is 2 here, yet the first apply below still restarts.
    view.advance(12);
    preview.apply(true, QStringLiteral("Front"), 0);
    EXPECT_EQ(camera->position(), QVector3D(0, 2.4f, 5.0f));
    EXPECT_FALSE(view.started().has_value());
    view.advance(20);
    view.advance(22);

    // A new angle: the camera moves, the movement does not.
    const QVector3D chest = view.model().chest->position();
    // Advances at 20 and 22 make elapsed 2 before this angle change, and it stays 2 after.
    preview.apply(true, QStringLiteral("Side"), 0);
    EXPECT_EQ(camera->position(), QVector3D(5.0f, 2.2f, 0.3f));
    EXPECT_NEAR(view.elapsed(), 2, 1e-9);
    EXPECT_EQ(view.model().chest->position(), chest);

    // The same angle again leaves the camera where the user dragged it.
    view.renderer()->orbit(QPointF(50, -20));
    const QVector3D dragged = camera->position();
    preview.apply(true, QStringLiteral("Side"), 0);
    EXPECT_EQ(camera->position(), dragged);

    // Pausing alone does not restart; a replay does, playing, and keeps the
    // camera where it is.
    preview.apply(false, QStringLiteral("Side"), 0);
    EXPECT_FALSE(view.playing());
    EXPECT_NEAR(view.elapsed(), 2, 1e-9);
    // The counter changing from 0 to 1 replays. The clock restarts at 0 and plays even though the
    // play flag is false.
    preview.apply(false, QStringLiteral("Side"), 1);
    EXPECT_TRUE(view.playing());
    EXPECT_EQ(view.elapsed(), 0);
    EXPECT_EQ(camera->position(), dragged);
}

// frames renders at 60 Hz between two clock times and returns the renderer's running total of
// rasterized frames.
TEST(GoldenFullBodyView, APausedOrFinishedViewDrawsNothingNew) {
    GoldenFullBodyView view;
    view.resize(140, 92);
    double now = 50;
    // The renderer reads the clock from `now`, so each frame sees the time the loop set.
    view.renderer()->setClock([&] { return now; });
    auto frames = [&](double from, double to) {
        for (now = from; now < to; now += 1.0 / 60) {
            view.renderer()->renderFrame();
        }
        return view.renderer()->rasterizedFrameCount();
    };
    const int playing = frames(50, 51);
    // About 60 frames are rendered in one second of play.
    EXPECT_GT(playing, 30); // the wake moves every frame
    view.setPlaying(false);
    const int paused = frames(51, 52);
    // At most one frame is drawn after pausing, to show the paused state. The next two seconds
    // then add none.
    EXPECT_LE(paused, playing + 1);
    EXPECT_EQ(frames(52, 54), paused);
    view.setPlaying(true);
    // Eight seconds of play pass the 7 s end, after which frames stop adding to the count.
    frames(54, 62); // to the end and beyond
    const int finished = view.renderer()->rasterizedFrameCount();
    EXPECT_EQ(frames(62, 64), finished);
}

// The render thread's steps and the main thread's writes interleave freely;
// the clock stays whole. (Run under -fsanitize=thread too.)
TEST(GoldenFullBodyView, TheClockAndCameraTakeTwoThreads) {
    // The render thread covers about 66.7 s of clock in 4000 frames, so the clock hits its 7 s end
    // repeatedly. Elapsed must stay within 0 to 7 throughout.
    GoldenFullBodyView view;
    std::atomic<bool> done{false};
    std::thread renderThread([&] {
        double now = 0;
        for (int frame = 0; frame < 4000; ++frame) {
            view.advance(now);
            const double elapsed = view.elapsed();
            EXPECT_GE(elapsed, 0);
            EXPECT_LE(elapsed, 7);
            now += 1.0 / 60;
        }
        done = true;
    });
    const QString angles[] = {QStringLiteral("Side"), QStringLiteral("Front"),
                              QStringLiteral("Three-quarter")};
    // The main thread keeps writing until the render thread sets the atomic flag. It pauses every
    // third pass and replays every seventh.
    for (int i = 0; !done; ++i) {
        view.setPlaying(i % 3 != 0);
        if (i % 7 == 0) {
            view.replay();
        }
        view.setCameraAngle(angles[i % 3]);
        view.renderer()->orbit(QPointF(3, 1));
        std::this_thread::yield();
    }
    renderThread.join();
    // Holds a solid::Transaction on the model's scene while the camera's transform is read and
    // checked.
    solid::Transaction transaction(*view.model().scene);
    const QVector3D front = view.model().camera->worldTransform().mapVector({0, 0, -1});
    const QVector3D toTarget =
        (GoldenFullBody::lookAtPoint() - view.model().camera->position()).normalized();
    EXPECT_NEAR(QVector3D::dotProduct(front, toTarget), 1, 1e-4);
}

} // namespace
