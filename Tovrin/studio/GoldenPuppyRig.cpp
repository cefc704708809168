/*
 * Builds the puppy portrait node from its body and tail layers and poses it each frame. The
 * constructor sizes the body to 160 points high and the tail to 46, puts the tail behind the body,
 * and installs the eyelid shader bound to the eyelids uniform. pose() sets the tail's turn, the
 * uniform's value and a fresh warp grid. It uses the wake-stretch functions when given a wake time
 * and the idle loop otherwise. The shader reads the uniform on each draw and closes each eye by
 * blending fur over it, then drawing a lash line.
 */
#include "studio/GoldenPuppyRig.h"

#include "studio/GoldenPuppyAnimation.h"
#include "studio/GoldenWakeStretch.h"
#include "studio/StudioTiming.h"

#include "platform/stage/ShaderMath.h"
#include "platform/stage/WarpGeometryGrid.h"

#include <cmath>

using stage::shadermath::mix;
using stage::shadermath::smoothstep;

namespace {

// Returns (columns + 1) × (rows + 1) unit points, row by row with v rising and u running left to
// right; for 8 × 12 that is 117 points.
std::vector<QVector2D> gridPoints(int columns, int rows) {
    std::vector<QVector2D> points;
    points.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int i = 0; i <= rows; ++i) {
        for (int k = 0; k <= columns; ++k) {
            points.emplace_back(static_cast<float>(k) / static_cast<float>(columns),
                                static_cast<float>(i) / static_cast<float>(rows));
        }
    }
    return points;
}

// The lid line's colour.
const QVector4D lashColour(0.22f, 0.12f, 0.055f, 1.0f);

} // namespace

GoldenPuppyRig::GoldenPuppyRig() : GoldenPuppyRig(GoldenPuppyAnimation::layers()) {}

GoldenPuppyRig::GoldenPuppyRig(const std::vector<stage::TexturePtr>& layers)
    : body(stage::SpriteNode::create()), tail(stage::SpriteNode::create()),
      mesh(gridPoints(columns, rows)),
      eyelids(stage::Uniform::makeFloat(QStringLiteral("u_blink"), 0)) {
    // With any other count, neither node is attached, textured or shaded, so the rig draws
    // nothing, though the mesh and the uniform still exist.
    if (layers.size() != 2) {
        return;
    }
    const stage::TexturePtr& bodyPicture = layers[0];
    const stage::TexturePtr& tailPicture = layers[1];
    body->setTexture(bodyPicture);
    const QSizeF bodySize = bodyPicture->size();
    // The width follows the picture's aspect ratio at a fixed height. For example, a 300 × 400
    // body becomes 120 × 160.
    body->setSize(bodySize.width() * 160 / bodySize.height(), 160);
    body->setAnchorPoint(0.5, 0);
    addChild(body);
    tail->setTexture(tailPicture);
    const QSizeF tailSize = tailPicture->size();
    tail->setSize(tailSize.width() * 46 / tailSize.height(), 46);
    // Anchored near its base so that setZRotation turns it about that point. It sits at x = 0.34
    // of the body's width and y = 29 from the rig's origin.
    tail->setAnchorPoint(0.12, 0.12);
    tail->setPosition(body->size().width() * 0.34, 29);
    tail->setZPosition(-1); // behind the body
    addChild(tail);
    body->setShader(eyelidShader(eyelids));
}

void GoldenPuppyRig::pose(std::optional<double> wakeTime, double time) {
    double wag = GoldenPuppyAnimation::tailAngle(time);
    // The ramp's input runs from 0 at 4.7 s to 1 at 5.5 s. For example, at 5.1 s the input is 0.5,
    // and from 5.5 s on the wag is zero.
    if (wakeTime) {
        // The wag fades out over the wake's last 0.8 s.
        wag *= 1 - StudioTiming::smoothStep((*wakeTime - 4.7) / 0.8);
    }
    tail->setZRotation(wag);
    // While waking, the wake's lid closure replaces the idle blink.
    eyelids->setFloatValue(static_cast<float>(wakeTime ? GoldenWakeStretch::lidClosure(*wakeTime)
                                                       : GoldenPuppyAnimation::blinkAmount(time)));
    std::vector<QPointF> sources;
    std::vector<QPointF> destinations;
    sources.reserve(mesh.size());
    destinations.reserve(mesh.size());
    // The sources are the fixed grid and the destinations are the grid plus the offset, so a new
    // warp is built on every call.
    for (const QVector2D& point : mesh) {
        const QVector2D offset =
            wakeTime ? GoldenWakeStretch::stretchOffset(point.x(), point.y(), *wakeTime)
                     : GoldenPuppyAnimation::breathingOffset(point.x(), point.y(), time);
        sources.push_back(point.toPointF());
        destinations.push_back((point + offset).toPointF());
    }
    body->setWarpGeometry(std::make_shared<stage::WarpGeometryGrid>(
        columns, rows, std::move(sources), std::move(destinations)));
}

