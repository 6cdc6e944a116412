#include "data/archive.h"

#include "core/amount_format.h"
#include "data/amounts.h"
#include "data/audit.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/fbstatement.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>

namespace bordro::data {

namespace {

// The list's conditions on the table named `t` (MEMMAAS M, or MEMARSIV A for the snapshots), and
// their values in the order of their '?' markers.
void addFilter(const ArchiveFilter& f, QString& sql, QVariantList& binds, QChar t = u'M') {
    sql += QStringLiteral(" WHERE %1.YIL=? AND %1.TUR=?").arg(t);
    binds << QString::number(f.year) << QString(f.kind);
    if (f.unit) {
        sql += QStringLiteral(" AND %1.BKOD=?").arg(t);
        binds << *f.unit;
    }
    if (f.month) {
        sql += QStringLiteral(" AND %1.AY=?").arg(t);
        binds << *f.month;
    }
    if (f.person) {
        sql += QStringLiteral(" AND %1.PKAYNO=?").arg(t);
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
// each person's rows read through MEMMAAS_KISI_YIL instead of the whole year of every person. For
// one month, the sum up to the month for each listed row, added up by the engine per row: no
// person list to make distinct and no grouping sort (a person listed twice is summed twice, to
// the same figure). For the whole year, the sums per person and month of the listed persons, who
// come first as a derived table.
Statement archiveBasesStatement(const ArchiveFilter& filter) {
    Statement s;
    if (filter.month) {
        s.sql = QStringLiteral(
            "SELECT M.PKAYNO, M.AY, (SELECT SUM(T.VERMAT) FROM MEMMAAS T WHERE T.PKAYNO=M.PKAYNO AND T.YIL=? "
            "AND T.AY<=?) AS VERMAT FROM MEMMAAS M");
        s.binds << QString::number(filter.year) << *filter.month;
        addFilter(filter, s.sql, s.binds);
        return s;
    }
    s.sql = QStringLiteral("SELECT T.PKAYNO, T.AY, SUM(T.VERMAT) AS VERMAT FROM (SELECT DISTINCT M.PKAYNO FROM MEMMAAS M");
    addFilter(filter, s.sql, s.binds);
    s.sql += QStringLiteral(") P JOIN MEMMAAS T ON (T.PKAYNO=P.PKAYNO AND T.YIL=?) GROUP BY T.PKAYNO, T.AY");
    s.binds << QString::number(filter.year);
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

// The key a stored row and its snapshot share: PKAYNO, BKOD, YIL, AY, TUR (a NULL read as 0 or
// empty, the texts without their blanks).
struct RowKey {
    int PKAYNO, BKOD, YIL, AY;
    QString TUR;
    bool operator==(const RowKey&) const = default;
};
struct RowKeyHash {
    std::size_t operator()(const RowKey& k) const noexcept {
        return qHashMulti(0, k.PKAYNO, k.BKOD, k.YIL, k.AY, k.TUR);
    }
};

// The positions of named columns of a statement, looked up once.
class ColumnsOf {
public:
    template <class Names>
    ColumnsOf(const FbStatement& q, const Names& names) {
        for (const char* name : names) {
            const int i = q.columnIndex(QLatin1String(name));
            if (i < 0)
                throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."), name);
            positions_.push_back(i);
        }
    }
    ColumnsOf(const FbStatement& q, std::initializer_list<const char*> names)
        : ColumnsOf(q, std::vector<const char*>(names)) {}
    int operator[](std::size_t i) const { return positions_[i]; }
    std::size_t size() const { return positions_.size(); }
    auto begin() const { return positions_.begin(); }
    auto end() const { return positions_.end(); }

private:
    std::vector<int> positions_;
};

// The current row's values as QSqlQuery hands them out (FbStatement::value), taken the short way
// for the two kinds a stored row is made of: a DOUBLE PRECISION amount straight from the row, and a
// text that equals the column's text of the row before (the codes and the year and kind repeat from
// row to row) as a shared copy of that value instead of being decoded again.
class ValueReader {
public:
    explicit ValueReader(const FbStatement& q) : q_(q), kinds_(std::size_t(q.columnCount())), last_(kinds_.size()) {
        for (int i = 0; i < q.columnCount(); ++i) kinds_[std::size_t(i)] = q.kind(i);
    }
    QVariant operator()(int i) {
        const auto column = std::size_t(i);
        switch (kinds_[column]) {
        case FbStatement::Kind::Double:
            return q_.isNull(i) ? QVariant(QMetaType::fromType<double>()) : QVariant(q_.toDouble(i));
        case FbStatement::Kind::Text: {
            if (q_.isNull(i)) return q_.value(i);
            Text& last = last_[column];
            const std::string_view bytes = q_.utf8(i);
            if (!last.value.isValid() || bytes != last.bytes) {
                last.value = q_.value(i);
                last.bytes.assign(bytes);
            }
            return last.value;
        }
        default: return q_.value(i);
        }
    }

private:
    struct Text {
        QVariant value;
        std::string bytes;
    };
    const FbStatement& q_;
    std::vector<FbStatement::Kind> kinds_;
    std::vector<Text> last_;
};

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

namespace {

// Runs `s` in `transaction`, its values bound in order.
std::unique_ptr<FbStatement> runStatement(FbTransaction& transaction, const Statement& s) {
    auto q = std::make_unique<FbStatement>(transaction, s.sql);
    for (int i = 0; i < s.binds.size(); ++i) q->setValue(i, s.binds[i]);
    q->execute();
    return q;
}

// The listed persons' income-tax bases summed per month: PKAYNO → AY → SUM(VERMAT).
using MonthlyBases = std::unordered_map<int, std::map<int, Currency>>;

MonthlyBases readMonthlyBases(FbTransaction& transaction, const ArchiveFilter& filter) {
    MonthlyBases bases;
    const std::unique_ptr<FbStatement> b = runStatement(transaction, archiveBasesStatement(filter));
    const ColumnsOf base(*b, {"PKAYNO", "AY", "VERMAT"});
    while (b->next())
        bases[int(b->toInteger(base[0]))][int(b->toInteger(base[1]))] = amountFromDouble(b->value(base[2]));
    return bases;
}

// The snapshots (MEMARSIV) of the listed rows by the stored row's key. A key written twice gives
// its first row: the stored row is listed once all the same.
using Snapshots = std::unordered_map<RowKey, std::vector<QVariant>, RowKeyHash>;

Snapshots readSnapshots(FbTransaction& transaction, const ArchiveFilter& filter) {
    Snapshots snapshots;
    const std::unique_ptr<FbStatement> a = runStatement(transaction, archiveSnapshotStatement(filter));
    const ColumnsOf key(*a, {"PKAYNO", "BKOD", "YIL", "AY", "TUR"});
    const ColumnsOf wanted(*a, kSnapshotColumns);
    ValueReader value(*a);
    while (a->next()) {
        std::vector<QVariant> values;
        values.reserve(wanted.size());
        for (const int position : wanted) values.push_back(value(position));
        snapshots.try_emplace(RowKey{int(a->toInteger(key[0])), int(a->toInteger(key[1])),
                                     a->toText(key[2]).trimmed().toInt(), int(a->toInteger(key[3])),
                                     a->toText(key[4]).trimmed()},
                              std::move(values));
    }
    return snapshots;
}

// `read` run on another thread in a read-only snapshot transaction on an attachment of its own to
// `target`, for a list that reads its rows meanwhile. Nothing to wait for when there is no target
// (not an embedded connection) or the thread cannot be started; a failure there leaves the result
// empty, and the list runs `read` on its own connection.
template <class Result>
std::future<std::optional<Result>> readBeside(const std::optional<FbAttachment::Target>& target,
                                              std::function<Result(FbTransaction&)> read) {
    if (!target) return {};
    try {
        return std::async(std::launch::async, [target = *target, read = std::move(read)]() -> std::optional<Result> {
            try {
                FbAttachment attachment(target);
                FbTransaction transaction(attachment, FbTransaction::Mode::ReadSnapshot);
                return read(transaction);
            } catch (const DataError&) {
                return std::nullopt;
            }
        });
    } catch (const std::system_error&) {
        return {};
    }
}

// What readBeside gave, or `read` run in `transaction` when it gave nothing.
template <class Result>
Result takeOrRead(std::future<std::optional<Result>>& beside, FbTransaction& transaction,
                  const std::function<Result(FbTransaction&)>& read) {
    std::optional<Result> result = beside.valid() ? beside.get() : std::nullopt;
    return result ? std::move(*result) : read(transaction);
}

}  // namespace

QStringList archiveListStatements(const ArchiveFilter& filter) {
    return {archiveListStatement(filter).sql, archiveSnapshotStatement(filter).sql, archiveBasesStatement(filter).sql};
}

QString personYearStatementText(const PersonYearQuery& query) { return personYearStatement(query).sql; }

QString yearTotalsStatementText(const YearTotalsQuery& query) { return yearTotalsStatement(query).sql; }

StoredRows readArchiveRows(const QSqlDatabase& db, const ArchiveFilter& filter) {
    // The engine's work is mostly turning stored rows into values, and the listed persons' bases
    // (each person's rows of the year) are about half of it. On an embedded connection the bases
    // are read on another thread, on an attachment of their own, while this one reads the rows and
    // the snapshots: the engine serves attachments at once. (A third attachment for the snapshots
    // costs more than it saves: attaching and reading the tables' definitions again.) A list of
    // one person is small enough to read in turn, as is every list on a connection through a
    // server.
    const std::function<MonthlyBases(FbTransaction&)> basesRead = [filter](FbTransaction& t) {
        return readMonthlyBases(t, filter);
    };
    const std::optional<FbAttachment::Target> target = filter.person ? std::nullopt : FbAttachment::target(db);
    std::future<std::optional<MonthlyBases>> basesBeside = readBeside(target, basesRead);

    // The rows and the snapshots run through the client library in one read-only snapshot
    // transaction of their own on the same connection: they see one state of the database, and the
    // values are taken straight from the fetched rows instead of through a QVariant per value that
    // QSqlQuery builds and this function would copy again. The bases read beside them see the
    // database as their own transaction began, a moment apart.
    FbTransaction transaction(db, FbTransaction::Mode::ReadSnapshot);

    // MEMMAAS's columns, the snapshot's, the registry's and the card's, and TGVMAT, each row built
    // in its place as it is fetched; the snapshot's columns and TGVMAT are filled in afterwards.
    const std::unique_ptr<FbStatement> q = runStatement(transaction, archiveListStatement(filter));
    QStringList read;
    for (int i = 0; i < q->columnCount(); ++i) read << q->columnName(i).toUpper();
    const auto at = [&read](const char* column) {
        const qsizetype i = read.indexOf(QLatin1String(column));
        if (i < 0) throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."), column);
        return int(i);
    };
    const int registry = at("SADI"), pkayno = at("PKAYNO"), bkod = at("BKOD"), pkod = at("PKOD"), yil = at("YIL"),
              ay = at("AY"), tur = at("TUR");
    StoredRows rows;
    rows.columns = read.mid(0, registry);
    for (const char* column : kSnapshotColumns) rows.columns << QLatin1String(column);
    rows.columns << read.mid(registry) << QStringLiteral("TGVMAT");
    const std::size_t width = std::size_t(rows.columns.size());

    // The order: TUR, AY, BKOD, PKOD, PKAYNO; the rows are sorted once all are read.
    struct Order {
        QString TUR;
        int AY, BKOD, PKOD, PKAYNO;
        int YIL;  // of the snapshot's key
        std::size_t row;
    };
    std::vector<Order> order;
    ValueReader value(*q);
    while (q->next()) {
        std::vector<QVariant> values;
        values.reserve(width);
        for (int i = 0; i < registry; ++i) values.push_back(value(i));
        const int person = int(q->toInteger(pkayno)), month = int(q->toInteger(ay));
        values.resize(values.size() + std::size(kSnapshotColumns));  // the snapshot's, once they are read
        for (int i = registry; i < q->columnCount(); ++i) values.push_back(value(i));
        values.emplace_back();  // TGVMAT, once the bases are read
        order.push_back({values[std::size_t(tur)].toString().trimmed(), month, int(q->toInteger(bkod)),
                         int(q->toInteger(pkod)), person, values[std::size_t(yil)].toString().trimmed().toInt(),
                         rows.values.size()});
        rows.values.push_back(std::move(values));
    }

    // The snapshot's columns; a row without a snapshot keeps them NULL.
    const Snapshots snapshots = readSnapshots(transaction, filter);
    for (const Order& o : order) {
        const auto found = snapshots.find(RowKey{o.PKAYNO, o.BKOD, o.YIL, o.AY, o.TUR});
        if (found != snapshots.end())
            std::copy(found->second.begin(), found->second.end(), rows.values[o.row].begin() + registry);
    }

    // TGVMAT: the person's bases of the months up to the row's, added up.
    const MonthlyBases bases = takeOrRead(basesBeside, transaction, basesRead);
    for (const Order& o : order) {
        Currency sum;
        if (const auto person = bases.find(o.PKAYNO); person != bases.end()) {
            for (const auto& [month, base] : person->second) {
                if (month > o.AY) break;
                sum += base;
            }
        }
        rows.values[o.row].back() = sum.toDouble();  // a stored amount, as the row's other amounts
    }

    std::stable_sort(order.begin(), order.end(), [](const Order& x, const Order& y) {
        return std::tie(x.TUR, x.AY, x.BKOD, x.PKOD, x.PKAYNO) < std::tie(y.TUR, y.AY, y.BKOD, y.PKOD, y.PKAYNO);
    });
    std::vector<std::vector<QVariant>> sorted;
    sorted.reserve(order.size());
    for (const Order& o : order) sorted.push_back(std::move(rows.values[o.row]));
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
