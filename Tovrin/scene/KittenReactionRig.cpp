#include "scene/KittenReactionRig.h"

#include "scene/FrameSources.h"
#include "scene/KittenIdleVideo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::array<KittenReactionRig::Timing, KittenReactionRig::kindCount> timings{{
    {192, false, 0.55, 180, 74}, // scratch
    {192, false, 0.55, 180, 10}, // yarn
    {192, false, 0.55, 180, 12}, // self-play
    {190, true, 0.4, 178, 12},   // treat
    {185, true, 0.4, 173, 99},   // tail chase
    {202, true, 0.4, 178, 113},  // water
    {192, true, 0.4, 180, 12},   // yawn
    {192, true, 0.4, 180, 12},   // chin
    {192, true, 0.4, -1, 0},     // sleep: never re-phases
}};

// The order in which a new rig fills the kitten sources.
constexpr std::array<int, KittenReactionRig::kindCount> fillOrder{0, 1, 2, 3, 4, 5, 8, 7, 6};

std::int64_t wholeFrames(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * 24.0));
}

} // namespace

const KittenReactionRig::Timing& KittenReactionRig::timing(std::int64_t kind) {
    if (kind < 0 || kind >= kindCount) {
        qFatal("Kitten rig: no action of kind %lld", static_cast<long long>(kind));
    }
    return timings[std::size_t(kind)];
}

std::int64_t KittenReactionRig::treatFrameIndex(double t) {
    return std::clamp<std::int64_t>(wholeFrames(t - 0.4), 0, treatFrameCount - 1);
}

double KittenReactionRig::idleAlignmentDelay(bool tailChase, double time) const {
    const double loopTime = time + idleOffset;
    const double p = loopTime >= 0 ? std::fmod(loopTime, 5.0) : 0.0;
    const double alignmentFrame = tailChase ? 65.0 : 60.0;
    const double a = alignmentFrame * 5.0 / 119.0;
    return std::fmod(a - p + 5.0, 5.0);
}

namespace {

// A flow channel holds a displacement in texture coordinates: byte 128 is no
// displacement, each step 128 / 640 / 255 of the texture.
inline float flowOffset(float channelByte) {
    return (channelByte - 128.0f) / 255.0f * (128.0f / 640.0f);
}

// A premultiplied ARGB32 picture sampled bilinearly in texture coordinates
// (y up, pixel centres, clamped at the edges), without the per-sample packing
// of the general sampler: the entry warp samples two pictures per pixel.
class PictureSampler {
public:
    explicit PictureSampler(const stage::TexturePtr& texture) {
        if (texture && !texture->isEmpty()) {
            image_ = texture->image();
            bits_ = image_.constBits();
            stride_ = image_.bytesPerLine();
            width_ = image_.width();
            height_ = image_.height();
        }
    }

