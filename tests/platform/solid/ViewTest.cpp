/*
 * Tests of solid::View, driven by hand through renderFrame or by its own render thread. They check
 * that a frame is rasterized only when the picture would change, that the delegate runs while the
 * scene's lock is held, and that frames run only while the view is shown. They also check that
 * orbit drags keep the camera's distance from the target, stay short of the poles and respect an
 * orbit floor. Each test first attaches a scene and a point of view, then sizes the view, then
 * draws or drags.
 */
#include "SolidTestSupport.h"

#include "platform/solid/View.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

using solid::Geometry;
using solid::Light;
using solid::View;
using solidtest::matte;
using solidtest::painted;
using solidtest::Stage;

namespace {

// Every call makes a new mesh object, so only height decides whether the content differs from the
// last frame.
solid::GeometryPtr patch(float height) {
    auto mesh = std::make_shared<solid::TriangleMesh>(
        std::vector<QVector3D>{{-1, 0, 0}, {1, 0, 0}, {0, height, 0}},
        std::vector<QVector3D>(3, QVector3D(0, 0, 1)), std::vector<uint32_t>{0, 1, 2});
    return painted(Geometry::mesh(mesh), matte(Qt::white, true));
}

TEST(SolidView, DrawsOnlyWhenWhatItShowsChanged) {
    Stage stage;
    stage.light(Light::Type::Ambient, 1000);
    auto lid = stage.add(patch(1));
    View view;
    view.setScene(stage.scene);
    view.setPointOfView(stage.camera);
    view.resize(120, 90);
    float height = 1;
    double seen = -1;
    // The fixed clock lets the time passed to the delegate be checked exactly at the end.
    view.setClock([] { return 12.5; });
    view.setDelegate([&](double time) {
        seen = time;
        lid->setGeometry(patch(height)); // a new mesh every frame, as the lids get
    });

    struct Step {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    // The delegate swaps in a new mesh on every frame. So "nothing changed" and "same mesh
    // content" expect a new object with equal vertices not to count as a change, while height 1.5
    // does.
    const Step steps[] = {
        {"first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"same mesh content", [] {}, false},
        {"new mesh content", [&] { height = 1.5f; }, true},
        {"camera moved",
         [&] {
             // The camera moves half a unit sideways; the scene itself stays the same.
             stage.camera->setPosition({0.5f, 0, 10});
         },
         true},
        {"resized", [&] { view.resize(100, 90); }, true},
        {"fewer samples", [&] { view.setSamples(1); }, true},
        {"still again", [] {}, false},
    };
    int drawn = 0;
    for (const Step& step : steps) {
        step.change();
        view.renderFrame();
        drawn += step.draws ? 1 : 0;
        // The count is checked after every step, so an extra or missing rasterization fails at the
        // step that caused it.
        EXPECT_EQ(view.rasterizedFrameCount(), drawn) << step.what;
    }
    EXPECT_EQ(seen, 12.5);
    // The size comes from the resize step; the later sample change drew at that size.
    EXPECT_EQ(view.currentFrame().size(), QSize(100, 90));
}

TEST(SolidView, TheDelegateRunsInsideTheScenesLock) {
    Stage stage;
    View view;
    view.setScene(stage.scene);
    view.setPointOfView(stage.camera);
    view.resize(40, 30);
    bool lockedOut = false;
    view.setDelegate([&](double) {
        // The lock is tried from another thread and awaited with get. Failing there means the view
        // held the scene's lock while calling the delegate.
        lockedOut = !std::async(std::launch::async, [&] {
                         const bool got = stage.scene->lock().try_lock();
                         if (got) {
                             // If the lock was taken, it is released at once so the view finds it
                             // as it left it.
                             stage.scene->lock().unlock();
                         }
                         return got;
                     }).get();
    });
    view.renderFrame();
    EXPECT_TRUE(lockedOut);
}

TEST(SolidView, RunsFramesOnlyWhileShown) {
    Stage stage;
    stage.light(Light::Type::Ambient, 1000);
    stage.add(patch(1));
    View view;
    view.setScene(stage.scene);
    view.setPointOfView(stage.camera);
    view.resize(60, 40);
    EXPECT_FALSE(view.isRunningFrames());
    view.show();
    EXPECT_TRUE(view.isRunningFrames());
    // The render thread draws the first picture by itself.
    QElapsedTimer waited;
    waited.start();
    // Events run every 10 ms while waiting, for at most 10 seconds, until the render thread's
    // first rasterization.
    while (view.rasterizedFrameCount() == 0 && waited.elapsed() < 10000) {
        QTest::qWait(10);
    }
    // Exactly 1: with nothing changing after the first picture, no second rasterization is
    // expected.
    EXPECT_EQ(view.rasterizedFrameCount(), 1);
    view.hide();
    EXPECT_FALSE(view.isRunningFrames());
}

TEST(SolidView, DraggingOrbitsAboutTheTargetShortOfThePoles) {
    Stage stage;
    stage.camera->setPosition({4, 2.6f, 4});
    const QVector3D target(0, 0.85f, 0);
    stage.camera->lookAt(target);
    View view;
    view.setScene(stage.scene);
    view.setPointOfView(stage.camera);
    view.setOrbitTarget(target);
    const float distance = (stage.camera->position() - target).length();

    struct Case {
        QPointF drag;
    };
    // The drags include small ones both ways and huge vertical ones that would carry the camera
    // over a pole.
    const Case cases[] = {{{40, 0}}, {{0, -25}}, {{-300, 0}}, {{0, 5000}}, {{0, -9000}}};
    for (const Case& c : cases) {
        const float heightBefore = stage.camera->position().y();
        view.orbit(c.drag);
        const QVector3D offset = stage.camera->position() - target;
        EXPECT_NEAR(offset.length(), distance, 1e-3f);
        if (c.drag.y() == 0) {
            // A purely horizontal drag only circles the camera around the target's vertical axis.
            EXPECT_NEAR(stage.camera->position().y(), heightBefore, 1e-3f);
        }
        // offset.y / distance is the sine of the camera's elevation, so the elevation must stay
        // below π/2 - 0.049, about 87.2 degrees.
        EXPECT_LT(std::abs(offset.y()) / distance, std::sin(std::numbers::pi / 2 - 0.049));
        const QVector3D front = stage.camera->worldTransform().mapVector({0, 0, -1});
        // After every drag the camera's front must still point at the target.
        EXPECT_NEAR(QVector3D::dotProduct(front, -offset.normalized()), 1, 1e-4f);
    }
}

TEST(SolidView, DraggingUpStopsAtTheOrbitFloor) {
    const QVector3D target(0, 0.85f, 0);
    struct Case {
        QVector3D from;
        QPointF drag;
        int times;
        float floor;
    };
    // Up past the floor in one drag and in many small ones, from above and
    // level with the target; a floor above the target keeps the view high.
    const Case cases[] = {
        {{4, 2.6f, 4}, {0, -60}, 1, 0.1f},
        {{4, 2.6f, 4}, {0, -9000}, 1, 0.1f},
        {{5, 2.2f, 0.3f}, {20, -3}, 100, 0.f},
        {{0, 0.85f, 5}, {0, -400}, 1, 2.f},
    };
    for (const Case& c : cases) {
        Stage stage;
        stage.camera->setPosition(c.from);
        stage.camera->lookAt(target);
        View view;
        view.setScene(stage.scene);
        view.setPointOfView(stage.camera);
        view.setOrbitTarget(target);
        view.setOrbitFloor(c.floor);
        // Many small drags must stop at the floor as surely as one large drag.
        for (int i = 0; i < c.times; ++i) {
            view.orbit(c.drag);
        }
        const QVector3D at = stage.camera->position();
        EXPECT_GE(at.y(), c.floor - 1e-3f) << c.from.x() << " " << c.drag.y();
        // The distance is unchanged, so the floor is kept by limiting the angle, not by pulling
        // the camera in. The last case starts at y = 0.85, below its floor of 2, and must still
        // end at 2 or above.
        EXPECT_NEAR((at - target).length(), (c.from - target).length(), 1e-3f);
        // Dragging down again leaves the floor.
        view.orbit(QPointF(0, 50));
        // A downward drag of 50 must lift the camera clear of the floor, so a camera held at the
        // floor does not stay stuck there.
        EXPECT_GT(stage.camera->position().y(), at.y() + 0.1f);
    }
}

} // namespace
