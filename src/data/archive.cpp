#include "data/archive.h"

#include "core/amount_format.h"
#include "data/audit.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace bordro::data {

namespace {

// The list's conditions on the table named `t` (MEMMAAS M, or MEMARSIV A for the snapshots), and
// their values in order.
void addFilter(const ArchiveFilter& f, QString& sql, QVariantList& binds, QChar t = u'M') {
    sql += QStringLiteral(" WHERE %1.YIL=:YL AND %1.TUR=:TT").arg(t);
    binds << QString::number(f.year) << QString(f.kind);
    if (f.unit) {
        sql += QStringLiteral(" AND %1.BKOD=:BK").arg(t);
        binds << *f.unit;
    }
    if (f.month) {
        sql += QStringLiteral(" AND %1.AY=:AY").arg(t);
        binds << *f.month;
    }
    if (f.person) {
        sql += QStringLiteral(" AND %1.PKAYNO=:PK").arg(t);
        binds << *f.person;
    }
}

// The snapshot row of a stored row M. It is found through MEMARSIV_KISI_YIL (PKAYNO, YIL), a
// dozen rows a year per person: the month, kind and unit are compared as expressions, which no
// index serves. Compared plainly, they make MEMARSIV_DONEM (YIL, AY, TUR, BKOD) match more of the
// key, and an engine without fresh index statistics (a database that grew since it was made) takes
// it and walks the whole unit-month of snapshots for every listed row: seconds instead of
// milliseconds for a unit of a few thousand persons.
constexpr char kSnapshotJoin[] =
    "A.PKAYNO=M.PKAYNO AND A.YIL=M.YIL AND A.AY+0=M.AY AND A.TUR||''=M.TUR AND A.BKOD+0=M.BKOD";

struct Statement {
    QString sql;
    QVariantList binds;
};

// The list's rows with the registry's and the card's columns. The snapshots are read by a
// statement of their own and the rows ordered here: joined and sorted by the engine, every wide row
// of a unit-month would be carried through a lookup of the person's year of snapshots and a sort.
Statement archiveListStatement(const ArchiveFilter& filter) {
    Statement s;
    s.sql = QStringLiteral(
        "SELECT M.*, S.ADI AS SADI, S.SOYADI AS SSOYADI, S.EMSNO AS SEMSNO, B.PERTUR, B.DURUM FROM MEMMAAS M "
        "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN MEMBORBIL B ON (B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD AND B.PKOD=M.PKOD)");
    addFilter(filter, s.sql, s.binds);
    return s;
}

// The snapshot's columns of a listed row, in the order readStoredRows gives them.
const char* const kSnapshotColumns[] = {"UKOD", "MHAL", "ESI",  "COC1", "COC2",  "KIDEM",    "DER", "KAD",
                                        "GOS",  "EGOS", "MDER", "MKAD", "MGOS",  "MEGOS",    "YOP", "OHT",
                                        "RAPOR", "KGUN", "YEMEKGUN", "YIG", "GSSTUR", "AADI", "ASOYADI", "AEMSN"};

// The snapshots (MEMARSIV) of the listed rows: the same conditions on the same key columns.
Statement archiveSnapshotStatement(const ArchiveFilter& filter) {
    Statement s;
    s.sql = QStringLiteral(
        "SELECT A.PKAYNO, A.BKOD, A.YIL, A.AY, A.TUR, A.UKOD, A.MHAL, A.ESI, A.COC1, A.COC2, A.KIDEM, A.DER, "
        "A.KAD, A.GOS, A.EGOS, A.MDER, A.MKAD, A.MGOS, A.MEGOS, A.YOP, A.OHT, A.RAPOR, A.KGUN, A.YEMEKGUN, A.YIG, "
        "A.GSSTUR, A.ADI AS AADI, A.SOYADI AS ASOYADI, A.EMSN AS AEMSN FROM MEMARSIV A");
    addFilter(filter, s.sql, s.binds, u'A');
    return s;
}

// The income-tax bases of the listed persons: their rows of the year over every kind and unit,
// summed per person and month (per person up to the month when the list is of one month). The
// listed persons come first as a derived table, so that each person's rows of the year are then
// read through MEMMAAS_KISI_YIL instead of the whole year of every person.
Statement archiveBasesStatement(const ArchiveFilter& filter) {
    Statement s;
    s.sql = QStringLiteral("SELECT T.PKAYNO, %1 SUM(T.VERMAT) AS VERMAT FROM (SELECT DISTINCT M.PKAYNO FROM MEMMAAS M")
                .arg(filter.month ? QStringLiteral("MAX(T.AY) AS AY,") : QStringLiteral("T.AY,"));
    addFilter(filter, s.sql, s.binds);
    s.sql += QStringLiteral(") P JOIN MEMMAAS T ON (T.PKAYNO=P.PKAYNO AND T.YIL=:YY)");
    s.binds << QString::number(filter.year);
    if (filter.month) {
        s.sql += QStringLiteral(" WHERE T.AY<=:AA GROUP BY T.PKAYNO");
        s.binds << *filter.month;
    } else {
        s.sql += QStringLiteral(" GROUP BY T.PKAYNO, T.AY");
    }
    return s;
}

Statement personYearStatement(const PersonYearQuery& query) {
    Statement s;
    s.sql = QStringLiteral(
        "SELECT M.AY, M.TUR, M.BKOD, A.DER, A.KAD, COALESCE(S.EMSNO, A.EMSN) AS EMSNO, A.GOS, A.EGOS, A.RAPOR, "
        "M.AYTUT, M.EGOSTUT, M.TABAY, M.KIDAY, M.YANOD, M.OZHIZTAZ, M.ICRA, M.KIRA, M.ARTIS, M.HIZBOR, "
        "M.VERMAT, M.OZELKES, M.MAAS, M.KAZ1, M.KAZ2, M.KAZ3, M.KAZ4, M.KAZ5, M.KAZ6, M.AILEYRD, M.COCYRD, "
        "M.VIADE, M.GELTOP, M.KESTOP "
        "FROM MEMMAAS M LEFT JOIN MEMARSIV A ON (") +
            QLatin1String(kSnapshotJoin) +
            QStringLiteral(") LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) WHERE M.PKAYNO=:PK AND M.YIL=:YK");
    s.binds << query.person << QString::number(query.year);
    if (query.unit) {
        s.sql += QStringLiteral(" AND M.BKOD=:BK");
        s.binds << *query.unit;
    }
    if (query.fromMonth) {
        s.sql += QStringLiteral(" AND M.AY>=:AA");
        s.binds << *query.fromMonth;
    }
    s.sql += QStringLiteral(" ORDER BY M.AY, M.TUR, M.BKOD");
    return s;
}

Statement yearTotalsStatement(const YearTotalsQuery& query) {
    Statement s;
    // A base-only row (entered in the bases window, no payroll amounts) is nobody's payroll: it
    // adds nothing to the amounts and does not count as a paid person.
    s.sql = QStringLiteral(
        "SELECT M.AY, COUNT(DISTINCT IIF(M.GELTOP IS NULL, NULL, M.PKAYNO)) AS KISI, SUM(M.GELTOP) AS GELTOP, "
        "SUM(M.KESTOP) AS KESTOP, SUM(M.MAAS) AS MAAS, SUM(M.ACIKKES) AS ACIKKES FROM MEMMAAS M "
        "WHERE M.YIL=:YL");
    s.binds << QString::number(query.year);
    if (query.kind) {
        s.sql += QStringLiteral(" AND M.TUR=:TT");
        s.binds << QString(*query.kind);
    }
    if (query.unit) {
        s.sql += QStringLiteral(" AND M.BKOD=:BK");
        s.binds << *query.unit;
    }
    if (query.person) {
        s.sql += QStringLiteral(" AND M.PKAYNO=:PK");
        s.binds << *query.person;
    }
    s.sql += QStringLiteral(" GROUP BY M.AY");
    return s;
}

// Every column of the statement under its upper-case name, every row in that order.
StoredRows storedRowsOf(QSqlQuery& q) {
    StoredRows rows;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) rows.columns << record.fieldName(i).toUpper();
    while (q.next()) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(record.count()) + 1);
        for (int i = 0; i < record.count(); ++i) values.push_back(q.value(i));  // in `columns` order
        rows.values.push_back(std::move(values));
    }
    return rows;
}