    QVector4D sample(float u, float v) const {
        if (!bits_) {
            return QVector4D();
        }
        const float x = std::clamp(u * width_ - 0.5f, 0.0f, float(width_ - 1));
        const float y = std::clamp((1.0f - v) * height_ - 0.5f, 0.0f, float(height_ - 1));
        const int x0 = int(x);
        const int y0 = int(y);
        const int x1 = std::min(x0 + 1, width_ - 1);
        const int y1 = std::min(y0 + 1, height_ - 1);
        const auto* row0 = reinterpret_cast<const quint32*>(bits_ + y0 * stride_);
        const auto* row1 = reinterpret_cast<const quint32*>(bits_ + y1 * stride_);
        const quint32 p00 = row0[x0], p10 = row0[x1], p01 = row1[x0], p11 = row1[x1];
        if ((p00 | p10 | p01 | p11) == 0) {
            return QVector4D(); // transparent everywhere around: most of the picture
        }
        // Weights in 1/256 steps, two channels at a time (0x00AA00GG, 0x00RR00BB).
        const quint32 fx = quint32((x - float(x0)) * 256.0f + 0.5f);
        const quint32 fy = quint32((y - float(y0)) * 256.0f + 0.5f);
        const auto lerp = [](quint32 a, quint32 b, quint32 t) {
            const quint32 ag = (((a >> 8) & 0x00ff00ff) * (256 - t) + ((b >> 8) & 0x00ff00ff) * t);
            const quint32 rb = ((a & 0x00ff00ff) * (256 - t) + (b & 0x00ff00ff) * t) >> 8;
            return (ag & 0xff00ff00) | (rb & 0x00ff00ff);
        };
        const quint32 p = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
        constexpr float k = 1.0f / 255.0f;
        return QVector4D(float((p >> 16) & 0xff) * k, float((p >> 8) & 0xff) * k,
                         float(p & 0xff) * k, float(p >> 24) * k);
    }

private:
    QImage image_;
    const uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;
};

constexpr int coverageCells = 64;

// A flow picture decoded once into displacements, sampled bilinearly like a texture.
struct FlowField {
    quint64 textureId = 0;
    int width = 0;
    int height = 0;
    std::vector<float> dx; // rows from the top
    std::vector<float> dy;
    float maxOffset = 0; // largest displacement in either direction
    // Per output cell (Coverage::cells squared, y up): the largest displacement
    // that the left (entry) and right (action) halves give any pixel of the cell.
    std::vector<float> entryReach;
    std::vector<float> actionReach;

    void load(const stage::TexturePtr& texture) {
        const quint64 id = texture ? texture->uniqueId() : 0;
        if (id == textureId && (width > 0 || id == 0)) {
            return;
        }
        textureId = id;
        width = height = 0;
        dx.clear();
        dy.clear();
        maxOffset = 0;
        if (!texture || texture->isEmpty()) {
            return;
        }
        const QImage image = texture->image().convertToFormat(QImage::Format_ARGB32);
        width = image.width();
        height = image.height();
        dx.resize(std::size_t(width) * height);
        dy.resize(dx.size());
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                dx[std::size_t(y) * width + x] = flowOffset(float(qRed(row[x])));
                dy[std::size_t(y) * width + x] = flowOffset(float(qGreen(row[x])));
                maxOffset = std::max({maxOffset, std::abs(dx[std::size_t(y) * width + x]),
                                      std::abs(dy[std::size_t(y) * width + x])});
            }
        }
        entryReach = cellReach(0.0f);
        actionReach = cellReach(0.5f);
        buildTable();
    }

    // Both halves' displacements sampled once per table cell over the output
    // sprite (y up): entry x, entry y, action x, action y. The flow pictures
    // are coarse (a quarter of the sprite's resolution), so a table at half
    // the sprite's resolution keeps the warp well under a pixel of the exact
    // bilinear lookup while sparing two lookups per pixel.
    static constexpr int tableSize = 256;
    std::vector<float> table;

    void buildTable() {
        table.assign(std::size_t(tableSize) * tableSize * 4, 0.0f);
        for (int ty = 0; ty < tableSize; ++ty) {
            const float v = (float(ty) + 0.5f) / tableSize;
            for (int tx = 0; tx < tableSize; ++tx) {
                const float u = (float(tx) + 0.5f) / tableSize;
                float* cell = &table[(std::size_t(ty) * tableSize + tx) * 4];
                sample(0.5f * u, v, cell[0], cell[1]);
                sample(0.5f + 0.5f * u, v, cell[2], cell[3]);
            }
        }
    }

    // For each output cell, the largest displacement read for it from the half
    // of the flow picture that starts at `halfStart` (0 or 0.5).
    std::vector<float> cellReach(float halfStart) const;

    // The displacement at texture coordinate (u, v); none without a flow picture.
    void sample(float u, float v, float& outX, float& outY) const {
        if (width == 0) {
            outX = outY = 0;
            return;
        }
        const float x = std::clamp(u * width - 0.5f, 0.0f, float(width - 1));
        const float y = std::clamp((1.0f - v) * height - 0.5f, 0.0f, float(height - 1));
        const int x0 = int(x);
        const int y0 = int(y);
        const int x1 = std::min(x0 + 1, width - 1);
        const int y1 = std::min(y0 + 1, height - 1);
        const float fx = x - float(x0);
        const float fy = y - float(y0);
        const std::size_t i00 = std::size_t(y0) * width + x0, i10 = std::size_t(y0) * width + x1;
        const std::size_t i01 = std::size_t(y1) * width + x0, i11 = std::size_t(y1) * width + x1;
        outX = (dx[i00] * (1 - fx) + dx[i10] * fx) * (1 - fy) +
               (dx[i01] * (1 - fx) + dx[i11] * fx) * fy;
        outY = (dy[i00] * (1 - fx) + dy[i10] * fx) * (1 - fy) +
               (dy[i01] * (1 - fx) + dy[i11] * fx) * fy;
    }
};

