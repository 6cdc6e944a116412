#include "data/differencepayroll.h"

#include "data/amounts.h"
#include "data/fbstatement.h"
#include "data/sql.h"
#include "data/storerows.h"

#include "payroll/ratecolumns.h"

#include <iterator>
#include <stdexcept>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bordro::data {
namespace {

using payroll::DifferenceForm;

// The current row of an FbStatement read by column name: the positions are looked up once per
// name. A column the statement does not return reads as 0 or empty, as the rate readers expect of
// a missing row.
class FbNamedRow {
public:
    explicit FbNamedRow(const FbStatement& q) : q_(q) {
        for (int i = 0; i < q.columnCount(); ++i) byName_.emplace(q.columnName(i).toUpper().toStdString(), i);
    }

    int integer(const char* name) const {
        const int i = index(name);
        if (i < 0 || q_.isNull(i)) return 0;
        if (q_.kind(i) == FbStatement::Kind::Integer) return static_cast<int>(q_.toInteger(i));
        return static_cast<int>(std::llround(q_.toDouble(i)));
    }
    double number(const char* name) const {
        const int i = index(name);
        return i < 0 ? 0.0 : q_.toDouble(i);
    }
    // A DOUBLE PRECISION amount to the nearest 0.0001; NULL reads as 0.
    Currency amount(const char* name) const {
        const int i = index(name);
        if (i < 0 || q_.isNull(i)) return {};
        return amountFromDouble(QVariant(q_.toDouble(i)));
    }
    QString text(const char* name) const {
        const int i = index(name);
        if (i < 0 || q_.isNull(i)) return {};
        return q_.toText(i).trimmed();
    }

private:
    int index(const char* name) const {
        const auto found = byName_.find(std::string(name));
        return found == byName_.end() ? -1 : found->second;
    }

