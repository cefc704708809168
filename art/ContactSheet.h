#pragma once

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// A review sheet: frames in a grid on a light checkered ground, each labelled with its
// number. Drawn on the main thread (it uses fonts).
class ContactSheet {
public:
    static QImage make(const QString& title, const std::vector<std::pair<int, QImage>>& frames,
                       int columns = 4, int cellWidth = 300,
                       const std::vector<QString>& labels = {});
    // Sixteen evenly spaced frame numbers of a clip of n frames, first and last included.
    static std::vector<int> sampleFrames(int n);
};
