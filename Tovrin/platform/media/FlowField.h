#pragma once

#include <QPointF>

#include <vector>

namespace media {

// A dense optical flow: for each pixel of the first picture, how far (in
// pixels) it moves to reach the second one. x grows to the right and y
// downwards, rows from the top; a pixel (x, y) of the first picture is found
// at (x + dx, y + dy) in the second.
struct FlowField {
    int width = 0;
    int height = 0;
    std::vector<float> dx; // row-major, width * height values
    std::vector<float> dy;

    QPointF at(int x, int y) const {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + x;
        return QPointF(dx[i], dy[i]);
    }
};

} // namespace media
