/*
 * Finds and decodes the studio's PNG pictures: load gives a premultiplied image or nothing,
 * loadRequired stops the program when that fails, and cutTextures turns rectangles of a loaded
 * image into textures.
 */
#include "studio/StudioPictures.h"

#include "scene/FrameSources.h"

#include <QDir>
#include <QImageReader>

#include <cstdlib>

QString StudioPictures::path(const QString& name) {
    return QDir(FrameSources::resourceFolder()).filePath(name + QStringLiteral(".png"));
}

std::optional<QImage> StudioPictures::load(const QString& name, QString* error) {
    const QString file = path(name);
    QImageReader reader(file, "png");
    QImage image;
    // A read that reports success but yields a null image is treated as a failure too.
    if (!reader.read(&image) || image.isNull()) {
        if (error) {
            *error =
                QStringLiteral("Cannot read the picture %1: %2").arg(file, reader.errorString());
        }
        return std::nullopt;
    }
    // Converting only when the format differs leaves an image already in this format as it is.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

stage::TexturePtr StudioPictures::loadRequired(const QString& name) {
    QString error;
    const std::optional<QImage> image = load(name, &error);
    if (!image) {
        qFatal("%s", qUtf8Printable(error));
        // Ensures the function never returns without a texture.
        std::abort();
    }
    return stage::Texture::fromImage(*image, name);
}

std::vector<stage::TexturePtr> StudioPictures::cutTextures(const QImage& picture,
                                                           const QString& name,
                                                           const std::vector<QRect>& cells) {
    std::vector<stage::TexturePtr> textures;
    textures.reserve(cells.size());
    const QRect bounds = picture.rect();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRect& cell = cells[i];
        // A skipped cell leaves no gap in the result, but each texture keeps its own index: cells
        // {inside, outside, inside} give two textures indexed 0 and 2.
        if (cell.isEmpty() || !bounds.contains(cell)) {
            continue;
        }
        textures.push_back(stage::Texture::fromImage(picture.copy(cell), name, int(i)));
    }
    return textures;
}
