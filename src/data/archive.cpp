#include "data/archive.h"

#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace bordro::data {

namespace {

[[noreturn]] void notReady() { throw DataError(QStringLiteral("Bu işlem henüz hazır değil.")); }

// The list's conditions on MEMMAAS M, and their values in order.
void addFilter(const ArchiveFilter& f, QString& sql, QVariantList& binds) {
    sql += QStringLiteral(" WHERE M.YIL=:YL AND M.TUR=:TT");
    binds << QString::number(f.year) << QString(f.kind);
    if (f.unit) {
        sql += QStringLiteral(" AND M.BKOD=:BK");
        binds << *f.unit;
    }
    if (f.month) {
        sql += QStringLiteral(" AND M.AY=:AY");
        binds << *f.month;
    }
    if (f.person) {
        sql += QStringLiteral(" AND M.PKAYNO=:PK");
        binds << *f.person;
    }
}

}  // namespace

StoredRows readArchiveRows(const QSqlDatabase& db, const ArchiveFilter& filter) {
    QString sql = QStringLiteral(
        "SELECT M.*, A.UKOD, A.MHAL, A.ESI, A.COC1, A.COC2, A.KIDEM, A.DER, A.KAD, A.GOS, A.EGOS, A.MDER, "
        "A.MKAD, A.MGOS, A.MEGOS, A.YOP, A.OHT, A.RAPOR, A.KGUN, A.YEMEKGUN, A.YIG, A.GSSTUR, "
        "A.ADI AS AADI, A.SOYADI AS ASOYADI, A.EMSN AS AEMSN, "
        "S.ADI AS SADI, S.SOYADI AS SSOYADI, S.EMSNO AS SEMSNO, B.PERTUR, B.DURUM "
        "FROM MEMMAAS M "
        "LEFT JOIN MEMARSIV A ON (A.PKAYNO=M.PKAYNO AND A.BKOD=M.BKOD AND A.YIL=M.YIL AND A.AY=M.AY "
        "AND A.TUR=M.TUR) "
        "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN MEMBORBIL B ON (B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD AND B.PKOD=M.PKOD)");
    QVariantList binds;
    addFilter(filter, sql, binds);
    sql += QStringLiteral(" ORDER BY M.TUR, M.AY, M.BKOD, M.PKOD, M.PKAYNO");
    QSqlQuery q = execSql(db, sql, binds);
    q.setForwardOnly(true);
    StoredRows rows;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) rows.columns << record.fieldName(i).toUpper();
    while (q.next()) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(record.count()) + 1);
        for (int i = 0; i < record.count(); ++i) values.push_back(q.value(i));
        rows.values.push_back(std::move(values));
    }

    // The cumulative income-tax bases of the listed persons: their rows of the year over every kind
    // and unit, summed per person and month, then added up month by month.
    QString basesSql = QStringLiteral(
        "SELECT T.PKAYNO, T.AY, SUM(T.VERMAT) AS VERMAT FROM MEMMAAS T "
        "WHERE T.YIL=:YY AND T.PKAYNO IN (SELECT DISTINCT M.PKAYNO FROM MEMMAAS M");
    QVariantList basesBinds{QString::number(filter.year)};
    addFilter(filter, basesSql, basesBinds);
    basesSql += QStringLiteral(") GROUP BY T.PKAYNO, T.AY");
    std::map<int, std::map<int, double>> byPerson;  // PKAYNO → AY → SUM(VERMAT)
    QSqlQuery b = execSql(db, basesSql, basesBinds);
    const NamedRow base(b);
    while (b.next()) byPerson[base.integer("PKAYNO")][base.integer("AY")] = base.number("VERMAT");

    const int pkayno = int(rows.columns.indexOf(QStringLiteral("PKAYNO")));
    const int ay = int(rows.columns.indexOf(QStringLiteral("AY")));
    rows.columns << QStringLiteral("TGVMAT");
    for (std::vector<QVariant>& values : rows.values) {
        double sum = 0;
        const auto person = byPerson.find(values[std::size_t(pkayno)].toInt());
        if (person != byPerson.end()) {
            const int month = values[std::size_t(ay)].toInt();
            for (const auto& [m, v] : person->second)
                if (m <= month) sum += v;
        }
        values.push_back(sum);
    }
    return rows;
}

std::vector<ArchiveUnit> readArchiveUnits(const QSqlDatabase&, bool) { notReady(); }
std::vector<ArchivePerson> readArchivePersons(const QSqlDatabase&, std::optional<int>) { notReady(); }
int followingMonthRows(const QSqlDatabase&, const ArchiveMonth&) { notReady(); }
DeletedMonth deleteArchiveMonth(const QSqlDatabase&, const ArchiveMonth&, const AuditStamp&) { notReady(); }
std::vector<UnitPerson> readUnitPersons(const QSqlDatabase&, int) { notReady(); }
StoredRows readPersonYear(const QSqlDatabase&, const PersonYearQuery&) { notReady(); }
std::vector<TaxBaseRow> readTaxBases(const QSqlDatabase&, int, int) { notReady(); }
void correctTaxBase(const QSqlDatabase&, const StoredRowKey&, Currency, Currency, const AuditStamp&) { notReady(); }
void addTaxBase(const QSqlDatabase&, const NewTaxBase&, const AuditStamp&) { notReady(); }
std::vector<MonthTotals> readYearTotals(const QSqlDatabase&, const YearTotalsQuery&) { notReady(); }

}  // namespace bordro::data
