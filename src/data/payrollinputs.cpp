#include "data/payrollinputs.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/debts.h"
#include "data/fbstatement.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include "payroll/cardcolumns.h"
#include "payroll/ratecolumns.h"
#include "payroll/hesapla.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

namespace bordro::data {
namespace {

using namespace bordro::payroll;

// A one-character code as the engine sees it: the byte of the database's character set, Windows-1254.
char codeOf(const QVariant& value) {
    const QString text = value.toString();
    if (text.isEmpty()) return kNoCode;
    const QChar c = text.at(0);
    if (c == QChar(0x00DC)) return kDurumUnpaidLeave;
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : kNoCode;
}

// The card reader of loadScopeCards: the values of a fetched row of an FbStatement taken straight
// from its bytes, converted as a NamedRow converts the values of a QSqlQuery row,
// without a QVariant or a QString per number or code. readCardColumns asks for the same
// columns in the same order on every row, so the positions are remembered in the order of the
// calls and a call is matched by its name's address; a call out of that order is looked up again.
class CardRow {
public:
    explicit CardRow(const FbStatement& q) {
        for (int i = 0; i < q.columnCount(); ++i) {
            byName_.emplace(q.columnName(i).toStdString(), i);
            kinds_.push_back(q.kind(i));
        }
    }
    // Called with the row before the first call on it.
    void startRow(const FbStatement::Row& row) const {
        row_ = &row;
        call_ = 0;
    }

    int integer(const char* name) const {
        const int i = column(name);
        if (i < 0) return 0;
        if (kinds_[i] == FbStatement::Kind::Integer) return static_cast<int>(row_->toInteger(i));
        return row_->value(i).toInt();
    }
    double number(const char* name) const {
        const int i = column(name);
        if (i < 0) return 0;
        if (numeric(i)) return row_->toDouble(i);
        return row_->value(i).toDouble();
    }
    QString text(const char* name) const {
        const int i = column(name);
        if (i < 0) return {};
        if (kinds_[i] == FbStatement::Kind::Text) return row_->toText(i).trimmed();
        return row_->value(i).toString().trimmed();
    }
    int days(const char* name) const { return static_cast<int>(std::nearbyint(number(name))); }
    Currency cardAmount(const char* name) const {
        const int i = column(name);
        if (i < 0 || row_->isNull(i)) return {};
        if (!numeric(i)) return amountFromFloatColumn(row_->value(i));
        // The float's shortest decimal is worked out once for each value a call meets in a row.
        const double value = row_->toDouble(i);
        Memo& memo = memos_[call_ - 1];
        if (!memo.set || std::memcmp(&memo.value, &value, sizeof value) != 0) {
            memo.amount = amountFromFloatColumn(QVariant(value));
            memo.value = value;
            memo.set = true;
        }
        return memo.amount;
    }
    Currency amount(const char* name) const { return amountFromDouble(numberValue(name)); }
    double cardNumber(const char* name) const { return cardAmount(name).toDouble(); }
    char code(const char* name, std::initializer_list<const char*>) const {
        const int i = column(name);
        if (i < 0) return kNoCode;
        if (kinds_[i] != FbStatement::Kind::Text) return codeOf(row_->value(i));
        // The first character of the UTF-8 text, as codeOf takes it from the QString.
        const std::string_view bytes = row_->utf8(i);
        if (bytes.empty()) return kNoCode;
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (first < 0x80) return static_cast<char>(first);
        if (first == 0xC3 && bytes.size() >= 2 && static_cast<unsigned char>(bytes[1]) == 0x9C)
            return kDurumUnpaidLeave;  // U+00DC
        return kNoCode;
    }
    bool boolean(const char* name) const {
        const int i = column(name);
        return i < 0 ? false : row_->value(i).toBool();
    }

private:
    bool numeric(int i) const {
        const auto k = kinds_[i];
        return k == FbStatement::Kind::Integer || k == FbStatement::Kind::ScaledInteger ||
               k == FbStatement::Kind::Float || k == FbStatement::Kind::Double;
    }
    // The column as the amount readers take it: a null QVariant when NULL, else its number.
    QVariant numberValue(const char* name) const {
        const int i = column(name);
        if (i < 0 || row_->isNull(i)) return QVariant();
        if (numeric(i)) return QVariant(row_->toDouble(i));
        return row_->value(i);
    }
    struct Memo {
        bool set = false;
        double value = 0;
        Currency amount;
    };
    int column(const char* name) const {
        if (call_ < calls_.size() && calls_[call_].first == name) return calls_[call_++].second;
        memos_.resize(std::max(memos_.size(), call_ + 1));
        memos_[call_] = {};
        const auto it = byName_.find(name);
        const int i = it == byName_.end() ? -1 : it->second;
        if (call_ < calls_.size()) calls_[call_] = {name, i};
        else calls_.emplace_back(name, i);
        ++call_;
        return i;
    }

