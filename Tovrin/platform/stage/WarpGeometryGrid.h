#pragma once

#include <QPointF>

#include <memory>
#include <vector>

namespace stage {

class WarpGeometryGrid;
using WarpGeometryGridPtr = std::shared_ptr<const WarpGeometryGrid>;

// A grid of columns x rows cells deforming a sprite. Positions are in the
// sprite's unit coordinates (0 to 1, y up); there are (columns + 1) x
// (rows + 1) of them, row by row from the bottom, left to right in a row.
// The picture at a source position is drawn at the matching destination
// position. Each cell is drawn as two triangles with bilinear sampling; the
// triangles share their edges exactly, so no seams show.
class WarpGeometryGrid {
public:
    // The identity grid.
    WarpGeometryGrid(int columns, int rows);
    // Throws std::invalid_argument when columns or rows are below 1 or a list
    // does not hold (columns + 1) x (rows + 1) positions.
    WarpGeometryGrid(int columns, int rows, std::vector<QPointF> sourcePositions,
                     std::vector<QPointF> destinationPositions);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int vertexCount() const { return (m_columns + 1) * (m_rows + 1); }
    const std::vector<QPointF>& sourcePositions() const { return m_sources; }
    const std::vector<QPointF>& destinationPositions() const { return m_destinations; }
    bool isIdentity() const;

private:
    int m_columns;
    int m_rows;
    std::vector<QPointF> m_sources;
    std::vector<QPointF> m_destinations;
};

} // namespace stage
