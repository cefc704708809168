/*
 * Draws the golden puppy as a cross-fade between its idle loop and one action picture on a single
 * sprite, idleVideoBody, whose mix shader weights the idle texture by 1 - w and the action texture
 * by w. update picks one state per call, in priority order: sleep, wake, food, then the first set
 * action flag, and otherwise the plain loop. playAction and the sleep branch time clips from start
 * times they keep across calls. They leave idleOffset so that the loop resumes at the clip's
 * settling frame. The shader reads its weight, action texture and placements from shared uniforms
 * that placeBlendedFrame rewrites on every frame.
 */
#include "scene/GoldenReferenceRig.h"

#include "scene/ClipTransitionTable.h"
#include "scene/FrameSources.h"
#include "scene/GoldenIdleVideo.h"

#include <algorithm>
#include <cmath>

namespace {

float smoothstepWeight(double a) {
    // Smoothstep, 3a² - 2a³: for example, a = 0.5 gives 0.5 and a = 0.25 gives 0.15625.
    return static_cast<float>((3.0 - 2.0 * a) * a * a);
}

QRectF fitRect(const QVector4D& fit) {
    // The vec4 is packed as (width, height, x, y), so it is reordered into QRectF(x, y, width,
    // height), in fractions of the canvas.
    return QRectF(fit.z(), fit.w(), fit.x(), fit.y());
}

// mix(idle, action, u_transition) with each picture in its own rectangle of
// the canvas and transparent outside it: a weighted sum of two placed
// textures, which the renderer draws on its two-texture fast path.
stage::ShaderPtr makeTransitionShader(const std::vector<stage::UniformPtr>& uniforms) {
    auto program = [](const stage::ShaderInputs& inputs) {
        const float w = inputs.floatUniform(QStringLiteral("u_transition"));
        std::vector<stage::Shader::MixLayer> layers;
        layers.push_back({inputs.spriteTexture(),
                          fitRect(inputs.vec4Uniform(QStringLiteral("u_idle_fit"))), 1.0f - w});
        layers.push_back({inputs.textureUniform(QStringLiteral("u_action")),
                          fitRect(inputs.vec4Uniform(QStringLiteral("u_action_fit"))), w});
        return layers;
    };
    return stage::Shader::makeMix(program, uniforms);
}

} // namespace

GoldenReferenceRig::GoldenReferenceRig() {
    const FrameList& idle = GoldenIdleVideo::frames();
    const stage::TexturePtr& still = goldenSeatedStill();

    // body must exist before showIdleLoop below, because drawingScale reads its width.
    body = stage::SpriteNode::create(still, QSizeF(300, 200));
    body->setAnchorPoint(0.5, 0);
    body->setPosition(0, -14);
    sniffBody = stage::SpriteNode::create(still, QSizeF(300, 200));
    sniffBody->setAnchorPoint(0.5, 0);
    sniffBody->setPosition(0, -14);
    sniffBody->setHidden(true);
    idleVideoBody = stage::SpriteNode::create(idle.front());
    idleVideoBody->setAnchorPoint(0.5, 0);
    addChild(body);
    addChild(sniffBody);
    addChild(idleVideoBody);

    // The uniforms are made once and shared with the lazily built shader, so later value changes
    // reach it without rebuilding.
    transitionAmount = stage::Uniform::makeFloat(QStringLiteral("u_transition"), 0.0f);
    transitionTexture = stage::Uniform::makeTexture(QStringLiteral("u_action"), idle.front());
    idleFit = stage::Uniform::makeVec4(QStringLiteral("u_idle_fit"), idleCanvasFit());
    actionFit = stage::Uniform::makeVec4(QStringLiteral("u_action_fit"), idleCanvasFit());

    showIdleLoop(0);
}

QVector4D GoldenReferenceRig::idleCanvasFit() {
    // Places the 760 x 360 idle picture at (12, 82) on the canvas, as fractions of the canvas
    // size.
    return QVector4D(float(760.0 / canvasWidth), float(360.0 / canvasHeight),
                     float(12.0 / canvasWidth), float(82.0 / canvasHeight));
}

QVector4D GoldenReferenceRig::actionCanvasFit(const stage::TexturePtr& texture, bool upperGroup) {
    const double h = texture ? texture->pixelSize().height() : 0;
    // A picture taller than 360 starts at y = 12. Otherwise upper-group clips sit at (12, 82) like
    // the idle picture and others at (14, 90); a null texture gets height 0.
    const bool tall = h > 360;
    const double x = upperGroup ? 12 : 14;
    const double y = tall ? 12 : (upperGroup ? 82 : 90);
    return QVector4D(float(760.0 / canvasWidth), float(h / canvasHeight), float(x / canvasWidth),
                     float(y / canvasHeight));
}