    const FbStatement& q_;
    std::unordered_map<std::string, int> byName_;  // upper-case name -> the first column of that name
};

// The archive row's columns taken from the card, in insert order after PKAYNO, BKOD, TUR, AY, YIL.
constexpr const char* kArchiveFromCard[] = {"PKOD", "UKOD",  "MHAL", "ESI",  "COC1", "COC2",   "SAKDER", "KIDEM",
                                            "DER",  "KAD",   "GOS",  "MDER", "MKAD", "MGOS",   "EGOS",   "MEGOS",
                                            "YOP",  "OHT",   "EKOD", "RAPOR", "TFA", "GF",     "KIDART", "GSSTUR"};
static_assert(std::size(kArchiveFromCard) == ArchiveValues::kCount);

// The place of each of kArchiveFromCard in RunCard::archive (the monthly reader's card columns).
const std::vector<std::size_t>& archivePlaces() {
    static const std::vector<std::size_t> places = [] {
        std::vector<std::size_t> p;
        for (const char* n : kArchiveFromCard) {
            const auto it = std::find_if(kArchiveCardColumns.begin(), kArchiveCardColumns.end(),
                                         [&](const char* c) { return std::string_view(c) == n; });
            p.push_back(static_cast<std::size_t>(it - kArchiveCardColumns.begin()));
        }
        return p;
    }();
    return places;
}

// The names of kArchiveFromCard as the keys of DifferenceCard::archive.
const std::vector<QString>& archiveKeys() {
    static const std::vector<QString> keys = [] {
        std::vector<QString> k;
        for (const char* n : kArchiveFromCard) k.push_back(QString::fromLatin1(n));
        return k;
    }();
    return keys;
}

QString yearText(int year) { return QString::number(year); }

QString kindText(DifferenceForm form) { return QString(QChar(payroll::payrollKindOf(form))); }

// "fark bordrosu" / "enflasyon farkı bordrosu", for the messages.
QString payrollName(DifferenceForm form) {
    return form == DifferenceForm::inflation ? QStringLiteral("enflasyon farkı bordrosu")
                                             : QStringLiteral("fark bordrosu");
}

void checkPeriod(const DifferencePeriod& period) {
    if (period.year < 1 || period.year > 9999 || period.month < 1 || period.month > 12 ||
        (period.halfYear != QChar('1') && period.halfYear != QChar('2')))
        throw DataError(QStringLiteral("DİKKAT! Fark bordrosunun dönemi geçersiz: yıl dört haneli, yarıyıl 1 ya da 2, "
                                       "ay 1 ile 12 arasında olmalıdır. Çalışma dönemini düzeltip yeniden deneyiniz."),
                        QStringLiteral("YIL:%1 DÖNEM:%2 AY:%3")
                            .arg(period.year)
                            .arg(period.halfYear.isNull() ? QString() : QString(period.halfYear))
                            .arg(period.month));
}

const QString kReadFailure = QStringLiteral("DİKKAT! Fark bordrosunun bilgileri okunamadı.");

// The first MEMKANOR row of a year and half-year; zeros when there is none.
payroll::MemkanorRow readMemkanor(FbTransaction& read, const QString& year, const QString& halfYear) {
    FbStatement q(read, QStringLiteral("SELECT * FROM MEMKANOR WHERE YIL=? AND DON=? ORDER BY KAYNO"));
    q.setText(0, year);
    q.setText(1, halfYear);
    q.execute(kReadFailure);
    if (!q.next()) return {};
    return payroll::readMemkanorColumns(FbNamedRow(q));
}

payroll::VerorRow readVeror(FbTransaction& read, const QString& year, const QString& halfYear) {
    FbStatement q(read, QStringLiteral("SELECT * FROM VEROR WHERE YIL=? AND DON=?"));
    q.setText(0, year);
    q.setText(1, halfYear);
    q.execute(kReadFailure);
    if (!q.next()) return {};
    return payroll::readVerorColumns(FbNamedRow(q));
}

payroll::DifferenceRates readRates(FbTransaction& read, DifferenceForm form, const DifferencePeriod& period) {
    const QString year = yearText(period.year);
    const QString half(period.halfYear);
    QString previousYear = year;
    QString previousHalf;
    if (form == DifferenceForm::inflation) {
        previousHalf = QStringLiteral("3");  // the half-year's rates before the inflation raise
    } else if (period.halfYear == QChar('1')) {
        previousYear = yearText(period.year - 1);
        previousHalf = QStringLiteral("2");
    } else {
        previousHalf = QStringLiteral("1");
    }
    const payroll::MemkanorRow current = readMemkanor(read, year, half);
    const payroll::MemkanorRow previous = readMemkanor(read, previousYear, previousHalf);
    const payroll::VerorRow veror = readVeror(read, year, half);
    return payroll::differenceRates(current, previous, veror);
}

std::vector<DifferenceUnit> readUnits(FbTransaction& read) {
    FbStatement q(read, QStringLiteral("SELECT BKOD, BIRIM FROM BIRIM WHERE TUR='M' AND MTUR='N' AND AKTIF='A' "
                                       "ORDER BY BIRIM, BKOD"));
    q.execute(kReadFailure);
    const FbNamedRow row(q);
    std::vector<DifferenceUnit> units;
    while (q.next()) units.push_back({row.integer("BKOD"), row.text("BIRIM")});
    return units;
}

// The card columns a difference reads: what the computation takes and the archive row repeats.
// Reading only these (of the card's hundred) is most of what keeps the run near the cost of its
// inserts.
const QStringList& differenceCardColumns() {
    static const QStringList columns = [] {
        QStringList c{"ACOCYRD", "PERTUR", "DURUM"};
        for (const char* n : kArchiveFromCard) c << QString::fromLatin1(n);
        return c;
    }();
    return columns;
}

// The persons of a run: the cards the monthly run lists (DURUM not 'H', active regular units,
// in the order of the sheet), read by the monthly run's own reader, less personnel kind 'D' and the
// deputies (insurance kind 'V'). An empty insurance kind is no 'V': the person is a pension-fund
// member and is listed. Either form lists the same persons.
std::vector<DifferenceCard> readCards(const QSqlDatabase& db, int unit) {
    const std::vector<std::size_t>& places = archivePlaces();
    const auto place = [](const char* column) {
        return static_cast<std::size_t>(std::find_if(kArchiveCardColumns.begin(), kArchiveCardColumns.end(),
                                                     [&](const char* c) { return std::string_view(c) == column; }) -
                                        kArchiveCardColumns.begin());
    };
    static const std::size_t der = place("DER"), kad = place("KAD"), mder = place("MDER"), mkad = place("MKAD");
    std::vector<DifferenceCard> cards;
    visitScopeCards(db, RunScope{unit}, differenceCardColumns(), [&](RunCard& r) {
        if (r.card.PERTUR == 'D' || r.card.GSSTUR == 'V') return;
        DifferenceCard& c = cards.emplace_back();
        c.card = r.card;
        c.PKOD = r.PKOD;
        c.UKOD = r.UKOD;
        c.BIRIM = std::move(r.BIRIM);
        c.ADSOY = std::move(r.ADSOY);
        c.UNVAN = std::move(r.UNVAN);
        c.EMSNO = std::move(r.EMSNO);
        c.DER = r.archive[der].toInt();
        c.KAD = r.archive[kad].toInt();
        c.MDER = r.archive[mder].toInt();
        c.MKAD = r.archive[mkad].toInt();
        for (std::size_t i = 0; i < places.size(); ++i) c.archive.at(i) = std::move(r.archive[places[i]]);
    });
    return cards;
}

// The year's income-tax bases up to the month, every kind and unit, less the rows the run
// replaces: its own kind in the month, in its unit (every unit for "Tümü").
std::unordered_map<int, Currency> readEarlierBases(FbTransaction& read, DifferenceForm form,
                                                   const DifferencePeriod& period, int unit) {
    const QString replaced = unit != 0 ? QStringLiteral("AY=? AND TUR=? AND BKOD=?") : QStringLiteral("AY=? AND TUR=?");
    QString sql = QStringLiteral("SELECT PKAYNO, SUM(VERMAT) AS TUMU, SUM(IIF(%1, VERMAT, 0)) AS YENILENEN "
                                 "FROM MEMMAAS WHERE YIL=? AND AY<=?")
                      .arg(replaced);
    if (unit != 0) sql += QStringLiteral(" AND PKAYNO IN (SELECT PKAYNO FROM MEMBORBIL WHERE BKOD=?)");
    sql += QStringLiteral(" GROUP BY PKAYNO");
    FbStatement q(read, sql);
    int p = 0;
    q.setInt(p++, period.month);
    q.setText(p++, kindText(form));
    if (unit != 0) q.setInt(p++, unit);
    q.setText(p++, yearText(period.year));
    q.setInt(p++, period.month);
    if (unit != 0) q.setInt(p++, unit);
    q.execute(kReadFailure);
    const FbNamedRow row(q);
    std::unordered_map<int, Currency> bases;
    while (q.next()) bases[row.integer("PKAYNO")] = row.amount("TUMU") - row.amount("YENILENEN");
    return bases;
}

// --- The stored rows. ---

using storerows::Column;
using storerows::ColumnType;
using storerows::namesOf;

// The MEMMAAS columns of a difference row, the same for both forms.
constexpr Column kStoredColumns[] = {
    {"PKAYNO", ColumnType::SmallInt}, {"BKOD", ColumnType::SmallInt},   {"PKOD", ColumnType::SmallInt},
    {"YIL", ColumnType::Year},        {"AY", ColumnType::SmallInt},     {"TUR", ColumnType::Code},
    {"INDIRIM", ColumnType::Amount},  {"OZIN", ColumnType::Amount},     {"HIZBOR", ColumnType::Amount},
    {"AILEYRD", ColumnType::Amount},  {"COCYRD", ColumnType::Amount},   {"ARTIS", ColumnType::Amount},
    {"TERFAR", ColumnType::Amount},   {"AYTUT", ColumnType::Amount},    {"EGOSTUT", ColumnType::Amount},
    {"TABAY", ColumnType::Amount},    {"KIDAY", ColumnType::Amount},    {"OZHIZTAZ", ColumnType::Amount},
    {"EKODTUT", ColumnType::Amount},  {"YANOD", ColumnType::Amount},    {"FAZMES", ColumnType::Amount},
    {"LOJTAZ", ColumnType::Amount},   {"EKTAZ", ColumnType::Amount},    {"DILTAZ", ColumnType::Amount},
    {"DIGTAZ", ColumnType::Amount},   {"EMKESD", ColumnType::Amount},   {"EMKESM", ColumnType::Amount},
    {"GELTOP", ColumnType::Amount},   {"VERMAT", ColumnType::Amount},   {"VEROR", ColumnType::Amount},
    {"GELVER", ColumnType::Amount},   {"DAMVER", ColumnType::Amount},   {"OZELKES", ColumnType::Amount},
    {"KESTOP", ColumnType::Amount},   {"DVMAT", ColumnType::Amount},    {"EKMAT", ColumnType::Amount},
    {"MAAS", ColumnType::Amount},     {"VIADE", ColumnType::Amount},    {"DVVIADE", ColumnType::Amount},
    {"MYOI", ColumnType::Amount},     {"MYOP", ColumnType::Amount},     {"GSSI", ColumnType::Amount},
    {"GSSP", ColumnType::Amount},     {"GSSMAT", ColumnType::Amount},   {"GELVERKES", ColumnType::Amount},
    {"DAMVERKES", ColumnType::Amount}, {"ACIKKES", ColumnType::Amount}, {"PEKFARK", ColumnType::Amount},
};

// The MEMARSIV columns: the key, then the card's columns.
std::vector<Column> archiveColumnList() {
    std::vector<Column> c{{"PKAYNO", ColumnType::SmallInt},
                          {"BKOD", ColumnType::SmallInt},
                          {"TUR", ColumnType::Code},
                          {"AY", ColumnType::SmallInt},
                          {"YIL", ColumnType::Year}};
    for (const char* n : kArchiveFromCard) {
        const std::string_view name(n);
        c.push_back({n, name == "MHAL" || name == "ESI" || name == "GSSTUR" ? ColumnType::Code : ColumnType::SmallInt});
    }
    return c;
}

const std::vector<Column>& archiveColumnTypes() {
    static const std::vector<Column> c = archiveColumnList();
    return c;
}

// The values of one person's MEMMAAS row in the order of kStoredColumns, handed to `out`: the
// QVariant list the tests compare with and the statement parameters of the store take the same
// values from this one place.
//
// The row holds what this payroll paid and deducted, so that every later reader sums it right:
//   - VEROR as the monthly rows keep it, a fraction (0.15 for 15 %);
//   - GELVERKES and DAMVERKES equal GELVER and DAMVER: no minimum-wage exemption applies to a
//     difference, the tax deducted is the tax computed;
//   - EKMAT is the pension base of both forms, so that the pension lists and the person's bases
//     find the base of the contributions stored beside it (0 when no pension was computed);
//   - ACIKKES holds a suspended person's safekeeping: the net paid is MAAS − ACIKKES;
//   - the inflation form's 12 % health share goes to DVVIADE, the column of the monthly health
//     share that the pension file and the summary read; VIADE stays 0, because every reader takes
//     VIADE for the minimum living allowance paid (the summary's "Asgari Geçim İndirimi", the
//     person's yearly figures), which a difference never pays;
//   - the late-payment interest goes to PEKFARK, and MAAS holds the net with the interest;
//   - OZIN, HIZBOR and DIGTAZ are 0 in both forms: the difference neither pays the card's other
//     compensation nor deducts its service debt or private insurance, and a HIZBOR stored here
//     would count as service debt already deducted when the monthly run works out what is left.
template <class Sink>
void emitStoredRow(const DifferenceRun& run, const DifferenceLine& line, Sink& out) {
    const payroll::DifferenceResult& r = line.result;
    const payroll::PayrollCard& k = line.input.card;
    const bool inflation = run.form == DifferenceForm::inflation;
    const Currency zero;
    out.integer(k.PKAYNO);
    out.integer(k.BKOD);
    out.integer(line.input.PKOD);
    out.text(yearText(run.period.year));
    out.integer(run.period.month);
    out.text(kindText(run.form));
    for (Currency a : {zero, zero, zero, r.AILEYRD, r.COCYRD, zero, zero, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY,
                       r.OZHIZTAZ, r.EKODTUT, r.YANOD, zero, zero, zero, zero, zero, r.EMKESD, r.EMKESM, r.GELTOP,
                       r.VERMAT})
        out.money(a);
    out.number(r.VEROR / 100);
    for (Currency a : {r.GELVER, r.DAMVER, zero, r.KESTOP, r.DVMAT, r.EKMAT, r.MAAS}) out.money(a);
    out.money(zero);                        // VIADE
    out.money(inflation ? r.GSS12 : zero);  // DVVIADE
    for (Currency a : {r.MYOI, r.MYOP, r.GSSI, r.GSSP, r.GSSMAT, r.GELVER, r.DAMVER, r.ACIKKES}) out.money(a);
    out.money(inflation ? r.EKFARK : zero);  // PEKFARK
}

template <class Sink>
void emitArchiveRow(const DifferenceRun& run, const DifferenceLine& line, Sink& out) {
    out.integer(line.input.card.PKAYNO);
    out.integer(line.input.card.BKOD);
    out.text(kindText(run.form));
    out.integer(run.period.month);
    out.text(yearText(run.period.year));
    for (std::size_t i = 0; i < ArchiveValues::size(); ++i) out.value(line.input.archive.at(i));
}

struct VariantRow {
    QVariantList values;
    void integer(int v) { values << v; }
    void text(const QString& v) { values << v; }
    void money(Currency v) { values << toDatabase(v); }
    void number(double v) { values << v; }
    void value(const QVariant& v) { values << v; }
};

struct StatementRow {
    FbStatement& statement;
    int next = 0;
    void integer(int v) { statement.setInt(next++, v); }
    void text(const QString& v) { statement.setText(next++, v); }
    void money(Currency v) { statement.setDouble(next++, v.toDouble()); }
    void number(double v) { statement.setDouble(next++, v); }
    void value(const QVariant& v) { statement.setValue(next++, v); }
};

QString personName(const DifferenceLine& line) {
    return QStringLiteral("%1 (Sicil No %2, Birim Kodu %3)")
        .arg(line.input.ADSOY.trimmed(), QString::number(line.input.PKOD), QString::number(line.input.card.BKOD));
}

QString refusedPersonMessage(const DifferenceRun& run, const DifferenceLine& line) {
    return storerows::refusedPersonMessage(personName(line), payrollName(run.form), kStoredColumns,
                                           differenceValues(run, line), archiveColumnTypes(),
                                           differenceArchiveValues(run, line));
}

QString systemFailureStem(DifferenceForm form) {
    return form == DifferenceForm::inflation ? QStringLiteral("enflasyon farkı bordro") : QStringLiteral("fark bordro");
}

QString cancelledMessage(DifferenceForm form) {
    return QStringLiteral("DİKKAT! Programı kapatma isteği geldi; ayın %1 kaydedilmedi, önceki kayıtlar olduğu gibi "
                          "duruyor.")
        .arg(payrollName(form));
}

}  // namespace

