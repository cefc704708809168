/*
 * Draws a node tree into a premultiplied ARGB32 image. The tree is flattened into a z-sorted list
 * of items, each carrying its device transform and accumulated alpha, and a Drawer paints each
 * item by its kind. Axis-aligned textured sprites are blitted from pre-scaled pictures kept in
 * TextureCache. Mix shaders are summed in an AdditiveLayer. Other sprites go through the
 * Rasterizer, shapes and labels through QPainter, and crop nodes through an offscreen layer masked
 * by their drawn mask. The same Drawer can also measure painted pixels without drawing, test a
 * small patch for opacity, or track touched pixels, and signature() hashes everything that decides
 * the picture.
 */
#include "platform/stage/Renderer.h"

#include "platform/stage/AdditiveLayer.h"
#include "platform/stage/CropNode.h"
#include "platform/stage/LabelNode.h"
#include "platform/stage/Rasterizer.h"
#include "platform/stage/Sampler.h"
#include "platform/stage/ShapeNode.h"
#include "platform/stage/SourceOver.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/TextureCache.h"

#include <QPainter>
#include <QPainterPath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace stage {

namespace {

// The node is not owned; items are only valid while the tree is unchanged. z is the global z,
// order is the tree-order index, toDevice maps node coordinates to target pixels, and alpha is the
// product from the root down.
struct Item {
    const Node* node;
    qreal z;
    int order;
    QTransform toDevice;
    float alpha;
};

// Flattens a subtree into drawing order. Crop nodes are items of their own;
// their subtrees are drawn into their layer, not here.
void collect(const Node& node, const QTransform& nodeToDevice, qreal z, float alpha,
             std::vector<Item>& items, int& order, const Renderer::NodeFilter* counts) {
    for (const NodePtr& child : node.children()) {
        // A refused, hidden or fully transparent child drops its whole subtree, since alpha
        // multiplies down and hidden hides descendants.
        if (child->isHidden() || (counts && !(*counts)(*child))) {
            continue;
        }
        const float childAlpha = alpha * static_cast<float>(child->alpha());
        if (childAlpha <= 0) {
            continue;
        }
        // Qt multiplies row vectors, so the child's local transform applies first and then the
        // parent's path to the device.
        const QTransform t = child->localTransform() * nodeToDevice;
        const qreal childZ = z + child->zPosition();
        items.push_back({child.get(), childZ, order++, t, childAlpha});
        // A crop node's children are not flattened here. drawCrop builds their list again inside
        // its own layer.
        if (!dynamic_cast<const CropNode*>(child.get())) {
            collect(*child, t, childZ, childAlpha, items, order, counts);
        }
    }
}

// `counts`, when given, leaves out every node it refuses, with its subtree.
std::vector<Item> drawList(const Node& root, const QTransform& rootToDevice, float rootAlpha,
                           bool includeRoot, const Renderer::NodeFilter* counts = nullptr) {
    std::vector<Item> items;
    int order = 0;
    if (includeRoot) {
        // The root is drawn with rootToDevice as its whole transform at z 0, so its own local
        // transform is not applied to its content.
        items.push_back({&root, 0, order++, rootToDevice, rootAlpha});
        // A crop root stands alone in the list; its subtree is drawn by drawCrop.
        if (dynamic_cast<const CropNode*>(&root)) {
            return items;
        }
    }
    collect(root, rootToDevice, 0, rootAlpha, items, order, counts);
    // The sort is stable, so equal z keeps tree order: a parent before its children, and siblings
    // in the order they were added.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.z < b.z; });
    return items;
}

bool axisAligned(const QTransform& t) {
    // This allows scaling, including negative scales such as the y flip of deviceTransform, but no
    // rotation, shear or projection.
    return t.m12() == 0 && t.m21() == 0 && t.type() <= QTransform::TxScale;
}

// Pixels whose centres lie in [left, right) x [top, bottom).
QRect centreBox(const QRectF& r) {
    // For example, a left edge of 2.3 gives pixel 2 (centre 2.5), while 2.6 gives pixel 3. A right
    // edge of 5.5 stops at pixel 4, because centre 5.5 is excluded.
    const int x0 = static_cast<int>(std::ceil(r.left() - 0.5));
    const int x1 = static_cast<int>(std::ceil(r.right() - 0.5));
    const int y0 = static_cast<int>(std::ceil(r.top() - 0.5));
    const int y1 = static_cast<int>(std::ceil(r.bottom() - 0.5));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QString num(double v) {
    // Seventeen significant digits keep distinct doubles distinct in cache keys.
    return QString::number(v, 'g', 17);
}

struct Tint {
    float factor = 0;
    float r = 0, g = 0, b = 0;
};

Tint tintOf(const SpriteNode& sprite) {
    Tint tint;
    // The factor is clamped to [0, 1], and the tint colour is read as RGB floats.
    tint.factor = static_cast<float>(std::clamp(sprite.colorBlendFactor(), 0.0, 1.0));
    const QColor c = sprite.color().toRgb();
    tint.r = static_cast<float>(c.redF());
    tint.g = static_cast<float>(c.greenF());
    tint.b = static_cast<float>(c.blueF());
    return tint;
}

inline QVector4D applyTint(QVector4D s, const Tint& tint) {
    if (tint.factor <= 0) {
        return s;
    }
    const float f = tint.factor;
    const float a = s.w();
    // The sample is premultiplied, so the tint is scaled by the sample's alpha, and the alpha is
    // kept. For example, with f = 0.5, a red of 0.2 at alpha 0.4 and a red tint, the red becomes
    // 0.1 + 0.2 = 0.3.
    return QVector4D(s.x() * (1 - f) + tint.r * a * f, s.y() * (1 - f) + tint.g * a * f,
                     s.z() * (1 - f) + tint.b * a * f, a);
}

inline uint32_t packColor(QVector4D c) {
    auto ch = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const uint32_t a = ch(c.w());
    // Each colour channel is capped at the alpha, so the packed pixel stays valid premultiplied
    // ARGB even after rounding.
    return (a << 24) | (std::min(ch(c.x()), a) << 16) | (std::min(ch(c.y()), a) << 8) |
           std::min(ch(c.z()), a);
}

// Where an axis-aligned picture lands, snapped to 1/1024 pixel: the device
// positions of its texture coordinates (0, 0) and (1, 1). A scaled picture
// depends only on this placement relative to its pixel box, so moving a
// sprite by whole pixels reuses its scaled picture, and the pixels do not
// depend on what the cache happened to hold.
struct Placement {
    static constexpr double unit = 1024;
    qint64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // With the usual y-flipping device transform, uv (0, 0) lands below uv (1, 1), so y0 may
    // exceed y1.
    static Placement of(const QTransform& uvToDevice) {
        const QPointF a = uvToDevice.map(QPointF(0, 0));
        const QPointF b = uvToDevice.map(QPointF(1, 1));
        return {std::llround(a.x() * unit), std::llround(a.y() * unit), std::llround(b.x() * unit),
                std::llround(b.y() * unit)};
    }
    bool isEmpty() const { return x0 == x1 || y0 == y1; }
    // The corners are normalised, so mirrored placements still give a positive rectangle.
    QRectF deviceRect() const {
        return QRectF(QPointF(std::min(x0, x1) / unit, std::min(y0, y1) / unit),
                      QPointF(std::max(x0, x1) / unit, std::max(y0, y1) / unit));
    }
    QRect box() const { return centreBox(deviceRect()); }
    // Box pixel coordinates (centres at i + 0.5) -> texture coordinates.
    QTransform localToUv(const QRect& box) const {
        const qint64 bx = box.left() * qint64(unit), by = box.top() * qint64(unit);
        // sx and sy are the signed picture sizes in pixels, and fx and fy are the uv origin's
        // offset from the box corner. For example, with x0 half a pixel into the box and x1 ten
        // pixels further, sx = 10 and fx = 0.5, so the centre of pixel 0 at 0.5 maps to u = 0. A
        // flipped picture gets a negative sy, so v falls down the box.
        const double sx = double(x1 - x0) / unit, sy = double(y1 - y0) / unit;
        const double fx = double(x0 - bx) / unit, fy = double(y0 - by) / unit;
        return QTransform(1 / sx, 0, 0, 1 / sy, -fx / sx, -fy / sy);
    }
    // "<prefix><id>:WxH:x0,x1,y0,y1", the corners relative to the box. Built
    // in place: it is looked up for every sprite of every frame.
    QString key(const QRect& box, const char* prefix, quint64 id) const {
        // The corners are written relative to the box, so moving by whole pixels leaves the key
        // unchanged.
        const qint64 bx = box.left() * qint64(unit), by = box.top() * qint64(unit);
        std::array<char, 192> text{};
        std::size_t n = 0;
        auto put = [&](auto v, char separator) {
            // Six integers and an id of at most 20 digits each always fit.
            const auto r = std::to_chars(text.data() + n, text.data() + text.size() - 1, v);
            n = static_cast<std::size_t>(r.ptr - text.data());
            text[n++] = separator;
        };
        for (; *prefix; ++prefix) {
            text[n++] = *prefix;
        }
        put(id, ':');
        put(box.width(), 'x');
        put(box.height(), ':');
        put(x0 - bx, ',');
        put(x1 - bx, ',');
        put(y0 - by, ',');
        put(y1 - by, ' ');
        // n - 1 drops the trailing space written after the last number.
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(n - 1));
    }
};

// Whether any of four pixels from `p` has a bit of `mask` set.
inline bool anyOfFour(const uint32_t* p, uint32_t mask) {
#if defined(__SSE2__)
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                    _mm_set1_epi32(static_cast<int>(mask)));
    // Each lane that is zero after the mask sets four mask bits; 0xffff means all four pixels are
    // clear.
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) != 0xffff;
#else
    return ((p[0] | p[1] | p[2] | p[3]) & mask) != 0;
