#pragma once

#include "Pose.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>

class Puppet;
class QPainter;

// One movie or picture sequence as a script: the pet's pose and the props for every
// frame, and where the pet's root stands in the picture.
struct ClipScript {
    QString file; // path in the resource folder; "%03d" marks a picture sequence
    int frames = 0;
    QSize size;
    QPointF origin;   // picture pixel (y down) of the pet's root
    double scale = 1; // picture pixels per puppet unit
    bool kitten = false;
    std::function<Pose(int)> pose;
    // Props behind (front false) and in front of (front true) the pet.
    std::function<void(QPainter&, int, const Puppet&, const Pose&, bool)> props;

    // A clip's exit into a looping clip: the `blend` frames before `last` ease from p
    // into the loop so that frame `last` is loop frame `loopFrame`; from `last` on the
    // frames are the loop's, one for one.
    static Pose exitToLoop(const Pose& p, int f, int last, int loopFrame, int blend, int loopLength,
                           const std::function<Pose(double)>& loop);

    bool isSequence() const { return file.contains('%'); }
    QString framePath(int frame) const;
    QImage render(const Puppet& puppet, int frame) const;
};