QString kindText(QChar kind) { return QString(kind); }

bool isArchiveKind(QChar kind) {
    return kind.unicode() < 128 && std::strchr(kArchiveKinds, char(kind.unicode())) != nullptr && !kind.isNull();
}

QString baseText(Currency amount) { return QString::fromStdString(formatFixed(amount, 2, '.')); }

// Takes the unit's row as the lock that a month's store of the unit takes too: a store and a
// deletion or a base entry of the same unit never interleave.
void lockUnit(const QSqlDatabase& db, int BKOD) {
    execSql(db, QStringLiteral("UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M' AND BKOD=:BK"), {BKOD});
}

}  // namespace

QStringList archiveListStatements(const ArchiveFilter& filter) {
    return {archiveListStatement(filter).sql, archiveSnapshotStatement(filter).sql, archiveBasesStatement(filter).sql};
}

QString personYearStatementText(const PersonYearQuery& query) { return personYearStatement(query).sql; }

QString yearTotalsStatementText(const YearTotalsQuery& query) { return yearTotalsStatement(query).sql; }

StoredRows readArchiveRows(const QSqlDatabase& db, const ArchiveFilter& filter) {
    const Statement list = archiveListStatement(filter);
    QSqlQuery q = execSql(db, list.sql, list.binds);
    const StoredRows read = storedRowsOf(q);

    // The snapshots by the stored row's key. A key written twice in MEMARSIV gives its first row:
    // the stored row is listed once all the same.
    using Key = std::tuple<int, int, int, int, QString>;  // PKAYNO, BKOD, YIL, AY, TUR
    std::map<Key, std::vector<QVariant>> snapshots;
    const Statement snapshot = archiveSnapshotStatement(filter);
    QSqlQuery a = execSql(db, snapshot.sql, snapshot.binds);
    const NamedRow arsiv(a);
    std::vector<int> snapshotAt;  // the positions of kSnapshotColumns, looked up once by name
    for (const char* column : kSnapshotColumns) snapshotAt.push_back(arsiv.position(column));
    while (a.next()) {
        std::vector<QVariant> values;
        values.reserve(snapshotAt.size());
        for (const int position : snapshotAt) values.push_back(a.value(position));
        snapshots.try_emplace(Key{arsiv.integer("PKAYNO"), arsiv.integer("BKOD"), arsiv.text("YIL").toInt(),
                                  arsiv.integer("AY"), arsiv.text("TUR")},
                              std::move(values));
    }

    // The cumulative income-tax bases: the listed persons' sums per month, added up month by month.
    const Statement bases = archiveBasesStatement(filter);
    std::map<int, std::map<int, Currency>> byPerson;  // PKAYNO → AY → SUM(VERMAT)
    QSqlQuery b = execSql(db, bases.sql, bases.binds);
    const NamedRow base(b);
    while (b.next()) byPerson[base.integer("PKAYNO")][base.integer("AY")] = base.amount("VERMAT");

    // MEMMAAS's columns, the snapshot's, the registry's and the card's, and TGVMAT.
    const auto at = [&read](const char* column) {
        const qsizetype i = read.columns.indexOf(QLatin1String(column));
        if (i < 0) throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."), column);
        return std::size_t(i);
    };
    const std::size_t registry = at("SADI"), pkayno = at("PKAYNO"), bkod = at("BKOD"), pkod = at("PKOD"),
                      yil = at("YIL"), ay = at("AY"), tur = at("TUR");
    StoredRows rows;
    rows.columns = read.columns.mid(0, qsizetype(registry));
    for (const char* column : kSnapshotColumns) rows.columns << QLatin1String(column);
    rows.columns << read.columns.mid(qsizetype(registry)) << QStringLiteral("TGVMAT");
    rows.values.reserve(read.values.size());
    for (const std::vector<QVariant>& r : read.values) {
        std::vector<QVariant> values;
        values.reserve(std::size_t(rows.columns.size()));
        values.insert(values.end(), r.begin(), r.begin() + std::ptrdiff_t(registry));
        const auto found = snapshots.find(Key{r[pkayno].toInt(), r[bkod].toInt(), r[yil].toString().trimmed().toInt(),
                                              r[ay].toInt(), r[tur].toString().trimmed()});
        if (found != snapshots.end())
            values.insert(values.end(), found->second.begin(), found->second.end());
        else
            values.resize(values.size() + std::size(kSnapshotColumns));  // no snapshot: NULLs
        values.insert(values.end(), r.begin() + std::ptrdiff_t(registry), r.end());
        Currency sum;
        const auto person = byPerson.find(r[pkayno].toInt());
        if (person != byPerson.end()) {
            const int month = r[ay].toInt();
            for (const auto& [m, v] : person->second) {
                if (m > month) break;
                sum += v;
            }
        }
        values.push_back(sum.toDouble());  // a stored amount, as the row's other amounts
        rows.values.push_back(std::move(values));
    }

    // Ordered by TUR, AY, BKOD, PKOD, PKAYNO.
    using Order = std::tuple<QString, int, int, int, int>;
    std::vector<std::pair<Order, std::size_t>> order;
    order.reserve(rows.values.size());
    for (std::size_t i = 0; i < read.values.size(); ++i) {
        const std::vector<QVariant>& r = read.values[i];
        order.emplace_back(Order{r[tur].toString().trimmed(), r[ay].toInt(), r[bkod].toInt(), r[pkod].toInt(),
                                 r[pkayno].toInt()},
                           i);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::vector<QVariant>> sorted;
    sorted.reserve(order.size());
    for (const auto& entry : order) sorted.push_back(std::move(rows.values[entry.second]));
    rows.values = std::move(sorted);
    return rows;
}

std::vector<ArchiveUnit> readArchiveUnits(const QSqlDatabase& db, bool withPassive) {
    // An empty AKTIF is not 'P' either: such a unit is listed.
    QString sql = QStringLiteral("SELECT BKOD, BIRIM FROM BIRIM WHERE TUR='M'");
    if (!withPassive) sql += QStringLiteral(" AND (AKTIF<>'P' OR AKTIF IS NULL)");
    sql += QStringLiteral(" ORDER BY BIRIM, BKOD");
    QSqlQuery q = execSql(db, sql);
    const NamedRow row(q);
    std::vector<ArchiveUnit> units;
    while (q.next()) units.push_back({row.integer("BKOD"), row.text("BIRIM")});
    return units;
}

namespace {

// The persons with a stored row of any unit: each registry person probed through MEMMAAS_KISI_YIL.
const char kPersonsWithRows[] =
    "SELECT S.PKAYNO, S.ADI, S.SOYADI FROM SICIL S WHERE EXISTS (SELECT 1 FROM MEMMAAS M "
    "WHERE M.PKAYNO=S.PKAYNO)";
// The persons with a stored row of the unit in one year: the probe reads only the person's rows of
// that year (both segments of MEMMAAS_KISI_YIL).
const char kPersonsOfUnitYear[] =
    "SELECT S.PKAYNO, S.ADI, S.SOYADI FROM SICIL S WHERE EXISTS (SELECT 1 FROM MEMMAAS M "
    "WHERE M.PKAYNO=S.PKAYNO AND M.YIL=:YL AND M.BKOD=:BK)";
// The persons with a stored row of the unit in any year, in one probe of all their rows.
const char kPersonsOfUnit[] =
    "SELECT S.PKAYNO, S.ADI, S.SOYADI FROM SICIL S WHERE EXISTS (SELECT 1 FROM MEMMAAS M "
    "WHERE M.PKAYNO=S.PKAYNO AND M.BKOD=:BK)";
// The first stored year from a year on, found in MEMMAAS_DONEM without reading the rows.
const char kFirstStoredYear[] = "SELECT FIRST 1 YIL FROM MEMMAAS WHERE YIL>=:YL ORDER BY YIL";

}  // namespace

QStringList archivePersonsStatements(std::optional<int> unit) {
    if (!unit) return {QString::fromLatin1(kPersonsWithRows)};
    return {QString::fromLatin1(kFirstStoredYear), QString::fromLatin1(kPersonsOfUnitYear),
            QString::fromLatin1(kPersonsOfUnit)};
}

std::vector<ArchivePerson> readArchivePersons(const QSqlDatabase& db, std::optional<int> unit) {
    std::map<int, ArchivePerson> found;  // by PKAYNO: each person once
    const auto collect = [&found](QSqlQuery& q) {
        const NamedRow row(q);
        while (q.next()) {
            const int PKAYNO = row.integer("PKAYNO");
            if (!found.contains(PKAYNO))
                found.emplace(PKAYNO, ArchivePerson{PKAYNO, (row.text("ADI") + ' ' + row.text("SOYADI")).trimmed()});
        }
    };
    if (!unit) {
        // Every person with a row has one in some unit: the first row the probe meets answers it.
        QSqlQuery q = execSql(db, QString::fromLatin1(kPersonsWithRows));
        collect(q);
    } else {
        // A probe of every year at once reads all rows of each person who was never in the unit,
        // scattered over the whole table (some 3 s for a unit of ten years and 10,000 persons);
        // year by year the rows probed lie together and the same persons take a fifth of that.
        // The stored years are found in the period index. Years are stored as four digits, so the
        // next stored year is the first from the following number on; a year stored otherwise
        // (never written by this program), or the last of four digits, is read by the probe of every
        // year instead.
        QString from = QStringLiteral("");  // from the first stored year
        while (true) {
            const QVariant next = scalar(db, QString::fromLatin1(kFirstStoredYear), {from});
            if (!next.isValid() || next.isNull()) break;
            const QString year = next.toString().trimmed();
            bool numeric = false;
            const int y = year.toInt(&numeric);
            if (!numeric || year.size() != 4 || y < 1 || y >= 9999) {
                QSqlQuery q = execSql(db, QString::fromLatin1(kPersonsOfUnit), {*unit});
                collect(q);
                break;
            }
            QSqlQuery q = execSql(db, QString::fromLatin1(kPersonsOfUnitYear), {year, *unit});
            collect(q);
            from = QString::number(y + 1);
        }
    }
    std::vector<ArchivePerson> persons;
    persons.reserve(found.size());
    for (auto& [PKAYNO, person] : found) persons.push_back(std::move(person));
    // By the name as shown ("ADI SOYADI"), then the number: the database orders ADI, then SOYADI,
    // which differs when one first name begins another ("ALİ" and "ALİCAN").
    std::stable_sort(persons.begin(), persons.end(), [](const ArchivePerson& a, const ArchivePerson& b) {
        return a.ADSOY != b.ADSOY ? a.ADSOY < b.ADSOY : a.PKAYNO < b.PKAYNO;
    });
    return persons;
}

int followingMonthRows(const QSqlDatabase& db, const ArchiveMonth& month) {
    if (month.month >= 12) return 0;
    return scalar(db,
                  QStringLiteral("SELECT COUNT(*) AS SAY FROM MEMMAAS WHERE YIL=:YL AND AY=:AY AND TUR=:TUR AND BKOD=:BK"),
                  {QString::number(month.year), month.month + 1, kindText(month.kind), month.unit})
        .toInt();
}

DeletedMonth deleteArchiveMonth(const QSqlDatabase& db, const ArchiveMonth& month, const AuditStamp& stamp) {
    if (month.year < 1 || month.year > 9999 || month.month < 1 || month.month > 12 || !isArchiveKind(month.kind))
        throw DataError(QStringLiteral("DİKKAT! Silinecek bordronun yılını, türünü ve ayını seçiniz."));
    const QVariantList key{QString::number(month.year), month.month, kindText(month.kind), month.unit};
    DeletedMonth deleted;
    Transaction t(db);
    lockUnit(db, month.unit);
    deleted.payrollRows =
        execSql(db, QStringLiteral("DELETE FROM MEMMAAS WHERE YIL=:YL AND AY=:AY AND TUR=:TUR AND BKOD=:BK"), key)
            .numRowsAffected();
    deleted.snapshotRows =
        execSql(db, QStringLiteral("DELETE FROM MEMARSIV WHERE YIL=:YL AND AY=:AY AND TUR=:TUR AND BKOD=:BK"), key)
            .numRowsAffected();
    deleted.pensionRows =
        execSql(db, QStringLiteral("DELETE FROM EMKES WHERE YIL=:YL AND AY=:AY AND TUR=:TUR AND BKOD=:BK"), key)
            .numRowsAffected();
    const QString text = QStringLiteral("YIL:%1 AY:%2 TUR:%3 Birim Kodu:%4 Silinen:%5")
                             .arg(month.year)
                             .arg(month.month)
                             .arg(kindText(month.kind))
                             .arg(month.unit)
                             .arg(deleted.payrollRows);
    insertAuditRow(db, stamp.user, {text, QStringLiteral("ARŞİV"), u'S', month.unit}, stamp.now);
    t.commit();
    return deleted;
}

std::vector<UnitPerson> readUnitPersons(const QSqlDatabase& db, int unit) {
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT S.PKAYNO, B.PKOD, S.ADI, S.SOYADI, S.EMSNO, U.UNVAN FROM MEMBORBIL B "
                                         "JOIN SICIL S ON (S.PKAYNO=B.PKAYNO) "
                                         "LEFT JOIN UNTAN U ON (U.UKOD=B.UKOD) "
                                         "WHERE B.BKOD=:BK ORDER BY B.PKOD, S.PKAYNO"),
                          {unit});
    const NamedRow row(q);
    std::vector<UnitPerson> persons;
    while (q.next())
        persons.push_back({row.integer("PKAYNO"), row.integer("PKOD"), row.text("ADI"), row.text("SOYADI"),
                           row.text("EMSNO"), row.text("UNVAN")});
    return persons;
}