#endif
}

// The smallest rectangle holding every pixel p of `picture` with p & mask
// not 0; empty when there is none. Clear runs are skipped four pixels at a
// time from either end of a row: most of a pet's canvas is clear.
QRect boundsOf(const QImage& picture, uint32_t mask) {
    const int w = picture.width();
    const int h = picture.height();
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        int first = 0;
        while (first + 4 <= w && !anyOfFour(line + first, mask)) {
            first += 4;
        }
        while (first < w && (line[first] & mask) == 0) {
            ++first;
        }
        // The whole row is clear, so it adds nothing to the bounds.
        if (first == w) {
            continue;
        }
        int last = w - 1;
        // The right scan stops before passing `first`. The byte loop that follows then ends at
        // `first` at the latest, because that pixel has a bit set.
        while (last - 4 >= first && !anyOfFour(line + last - 3, mask)) {
            last -= 4;
        }
        while ((line[last] & mask) == 0) {
            --last;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // The rectangle is built from inclusive corners; no row found gives a null QRect.
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The picture sampled at the centres of a box's pixels (local coordinates
// i + 0.5, j + 0.5), where coordinates outside [0, 1] stay transparent,
// cropped to the part that covers anything (alpha above 0), with its place
// in the box as the image's offset; a null image when nothing is covered.
// Pets fill only part of their clip canvas: the transparent rest is neither
// kept nor blitted. Box pixels whose taps all fall on clear pixels of the
// picture would blend four zeros into a zero, so only the box pixels that
// reach its non-clear part are sampled at all.
QImage sampledCoverage(const Sampler& sampler, QSize size, const QTransform& localToUv,
                       const Tint& tint) {
    if (sampler.isNull() || size.isEmpty()) {
        return QImage();
    }
    // The source bounds cover every pixel of the texture with any bit set, which are the only ones
    // a tap can draw colour from.
    const QRect source = boundsOf(sampler.image(), 0xffffffffu);
    if (source.isEmpty()) {
        return QImage();
    }
    // One tap per column and per row: the same taps samplePacked would
    // compute pixel by pixel.
    std::vector<Sampler::Tap> columns(static_cast<size_t>(size.width()));
    std::vector<float> us(columns.size());
    std::vector<char> columnInside(columns.size());
    int firstColumn = size.width(), lastColumn = -1;
    for (int i = 0; i < size.width(); ++i) {
        // localToUv is only a scale and a translation, so u depends on the column alone and v on
        // the row alone, and each is computed once.
        const double u = localToUv.m11() * (i + 0.5) + localToUv.dx();
        columnInside[i] = u >= 0 && u <= 1;
        us[i] = static_cast<float>(u);
        columns[i] = sampler.tapX(us[i]);
        // A column counts only when it lies inside [0, 1] and its tap span overlaps the non-clear
        // source columns.
        if (columnInside[i] && columns[i].i0 <= source.right() && columns[i].i1 >= source.left()) {
            firstColumn = std::min(firstColumn, i);
            lastColumn = i;
        }
    }
    std::vector<Sampler::Tap> rows(static_cast<size_t>(size.height()));
    std::vector<float> vs(rows.size());
    std::vector<char> rowInside(rows.size());
    int firstRow = size.height(), lastRow = -1;
    for (int j = 0; j < size.height(); ++j) {
        const double v = localToUv.m22() * (j + 0.5) + localToUv.dy();
        rowInside[j] = v >= 0 && v <= 1;
        vs[j] = static_cast<float>(v);
        rows[j] = sampler.tapY(vs[j]);
        if (rowInside[j] && rows[j].i0 <= source.bottom() && rows[j].i1 >= source.top()) {
            firstRow = std::min(firstRow, j);
            lastRow = j;
        }
    }
    // No row or column reaches the painted part of the texture, so the picture would be all clear.
    if (lastColumn < 0 || lastRow < 0) {
        return QImage();
    }
    const QRect reached(QPoint(firstColumn, firstRow), QPoint(lastColumn, lastRow));
    // Sampled into memory kept from one picture to the next, and then only
    // the covered part copied into the picture that is kept: a first play
    // scales a new frame every tick, and fresh memory for each would fault
    // in its pages one by one.
    thread_local std::vector<uint32_t> scratch;
    const size_t width = static_cast<size_t>(reached.width());
    scratch.resize(std::max(scratch.size(), width * static_cast<size_t>(reached.height())));
    for (int j = firstRow; j <= lastRow; ++j) {
        uint32_t* line = scratch.data() + static_cast<size_t>(j - firstRow) * width;
        if (!rowInside[j]) {
            std::fill_n(line, width, 0u);
            continue;
        }
        for (int i = firstColumn; i <= lastColumn; ++i) {
            uint32_t& pixel = line[i - firstColumn];
            if (!columnInside[i]) {
                pixel = 0;
            } else if (tint.factor > 0) {
                // A tinted sample goes through floats so the tint can be applied. An untinted one
                // blends the precomputed taps directly.
                pixel = packColor(applyTint(sampler.sample(us[i], vs[j]), tint));
            } else {
                pixel = sampler.blend(columns[i], rows[j]);
            }
        }
    }
    // This QImage wraps the scratch memory without copying it, so it must not outlive the next
    // call.
    const QImage sampled(reinterpret_cast<const uchar*>(scratch.data()), reached.width(),
                         reached.height(), static_cast<qsizetype>(width * 4),
                         QImage::Format_ARGB32_Premultiplied);
    // The alpha-byte mask keeps only pixels with alpha above 0.
    const QRect covered = boundsOf(sampled, 0xff000000u);
    if (covered.isEmpty()) {
        return QImage();
    }
    // A copy of its own: the scratch memory is the next picture's.
    QImage out = sampled.copy(covered);
    if (out.isNull()) {
        return out;
    }
    // The offset records where the cropped picture sits inside the box, and callers add it to the
    // box's top-left.
    out.setOffset(reached.topLeft() + covered.topLeft());
    return out;
}

class Drawer {
public:
    // `sight`, in the target's pixels, is the picture the drawing is part of
    // when the target is only a piece of it (by default the target itself):
    // what is worth a scaled copy is decided against the whole picture, so a
    // piece is drawn from the very pictures the whole would use.
    Drawer(const Renderer& renderer, QImage& target, std::optional<QRect> sight = std::nullopt)
        : m_renderer(renderer), m_target(target), m_sight(sight.value_or(target.rect())) {}

    // The pixels the drawing may have changed so far.
    QRect touched() const { return m_touched; }

    // The items arrive already sorted by z, so drawing them in order gives back-to-front
    // compositing.
    void drawItems(const std::vector<Item>& items) {
        for (const Item& item : items) {
            drawItem(item);
        }
    }

    // The pixels an item would cover, found without drawing it: a sprite
    // drawn from pictures scaled to the display covers their painted part
    // (the pictures are made and kept as drawing would), anything else the
    // bounds of its content.
    QRect paintedPixels(const Item& item) {
        const QRectF content = item.node->contentRect();
        if (content.isNull()) {
            return QRect();
        }
        // This is the fallback answer: the content's device box, rounded out to whole pixels.
        const QRect bounds = item.toDevice.mapRect(content).toAlignedRect();
        const auto* sprite = dynamic_cast<const SpriteNode*>(item.node);
        if (!sprite) {
            return bounds;
        }
        const QRectF local = sprite->contentRect();
        const QTransform uvToDevice =
            QTransform(local.width(), 0, 0, local.height(), local.left(), local.top()) *
            item.toDevice;
        const TexturePtr& texture = sprite->texture();
        const bool hasTexture = texture && !texture->isEmpty();
        const ShaderPtr& shader = sprite->shader();
        const WarpGeometryGridPtr& warp = sprite->warpGeometry();
        // These are the cases where drawSprite draws nothing or has no placement: empty content, a
        // non-invertible mapping, or an empty texture with no shader.
        if (local.isEmpty() || !uvToDevice.isInvertible() || (!shader && texture && !hasTexture)) {
            return QRect();
        }
        // Warped or non-aligned sprites go through the Rasterizer, so the content bounds are the
        // best estimate.
        if ((warp && !warp->isIdentity()) || !axisAligned(uvToDevice)) {
            return bounds;
        }
        if (shader && shader->isMix() && !m_renderer.forcesGeneralShaderPath()) {
            const ShaderInputs inputs(texture, shader->uniforms(), item.alpha);
            QRect covered;
            // The loop mirrors drawMix's choice of layers, but it tests against the sight because
            // the target here may be an empty image.
            for (const Shader::MixLayer& mix : shader->mixLayers(inputs)) {
                if (!mix.texture || mix.texture->isEmpty() || mix.rect.width() <= 0 ||
                    mix.rect.height() <= 0 || mix.weight * inputs.alpha() <= 0) {
                    continue;
                }
                const QTransform unitToSprite(mix.rect.width(), 0, 0, mix.rect.height(),
                                              mix.rect.x(), mix.rect.y());
                const Placement placement = Placement::of(unitToSprite * uvToDevice);
                const QRect box = placement.box();
                if (placement.isEmpty() || !box.intersects(m_sight)) {
                    continue;
                }
                // Making the picture here caches it under the same key, so a later draw blits the
                // very picture that was measured.
                const QImage picture = scaledPicture(mix.texture, placement, box, Tint());
                if (!picture.isNull()) {
                    covered |= QRect(box.topLeft() + picture.offset(), picture.size());
                }
            }
            return covered;
        }
        if (shader || !hasTexture) {
            return bounds;
        }
        const Placement placement = Placement::of(uvToDevice);
        const QRect box = placement.box();
        if (placement.isEmpty() || !box.intersects(m_sight)) {
            return QRect();
        }
        // A sprite not worth a scaled copy is rasterized when drawn, so it reports its bounds.
        if (!worthScaling(box)) {
            return bounds;
        }
        const QImage scaled = scaledPicture(texture, placement, box, tintOf(*sprite));
        return scaled.isNull() ? QRect() : QRect(box.topLeft() + scaled.offset(), scaled.size());
    }

private:
    // Very large or mostly off-picture sprites are not worth a scaled copy.
    bool worthScaling(const QRect& box) const {
        const QRect seen = box.intersected(m_sight);
        // For example, a 100×100 box with a 40×40 visible part (1,600 pixels) fails because 10,000
        // > 6,400. A box entirely off the sight has an empty visible part and fails too.
        return qint64(box.width()) * box.height() <= 4ll * seen.width() * seen.height();
    }

    // Touched pixels are clipped to the target, and they accumulate as a union.
    void touch(const QRect& pixels) { m_touched |= pixels.intersected(m_target.rect()); }
    // Where a node's content lands, with a margin for antialiased edges.
    void touchContent(const Item& item) {
        const QRectF content = item.node->contentRect();
        if (!content.isNull()) {
            // The four-pixel margin covers antialiased edges that spill past the content box.
            touch(item.toDevice.mapRect(content).toAlignedRect().adjusted(-4, -4, 4, 4));
        }
    }

    void drawItem(const Item& item) {
        // Sprites and crops record their own, tighter, touched pixels. Other kinds touch their
        // content box before drawing.
        if (const auto* sprite = dynamic_cast<const SpriteNode*>(item.node)) {
            drawSprite(*sprite, item);
            return;
        }
        if (dynamic_cast<const CropNode*>(item.node)) {
            drawCrop(static_cast<const CropNode&>(*item.node), item);
            return;
        }
        touchContent(item);
        if (const auto* shape = dynamic_cast<const ShapeNode*>(item.node)) {
            drawShape(*shape, item);
        } else if (const auto* label = dynamic_cast<const LabelNode*>(item.node)) {
            drawLabel(*label, item);
        }
    }

    void drawShape(const ShapeNode& shape, const Item& item) {
        if (shape.path().isEmpty() || (!shape.isFilled() && !shape.isStroked())) {
            return;
        }
        QPainter p(&m_target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(item.toDevice);
        p.setOpacity(item.alpha);
        if (shape.isFilled()) {
            p.fillPath(shape.path(), shape.fillColor());
        }
        if (shape.isStroked()) {
            QPen pen(shape.strokeColor(), shape.lineWidth(), Qt::SolidLine, shape.lineCap(),
                     shape.lineJoin());
            p.strokePath(shape.path(), pen);
        }
    }

    void drawLabel(const LabelNode& label, const Item& item) {
        if (label.text().isEmpty() || label.fontColor().alpha() == 0) {
            return;
        }
        const QPointF origin = label.baselineOrigin();
        // Text is laid out y down from its baseline.
        const QTransform textToNode(1, 0, 0, -1, origin.x(), origin.y());
        QPainter p(&m_target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setTransform(textToNode * item.toDevice);
        p.setOpacity(item.alpha);
        p.setFont(label.resolvedFont());
        p.setPen(label.fontColor());
        p.drawText(QPointF(0, 0), label.text());
    }

    void drawCrop(const CropNode& crop, const Item& item) {
        QRect box = m_target.rect();
        const NodePtr& mask = crop.maskNode();
        if (mask) {
            // The mask's accumulated frame is used in this crop's coordinates and mapped by the
            // crop's device transform, giving a layer just large enough for the masked area.
            box = item.toDevice.mapRect(mask->calculateAccumulatedFrame())
                      .toAlignedRect()
                      .intersected(m_target.rect());
        }
        if (box.isEmpty()) {
            return;
        }
        touch(box);
        const QTransform shift = QTransform::fromTranslate(-box.left(), -box.top());
        // Drawing goes through cropToLayer so the layer's top-left pixel matches the box's
        // top-left in the target.
        const QTransform cropToLayer = item.toDevice * shift;
        QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        {
            Drawer inner(m_renderer, layer, m_sight.translated(-box.topLeft()) & layer.rect());
            // The children are drawn at alpha 1, and the crop's own alpha is applied once, when
            // the layer is composited below.
            inner.drawItems(drawList(crop, cropToLayer, 1.0f, false));
        }
        // A hidden mask leaves the layer unmasked within the box.
        if (mask && !mask->isHidden()) {
            QImage coverage(box.size(), QImage::Format_ARGB32_Premultiplied);
            coverage.fill(0);
            {
                Drawer maskDrawer(m_renderer, coverage,
                                  m_sight.translated(-box.topLeft()) & coverage.rect());
                const QTransform maskToLayer = mask->localTransform() * cropToLayer;
                // includeRoot is true, so the mask node draws its own content as well as its
                // children, at its own alpha.
                maskDrawer.drawItems(
                    drawList(*mask, maskToLayer, static_cast<float>(mask->alpha()), true));
            }
            QPainter p(&layer);
            // DestinationIn keeps each layer pixel scaled by the coverage's alpha there, so
            // undrawn mask areas clear the layer.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, coverage);
        }
        QPainter p(&m_target);
        p.setOpacity(item.alpha);
        p.drawImage(box.topLeft(), layer);
    }

    void drawSprite(const SpriteNode& sprite, const Item& item) {
        const QSizeF size = sprite.size();
        if (size.width() == 0 || size.height() == 0) {
            return;
        }
        const QRectF local = sprite.contentRect();
        // Unit coordinates (y up) -> node coordinates -> device pixels.
        const QTransform uvToLocal(local.width(), 0, 0, local.height(), local.left(), local.top());
        const QTransform uvToDevice = uvToLocal * item.toDevice;
        // A degenerate mapping, such as a zero scale, would leave nothing to draw.
        if (!uvToDevice.isInvertible()) {
            return;
        }
        const TexturePtr& texture = sprite.texture();
        const bool hasTexture = texture && !texture->isEmpty();
        const ShaderPtr& shader = sprite.shader();
        const WarpGeometryGridPtr& warp = sprite.warpGeometry();
        const bool warped = warp && !warp->isIdentity();
        const bool aligned = axisAligned(uvToDevice) && !warped;
        const Tint tint = tintOf(sprite);
        // A picture blitted from the cache, or a mix of such pictures, notes
        // its own, tighter, pixels.
        const bool mixBlit =
            shader && shader->isMix() && aligned && !m_renderer.forcesGeneralShaderPath();
        const bool cachedBlit = aligned && !shader && hasTexture;
        if (warped) {
            // The warp's destination positions are not bounded here, so the whole target is
            // marked.
            touch(m_target.rect()); // a warp may carry the picture anywhere
        } else if (!cachedBlit && !mixBlit) {
            touchContent(item);
        }

        if (!shader && !hasTexture) {
            // Only a sprite without any texture is a plain colour; an empty
            // picture draws nothing.
            if (!texture) {
                // A non-null but empty texture falls through to `return` without drawing.
                drawSolid(sprite, item, uvToDevice, aligned, warped);
            }
            return;
        }
        if (shader) {
            ShaderInputs inputs(texture, shader->uniforms(), item.alpha);
            if (mixBlit) {
                drawMix(*shader, inputs, uvToDevice);
                return;
            }
            const Shader::SpanFunction fn = shader->spanFunction(inputs);
            if (!fn) {
                return;
            }
            // The shader receives the item's alpha through its inputs, so the rasterizer's opacity
            // stays at 1.
            drawRuns(sprite, uvToDevice, fn, 1.0f);
            return;
        }
        if (aligned) {
            const Placement placement = Placement::of(uvToDevice);
            const QRect box = placement.box();
            const QRect visible = box.intersected(m_target.rect());
            if (visible.isEmpty() || placement.isEmpty()) {
                return;
            }
            // A sprite not worth caching falls through to the rasterized path below. It was not
            // touched above as a cached blit would be, so it is touched here.
            const bool worthCaching = worthScaling(box);
            if (!worthCaching) {
                touchContent(item);
            }
            if (worthCaching) {
                const QImage scaled = scaledPicture(texture, placement, box, tint);
                // The direct source-over path needs full opacity and premultiplied ARGB32 on both
                // sides; everything else goes through QPainter with the item's alpha.
                if (item.alpha >= 1 && scaled.format() == QImage::Format_ARGB32_Premultiplied &&
                    m_target.format() == QImage::Format_ARGB32_Premultiplied) {
                    drawSourceOver(m_target, box.topLeft() + scaled.offset(), scaled);
                } else {
                    QPainter p(&m_target);
                    p.setOpacity(item.alpha);
                    p.drawImage(box.topLeft() + scaled.offset(), scaled);
                }
                touch(QRect(box.topLeft() + scaled.offset(), scaled.size()));
                return;
            }
        }
        const QImage picture = texture->image();
        const Sampler sampler(picture);
        // Tinting needs per-pixel float colours, so it uses the Fragment rasterizer. Untinted
        // sampling uses the faster packed runs.
        if (tint.factor > 0) {
            rasterize(
                sprite, uvToDevice,
                [&](float u, float v) { return applyTint(sampler.sample(u, v), tint); },
                item.alpha);
        } else {
            drawRuns(sprite, uvToDevice, sampler, item.alpha);
        }
    }

    void drawSolid(const SpriteNode& sprite, const Item& item, const QTransform& uvToDevice,
                   bool aligned, bool warped) {
        const QColor color = sprite.color();
        if (color.alpha() == 0) {
            return;
        }
        // `aligned` already excludes warps. Filling the centre box covers the same pixels the
        // rasterizer would cover.
        if (aligned && !warped) {
            const QRect box = centreBox(uvToDevice.mapRect(QRectF(0, 0, 1, 1)));
            QPainter p(&m_target);
            p.setOpacity(item.alpha);
            p.fillRect(box, color);
            return;
        }
        // The Rasterizer expects a premultiplied colour, so the channels are scaled by the
        // colour's alpha.
        const QColor rgb = color.toRgb();
        const float a = static_cast<float>(rgb.alphaF());
        const QVector4D premultiplied(static_cast<float>(rgb.redF()) * a,
                                      static_cast<float>(rgb.greenF()) * a,
                                      static_cast<float>(rgb.blueF()) * a, a);
        rasterize(
            sprite, uvToDevice, [premultiplied](float, float) { return premultiplied; },
            item.alpha);
    }

    template <typename Emit>
    void forEachTriangle(const SpriteNode& sprite, const QTransform& uvToDevice, Emit&& output) {
        const WarpGeometryGridPtr& warp = sprite.warpGeometry();
        if (!warp) {
            const auto vertex = [&](qreal u, qreal v) {
                return Rasterizer::Vertex{uvToDevice.map(QPointF(u, v)), QPointF(u, v)};
            };
            const auto bl = vertex(0, 0), br = vertex(1, 0), tr = vertex(1, 1), tl = vertex(0, 1);
            // The two triangles share the diagonal from bottom-left to top-right, and the fill
            // rule covers each pixel on it once.
            output(bl, br, tr);
            output(bl, tr, tl);
            return;
        }
        const int cols = warp->columns();
        const auto& src = warp->sourcePositions();
        const auto& dst = warp->destinationPositions();
        const auto vertex = [&](int c, int r) {
            // The grid is stored row by row with cols + 1 vertices per row. Destination positions
            // are unit coordinates mapped to the device, and source positions serve as texture
            // coordinates.
            const size_t i = static_cast<size_t>(r * (cols + 1) + c);
            return Rasterizer::Vertex{uvToDevice.map(dst[i]), src[i]};
        };
        for (int r = 0; r < warp->rows(); ++r) {
            for (int c = 0; c < cols; ++c) {
                const auto v00 = vertex(c, r), v10 = vertex(c + 1, r);
                const auto v11 = vertex(c + 1, r + 1), v01 = vertex(c, r + 1);
                output(v00, v10, v11);
                output(v00, v11, v01);
            }
        }
    }

    // A sprite's triangles shaded a run of a row at a time; an unwarped
    // sprite as one quad, so its rows are single runs.
    template <typename Shade>
    void drawRuns(const SpriteNode& sprite, const QTransform& uvToDevice, const Shade& shade,
                  float opacity) {
        Rasterizer rasterizer(m_target);
        // An unwarped sprite is one quad, so each row reaches the shader as a single run where the
        // halves meet.
        if (!sprite.warpGeometry()) {
            const auto vertex = [&](qreal u, qreal v) {
                return Rasterizer::Vertex{uvToDevice.map(QPointF(u, v)), QPointF(u, v)};
            };
            rasterizer.drawQuad(vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1), shade,
                                opacity);
            return;
        }
        forEachTriangle(
            sprite, uvToDevice,
            [&](const Rasterizer::Vertex& a, const Rasterizer::Vertex& b,
                const Rasterizer::Vertex& c) { rasterizer.drawTriangle(a, b, c, shade, opacity); });
    }

    void rasterize(const SpriteNode& sprite, const QTransform& uvToDevice,
                   const Rasterizer::Fragment& fragment, float opacity) {
        Rasterizer rasterizer(m_target);
        forEachTriangle(sprite, uvToDevice,
                        [&](const Rasterizer::Vertex& a, const Rasterizer::Vertex& b,
                            const Rasterizer::Vertex& c) {
                            rasterizer.drawTriangle(a, b, c, fragment, opacity);
                        });
    }

    QImage scaledPicture(const TexturePtr& texture, const Placement& placement, const QRect& box,
                         const Tint& tint) {
        auto make = [&]() -> std::optional<QImage> {
            const Sampler sampler(texture->image());
            // The picture is sampled at exactly the box's pixel centres, so blitting it at the box
            // gives the pixels the rasterizer would.
            QImage scaled = sampledCoverage(sampler, box.size(), placement.localToUv(box), tint);
            texture->demoteDecoded();
            return scaled;
        };
        if (!m_renderer.usesScaledCache()) {
            // With the cache off, every call samples afresh.
            return *make();
        }
        QString key = placement.key(box, "s:", texture->pixelsId());
        // Tinted pictures carry their tint in the key, so they never share an entry with untinted
        // ones.
        if (tint.factor > 0) {
            key += QStringLiteral(":t%1,%2,%3,%4")
                       .arg(num(tint.factor), num(tint.r), num(tint.g), num(tint.b));
        }
        // The cache is asked for the picture under `key`, with `make` as the way to build it.
        return *TextureCache::shared().obtain(key, make);
    }

    void drawMix(const Shader& shader, const ShaderInputs& inputs, const QTransform& uvToDevice) {
        // Work is limited to the sprite's on-target box, and the layer is sized to it.
        const QRect visible = Placement::of(uvToDevice).box().intersected(m_target.rect());
        if (visible.isEmpty()) {
            return;
        }
        AdditiveLayer layer(visible.size());
        for (const Shader::MixLayer& mix : shader.mixLayers(inputs)) {
            // Each layer's weight is scaled by the item's alpha, and a non-positive result skips
            // the layer.
            const float weight = mix.weight * inputs.alpha();
            if (!mix.texture || mix.texture->isEmpty() || mix.rect.width() <= 0 ||
                mix.rect.height() <= 0 || weight <= 0) {
                continue;
            }
            // The layer's texture fills its rectangle of the sprite.
            const QTransform unitToSprite(mix.rect.width(), 0, 0, mix.rect.height(), mix.rect.x(),
                                          mix.rect.y());
            const Placement placement = Placement::of(unitToSprite * uvToDevice);
            const QRect box = placement.box();
            if (placement.isEmpty() || box.intersected(visible).isEmpty()) {
                continue;
            }
            const QImage picture = scaledPicture(mix.texture, placement, box, Tint());
            // The picture is positioned relative to the visible box, which is the layer's origin.
            layer.add(picture, box.topLeft() + picture.offset() - visible.topLeft(), weight);
            // The layer draws only where its pictures lie.
            touch(QRect(box.topLeft() + picture.offset(), picture.size()).intersected(visible));
        }
        layer.drawOver(m_target, visible.topLeft());
    }

    const Renderer& m_renderer;
    QImage& m_target;
    QRect m_sight;
    QRect m_touched;
};

// FNV-1a over the values that decide the picture.
class Hasher {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            m_hash ^= p[i];
            // The factor is the 64-bit FNV prime; each byte is XORed in first and then multiplied.
            m_hash *= 1099511628211ull;
        }
    }
    template <typename T> void value(const T& v) { bytes(&v, sizeof(T)); }
    void real(double v) { value(v); }
    void point(QPointF p) {
        real(p.x());
        real(p.y());
    }
    // The 64-bit RGBA form keeps full precision, so near colours differ.
    void color(const QColor& c) { value(c.rgba64()); }
    void string(const QString& s) {
        // The length is hashed first, so "ab" then "c" differs from "a" then "bc".
        value(s.size());
        bytes(s.constData(), static_cast<size_t>(s.size()) * sizeof(QChar));
    }
    uint64_t result() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

void hashTexture(Hasher& h, const TexturePtr& t) {
    // Textures of the same pixels draw the same: a movie's repeated frame
    // is not painted again.
    h.value(t ? t->pixelsId() : 0ull);
}

void hashNode(Hasher& h, const Node& node, bool isRoot);

void hashOwn(Hasher& h, const Node& node) {
    // The node's address is included, so the same values on another node give a different
    // signature.
    h.value(reinterpret_cast<quintptr>(&node));
    h.point(node.position());
    h.real(node.zPosition());
    h.real(node.xScale());
    h.real(node.yScale());
    h.real(node.zRotation());
    h.real(node.alpha());
    if (const auto* sprite = dynamic_cast<const SpriteNode*>(&node)) {
        // A one-character tag per kind keeps equal values on different node kinds apart.
        h.value('S');
        hashTexture(h, sprite->texture());
        h.real(sprite->size().width());
        h.real(sprite->size().height());
        h.point(sprite->anchorPoint());
        h.color(sprite->color());
        h.real(sprite->colorBlendFactor());
        if (const ShaderPtr& shader = sprite->shader()) {
            h.value(reinterpret_cast<quintptr>(shader.get()));
            for (const UniformPtr& u : shader->uniforms()) {
                if (!u) {
                    continue;
                }
                // Every field of a uniform is hashed, whatever its type.
                h.value(u->type());
                h.value(u->floatValue());
                const QVector4D v = u->vec4Value();
                h.value(v.x());
                h.value(v.y());
                h.value(v.z());
                h.value(v.w());
                hashTexture(h, u->textureValue());
            }
        }
        if (const WarpGeometryGridPtr& warp = sprite->warpGeometry()) {
            h.value(warp->columns());
            h.value(warp->rows());
            for (QPointF p : warp->sourcePositions()) {
                h.point(p);
            }
            for (QPointF p : warp->destinationPositions()) {
                h.point(p);
            }
        }
    } else if (const auto* shape = dynamic_cast<const ShapeNode*>(&node)) {
        h.value('P');
        const QPainterPath& path = shape->path();
        h.value(path.elementCount());
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            h.value(e.type);
            h.real(e.x);
            h.real(e.y);
        }
        h.value(path.fillRule());
        h.color(shape->fillColor());
        h.color(shape->strokeColor());
        h.real(shape->lineWidth());
        h.value(shape->lineCap());
        h.value(shape->lineJoin());
    } else if (const auto* label = dynamic_cast<const LabelNode*>(&node)) {
        h.value('L');
        h.string(label->text());
        h.string(label->fontName());
        h.real(label->fontSize());
        h.color(label->fontColor());
        h.value(label->horizontalAlignmentMode());
        h.value(label->verticalAlignmentMode());
    } else if (const auto* crop = dynamic_cast<const CropNode*>(&node)) {
        h.value('C');
        if (crop->maskNode()) {
            // The mask is hashed as a non-root, so a hidden mask adds only its 'H' tag.
            hashNode(h, *crop->maskNode(), false);
        }
    } else if (const auto* scene = dynamic_cast<const Scene*>(&node)) {
        h.value('R');
        h.real(scene->size().width());
        h.real(scene->size().height());
        h.color(scene->backgroundColor());
    }
}

void hashNode(Hasher& h, const Node& node, bool isRoot) {
    // A hidden non-root node stands for its whole subtree as one tag, since nothing under it
    // draws. The root is hashed even when hidden.
    if (node.isHidden() && !isRoot) {
        h.value('H');
        return;
    }
    hashOwn(h, node);
    // The brackets mark subtree boundaries, so the same nodes nested differently hash differently.
    h.value('(');
    for (const NodePtr& child : node.children()) {
        hashNode(h, *child, false);
    }
    h.value(')');
}

} // namespace

