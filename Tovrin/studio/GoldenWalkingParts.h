#pragma once

#include "scene/FrameSource.h"

#include <QImage>

#include <optional>

// The walking puppy's eight picture parts, segmented out of the sheet
// "GoldenPuppyWalkParts": upper half torso, head, ear, tail; lower half a
// spare, the leg segment, the paw, a spare; each left to right.
class GoldenWalkingParts {
public:
    GoldenWalkingParts() = delete;

    static constexpr int partCount = 8;
    enum Part { torso = 0, head = 1, ear = 2, tail = 3, leg = 5, paw = 6 };
    static const QString& sheetName();

    // Exactly eight textures in sheet order, or none; filled once on first
    // use and kept.
    static const FrameList& textures();
    // The parts of a sheet: none when it is absent, and none, with one line
    // on standard output, when it does not hold exactly eight parts.
    static FrameList segment(const std::optional<QImage>& sheet);
};

// Reads and segments the parts sheet (what fills GoldenWalkingParts).
FrameList loadWalkingParts();