payroll::DifferenceRates loadDifferenceRates(const QSqlDatabase& db, payroll::DifferenceForm form,
                                             const DifferencePeriod& period) {
    checkPeriod(period);
    FbTransaction read(db, FbTransaction::Mode::ReadSnapshot);
    payroll::DifferenceRates rates = readRates(read, form, period);
    read.commit();
    return rates;
}

std::vector<DifferenceUnit> loadDifferenceUnits(const QSqlDatabase& db) {
    FbTransaction read(db, FbTransaction::Mode::ReadSnapshot);
    std::vector<DifferenceUnit> units = readUnits(read);
    read.commit();
    return units;
}

QVariant ArchiveValues::value(const QString& column) const {
    const std::vector<QString>& keys = archiveKeys();
    const auto it = std::find(keys.begin(), keys.end(), column);
    return it == keys.end() ? QVariant() : values_[static_cast<std::size_t>(it - keys.begin())];
}

QVariant& ArchiveValues::operator[](const QString& column) {
    const std::vector<QString>& keys = archiveKeys();
    const auto it = std::find(keys.begin(), keys.end(), column);
    if (it == keys.end()) throw std::out_of_range("not an archive column of a difference row");
    return values_[static_cast<std::size_t>(it - keys.begin())];
}

std::vector<DifferenceCard> loadDifferenceCards(const QSqlDatabase& db, int unit) { return readCards(db, unit); }

