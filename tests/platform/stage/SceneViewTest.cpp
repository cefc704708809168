/*
 * Tests how SceneView presents scenes: it resizes a scene to fill the view and converts points,
 * stamps frames with its clock, pauses, repaints only on change, cross-fades, tells scenes of
 * presentation and resumption, runs its timer only while the view is seen, and hands changed
 * pixels to a direct presenter. RecordingScene logs every hook a view calls, so order and counts
 * can be checked. The fixture gives a 100 x 80 view whose clock returns a member the test sets, so
 * direct frame() calls run without waiting on a timer.
 */
#include "platform/stage/SceneView.h"
#include "platform/stage/Shader.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Uniform.h"

#include "StageTestSupport.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace stage;
using stagetest::solidSprite;

namespace {

// Each overridden hook appends its argument to a list, and onUpdate lets a test change the scene
// during a frame's update.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(QSizeF size) : Scene(size) {}
    void update(double currentTime) override {
        times.push_back(currentTime);
        if (onUpdate) {
            onUpdate(currentTime);
        }
    }
    void didChangeSize(QSizeF oldSize) override { oldSizes.push_back(oldSize); }
    void didMoveToView(SceneView* view) override { views.push_back(view); }
    // Storing times.size() records how many updates came before this resumption.
    void framesWillResume() override { resumedBefore.push_back(times.size()); }

    std::vector<double> times;
    std::vector<QSizeF> oldSizes;
    std::vector<SceneView*> views;
    // How many updates had run at each resumption.
    std::vector<size_t> resumedBefore;
    std::function<void(double)> onUpdate;
};

// The 10 x 10 starting size differs from the view's, so a later 100 x 80 size shows that the view
// resized the scene.
std::shared_ptr<RecordingScene> filledScene(QColor color) {
    auto scene = std::make_shared<RecordingScene>(QSizeF(10, 10));
    scene->setBackgroundColor(color);
    return scene;
}

class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(100, 80);
        // The lambda reads the member each time, so a test moves time by assigning to clock.
        view.setClock([this] { return clock; });
    }
    double clock = 1000;
    SceneView view;
};

} // namespace

TEST_F(SceneViewTest, ResizeFillTakesTheViewSizeAndConvertsPoints) {
    auto scene = filledScene(Qt::red);
    view.presentScene(scene);
    EXPECT_EQ(scene->size(), QSizeF(100, 80));
    ASSERT_EQ(scene->oldSizes.size(), 1u);
    EXPECT_EQ(scene->oldSizes[0], QSizeF(10, 10));
    EXPECT_EQ(scene->view(), &view);
    // View y runs down and scene y up: view (10, 20) becomes scene (10, 80 - 20) = (10, 60).
    EXPECT_EQ(view.convertPointToScene(QPointF(10, 20)), QPointF(10, 60));
    EXPECT_EQ(scene->convertPointFromView(QPointF(10, 20)), QPointF(10, 60));
    view.resize(120, 90);
    // The new view size is checked only after the next frame, where the scene is expected to take
    // it.
    view.frame();
    EXPECT_EQ(scene->size(), QSizeF(120, 90));
}

TEST_F(SceneViewTest, FramesPassTimestampsAndPauseStopsThem) {
    auto scene = filledScene(Qt::red);
    view.presentScene(scene);
    view.frame();
    clock = 1000.5;
    view.frame();
    // The scene receives the clock's values unchanged as its update times.
    EXPECT_EQ(scene->times, (std::vector<double>{1000, 1000.5}));

    view.setPaused(true);
    EXPECT_TRUE(view.isPaused());
    clock = 1001;
    view.frame();
    EXPECT_EQ(scene->times.size(), 2u);
    // repaintRequests counts the repaints the view asked for.
    const int requests = view.repaintRequests();
    scene->children(); // nothing changes while paused
    EXPECT_EQ(view.repaintRequests(), requests);

    view.setPaused(false);
    clock = 1002;
    view.frame();
    EXPECT_EQ(scene->times.back(), 1002);
}

