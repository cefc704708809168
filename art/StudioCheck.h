#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

// Reads the studio's pictures back from the resource folder and checks each against what
// its player expects, measuring through the same cutting library the players use. Each
// check returns its failures (empty when the picture holds) and draws a review picture
// with the lines and boxes it measured.
class StudioCheck {
public:
    StudioCheck(QString resourceDir, QString reviewDir);

    // Runs every check on `threads` threads; returns the failures, each naming its picture.
    // Writes the review sheets into the review folder.
    QStringList run(int threads);

    // The checks, one per picture (or pair of pictures), usable on any picture.
    static QStringList checkLayers(const QImage& picture, QImage* review);
    // The rest loop's master and blink pictures together (the review shows both, and the
    // shader's look at the widest swing and a shut blink).
    static QStringList checkRest(const QImage& master, const QImage& blink, QImage* review);
    // The 4 × 6 sheets; the scratch and stretch sheets are checked against the rest sheet
    // they hand over to.
    // The seated loop is read with the same sheet drawn without its tail (IdleSheets), which
    // shows how much of the wag is seen.
    static QStringList checkSeated(const QImage& sheet, const QImage& withoutTail, QImage* review);
    static QStringList checkRestSheet(const QImage& sheet, QImage* review);
    static QStringList checkScratch(const QImage& sheet, const QImage& rest, QImage* review);
    static QStringList checkStretch(const QImage& sheet, const QImage& rest, QImage* review);
    static QStringList checkGreeting(const QImage& sheet, QImage* review);
    static QStringList checkWalkParts(const QImage& sheet, QImage* review);
    static QStringList checkWalk(const QImage& sheet, QImage* review);
    // The flow atlases against the walk sheet they come from (baked again here).
    static QStringList checkFlows(const QImage& forward, const QImage& backward, const QImage& walk,
                                  QImage* review);

    // Largest difference (OutputCheck::canvasDifference) across the hand-overs the idle
    // schedule makes between frames that do not follow each other in the sheet: no more
    // than a step of the wag between neighbouring frames (about 0.012), where a whole
    // swing of the tail measures 0.025.
    static constexpr double kSeam = 0.02;
    static constexpr double kMatch = 0.02; // frames meant to be the same picture
    // The seated wag: tail pixels every frame shows, and pixels of it that one frame shows
    // where another does not.
    static constexpr int kSeatedTailShown = 600;
    static constexpr int kSeatedTailSwing = 400;

private:
    QString out_;
    QString review_;
};
