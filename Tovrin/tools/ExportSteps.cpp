#include "tools/ExportSteps.h"

#include "platform/stage/Renderer.h"

#include <QGuiApplication>
#include <QPainter>

QColor ExportSteps::clipBackground() {
    return QColor::fromRgbF(0.94f, 0.97f, 0.94f, 1.0f);
}

void ExportSteps::ensureApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "tovrin";
    static char* argv[] = {name, nullptr};
    // Kept for the rest of the process, like the application object it stands for.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

QImage ExportSteps::renderFrame(const stage::Scene& scene, QSize size) {
    if (size.isEmpty()) {
        return QImage();
    }
    stage::Renderer renderer;
    renderer.setDevicePixelRatio(1);
    return renderer.renderScene(scene, QRectF(QPointF(0, 0), QSizeF(size)));
}

QImage ExportSteps::composeFrame(const QImage& frame, QSize size, const QColor& background) {
    QImage composed(size, QImage::Format_RGBA8888_Premultiplied);
    if (composed.isNull()) {
        return composed;
    }
    composed.fill(background);
    QPainter painter(&composed);
    QImage source = frame;
    source.setDevicePixelRatio(1);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source,
                      QRectF(QPointF(0, 0), QSizeF(size)));
    return composed;
}