StoredRows readPersonYear(const QSqlDatabase& db, const PersonYearQuery& query) {
    const Statement s = personYearStatement(query);
    QSqlQuery q = execSql(db, s.sql, s.binds);
    return storedRowsOf(q);
}

std::vector<TaxBaseRow> readTaxBases(const QSqlDatabase& db, int person, int year) {
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT PKAYNO, PKOD, BKOD, AY, YIL, TUR, VERMAT, VERMAT1, VEROR, GELVER, EMKESD, "
                                         "EMKESM, DAMVER, DVMAT, EKMAT FROM MEMMAAS WHERE PKAYNO=:PK AND YIL=:YL "
                                         "ORDER BY AY, TUR, BKOD"),
                          {person, QString::number(year)});
    const NamedRow row(q);
    std::vector<TaxBaseRow> rows;
    while (q.next()) {
        TaxBaseRow r;
        r.key = {row.integer("PKAYNO"), row.integer("AY"), row.text("TUR"), row.text("YIL"), row.integer("BKOD")};
        r.PKOD = row.integer("PKOD");
        r.VERMAT = row.amount("VERMAT");
        r.VERMAT1 = row.amount("VERMAT1");
        r.GELVER = row.amount("GELVER");
        r.EMKESD = row.amount("EMKESD");
        r.EMKESM = row.amount("EMKESM");
        r.DAMVER = row.amount("DAMVER");
        r.DVMAT = row.amount("DVMAT");
        r.EKMAT = row.amount("EKMAT");
        r.VEROR = row.number("VEROR");
        rows.push_back(std::move(r));
    }
    return rows;
}

