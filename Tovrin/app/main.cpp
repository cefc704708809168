// Fennow's entry point. The desktop shell (floating panel, menus, Home window)
// is still to come; until then this opens a plain window that shows the saved
// companion, living in real time, in the desktop pet scene.
#include "model/PetStore.h"
#include "model/PetStoreEnvironment.h"
#include "platform/stage/SceneView.h"
#include "scene/LivingPetScene.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Fennow"));
    QApplication::setApplicationName(QStringLiteral("Fennow"));

    PetStore store(PetStoreEnvironment::standard());

    const QSizeF panelSize(410, 282);
    auto scene = LivingPetScene::create(panelSize);
    if (const auto& companion = store.companion()) {
        scene->setBreed(companion->breed());
        scene->setGrowth(companion->growthScale(store.now()));
    }

    stage::SceneView view;
    view.setWindowTitle(QStringLiteral("Fennow"));
    view.resize(panelSize.toSize());
    view.presentScene(scene);
    view.show();
    return app.exec();
}
