#pragma once

#include "scene/FrameSource.h"

#include <QImage>
#include <QString>

#include <optional>

// Frame sheets: a picture of the resource folder cut into equal cells in
// reading order, rows from the top; a cell that cannot be cut is skipped.
class StudioSheet {
public:
    StudioSheet() = delete;

    static constexpr int columns = 4;
    static constexpr int rows = 6;

    // The cells of a picture as resident textures named after `name`, each
    // indexed by its cell number; an absent picture gives none.
    static FrameList cut(const std::optional<QImage>& picture, const QString& name,
                         int columns = StudioSheet::columns, int rows = StudioSheet::rows);
    // Reads the picture "<name>.png" and cuts it.
    static FrameList loadFrames(const QString& name, int columns = StudioSheet::columns,
                                int rows = StudioSheet::rows);
};
