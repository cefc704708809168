#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

// The frames of a picture sheet: `columns` by `rows` cells read left to right, top row
// first. Cell i is the rectangle at ((i mod columns) × W div columns, (i div columns) × H
// div rows) of (W div columns) by (H div rows) whole pixels, W by H the sheet's size.
// A cell that cannot be cut (an empty rectangle, or one outside the sheet) is skipped,
// so the list is shorter and later cells move up.
class SheetCells {
public:
    // The studio's frame sheets: 4 columns by 6 rows, 24 frames.
    static constexpr int kColumns = 4;
    static constexpr int kRows = 6;

    static std::vector<QRect> rects(QSize sheet, int columns = kColumns, int rows = kRows);
    // The cells as pictures of their own (copies of the sheet's pixels).
    static std::vector<QImage> cut(const QImage& sheet, int columns = kColumns, int rows = kRows);
};
