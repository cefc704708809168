/*
 * Checks Ed25519 signatures of downloaded updates with libsodium. publicKey accepts Base64 text
 * only when it decodes cleanly to exactly crypto_sign_PUBLICKEYBYTES bytes, and verifiesFile
 * checks a detached signature against the whole file through a memory map.
 */
#include "app/update/UpdateSignature.h"

#include <QFile>

#include <sodium.h>

std::optional<QByteArray> UpdateSignature::publicKey(const QString& base64) {
    // Surrounding whitespace is trimmed first; AbortOnBase64DecodingErrors makes any stray
    // character fail the decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES) {
        return std::nullopt;
    }
    return decoded.decoded;
}

bool UpdateSignature::verifiesFile(const QString& path, const QByteArray& signature,
                                   const QByteArray& publicKey) {
    // Wrong sizes are refused before libsodium reads fixed lengths from these buffers; a failing
    // sodium_init also counts as not verified.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES ||
        sodium_init() < 0) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    // An empty file cannot be mapped, so a zero-length message is passed as a pointer to this
    // static byte, which is never read.
    static const unsigned char empty = 0;
    // Mapped, not read: a large download is never copied into memory.
    const uchar* bytes = size > 0 ? file.map(0, size) : &empty;
    if (!bytes) {
        return false;
    }
    const bool valid = crypto_sign_verify_detached(
                           reinterpret_cast<const unsigned char*>(signature.constData()), bytes,
                           static_cast<unsigned long long>(size),
                           reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
    // Only a real mapping is unmapped; the static byte used for an empty file was never mapped.
    if (size > 0) {
        file.unmap(const_cast<uchar*>(bytes));
    }
    return valid;
}