DifferenceRun computeDifference(const QSqlDatabase& db, payroll::DifferenceForm form, const DifferencePeriod& period,
                                int unit, const payroll::DifferenceOptions& options,
                                const std::function<void(std::size_t, std::size_t)>& progress) {
    if (const char* why = payroll::invalidDifferenceOptions(options); why && *why)
        throw DataError(QString::fromUtf8(why));
    checkPeriod(period);
    DifferenceRun run;
    run.form = form;
    run.period = period;
    run.unit = unit;
    run.options = options;
    // The cards through the monthly run's reader, then the rates and the year's bases in one
    // snapshot.
    std::vector<DifferenceCard> cards = readCards(db, unit);
    std::unordered_map<int, Currency> bases;
    {
        FbTransaction read(db, FbTransaction::Mode::ReadSnapshot);
        run.rates = readRates(read, form, period);
        bases = readEarlierBases(read, form, period, unit);
        read.commit();
    }
    const std::size_t total = cards.size();
    run.lines.reserve(total);
    for (DifferenceCard& card : cards) {
        DifferenceLine& line = run.lines.emplace_back();
        line.input = std::move(card);
        if (const auto found = bases.find(line.input.card.PKAYNO); found != bases.end())
            line.earlierBases = found->second;
        payroll::differenceOf(form, line.input.card, run.rates, options, line.earlierBases, line.result);
        if (progress && (run.lines.size() % 256 == 0 || run.lines.size() == total)) progress(run.lines.size(), total);
    }
    return run;
}

