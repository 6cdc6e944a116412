#pragma once

#include <QByteArray>
#include <QString>

namespace bordro::data {

// What a user types as a password: at most five characters, as the login and user windows have
// always allowed.
inline constexpr int kTypedPasswordLength = 5;

// Iterations of PBKDF2-HMAC-SHA256 for new hashes. The count is stored in every hash, so raising
// it later leaves existing passwords valid.
inline constexpr int kPasswordIterations = 100000;

// A password as it is stored in USERS.PSSWD: "pbkdf2-sha256$<iterations>$<salt>$<key>", salt
// (16 random bytes) and key (32 bytes) in base64. A password is never stored in the clear.
QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// True when `stored` is a hash of `typed`. The derived keys are compared in constant time; a
// stored value that is not a well-formed hash (for example a clear password) never matches.
bool verifyPassword(const QString& typed, const QString& stored);

// PBKDF2 (RFC 8018) with HMAC-SHA256 as its pseudo-random function, computed by OpenSSL's libcrypto.
// Throws DataError in the unlikely case the library fails (out of memory).
QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// True when `stored` has the form of a hash made by hashPassword.
bool isPasswordHash(const QString& stored);

}  // namespace bordro::data
