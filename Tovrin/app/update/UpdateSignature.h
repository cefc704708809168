#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures of downloaded updates, checked with libsodium.
class UpdateSignature {
public:
    UpdateSignature() = delete;

    // A public key written in Base64; nothing unless it is exactly 32 bytes.
    static std::optional<QByteArray> publicKey(const QString& base64);
    // Whether `signature` (64 bytes) signs the whole file at `path` under
    // `publicKey` (32 bytes). A file that cannot be read does not verify.
    static bool verifiesFile(const QString& path, const QByteArray& signature,
                             const QByteArray& publicKey);
};
