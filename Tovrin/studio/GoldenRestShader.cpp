/*
 * Builds the span shader that animates the rest still in the art's 384 × 256 unit space. It
 * rotates the tail region about a pivot by the wag angle, and blends closed-eye pixels into two
 * eye ellipses by the blink amount. `make` returns a program that reads the uniforms once per draw
 * and returns a function for each span. That function samples the master, then reshades only the
 * pixels that the tail's reach or an eye's box can touch, scaling by node alpha where needed.
 */
#include "studio/GoldenRestShader.h"

#include "studio/GoldenRest120Art.h"

#include "platform/stage/ShaderMath.h"
#include "platform/stage/ShaderSpan.h"

#include <algorithm>
#include <cmath>

using stage::shadermath::mix;
using stage::shadermath::smoothstep;

namespace {

constexpr float unitW = float(GoldenRest120Art::unitWidth);
constexpr float unitH = float(GoldenRest120Art::unitHeight);

// The tail region's bounds: x from 249 (its edge never lies further left),
// 54 <= y < 148.
constexpr float tailLeft = 249, tailBottom = 54, tailTop = 148;

// Inclusive bounds in unit space, with y up.
struct Box {
    float left, right, bottom, top;
    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
};

// The points that can show the tail at this swing: the tail region itself
// (where it may be erased) and where its points land once rotated.
Box tailReach(float cosA, float sinA) {
    const float px = float(GoldenRestShader::tailPivot.x());
    const float py = float(GoldenRestShader::tailPivot.y());
    // The box starts as the tail region itself, so pixels where the tail is erased stay covered.
    // Growing it by the four rotated corners bounds the whole rotated rectangle.
    Box box{tailLeft, unitW, tailBottom, tailTop};
    const float xs[2] = {tailLeft, unitW};
    const float ys[2] = {tailBottom, tailTop};
    for (float x : xs) {
        for (float y : ys) {
            // A source point s shows at p = pivot + R(-angle)(s - pivot).
            const float dx = x - px, dy = y - py;
            const float qx = px + cosA * dx + sinA * dy;
            const float qy = py - sinA * dx + cosA * dy;
            box.left = std::min(box.left, qx);
            box.right = std::max(box.right, qx);
            box.bottom = std::min(box.bottom, qy);
            box.top = std::max(box.top, qy);
        }
    }
    // A pixel's bilinear footprint reaches one unit further.
    box.left -= 1;
    box.right += 1;
    box.bottom -= 1;
    box.top += 1;
    return box;
}

} // namespace

float GoldenRestShader::tailShape(float x, float y) {
    // The region's left edge slides from 249 at y ≤ 88 to 260 at y ≥ 120. At y = 104 it is 254.5.
    // The mask is a hard 0 or 1.
    const float edge = mix(249.0f, 260.0f, smoothstep(88.0f, 120.0f, y));
    return (x >= edge && y >= 54.0f && y < 148.0f) ? 1.0f : 0.0f;
}

