#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The contact sheet of the golden puppy's clip hand-offs: one row per clip of
// the clip table (in name order), nine thumbnails per row rendered from a
// real clip rig at the clip's start, through its entry blend, around the end
// of its body, through its exit and just after its return to idle, each
// labelled with the clip and the sample's offset.
class TransitionReview {
public:
    TransitionReview() = delete;

    static constexpr int columns = 9;
    static constexpr int cellWidth = 196;
    static constexpr int thumbnailHeight = 131;
    static constexpr int rowHeight = 155;
    static constexpr int labelBaseline = 20; // below the row's top edge

    // The clip names in row order.
    static QStringList rowNames();
    // Sample k's offset in seconds from the clip's start.
    static double sampleOffset(const QString& clipName, int k);
    // The label of sample k: "<clip> · <offset with two decimals>s".
    static QString label(const QString& clipName, int k);
    // The whole sheet; a null picture when it cannot be made.
    static QImage render();
    // Renders the sheet and writes it as one PNG at `path` (its folder is
    // made first); the error, or nothing.
    static std::optional<QString> write(const QString& path);
};
