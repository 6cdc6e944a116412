#include "data/storedmonths.h"

#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace bordro::data {

namespace {

// The snapshot of a stored row is joined through MEMARSIV_KISI_YIL (PKAYNO, YIL), a dozen rows a
// year per person, with the month, kind and unit compared as expressions that no index serves.
// Compared plainly they make MEMARSIV_DONEM (YIL, AY, TUR, BKOD) the longer match, and an engine
// whose index statistics are those of the empty database it was made as takes it and walks the
// whole unit-month of snapshots for every row: seconds for a unit of a few thousand persons. The
// expressions compare as the plain columns do (a NULL matches nothing, trailing blanks of a text
// do not count).
const char* const kStoredRowsSql =
    "SELECT M.*, A.UKOD, A.MHAL, A.ESI, A.COC1, A.COC2, A.KIDEM, A.DER, A.KAD, A.GOS, A.EGOS, A.MDER, "
    "A.MKAD, A.MGOS, A.MEGOS, A.YOP, A.OHT, A.RAPOR, A.KGUN, A.YEMEKGUN, A.YIG, A.GSSTUR, "
    "A.ADI AS AADI, A.SOYADI AS ASOYADI, A.EMSN AS AEMSN, "
    "S.ADI AS SADI, S.SOYADI AS SSOYADI, S.EMSNO AS SEMSNO, B.PERTUR, B.DURUM "
    "FROM MEMMAAS M "
    "LEFT JOIN MEMARSIV A ON (A.PKAYNO=M.PKAYNO AND A.YIL=M.YIL AND A.AY+0=M.AY AND A.TUR||''=M.TUR "
    "AND A.BKOD+0=M.BKOD) "
    "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
    "LEFT JOIN MEMBORBIL B ON (B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD AND B.PKOD=M.PKOD) "
    "WHERE M.YIL=:YL AND M.AY=:AY";

}  // namespace

std::vector<UnitSignatoryRow> readUnitSignatories(const QSqlDatabase& db) {
    std::vector<UnitSignatoryRow> units;
    QSqlQuery q = execSql(db, "SELECT BKOD, BIRIM, MTUR, TAS, TUN, SAS, SUN, IAS, IUN, BASLIK FROM BIRIM WHERE TUR='M'");
    const NamedRow row(q);
    while (q.next()) {
        units.push_back({row.integer("BKOD"), row.text("BIRIM"), row.text("MTUR") == QLatin1String("N"),
                         row.text("MTUR"), row.text("TAS"), row.text("TUN"), row.text("SAS"), row.text("SUN"),
                         row.text("IAS"), row.text("IUN"), row.text("BASLIK")});
    }
    return units;
}

PrintedRates readPrintedRates(const QSqlDatabase& db, const QString& year, QChar halfYear) {
    PrintedRates r;
    const QVariantList period{year, QString(halfYear)};
    QSqlQuery q = execSql(db,
                          "SELECT KATSAYI, YOD, TAK, KAK, EYMG, AYRDP, CYRDP1, CYRDP2, INDIRIM FROM MEMKANOR "
                          "WHERE YIL=:YL AND DON=:DN",
                          period);
    const NamedRow row(q);
    if (q.next()) {
        r.KATSAYI = row.number("KATSAYI");
        r.YOD = row.number("YOD");
        r.TAK = row.number("TAK");
        r.KAK = row.number("KAK");
        r.EYMG = row.number("EYMG");
        r.AYRDP = row.number("AYRDP");
        r.CYRDP1 = row.number("CYRDP1");
        r.CYRDP2 = row.number("CYRDP2");
        r.INDIRIM = row.number("INDIRIM");
        r.found = true;
    }
    QSqlQuery v = execSql(db, "SELECT ASUCR FROM VEROR WHERE YIL=:YL AND DON=:DN", period);
    const NamedRow rates(v);
    if (v.next()) r.ASUCR = rates.number("ASUCR");
    return r;
}

std::unordered_map<int, YearlyTaxBases> readYearlyTaxBases(const QSqlDatabase& db, int year, int month) {
    std::unordered_map<int, YearlyTaxBases> bases;
    QSqlQuery q = execSql(db,
                          "SELECT PKAYNO, SUM(VERMAT) AS VERMAT, SUM(VERMAT1) AS VERMAT1 FROM MEMMAAS "
                          "WHERE YIL=:YL AND AY<=:AY GROUP BY PKAYNO",
                          {QString::number(year), month});
    const NamedRow row(q);
    while (q.next())
        bases[row.integer("PKAYNO")] = {row.number("VERMAT"), row.number("VERMAT1")};
    return bases;
}

namespace {

StoredRows storedRows(const QSqlDatabase& db, int year, int month, std::optional<int> unit, std::optional<QChar> kind) {
    QString sql = QString::fromLatin1(kStoredRowsSql);
    QVariantList binds{QString::number(year), month};
    if (kind) {
        sql += QStringLiteral(" AND M.TUR=:TUR");
        binds << QString(*kind);
    }
    if (unit) {
        sql += QStringLiteral(" AND M.BKOD=:BK");
        binds << *unit;
    }
    QSqlQuery q = execSql(db, sql, binds);
    q.setForwardOnly(true);
    StoredRows rows;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) rows.columns << record.fieldName(i).toUpper();
    while (q.next()) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(record.count()));
        for (int i = 0; i < record.count(); ++i) values.push_back(q.value(i));  // in `columns` order
        rows.values.push_back(std::move(values));
    }
    return rows;
}

}  // namespace

StoredRows readStoredRows(const QSqlDatabase& db, int year, int month, std::optional<int> unit, QChar kind) {
    return storedRows(db, year, month, unit, kind);
}

StoredRows readStoredRowsOfEveryKind(const QSqlDatabase& db, int year, int month, std::optional<int> unit) {
    return storedRows(db, year, month, unit, std::nullopt);
}

}  // namespace bordro::data
