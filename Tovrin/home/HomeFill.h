#pragma once

#include "home/HomePalette.h"

#include <QColor>

#include <variant>

// A fill that is either a fixed colour or one of the palette's named colours
// (resolved in the scheme of the widget it is painted in), at an opacity.
class HomeFill {
public:
    HomeFill(HomePalette::Color color, double opacity = 1.0) : source_(color), opacity_(opacity) {}
    HomeFill(QColor color, double opacity = 1.0) : source_(color), opacity_(opacity) {}
    HomeFill(Qt::GlobalColor color, double opacity = 1.0)
        : source_(QColor(color)), opacity_(opacity) {}

    QColor resolve(const QWidget* widget) const {
        const QColor base = std::holds_alternative<QColor>(source_)
                                ? std::get<QColor>(source_)
                                : HomePalette::color(std::get<HomePalette::Color>(source_), widget);
        return HomePalette::withOpacity(base, opacity_);
    }
    double opacity() const { return opacity_; }

private:
    std::variant<HomePalette::Color, QColor> source_;
    double opacity_;
};
