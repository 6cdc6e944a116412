// The key of one stored payroll row (MEMMAAS; its input snapshot in MEMARSIV has the same key).
#pragma once

#include <QString>
#include <QVariantMap>

namespace bordro::data {

struct StoredRowKey {
    int PKAYNO = 0;
    int AY = 0;
    QString TUR;
    QString YIL;
    int BKOD = 0;
};

// The key as windows hand it to each other: PKAYNO, BKOD, YIL, AY and TUR (kind '1' when left out).
inline StoredRowKey storedRowKeyOf(const QVariantMap& a) {
    return {a.value("PKAYNO").toInt(), a.value("AY").toInt(), a.value("TUR", QStringLiteral("1")).toString(),
            a.value("YIL").toString(), a.value("BKOD").toInt()};
}

}  // namespace bordro::data
