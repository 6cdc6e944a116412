/*
 * Turns passwords into, and checks them against, the stored text
 * "pbkdf2-sha256$iterations$salt$key". hashPassword draws a random salt, derives the key with
 * pbkdf2HmacSha256 and formats the four parts. verifyPassword parses a stored text, derives a key
 * again with its salt and count, and compares the two keys. isPasswordHash runs the same parse, so
 * any text it accepts is one verifyPassword can check.
 */
#include "data/password.h"

#include "data/dataerror.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace bordro::data {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count above this is refused rather than run (a damaged row must not hang the login).
constexpr int kMaxIterations = 10'000'000;

// The password is hashed as its UTF-8 bytes, so the same text gives the same key on every
// platform.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return pbkdf2HmacSha256(password.toUtf8(), salt, iterations, kKeyBytes);
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Rejects anything but exactly four '$'-separated parts with the scheme first, a count from 1 to
// kMaxIterations, strict base64, a non-empty salt and a 32-byte key. For example, a count of 0 or
// a clear password without '$' returns false.
bool parse(const QString& stored, ParsedHash& out) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes) return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

// Every byte pair is XORed into one accumulator with no early exit, so the loop's time does not
// depend on where the first difference lies; only a difference in length returns at once.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    // OpenSSL's maintained implementation rather than one of our own.
    QByteArray key(keyLength, Qt::Uninitialized);
    // PKCS5_PBKDF2_HMAC returns 1 on success; any other result throws.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), keyLength, reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw DataError(QStringLiteral("DİKKAT! Şifre işlenemedi."), QStringLiteral("PKCS5_PBKDF2_HMAC"));
    return key;
}

QString hashPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange writes kSaltBytes / 4 = 4 words of 32 bits each, filling all 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(password, salt, iterations);
    // The chained arg calls fill %1 with the scheme, %2 with the count, and %3 and %4 with the
    // base64 salt and key.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

// A malformed stored text returns false before any key is derived.
bool verifyPassword(const QString& typed, const QString& stored) {
    ParsedHash parsed;
    if (!parse(stored, parsed)) return false;
    return equalInConstantTime(derive(typed, parsed.salt, parsed.iterations), parsed.key);
}

bool isPasswordHash(const QString& stored) {
    ParsedHash parsed;
    return parse(stored, parsed);
}

}  // namespace bordro::data