TEST_F(SceneViewTest, RepaintsOnlyWhenTheDrawListChanges) {
    auto scene = filledScene(Qt::transparent);
    auto sprite = solidSprite(Qt::red, 10, 10, {20, 20});
    scene->addChild(sprite);
    view.presentScene(scene);
    view.frame();
    const int first = view.repaintRequests();
    // The first frame of a new scene asks for exactly one repaint.
    EXPECT_EQ(first, 1);
    for (int i = 0; i < 5; ++i) {
        clock += 1.0 / 60;
        view.frame(); // a still scene: nothing to draw
    }
    EXPECT_EQ(view.repaintRequests(), first);

    // The position depends on t - 1000, so each frame at a later clock moves the sprite and
    // changes the draw list.
    scene->onUpdate = [&](double t) { sprite->setPosition(20 + (t - 1000), 20); };
    clock += 1.0 / 60;
    view.frame();
    EXPECT_EQ(view.repaintRequests(), first + 1);

    scene->onUpdate = nullptr;
    // A change made outside update must still be seen at the next frame.
    sprite->setAlpha(0.5);
    view.frame();
    EXPECT_EQ(view.repaintRequests(), first + 2);
}

TEST_F(SceneViewTest, FadeCrossesBetweenScenesNeverThroughTransparent) {
    auto red = filledScene(Qt::red);
    auto blue = filledScene(Qt::blue);
    view.presentScene(red);
    view.frame();
    EXPECT_EQ(view.renderCurrentFrame().pixelColor(50, 40), QColor(Qt::red));
    const int paints = view.paintCount();
    // Grabbing the view forces one paint, and that paint must show the red frame.
    EXPECT_EQ(view.grab().toImage().pixelColor(50, 40), QColor(Qt::red));
    EXPECT_EQ(view.paintCount(), paints + 1);

    view.presentScene(blue, 0.4);
    EXPECT_EQ(view.scene(), blue);
    EXPECT_TRUE(view.isTransitioning());
    // The incoming scene is resized to the view as soon as it is presented, not when the fade
    // ends.
    EXPECT_EQ(blue->size(), QSizeF(100, 80));

    clock += 0.2;
    view.frame();
    const QColor middle = view.renderCurrentFrame().pixelColor(50, 40);
    // Halfway through a 0.4 fade, both opaque backgrounds mix about 50/50 and alpha stays 255.
    EXPECT_NEAR(middle.red(), 128, 2);
    EXPECT_NEAR(middle.blue(), 128, 2);
    EXPECT_EQ(middle.alpha(), 255);
    EXPECT_TRUE(red->times.size() == 1u) << "the outgoing scene is frozen";
    EXPECT_EQ(blue->times.size(), 1u);

    // 0.2 + 0.25 passes the 0.4 duration, so this frame ends the fade and detaches the red scene.
    clock += 0.25;
    view.frame();
    EXPECT_FALSE(view.isTransitioning());
    EXPECT_EQ(red->view(), nullptr);
    EXPECT_EQ(view.renderCurrentFrame().pixelColor(50, 40), QColor(Qt::blue));
}

TEST_F(SceneViewTest, PresentingWithoutFadeSwitchesAtOnce) {
    auto red = filledScene(Qt::red);
    auto blue = filledScene(Qt::blue);
    view.presentScene(red);
    view.presentScene(blue);
    EXPECT_FALSE(view.isTransitioning());
    // Without a duration, the old scene is detached before any frame runs.
    EXPECT_EQ(red->view(), nullptr);
    view.frame();
    EXPECT_EQ(view.renderCurrentFrame().pixelColor(1, 1), QColor(Qt::blue));
}

TEST_F(SceneViewTest, ScenesHearWhenTheyArePresentedAndWhenFramesResume) {
    auto scene = filledScene(Qt::red);
    view.presentScene(scene);
    view.frame();
    view.frame();
    view.setPaused(true);
    view.setPaused(false);
    view.frame();
    // The first resumption comes before any update, and the one after unpausing comes after the
    // first two updates.
    EXPECT_EQ(scene->resumedBefore, (std::vector<size_t>{0, 2}));
    view.presentScene(nullptr);
    // Presenting nullptr tells the old scene it moved to no view.
    EXPECT_EQ(scene->views, (std::vector<SceneView*>{&view, nullptr}));
}

