/*
 * Makes pictures of at least the threshold's bytes in memory aligned to 2 MB and marked for huge
 * pages on Linux; the QImage owns that block and frees it with std::free. Small, empty or invalid
 * requests get an ordinary QImage.
 */
#include "platform/desktop/LargeImage.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace desktop {

QImage LargeImage::allocate(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid) {
        return QImage(size, format);
    }
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to whole 32-bit words, as QImage pads them: 3 pixels of 24 bits are 72 bits,
    // rounded up to 12 bytes.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < threshold) {
        return QImage(size, format);
    }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t pageBlock = 2 * 1024 * 1024;
    void* data = nullptr;
    if (posix_memalign(&data, pageBlock, std::size_t(bytes)) != 0) {
        return QImage(size, format);
    }
    // Only advice: where the system declines, the pages are ordinary ones.
    madvise(data, std::size_t(bytes), MADV_HUGEPAGE);
    return QImage(
        static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, format,
        [](void* pixels) { std::free(pixels); }, data);
#else
    return QImage(size, format);
#endif
}

} // namespace desktop
