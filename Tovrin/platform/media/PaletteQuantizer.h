#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace media {

// Reduces an opaque picture to 256 colours for GIF: a median-cut palette made
// from the picture's own colours, applied with Floyd-Steinberg error
// diffusion so smooth gradients stay smooth instead of banding. Reusable from
// frame to frame (it keeps its work buffers).
class PaletteQuantizer {
public:
    using Palette = std::array<uint32_t, 256>; // 0xffRRGGBB

    // `picture` is read as opaque RGB (ARGB32 or ARGB32_Premultiplied; a
    // translucent pixel counts as its premultiplied colour, i.e. over black).
    // Writes one palette index per pixel into `indices` (rows `stride` apart).
    void quantize(const QImage& picture, uint8_t* indices, int stride, Palette& palette);

private:
    struct Entry {
        uint32_t count;
        uint8_t colour[3]; // mean colour of the histogram cell
    };
    struct Box {
        int begin;
        int end;
        double spread; // weighted variance along `axis`
        int axis;
    };

    void buildHistogram(const QImage& picture);
    int makePalette(Palette& palette);
    uint8_t nearest(int r, int g, int b);
    Box measure(int begin, int end) const;

    std::vector<uint64_t> m_cells; // per 15-bit cell: count, sum r, sum g, sum b
    std::vector<Entry> m_entries;
    std::vector<uint16_t> m_lookup; // 18-bit colour -> palette index + 1 (0: not yet known)
    std::array<int, 256 * 3> m_colours{};
    int m_colourCount = 0;
    std::vector<int> m_errors; // two rows of (r, g, b) errors, with a margin each side
};

} // namespace media
