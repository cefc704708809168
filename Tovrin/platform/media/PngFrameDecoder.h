#pragma once

#include <QSize>
#include <QtGlobal>

namespace media {

// The quick way through a PNG-coded movie frame in the form our movies take:
// 8-bit RGBA, not interlaced, every row stored without a filter. Such a frame
// is one deflate stream of plain rows, which libdeflate inflates several
// times faster than the general decoder's zlib; the rows are then
// premultiplied by the caller as the general decoder's are. Anything else
// (another layout, a filtered row, a damaged stream) is left to the general
// decoder, which gives the same pixels or the same error as before.
class PngFrameDecoder {
public:
    // The straight RGBA rows of the PNG file `data`, which must be `pixels` in size
    // pixels, `*stride` bytes apart; they stay valid until this thread's next
    // call. Nothing when the frame is not in the quick form or does not
    // inflate. Safe from several threads at once: each keeps its own buffers.
    static const uchar* inflateRows(const uchar* data, qsizetype bytes, QSize pixels,
                                    qsizetype* stride);
};

} // namespace media