void correctTaxBase(const QSqlDatabase& db, const StoredRowKey& key, Currency VERMAT, Currency VERMAT1,
                    const AuditStamp& stamp) {
    const QVariantList where{key.PKAYNO, key.AY, key.TUR, key.YIL, key.BKOD};
    Transaction t(db);
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT VERMAT, VERMAT1 FROM MEMMAAS "
                                         "WHERE PKAYNO=:PK AND AY=:AY AND TUR=:TUR AND YIL=:YL AND BKOD=:BK"),
                          where);
    const NamedRow row(q);
    int found = 0;
    Currency oldVERMAT, oldVERMAT1;
    while (q.next()) {
        ++found;
        oldVERMAT = row.amount("VERMAT");
        oldVERMAT1 = row.amount("VERMAT1");
    }
    if (found == 0) throw DataError(QStringLiteral("DİKKAT! Bordro kaydı bulunamadı."));
    // The key names one row; several rows under it cannot be told apart here, and correcting all
    // of them would count the base several times.
    if (found > 1)
        throw DataError(QStringLiteral("DİKKAT! Bu ay ve tür için birden çok bordro kaydı var; matrah düzeltilemedi."),
                        QStringLiteral("%1 satır").arg(found));
    QSqlQuery u = execSql(db,
                          QStringLiteral("UPDATE MEMMAAS SET VERMAT=:VM, VERMAT1=:VM1 "
                                         "WHERE PKAYNO=:PK AND AY=:AY AND TUR=:TUR AND YIL=:YL AND BKOD=:BK"),
                          QVariantList{VERMAT.toDouble(), VERMAT1.toDouble()} + where);
    if (u.numRowsAffected() != 1) throw DataError(QStringLiteral("DİKKAT! Bordro kaydı bulunamadı."));
    const QString text = QStringLiteral("PKAYNO:%1 BKOD:%2 YIL:%3 AY:%4 TUR:%5 VERMAT:%6>%7 VERMAT1:%8>%9")
                             .arg(key.PKAYNO)
                             .arg(key.BKOD)
                             .arg(key.YIL)
                             .arg(key.AY)
                             .arg(key.TUR)
                             .arg(baseText(oldVERMAT), baseText(VERMAT), baseText(oldVERMAT1), baseText(VERMAT1));
    insertAuditRow(db, stamp.user, {text, QStringLiteral("MATRAH"), u'D', key.PKAYNO}, stamp.now);
    t.commit();
}

