#include "OutputCheck.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An outlined oval standing in for the pet: rx by ry about the centre of a frame.
QImage blob(QSize size, QPoint centre, int rx = 40, int ry = 30) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(230, 160, 70));
    p.setPen(QPen(QColor(90, 50, 20), 3));
    p.drawEllipse(centre, rx, ry);
    p.end();
    return img;
}

} // namespace

TEST(OutputCheck, CropsOfTheCanvasFollowTheClipGroups) {
    // Idle frames are the 760 x 360 rectangle at (12, 82) from the bottom left.
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/idle.mov", 360), QPoint(12, 524 - 82 - 360));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/sleep.mov", 360), QPoint(12, 82));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/self-play.mov", 512), QPoint(12, 0));
    EXPECT_EQ(OutputCheck::puppyOffset("GoldenFeedingContinuous/feed_%03d.png", 360),
              QPoint(12, 82));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/petting.mov", 512), QPoint(14, 0));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/petting.mov", 300), QPoint(14, 524 - 90 - 300));
}

TEST(OutputCheck, FramesAreComparedWhereTheyStandOnTheCanvas) {
    // The same pet drawn into two crops of the canvas: equal once placed, not frame to frame.
    const QImage idle = blob(QSize(760, 360), QPoint(380, 300));
    const QImage clip = blob(QSize(760, 512), QPoint(378, 382));
    const QPoint idleAt = OutputCheck::puppyOffset("PuppyVideo/idle.mov", 360);
    const QPoint clipAt = OutputCheck::puppyOffset("PuppyVideo/petting.mov", 512);
    EXPECT_LT(OutputCheck::canvasDifference(clip, clipAt, idle, idleAt), 1e-6);
    EXPECT_GT(OutputCheck::canvasDifference(clip, idleAt, idle, idleAt), 0.2);
    // Two empty pictures do not differ.
    QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(OutputCheck::canvasDifference(empty, {}, empty, {}), 0);
}

namespace {

// A pet 240 pixels tall and `width` wide at the given centre of a frame.
QImage pet(QSize size, QPoint centre, int width = 200) {
    return blob(size, centre, width / 2, 120);
}

// The same in a 760 x 512 clip frame.
QImage pet(QPoint centre, int width = 200) {
    return pet(QSize(760, 512), centre, width);
}

std::vector<OutputCheck::Outline> outlines(const std::vector<QImage>& frames) {
    std::vector<OutputCheck::Outline> out;
    for (const QImage& f : frames) {
        out.push_back(OutputCheck::outline(f));
    }
    return out;
}

} // namespace

TEST(OutputCheck, AnythingOnTheFramesOuterRingIsCut) {
    struct Case {
        const char* what;
        QPoint centre;
        bool cut;
    };
    const Case cases[] = {
        {"well inside", {380, 300}, false},
        {"two pixels clear of the left edge", {106, 300}, false},
        {"sliced by the left edge", {60, 300}, true},
        {"touching the bottom", {380, 390}, true},
        {"cut off at the top", {380, 100}, true},
        {"touching the right edge", {658, 300}, true},
    };
    for (const Case& c : cases) {
        const OutputCheck::Outline o = OutputCheck::outline(pet(c.centre));
        EXPECT_EQ(o.edgePixels > 0, c.cut) << c.what;
    }
    // A faint shadow on the edge cuts nothing that shows.
    QImage faint = pet({380, 300});
    faint.setPixel(0, 0, qRgba(10, 10, 10, 30));
    EXPECT_EQ(OutputCheck::outline(faint).edgePixels, 0);
}

TEST(OutputCheck, TurnsShowTheBodyAndStayInPlace) {
    // A turn through the front view keeps the pet wide and where it stands.
    const std::vector<QImage> turning = {pet({300, 300}), pet({300, 300}, 150),
                                         pet({305, 300}, 120), pet({310, 300}, 160),
                                         pet({314, 300})};
    EXPECT_EQ(OutputCheck::turnFault(outlines(turning), 80, 40), "");

    // Squashed to a sliver halfway round.
    std::vector<QImage> sliver = turning;
    sliver[2] = pet({305, 300}, 44);
    EXPECT_NE(OutputCheck::turnFault(outlines(sliver), 80, 40), "");
    EXPECT_TRUE(OutputCheck::turnFault(outlines(sliver), 80, 40).startsWith("frame 2 "));

    // Thrown 115 pixels sideways by the turn.
    std::vector<QImage> jump = turning;
    jump[3] = pet({425, 300});
    jump[4] = pet({425, 300});
    EXPECT_TRUE(OutputCheck::turnFault(outlines(jump), 80, 40).startsWith("frame 3 "));

    // A prop that joins the pet on one side and leaves it on the other is no jump.
    std::vector<QImage> props = {pet({300, 300}), pet({300, 300})};
    for (int f = 0; f < 2; ++f) {
        QPainter p(&props[size_t(f)]);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPoint(f == 0 ? 170 : 80, 300), 35, 35);
        p.drawEllipse(QPoint(f == 0 ? 520 : 430, 300), 35, 35);
    }
    EXPECT_EQ(OutputCheck::turnFault(outlines(props), 80, 40), "");
}

