#pragma once

#include "platform/stage/CompactImage.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace stage {

class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

// An immutable picture for sprites and shader uniforms. Made from a QImage
// (kept resident), from a rectangle of another texture, or lazily from a
// compact image: a lazy texture decodes on use through the process-wide
// TextureCache, so it may be decoded again after eviction. Sampling is always
// linear. One pixel is one point.
//
// Every texture carries an identity: the source name and the index within
// the source (a movie frame number, 0 for single pictures). Tests read it to
// know which frame a sprite shows.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    // The image is converted to premultiplied ARGB32 once, here.
    static TexturePtr fromImage(const QImage& image, const QString& sourceName = QString(),
                                int index = 0);
    // `samePixelsAs`, when given, is a texture known to show the very same
    // picture (an identical frame earlier in the same movie): the two then
    // share their decoded and scaled pictures, made once.
    static TexturePtr fromCompactImage(CompactImagePtr image,
                                       const TexturePtr& samePixelsAs = nullptr);
    // `unitRect` in the parent's unit coordinates (0 to 1, y up, origin at
    // the bottom left), as a sprite engine's textures address sub-rectangles.
    // It is clipped to the parent; an empty result gives an empty texture.
    static TexturePtr fromRect(const TexturePtr& parent, const QRectF& unitRect);
    // `pixelRect` in the parent's pixels, measured from its top-left corner.
    static TexturePtr fromPixelRect(const TexturePtr& parent, const QRect& pixelRect);

    ~Texture();

    // Pixel size, known without decoding.
    QSize pixelSize() const { return m_pixelSize; }
    // Size in points (one pixel is one point).
    QSizeF size() const { return QSizeF(m_pixelSize); }
    bool isEmpty() const { return m_pixelSize.isEmpty(); }

    const QString& sourceName() const { return m_sourceName; }
    int index() const { return m_index; }
    // "sourceName#index"; sub-rectangles add "@x,y,w,h" in pixels.
    QString identity() const;
    // A number unique to this texture object in this process.
    quint64 uniqueId() const { return m_uniqueId; }
    // The same for textures that show the same pixels (see fromCompactImage),
    // else uniqueId(): what decoded and scaled pictures are kept under.
    quint64 pixelsId() const { return m_pixelsId; }
    // Whether the picture is decoded on use (through the shared cache).
    bool isLazy() const;

    // The premultiplied ARGB32 picture. A lazy texture decodes it (or finds
    // it in the shared cache). A picture that fails to decode here is a
    // packaging fault: the program stops with a message naming the resource.
    QImage image() const;
    // As image(), but a decoding failure is returned instead of stopping.
    std::optional<QImage> tryImage(QString* error = nullptr) const;

    // Decodes into the shared cache now (any thread).
    void preload() const;
    // Marks the decoded picture of a lazy texture as the first to evict: the
    // renderer calls it once it keeps a copy scaled to the display, so an
    // idle loop's scaled frames are not pushed out by their own sources.
    void demoteDecoded() const;
    // Decodes the textures into the shared cache on a worker thread; then
    // calls `completion` (if any) on the thread of the application object,
    // or on the worker when there is no application object.
    static void preload(const std::vector<TexturePtr>& textures,
                        std::function<void()> completion = {});

private:
    Texture();

    QSize m_pixelSize;
    QString m_sourceName;
    int m_index = 0;
    quint64 m_uniqueId = 0;
    quint64 m_pixelsId = 0;
    QImage m_image;            // resident picture (eager textures)
    CompactImagePtr m_compact; // lazy source
    TexturePtr m_parent;       // sub-rectangle source
    QRect m_pixelRect;         // in the parent's pixels, top-left origin
};

} // namespace stage
