#include "platform/media/RgbaPremultiplier.h"

#include <QRgb>

#include <gtest/gtest.h>

#include <vector>

using media::RgbaPremultiplier;

namespace {

QRgb expected(const uint8_t* rgba) {
    return qPremultiply(qRgba(rgba[0], rgba[1], rgba[2], rgba[3]));
}

} // namespace

// Every colour value under every alpha, in rows whose lengths leave every
// remainder after whole groups of pixels: the bytes must be qPremultiply's.
TEST(RgbaPremultiplier, GivesQtsBytesForEveryColourAndAlpha) {
    for (const int width : {256, 257, 258, 259, 3, 1}) {
        SCOPED_TRACE(width);
        const int height = 256 * 256 / width + 1;
        const qsizetype stride = qsizetype(width) * 4 + 12; // rows need not be packed
        std::vector<uint8_t> source(size_t(stride) * height, 0xee);
        for (int i = 0; i < width * height; ++i) {
            uint8_t* p = source.data() + (i / width) * stride + (i % width) * 4;
            const int value = i % 256, alpha = (i / 256) % 256;
            // Each channel meets each alpha; the other two vary beside it.
            p[0] = uint8_t(value);
            p[1] = uint8_t(255 - value);
            p[2] = uint8_t(value * 7 + alpha);
            p[3] = uint8_t(alpha);
        }
        QImage target(width, height, QImage::Format_ARGB32_Premultiplied);
        target.fill(0x12345678);
        RgbaPremultiplier::premultiply(source.data(), stride, target);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            const auto* out = reinterpret_cast<const QRgb*>(target.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const uint8_t* in = source.data() + y * stride + x * 4;
                if (out[x] != expected(in) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " rgba " << int(in[0]) << " "
                                  << int(in[1]) << " " << int(in[2]) << " " << int(in[3])
                                  << ": got " << std::hex << out[x] << ", Qt gives "
                                  << expected(in);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Clear pixels are zero whatever colour they carry, beside opaque and
// half-clear neighbours in the same group.
TEST(RgbaPremultiplier, ClearPixelsAreZeroWhateverTheirColour) {
    const uint8_t row[] = {
        9,   8,   7,   0,   // clear, with a colour
        0,   0,   0,   0,   // clear
        255, 128, 1,   0,   // clear, with a colour
        10,  20,  30,  0,   // clear, with a colour
        200, 100, 50,  255, // opaque
        200, 100, 50,  128, // half clear
        1,   2,   3,   0,   // clear, with a colour
        0,   0,   0,   0,   // clear
    };
    uint32_t out[8];
    RgbaPremultiplier::premultiplyRow(row, out, 8);
    const uint32_t want[8] = {0, 0, 0, 0, 0xffc86432, qPremultiply(qRgba(200, 100, 50, 128)), 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[i], want[i]) << "pixel " << i;
    }
}
