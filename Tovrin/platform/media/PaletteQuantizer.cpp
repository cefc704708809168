/*
 * Reduces a picture to at most 256 colours and writes one palette index per pixel. quantize() runs
 * the steps in order: buildHistogram() counts pixels in 5-bit-per-channel cells, makePalette()
 * splits those cell colours by median cut into boxes whose weighted means become the palette, and
 * each pixel, with diffused error added, is mapped by nearest(), which caches answers in a
 * 6-bit-per-channel table. The entries, colours, lookup table and error rows are member state
 * rebuilt on every call, so makePalette() needs a fresh histogram and nearest() needs the palette
 * and a cleared lookup.
 */
#include "platform/media/PaletteQuantizer.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {
constexpr int cellBits = 5;
// 5 bits per channel give 32768 histogram cells; 6 bits give 262144 lookup cells.
constexpr int cellCount = 1 << (3 * cellBits);
constexpr int lookupBits = 6;
constexpr int lookupCount = 1 << (3 * lookupBits);

// For example, (255, 128, 0) with shift 3 gives (31 << 10) | (16 << 5) | 0 = 32256.
int cellOf(int r, int g, int b) {
    constexpr int shift = 8 - cellBits;
    return ((r >> shift) << (2 * cellBits)) | ((g >> shift) << cellBits) | (b >> shift);
}
} // namespace

void PaletteQuantizer::buildHistogram(const QImage& picture) {
    // Each cell holds four counters: its pixel count and its sums of red, green and blue.
    m_cells.assign(static_cast<size_t>(cellCount) * 4, 0);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = row[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            uint64_t* cell = &m_cells[static_cast<size_t>(cellOf(r, g, b)) * 4];
            cell[0] += 1;
            cell[1] += static_cast<uint64_t>(r);
            cell[2] += static_cast<uint64_t>(g);
            cell[3] += static_cast<uint64_t>(b);
        }
    }
    m_entries.clear();
    for (int i = 0; i < cellCount; ++i) {
        const uint64_t* cell = &m_cells[static_cast<size_t>(i) * 4];
        if (cell[0] == 0) {
            continue;
        }
        Entry entry;
        // The count is capped at 32 bits; each colour is the cell's mean, rounded by adding half
        // the count before dividing.
        entry.count = static_cast<uint32_t>(std::min<uint64_t>(cell[0], UINT32_MAX));
        for (int c = 0; c < 3; ++c) {
            entry.colour[c] = static_cast<uint8_t>((cell[1 + c] + cell[0] / 2) / cell[0]);
        }
        m_entries.push_back(entry);
    }
}

PaletteQuantizer::Box PaletteQuantizer::measure(int begin, int end) const {
    double n = 0;
    double sum[3] = {0, 0, 0};
    double square[3] = {0, 0, 0};
    for (int i = begin; i < end; ++i) {
        const Entry& e = m_entries[static_cast<size_t>(i)];
        n += e.count;
        for (int c = 0; c < 3; ++c) {
            sum[c] += double(e.count) * e.colour[c];
            square[c] += double(e.count) * e.colour[c] * e.colour[c];
        }
    }
    Box box{begin, end, 0.0, 0};
    // A box with fewer than two entries or no pixels keeps spread 0, so it is never chosen for a
    // split.
    if (end - begin < 2 || n <= 0) {
        return box;
    }
    for (int c = 0; c < 3; ++c) {
        // This is the count times the variance: counts 1 and 1 at values 0 and 10 give 100 - 100 /
        // 2 = 50.
        const double spread = square[c] - sum[c] * sum[c] / n;
        if (spread > box.spread) {
            box.spread = spread;
            box.axis = c;
        }
    }
    return box;
}