void addTaxBase(const QSqlDatabase& db, const NewTaxBase& base, const AuditStamp& stamp) {
    if (base.month < 1 || base.month > 12) throw DataError(QStringLiteral("Dikkat! Ay bilgisini giriniz.."));
    if (base.kind < u'1' || base.kind > u'4') throw DataError(QStringLiteral("Dikkat! Matrah türünü seçiniz.."));
    if (base.year < 1 || base.year > 9999) throw DataError(QStringLiteral("Dikkat! Yıl bilgisini giriniz.."));
    const QVariantList key{base.PKAYNO, base.BKOD, QString::number(base.year), kindText(base.kind), base.month};
    Transaction t(db);
    // Two workstations entering the same row at once: the second waits for the first here and
    // then finds its row.
    lockUnit(db, base.BKOD);
    const int existing =
        scalar(db,
               QStringLiteral("SELECT COUNT(*) AS SAY FROM MEMMAAS WHERE PKAYNO=:PK AND BKOD=:BK AND YIL=:YL AND TUR=:TR AND AY=:AA"),
               key)
            .toInt();
    if (existing > 0) throw DataError(QStringLiteral("Dikkat! Bu bilgi mevcuttur, mükerrer kayıt yapamazsınız.."));
    execSql(db,
            QStringLiteral("INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, TUR, AY, PKOD, VERMAT, VERMAT1) "
                           "VALUES (:PK, :BK, :YL, :TR, :AA, :PKOD, :VM, :VM1)"),
            key + QVariantList{base.PKOD, base.VERMAT.toDouble(), base.VERMAT1.toDouble()});
    const QString text = QStringLiteral("PKAYNO:%1 BKOD:%2 YIL:%3 AY:%4 TUR:%5 VERMAT:%6 VERMAT1:%7")
                             .arg(base.PKAYNO)
                             .arg(base.BKOD)
                             .arg(base.year)
                             .arg(base.month)
                             .arg(kindText(base.kind))
                             .arg(baseText(base.VERMAT), baseText(base.VERMAT1));
    insertAuditRow(db, stamp.user, {text, QStringLiteral("MATRAH"), u'Y', base.PKAYNO}, stamp.now);
    t.commit();
}

std::vector<MonthTotals> readYearTotals(const QSqlDatabase& db, const YearTotalsQuery& query) {
    std::vector<MonthTotals> months(12);
    for (int m = 0; m < 12; ++m) months[std::size_t(m)].month = m + 1;
    const Statement s = yearTotalsStatement(query);
    QSqlQuery q = execSql(db, s.sql, s.binds);
    const NamedRow row(q);
    while (q.next()) {
        const int month = row.integer("AY");
        if (month < 1 || month > 12) continue;  // a damaged row names no month of the chart
        MonthTotals& t = months[std::size_t(month - 1)];
        t.persons = row.integer("KISI");
        t.GELTOP = row.amount("GELTOP");
        t.KESTOP = row.amount("KESTOP");
        t.NET = row.amount("MAAS") - row.amount("ACIKKES");
    }
    return months;
}

}  // namespace bordro::data