bool GoldenReferenceRig::isUpperGroupClip(const QString& clipName) {
    return clipName == QLatin1String("sniff-walk") || clipName == QLatin1String("look") ||
           clipName == QLatin1String("food");
}

double GoldenReferenceRig::drawingScale() const {
    return body->size().width() / referenceWidth;
}

int GoldenReferenceRig::idleFrameAt(double time) const {
    return GoldenIdleVideo::frameIndex(time + idleOffset);
}

const stage::TexturePtr& GoldenReferenceRig::idleFrame(std::int64_t index) const {
    const FrameList& frames = GoldenIdleVideo::frames();
    const auto count = std::int64_t(frames.size());
    // The double modulo wraps negative indices too: with 120 frames, -1 gives 119 and 121 gives 1.
    return frames[std::size_t(((index % count) + count) % count)];
}

const stage::ShaderPtr& GoldenReferenceRig::scratchTransitionShader() {
    if (!scratchTransitionShader_) {
        scratchTransitionShader_ =
            makeTransitionShader({transitionAmount, transitionTexture, idleFit, actionFit});
    }
    return scratchTransitionShader_;
}

double GoldenReferenceRig::timeToLoopEnd(double time) const {
    // With time + idleOffset at 7.3, the loop is 2.3 s in, so 2.7 s remain.
    return GoldenIdleVideo::loopDuration -
           std::fmod(time + idleOffset, GoldenIdleVideo::loopDuration);
}

void GoldenReferenceRig::placeBlendedFrame(const stage::TexturePtr& idle,
                                           const stage::TexturePtr& action, float weight,
                                           bool upperGroup) {
    const double s = drawingScale();
    // In blended mode the sprite covers the whole canvas, and the fit rectangles place each
    // picture inside it.
    idleVideoBody->setSize(canvasWidth * s, canvasHeight * s);
    idleVideoBody->setPosition(0, -79.5 * s + restingY);
    idleVideoBody->setTexture(idle);
    transitionTexture->setTextureValue(action);
    transitionAmount->setFloatValue(weight);
    // The action fit is recomputed on every frame because frames of one clip can differ in height.
    actionFit->setVec4Value(actionCanvasFit(action, upperGroup));
    idleVideoBody->setShader(scratchTransitionShader());
    idleVideoBody->setAlpha(1);
    idleVideoBody->setHidden(false);
    body->setHidden(true);
    sniffBody->setHidden(true);
}

void GoldenReferenceRig::showIdleLoop(double time) {
    // Clearing the start and the clip name makes the next action start fresh from elapsed 0.
    newExcitedStart.reset();
    actionKind.clear();
    const double s = drawingScale();
    idleVideoBody->setAlpha(1);
    body->setHidden(true);
    sniffBody->setHidden(true);
    // Without a shader the sprite shows only the 760 x 360 idle picture, so it is sized to that
    // picture rather than to the canvas.
    idleVideoBody->setSize(760 * s, 360 * s);
    idleVideoBody->setPosition(idleVideoBody->position().x(), 2.5 * s + restingY);
    idleVideoBody->setTexture(idleFrame(idleFrameAt(time)));
    idleVideoBody->setHidden(false);
    idleVideoBody->setShader(nullptr);
}

void GoldenReferenceRig::wakeStep(double time) {
    // a runs from 0 to 1 over wakeDuration. The held sleep frame's weight falls from 1 to 0 while
    // idle frame 0 fades in.
    const double a = std::clamp((time - *wakeStart) / wakeDuration, 0.0, 1.0);
    const float w = 1.0f - smoothstepWeight(a);
    placeBlendedFrame(idleFrame(0), *wakeTexture, w, true);
    // An offset of -time makes idleFrameAt(time) equal frame 0, so the loop continues from the
    // frame shown under the fade.
    idleOffset = -time;
    // The tolerance lets a time that lands on the end of the blend (30.45 after
    // a wake at 30, say) finish it despite rounding in the subtraction.
    if (a >= 1.0 - 1e-9) {
        wakeStart.reset();
        wakeTexture.reset();
    }
}

void GoldenReferenceRig::showIdle(double time) {
    const auto& table = clipTransitionTable();
    const auto clip = table.constFind(actionKind);
    if (clip != table.constEnd()) {
        // With a settling frame of 40, (40.001 / 24) * 24 floors to 40; the 0.001 keeps rounding
        // from giving 39.
        idleOffset = (double(clip->idle) + 0.001) / 24.0 - time;
    }
    newExcitedStart.reset();
    actionKind.clear();
    idleVideoBody->setShader(nullptr);
    // Leaving sleep this way starts a wake from the sleep picture last handed to the shader.
    if (sleepStart) {
        sleepStart.reset();
        wakeStart = time;
        wakeTexture = transitionTexture->textureValue();
    }
    if (wakePending()) {
        wakeStep(time);
        return;
    }
    showIdleLoop(time);
}

