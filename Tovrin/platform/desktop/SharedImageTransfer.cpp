#include "platform/desktop/SharedImageTransfer.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// A request with a reply follows every fourth put, and a segment comes round
// again two puts after the request that follows it: by then the server has
// long answered. Each answer wakes our event reader, so they are not sent
// for every frame.
constexpr size_t segmentCount = 6;
constexpr int putsPerSync = 4;
constexpr size_t sizeStep = 64 * 1024;

// Only a Unix socket can pass a file descriptor, and only a server on this
// machine can map our memory.
bool isLocalSocket(xcb_connection_t* c) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    return getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address),
                       &length) == 0 &&
           address.ss_family == AF_UNIX;
}

} // namespace

SharedImageTransfer::SharedImageTransfer(xcb_connection_t* connection) : connection_(connection) {
    if (!connection_ || xcb_connection_has_error(connection_) || !isLocalSocket(connection_)) {
        return;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (!extension || !extension->present) {
        return;
    }
    xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(
        connection_, xcb_shm_query_version(connection_), nullptr);
    if (!version) {
        return;
    }
    available_ = version->major_version > 1 ||
                 (version->major_version == 1 && version->minor_version >= 2);
    std::free(version);
    if (available_) {
        segments_.resize(segmentCount);
    }
}

SharedImageTransfer::~SharedImageTransfer() {
    for (Segment& segment : segments_) {
        unmap(segment);
    }
}

void SharedImageTransfer::close() {
    if (connection_) {
        // The requests still unanswered, each once (segments share them).
        std::vector<unsigned> unanswered;
        for (const Segment& segment : segments_) {
            if (segment.awaitsSync &&
                std::find(unanswered.begin(), unanswered.end(), segment.sync) == unanswered.end()) {
                unanswered.push_back(segment.sync);
            }
        }
        for (unsigned sync : unanswered) {
            xcb_discard_reply(connection_, sync);
        }
        for (const Segment& segment : segments_) {
            if (segment.id != 0) {
                xcb_shm_detach(connection_, segment.id);
            }
        }
        xcb_flush(connection_);
    }
    for (Segment& segment : segments_) {
        unmap(segment);
    }
    segments_.clear();
    available_ = false;
}

void SharedImageTransfer::unmap(Segment& segment) {
    if (segment.data) {
        munmap(segment.data, segment.size);
    }
    segment = Segment{};
}

bool SharedImageTransfer::answered(unsigned sync) {
    // Looks at what has already arrived; never waits.
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection_, sync, &reply, &error)) {
        return false;
    }
    std::free(reply);
    std::free(error);
    // The server has read every segment put before that request.
    for (Segment& segment : segments_) {
        if (segment.awaitsSync && segment.sync == sync) {
            segment.written = false;
            segment.awaitsSync = false;
        }
    }
    return true;
}

void SharedImageTransfer::sendSync() {
    const unsigned sync = xcb_get_input_focus(connection_).sequence;
    for (Segment& segment : segments_) {
        if (segment.written && !segment.awaitsSync) {
            segment.awaitsSync = true;
            segment.sync = sync;
        }
    }
}

bool SharedImageTransfer::reusable(Segment& segment) {
    if (!segment.written) {
        return true;
    }
    if (!segment.awaitsSync) {
        // Put to without a request after it (the frames stopped for a
        // while): ask now, and use it once that is answered.
        sendSync();
        return false;
    }
    return answered(segment.sync);
}

bool SharedImageTransfer::grow(Segment& segment, size_t bytes) {
    if (segment.id != 0) {
        // Detached after the puts already sent, which the server handles first.
        xcb_shm_detach(connection_, segment.id);
    }
    unmap(segment);
    const size_t size = (bytes + sizeStep - 1) / sizeStep * sizeStep;
    const int fd = memfd_create("fennow-pixels", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    void* data = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (data == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    const uint32_t id = xcb_generate_id(connection_);
    // The request takes the descriptor and closes it once sent. Read-only:
    // the server has no business writing into our memory.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, id, fd, 1));
    if (error) {
        std::free(error);
        munmap(data, size);
        return false;
    }
    segment.id = id;
    segment.data = static_cast<uchar*>(data);
    segment.size = size;
    return true;
}

bool SharedImageTransfer::put(uint32_t drawable, uint32_t gc, const QImage& picture,
                              const QRect& source, QPoint target) {
    if (!available_ || source.isEmpty() || !picture.rect().contains(source) ||
        picture.format() != QImage::Format_ARGB32_Premultiplied ||
        source.width() > UINT16_MAX || source.height() > UINT16_MAX) {
        return false;
    }
    Segment& segment = segments_[next_];
    if (!reusable(segment)) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
    const size_t bytes = rowBytes * static_cast<size_t>(source.height());
    if (segment.size < bytes && !grow(segment, bytes)) {
        // Refused by the server or out of memory: the socket it is from now on.
        close();
        return false;
    }
    // The rows side by side, as the request describes them.
    for (int row = 0; row < source.height(); ++row) {
        std::memcpy(segment.data + static_cast<size_t>(row) * rowBytes,
                    picture.constScanLine(source.y() + row) + source.x() * 4, rowBytes);
    }
    const auto w = static_cast<uint16_t>(source.width());
    const auto h = static_cast<uint16_t>(source.height());
    xcb_shm_put_image(connection_, drawable, gc, w, h, 0, 0, w, h,
                      static_cast<int16_t>(target.x()), static_cast<int16_t>(target.y()), 32,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment.id, 0);
    segment.written = true;
    segment.awaitsSync = false;
    next_ = (next_ + 1) % segments_.size();
    const auto unsynced = std::count_if(segments_.begin(), segments_.end(), [](const Segment& s) {
        return s.written && !s.awaitsSync;
    });
    if (unsynced >= putsPerSync) {
        sendSync();
    }
    return true;
}

} // namespace desktop
