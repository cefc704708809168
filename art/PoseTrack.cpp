/*
 * Keeps keys sorted by frame. at finds the pair around a frame and mixes their poses with the
 * later key's ease, so each key's ease shapes the approach into that key.
 */
#include "PoseTrack.h"

#include <algorithm>

PoseTrack& PoseTrack::key(double frame, const Pose& pose, Ease ease) {
    Key k{frame, pose, ease};
    auto it = std::upper_bound(keys_.begin(), keys_.end(), frame,
                               [](double f, const Key& kk) { return f < kk.frame; });
    keys_.insert(it, k);
    return *this;
}

double PoseTrack::ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 1 - (1 - t) * (1 - t);
    case Ease::Smooth:
        break;
    }
    // Smooth is smoothstep: t 0.25 gives 0.156, against 0.0625 for In and 0.4375 for Out.
    return t * t * (3 - 2 * t);
}

Pose PoseTrack::at(double frame) const {
    if (keys_.empty()) {
        return Pose{};
    }
    if (frame <= keys_.front().frame) {
        return keys_.front().pose;
    }
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (frame < keys_[i].frame) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            // The loop stops at the first key later than frame, so a.frame ≤ frame < b.frame and
            // the divisor is never zero; upper_bound puts equal-frame keys after earlier ones, so
            // the last of them wins.
            double t = (frame - a.frame) / (b.frame - a.frame);
            return Pose::mix(a.pose, b.pose, ease(b.ease, t));
        }
    }
    return keys_.back().pose;
}