    mutable const FbStatement::Row* row_ = nullptr;
    std::unordered_map<std::string, int> byName_;  // the first column of each name
    std::vector<FbStatement::Kind> kinds_;
    mutable std::vector<std::pair<const char*, int>> calls_;
    mutable std::size_t call_ = 0;
    mutable std::vector<Memo> memos_;  // by call, the last amount worked out
};

// The names of the columns readCardColumns reads, collected by running it once on no row.
struct ColumnNames {
    mutable QSet<QString> names;
    PayrollCard sink;
    void add(const char* name) const { names.insert(QLatin1String(name)); }
    int integer(const char* n) const { return add(n), 0; }
    int days(const char* n) const { return add(n), 0; }
    Currency cardAmount(const char* n) const { return add(n), Currency(); }
    Currency amount(const char* n) const { return add(n), Currency(); }
    double cardNumber(const char* n) const { return add(n), 0.0; }
    double number(const char* n) const { return add(n), 0.0; }
    char code(const char* n, std::initializer_list<const char*>) const { return add(n), kNoCode; }
    bool boolean(const char* n) const { return add(n), false; }
};

// The scope condition on a table with a PKAYNO column: persons with a card in the unit.
// The scope condition on a table with a PKAYNO column: persons with a card in the unit, or the
// one person of a one-card scope.
QString personsOfScope(const RunScope& scope, const QString& column) {
    if (scope.onePerson()) return QStringLiteral(" AND %1=:PK").arg(column);
    return scope.all() ? QString()
                       : QStringLiteral(" AND %1 IN (SELECT PKAYNO FROM MEMBORBIL WHERE BKOD=:BK)").arg(column);
}

QVariantList scopeBinds(const RunScope& scope) {
    if (scope.onePerson()) return {scope.person};
    return scope.all() ? QVariantList{} : QVariantList{scope.unit};
}

}  // namespace

RateContext loadRateContext(const QSqlDatabase& db, const RunPeriod& period) {
    MemkanorRow k;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM MEMKANOR WHERE YIL=:YL AND DON=:DN", {period.year, period.halfYear()});
        if (q.next()) {
            k = readMemkanorColumns(NamedRow(q));
        }
    }
    VerorRow v;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM VEROR WHERE YIL=:YL AND DON=:DN", {period.year, period.halfYear()});
        if (q.next()) {
            v = readVerorColumns(NamedRow(q));
        }
    }
    IsckanorRow i;
    {
        QSqlQuery q = execSql(db, "SELECT SHI,ISSIZI FROM ISCKANOR WHERE YIL=:YY", {period.year});
        if (q.next()) {
            const NamedRow c(q);
            i.SHI = c.number("SHI");
            i.ISSIZI = c.number("ISSIZI");
        }
    }
    std::vector<EarningsKindRow> kinds;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM MEMHESTUR ORDER BY HNO");
        const NamedRow c(q);
        while (q.next()) {
            EarningsKindRow r;
            r.HNO = c.integer("HNO");
            r.ADI = c.text("ADI").toStdString();
            r.DUR = codeOf(c.value("DUR"));
            r.TUR = codeOf(c.value("TUR"));
            r.SEK = codeOf(c.value("SEK"));
            r.BRUTNET = codeOf(c.value("BRUTNET"));
            r.GV = codeOf(c.value("GV"));
            r.DV = codeOf(c.value("DV"));
            r.EMK = codeOf(c.value("EMK"));
            r.IND = codeOf(c.value("IND"));
            r.TUTAR = c.number("TUTAR");
            kinds.push_back(std::move(r));
        }
    }
    std::vector<DeductionKindRow> deductions;
    {
        QSqlQuery q = execSql(db, "SELECT HARNO,KESADI,AKTIF FROM MEMKES ORDER BY HARNO");
        const NamedRow c(q);
        while (q.next()) {
            deductions.push_back({c.integer("HARNO"), c.text("KESADI").toStdString(), codeOf(c.value("AKTIF"))});
        }
    }
    std::vector<UnionRow> unions;
    {
        QSqlQuery q = execSql(db, "SELECT SENKOD,TUR,SENDIKA,ORN,HTUR FROM SENDIKA WHERE TUR='M' ORDER BY SENKOD");
        const NamedRow c(q);
        while (q.next()) {
            unions.push_back({c.integer("SENKOD"), codeOf(c.value("TUR")), c.text("SENDIKA").toStdString(), c.number("ORN"),
                              codeOf(c.value("HTUR"))});
        }
    }
    InstitutionSettings s;
    {
        QSqlQuery q = execSql(db, "SELECT KEF,SEN,MKESDUR,HBORKESDUR,ASUCISTISNA,PEKFARK,YEMEKGV,YEMEKGSS FROM PTANIM");
        if (q.next()) {
            const NamedRow c(q);
            s.KEF = codeOf(c.value("KEF"));
            s.SEN = codeOf(c.value("SEN"));
            s.MKESDUR = codeOf(c.value("MKESDUR"));
            s.HBORKESDUR = codeOf(c.value("HBORKESDUR"));
            s.ASUCISTISNA = codeOf(c.value("ASUCISTISNA"));
            s.PEKFARK = c.boolean("PEKFARK");
            s.YEMEKGV = c.boolean("YEMEKGV");
            s.YEMEKGSS = c.boolean("YEMEKGSS");
        }
    }
    return ORANLAR(k, v, i, kinds, deductions, unions, s);
}

