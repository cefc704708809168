#pragma once

#include "PetStyle.h"
#include "Pose.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

// The seated puppy's frame sheets for the studio's players: 24 frames of 256 × 256 pixels
// in 4 columns and 6 rows (1024 × 1536), read left to right, top row first.
// - "GoldenPuppySeated-v2": a one-second smiling wag loop.
// - "GoldenPuppyRest": frames 0-15 one wag, 16-20 the blink closing on frame 0's pose,
//   21-23 as frame 0.
// - "GoldenPuppyScratch": an ear scratch with a hind paw, from rest frame 3 back to rest 0.
// - "GoldenPuppyStretch": frames 0-19 a play bow (11 deepest) from rest frame 7 back to
//   rest 0, frames 20-23 the rest pose.
// - "GoldenPuppyGreeting": 0 seated, 1-6 a smile, 7-13 a jump, 14-23 landing; 23 is 0.
// The rest, scratch and stretch sheets play together: their puppy stands with its front
// paws centred at 0.405 of the cell and its lowest paw row at 0.965 of it, so that the
// players' alignment offsets stay within a pixel.
class IdleSheets {
public:
    static constexpr int kCell = 256;
    static constexpr int kFrames = 24;

    // withTail false draws the loop without its tail: what the wag adds to each frame is
    // what differs from it.
    static QImage seated(bool withTail = true);
    static QImage rest();
    static QImage scratch();
    static QImage stretch();
    static QImage greeting();

    static Pose seatedPose(int frame);
    static Pose restPose(int frame);
    static Pose scratchPose(int frame);
    static Pose stretchPose(int frame);
    static Pose greetingPose(int frame);

    // Where the rest puppy's eyes are in its cells (pixels, y down): the blink frames
    // differ from frame 0 only inside these.
    static QRectF restEye(int which);

    // Where the seated loop's box stands: its centre at 0.5 + 52.7 / 310 of the cell, so
    // the sprite placed 52.7 points left of the middle shows the puppy mid-preview.
    static constexpr double kSeatedCentre = (0.5 + 52.7 / 310) * kCell;
    static constexpr int kGroundRow = 247; // the lowest paw row of the seated sheets
    // The greeting's frames fit 360 points at the jump's full lift of 58 when shown at
    // 1.18 points a pixel.
    static constexpr int kGreetingHeight = 224;
};