QTransform Renderer::deviceTransform(const QRectF& crop, qreal dpr) {
    // x' = (x − crop.x)·dpr and y' = (crop.y + crop.height − y)·dpr. For example, with crop (0, 0,
    // 100, 50) and dpr 2, point (0, 50) goes to pixel (0, 0) and point (100, 0) to (200, 100).
    return QTransform(dpr, 0, 0, -dpr, -crop.x() * dpr, (crop.y() + crop.height()) * dpr);
}

QRect Renderer::draw(QImage& target, const Node& root, const QTransform& rootToDevice) const {
    if (root.isHidden() || root.alpha() <= 0) {
        return QRect();
    }
    // A scene root is not an item: its content is the background, which renderScene fills.
    const bool includeRoot = dynamic_cast<const Scene*>(&root) == nullptr;
    const auto items = drawList(root, rootToDevice, static_cast<float>(root.alpha()), includeRoot);
    Drawer drawer(*this, target);
    drawer.drawItems(items);
    return drawer.touched();
}

bool Renderer::opaqueNear(const Node& root, const QTransform& rootToDevice, QPointF devicePoint,
                          qreal radius, const QRect& picture, const NodeFilter& counts) const {
    if (root.isHidden() || root.alpha() <= 0 || radius < 0) {
        return false;
    }
    // Only the few pixels around the point are drawn, from the same pictures
    // the whole drawing uses.
    const qreal reach = radius + 0.5;
    const QRect patch =
        centreBox(QRectF(devicePoint - QPointF(reach, reach), devicePoint + QPointF(reach, reach)));
    if (patch.isEmpty()) {
        return false;
    }
    QImage target(patch.size(), QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) {
        return false;
    }
    target.fill(0);
    const bool includeRoot = dynamic_cast<const Scene*>(&root) == nullptr;
    // The translation makes the patch's top-left pixel the target's origin.
    std::vector<Item> items =
        drawList(root, rootToDevice * QTransform::fromTranslate(-patch.left(), -patch.top()),
                 static_cast<float>(root.alpha()), includeRoot, &counts);
    const QRect near = target.rect().adjusted(-2, -2, 2, 2); // antialiased edges
    std::erase_if(items, [&](const Item& item) {
        const QRectF content = item.node->contentRect();
        if (content.isNull()) {
            // Contentless items draw nothing themselves, except crops, whose children are drawn
            // inside them.
            return !dynamic_cast<const CropNode*>(item.node);
        }
        const auto* sprite = dynamic_cast<const SpriteNode*>(item.node);
        if (sprite && sprite->warpGeometry() && !sprite->warpGeometry()->isIdentity()) {
            return false; // a warp may carry the picture anywhere
        }
        // Items whose boxes miss the patch, with a two-pixel margin, are not drawn.
        return !item.toDevice.mapRect(content).toAlignedRect().intersects(near);
    });
    if (items.empty()) {
        return false;
    }
    // The whole picture, translated into patch pixels, is the sight, so sprites use the same
    // scaled pictures as a full draw.
    Drawer drawer(*this, target, picture.translated(-patch.topLeft()));
    drawer.drawItems(items);
    for (int y = 0; y < target.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(target.constScanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const QPointF centre(patch.left() + x + 0.5, patch.top() + y + 0.5);
            const QPointF d = centre - devicePoint;
            // A pixel counts when it is at least half opaque and its centre lies within the
            // radius. The small epsilon absorbs rounding in the distance.
            if (qAlpha(line[x]) >= 128 && std::hypot(d.x(), d.y()) <= radius + 1e-9) {
                return true;
            }
        }
    }
    return false;
}

