#pragma once

#include "scene/FrameSource.h"

#include <QImage>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

// The three sheets of the seated puppy's idle behaviours with their
// alignment offsets (pixels of the frame, x right, y down): the ear
// scratch, the rest loop (wag 0-15, blink 16-20) and the stretch (cells 0-19,
// then rest frame 0 four times as the recovery frames).
struct GoldenIdleSheets {
    static constexpr int frameCount = 24;
    static constexpr int stretchCells = 20;

    FrameList scratch;
    FrameList rest;
    FrameList stretch;
    std::vector<QPointF> scratchOffsets;
    std::vector<QPointF> restOffsets;
    std::vector<QPointF> stretchOffsets;

    // Whether every sheet holds its 24 frames and offsets: only then can the
    // schedule show every step, so the players draw only then.
    bool complete() const;

    // The stretch holder's recipe: cells 0 to 19 of the stretch sheet, then
    // rest frame 0 four times, but only when rest frame 0 exists.
    static FrameList stretchFrames(const std::optional<QImage>& stretchSheet,
                                   const FrameList& restFrames);
    // All six from three pictures, by the holders' recipes (tests).
    static GoldenIdleSheets fromPictures(const std::optional<QImage>& scratchSheet,
                                         const std::optional<QImage>& restSheet,
                                         const std::optional<QImage>& stretchSheet);
    // The process's holders (GoldenScratchArt, GoldenRestArt, GoldenStretchArt).
    static std::shared_ptr<const GoldenIdleSheets> shared();
};

// Paw-band alignment of the scratch and rest frames: the paws' centre moved
// to 0.405 of the width, their lowest opaque row to 0.965 of the height.
std::vector<QPointF> alignmentOffsets(const FrameList& frames);
// Vertical-only alignment of the stretch frames by their lowest opaque row.
std::vector<QPointF> verticalOffsets(const FrameList& frames);
