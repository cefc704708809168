// Writes the warped portrait's review sheets into build/studio-review/ from
// the bundled picture: the idle loop and the wake and stretch at the times
// worth looking at, at the exporter's 600 × 480 and the portrait's 320 × 280,
// each frame labelled with its time.
#include "StudioFixtures.h"

#include "studio/GoldenPuppyScene.h"
#include "studio/StudioPictures.h"

#include "scene/FrameSources.h"
#include "tools/ExportSteps.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Lays the frames out in 5 columns, with the row count rounded up. The 9 wake times take 2 rows;
// the 5 idle times take 1.
QImage sheet(GoldenPuppyScene& scene, QSize size, const std::vector<double>& times) {
    constexpr int columns = 5;
    const int rows = (static_cast<int>(times.size()) + columns - 1) / columns;
    QImage out(size.width() * columns, size.height() * rows, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    // The scene is sized to the cell before rendering, so the rig's layout matches each frame's
    // size.
    scene.setSize(QSizeF(size));
    for (size_t i = 0; i < times.size(); ++i) {
        scene.show(times[i]);
        const QImage frame = ExportSteps::composeFrame(ExportSteps::renderFrame(scene, size), size,
                                                       ExportSteps::clipBackground());
        // Frame i goes in column i % 5 and row i / 5. For example, i = 7 is column 2, row 1.
        const QPoint origin(int(i % columns) * size.width(), int(i / columns) * size.height());
        painter.drawImage(origin, frame);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(origin + QPoint(10, 24), QStringLiteral("t = %1 s").arg(times[i]));
        painter.setPen(QColor(180, 180, 180));
        // Shrinking by one pixel keeps the border inside its own cell.
        painter.drawRect(QRect(origin, size).adjusted(0, 0, -1, -1));
    }
    return out;
}

TEST(PortraitReview, IdleAndWakeAtBothSizes) {
    FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    // Without the layered picture in the resource folder there is nothing to draw, so the test is
    // skipped.
    if (!QFile::exists(StudioPictures::path(QStringLiteral("GoldenPuppyLayers-collar")))) {
        GTEST_SKIP() << "the portrait's picture is not drawn yet";
    }
    const std::vector<double> idle{0, 1, 2.5, 2.66, 3};
    const std::vector<double> wake{0, 0.5, 1, 1.45, 2, 2.6, 3.9, 4.7, 5.5};
    for (QSize size : {QSize(600, 480), QSize(320, 280)}) {
        GoldenPuppyScene scene{QSizeF(size)};
        // Two children means both the body and the tail layer were cut from the picture.
        ASSERT_EQ(scene.puppy->children().size(), 2u) << "the layers did not cut";
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Idle mode is started before the idle sheet and the wake before the wake sheet, so each
        // sheet shows its own mode.
        scene.startAnimation(false);
        const QString folder = studiofixtures::reviewFolder();
        EXPECT_TRUE(sheet(scene, size, idle).save(folder + "/portrait-idle-" + suffix + ".png"));
        scene.startAnimation(true);
        EXPECT_TRUE(sheet(scene, size, wake).save(folder + "/portrait-wake-" + suffix + ".png"));
    }
}

} // namespace
