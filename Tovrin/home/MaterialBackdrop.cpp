/*
 * Builds and caches the blurred background of a host window. install() makes the backdrop a child
 * of the host under a fixed object name, which of() finds by walking up from any widget. blurred()
 * paints the host's background through the callback into a picture shrunk by scaleDown, box-blurs
 * it, and reuses it until the host's size differs or invalidate() clears the cache.
 */
#include "home/MaterialBackdrop.h"

#include "home/ImageBlur.h"

#include <QPainter>

MaterialBackdrop* MaterialBackdrop::install(QWidget* host, BackgroundPainter painter) {
    return new MaterialBackdrop(host, std::move(painter));
}

MaterialBackdrop::MaterialBackdrop(QWidget* host, BackgroundPainter painter)
    : QObject(host), host_(host), painter_(std::move(painter)) {
    setObjectName(QStringLiteral("materialBackdrop"));
}

MaterialBackdrop* MaterialBackdrop::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Only direct children are searched at each level, so a backdrop installed on a sibling or
        // deeper descendant is not found.
        if (auto* backdrop = w->findChild<MaterialBackdrop*>(QStringLiteral("materialBackdrop"),
                                                             Qt::FindDirectChildrenOnly)) {
            return backdrop;
        }
    }
    return nullptr;
}

void MaterialBackdrop::invalidate() {
    valid_ = false;
    // The generation rises on every call, even when already invalid, so any painting made before
    // it counts as stale.
    ++generation_;
}

const QImage& MaterialBackdrop::blurred() {
    const QSize size = host_->size();
    if (valid_ && size == blurredFor_) {
        return blurred_;
    }
    // Rounds up so edge pixels are kept: a 1001 by 600 host gives 126 by 75.
    const QSize small((size.width() + scaleDown - 1) / scaleDown,
                      (size.height() + scaleDown - 1) / scaleDown);
    // A host of zero size still gets a 1 by 1 image.
    QImage image(small.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(1.0 / scaleDown, 1.0 / scaleDown);
        painter_(painter);
    }
    // Three box passes approximate a gaussian of about 24 points at full size.
    blurred_ = ImageBlur::boxBlur(std::move(image), 2, 3);
    blurredFor_ = size;
    valid_ = true;
    ++blurCount_;
    return blurred_;
}