TEST(OutputCheck, AHandBackFrameMustBeItsIdleFramePixelForPixel) {
    // The same pet in the idle crop and in a clip's crop of the canvas.
    const QImage idle = pet(QSize(760, 360), QPoint(380, 200));
    const QImage last = pet(QSize(760, 512), QPoint(378, 282));
    const QPoint idleAt = OutputCheck::puppyOffset("PuppyVideo/idle.mov", 360);
    const QPoint clipAt = OutputCheck::puppyOffset("PuppyVideo/bubbles.mov", 512);
    EXPECT_EQ(OutputCheck::differingPixels(last, clipAt, idle, idleAt), 0);

    // Doctored: a bubble still in flight, small beside the pet but not the idle frame.
    QImage bubble = last;
    QPainter p(&bubble);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(170, 215, 255, 110));
    p.setPen(QPen(QColor(110, 160, 230, 230), 2.2));
    p.drawEllipse(QPoint(600, 120), 20, 20);
    p.end();
    EXPECT_GT(OutputCheck::differingPixels(bubble, clipAt, idle, idleAt), 1000);
    EXPECT_LT(OutputCheck::canvasDifference(bubble, clipAt, idle, idleAt), 0.02)
        << "the mean difference alone lets such a ghost through";
}

TEST(OutputCheck, TheExcitedJumpStaysInsideTheReferenceBox) {
    // The 760 x 360 idle rectangle seen from the 512-pixel clip placed at (14, 12).
    const QRect box = OutputCheck::referenceBox("PuppyVideo/excited.mov", 512);
    EXPECT_EQ(box, QRect(-2, 82, 760, 360));
    const QRect shown = box.adjusted(OutputCheck::kRing, OutputCheck::kRing, -OutputCheck::kRing,
                                     -OutputCheck::kRing);
    // Seated (the pet's top at row 180) and a jump whose ears reach row 60.
    EXPECT_TRUE(shown.contains(OutputCheck::outline(pet({380, 300})).box));
    EXPECT_FALSE(shown.contains(OutputCheck::outline(pet({380, 180})).box));
}

TEST(OutputCheck, APropKeepsOnePath) {
    const auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
    auto frame = [](std::optional<QPoint> ball) {
        QImage img = pet({380, 300});
        if (ball) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(QColor(222, 52, 48));
            p.setPen(QPen(QColor(92, 21, 20), 2.6));
            p.drawEllipse(*ball, 16, 16);
        }
        return img;
    };
    // The pet's own colours are not the ball.
    EXPECT_FALSE(OutputCheck::propCentre(frame(std::nullopt), red));
    const auto at = OutputCheck::propCentre(frame(QPoint(100, 400)), red);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x(), 100, 1);
    EXPECT_NEAR(at->y(), 400, 1);

    // Rolling, hidden behind the pet for two frames, and out again on the other side.
    std::vector<std::optional<QPointF>> path;
    for (std::optional<QPoint> b : std::initializer_list<std::optional<QPoint>>{
             QPoint(100, 460), QPoint(130, 460), QPoint(160, 460), std::nullopt, std::nullopt,
             QPoint(250, 460), QPoint(280, 460)}) {
        path.push_back(OutputCheck::propCentre(frame(b), red));
    }
    EXPECT_EQ(OutputCheck::pathFault(path, 40), "");
    // Doctored: the ball jumps from the ground onto the pet's hip.
    path[2] = OutputCheck::propCentre(frame(QPoint(300, 330)), red);
    EXPECT_TRUE(OutputCheck::pathFault(path, 40).startsWith("frame 2:"));
}
