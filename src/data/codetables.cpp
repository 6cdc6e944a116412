/*
 * Reads and stores the definition windows' code tables as Records keyed by column name. New rows
 * of most tables take their key from nextKey inside one transaction through storeKeyed. Earning
 * kinds are limited to HNO 1..10 because each kind owns a card column KAZn/KAZSn. readEarningKinds
 * seeds an empty table and marks the kinds used in a year.
 */
#include "data/codetables.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

namespace bordro::data {
namespace {

// The earnings column of a kind on the payroll rows and cards: KAZ1..KAZ10 (KAZS1..KAZS10). Only
// the ten fixed kinds have one.
QString earningsColumn(const QString& stem, int hno) {
    // For example, hno 3 gives KAZ3, while 0 or 11 throws before any column name is put into SQL.
    if (hno < 1 || hno > 10) throw DataError(QStringLiteral("DİKKAT! Geçersiz hesap numarası."));
    return stem + QString::number(hno);
}

bool earningKindUsed(const QSqlDatabase& db, const QString& year, int hno) {
    const QString column = earningsColumn(QStringLiteral("KAZ"), hno);
    // A column name cannot be bound as a parameter, so it is put in with arg; only the year is
    // bound.
    return scalar(db, QStringLiteral("SELECT COUNT(*) SAY FROM MEMMAAS B WHERE B.YIL=? AND (%1>0 AND %1 IS NOT NULL)").arg(column),
                  {year})
               .toInt() > 0;
}

// Inserts `row` with the next key of `keyColumn`, or updates the row of its keys; one transaction.
void storeKeyed(const QSqlDatabase& db, const QString& table, const QString& keyColumn, Record& row, bool isNew,
                const QStringList& keys) {
    Transaction t(db);
    if (isNew) {
        // The key is taken inside the transaction and written into the caller's row, so the caller
        // sees the new key.
        row[keyColumn] = nextKey(db, table, keyColumn);
        insertRecord(db, table, row);
    } else {
        updateRecord(db, table, row, keys);
    }
    t.commit();
}

Record newEarningKind(int hno, const QString& name) {
    // Defaults for a new kind; DUR 'Y' and TUR 'D' are set here, and makeFlatRaiseKind later
    // overwrites them.
    return {{"HNO", hno}, {"KOD", "G"}, {"ADI", name}, {"DUR", "Y"}, {"GV", "H"},
            {"DV", "H"},  {"IND", "H"}, {"TUR", "D"},  {"BKOD", 1}};
}

}  // namespace

QList<Record> readTitles(const QSqlDatabase& db) { return readRecords(db, "SELECT * FROM UNTAN ORDER BY UNVAN"); }

void storeTitle(const QSqlDatabase& db, Record& row, bool isNew) { storeKeyed(db, "UNTAN", "UKOD", row, isNew, {"UKOD"}); }

QList<Record> readDeductionKinds(const QSqlDatabase& db) { return readRecords(db, "SELECT * FROM MEMKES ORDER BY HARNO"); }

void storeDeductionKind(const QSqlDatabase& db, Record& row, bool isNew) {
    storeKeyed(db, "MEMKES", "HARNO", row, isNew, {"HARNO"});
}

QList<Record> readEarningKinds(const QSqlDatabase& db, const QString& workingYear) {
    QList<Record> rows = readRecords(db, "SELECT * FROM MEMHESTUR ORDER BY HNO");
    if (rows.isEmpty()) {
        Transaction t(db);
        for (int i = 1; i <= 10; ++i) insertRecord(db, "MEMHESTUR", newEarningKind(i, QStringLiteral("%1. Hesap Adı").arg(i)));
        t.commit();
        // The freshly seeded rows are read back so the result comes from the table, in HNO order.
        rows = readRecords(db, "SELECT * FROM MEMHESTUR ORDER BY HNO");
    }
    for (Record& r : rows) {
        const int hno = r.value("HNO").toInt();
        // The range check short-circuits, so earningKindUsed, which throws outside 1..10, is never
        // called for other HNOs.
        r["_KULLANILDI"] = hno >= 1 && hno <= 10 && earningKindUsed(db, workingYear, hno);
    }
    return rows;
}

Record readEarningKind(const QSqlDatabase& db, int hno) {
    const QList<Record> rows = readRecords(db, "SELECT * FROM MEMHESTUR WHERE HNO=?", {hno});
    return rows.isEmpty() ? Record() : rows.first();
}

void storeEarningKind(const QSqlDatabase& db, const Record& row) {
    Transaction t(db);
    updateRecord(db, "MEMHESTUR", row, {"HNO"});
    t.commit();
}

bool addEarningKind(const QSqlDatabase& db) {
    Transaction t(db);
    const int next = nextKey(db, "MEMHESTUR", "HNO");
    // Returning before the commit leaves nothing inserted; for example, a highest HNO of 10 gives
    // next 11 and false.
    if (next > 10) return false;
    insertRecord(db, "MEMHESTUR", newEarningKind(next, QStringLiteral("Hesap Adı")));
    t.commit();
    return true;
}

bool flatRaiseKindExists(const QSqlDatabase& db) {
    return scalar(db, "SELECT COUNT(*) SAY FROM MEMHESTUR WHERE UPPER(ADI)='SEYYANEN ZAM'").toInt() > 0;
}

void makeFlatRaiseKind(const QSqlDatabase& db, int hno) {
    // The column is built before the transaction, so an invalid hno throws before any update runs.
    const QString cardColumn = earningsColumn(QStringLiteral("KAZS"), hno);
    Transaction t(db);
    execSql(db, "UPDATE MEMHESTUR SET ADI=?,DUR=?,GV=?,DV=?,EMK=?,IND=?,TUR=?,BRUTNET=?,TUTAR=? WHERE HNO=?",
            {QStringLiteral("Seyyanen Zam"), "V", "H", "E", "H", "H", "S", "B", 8138.89, hno});
    // There is no WHERE clause, so every card row is marked.
    execSql(db, QStringLiteral("UPDATE MEMBORBIL B SET %1='E'").arg(cardColumn));
    t.commit();
}

QList<Record> readUnions(const QSqlDatabase& db) {
    return readRecords(db, "SELECT * FROM SENDIKA WHERE TUR='M' ORDER BY SENKOD");
}

void storeUnion(const QSqlDatabase& db, Record& row, bool isNew) {
    // TUR is set before storing, so an inserted row carries 'M' and an update matches on both
    // SENKOD and TUR.
    row["TUR"] = QStringLiteral("M");
    // The key is the highest over both programs' unions: no condition on TUR.
    storeKeyed(db, "SENDIKA", "SENKOD", row, isNew, {"SENKOD", "TUR"});
}

QList<Record> readPensionFirms(const QSqlDatabase& db) { return readRecords(db, "SELECT * FROM BESFIRMA ORDER BY FKOD"); }

void storePensionFirm(const QSqlDatabase& db, Record& row, bool isNew) {
    storeKeyed(db, "BESFIRMA", "FKOD", row, isNew, {"FKOD"});
}

}  // namespace bordro::data
