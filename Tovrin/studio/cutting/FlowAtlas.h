#pragma once

#include "platform/media/FlowField.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The walk's flow atlases: the optical flow between each pair of neighbouring walk
// frames, eight cells of the frame's size W by H in a 4W by 2H opaque picture (cell u in
// column u mod 4 and row u div 4, rows from the top). A cell's pixel holds the flow
// vector (dx, dy) in pixels, x right and y down: R = int((dx / 384 + 0.5) × 255),
// G = int((−dy / 384 + 0.5) × 255), both in single precision and clamped to 0..255,
// B = 128, A = 255. The art generator writes the bundled atlases and the baker writes
// them again through these functions, so both give the same bytes.
class FlowAtlas {
public:
    enum class Direction { Forward, Backward };
    static constexpr int kPairs = 8;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;

    // "GoldenWalkFlowForward" or "GoldenWalkFlowBackward" (the resource name, no extension).
    static QString name(Direction direction);
    // The frames of pair u, {from, to}: the flow runs from `from` to `to`. Forward cell u
    // flows from frame (u + 1) mod n into frame u, backward cell u the other way.
    static std::pair<int, int> pair(Direction direction, int u, int frameCount = kPairs);

    // A walk frame flattened onto a grey of 0.5 (byte 128), opaque: the flow is computed
    // between flattened frames. Exact integer compositing, so any caller gets the same bytes.
    static QImage flattenOnGrey(const QImage& frame);

    // One vector's pixel. Non-finite components count as 0; huge ones saturate.
    static QRgb encode(float dx, float dy);
    // A whole field as one cell of its size.
    static QImage encodeCell(const media::FlowField& field);
    // The atlas of eight cells of one size, or a null picture when they are not that.
    static QImage assemble(const std::vector<QImage>& cells);
    // The cells of an atlas picture of size `atlas`, in pair order (the sheet rule with
    // 4 columns and 2 rows).
    static std::vector<QRect> cells(QSize atlas);

    // The optical flow from one picture to another of the same size (media::OpticalFlow's
    // compute, given by the caller so this library needs no flow engine).
    using FlowFunction = std::function<std::optional<media::FlowField>(
        const QImage& from, const QImage& to, QString* error)>;
    // Sees each pair's field as it is computed, u from 0 to 7.
    using PairObserver = std::function<void(int u, const media::FlowField& field)>;
    // One direction's atlas from the first eight walk frames: each flattened onto grey,
    // each pair's flow encoded into its cell. A null picture, with `error` set, when there
    // are fewer than eight frames, they differ in size, or a flow fails or comes back
    // another size.
    static QImage bake(const std::vector<QImage>& frames, Direction direction,
                       const FlowFunction& flow, QString* error,
                       const PairObserver& onPair = nullptr);
};