namespace {

// Fetched rows handed from the thread that fetches them to the one that reads them, in batches of
// copied row bytes (FbStatement::copyRow).
class RowHandOver {
public:
    struct Batch {
        std::vector<char> data;
        std::vector<short> nulls;
        std::size_t rows = 0;
    };
    void push(Batch&& batch) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    // No more batches come.
    void close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // The next batch, waiting for it; false once closed and every batch was taken.
    bool pop(Batch& batch) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return false;
        batch = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    std::atomic<bool> failed{false};  // the reader gave up: fetching further is of no use

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch> queue_;
    bool closed_ = false;
};

// The cards of a scope in the order the database hands them out, and the positions that put them
// in list order. A card is a large value (its archive columns are QVariants): it is filled in its
// place here and moved once more, into the run's line, instead of travelling through a chain of
// moves.
struct ScopeCards {
    std::vector<RunCard> cards;
    std::vector<std::size_t> order;
};

ScopeCards readScopeCards(const QSqlDatabase& db, const RunScope& scope, const QStringList& only = {}) {
    // The cards are read through the client library itself: QSqlQuery builds a QVariant for every
    // one of the hundred columns of every card, which costs more than computing the month. The
    // read runs in a read-only snapshot transaction of its own on the same connection: its four
    // statements see one state of the database, the caller's unless a change is committed in
    // between.
    //
    // The list is the cards (DURUM <> 'H') joined to their active regular units, persons and
    // titles, ordered by unit name, PKOD and PKAYNO. The engine would carry every card column
    // through the joins and the sort; reading the cards alone and the small tables beside them
    // costs half as much. The units' order by name comes from the engine (DENSE_RANK under the
    // column's collation), so equal names rank equal and sort as one name does.
    FbTransaction read(db, FbTransaction::Mode::ReadSnapshot);
    const QString failure = QStringLiteral("DİKKAT! Bordro kartları okunamadı.");
    const auto textOf = [](const FbStatement& q, int i) { return q.isNull(i) ? QString() : q.toText(i).trimmed(); };

    struct Unit {
        qint64 rank;
        QString name;
    };
    std::unordered_map<int, std::vector<Unit>> units;  // BKOD is not unique across TUR
    {
        FbStatement q(read, QStringLiteral("SELECT BKOD, BIRIM, DENSE_RANK() OVER (ORDER BY BIRIM) FROM BIRIM "
                                           "WHERE TUR='M' AND AKTIF='A' AND MTUR='N'"));
        q.execute(failure);
        while (q.next()) units[static_cast<int>(q.toInteger(0))].push_back({q.toInteger(2), textOf(q, 1)});
    }
    // Persons by PKAYNO, a SMALLINT: a table with a place for every value, filled as SICIL is read,
    // with the name as the list shows it ("ADI SOYADI").
    struct Person {
        bool known = false;
        QString ADSOY, EMSNO;
    };
    std::vector<Person> persons(1 << 16);
    const auto personOf = [&](qint64 PKAYNO) -> Person* {
        if (PKAYNO < std::numeric_limits<qint16>::min() || PKAYNO > std::numeric_limits<qint16>::max()) return nullptr;
        Person& p = persons[static_cast<std::size_t>(PKAYNO - std::numeric_limits<qint16>::min())];
        return p.known ? &p : nullptr;
    };
    std::size_t personCount = 0;
    {
        FbStatement q(read, QStringLiteral("SELECT PKAYNO, ADI, SOYADI, EMSNO FROM SICIL") +
                                (scope.onePerson() ? QStringLiteral(" WHERE PKAYNO=?")
                                 : scope.all()     ? QString()
                                                   : QStringLiteral(" WHERE PKAYNO IN (SELECT PKAYNO FROM MEMBORBIL "
                                                                    "WHERE BKOD=?)")));
        if (scope.onePerson()) q.setInt(0, scope.person);
        else if (!scope.all()) q.setInt(0, scope.unit);
        q.execute(failure);
        while (q.next()) {
            const qint64 PKAYNO = q.toInteger(0);
            if (q.isNull(0) || PKAYNO < std::numeric_limits<qint16>::min() ||
                PKAYNO > std::numeric_limits<qint16>::max())
                continue;
            Person& p = persons[static_cast<std::size_t>(PKAYNO - std::numeric_limits<qint16>::min())];
            personCount += !p.known;
            p = {true, textOf(q, 1) + ' ' + textOf(q, 2), textOf(q, 3)};
        }
    }
    std::unordered_map<int, QString> titles;
    {
        FbStatement q(read, QStringLiteral("SELECT UKOD, UNVAN FROM UNTAN"));
        q.execute(failure);
        while (q.next()) titles[static_cast<int>(q.toInteger(0))] = textOf(q, 1);
    }

    // Only the columns the run uses: every column more costs the engine as much as the reading.
    QStringList wanted;
    {
        ColumnNames names;
        if (only.isEmpty()) {
            readCardColumns(names, names.sink);
            for (const char* n : kArchiveCardColumns) names.add(n);
        } else {
            for (const QString& n : only) names.names.insert(n);
            for (const char* n : {"PKAYNO", "BKOD", "DURUM"}) names.add(n);
        }
        names.add("PKOD");
        names.add("UKOD");
        FbStatement all(read, QStringLiteral("SELECT * FROM MEMBORBIL"));
        for (int i = 0; i < all.columnCount(); ++i) {
            const QString name = all.columnName(i);
            if (names.names.contains(name)) wanted << QStringLiteral("M.") + name;
        }
    }
    QString sql = QStringLiteral("SELECT %1 FROM MEMBORBIL M WHERE M.DURUM<>'H'").arg(wanted.join(','));
    if (!scope.all()) sql += QStringLiteral(" AND M.BKOD=?");
    if (scope.onePerson()) sql += QStringLiteral(" AND M.PKAYNO=?");
    FbStatement q(read, sql);
    int bound = 0;
    if (!scope.all()) q.setInt(bound++, scope.unit);
    if (scope.onePerson()) q.setInt(bound++, scope.person);
    q.execute(failure);
    ScopeCards result;
    std::vector<RunCard>& listed = result.cards;
    std::vector<qint64> ranks;  // of each card's unit name
    const std::size_t expected = scope.all() ? personCount + 64 : 64;
    listed.reserve(expected);
    ranks.reserve(expected);
    const CardRow c(q);
    std::array<int, kArchiveCardColumns.size()> archiveIndex{};
    for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i)
        archiveIndex[i] = q.columnIndex(QLatin1String(kArchiveCardColumns[i]));
    std::array<bool, kArchiveCardColumns.size()> archiveText{};
    for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i)
        archiveText[i] = archiveIndex[i] >= 0 && q.kind(archiveIndex[i]) == FbStatement::Kind::Text;
    std::array<QVariant, kArchiveCardColumns.size()> lastText;
    std::array<std::string, kArchiveCardColumns.size()> lastBytes;
    const int bkodColumn = q.columnIndex(QStringLiteral("BKOD"));
    const int ukodColumn = q.columnIndex(QStringLiteral("UKOD"));
    const int pkaynoColumn = q.columnIndex(QStringLiteral("PKAYNO"));
    // Turns one fetched row into its card, or into nothing for a card outside the run's units.
    const auto addCard = [&](const FbStatement::Row& row) {
        // An inner join on the unit: a card of a unit that is not an active regular one is no card
        // of the run; a unit code that two rows share lists the card once for each.
        const auto unit = units.find(static_cast<int>(row.toInteger(bkodColumn)));
        if (unit == units.end()) return;
        RunCard& rc = listed.emplace_back();
        PayrollCard& k = rc.card;
        c.startRow(row);
        readCardColumns(c, k);

        rc.PKOD = c.integer("PKOD");
        rc.UKOD = c.integer("UKOD");
        // NULL UKOD or PKAYNO finds nothing, as the join's NULL matches nothing.
        if (const Person* p = row.isNull(pkaynoColumn) ? nullptr : personOf(row.toInteger(pkaynoColumn))) {
            rc.ADSOY = p->ADSOY;
            rc.EMSNO = p->EMSNO;
        } else {
            rc.ADSOY = QString() + ' ' + QString();
        }
        if (const auto t = titles.find(static_cast<int>(row.toInteger(ukodColumn)));
            t != titles.end() && !row.isNull(ukodColumn))
            rc.UNVAN = t->second;
        for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i) {
            const int at = archiveIndex[i];
            if (at < 0) continue;
            if (!archiveText[i] || row.isNull(at)) {
                rc.archive[i] = row.value(at);
                continue;
            }
            // Archive texts are codes that repeat from card to card: one equal to the previous
            // card's shares its value instead of being decoded again.
            const std::string_view bytes = row.utf8(at);
            if (!lastText[i].isValid() || bytes != lastBytes[i]) {
                lastText[i] = row.value(at);
                lastBytes[i].assign(bytes);
            }
            rc.archive[i] = lastText[i];
        }
        rc.BIRIM = unit->second.front().name;
        ranks.push_back(unit->second.front().rank);
        for (std::size_t u = 1; u < unit->second.size(); ++u) {
            RunCard copy = listed.back();  // copied before the vector may grow
            copy.BIRIM = unit->second[u].name;
            listed.push_back(std::move(copy));
            ranks.push_back(unit->second[u].rank);
        }
    };

    // The engine hands out the rows on this thread while a second one turns them into cards; the
    // two overlap, and turning a row into a card costs about a third of fetching it. Rows travel
    // as copied bytes in batches. Without a second thread the same work runs here afterwards.
    const std::size_t rowSize = q.rowSize();
    const auto columns = static_cast<std::size_t>(q.columnCount());
    RowHandOver handOver;
    std::exception_ptr cardFailure;
    const auto consume = [&] {
        try {
            RowHandOver::Batch batch;
            while (handOver.pop(batch))
                for (std::size_t r = 0; r < batch.rows; ++r)
                    addCard(q.row(batch.data.data() + r * rowSize, batch.nulls.data() + r * columns));
        } catch (...) {
            cardFailure = std::current_exception();
            handOver.failed = true;
        }
    };
    std::thread worker;
    try {
        worker = std::thread(consume);
    } catch (const std::system_error&) {
        // No second thread to be had: consume() runs below, once every row is fetched.
    }
    try {
        constexpr std::size_t kBatchRows = 64;
        RowHandOver::Batch batch;
        while (!handOver.failed && q.next()) {
            if (batch.rows == 0) {
                batch.data.reserve(kBatchRows * rowSize);
                batch.nulls.reserve(kBatchRows * columns);
            }
            q.copyRow(batch.data, batch.nulls);
            if (++batch.rows == kBatchRows) handOver.push(std::exchange(batch, {}));
        }
        if (batch.rows) handOver.push(std::move(batch));
    } catch (...) {
        handOver.close();
        if (worker.joinable()) worker.join();
        throw;
    }
    handOver.close();
    if (worker.joinable()) worker.join();
    else consume();
    if (cardFailure) std::rethrow_exception(cardFailure);
    read.commit();
    // ORDER BY BIRIM, PKOD, PKAYNO; the unit code settles what the engine would leave to chance.
    // The keys are sorted, not the cards.
    using Key = std::tuple<qint64, int, int, int, std::size_t>;
    std::vector<Key> keys;
    keys.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const RunCard& rc = listed[i];
        keys.emplace_back(ranks[i], rc.PKOD, rc.card.PKAYNO, rc.card.BKOD, i);
    }
    std::sort(keys.begin(), keys.end());
    result.order.reserve(keys.size());
    for (const Key& key : keys) result.order.push_back(std::get<4>(key));
    return result;
}

}  // namespace

