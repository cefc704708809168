#pragma once

#include <QString>

// Size rules of the desktop companion: how large the desktop panel is for a
// size preference, how much the rig grows, and how far the panel may hang
// below the screen's bottom edge. A namespace-like type without instances.
class CompanionVisualSize {
public:
    struct Metrics {
        double panelWidth = 0;
        double panelHeight = 0;
        double anchorX = 0; // where the rig stands in the panel ...
        double groundY = 0; // ... and its ground line
    };

    CompanionVisualSize() = delete;

    // The desktop panel's size for the size factor `scale`, and the rig's spot in it.
    static Metrics metrics(double scale);
    // The growth the shell hands the scene: the clip rigs ("golden", "tabby")
    // do not grow with age, the drawn breeds do.
    static double scale(const QString& breedID, double growth, double visualScale);
    // Points (>= 0) the panel may extend below the screen's bottom edge, so the
    // pet's feet rather than the panel's margin rest on the edge.
    static double groundOffset(const QString& breedID, double scale);
};
