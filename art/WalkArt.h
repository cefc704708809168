#pragma once

#include "Pose.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <array>

// The walking puppy's pictures, side on and facing left.
// - "GoldenPuppyWalkParts": the eight parts of the procedural walking rig, each its own
//   opaque region: upper half torso, head, ear, tail; lower half a spare far leg, the leg
//   segment, the paw and a spare far paw, left to right. Each part's box has the shape of
//   the sprite the rig stretches it to, at least three pixels per point.
// - "GoldenPuppyWalk": an eight-frame walk cycle in 4 × 2 cells of 384 pixels, one scale
//   and one ground line; the flow atlases are computed from it.
class WalkArt {
public:
    static constexpr int kPartsWidth = 1400;
    static constexpr int kPartsHeight = 820;
    static constexpr double kPixelsPerPoint = 3.4;

    enum Part { Torso, Head, Ear, Tail, SpareLeg, Leg, Paw, SparePaw, PartCount };
    // Each part's place on the sheet (pixels) and the sprite size it is drawn for (points;
    // the leg's height is the rig's longest segment).
    struct Layout {
        QRectF box;
        QSizeF sprite;
    };
    static const std::array<Layout, PartCount>& layout();
    // The tail's and the paw's anchors (x from the left, y from the bottom of the box).
    static constexpr QPointF kTailAnchor{0.28, 0.22};
    static constexpr QPointF kPawAnchor{0.58, 0.3};
    // Where the rig hangs the far ear, mirrored, by the middle of its top edge behind the
    // head (points from the head's centre, y up): the head must hide it.
    static constexpr QPointF kFarEar{-34, 30};

    static QImage parts();

    static constexpr int kCell = 384;
    static constexpr int kWalkFrames = 8;
    static QImage walk();
    static Pose walkPose(int frame);
};
