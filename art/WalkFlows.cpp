/*
 * Draws the walk sheet, saves it through the caller's Save, reads the saved file back from folder
 * and bakes a forward and then a backward flow atlas from it, saving each in turn. The first
 * failure stops the run and returns false, leaving its message in error.
 */
#include "WalkFlows.h"

#include "WalkArt.h"

#include "platform/media/OpticalFlow.h"
#include "studio/cutting/FlowAtlas.h"
#include "studio/cutting/SheetCells.h"

#include <QImageReader>

QImage WalkFlows::bake(const QImage& walkSheet, bool forward, QString* error) {
    const std::vector<QImage> frames =
        SheetCells::cut(walkSheet, FlowAtlas::kColumns, FlowAtlas::kRows);
    return FlowAtlas::bake(frames,
                           forward ? FlowAtlas::Direction::Forward : FlowAtlas::Direction::Backward,
                           media::OpticalFlow::compute, error);
}

bool WalkFlows::write(const QString& folder, const Save& save, QString* error) {
    const QString sheetFile = QStringLiteral("GoldenPuppyWalk.png");
    if (!save(WalkArt::walk(), sheetFile, error)) {
        return false;
    }
    // The read goes through folder, so save must have written sheetFile into that same folder.
    QImageReader reader(folder + "/" + sheetFile);
    const QImage sheet = reader.read();
    if (sheet.isNull()) {
        *error = sheetFile + ": " + reader.errorString();
        return false;
    }
    for (bool forward : {true, false}) {
        const QImage atlas = bake(sheet, forward, error);
        const QString file = FlowAtlas::name(forward ? FlowAtlas::Direction::Forward
                                                     : FlowAtlas::Direction::Backward) +
                             QStringLiteral(".png");
        // A null atlas means bake failed, and its message is already in error.
        if (atlas.isNull() || !save(atlas, file, error)) {
            return false;
        }
    }
    return true;
}
