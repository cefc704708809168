/*
 * Paints a translucent material into a path in two layers. When the widget has a MaterialBackdrop,
 * that backdrop's blurred image goes first, as a brush aligned with the host. A near-white or
 * near-black tint for the widget's scheme then goes on top. Thick material takes alpha 0.8 and
 * regular 0.6, so the backdrop shows through less under thick material.
 */
#include "home/HomeMaterial.h"

#include "home/MaterialBackdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

QColor HomeMaterial::tint(Kind kind, HomePalette::Scheme scheme) {
    const float alpha = kind == Kind::thick ? 0.8f : 0.6f;
    return scheme == HomePalette::Scheme::dark ? QColor::fromRgbF(0.11f, 0.11f, 0.12f, alpha)
                                               : QColor::fromRgbF(0.97f, 0.97f, 0.97f, alpha);
}

void HomeMaterial::paint(QPainter& painter, const QWidget* widget, const QPainterPath& shape,
                         Kind kind) {
    // Saving and restoring keeps the render hints set here from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (MaterialBackdrop* backdrop = MaterialBackdrop::of(widget)) {
        // The blurred background as a brush laid where the host has it, so
        // the shape's edge is antialiased like any fill.
        const QPointF offset = widget->mapTo(backdrop->host(), QPoint(0, 0));
        QBrush brush(backdrop->blurred());
        // The brush is shifted back by the widget's offset in the host and scaled by scaleDown, so
        // the blur lines up with what lies behind this widget.
        QTransform transform;
        transform.translate(-offset.x(), -offset.y());
        transform.scale(MaterialBackdrop::scaleDown, MaterialBackdrop::scaleDown);
        brush.setTransform(transform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillPath(shape, brush);
    }
    // The tint is painted even without a backdrop, so the shape is never left unfilled.
    painter.fillPath(shape, tint(kind, HomePalette::scheme(widget)));
    painter.restore();
}