// The timer runs frames only while the view can be seen: shown, its window
// not minimised, and not scrolled out of sight.
TEST(SceneViewVisibilityTest, TimerRunsFramesOnlyWhileTheViewIsSeen) {
    auto scene = filledScene(Qt::red);
    SceneView view;
    view.resize(40, 40);
    view.presentScene(scene);
    // The view is never shown, so the wait must pass without any frame.
    QTest::qWait(60);
    EXPECT_TRUE(scene->times.empty()) << "a view never shown runs no frames";
    EXPECT_FALSE(view.isRunningFrames());

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene->times.empty(); }, 3000));
    const size_t shown = scene->times.size();
    EXPECT_TRUE(view.isRunningFrames());

    view.hide();
    QTest::qWait(80);
    EXPECT_EQ(scene->times.size(), shown) << "a hidden view runs no frames";
    EXPECT_FALSE(view.isRunningFrames());

    view.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->times.size() > shown; }, 3000));
    ASSERT_GE(scene->resumedBefore.size(), 2u);
    // framesWillResume runs before the first update after the gap, so its recorded count equals
    // the updates seen before hiding.
    EXPECT_EQ(scene->resumedBefore.back(), shown) << "the scene hears of the gap first";
}

TEST(SceneViewVisibilityTest, AViewScrolledOutOfSightRunsNoFrames) {
    QScrollArea area;
    area.resize(100, 100);
    auto* content = new QWidget;
    content->resize(100, 1000);
    // The 40 x 40 view sits at the top of a 1000-high content in a 100-high scroll area, so
    // scrolling to 500 takes it fully out of sight.
    auto* view = new SceneView(content);
    view->setGeometry(0, 0, 40, 40);
    auto scene = filledScene(Qt::red);
    view->presentScene(scene);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene->times.empty(); }, 3000));

    area.verticalScrollBar()->setValue(500);
    QTest::qWait(300); // one out-of-sight look
    const size_t away = scene->times.size();
    QTest::qWait(300);
    // After the first wait, the update count must stop growing while the view stays scrolled away.
    EXPECT_EQ(scene->times.size(), away);

    area.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->times.size() > away; }, 3000));
}

TEST_F(SceneViewTest, AMovingPictureLeavesNoTrailAndRepaintsOnlyWhereItWas) {
    auto scene = filledScene(Qt::transparent);
    auto sprite = solidSprite(Qt::red, 10, 10, {20, 20});
    scene->addChild(sprite);
    view.presentScene(scene);
    view.show();
    view.frame();
    QCoreApplication::processEvents();
    const int paints = view.paintCount();
    for (int step = 1; step <= 3; ++step) {
        // The steps move the sprite to (35, 25), (50, 30) and finally (65, 35).
        sprite->setPosition(20 + 15 * step, 20 + 5 * step);
        view.frame();
        QCoreApplication::processEvents();
    }
    EXPECT_GT(view.paintCount(), paints);
    // What the screen shows is what a fresh picture of the scene shows.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage fresh = view.renderCurrentFrame();
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_EQ(shown, fresh);
    // The sprite's starting point (20, 20) must be clear again after it has moved on.
    EXPECT_EQ(stagetest::sceneColor(shown, QPointF(20, 20)).alpha(), 0) << "no trail";
    EXPECT_EQ(stagetest::sceneColor(shown, QPointF(65, 35)), QColor(Qt::red));
}

