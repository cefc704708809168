// Writes the studio's review pictures into build/studio-review/ for people to
// look at: the full body from each camera preset through its movement.
#include "StudioFixtures.h"

#include "studio/GoldenFullBody.h"

#include "platform/solid/Renderer.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(StudioReview, FullBodyFromEachAngle) {
    const double times[] = {0, 1, 1.45, 2.9, 3.3, 4.2, 6, 7};
    const char* angles[] = {"Three-quarter", "Side", "Front"};
    GoldenFullBody model;
    solid::Renderer renderer;
    const QDir folder(studiofixtures::reviewFolder());
    for (const char* angle : angles) {
        model.setCameraAngle(QString::fromLatin1(angle));
        for (double t : times) {
            model.pose(t);
            const QImage frame = renderer.render(*model.scene, *model.camera, {600, 480}, 4);
            const QString name = QStringLiteral("full-body-%1-%2s.png")
                                     .arg(QString::fromLatin1(angle).toLower())
                                     .arg(t, 0, 'f', 2);
            ASSERT_TRUE(frame.save(folder.filePath(name))) << name.toStdString();
        }
    }
}

} // namespace
