#pragma once

#include "studio/GoldenIdleSheets.h"

#include "platform/stage/Texture.h"

#include <QPointF>

#include <array>
#include <optional>

// The seated puppy's idle schedule over its three sheets: an ear scratch of
// 1 s every 180 s, a stretch of 1.5 s every 300 s, and otherwise the rest
// loop, a 16-frame wag with a blink in the last 0.375 s of every 4 s. The
// rest clock restarts when a scratch ends; a stretch does not move it.
class GoldenIdlePlayback {
public:
    GoldenIdlePlayback() = delete;

    // The rest frames of one blink.
    static constexpr std::array<int, 9> blinkFrames{16, 17, 18, 19, 20, 19, 18, 17, 16};

    enum class Sheet { rest, scratch, stretch };
    struct Pick {
        Sheet sheet;
        int frame;
        bool operator==(const Pick&) const = default;
    };
    struct Frame {
        stage::TexturePtr texture;
        QPointF offset;
    };

    // Which sheet and frame the schedule shows at time t (seconds).
    static Pick pick(double t);
    // The picture and its offset at time t; nothing unless every sheet is complete.
    static std::optional<Frame> frame(double t, const GoldenIdleSheets& sheets);
    static std::optional<Frame> frame(double t);

    // The scratch frame (0-23) of the scratch window t falls in.
    static int scratchFrame(double t);
    // The stretch timeline (0-23): 12 frames of bow, a 0.5 s hold on frame
    // 11, 12 frames of rise, then the recovery steps 20-23.
    static int stretchFrame(double t);
    // The rest frame (0-20) at time t.
    static int restFrame(double t);
};