std::vector<RunCard> loadScopeCards(const QSqlDatabase& db, const RunScope& scope, const QStringList& only) {
    ScopeCards read = readScopeCards(db, scope, only);
    std::vector<RunCard> cards;
    cards.reserve(read.order.size());
    for (const std::size_t i : read.order) cards.push_back(std::move(read.cards[i]));
    return cards;
}

void visitScopeCards(const QSqlDatabase& db, const RunScope& scope, const QStringList& only,
                     const std::function<void(RunCard&)>& take) {
    ScopeCards read = readScopeCards(db, scope, only);
    for (const std::size_t i : read.order) take(read.cards[i]);
}

ScopeHistory ScopeHistory::load(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope) {
    ScopeHistory h;
    const QVariantList binds = scopeBinds(scope);
    // The year's tax bases up to the month, split off the rows this run replaces.
    {
        QVariantList b{period.month, period.year, period.month};
        b += binds;
        QSqlQuery q = execSql(
            db,
            "SELECT PKAYNO, BKOD, IIF(AY=:AY AND TUR='1', 1, 0) AS OWN, SUM(VERMAT) AS VERMAT, "
            "SUM(VERMAT1) AS VERMAT1 FROM MEMMAAS "
            "WHERE YIL=:YL AND AY<=:AY2" + personsOfScope(scope, "PKAYNO") + " GROUP BY 1, 2, 3",
            b);
        const NamedRow c(q);
        while (q.next()) {
            Person& p = h.persons_[c.integer("PKAYNO")];
            const Bases rows{c.amount("VERMAT"), c.amount("VERMAT1")};
            p.all.VERMAT += rows.VERMAT;
            p.all.VERMAT1 += rows.VERMAT1;
            if (c.integer("OWN") == 1) {
                Bases& own = p.replacedByUnit[c.integer("BKOD")];
                own.VERMAT += rows.VERMAT;
                own.VERMAT1 += rows.VERMAT1;
            }
        }
    }
    // Debt records and what payroll months before this one deducted towards the running ones,
    // from the earliest start date of the running records on (the payroll month's date is its 15th).
    const PersonFilter persons = scope.onePerson() ? onePerson(scope.person)
                                 : scope.all()     ? everyPerson()
                                                   : personsWithCardIn(scope.unit);
    const DeductedBefore before{period.year, period.month};
    for (const DebtKind kind : {DebtKind::Garnishment, DebtKind::ServiceDebt}) {
        const bool garnishment = kind == DebtKind::Garnishment;
        for (auto& [PKAYNO, records] : loadDebtRecords(db, kind, persons))
            (garnishment ? h.persons_[PKAYNO].garnishments : h.persons_[PKAYNO].serviceDebts) = std::move(records);
        for (const auto& [PKAYNO, paid] : loadDeducted(db, kind, persons, before))
            (garnishment ? h.persons_[PKAYNO].ICRA_ODENEN : h.persons_[PKAYNO].HIZBOR_ODENEN) = paid;
    }
    return h;
}

