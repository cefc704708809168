/*
 * Builds one review picture of clip transitions. rowNames gives the sorted clip names, and
 * sampleOffset turns each clip's timing fields into nine sample times. render gives each row a
 * fresh rig, poses it at those times, and paints each rendered frame as a labelled thumbnail.
 * write prepares the target folder, renders the sheet and saves it as a PNG, returning the first
 * error message. All members are static, and each row builds its own scene and rig, so rows share
 * no animation state.
 */
#include "tools/TransitionReview.h"

#include "platform/media/PictureSequence.h"
#include "scene/ClipTransitionTable.h"
#include "scene/GoldenReferenceRig.h"
#include "tools/ExportSteps.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// Rendered canvas in pixels: exactly four times a thumbnail (196 x 131), so frames shrink without
// distortion.
constexpr QSize kCanvas(784, 524);

// Advances the rig to time t with every flag false and the optional argument empty. render calls
// it before each row's clip and for the last column.
void idleUpdate(GoldenReferenceRig& rig, double t) {
    rig.update(false, false, false, false, false, t, false, false, false, false, false, false,
               false, false, std::nullopt);
}

} // namespace

QStringList TransitionReview::rowNames() {
    QStringList names = clipTransitionTable().keys();
    // Sorting makes row order independent of the order in which the table returns its keys.
    std::sort(names.begin(), names.end());
    return names;
}

double TransitionReview::sampleOffset(const QString& clipName, int k) {
    const CookieClipTransition& clip = clipTransition(clipName);
    const double entry = clip.entry;
    // bodyEnd is where the clip body ends, counted from the start. It is the frame span at 24
    // frames per second, plus the entry time unless the entry moves with the body. Example: first
    // 0, last 48, entry 0.5, not moving gives 2 + 0.5 = 2.5 s.
    const double bodyEnd =
        double(clip.last - clip.first) / 24.0 + (clip.movingEntry ? 0.0 : clip.entry);
    // Columns 0 to 3 cover the start and entry, 4 and 5 the body's end, and 6 and 7 the exit; any
    // other k, column 8 included, lands 0.02 s past the exit. With bodyEnd 2.5 and exit 0.4 those
    // last five are 2.4, 2.5, 2.7, 2.9 and 2.92.
    switch (k) {
    case 0:
        return 0;
    case 1:
        return entry * 0.5;
    case 2:
        return entry;
    case 3:
        return entry + 0.5;
    case 4:
        return bodyEnd - 0.1;
    case 5:
        return bodyEnd;
    case 6:
        return bodyEnd + clip.exit * 0.5;
    case 7:
        return bodyEnd + clip.exit;
    default:
        return (bodyEnd + clip.exit) + 0.02;
    }
}

QString TransitionReview::label(const QString& clipName, int k) {
    char offset[32];
    // An offset of 2.4 prints as "2.40".
    std::snprintf(offset, sizeof offset, "%.2f", sampleOffset(clipName, k));
    return clipName + QStringLiteral(" \u00b7 ") + QString::fromLatin1(offset) +
           QStringLiteral("s");
}

QImage TransitionReview::render() {
    ExportSteps::ensureApplication();
    const QStringList names = rowNames();
    const int n = static_cast<int>(names.size());
    // Nine 196-pixel columns and one 155-pixel row per clip. With no clips the height is zero and
    // the image is null, so it is returned at once.
    QImage sheet(columns * cellWidth, rowHeight * n, QImage::Format_RGBA8888_Premultiplied);
    if (sheet.isNull()) {
        return sheet;
    }
    sheet.fill(QColor::fromRgbF(0.93f, 0.93f, 0.93f, 1.0f));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Every thumbnail shows pictures no other one does.
    ExportSteps::SmallPictureCache smallCache(24ll * 1024 * 1024);
    for (int r = 0; r < n; ++r) {
        const QString& name = names[r];
        // A new scene and rig per row keeps the previous clip's pose from carrying over.
        stage::Scene scene{QSizeF(kCanvas)};
        scene.setBackgroundColor(Qt::transparent);
        auto rig = std::make_shared<GoldenReferenceRig>();
        rig->body->setSize(528, 352);
        rig->restingY = 0;
        // x 392 is half the 784-pixel canvas width, so the rig stands centred.
        rig->setPosition(392, 79.5);
        scene.addChild(rig);
        // Sample 0 sits at 1.25 s, after this idle step, so every sample time below is offset by
        // 1.25.
        idleUpdate(*rig, 1.25);
        const int top = r * rowHeight;
        for (int k = 0; k < columns; ++k) {
            const double t = sampleOffset(name, k) + 1.25;
            // Every column but the last asks the rig to play the clip at time t. The last only
            // idles on at t, showing the return to idle.
            if (k < columns - 1) {
                rig->playAction(name, std::nullopt, t);
            } else {
                idleUpdate(*rig, t);
            }
            const QImage frame = ExportSteps::renderFrame(scene, kCanvas);
            if (frame.isNull()) {
                // One failed frame discards the whole sheet.
                return QImage();
            }
            // The thumbnail fills the bottom 131 pixels of the 155-pixel row, leaving the top 24
            // for the label drawn at labelBaseline.
            const QRect thumbnail(k * cellWidth, top + rowHeight - thumbnailHeight, cellWidth,
                                  thumbnailHeight);
            painter.drawImage(thumbnail, frame);
            painter.drawText(QPointF(k * cellWidth + 4, top + labelBaseline), label(name, k));
        }
    }
    return sheet;
}

std::optional<QString> TransitionReview::write(const QString& path) {
    OutputFolders folders;
    // keep() is reached only after the PNG is written; every earlier return leaves folders without
    // it.
    if (auto error = ExportSteps::prepareFolderOf(path, folders)) {
        return error;
    }
    const QImage sheet = render();
    if (sheet.isNull()) {
        return QStringLiteral("%1: cannot draw the transition review").arg(path);
    }
    QString error;
    if (!media::PictureSequence::writePng(path, sheet, &error)) {
        return error;
    }
    folders.keep();
    return std::nullopt;
}
