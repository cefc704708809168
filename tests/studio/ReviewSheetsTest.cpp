// Writes the studio's review sheets into build/studio-review/ from the real
// pictures: per player 16 labelled frames at the exporters' 760 × 360 over
// their background, and the walking parts numbered. A player whose pictures
// have not been drawn yet is left out.
#include "StudioFixtures.h"

#include "studio/GoldenGreetingScene.h"
#include "studio/GoldenReferenceScene.h"
#include "studio/GoldenRest120Scene.h"
#include "studio/GoldenScratchScene.h"
#include "studio/GoldenSeatedScene.h"
#include "studio/GoldenWalkScene.h"
#include "studio/GoldenWalkingParts.h"
#include "studio/StudioPictures.h"

#include "scene/FrameSources.h"
#include "tools/ExportSteps.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Size of each frame cell; a full sheet is 3040 × 1440.
const QSize frameSize(760, 360);

using studiofixtures::reviewFolder;

// True only when every named picture file exists, and true for an empty list.
bool havePictures(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!QFile::exists(StudioPictures::path(QString::fromLatin1(name)))) {
            return false;
        }
    }
    return true;
}

// Sixteen frames in a 4 × 4 grid, each labelled with its time; `mark` may
// draw over a frame (y down, frame pixels) after it is composed.
QImage contactSheet(stage::Scene& scene, const std::vector<double>& times,
                    const std::function<void(double)>& pose,
                    const std::function<void(QPainter&)>& mark = {}) {
    // White background, so cells that get no frame stay blank.
    QImage sheet(frameSize.width() * 4, frameSize.height() * 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    // At most 16 frames are drawn; extra times are ignored.
    for (std::size_t i = 0; i < times.size() && i < 16; ++i) {
        // The scene is posed before rendering, so each frame shows the scene at `times[i]`.
        pose(times[i]);
        // Renders at 760 × 360 and lays the frame over the exporters' clip background, as an
        // export would.
        const QImage frame = ExportSteps::composeFrame(ExportSteps::renderFrame(scene, frameSize),
                                                       frameSize, ExportSteps::clipBackground());
        // Cell `i` goes to column i % 4 and row i / 4; i = 6 lands at (1520, 360).
        const QPoint origin(int(i % 4) * frameSize.width(), int(i / 4) * frameSize.height());
        painter.drawImage(origin, frame);
        painter.save();
        // From here, the mark and the label draw in the frame's own pixels.
        painter.translate(origin);
        if (mark) {
            // A nested save keeps any pen, brush or transform the mark sets away from the label
            // and border.
            painter.save();
            mark(painter);
            painter.restore();
        }
        painter.setPen(QColor(40, 40, 40));
        // Labels show three decimals, for example "t = 1.710 s".
        painter.drawText(QPoint(12, 28), QStringLiteral("t = %1 s").arg(times[i], 0, 'f', 3));
        painter.setPen(QColor(180, 180, 180));
        // Shrunk by one pixel so the border stays inside its own cell.
        painter.drawRect(QRect(QPoint(0, 0), frameSize).adjusted(0, 0, -1, -1));
        painter.restore();
    }
    return sheet;
}

// Sixteen times with both ends included, spaced (to − from) / 15 apart; evenly(0, 6.5) steps about
// 0.433 s.
std::vector<double> evenly(double from, double to) {
    std::vector<double> times;
    for (int i = 0; i < 16; ++i) {
        times.push_back(from + (to - from) * i / 15.0);
    }
    return times;
}

void save(const QImage& image, const QString& name) {
    // A failed write is reported, but the test goes on to the other sheets.
    const QString path = reviewFolder() + "/" + name + ".png";
    EXPECT_TRUE(image.save(path)) << qPrintable(path);
}

class ReviewSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points `FrameSources` at the test resources before each test builds its scene.
        FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    }
};

TEST_F(ReviewSheetsTest, RestLoop) {
    if (!havePictures({"GoldenRestMaster", "GoldenRestBlink"})) {
        GTEST_SKIP() << "the rest pictures are not drawn yet";
    }
    GoldenRest120Scene scene(frameSize);
    // Times cluster around 1.55–1.89 and 3.75–3.85, where the rest curves blink.
    const std::vector<double> times{0,    0.4, 0.8, 1.2,  1.55, 1.62, 1.71, 1.8,
                                    1.89, 2.4, 3.0, 3.75, 3.85, 4.3,  4.7,  4.95};
    save(contactSheet(scene, times, [&](double t) { scene.show(t); }), "GoldenRest120");
}

