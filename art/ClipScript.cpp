/*
 * Turns a ClipScript into pictures: framePath names a sequence frame, render draws one frame's
 * pose with its props, and exitToLoop blends a clip's end into a loop.
 */
#include "ClipScript.h"

#include "Motion.h"
#include "Puppet.h"

#include <QPainter>

QString ClipScript::framePath(int frame) const {
    if (!isSequence()) {
        return file;
    }
    // file serves as the printf format: "a/%03d.png" with frame 7 gives "a/007.png".
    return QString::asprintf(file.toUtf8().constData(), frame);
}

QImage ClipScript::render(const Puppet& puppet, int frame) const {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(QTransform(scale, 0, 0, -scale, origin.x(), origin.y()));
    const QTransform base = p.transform();
    Pose pose = this->pose(frame);
    if (props) {
        props(p, frame, puppet, pose, false);
        // The transform is reset after the back props, so a transform they leave behind cannot
        // move the pet.
        p.setTransform(base);
    }
    puppet.draw(p, pose);
    if (props) {
        p.setTransform(base);
        props(p, frame, puppet, pose, true);
    }
    p.end();
    return img;
}

Pose ClipScript::exitToLoop(const Pose& p, int f, int last, int loopFrame, int blend,
                            int loopLength, const std::function<Pose(double)>& loop) {
    if (f >= last) {
        return loop(motion::wrap(loopFrame + f - last, loopLength));
    }
    // Example: last 40, blend 8 and f 36 give t 0.5, mixing p with loop frame loopFrame - 4 at
    // smooth(0.5). Any f of 32 or less returns p.
    double t = double(f - (last - blend)) / blend;
    if (t <= 0) {
        return p;
    }
    return Pose::mix(p, loop(motion::wrap(loopFrame - (last - f), loopLength)), motion::smooth(t));
}
