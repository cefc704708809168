// Writes the studio's review pictures into build/studio-review/ for people to
// look at: the full body from each camera preset through its movement, and
// the live view dragged as far up and down as it goes.
#include "StudioFixtures.h"

#include "studio/GoldenFullBody.h"
#include "studio/GoldenFullBodyView.h"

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

TEST(StudioReview, FullBodyDraggedAsFarAsItGoes) {
    const double times[] = {0, 3.3};
    const struct {
        const char* name;
        double drag; // points, downward
    } drags[] = {{"up", -5000}, {"down", 5000}};
    solid::Renderer renderer;
    const QDir folder(studiofixtures::reviewFolder());
    for (const auto& d : drags) {
        GoldenFullBodyView view;
        view.renderer()->orbit(QPointF(40, d.drag));
        for (double t : times) {
            view.model().pose(t);
            const QImage frame =
                renderer.render(*view.model().scene, *view.model().camera, {600, 480}, 4);
            const QString name =
                QStringLiteral("full-body-dragged-%1-%2s.png").arg(d.name).arg(t, 0, 'f', 2);
            ASSERT_TRUE(frame.save(folder.filePath(name))) << name.toStdString();
        }
    }
}

} // namespace