TEST_F(ReviewSheetsTest, SeatedLoop) {
    if (!havePictures({"GoldenPuppySeated-v2"})) {
        GTEST_SKIP() << "the seated sheet is not drawn yet";
    }
    GoldenSeatedScene scene(frameSize);
    // Sixteen steps of 1/16 s across one second.
    save(contactSheet(scene, evenly(0, 15.0 / 16), [&](double t) { scene.show(t); }),
         "GoldenSeated");
}

TEST_F(ReviewSheetsTest, ScratchAndStretchWindows) {
    if (!havePictures({"GoldenPuppyScratch", "GoldenPuppyRest", "GoldenPuppyStretch"})) {
        GTEST_SKIP() << "the idle sheets are not drawn yet";
    }
    GoldenScratchScene scene(frameSize);
    const auto show = [&](double t) { scene.show(t); };
    // Each window with a frame of rest on both sides: the hand-overs.
    save(contactSheet(scene, evenly(1.45, 2.55), show), "GoldenScratch-scratch");
    save(contactSheet(scene, evenly(3.45, 5.05), show), "GoldenScratch-stretch");
    // Covers a rest blink, which starts at 6.125 and ends by 6.5 in the schedule test.
    save(contactSheet(scene, evenly(5.9, 6.6), show), "GoldenScratch-blink");
}

TEST_F(ReviewSheetsTest, Greeting) {
    if (!havePictures({"GoldenPuppyGreeting"})) {
        GTEST_SKIP() << "the greeting sheet is not drawn yet";
    }
    GoldenGreetingScene scene(frameSize);
    save(contactSheet(scene, evenly(0.45, 1.55), [&](double t) { scene.show(t); }),
         "GoldenGreeting");
}

TEST_F(ReviewSheetsTest, WalkWithPlantedPawsMarked) {
    if (!havePictures({"GoldenPuppyWalkParts"})) {
        GTEST_SKIP() << "the walking parts are not drawn yet";
    }
    GoldenWalkScene scene(frameSize);
    // One dot per paw contact: red when planted, blue when lifted.
    const auto marks = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        for (const GoldenPawPose& contact : scene.puppy->contacts) {
            const QPointF world = scene.puppy->position() + contact.point;
            // World y points up and frame y points down: world y 40 is drawn at row 320.
            const QPointF at(world.x(), frameSize.height() - world.y());
            painter.setPen(Qt::NoPen);
            painter.setBrush(contact.planted ? QColor(220, 30, 30) : QColor(40, 90, 220));
            painter.drawEllipse(at, 4, 4);
        }
    };
    save(contactSheet(
             scene, evenly(0, 6.5), [&](double t) { scene.show(t); }, marks),
         "GoldenWalk");

    // The parts as segmented, numbered.
    const FrameList& parts = GoldenWalkingParts::textures();
    // Exactly eight parts; if not, the part sheet is skipped.
    ASSERT_EQ(parts.size(), 8u);
    QImage sheet(1600, 700, QImage::Format_RGB32);
    sheet.fill(ExportSteps::clipBackground());
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A 4 × 2 grid of 400 × 350 cells on the 1600 × 700 sheet.
        const QRect cell(int(i % 4) * 400, int(i / 4) * 350, 400, 350);
        const QImage part = parts[i]->image();
        // Fits the part inside the cell minus margins, keeping its aspect ratio; `boundedTo` keeps
        // small parts from being enlarged.
        const QSize fitted = part.size()
                                 .scaled(cell.size() - QSize(40, 70), Qt::KeepAspectRatio)
                                 .boundedTo(part.size());
        painter.drawImage(QRect(cell.topLeft() + QPoint(20, 50), fitted), part);
        painter.setPen(Qt::black);
        painter.drawText(cell.topLeft() + QPoint(14, 36),
                         QStringLiteral("%1: %2 × %3").arg(i).arg(part.width()).arg(part.height()));
        painter.setPen(QColor(180, 180, 180));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.end();
    save(sheet, "GoldenWalkParts");
}

TEST_F(ReviewSheetsTest, ReferenceIdlePettingAndExcited) {
    // No picture check here; this test always writes its sheets.
    GoldenReferenceScene scene(frameSize);
    const auto show = [&](double t) { scene.show(t); };
    save(contactSheet(scene, evenly(0, 5), show), "GoldenReference-idle");
    scene.pettingPreview = true;
    // `replay` follows each flag change, so every preview's sheet is posed after the switch.
    scene.replay();
    save(contactSheet(scene, evenly(0, 8.5), show), "GoldenReference-petting");
    scene.pettingPreview = false;
    scene.excitedPreview = true;
    scene.replay();
    save(contactSheet(scene, evenly(0, 3.5), show), "GoldenReference-excited");
}

} // namespace
