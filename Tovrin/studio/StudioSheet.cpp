#include "studio/StudioSheet.h"

#include "studio/StudioPictures.h"

namespace {

// FIXME(cutting): the cutting library's sheet rule replaces this.
std::vector<QRect> sheetCells(QSize size, int columns, int rows) {
    std::vector<QRect> cells;
    for (int i = 0; i < columns * rows; ++i) {
        cells.emplace_back(((i % columns) * size.width()) / columns,
                           ((i / columns) * size.height()) / rows, size.width() / columns,
                           size.height() / rows);
    }
    return cells;
}

} // namespace

FrameList StudioSheet::cut(const std::optional<QImage>& picture, const QString& name, int columns,
                           int rows) {
    if (!picture || picture->isNull()) {
        return {};
    }
    return StudioPictures::cutTextures(*picture, name, sheetCells(picture->size(), columns, rows));
}

FrameList StudioSheet::loadFrames(const QString& name, int columns, int rows) {
    return cut(StudioPictures::load(name), name, columns, rows);
}
