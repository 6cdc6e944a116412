// Stored passwords: the key derivation against published vectors, and what verifies.
#include "data/password.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace bordro;

namespace {

TEST(Password, Pbkdf2MatchesPublishedVectors) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        int length;
        const char* hex;
    };
    // PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11 and the widely used extension of RFC 6070).
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data::pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
            << c.password << " " << c.iterations;
    }
}

// Hashes stored by earlier versions of the program keep verifying: these two were made by the
// program's former PBKDF2 code, one with the present iteration count.
TEST(Password, HashesStoredEarlierStillVerify) {
    struct Case {
        const char* password;
        const char* stored;
    };
    const Case cases[] = {
        {"Ab3%Ç", "pbkdf2-sha256$1000$bIGRthQOmFOrne9eZge2+A==$JuTtTHEq1G0Klvhzfm7NgnNOpDMCpHGOBt6THh+cMqI="},
        {"ŞİFRE", "pbkdf2-sha256$100000$w+Uf1T3YQmYc7s6xnMIyOw==$prBoWCFmPIs4sU7S0T9qwTRu3g5UUb0a+P5CkLY7JLU="},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_TRUE(data::isPasswordHash(stored)) << c.stored;
        EXPECT_TRUE(data::verifyPassword(QString::fromUtf8(c.password), stored)) << c.password;
        EXPECT_FALSE(data::verifyPassword(QString::fromUtf8(c.password).toLower(), stored)) << c.password;
    }
}

TEST(Password, HashVerifiesOnlyTheSamePasswordAndIsSaltedEachTime) {
    const QString first = data::hashPassword("ab1Ç", 1000);
    const QString second = data::hashPassword("ab1Ç", 1000);
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_NE(first, second);  // a new random salt for every hash
    EXPECT_FALSE(first.contains("ab1Ç"));
    for (const QString& stored : {first, second}) {
        EXPECT_TRUE(data::isPasswordHash(stored));
        EXPECT_TRUE(data::verifyPassword("ab1Ç", stored));
        for (const char* wrong : {"ab1C", "AB1Ç", "ab1Ç ", "", "ab1"})
            EXPECT_FALSE(data::verifyPassword(QString::fromUtf8(wrong), stored)) << wrong;
    }
    EXPECT_TRUE(data::verifyPassword("", data::hashPassword("", 1000)));
}

TEST(Password, AValueThatIsNotAHashNeverMatches) {
    const QString good = data::hashPassword("sifre", 1000);
    const QStringList parts = good.split('$');
    const QString cases[] = {
        "sifre",                                                       // a clear password
        "",
        parts.mid(0, 3).join('$'),                                     // no key
        "pbkdf2-sha1$" + parts.mid(1).join('$'),                       // another scheme
        QStringList{parts[0], "0", parts[2], parts[3]}.join('$'),      // no iterations
        QStringList{parts[0], "x", parts[2], parts[3]}.join('$'),
        QStringList{parts[0], "999999999", parts[2], parts[3]}.join('$'),  // would hang the login
        QStringList{parts[0], parts[1], parts[2], parts[3].left(20)}.join('$'),  // short key
        QStringList{parts[0], parts[1], "!!", parts[3]}.join('$'),    // not base64
    };
    for (const QString& stored : cases) {
        EXPECT_FALSE(data::isPasswordHash(stored)) << stored.toStdString();
        EXPECT_FALSE(data::verifyPassword("sifre", stored)) << stored.toStdString();
    }
}

}  // namespace
