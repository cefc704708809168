/*
 * Assembles the idle sheets' frames and per-frame offsets, either from three given pictures or
 * from the process's art holders. fromPictures cuts scratch and rest first, then builds stretch
 * from its own sheet plus rest frame 0. It then computes paw-band offsets for scratch and rest,
 * and ground-only offsets for stretch. shared() builds one immutable instance on first call and
 * returns that same pointer afterwards. complete() tells the players whether every list holds its
 * 24 entries.
 */
#include "studio/GoldenIdleSheets.h"

#include "studio/GoldenRestArt.h"
#include "studio/GoldenScratchArt.h"
#include "studio/GoldenStretchArt.h"
#include "studio/StudioSheet.h"
#include "studio/cutting/FrameAlignment.h"

// Produces one offset per frame in frame order, so offsets[i] belongs to frames[i].
std::vector<QPointF> alignmentOffsets(const FrameList& frames) {
    std::vector<QPointF> offsets;
    offsets.reserve(frames.size());
    for (const stage::TexturePtr& frame : frames) {
        offsets.push_back(FrameAlignment::pawOffset(frame->image()));
    }
    return offsets;
}

std::vector<QPointF> verticalOffsets(const FrameList& frames) {
    std::vector<QPointF> offsets;
    offsets.reserve(frames.size());
    for (const stage::TexturePtr& frame : frames) {
        offsets.push_back(FrameAlignment::groundOffset(frame->image()));
    }
    return offsets;
}

bool GoldenIdleSheets::complete() const {
    const auto full = [](const FrameList& frames, const std::vector<QPointF>& offsets) {
        // The offsets must match the frame count too, so indexing both lists with the same pick
        // stays in range.
        return frames.size() == std::size_t(frameCount) && offsets.size() == frames.size();
    };
    return full(scratch, scratchOffsets) && full(rest, restOffsets) &&
           full(stretch, stretchOffsets);
}

FrameList GoldenIdleSheets::stretchFrames(const std::optional<QImage>& stretchSheet,
                                          const FrameList& restFrames) {
    FrameList frames = StudioSheet::cut(stretchSheet, GoldenStretchArt::sheetName());
    // Cells past 20 are dropped so that the recovery frames land at 20 to 23.
    if (frames.size() > std::size_t(stretchCells)) {
        frames.resize(std::size_t(stretchCells));
    }
    if (!restFrames.empty()) {
        // Appends four copies of rest frame 0. With an empty rest list nothing is appended and
        // complete() fails. A stretch sheet with fewer than 20 cells also ends up short of 24.
        frames.insert(frames.end(), frameCount - stretchCells, restFrames.front());
    }
    return frames;
}

GoldenIdleSheets GoldenIdleSheets::fromPictures(const std::optional<QImage>& scratchSheet,
                                                const std::optional<QImage>& restSheet,
                                                const std::optional<QImage>& stretchSheet) {
    GoldenIdleSheets sheets;
    sheets.scratch = StudioSheet::cut(scratchSheet, GoldenScratchArt::sheetName());
    sheets.rest = StudioSheet::cut(restSheet, GoldenRestArt::sheetName());
    // Rest must be cut before stretch, because stretch borrows rest frame 0.
    sheets.stretch = stretchFrames(stretchSheet, sheets.rest);
    sheets.scratchOffsets = alignmentOffsets(sheets.scratch);
    sheets.restOffsets = alignmentOffsets(sheets.rest);
    // The copied rest frames in stretch cells 20 to 23 get ground-only offsets here, not the
    // paw-band offsets that rest frame 0 gets.
    sheets.stretchOffsets = verticalOffsets(sheets.stretch);
    return sheets;
}

std::shared_ptr<const GoldenIdleSheets> GoldenIdleSheets::shared() {
    // An immediately invoked lambda initialises the static once, under C++'s thread-safe
    // static-local rule. Offsets are taken from the holders, not computed here.
    static const std::shared_ptr<const GoldenIdleSheets> sheets = [] {
        auto made = std::make_shared<GoldenIdleSheets>();
        made->scratch = GoldenScratchArt::frames();
        made->scratchOffsets = GoldenScratchArt::offsets();
        made->rest = GoldenRestArt::frames();
        made->restOffsets = GoldenRestArt::offsets();
        made->stretch = GoldenStretchArt::frames();
        made->stretchOffsets = GoldenStretchArt::offsets();
        return std::shared_ptr<const GoldenIdleSheets>(std::move(made));
    }();
    return sheets;
}