int PaletteQuantizer::makePalette(Palette& palette) {
    std::vector<Box> boxes;
    boxes.reserve(256);
    boxes.push_back(measure(0, static_cast<int>(m_entries.size())));
    // The limit is 256 boxes because indices are bytes; the loop stops sooner once no box has any
    // spread.
    while (boxes.size() < 256) {
        // Split the box whose colours spread most (weighted by pixel count)
        // at the pixel-count median of its widest channel.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.spread < b.spread;
        });
        if (widest->spread <= 0) {
            break;
        }
        const Box box = *widest;
        const int axis = box.axis;
        std::sort(
            m_entries.begin() + box.begin, m_entries.begin() + box.end,
            [axis](const Entry& a, const Entry& b) { return a.colour[axis] < b.colour[axis]; });
        uint64_t total = 0;
        for (int i = box.begin; i < box.end; ++i) {
            total += m_entries[static_cast<size_t>(i)].count;
        }
        uint64_t running = 0;
        // The split falls at the first entry where half the pixels are reached, but never past end
        // - 1, so both halves keep at least one entry; counts 1, 1, 6 give halves of two entries
        // and one.
        int split = box.begin + 1;
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += m_entries[static_cast<size_t>(i)].count;
            split = i + 1;
            if (running * 2 >= total) {
                break;
            }
        }
        *widest = measure(box.begin, split);
        boxes.push_back(measure(split, box.end));
    }

    // Slots with no box stay opaque black.
    palette.fill(0xff000000u);
    m_colourCount = static_cast<int>(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
        double n = 0;
        double sum[3] = {0, 0, 0};
        for (int i = boxes[k].begin; i < boxes[k].end; ++i) {
            const Entry& e = m_entries[static_cast<size_t>(i)];
            n += e.count;
            for (int c = 0; c < 3; ++c) {
                sum[c] += double(e.count) * e.colour[c];
            }
        }
        int colour[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            // Each palette colour is its box's pixel-weighted mean, rounded; a box with no pixels
            // gives black.
            colour[c] = n > 0 ? std::clamp(int(sum[c] / n + 0.5), 0, 255) : 0;
            m_colours[k * 3 + c] = colour[c];
        }
        palette[k] = 0xff000000u | (uint32_t(colour[0]) << 16) | (uint32_t(colour[1]) << 8) |
                     uint32_t(colour[2]);
    }
    return m_colourCount;
}

uint8_t PaletteQuantizer::nearest(int r, int g, int b) {
    constexpr int shift = 8 - lookupBits;
    const int key =
        ((r >> shift) << (2 * lookupBits)) | ((g >> shift) << lookupBits) | (b >> shift);
    // The table stores index + 1, so 0 means that cell has not been looked up yet.
    uint16_t& known = m_lookup[static_cast<size_t>(key)];
    if (known) {
        return static_cast<uint8_t>(known - 1);
    }
    // Centre of the lookup cell, so the answer holds for the whole cell.
    constexpr int half = 1 << (shift - 1);
    // With shift 2 and half 2, red 201 gives (50 << 2) + 2 = 202, the middle of values 200 to 203.
    const int cr = ((r >> shift) << shift) + half;
    const int cg = ((g >> shift) << shift) + half;
    const int cb = ((b >> shift) << shift) + half;
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int k = 0; k < m_colourCount; ++k) {
        const int dr = m_colours[k * 3] - cr;
        const int dg = m_colours[k * 3 + 1] - cg;
        const int db = m_colours[k * 3 + 2] - cb;
        // Green counts most and blue least, as the eye sees differences.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    // All colours in one cell share this answer, even where another palette entry is nearer to one
    // of them.
    known = static_cast<uint16_t>(best + 1);
    return static_cast<uint8_t>(best);
}

void PaletteQuantizer::quantize(const QImage& picture, uint8_t* indices, int stride,
                                Palette& palette) {
    buildHistogram(picture);
    makePalette(palette);
    // Cached answers belong to the previous palette, so the table is cleared for each picture.
    m_lookup.assign(lookupCount, 0);

    const int width = picture.width();
    // Errors in 1/16 units; row stride with one spare cell on each side.
    const int rowLength = (width + 2) * 3;
    m_errors.assign(static_cast<size_t>(rowLength) * 2, 0);
    int* current = m_errors.data();
    int* next = m_errors.data() + rowLength;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uint8_t* out = indices + static_cast<ptrdiff_t>(y) * stride;
        std::fill(next, next + rowLength, 0);
        // Serpentine: every other row runs right to left, which avoids the
        // diagonal streaks of one-way error diffusion.
        const bool leftToRight = (y % 2) == 0;
        const int step = leftToRight ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const QRgb p = row[x];
            int* here = current + (x + 1) * 3;
            // Adding 8 before the shift rounds the accumulated sixteenths; clamping keeps the
            // wanted colour between 0 and 255.
            const int want[3] = {std::clamp(qRed(p) + ((here[0] + 8) >> 4), 0, 255),
                                 std::clamp(qGreen(p) + ((here[1] + 8) >> 4), 0, 255),
                                 std::clamp(qBlue(p) + ((here[2] + 8) >> 4), 0, 255)};
            const uint8_t index = nearest(want[0], want[1], want[2]);
            out[x] = index;
            for (int c = 0; c < 3; ++c) {
                const int error = want[c] - m_colours[index * 3 + c];
                // Floyd–Steinberg weights of 7, 3, 5 and 1 sixteenths go ahead, behind-below,
                // below and ahead-below; `step` mirrors them on right-to-left rows, and the spare
                // cell at each end keeps x - 1 and x + 1 in range.
                here[step * 3 + c] += error * 7;
                next[(x + 1 - step) * 3 + c] += error * 3;
                next[(x + 1) * 3 + c] += error * 5;
                next[(x + 1 + step) * 3 + c] += error;
            }
        }
        // The row that gathered errors becomes current; the old one is cleared at the top of the
        // next row.
        std::swap(current, next);
    }
}

} // namespace media
