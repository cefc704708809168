#pragma once

#include <QImage>

#include <cstdint>

namespace media {

// Straight RGBA bytes (as PNG and FFmpeg's RGBA frames hold them) to
// premultiplied 0xAARRGGBB words, rounded exactly as qPremultiply rounds.
// Every frame of a clip the pet has not played yet passes through here, so
// it works on several pixels at once where the processor allows.
class RgbaPremultiplier {
public:
    // Fills every pixel of `target` (premultiplied ARGB32) from `source`,
    // whose rows are `sourceStride` bytes apart and at least 4 × width long.
    static void premultiply(const uint8_t* source, qsizetype sourceStride, QImage& target);
    // One row of `count` pixels.
    static void premultiplyRow(const uint8_t* in, uint32_t* out, int count);
};

} // namespace media