QRect Renderer::paintedRect(const Node& root, const QTransform& rootToDevice, const QRect& picture,
                            const NodeFilter& counts) const {
    if (root.isHidden() || root.alpha() <= 0) {
        return QRect();
    }
    const bool includeRoot = dynamic_cast<const Scene*>(&root) == nullptr;
    const auto items =
        drawList(root, rootToDevice, static_cast<float>(root.alpha()), includeRoot, &counts);
    // The target is a null image, so Drawer::paintedPixels decides against `picture` alone.
    QImage nothing; // nothing is drawn: the drawer only measures
    Drawer drawer(*this, nothing, picture);
    QRect painted;
    for (const Item& item : items) {
        painted |= drawer.paintedPixels(item);
    }
    return painted;
}

QImage Renderer::renderScene(const Scene& scene, std::optional<QRectF> crop) const {
    const QRectF area = crop.value_or(QRectF(QPointF(0, 0), scene.size()));
    // The size is rounded to whole pixels and never negative. A zero size yields a null image,
    // which is returned as it is.
    const QSize pixels(
        std::max(0, static_cast<int>(std::lround(area.width() * m_devicePixelRatio))),
        std::max(0, static_cast<int>(std::lround(area.height() * m_devicePixelRatio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(scene.backgroundColor());
    draw(image, scene, deviceTransform(area, m_devicePixelRatio));
    // The device pixel ratio lets painters treat the image in points.
    image.setDevicePixelRatio(m_devicePixelRatio);
    return image;
}

QImage Renderer::renderNode(const Node& node, std::optional<QRectF> crop) const {
    if (const auto* scene = dynamic_cast<const Scene*>(&node)) {
        return renderScene(*scene, crop);
    }
    QRectF area;
    if (crop) {
        area = *crop;
    } else {
        // The accumulated frame in the node's own coordinates.
        const QRectF inParent = node.calculateAccumulatedFrame();
        // The parent-space frame is mapped back through the inverse local transform. For a rotated
        // node this is the box around that box.
        area = node.localTransform().inverted().mapRect(inParent);
    }
    const QSize pixels(
        std::max(0, static_cast<int>(std::lround(area.width() * m_devicePixelRatio))),
        std::max(0, static_cast<int>(std::lround(area.height() * m_devicePixelRatio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(0);
    // The node's own transform is never applied here, which matches an area measured in its own
    // coordinates.
    draw(image, node, deviceTransform(area, m_devicePixelRatio));
    image.setDevicePixelRatio(m_devicePixelRatio);
    return image;
}

TexturePtr Renderer::textureFromNode(const Node& node, std::optional<QRectF> crop) const {
    QImage image = renderNode(node, crop);
    // The ratio is reset to 1, so the texture's size is in pixels.
    image.setDevicePixelRatio(1);
    return Texture::fromImage(image, QStringLiteral("rendered:") + node.name(), 0);
}

uint64_t Renderer::signature(const Node& root) {
    Hasher h;
    hashNode(h, root, true);
    return h.result();
}

} // namespace stage