std::vector<float> FlowField::cellReach(float halfStart) const {
    std::vector<float> reach(std::size_t(coverageCells * coverageCells), 0.0f);
    if (width == 0) {
        return reach;
    }
    for (int cy = 0; cy < coverageCells; ++cy) {
        // Output v of the cell, and the flow rows (from the top) it reads, with
        // one row more each side for the bilinear footprint.
        const float v0 = float(cy) / coverageCells;
        const float v1 = float(cy + 1) / coverageCells;
        const int top = std::max(0, int(std::floor((1.0f - v1) * height - 0.5f)) - 1);
        const int bottom = std::min(height - 1, int(std::ceil((1.0f - v0) * height - 0.5f)) + 1);
        for (int cx = 0; cx < coverageCells; ++cx) {
            const float u0 = halfStart + 0.5f * float(cx) / coverageCells;
            const float u1 = halfStart + 0.5f * float(cx + 1) / coverageCells;
            const int left = std::max(0, int(std::floor(u0 * width - 0.5f)) - 1);
            const int right = std::min(width - 1, int(std::ceil(u1 * width - 0.5f)) + 1);
            float most = 0;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    const std::size_t i = std::size_t(y) * width + x;
                    most = std::max({most, std::abs(dx[i]), std::abs(dy[i])});
                }
            }
            reach[std::size_t(cy) * coverageCells + cx] = most;
        }
    }
    return reach;
}

// Which cells of a picture (a grid over texture coordinates) hold any visible
// pixel. Lets the entry warp skip the parts of the sprite that no displaced
// sample can reach, which for a pet on a transparent canvas is most of it.
class Coverage {
public:
    static constexpr int cells = coverageCells;

    void load(const stage::TexturePtr& texture) {
        const quint64 id = texture ? texture->uniqueId() : 0;
        if (id == textureId_ && !covered_.empty()) {
            return;
        }
        textureId_ = id;
        covered_.assign(cells * cells, 0);
        if (!texture || texture->isEmpty()) {
            sum();
            return;
        }
        const QImage image = texture->image();
        const int w = image.width();
        const int h = image.height();
        std::vector<int> column(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x) {
            column[std::size_t(x)] = std::min(cells - 1, x * cells / w);
        }
        for (int y = 0; y < h; ++y) {
            // Rows from the top; cells count from the bottom (y up).
            const int cy = std::min(cells - 1, (h - 1 - y) * cells / h);
            unsigned char* cellRow = &covered_[std::size_t(cy) * cells];
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (row[x] != 0) {
                    cellRow[column[std::size_t(x)]] = 1;
                }
            }
        }
        sum();
    }

    // Whether any covered cell lies within `radius` (texture coordinates) of
    // cell (cx, cy), one cell more for the bilinear footprint.
    bool reaches(int cx, int cy, float radius) const {
        const int r = int(std::ceil(radius * cells)) + 1;
        const int x0 = std::max(0, cx - r), x1 = std::min(cells, cx + r + 1);
        const int y0 = std::max(0, cy - r), y1 = std::min(cells, cy + r + 1);
        const auto at = [this](int x, int y) { return sums_[std::size_t(y) * (cells + 1) + x]; };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
    }

