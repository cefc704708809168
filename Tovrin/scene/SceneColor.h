#pragma once

#include <QColor>

// The scene's colours: calibrated RGB values, the system colours it uses and
// the blending the drawn pet, the bowls and the toys are shaded with.
class SceneColor {
public:
    SceneColor() = delete;

    static QColor rgb(double r, double g, double b, double a = 1.0) {
        return QColor::fromRgbF(float(r), float(g), float(b), float(a));
    }
    // Moves every component, alpha included, `fraction` of the way to `target`.
    static QColor blended(const QColor& color, const QColor& target, double fraction);
    static QColor towardWhite(const QColor& color, double fraction) {
        return blended(color, QColor::fromRgbF(1, 1, 1, 1), fraction);
    }
    static QColor towardBlack(const QColor& color, double fraction) {
        return blended(color, QColor::fromRgbF(0, 0, 0, 1), fraction);
    }

    static QColor systemPurple() { return rgb(0.69, 0.32, 0.87); }
    static QColor systemPink() { return rgb(1.0, 0.18, 0.33); }
    static QColor systemOrange() { return rgb(1.0, 0.58, 0.0); }
    static QColor systemBrown() { return rgb(0.6, 0.4, 0.2); }
    static QColor systemGreen() { return rgb(0.20, 0.78, 0.35); }
    static QColor systemCyan() { return rgb(0.20, 0.68, 0.90); }
    static QColor systemYellow() { return rgb(1.0, 0.8, 0.0); }
    static QColor systemBlue() { return rgb(0.0, 0.48, 1.0); }
    static QColor systemIndigo() { return rgb(0.35, 0.34, 0.84); }
    static QColor systemGray() { return rgb(0.56, 0.56, 0.58); }
};