stage::ShaderPtr GoldenPuppyRig::eyelidShader(const stage::UniformPtr& blink) {
    // The outer function runs per draw and reads the uniform and alpha once. The span function it
    // returns captures those values by copy and the sampler by reference.
    auto program = [](const stage::ShaderInputs& inputs) -> stage::Shader::SpanFunction {
        const float amount = inputs.floatUniform(QStringLiteral("u_blink"));
        const float alpha = inputs.alpha();
        const stage::Sampler& picture = inputs.texture();
        // Below 0.001 the eyes are left alone, and pixels only receive the node's alpha.
        const bool closing = amount > 0.001f;
        // edge is the lid's lower boundary in eye units, since covered rises where qy exceeds it.
        // It falls from 1 when open to −1.15 at amount 1, so the lid covers the eye from the top
        // down and covers all of it a little before full closure.
        const float edge = 1.0f - 2.15f * amount;
        // The lash line appears only over the last 15% of closure.
        const float lash = smoothstep(0.85f, 1.0f, amount);
        return
            [&picture, alpha, closing, edge, lash](const stage::ShaderSpan& span, uint32_t* out) {
                picture.sampleSpan(span, out);
                // The alpha is converted to 0–255 for scalePixel. At 255 no scaling is needed, so
                // that loop is skipped.
                const auto scale = static_cast<uint32_t>(std::lround(alpha * 255.0f));
                if (!closing) {
                    if (scale != 255) {
                        for (int i = 0; i < span.count; ++i) {
                            out[i] = stage::scalePixel(out[i], scale);
                        }
                    }
                    return;
                }
                for (int i = 0; i < span.count; ++i) {
                    const float u = span.uAt(i), v = span.vAt(i);
                    QVector4D colour;
                    bool changed = false;
                    for (const QVector2D& centre : eyeCentres) {
                        const float qx = (u - centre.x()) / eyeRadii.x();
                        const float qy = (v - centre.y()) / eyeRadii.y();
                        const float qq = qx * qx + qy * qy;
                        // qq is the pixel's squared elliptical distance from this eye's centre,
                        // where 1 is the eye's rim.
                        if (qq >= 1.0f) {
                            continue; // outside this eye nothing changes
                        }
                        // Unpacked only once per pixel, so where both ellipses cover a pixel, the
                        // second eye blends onto the first eye's result.
                        if (!changed) {
                            colour = stage::unpackPremultiplied(out[i]);
                            changed = true;
                        }
                        // area fades the effect to 0 across the outer band 0.9 ≤ qq < 1, which
                        // softens the rim.
                        const float area = 1.0f - smoothstep(0.90f, 1.0f, qq);
                        const float covered = smoothstep(edge - 0.04f, edge + 0.04f, qy) * area;
                        // The coat just above the eye, in the same column.
                        const QVector4D fur = picture.sample(u, centre.y() + 1.4f * eyeRadii.y());
                        // The fur sample is taken 1.4 semi-axes above the eye's centre in the same
                        // column, which is outside the ellipse.
                        colour = mix(colour, fur, covered);
                        // curve places the lid line a little below the centre and bends it up
                        // toward the sides: qy = −0.06 at qx = 0 and 0.12 at qx = ±1. Pixels
                        // within 0.035 of the curve are full lash, fading out by 0.09.
                        const float curve = -0.06f + 0.18f * qx * qx;
                        const float line =
                            (1.0f - smoothstep(0.035f, 0.09f, std::abs(qy - curve))) * area * lash;
                        // The lash colour goes only into the colour channels; the unpacked alpha
                        // is kept.
                        const float a = colour.w();
                        colour = QVector4D(mix(colour.x(), lashColour.x(), line),
                                           mix(colour.y(), lashColour.y(), line),
                                           mix(colour.z(), lashColour.z(), line), a);
                    }
                    if (changed) {
                        // packPremultiplied applies the node's alpha here, which is why only the
                        // untouched branch calls scalePixel.
                        out[i] = stage::packPremultiplied(colour, alpha);
                    } else if (scale != 255) {
                        out[i] = stage::scalePixel(out[i], scale);
                    }
                }
            };
    };
    // The blink uniform is passed together with the program so that inputs.floatUniform can find
    // "u_blink".
    return stage::Shader::makeSpan(program, {blink});
}
