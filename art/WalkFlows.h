#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The walk sheet and its two flow atlases. The atlases are computed from the sheet as
// read back from its file, cut as the studio cuts it, through the same baking routine as
// the studio's flow baker, so the baker writes them again byte for byte.
class WalkFlows {
public:
    using Save = std::function<bool(const QImage& picture, const QString& file, QString* error)>;
    // Draws and saves "GoldenPuppyWalk.png" into `folder`, then the two atlases.
    static bool write(const QString& folder, const Save& save, QString* error);
    // The atlas of one direction (FlowAtlas::Direction) from a walk sheet.
    static QImage bake(const QImage& walkSheet, bool forward, QString* error);
};