private:
    void sum() {
        sums_.assign(std::size_t((cells + 1) * (cells + 1)), 0);
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                sums_[std::size_t(y + 1) * (cells + 1) + x + 1] =
                    covered_[std::size_t(y) * cells + x] +
                    sums_[std::size_t(y) * (cells + 1) + x + 1] +
                    sums_[std::size_t(y + 1) * (cells + 1) + x] -
                    sums_[std::size_t(y) * (cells + 1) + x];
            }
        }
    }

    quint64 textureId_ = ~quint64(0);
    std::vector<unsigned char> covered_;
    std::vector<int> sums_; // summed-area table of covered_
};

// Warps the entry picture forward along the left half of the flow picture and
// the action frame back along the right half, and cross-fades the two:
//   idle   = u_texture at (x, y) - u_blend * flow(0.5 x, y)
//   action = u_action  at (x, y) - (1 - u_blend) * flow(0.5 + 0.5 x, y)
//   output = mix(idle, action, u_blend) * alpha
stage::ShaderPtr makeEntryShader(const stage::UniformPtr& blend, const stage::UniformPtr& action,
                                 const stage::UniformPtr& flow) {
    struct State {
        FlowField field;
        Coverage entryCoverage;
        Coverage actionCoverage;
    };
    auto state = std::make_shared<State>();
    auto program = [state](const stage::ShaderInputs& inputs) -> stage::Shader::SpanFunction {
        const stage::TexturePtr entryTexture = inputs.spriteTexture();
        const stage::TexturePtr actionTexture = inputs.textureUniform(QStringLiteral("u_action"));
        state->field.load(inputs.textureUniform(QStringLiteral("u_flow")));
        state->entryCoverage.load(entryTexture);
        state->actionCoverage.load(actionTexture);
        const float w = inputs.floatUniform(QStringLiteral("u_blend"));
        const float alpha = inputs.alpha();
        // Output cells that a displaced sample of either picture can reach.
        auto reach = std::make_shared<std::vector<unsigned char>>(
            std::size_t(Coverage::cells * Coverage::cells), 0);
        for (int cy = 0; cy < Coverage::cells; ++cy) {
            for (int cx = 0; cx < Coverage::cells; ++cx) {
                const std::size_t i = std::size_t(cy) * Coverage::cells + cx;
                const float entryRadius =
                    state->field.width ? w * state->field.entryReach[i] : 0.0f;
                const float actionRadius =
                    state->field.width ? (1.0f - w) * state->field.actionReach[i] : 0.0f;
                (*reach)[i] = state->entryCoverage.reaches(cx, cy, entryRadius) ||
                              state->actionCoverage.reaches(cx, cy, actionRadius);
            }
        }
        auto entry = std::make_shared<PictureSampler>(entryTexture);
        auto actionFrame = std::make_shared<PictureSampler>(actionTexture);
        // The inputs keep the pictures alive while the span function runs;
        // the shared pointers keep the helpers.
        return [state, reach, entry, actionFrame, w, alpha, field = &state->field,
                cells = reach->data(), entrySampler = entry.get(),
                actionSampler = actionFrame.get()](const stage::ShaderSpan& span, quint32* out) {
            const bool flows = field->width > 0;
            for (int i = 0; i < span.count; ++i) {
                const float u = span.uAt(i), v = span.vAt(i);
                const int cx = std::clamp(int(u * Coverage::cells), 0, Coverage::cells - 1);
                const int cy = std::clamp(int(v * Coverage::cells), 0, Coverage::cells - 1);
                if (!cells[cy * Coverage::cells + cx]) {
                    out[i] = 0;
                    continue;
                }
                float idleX = 0, idleY = 0, actionX = 0, actionY = 0;
                if (flows) {
                    const int tx =
                        std::clamp(int(u * FlowField::tableSize), 0, FlowField::tableSize - 1);
                    const int ty =
                        std::clamp(int(v * FlowField::tableSize), 0, FlowField::tableSize - 1);
                    const float* flowCell =
                        &field->table[(std::size_t(ty) * FlowField::tableSize + tx) * 4];
                    idleX = flowCell[0];
                    idleY = flowCell[1];
                    actionX = flowCell[2];
                    actionY = flowCell[3];
                }
                const QVector4D idleColour = entrySampler->sample(u - w * idleX, v - w * idleY);
                const QVector4D actionColour =
                    actionSampler->sample(u - (1.0f - w) * actionX, v - (1.0f - w) * actionY);
                out[i] = stage::packPremultiplied((idleColour + (actionColour - idleColour) * w) *
                                                  alpha);
            }
        };
    };
    return stage::Shader::makeSpan(program, {blend, action, flow});
}

} // namespace

