#pragma once

#include <QImage>

namespace desktop {

// Pictures of several megabytes that are written whole as soon as they are
// made (a decoded room, its copy at the window's size). Fresh memory costs a
// page fault per 4 KB page on first touch, which for such a picture can cost
// more than decoding it; these lie in memory the system may map in large
// pages instead, where it allows that, and are given back when freed.
class LargeImage {
public:
    LargeImage() = delete;

    // An uninitialised picture of `size` in `format`; an ordinary one when
    // it is small or the large pages cannot be had.
    static QImage allocate(QSize size, QImage::Format format);
    // Below this many bytes a picture is made as usual.
    static constexpr qsizetype threshold = 2 * 1024 * 1024;
};

} // namespace desktop
