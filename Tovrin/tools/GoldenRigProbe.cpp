/*
 * Reads a GoldenRigProbe from a rig's idle video body sprite and from the rig's transition
 * uniforms. Frame numbers are found by texture identity, so a number is a position in the list the
 * caller passed, or -1.
 */
#include "tools/GoldenRigProbe.h"

#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenReferenceRig.h"

#include <algorithm>

GoldenRigProbe GoldenRigProbe::of(const GoldenReferenceRig& rig, const FrameList& actionFrames) {
    GoldenRigProbe probe;
    const stage::SpriteNode& sprite = *rig.idleVideoBody;
    // Any shader on the sprite counts as drawing through the blend.
    probe.blended = sprite.shader() != nullptr;
    probe.idleFrame = frameNumber(GoldenIdleVideo::frames(), sprite.texture());
    probe.actionFrame = frameNumber(actionFrames, rig.transitionTexture->textureValue());
    probe.weight = rig.transitionAmount->floatValue();
    probe.alpha = sprite.alpha();
    probe.hidden = sprite.isHidden();
    probe.actionKind = rig.actionKind;
    probe.size = sprite.size();
    probe.position = sprite.position();
    probe.idleOffset = rig.idleOffset;
    return probe;
}

// Returns -1 both for a null texture and for one that is not in the list. If a texture appears
// more than once, its first position is returned.
int GoldenRigProbe::frameNumber(const FrameList& frames, const stage::TexturePtr& texture) {
    if (!texture) {
        return -1;
    }
    const auto found = std::find(frames.begin(), frames.end(), texture);
    return found == frames.end() ? -1 : int(found - frames.begin());
}