TEST_F(SceneViewTest, ChangedPixelsGoStraightToAPresenterAndTheScreenKeepsUp) {
    // The presenter stands for the window: it copies each frame's changed
    // pixels onto a screen picture, as the display does. A moving sprite and
    // a mix of two small pictures on a canvas as large as the view change
    // from frame to frame; after each, the screen must show what a fresh
    // picture of the scene shows, and the mix must send only where its
    // pictures lie, not its whole canvas.
    auto scene = filledScene(Qt::transparent);
    auto sprite = solidSprite(Qt::red, 10, 10, {64, 50});
    auto weight = Uniform::makeFloat("u_weight", 0.25f);
    // The canvas covers the whole 100 x 80 view with anchor (0, 0), while its mix draws only the
    // two small layers.
    auto canvas = SpriteNode::create(Texture::fromImage(stagetest::solidImage(8, 8, Qt::blue)),
                                     QSizeF(100, 80));
    canvas->setAnchorPoint(0, 0);
    const TexturePtr green = Texture::fromImage(stagetest::solidImage(8, 8, Qt::green));
    canvas->setShader(Shader::makeMix(
        [green](const ShaderInputs& in) {
            const float w = in.floatUniform("u_weight");
            return std::vector<Shader::MixLayer>{{in.spriteTexture(), {0.6, 0.5, 0.2, 0.3}, 1 - w},
                                                 {green, {0.62, 0.55, 0.2, 0.3}, w}};
        },
        {weight}));
    scene->addChild(canvas);
    scene->addChild(sprite);
    view.presentScene(scene);
    view.show();
    view.frame();
    QCoreApplication::processEvents();

    QImage screen = view.renderCurrentFrame();
    std::vector<QRect> sent;
    bool accepts = true;
    view.setDirectPresenter([&](const QImage& picture, const QRect& changed) {
        if (!accepts) {
            return false;
        }
        QPainter p(&screen);
        // Source mode copies clear pixels too, so areas a frame cleared really become clear on the
        // screen picture.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(changed.topLeft(), picture, changed);
        sent.push_back(changed);
        return true;
    });
    const int paints = view.paintCount();
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        // The weight becomes 0.4, 0.6, 0.8 and then 1.0; each step sends one frame for the weight
        // and one for the move.
        weight->setFloatValue(0.2f * float(step + 1));
        view.frame();
        EXPECT_EQ(screen, view.renderCurrentFrame());
        sprite->setPosition(64 + 3 * step, 50);
        view.frame();
        EXPECT_EQ(screen, view.renderCurrentFrame());
    }
    QCoreApplication::processEvents();
    // Four steps with two frames each make eight frames through the presenter.
    EXPECT_EQ(view.directFrames(), 8);
    EXPECT_EQ(view.paintCount(), paints) << "nothing went through a paint";
    for (const QRect& r : sent) {
        // Each sent rect must be under a third of the 100 x 80 view, that is 2666 pixels.
        EXPECT_LT(r.width() * r.height(), 100 * 80 / 3) << "only what changed is sent";
    }

    // A presenter that cannot take a frame leaves it to a repaint.
    accepts = false;
    // With the presenter returning false, this move must reach the screen through a normal paint
    // instead.
    sprite->setPosition(80, 60);
    view.frame();
    QCoreApplication::processEvents();
    EXPECT_GT(view.paintCount(), paints);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown, view.renderCurrentFrame());
}

TEST(SceneViewCompositionTest, AViewInsideAWindowShowsWhatLiesBeneathItsTransparentParts) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(20, 200, 40));
    window.setPalette(palette);
    window.resize(60, 40);
    // The view is a child widget that covers the whole window, whose background is filled green.
    auto* view = new SceneView(&window);
    view->setGeometry(0, 0, 60, 40);
    auto scene = std::make_shared<Scene>(QSizeF(60, 40));
    scene->addChild(solidSprite(QColor(200, 0, 0), 20, 40, QPointF(10, 20)));
    view->presentScene(scene);
    const QImage shot = window.grab().toImage();
    // Under the sprite, the sprite's red shows; the scene's uncovered part must let the window's
    // green through.
    EXPECT_EQ(shot.pixelColor(5, 20), QColor(200, 0, 0));
    EXPECT_EQ(shot.pixelColor(45, 20), QColor(20, 200, 40));
}
