/*
 * rects() computes the cell grid from the size alone, and cut() copies each rectangle out of the
 * sheet.
 */
#include "studio/cutting/SheetCells.h"

std::vector<QRect> SheetCells::rects(QSize sheet, int columns, int rows) {
    std::vector<QRect> out;
    if (columns <= 0 || rows <= 0 || sheet.width() <= 0 || sheet.height() <= 0) {
        return out;
    }
    const QRect whole(QPoint(0, 0), sheet);
    const int w = sheet.width() / columns;
    const int h = sheet.height() / rows;
    for (int i = 0; i < columns * rows; ++i) {
        // The corner multiplies before dividing, while the size divides first: a 403-wide sheet in
        // 4 columns gives cells 100 wide at x = 0, 100, 201 and 302.
        const QRect cell((i % columns) * sheet.width() / columns,
                         (i / columns) * sheet.height() / rows, w, h);
        if (cell.isEmpty() || !whole.contains(cell)) {
            continue;
        }
        out.push_back(cell);
    }
    return out;
}

std::vector<QImage> SheetCells::cut(const QImage& sheet, int columns, int rows) {
    std::vector<QImage> out;
    if (sheet.isNull()) {
        return out;
    }
    for (const QRect& r : rects(sheet.size(), columns, rows)) {
        out.push_back(sheet.copy(r));
    }
    return out;
}