void GoldenReferenceRig::playAction(const QString& clipName, std::optional<double> elapsed,
                                    double time) {
    // Switching clips restarts timing, and so does the first call after the idle loop, which
    // cleared actionKind.
    if (clipName != actionKind) {
        newExcitedStart.reset();
        actionKind = clipName;
    }
    if (!newExcitedStart) {
        newExcitedStart = time;
        // The idle side stays on the frame seen at the clip's start until the body ends.
        scratchEntryIdleFrame = idleFrameAt(time);
    }
    // A caller-given elapsed time, as for food, takes over from the remembered start.
    const double e = elapsed.value_or(time - *newExcitedStart);
    const CookieClipTransition& clip = clipTransition(clipName);
    const FrameList& frames = framesForClip(clipName);
    const bool bodyOver = e >= clip.bodyEnd();
    // Once the body has ended, the idle side switches to the clip's settling frame so the fade out
    // lands on it.
    const stage::TexturePtr& idle = idleFrame(bodyOver ? clip.idle : scratchEntryIdleFrame);
    const std::int64_t frame =
        std::clamp<std::int64_t>(clip.frame(e), 0, std::int64_t(frames.size()) - 1);
    placeBlendedFrame(idle, frames[std::size_t(frame)], clip.blend(e), isUpperGroupClip(clipName));
    if (bodyOver) {
        // Set on every frame of the fade, so the loop picks up at the settling frame once the clip
        // ends.
        idleOffset = (double(clip.idle) + 0.001) / 24.0 - time;
    }
}

void GoldenReferenceRig::update(bool petting, bool excited, bool look, bool sleeping, bool fetching,
                                double time, bool fetchAlternate, bool grooming, bool treats,
                                bool hungry, bool roll, bool bubbles, bool water, bool sniffWalk,
                                std::optional<double> foodElapsed) {
    // Cleared on each update; only the blended paths set the mix shader again.
    idleVideoBody->setShader(nullptr);
    if (sleeping) {
        if (!sleepStart) {
            // The first sleeping update fixes the start and the idle frame to fade from, and
            // cancels any action or wake in progress.
            sleepStart = time;
            scratchEntryIdleFrame = idleFrameAt(time);
            newExcitedStart.reset();
            wakeStart.reset();
        }
        const double e = time - *sleepStart;
        const FrameList& sleep = goldenSleepFrames();
        const double advanced = std::max(std::floor((e - sleepEntry) * 24.0), 0.0);
        // Sleep frames start at 8 and advance at 24 fps once the entry fade has ended, stopping at
        // 119: half a second after the fade, the frame is 8 + 12 = 20.
        const auto frame = std::min<std::int64_t>(std::int64_t(advanced) + 8, 119);
        const double a = std::clamp(e / sleepEntry, 0.0, 1.0);
        placeBlendedFrame(idleFrame(scratchEntryIdleFrame), sleep[std::size_t(frame)],
                          smoothstepWeight(a), true);
        return;
    }
    // The first update after sleep turns the last sleep frame into a wake fade.
    if (sleepStart) {
        sleepStart.reset();
        wakeStart = time;
        wakeTexture = transitionTexture->textureValue();
    }
    if (wakePending()) {
        wakeStep(time);
        return;
    }
    // A meal overrides every action flag.
    if (foodElapsed) {
        playAction(QStringLiteral("food"), foodElapsed, time);
        return;
    }
    const char* clip = nullptr;
    // The first flag set in this order wins: sniffWalk, fetchAlternate, water, bubbles, roll,
    // hungry, treats, petting, grooming, fetching, look, excited.
    if (sniffWalk) {
        clip = "sniff-walk";
    } else if (fetchAlternate) {
        clip = "fetch-alternate";
    } else if (water) {
        clip = "water";
    } else if (bubbles) {
        clip = "bubbles";
    } else if (roll) {
        clip = "roll";
    } else if (hungry) {
        clip = "hungry";
    } else if (treats) {
        clip = "treats";
    } else if (petting) {
        clip = "petting";
    } else if (grooming) {
        clip = "grooming";
    } else if (fetching) {
        clip = "fetching";
    } else if (look) {
        clip = "look";
    } else if (excited) {
        clip = "excited";
    }
    if (!clip) {
        showIdleLoop(time);
        return;
    }
    playAction(QString::fromLatin1(clip), std::nullopt, time);
}
