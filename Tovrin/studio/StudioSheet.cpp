/*
 * Cuts a sheet picture into equal cells: SheetCells gives the rectangles and StudioPictures makes
 * the textures, dropping any that do not fit.
 */
#include "studio/StudioSheet.h"

#include "studio/StudioPictures.h"
#include "studio/cutting/SheetCells.h"

FrameList StudioSheet::cut(const std::optional<QImage>& picture, const QString& name, int columns,
                           int rows) {
    if (!picture || picture->isNull()) {
        return {};
    }
    return StudioPictures::cutTextures(*picture, name,
                                       SheetCells::rects(picture->size(), columns, rows));
}

FrameList StudioSheet::loadFrames(const QString& name, int columns, int rows) {
    return cut(StudioPictures::load(name), name, columns, rows);
}
