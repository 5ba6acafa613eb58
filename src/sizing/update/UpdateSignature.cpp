/*
 * Checks the version file's detached signature against a trusted public key with libsodium's
 * crypto_sign, and hashes file contents. ReadTrustedKey loads a base64 public key from a file.
 * VerifyVersionSignature decodes the base64 signature and checks it against the raw version bytes
 * and that key. Sha256Hex gives the hex digest compared with listed file hashes.
 */
#include "sizing/update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <sodium.h>

namespace sizing {

namespace {

// Whitespace around the text is trimmed, any invalid character aborts decoding, and the decoded
// length must match exactly: 32 bytes for a key, 64 for a signature.
std::expected<QByteArray, QString> fromBase64(const QByteArray& text, qsizetype size, const QString& what)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::unexpected(QStringLiteral("%1 is not base64 of %2 bytes").arg(what).arg(size));
    return decoded.decoded;
}

bool sodiumReady()
{
    // sodium_init runs once per process through the static local; its result is cached, so a
    // failure is never retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString Sha256Hex(const QByteArray& data)
{
    // Lowercase hex from toHex, always 64 characters.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

std::expected<QByteArray, QString> ReadTrustedKey(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return std::unexpected(QStringLiteral("The trusted update key %1 is missing.").arg(path));
    // Base64 of 32 bytes is 44 characters, so any file over 4096 bytes is rejected without being
    // read.
    if (f.size() > 4096 || !f.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("The trusted update key %1 cannot be read.").arg(path));
    auto key = fromBase64(f.readAll(), crypto_sign_PUBLICKEYBYTES, QStringLiteral("The trusted update key"));
    if (!key) return std::unexpected(key.error() + " (" + path + ").");
    return key;
}

std::expected<void, QString> VerifyVersionSignature(const QByteArray& data, const QByteArray& signatureText,
                                                    const QByteArray& publicKey)
{
    if (!sodiumReady()) return std::unexpected(QStringLiteral("The signature library cannot start."));
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return std::unexpected(QStringLiteral("The trusted update key is not 32 bytes."));
    auto signature =
        fromBase64(signatureText, crypto_sign_BYTES, QStringLiteral("The version file's signature"));
    if (!signature) return std::unexpected(signature.error() + '.');
    // Returns 0 only when the signature covers exactly these bytes; any changed byte in the data,
    // whitespace included, fails the check.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                    reinterpret_cast<const unsigned char*>(data.constData()),
                                    quint64(data.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return std::unexpected(
            QStringLiteral("The version file's signature does not match the trusted update key."));
    return {};
}

} // namespace sizing
