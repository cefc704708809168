#pragma once

#include "model/PetMotion.h"

#include <QString>

#include <optional>

// Records one care visit of the golden puppy in the desktop scene (360 x 200
// points, 260 frames 0.05 s apart) as a looping animated GIF.
class CareDemoExporter {
public:
    CareDemoExporter() = delete;

    static constexpr int frameCount = 260;
    static constexpr double frameInterval = 0.05;
    static constexpr int width = 360;
    static constexpr int height = 200;

    // The visit for a kind argument: a drink for exactly "water", else a meal.
    static PetMotion kindFromArgument(const QString& argument);
    // Writes the GIF; returns the failure's message, or nothing when the file
    // is complete.
    static std::optional<QString> record(PetMotion kind, const QString& path);
};

// The command-line exporter: records the visit and prints
// "Saved animation preview: " and the path; on failure prints the message on
// standard error and ends the process with status 1.
void exportCareDemo(PetMotion kind, const QString& path);
