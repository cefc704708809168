#pragma once

#include "platform/media/FlowField.h"

#include <QImage>
#include <QString>

#include <optional>

namespace media {

// Dense optical flow between two pictures of the same size (OpenCV's DIS
// method at its medium preset, with variational refinement). The same inputs
// always give the same field. Pictures are compared by their luminance as
// stored, so transparent parts count as black: flatten translucent pictures
// onto a background first when that matters.
class OpticalFlow {
public:
    static std::optional<FlowField> compute(const QImage& from, const QImage& to, QString* error);
};

} // namespace media
