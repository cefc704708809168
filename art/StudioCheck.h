#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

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

private:
    QString out_;
    QString review_;
};
