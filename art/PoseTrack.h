#pragma once

#include "Pose.h"

#include <functional>
#include <vector>

// A script of poses: keyframes at frame numbers, eased in between. A keyframe holds
// its pose from its frame until the next keyframe begins to take over.
class PoseTrack {
public:
    enum class Ease { Smooth, Linear, In, Out };

    PoseTrack& key(double frame, const Pose& pose, Ease ease = Ease::Smooth);
    // Pose at a (fractional) frame; before the first key the first pose, after the last
    // key the last pose.
    Pose at(double frame) const;
    bool empty() const { return keys_.empty(); }

    static double ease(Ease e, double t);

private:
    struct Key {
        double frame;
        Pose pose;
        Ease ease;
    };
    std::vector<Key> keys_;
};
