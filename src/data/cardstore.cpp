/*
 * Keeps one fixed list of editable MEMBORBIL columns with their kinds and uses it both for reading
 * and for writing. Reading turns a card row into typed values, with a default for each NULL.
 * Writing checks each changed column against the same list and converts and range-checks its
 * value. It then builds one UPDATE whose text holds only listed column names while every value is
 * bound. The write runs in its own transaction and commits only once the card was found, and every
 * failure surfaces as a DataError.
 */
#include "data/cardstore.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace bordro::data {
namespace {

using K = CardColumnKind;

// The list's order is the order of the SELECT and of the read loop; the KAZ/KAZS pairs are
// appended by number (KAZ1, KAZS1, KAZ2 ...), then KES1..KES5.
std::vector<CardColumn> makeColumns() {
    std::vector<CardColumn> list = {
        // Salary.
        {"DER", K::Integer}, {"KAD", K::Integer}, {"MDER", K::Integer}, {"MKAD", K::Integer},
        {"GOS", K::Integer}, {"MGOS", K::Integer}, {"EGOS", K::Integer}, {"MEGOS", K::Integer},
        {"KIDEM", K::Integer}, {"MHAL", K::Code}, {"ESI", K::Code}, {"COC1", K::Integer}, {"COC2", K::Integer},
        {"DIGCOC", K::Integer}, {"AGI", K::Code}, {"ACOCYRD", K::Code},
        // Earnings, compensations and additional payments.
        {"YOP", K::Integer}, {"OHT", K::Integer}, {"LTAZ", K::Amount}, {"EKTAZ", K::Amount}, {"EKOD", K::Integer},
        {"DIGTAZ", K::Amount}, {"MESAI", K::Amount}, {"YEMEKGUN", K::Integer},
        // Kind of pay.
        {"DURUM", K::Code}, {"PERTUR", K::Code}, {"GSSTUR", K::Code}, {"SENKOD", K::Integer}, {"KISZAMAN", K::Code},
        // Deductions and allowances.
        {"PCEZA", K::Amount}, {"KEFALET", K::Code}, {"KIRA", K::Amount}, {"SENDIKA", K::Code}, {"BES", K::Code},
        {"BESKOD", K::Integer}, {"BESORAN", K::Amount}, {"HIZBOR", K::Amount}, {"OZIN", K::Amount},
        {"SAKDER", K::Integer}, {"HIZBORDUR", K::Boolean},
        // Increases and other values of the month.
        {"KGUN", K::Amount}, {"KISTEMKES", K::Code}, {"TFA", K::Integer}, {"KIDART", K::Integer},
        {"VEKIL", K::Code}, {"GF", K::Integer}, {"RAPOR", K::Integer}, {"YIG", K::Code},
    };
    static const char* const kaz[] = {"KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5", "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10"};
    static const char* const kazs[] = {"KAZS1", "KAZS2", "KAZS3", "KAZS4", "KAZS5",
                                       "KAZS6", "KAZS7", "KAZS8", "KAZS9", "KAZS10"};
    static const char* const kes[] = {"KES1", "KES2", "KES3", "KES4", "KES5"};
    for (int i = 0; i < 10; ++i) {
        list.push_back({kaz[i], K::Amount});
        list.push_back({kazs[i], K::Code});
    }
    for (const char* k : kes) list.push_back({k, K::Amount});
    return list;
}

// The comma list of every editable column for the SELECT; the names come only from the fixed list,
// never from a caller.
QString selectList() {
    QStringList names;
    for (const CardColumn& c : editableCardColumns()) names << QLatin1String(c.name);
    return names.join(QLatin1Char(','));
}

// The value as the column takes it, or an error naming the column.
QVariant boundValue(const QString& column, CardColumnKind kind, const QVariant& value) {
    // Only builds the error; callers throw its result, so each refusal carries
    // kCardNotSavedMessage and the detail "COLUMN: reason".
    const auto refuse = [&column](const QString& why) {
        return DataError(kCardNotSavedMessage, QStringLiteral("%1: %2").arg(column, why));
    };
    switch (kind) {
    case K::Integer: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // Integer columns are SMALLINT: a value outside -32768..32767, e.g. 40000, is refused here
        // instead of reaching the driver; a text such as "12a" fails the conversion.
        if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            throw refuse(QStringLiteral("%1 geçerli bir tam sayı değil.").arg(value.toString()));
        return int(v);
    }
    case K::Amount: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // An amount must be finite and at most 1e12 in size, so NaN, infinity or 2e12 are refused.
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e12)
            throw refuse(QStringLiteral("%1 geçerli bir tutar değil.").arg(value.toString()));
        return v;
    }
    case K::Code: {
        const QString v = value.toString().trimmed();
        // " E " is stored as "E", "AB" is refused, and a blank text becomes an invalid QVariant,
        // that is NULL.
        if (v.size() > 1) throw refuse(QStringLiteral("\"%1\" tek karakterlik bir kod değil.").arg(v));
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    // Any value is accepted and converted by QVariant::toBool.
    case K::Boolean: return value.toBool();
    }
    return {};
}

}  // namespace

