#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <map>
#include <mutex>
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

private:
    struct Kept {
        std::map<int, QImage> frames;                // full frames needed by the checks
        std::vector<std::pair<int, QImage>> samples; // small frames for the sheet
        int count = 0;
        QSize size;
        std::vector<int> lowestRow; // per frame, -1 when empty
    };
    bool readEntry(size_t index, QString* error);
    void fail(const QString& what, const QString& message);
    void checkContinuity();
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
