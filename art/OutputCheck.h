#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// Reads the resource folder back and checks it: the manifest (files, frame counts, pixel
// sizes, every frame decodes), loop seams and hand-overs on the canvas, ground lines,
// equal heights, the bed fit, the butterfly's rest frames, the product sheet and the pet
// in each room (where the Home page leaves it free). Writes the review contact sheets on
// the way.
class OutputCheck {
public:
    OutputCheck(QString resourceDir, QString reviewDir, int threads);
    bool run();

    // Mean absolute difference (0..1) of two premultiplied pictures placed on a common
    // canvas at the given top-left offsets, over the pixels where either is visible.
    static double canvasDifference(const QImage& a, QPoint offA, const QImage& b, QPoint offB);
    // Top-left of a puppy frame on the 784 x 524 canvas (y down) by its file and height.
    static QPoint puppyOffset(const QString& file, int height);
    // Pixels that differ (by more than rounding) between two pictures placed on a common
    // canvas at the given top-left offsets: a hand-back frame must be its idle frame.
    static long differingPixels(const QImage& a, QPoint offA, const QImage& b, QPoint offB);

    // What one frame of a pet movie shows, measured on its opaque pixels.
    struct Outline {
        QRect box;          // bounding box; null when the frame is empty
        int runLeft = -1;   // the widest run of neighbouring columns holding the pet
        int runRight = -1;  // (and whatever touches it)
        int edgePixels = 0; // opaque pixels on the frame's outer ring: something is cut
        int runWidth() const { return runRight < 0 ? 0 : runRight - runLeft + 1; }
    };
    static constexpr int kRing = 2;
    static Outline outline(const QImage& img);
    // The first frame of a movie where the pet turns by squashing to a sliver (its widest
    // run narrower than minWidth) or jumps sideways (both ends of the run move more than
    // maxShift the same way from one frame to the next); empty when there is none.
    static QString turnFault(const std::vector<Outline>& frames, int minWidth, int maxShift);
    // Where a prop shows in a frame: the middle of its pixels (those isProp picks out of
    // the opaque ones), or nothing when too few show, for example behind the pet.
    static std::optional<QPointF> propCentre(const QImage& img,
                                             const std::function<bool(QRgb)>& isProp);
    // The first frame where a prop leaves its path: it moves further than maxStep from one
    // frame to the next (maxStep for every frame it was hidden in between); empty when
    // there is none.
    static QString pathFault(const std::vector<std::optional<QPointF>>& path, double maxStep);
    // The idle frame's 760 x 360 rectangle in a puppy movie's own pixels: what the studio's
    // card and the reference exports show of the clip.
    static QRect referenceBox(const QString& file, int height);

private:
    struct Kept {
        std::map<int, QImage> frames;                // full frames needed by the checks
        std::vector<std::pair<int, QImage>> samples; // small frames for the sheet
        int count = 0;
        QSize size;
        std::vector<Outline> outlines;             // per frame
        std::vector<std::optional<QPointF>> props; // per frame, for clips with a tracked prop
    };
    bool readEntry(size_t index, QString* error);
    void fail(const QString& what, const QString& message);
    void checkContinuity();
    void checkFrames();
    void checkProps();
    void checkPlacement();
    void checkShop();
    void checkRooms();
    void writeSheets();

    QString out_;
    QString review_;
    int threads_;
    std::mutex mutex_;
    std::map<QString, Kept> kept_;
    std::vector<QString> failures_;
};