const std::vector<CardColumn>& editableCardColumns() {
    // Built on the first call; every later call returns the same vector.
    static const std::vector<CardColumn> columns = makeColumns();
    return columns;
}

bool editableCardColumn(const QString& column, CardColumnKind* kind) {
    // Linear search by exact name, so case matters: "der" is not DER.
    for (const CardColumn& c : editableCardColumns()) {
        if (column == QLatin1String(c.name)) {
            if (kind) *kind = c.kind;
            return true;
        }
    }
    return false;
}

QVariantMap readCardFields(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    QSqlQuery q = execSql(db, QStringLiteral("SELECT %1 FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK").arg(selectList()),
                          {PKAYNO, BKOD});
    // No row means the card is gone; the detail names the key, e.g. "PKAYNO=12 BKOD=3".
    if (!q.next()) throw DataError(kCardMissingMessage, QStringLiteral("PKAYNO=%1 BKOD=%2").arg(PKAYNO).arg(BKOD));
    QVariantMap fields;
    const NamedRow row(q);
    for (const CardColumn& column : editableCardColumns()) {
        const QString name = QLatin1String(column.name);
        const QVariant v = row.value(name);
        switch (column.kind) {
        // A NULL column reads as its kind's default, so callers never see an invalid QVariant
        // here.
        case K::Integer: fields.insert(name, v.isNull() ? 0 : v.toInt()); break;
        case K::Amount: fields.insert(name, v.isNull() ? 0.0 : v.toDouble()); break;
        case K::Code: fields.insert(name, v.toString().trimmed()); break;
        case K::Boolean: fields.insert(name, !v.isNull() && v.toBool()); break;
        }
    }
    return fields;
}

void updateCardFields(const QSqlDatabase& db, int PKAYNO, int BKOD, const QVariantMap& changes) {
    // An empty map writes nothing and opens no transaction.
    if (changes.isEmpty()) return;
    // Only the names of the editable columns reach the statement's text; every value is bound.
    QStringList assignments;
    QVariantList binds;
    // Every column is checked and every value converted before the transaction opens, so a bad
    // name or value throws before the database is touched. The assignments follow the map's key
    // order, and the binds are appended in the same loop, so each ? meets its own value.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        CardColumnKind kind;
        if (!editableCardColumn(it.key(), &kind))
            throw DataError(kCardNotSavedMessage, QStringLiteral("%1 düzenlenebilir bir kart alanı değil.").arg(it.key()));
        assignments << it.key() + QStringLiteral("=?");
        binds << boundValue(it.key(), kind, it.value());
    }
    // The key goes last, to match the two placeholders of the WHERE clause.
    binds << PKAYNO << BKOD;
    Transaction transaction(db);
    QSqlQuery q;
    try {
        q = execSql(db, QStringLiteral("UPDATE MEMBORBIL SET %1 WHERE PKAYNO=? AND BKOD=?").arg(assignments.join(',')),
                    binds);
    } catch (const DataError& e) {
        // A database refusal is raised again under kCardNotSavedMessage, keeping the driver's
        // detail, or its message when there is no detail.
        throw DataError(kCardNotSavedMessage, e.detail().isEmpty() ? e.message() : e.detail());
    }
    // Zero rows affected means another user removed the card; the throw comes before the commit.
    if (q.numRowsAffected() < 1)
        throw DataError(kCardMissingMessage, QStringLiteral("PKAYNO=%1 BKOD=%2").arg(PKAYNO).arg(BKOD));
    transaction.commit();
}

}  // namespace bordro::data
