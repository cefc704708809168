#pragma once

#include "platform/stage/Texture.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// The studio's pictures: "<name>.png" at the root of the resource folder
// (FrameSources::resourceFolder()).
class StudioPictures {
public:
    StudioPictures() = delete;

    static QString path(const QString& name);
    // The picture as premultiplied ARGB32, or nothing when the file is
    // missing or cannot be decoded whole: a damaged picture counts as missing.
    static std::optional<QImage> load(const QString& name, QString* error = nullptr);
    // The picture as a resident texture; a missing or damaged picture stops
    // the program with a message naming the file.
    static stage::TexturePtr loadRequired(const QString& name);
    // One resident texture per rectangle of the picture (pixels from its top
    // left), named after the picture, indexed by position in `cells`. A
    // rectangle that does not lie inside the picture is skipped.
    static std::vector<stage::TexturePtr> cutTextures(const QImage& picture, const QString& name,
                                                      const std::vector<QRect>& cells);
};