std::optional<int> lastDifferenceMonth(const QSqlDatabase& db, payroll::DifferenceForm form, int year, int unit) {
    QString sql = QStringLiteral("SELECT MAX(AY) FROM MEMMAAS WHERE YIL=? AND TUR=?");
    QVariantList binds{yearText(year), kindText(form)};
    if (unit != 0) {
        sql += QStringLiteral(" AND BKOD=?");
        binds << unit;
    }
    const QVariant last = scalar(db, sql, binds);
    if (last.isNull()) return std::nullopt;
    return last.toInt();
}

const QStringList& differenceColumns(payroll::DifferenceForm) {
    static const QStringList names = namesOf(kStoredColumns);
    return names;
}

QVariantList differenceValues(const DifferenceRun& run, const DifferenceLine& line) {
    VariantRow row;
    row.values.reserve(static_cast<qsizetype>(std::size(kStoredColumns)));
    emitStoredRow(run, line, row);
    return row.values;
}

const QStringList& differenceArchiveColumns() {
    static const QStringList names =
namesOf(archiveColumnTypes());
    return names;
}

QVariantList differenceArchiveValues(const DifferenceRun& run, const DifferenceLine& line) {
    VariantRow row;
    row.values.reserve(static_cast<qsizetype>(archiveColumnTypes().size()));
    emitArchiveRow(run, line, row);
    return row.values;
}

