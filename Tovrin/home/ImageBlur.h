#pragma once

#include <QImage>

// Blurs premultiplied pictures: repeated box passes, which approach a
// gaussian (three passes of radius r are close to a sigma of about r + 0.5).
class ImageBlur {
public:
    ImageBlur() = delete;

    // `image` must be Format_ARGB32_Premultiplied.
    static QImage boxBlur(QImage image, int radius, int passes);
};
