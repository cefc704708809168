#include "tools/CareDemoExporter.h"

#include "ExportedPictures.h"
#include "model/Breed.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/LivingPetScene.h"
#include "tools/ExportSteps.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using exported::meanDifference;

// The scene as the exporter drives it, stepped to frame `index`.
LivingPetScenePtr sceneAtFrame(PetMotion kind, int index) {
    auto scene = LivingPetScene::create(QSizeF(360, 200));
    scene->setGrowth(0.9);
    scene->react(kind);
    for (int i = 0; i <= index; ++i) {
        scene->update(i / 20.0);
    }
    return scene;
}

QImage composedFrame(const LivingPetScene& scene) {
    return ExportSteps::composeFrame(ExportSteps::renderFrame(scene, QSize(360, 200)),
                                     QSize(360, 200), QColor::fromRgbF(0.98f, 0.97f, 0.94f));
}

struct Recording {
    int count = 0;
    int loops = 0;
    std::vector<int> delays;
    std::vector<QImage> frames;
};

Recording readBack(const QString& path) {
    Recording r;
    QImageReader reader(path);
    r.count = reader.imageCount();
    r.loops = reader.loopCount();
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        r.delays.push_back(reader.nextImageDelay());
        r.frames.push_back(frame);
    }
    return r;
}

} // namespace

TEST(CareDemoExporter, KindArgument) {
    EXPECT_EQ(CareDemoExporter::kindFromArgument("water"), PetMotion::drink);
    for (const char* other : {"Water", "food", "", "water "}) {
        EXPECT_EQ(CareDemoExporter::kindFromArgument(other), PetMotion::eat) << other;
    }
}

TEST(CareDemoExporter, RecordsTheMealAsALoopingThirteenSecondGif) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    testing::internal::CaptureStdout();
    exportCareDemo(PetMotion::eat, "meal.gif");
    // The path is printed exactly as it was given.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saved animation preview: meal.gif\n");

    const Recording gif = readBack(dir.filePath("meal.gif"));
    EXPECT_EQ(gif.count, 260);
    EXPECT_EQ(gif.loops, -1); // for ever
    ASSERT_EQ(gif.frames.size(), 260u);
    for (int delay : gif.delays) {
        ASSERT_EQ(delay, 50);
    }
    EXPECT_EQ(gif.frames.front().size(), QSize(360, 200));

    // Frame 101 shows scene time 5 s, in the middle of the meal: the
    // feeding pictures, bowl included.
    const auto meal = sceneAtFrame(PetMotion::eat, 101);
    ASSERT_TRUE(meal->care);
    EXPECT_EQ(meal->care->phase, CarePhase::consume);
    EXPECT_EQ(meal->rig->golden->actionKind, "food");
    const QImage mealFrame = composedFrame(*meal);
    EXPECT_LT(meanDifference(gif.frames[101], mealFrame), 3.0);
    // The last frame (12.9 s) shows the puppy resting again, which looks
    // clearly different from the meal.
    const auto after = sceneAtFrame(PetMotion::eat, 259);
    EXPECT_FALSE(after->care);
    EXPECT_LT(meanDifference(gif.frames[259], composedFrame(*after)), 3.0);
    EXPECT_GT(meanDifference(gif.frames[101], gif.frames[259]), 1.0);
    // Frames 0 and 1 show the same scene time.
    EXPECT_LT(meanDifference(gif.frames[0], gif.frames[1]), 0.5);
}

TEST(CareDemoExporter, RecordsTheDrink) {
    // The GIF's folder is made first, with its parents.
    QTemporaryDir dir;
    const QString path = dir.filePath("demos/care/drink.gif");
    ASSERT_EQ(CareDemoExporter::record(PetMotion::drink, path), std::nullopt);
    const Recording gif = readBack(path);
    EXPECT_EQ(gif.count, 260);
    const auto drink = sceneAtFrame(PetMotion::drink, 61);
    EXPECT_EQ(drink->rig->golden->actionKind, "water");
    EXPECT_LT(meanDifference(gif.frames[61], composedFrame(*drink)), 3.0);
}

TEST(CareDemoExporter, FailuresLeaveNoFile) {
    // A folder that cannot be made: its place is taken by a file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath("blocker/meal.gif");
    // The exporter's words, then why.
    const std::optional<QString> error = CareDemoExporter::record(PetMotion::eat, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith("Cannot create animation preview: ")) << error->toStdString();
    EXPECT_TRUE(error->contains(dir.filePath("blocker"))) << error->toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EXIT(exportCareDemo(PetMotion::eat, path), testing::ExitedWithCode(1),
                "Cannot create animation preview");
}