int storeDifference(const QSqlDatabase& db, const DifferenceRun& run, const DifferenceStoreRequest& request) {
    checkPeriod(run.period);
    // A run without persons stores nothing: the month's stored rows are not deleted for nothing.
    if (run.lines.empty()) return 0;
    const QString year = yearText(run.period.year);
    const QString kind = kindText(run.form);
    const QString unitCondition = run.unit != 0 ? QStringLiteral(" AND BKOD=?") : QString();
    const auto withUnit = [&](QVariantList binds) {
        if (run.unit != 0) binds << run.unit;
        return binds;
    };
    const auto checkCancelled = [&] {
        if (request.cancelled && request.cancelled()) throw StoreCancelled(cancelledMessage(run.form));
    };
    bool committing = false;
    try {
        // Without the undo log: a store that fails is marked rolled back as a whole.
        FbTransaction store(db, FbTransaction::Mode::Bulk);
        // The units' rows serve as the lock of the store: a second workstation storing an
        // overlapping scope waits here, and its snapshot then fails with an update conflict once
        // the first has committed (it would otherwise not see the rows the first inserted and
        // leave two sets).
        fbExec(store, "UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M'" + unitCondition, withUnit({}));
        // A later payroll of the kind blocks the store, as it blocks the window's run.
        storerows::checkNotEarlier(run.period.month,
                                   fbScalar(store, "SELECT MAX(AY) FROM MEMMAAS WHERE YIL=? AND TUR=?" + unitCondition,
                                            withUnit({year, kind})));
        checkCancelled();
        fbExec(store, "DELETE FROM MEMMAAS WHERE YIL=? AND TUR=? AND AY=?" + unitCondition,
               withUnit({year, kind, run.period.month}));
        fbExec(store, "DELETE FROM MEMARSIV WHERE YIL=? AND TUR=? AND AY=?" + unitCondition,
               withUnit({year, kind, run.period.month}));

        const storerows::RowInserts inserts = storerows::prepareRowInserts(
            store, differenceColumns(run.form), differenceArchiveColumns(),
            QStringLiteral("DİKKAT! Fark bordrosu kayıt komutu hazırlanamadı."));
        for (std::size_t p = 0; p < run.lines.size(); ++p) {
            if (p % 64 == 0) checkCancelled();
            const DifferenceLine& line = run.lines[p];
            storerows::writePersonRows(
                [&] {
                    StatementRow storedRow{*inserts.stored};
                    emitStoredRow(run, line, storedRow);
                    inserts.stored->execute();
                    StatementRow archiveRow{*inserts.archive};
                    emitArchiveRow(run, line, archiveRow);
                    inserts.archive->execute();
                },
                [&] { return refusedPersonMessage(run, line); }, line.input.card.PKAYNO, line.input.card.BKOD);
        }
        if (request.auditOn)
            storerows::insertStoreAudit(store, request.user, request.now, year, run.period.month, run.unit,
                                        run.form == DifferenceForm::inflation ? QStringLiteral("E-FARKBOR")
                                                                              : QStringLiteral("FARKBOR"));
        // The last moment a request to end the program can still leave the month as it was.
        checkCancelled();
        committing = true;
        store.commit();
    } catch (const FbError& e) {
        storerows::throwStoreFailure(e, committing, storerows::conflictMessage(payrollName(run.form)),
                                     systemFailureStem(run.form));
    }
    return static_cast<int>(run.lines.size());
}

}  // namespace bordro::data