KittenReactionRig::KittenReactionRig() {
    const FrameList& idle = KittenIdleVideo::frames();
    blend = stage::Uniform::makeFloat(QStringLiteral("u_blend"), 0.0f);
    actionTexture = stage::Uniform::makeTexture(QStringLiteral("u_action"), idle.front());
    flowTexture = stage::Uniform::makeTexture(QStringLiteral("u_flow"), idle.front());
    setTexture(idle.front());
    setColor(Qt::white);
    setSize(320, 320);
    for (int kind : fillOrder) {
        kittenClipFrames(kind);
        kittenEntryFlowFrames(kind);
    }
}

const stage::ShaderPtr& KittenReactionRig::entryShader() {
    if (!entryShader_) {
        entryShader_ = makeEntryShader(blend, actionTexture, flowTexture);
    }
    return entryShader_;
}

void KittenReactionRig::updateKittenRig(bool scratch, bool yarn, bool selfPlay, bool treat,
                                        bool tailChase, bool water, double time, bool yawn,
                                        bool chin, bool sleeping) {
    setShader(nullptr);
    const bool anyAction =
        scratch || yarn || selfPlay || treat || tailChase || water || yawn || chin;
    if (!anyAction && !sleeping) {
        actionStart.reset();
        entryTexture.reset();
        const int i = KittenIdleVideo::frameIndex(time + idleOffset);
        lastIdleIndex = i;
        setTexture(KittenIdleVideo::frames()[std::size_t(i)]);
        return;
    }

    std::int64_t kind = Kind::scratch;
    if (sleeping) {
        kind = Kind::sleep;
    } else if (chin) {
        kind = Kind::chin;
    } else if (yawn) {
        kind = Kind::yawn;
    } else if (water) {
        kind = Kind::water;
    } else if (tailChase) {
        kind = Kind::tailChase;
    } else if (treat) {
        kind = Kind::treat;
    } else if (selfPlay) {
        kind = Kind::selfPlay;
    } else if (yarn) {
        kind = Kind::yarn;
    }
    if (kind != actionKind) {
        actionStart.reset();
        actionKind = kind;
    }
    const std::size_t idleIndex = std::size_t(std::clamp<std::int64_t>(lastIdleIndex, 0, 118));
    if (!actionStart) {
        actionStart = time;
        entryTexture = texture() ? texture() : KittenIdleVideo::frames()[idleIndex];
        flowTexture->setTextureValue(kittenEntryFlowFrames(int(kind))[idleIndex]);
    }

    const double e = time - *actionStart;
    const Timing& t = timing(kind);
    const FrameList& frames = kittenClipFrames(int(kind));
    const std::int64_t c =
        std::clamp<std::int64_t>(wholeFrames(t.delayedStart ? e - 0.4 : e), 0, t.frameCount - 1);
    if (e < t.entryBlend) {
        setTexture(*entryTexture);
        const double a = std::clamp(e / t.entryBlend, 0.0, 1.0);
        blend->setFloatValue(static_cast<float>((3.0 - 2.0 * a) * a * a));
        actionTexture->setTextureValue(frames[std::size_t(c)]);
        setShader(entryShader());
    } else {
        setTexture(frames[std::size_t(c)]);
    }

    if (t.rephaseFrame >= 0 && c >= t.rephaseFrame) {
        std::int64_t n = c - t.rephaseFrame + t.rephaseIdle;
        if (n >= 119) {
            n -= 119;
        }
        idleOffset = double(n) * 5.0 / 119.0 - time;
    }
}
