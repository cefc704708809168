/*
 * Builds warp grids and checks their size. A grid is either the identity grid or a pair of
 * position lists checked against (columns + 1) x (rows + 1). isIdentity compares against freshly
 * computed identity positions.
 */
#include "platform/stage/WarpGeometryGrid.h"

#include <stdexcept>
#include <string>

namespace stage {

namespace {
// Row r runs from y 0 at the bottom to 1 at the top. For 2 x 1: (0,0), (0.5,0), (1,0), (0,1),
// (0.5,1), (1,1).
std::vector<QPointF> identityPositions(int columns, int rows) {
    std::vector<QPointF> points;
    points.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            points.emplace_back(static_cast<qreal>(c) / columns, static_cast<qreal>(r) / rows);
        }
    }
    return points;
}

void checkSize(int columns, int rows) {
    if (columns < 1 || rows < 1) {
        throw std::invalid_argument("warp grid needs at least one column and one row, got " +
                                    std::to_string(columns) + " x " + std::to_string(rows));
    }
}
} // namespace

WarpGeometryGrid::WarpGeometryGrid(int columns, int rows) : m_columns(columns), m_rows(rows) {
    // The check runs before identityPositions, so that function never divides by zero columns or
    // rows.
    checkSize(columns, rows);
    m_sources = identityPositions(columns, rows);
    m_destinations = m_sources;
}

WarpGeometryGrid::WarpGeometryGrid(int columns, int rows, std::vector<QPointF> sourcePositions,
                                   std::vector<QPointF> destinationPositions)
    : m_columns(columns), m_rows(rows), m_sources(std::move(sourcePositions)),
      m_destinations(std::move(destinationPositions)) {
    checkSize(columns, rows);
    // For example, 3 x 2 cells need 4 * 3 = 12 positions in each list.
    const size_t expected = static_cast<size_t>((columns + 1) * (rows + 1));
    if (m_sources.size() != expected || m_destinations.size() != expected) {
        throw std::invalid_argument(
            "warp grid of " + std::to_string(columns) + " x " + std::to_string(rows) + " needs " +
            std::to_string(expected) + " source and destination positions, got " +
            std::to_string(m_sources.size()) + " and " + std::to_string(m_destinations.size()));
    }
}

bool WarpGeometryGrid::isIdentity() const {
    // Exact floating-point comparison: a grid is the identity only if both lists equal the
    // computed positions exactly.
    if (m_sources != m_destinations) {
        return false;
    }
    return m_sources == identityPositions(m_columns, m_rows);
}

} // namespace stage
