#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace stage {

// A picture held in a compact form (an encoded movie packet, a PNG file, ...)
// that is decoded only when it is drawn. Its size and identity are known
// without decoding, so frame lists can be built and checked cheaply.
class CompactImage {
public:
    virtual ~CompactImage() = default;

    // Pixel size of the decoded picture.
    virtual QSize pixelSize() const = 0;
    // Where the picture comes from (a file path or resource name) ...
    virtual QString sourceName() const = 0;
    // ... and which frame of that source it is (0 for a single picture).
    virtual int index() const = 0;

    // Decodes to Format_ARGB32_Premultiplied. On failure returns nothing and,
    // when `error` is given, sets it to a message that names the resource.
    virtual std::optional<QImage> decode(QString* error = nullptr) const = 0;
};

using CompactImagePtr = std::shared_ptr<const CompactImage>;

} // namespace stage
