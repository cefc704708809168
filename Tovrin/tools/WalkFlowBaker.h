#pragma once

#include "studio/cutting/FlowAtlas.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

// The walk's flow baker: the optical flow between neighbouring walk frames,
// in both directions, packed into the two flow atlases "GoldenWalkFlowForward"
// and "GoldenWalkFlowBackward" (PNG) in a folder that must exist. It prints
// four sample lines and eight progress lines per direction.
class WalkFlowBaker {
public:
    WalkFlowBaker() = delete;

    // Where the sample lines read the first pair's flow.
    static const std::vector<QPoint>& samplePoints();
    // "FLOW <direction> (x, y) <dx> <dy>", the vector as the flow's own floats.
    static QString sampleLine(const QString& direction, QPoint point, float dx, float dy);

    // Bakes both atlases from `frames`, printing as it goes, and writes them
    // into `folder` only when both are computed; the error, or nothing. The
    // flow is media::OpticalFlow's unless `flow` is given.
    static std::optional<QString> bake(const std::vector<QImage>& frames, const QString& folder,
                                       const FlowAtlas::FlowFunction& flow = {});
};

// The command-line baker over the bundled walk frames: prints its lines, or
// the error on standard error and ends the process with status 1.
void bakeWalkFlow(const QString& folder);