stage::ShaderPtr GoldenRestShader::make(std::vector<stage::UniformPtr> uniforms) {
    auto program = [](const stage::ShaderInputs& inputs) -> stage::Shader::SpanFunction {
        const float wag = inputs.floatUniform(QStringLiteral("u_wag"));
        const float blink = inputs.floatUniform(QStringLiteral("u_blink"));
        const float alpha = inputs.alpha();
        const stage::Sampler& base = inputs.texture();
        const stage::Sampler& closed = inputs.sampler(QStringLiteral("u_closed"));

        // A wag this close to 0 skips all tail work, so the tail then shows as the master.
        const bool swinging = std::abs(wag) > 0.000001f;
        const float angle = -wag * float(tailSwingFactor);
        const float cosA = std::cos(angle), sinA = std::sin(angle);
        const Box reach = tailReach(cosA, sinA);
        const bool blinking = blink > 0;
        // The closed picture's weight rises between blink 0.25 and 0.95. The open eye is squeezed
        // vertically down to a floor of 0.22, reached at blink 1; blink 0.5 gives 0.61.
        const float closedMix = smoothstep(0.25f, 0.95f, blink);
        const float squeeze = std::max(0.22f, 1.0f - blink * 0.78f);
        // Rows and columns an eye's mask can reach (|q|² < 1.15, y > 168).
        const float eyeHalfW = float(eyeRadii.x()) * 1.0724f + 1;
        const float eyeHalfH = float(eyeRadii.y()) * 1.0724f + 1;

        return [=, &base, &closed](const stage::ShaderSpan& span, uint32_t* out) {
            // The master goes into `out` first. Every later branch either keeps that value, scales
            // it or replaces it.
            base.sampleSpan(span, out);
            // Node alpha becomes 0 to 255. A value of 255 lets untouched pixels keep the master
            // value as sampled.
            const uint32_t scale = uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
            const auto shade = [&](int i) {
                const float x = span.uAt(i) * unitW;
                const float y = span.vAt(i) * unitH;
                const bool nearTail = swinging && reach.contains(x, y);
                const bool nearEye = blinking && y > 168.0f &&
                                     ((std::abs(x - float(openEyes[0].x())) < eyeHalfW &&
                                       std::abs(y - float(openEyes[0].y())) < eyeHalfH) ||
                                      (std::abs(x - float(openEyes[1].x())) < eyeHalfW &&
                                       std::abs(y - float(openEyes[1].y())) < eyeHalfH));
                if (!nearTail && !nearEye) {
                    if (scale != 255) {
                        out[i] = stage::scalePixel(out[i], scale);
                    }
                    return;
                }
                if (nearTail && !nearEye) {
                    // The two common cases of the tail's region without any
                    // arithmetic on colours: untouched, or only the swung tail.
                    const float dx = x - float(tailPivot.x()), dy = y - float(tailPivot.y());
                    // This is the inverse of the rotation in `tailReach`: each output pixel looks
                    // up the source point that rotates onto it.
                    const float sx = float(tailPivot.x()) + cosA * dx - sinA * dy;
                    const float sy = float(tailPivot.y()) + sinA * dx + cosA * dy;
                    const bool fromTail = tailShape(sx, sy) > 0;
                    const bool inTail = tailShape(x, y) > 0;
                    if (!fromTail && !inTail) {
                        if (scale != 255) {
                            out[i] = stage::scalePixel(out[i], scale);
                        }
                        return;
                    }
                    const float jx = (x - float(tailRootCentre.x())) / float(tailRootRadii.x());
                    const float jy = (y - float(tailRootCentre.y())) / float(tailRootRadii.y());
                    // Outside the root ellipse, `attachment` is 0 and `erase` is 1, so the general
                    // formula below reduces to just the swung tail pixel. When no tail lands
                    // there, that pixel is transparent.
                    if (inTail && jx * jx + jy * jy >= 1.20f) {
                        const uint32_t moving =
                            fromTail ? base.samplePacked(sx / unitW, sy / unitH) : 0u;
                        out[i] = scale == 255 ? moving : stage::scalePixel(moving, scale);
                        return;
                    }
                }
                const QVector4D baseColour = stage::unpackPremultiplied(out[i]);
                QVector4D colour = baseColour;
                if (nearTail) {
                    const float dx = x - float(tailPivot.x()), dy = y - float(tailPivot.y());
                    const float sx = float(tailPivot.x()) + cosA * dx - sinA * dy;
                    const float sy = float(tailPivot.y()) + sinA * dx + cosA * dy;
                    QVector4D moving;
                    if (tailShape(sx, sy) > 0) {
                        moving = base.sample(sx / unitW, sy / unitH);
                    }
                    const float jx = (x - float(tailRootCentre.x())) / float(tailRootRadii.x());
                    const float jy = (y - float(tailRootCentre.y())) / float(tailRootRadii.y());
                    // Near the root, `erase` keeps the master. It is 0 for r² ≤ 0.8 and becomes
                    // full at r² ≥ 1.2.
                    const float attachment = 1.0f - smoothstep(0.80f, 1.20f, jx * jx + jy * jy);
                    const float shapeHere = tailShape(x, y);
                    const float erase = shapeHere * (1.0f - attachment);
                    const QVector4D fixed = baseColour * (1.0f - erase);
                    // This is a premultiplied composite that lays the fixed picture over the swung
                    // tail. With `erase` = 1, `fixed` is 0 and the colour is `moving`.
                    colour = fixed + moving * (1.0f - fixed.w());
                    // In this corner of the region outside the tail's shape, opaque master pixels
                    // keep the master colour whatever the swing.
                    if (x < 266.0f && y > 106.0f && baseColour.w() > 0 && shapeHere < 0.5f) {
                        colour = baseColour;
                    }
                }
                if (nearEye) {
                    for (int e = 0; e < 2; ++e) {
                        const float cx = float(openEyes[e].x()), cy = float(openEyes[e].y());
                        const float qx = (x - cx) / float(eyeRadii.x());
                        const float qy = (y - cy) / float(eyeRadii.y());
                        // The mask falls off between q² 0.8 and 1.15 and fades in over y 168 to
                        // 173, so rows at or below 168 never change.
                        const float mask = (1.0f - smoothstep(0.80f, 1.15f, qx * qx + qy * qy)) *
                                           smoothstep(168.0f, 173.0f, y);
                        if (!(mask > 0)) {
                            continue;
                        }
                        // Sampling rows pulled away from the eye's centre by 1 / squeeze shrinks
                        // the open eye toward that centre. With squeeze 0.5, y = cy + 3 reads cy +
                        // 6, kept within rows 170 to 199.
                        const float squeezedY = std::clamp(cy + (y - cy) / squeeze, 170.0f, 199.0f);
                        const QVector4D openEye = base.sample(x / unitW, squeezedY / unitH);
                        const QVector4D closedEye =
                            closed.sample((x - cx + float(closedEyes[e].x())) / unitW,
                                          (y - cy + float(closedEyes[e].y())) / unitH);
                        const QVector4D eye = mix(openEye, closedEye, closedMix);
                        // The blend weight is mask × blink. The second eye's blend applies over
                        // the result of the first.
                        colour = mix(colour, eye, mask * blink);
                    }
                }
                out[i] = stage::packPremultiplied(colour, alpha);
            };
            // Along a row of a sprite that is only scaled and moved, only the
            // pixels in reach of the tail or an eye need more than the master.
            if (span.dv != 0 || span.du == 0 || scale != 255) {
                for (int i = 0; i < span.count; ++i) {
                    shade(i);
                }
                return;
            }
            const float y = span.vAt(0) * unitH;
            // An empty range (`first` = count, `last` = 0) shades nothing and leaves the master as
            // sampled.
            int first = span.count, last = 0;
            const auto include = [&](float left, float right) {
                // This solves u + i·du = x / unitW for i at both edges. With u = 0.5, du = 0.001
                // and left = 249, a ≈ 148.4, so shading starts at 147, clamped to the span. The
                // range runs one pixel before and two after.
                double a = (left / unitW - span.u) / span.du;
                double b = (right / unitW - span.u) / span.du;
                if (a > b) {
                    std::swap(a, b);
                }
                // The tail and eye ranges merge into one. Pixels between them are shaded too, and
                // `shade`'s early exits keep those pixels as the master.
                first = std::min(first, int(std::max(std::floor(a) - 1, 0.0)));
                last = std::max(last, int(std::min(std::ceil(b) + 2, double(span.count))));
            };
            if (swinging && y >= reach.bottom && y <= reach.top) {
                include(reach.left, reach.right);
            }
            for (const QPointF& eye : openEyes) {
                if (blinking && y > 168.0f && std::abs(y - float(eye.y())) < eyeHalfH) {
                    include(float(eye.x()) - eyeHalfW, float(eye.x()) + eyeHalfW);
                }
            }
            for (int i = first; i < last; ++i) {
                shade(i);
            }
        };
    };
    return stage::Shader::makeSpan(program, std::move(uniforms));
}
