/*
 * Makes textures in three ways. An eager texture keeps a premultiplied QImage. A lazy texture
 * decodes a compact image on use. A sub-rectangle texture either copies its pixels at once from an
 * eager picture or keeps a link to a lazy root and copies on use. Lazy pictures live in
 * TextureCache::shared() under the key "t:<pixelsId>", so textures sharing a pixelsId share one
 * decoded picture. A sub-rectangle always points straight at the root, never at another
 * sub-rectangle, so a lookup goes at most one level up.
 */
#include "platform/stage/Texture.h"

#include "platform/stage/TextureCache.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <atomic>
#include <cmath>

namespace stage {

namespace {
// Starts at 1 and is bumped atomically, so textures made on worker threads still get distinct ids.
std::atomic<quint64> nextTextureId{1};

QString cacheKey(quint64 id) {
    return QStringLiteral("t:%1").arg(id);
}
} // namespace

// pixelsId starts equal to uniqueId, so by default each texture owns its own cache entry;
// fromCompactImage may replace it with another texture's id.
Texture::Texture() : m_uniqueId(nextTextureId.fetch_add(1)), m_pixelsId(m_uniqueId) {}

Texture::~Texture() {
    // A decoded picture shared with other textures stays for them.
    if (isLazy() && m_pixelsId == m_uniqueId) {
        TextureCache::shared().remove(cacheKey(m_pixelsId));
    }
}

TexturePtr Texture::fromImage(const QImage& image, const QString& sourceName, int index) {
    // Plain new rather than make_shared, because the constructor is private.
    auto texture = std::shared_ptr<Texture>(new Texture());
    // Converting here means tryImage can hand out m_image unchanged.
    texture->m_image = image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    texture->m_pixelSize = texture->m_image.size();
    texture->m_sourceName = sourceName;
    texture->m_index = index;
    return texture;
}

TexturePtr Texture::fromCompactImage(CompactImagePtr image, const TexturePtr& samePixelsAs) {
    auto texture = std::shared_ptr<Texture>(new Texture());
    // A null compact image leaves size 0 and no source; such a texture is not lazy and yields a
    // null QImage.
    if (image) {
        texture->m_pixelSize = image->pixelSize();
        texture->m_sourceName = image->sourceName();
        texture->m_index = image->index();
    }
    // The pixels are shared only with a compact-backed texture of the same pixel size; otherwise
    // the new texture keeps its own id.
    if (samePixelsAs && samePixelsAs->m_compact &&
        samePixelsAs->m_pixelSize == texture->m_pixelSize) {
        texture->m_pixelsId = samePixelsAs->m_pixelsId;
    }
    texture->m_compact = std::move(image);
    return texture;
}

// Converts unit coordinates (y up) to top-left pixels. For a 200x100 parent and unitRect (0.25,
// 0.5, 0.5, 0.5): left 50, right 150, top (1-0.5-0.5)*100 = 0, bottom 50, so QRect(50, 0, 100,
// 50), the upper half.
TexturePtr Texture::fromRect(const TexturePtr& parent, const QRectF& unitRect) {
    if (!parent) {
        return fromImage(QImage());
    }
    const qreal w = parent->m_pixelSize.width();
    const qreal h = parent->m_pixelSize.height();
    const int left = static_cast<int>(std::lround(unitRect.left() * w));
    const int right = static_cast<int>(std::lround((unitRect.left() + unitRect.width()) * w));
    const int top = static_cast<int>(std::lround((1.0 - unitRect.top() - unitRect.height()) * h));
    const int bottom = static_cast<int>(std::lround((1.0 - unitRect.top()) * h));
    return fromPixelRect(parent, QRect(left, top, right - left, bottom - top));
}

TexturePtr Texture::fromPixelRect(const TexturePtr& parent, const QRect& pixelRect) {
    if (!parent) {
        return fromImage(QImage());
    }
    // Clipping is done in the parent's own pixels, before moving to root coordinates.
    const QRect clipped = pixelRect.intersected(QRect(QPoint(0, 0), parent->m_pixelSize));
    // Always cut from the root picture, so nesting does not chain lookups.
    TexturePtr root = parent;
    QRect rect = clipped;
    // A parent with m_parent is itself a lazy sub-rectangle; its offset is added so the rectangle
    // addresses the root directly.
    if (parent->m_parent) {
        root = parent->m_parent;
        rect = clipped.translated(parent->m_pixelRect.topLeft());
    }
    auto texture = std::shared_ptr<Texture>(new Texture());
    texture->m_sourceName = parent->m_sourceName;
    texture->m_index = parent->m_index;
    texture->m_pixelSize = clipped.size();
    // An empty clip returns a texture with no image, no parent and a null rectangle: it is not
    // lazy and its identity has no "@" part.
    if (clipped.isEmpty()) {
        return texture;
    }
    // With an eager root the pixels are copied now; with a lazy root only the link is kept, and
    // tryImage copies on use.
    if (!root->isLazy()) {
        texture->m_image = root->m_image.copy(rect);
    } else {
        texture->m_parent = root;
    }
    // Kept in root coordinates, so the identity of a nested rectangle shows offsets within the
    // root.
    texture->m_pixelRect = rect;
    return texture;
}

bool Texture::isLazy() const {
    return m_compact != nullptr || m_parent != nullptr;
}

QString Texture::identity() const {
    QString id = QStringLiteral("%1#%2").arg(m_sourceName).arg(m_index);
    if (!m_pixelRect.isNull()) {
        id += QStringLiteral("@%1,%2,%3,%4")
                  .arg(m_pixelRect.x())
                  .arg(m_pixelRect.y())
                  .arg(m_pixelRect.width())
                  .arg(m_pixelRect.height());
    }
    return id;
}

std::optional<QImage> Texture::tryImage(QString* error) const {
    if (!isLazy()) {
        return m_image;
    }
    QString failure;
    // The lambda runs only on a cache miss, outside the cache lock. Two threads that miss the same
    // key may both decode it.
    auto result =
        TextureCache::shared().obtain(cacheKey(m_pixelsId), [&]() -> std::optional<QImage> {
            if (m_compact) {
                auto decoded = m_compact->decode(&failure);
                if (!decoded) {
                    // A decoder that gives no reason gets a message naming this texture.
                    if (failure.isEmpty()) {
                        failure = QStringLiteral("cannot decode %1").arg(identity());
                    }
                    return std::nullopt;
                }
                if (decoded->format() != QImage::Format_ARGB32_Premultiplied) {
                    return decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied);
                }
                return decoded;
            }
            // m_parent is always a root, so this recursion is one level deep: the root's picture
            // is cached first, then the copied rectangle under this texture's key.
            auto whole = m_parent->tryImage(&failure);
            if (!whole) {
                return std::nullopt;
            }
            return whole->copy(m_pixelRect);
        });
    // `error` is written only on failure and only when given.
    if (!result && error) {
        *error = failure;
    }
    return result;
}

QImage Texture::image() const {
    QString error;
    auto result = tryImage(&error);
    if (!result) {
        // qFatal ends the process, so the dereference below runs only with a value.
        qFatal("Texture %s could not be decoded: %s", qPrintable(identity()), qPrintable(error));
    }
    return *result;
}

void Texture::preload() const {
    // Eager textures are already resident, so there is nothing to load.
    if (isLazy()) {
        (void)tryImage();
    }
}

void Texture::demoteDecoded() const {
    if (isLazy()) {
        // Has no effect when the picture is not cached at that moment.
        TextureCache::shared().demote(cacheKey(m_pixelsId));
    }
}

void Texture::preload(const std::vector<TexturePtr>& textures, std::function<void()> completion) {
    // The vector is captured by copy, so the textures stay alive until the worker has finished.
    QThreadPool::globalInstance()->start([textures, completion = std::move(completion)]() {
        for (const TexturePtr& texture : textures) {
            if (texture) {
                texture->preload();
            }
        }
        if (!completion) {
            return;
        }
        // Queued onto the application object's thread, where it runs once that event loop gets to
        // it.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, completion, Qt::QueuedConnection);
        } else {
            completion();
        }
    });
}

} // namespace stage
