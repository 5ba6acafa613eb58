#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace sizing {

// The trusted key in the program folder: base64 of the raw 32-byte Ed25519 public key.
inline constexpr char TrustedKeyName[] = "update-key.pub";

// Lowercase hex SHA-256 of the bytes.
QString Sha256Hex(const QByteArray& data);

// The raw 32-byte public key from a key file; a missing, unreadable or malformed
// file gives the reason.
std::expected<QByteArray, QString> ReadTrustedKey(const QString& path);

// Checks that signatureText (base64 of a 64-byte detached Ed25519 signature,
// surrounding blanks allowed) signs exactly the bytes of data under publicKey
// (raw 32 bytes). Failure gives the reason.
std::expected<void, QString> VerifyVersionSignature(const QByteArray& data, const QByteArray& signatureText,
                                                    const QByteArray& publicKey);

} // namespace sizing
