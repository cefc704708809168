/*
 * Drives the reference rig from clip time. Each `show` places the rig, then plays the petting clip
 * if one is active, else the excited clip, else one frame of the idle video. Clicks stamp
 * `pettingAt` or `excitedAt` with the current `elapsed`, and `clockDidAdvance` starts a queued
 * petting once the running one ends.
 */
#include "studio/GoldenReferenceScene.h"

#include "scene/GoldenIdleVideo.h"

#include <algorithm>
#include <cmath>

GoldenReferenceScene::GoldenReferenceScene(QSizeF size)
    : StudioClipScene(size), puppy(std::make_shared<GoldenReferenceRig>()) {
    puppy->body->setSize(528, 352);
    puppy->body->setPosition(0, 0);
    puppy->restingY = 0;
    addChild(puppy);
    show(0);
}

void GoldenReferenceScene::place() {
    puppy->setPosition(size().width() * 0.5, -2.5);
}

bool GoldenReferenceScene::pettingActive(double t) const {
    // An action is active over [start, start + length); a preview flag acts as a start at 0. With
    // `pettingAt` = 10, petting runs for t in [10, 18).
    return (pettingPreview && t < pettingLength) ||
           (pettingAt && *pettingAt <= t && t - *pettingAt < pettingLength);
}

bool GoldenReferenceScene::excitedActive(double t) const {
    return (excitedPreview && t < excitedLength) ||
           (excitedAt && *excitedAt <= t && t - *excitedAt < excitedLength);
}

void GoldenReferenceScene::show(double t) {
    place();
    const bool petting = pettingActive(t);
    const bool excited = excitedActive(t);
    puppy->idleVideoBody->setShader(nullptr);
    if (petting) {
        puppy->playAction(QStringLiteral("petting"), std::nullopt, t);
    } else if (excited) {
        puppy->playAction(QStringLiteral("excited"), std::nullopt, t);
    } else {
        idleStep(t);
    }
}

void GoldenReferenceScene::idleStep(double t) {
    GoldenReferenceRig& rig = *puppy;
    // The idle frame resets the rig's action fields and shows only the idle video body, hiding the
    // sniff and clip bodies.
    rig.newExcitedStart.reset();
    rig.actionKind.clear();
    rig.sniffBody->setAlpha(1);
    rig.idleVideoBody->setAlpha(1);
    rig.sniffBody->setHidden(true);
    rig.body->setHidden(true);
    const double s = rig.drawingScale();
    rig.idleVideoBody->setSize(760 * s, 360 * s);
    rig.idleVideoBody->setPosition(rig.idleVideoBody->position().x(), 2.5 * s + rig.restingY);
    const FrameList& frames = GoldenIdleVideo::frames();
    // Negative times clamp to 0 and the loop is 5 s at 24 frames per second. With t + idleOffset =
    // 2.3, phase = 55.2 and the frame is 55 % frameCount.
    const double phase = std::fmod(std::max(t + rig.idleOffset, 0.0), 5.0) * 24;
    const auto n = static_cast<long long>(phase) % GoldenIdleVideo::frameCount;
    rig.idleVideoBody->setTexture(frames[std::size_t(n)]);
    rig.idleVideoBody->setHidden(false);
}

void GoldenReferenceScene::replay() {
    pettingAt.reset();
    excitedAt.reset();
    pettingQueued = false;
    replayFrom(0);
}

void GoldenReferenceScene::startPetting() {
    // The jump check comes first, so a click during a jump is dropped even when a petting is also
    // running. Only one petting can wait, because the queue is a single flag.
    if (excitedAt && elapsed - *excitedAt < excitedLength) {
        return;
    }
    if (pettingAt && elapsed - *pettingAt < pettingLength) {
        pettingQueued = true;
        return;
    }
    pettingAt = elapsed;
}

void GoldenReferenceScene::startExcited() {
    if (excitedAt && elapsed - *excitedAt < excitedLength) {
        return;
    }
    excitedAt = elapsed;
    // A jump cancels both the running petting and the waiting one.
    pettingAt.reset();
    pettingQueued = false;
}

void GoldenReferenceScene::clockDidAdvance() {
    // The queued petting starts at the first clock step at or after the 8 s mark, taking that
    // step's `elapsed` as its start.
    if (pettingQueued && pettingAt && elapsed - *pettingAt >= pettingLength) {
        puppy->idleVideoBody->setShader(nullptr);
        idleStep(elapsed);
        pettingAt = elapsed;
        pettingQueued = false;
    }
}
