#pragma once

#include <memory>

namespace solid {

// An orthographic camera looking down its node's local -Z axis.
// orthographicScale is half the visible height in scene units (2.35 shows
// 4.7 units from top to bottom; the visible width follows the picture's
// aspect). Only what lies between zNear and zFar in front of the camera is
// drawn.
struct Camera {
    double orthographicScale = 1;
    double zNear = 1;
    double zFar = 100;
};

using CameraPtr = std::shared_ptr<Camera>;

} // namespace solid
