#include "platform/media/PngFrameDecoder.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <vector>

namespace media {

namespace {

constexpr uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

quint32 bigEndian32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

bool isType(const uchar* p, const char* type) {
    return std::memcmp(p, type, 4) == 0;
}

// What a thread keeps between frames: the decompressor, the deflate stream
// gathered from the frame's IDAT chunks, and the inflated rows.
struct ThreadBuffers {
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    std::unique_ptr<libdeflate_decompressor, Free> decompressor{libdeflate_alloc_decompressor()};
    std::vector<uchar> stream;
    std::vector<uchar> rows;

    static ThreadBuffers& forThisThread() {
        thread_local ThreadBuffers buffers;
        return buffers;
    }
};

} // namespace

const uchar* PngFrameDecoder::inflateRows(const uchar* data, qsizetype bytes, QSize pixels,
                                          qsizetype* stride) {
    const int width = pixels.width();
    const int height = pixels.height();
    if (width <= 0 || height <= 0 || bytes < qsizetype(sizeof(signature)) ||
        std::memcmp(data, signature, sizeof(signature)) != 0) {
        return nullptr;
    }
    ThreadBuffers& buffers = ThreadBuffers::forThisThread();
    if (!buffers.decompressor) {
        return nullptr;
    }
    buffers.stream.clear();
    bool header = false;
    bool ended = false;
    qsizetype at = sizeof(signature);
    // Chunks: length, type, data, CRC. Each must lie wholly inside the packet.
    while (!ended && bytes - at >= 12) {
        const quint32 length = bigEndian32(data + at);
        const uchar* type = data + at + 4;
        const uchar* body = data + at + 8;
        if (length > quint32(bytes - at - 12)) {
            return nullptr;
        }
        if (isType(type, "IHDR")) {
            // Width, height, 8 bits, RGBA (6), deflate, the PNG filters, not interlaced.
            if (header || length != 13 || bigEndian32(body) != quint32(width) ||
                bigEndian32(body + 4) != quint32(height) || body[8] != 8 || body[9] != 6 ||
                body[10] != 0 || body[11] != 0 || body[12] != 0) {
                return nullptr;
            }
            header = true;
        } else if (isType(type, "IDAT")) {
            if (!header) {
                return nullptr;
            }
            buffers.stream.insert(buffers.stream.end(), body, body + length);
        } else if (isType(type, "IEND")) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return nullptr; // a critical chunk we do not know (a palette, say)
        }
        at += qsizetype(length) + 12;
    }
    if (!header || !ended || buffers.stream.empty()) {
        return nullptr;
    }

    // Each row: its filter byte, then the RGBA bytes.
    const size_t rowBytes = 1 + size_t(width) * 4;
    const size_t total = rowBytes * size_t(height);
    buffers.rows.resize(total);
    size_t inflated = 0;
    if (libdeflate_zlib_decompress(buffers.decompressor.get(), buffers.stream.data(),
                                   buffers.stream.size(), buffers.rows.data(), total,
                                   &inflated) != LIBDEFLATE_SUCCESS ||
        inflated != total) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        if (buffers.rows[size_t(y) * rowBytes] != 0) {
            return nullptr; // a filtered row: the general decoder undoes filters
        }
    }
    *stride = qsizetype(rowBytes);
    return buffers.rows.data() + 1;
}

} // namespace media
