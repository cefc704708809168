#pragma once

#include "scene/FrameSource.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

class GoldenReferenceRig;

// What the golden puppy's clip rig shows at one moment, read from its nodes
// and uniforms: the checks compare these with the clip table's values.
// Frames are identified by the texture objects themselves, so a frame counts
// only when it is the very frame of the source named.
struct GoldenRigProbe {
    // Drawn through the transition shader (a clip, sleep or wake blend).
    bool blended = false;
    // The idle movie frame on the clip sprite (-1 when it shows another picture).
    int idleFrame = -1;
    // The texture in the shader's "u_action" uniform: its frame number in
    // the source the probe was asked about (-1 when it is not one of them).
    int actionFrame = -1;
    // "u_transition": the weight of the action texture.
    float weight = 0;
    double alpha = 0;
    bool hidden = true;
    QString actionKind;
    QSizeF size;
    QPointF position;
    double idleOffset = 0;

    // `actionFrames`: the source the action texture is looked up in.
    static GoldenRigProbe of(const GoldenReferenceRig& rig, const FrameList& actionFrames);
    // The position of `texture` in `frames`, or -1.
    static int frameNumber(const FrameList& frames, const stage::TexturePtr& texture);
};
