#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace desktop {

// Pictures put into X windows through memory the server reads directly
// (MIT-SHM, with segments passed as file descriptors), so a frame's pixels
// are not written through the socket, copied by the kernel and read back by
// the server. Only for a server on this machine that speaks MIT-SHM 1.2;
// elsewhere put() refuses and the caller sends the pixels as usual.
//
// A few segments are used in turn. The server reads a segment some time
// after the request is sent, so a segment is written again only once the
// server has answered a request sent after its last put: a small request
// with a reply follows every few puts and is looked at, never waited for.
// When the next segment is still being read, put() refuses that frame.
class SharedImageTransfer {
public:
    explicit SharedImageTransfer(xcb_connection_t* connection);
    // Unmaps our side only: the server lets go of the segments when told to
    // (close()) or when the connection ends.
    ~SharedImageTransfer();
    SharedImageTransfer(const SharedImageTransfer&) = delete;
    SharedImageTransfer& operator=(const SharedImageTransfer&) = delete;

    bool isAvailable() const { return available_; }

    // Puts `source` of `picture` (premultiplied ARGB32, within the picture)
    // at `target` of `drawable`, a 32-bit deep window or pixmap, with the
    // graphics context `gc`. The request is queued, not flushed. False when
    // nothing was sent: shared memory cannot be used here, or the segment
    // due next may still be being read.
    bool put(uint32_t drawable, uint32_t gc, const QImage& picture, const QRect& source,
             QPoint target);

    // Detaches the segments from the server and forgets the replies still
    // to come; the connection must still be open. put() refuses afterwards.
    void close();

private:
    struct Segment {
        uint32_t id = 0;
        uchar* data = nullptr;
        size_t size = 0;
        bool written = false;   // a put reads it that no answered request follows yet
        bool awaitsSync = false; // the request after that put is sent: `sync`
        unsigned sync = 0;
    };

    bool reusable(Segment& segment);
    // Whether `sync` is answered; if so, frees the segments waiting for it.
    bool answered(unsigned sync);
    void sendSync();
    bool grow(Segment& segment, size_t bytes);
    void unmap(Segment& segment);

    xcb_connection_t* connection_;
    bool available_ = false;
    std::vector<Segment> segments_;
    size_t next_ = 0;
};

} // namespace desktop