PayrollHistory ScopeHistory::of(int PKAYNO, int BKOD) const {
    PayrollHistory history;
    const auto it = persons_.find(PKAYNO);
    if (it == persons_.end()) return history;
    const Person& p = it->second;
    history.VERMAT = p.all.VERMAT;
    history.VERMAT1 = p.all.VERMAT1;
    if (const auto own = p.replacedByUnit.find(BKOD); own != p.replacedByUnit.end()) {
        history.VERMAT -= own->second.VERMAT;
        history.VERMAT1 -= own->second.VERMAT1;
    }
    history.ICRA_ODENEN = p.ICRA_ODENEN;
    history.HIZBOR_ODENEN = p.HIZBOR_ODENEN;
    history.ICRA_KAYITLARI = p.garnishments;
    history.HIZBOR_KAYITLARI = p.serviceDebts;
    return history;
}

ScopeInputs loadScopeInputs(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope) {
    ScopeInputs in;
    Transaction read(db);  // one snapshot for the cards and the history
    in.cards = loadScopeCards(db, scope);
    in.history = ScopeHistory::load(db, period, scope);
    read.commit();
    return in;
}

MonthRun computeMonth(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
    MonthRun run;
    run.period = period;
    run.scope = scope;
    ScopeCards cards;
    ScopeHistory history;
    {
        // One snapshot for everything the run reads.
        Transaction read(db);
        run.rates = loadRateContext(db, period);
        cards = readScopeCards(db, scope);
        history = ScopeHistory::load(db, period, scope);
        read.commit();
    }
    for (std::size_t n = 0; n < 10; ++n)
        if (run.rates.kinds[n].inUse()) run.earningsNames[n] = QString::fromStdString(run.rates.kinds[n].ADI).left(15);
    for (std::size_t n = 0; n < 5; ++n)
        if (run.rates.deductionInUse[n]) run.deductionNames[n] = QString::fromStdString(run.rates.deductionName[n]).left(15);

    const std::size_t total = cards.order.size();
    run.lines.reserve(total);
    for (const std::size_t i : cards.order) {
        RunLine& line = run.lines.emplace_back();
        line.input = std::move(cards.cards[i]);
        line.input.archive[3] = period.year;  // YIL of the archive row
        HESAPLA(line.input.card, run.rates, history.of(line.input.card.PKAYNO, line.input.card.BKOD), line.result);
        if (progress && (run.lines.size() % 256 == 0 || run.lines.size() == total)) progress(run.lines.size(), total);
    }
    return run;
}

bool isRunnableUnit(const QSqlDatabase& db, int BKOD) {
    return scalar(db, "SELECT COUNT(*) FROM BIRIM WHERE BKOD=? AND TUR='M' AND MTUR='N' AND AKTIF='A'", {BKOD}).toInt() > 0;
}

}  // namespace bordro::data
