/*
 * Reads, computes, edits and stores the special payrolls of one unit: council, committee, the
 * second council kind and the two deputy kinds. computeSpecial reads the rates, the unit's cards
 * and the persons' earlier payrolls in one read transaction, then runs the engine card by card
 * into a SpecialRun. storeSpecial takes such a run and, in one write transaction, locks the unit's
 * row, deletes the month's rows of that unit and kind, and inserts a stored row and an archive row
 * per person. writeSpecialCardValue checks and converts one edited cell before updating the card.
 */
#include "data/specialpayroll.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/debts.h"
#include "data/fbstatement.h"
#include "data/namedrow.h"
#include "data/payrollstore.h"
#include "data/sql.h"
#include "data/storerows.h"

#include "core/number_text.h"
#include "payroll/ratecolumns.h"

#include <QSqlQuery>

#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace bordro::data {
namespace {

using payroll::SpecialKind;

// A one-character code as the engine sees it; kNoCode for an empty or a non-ASCII text.
char codeOf(const QString& text) {
    // Only the first character counts, so "MX" reads as 'M'; an empty text has no code.
    if (text.isEmpty()) return payroll::kNoCode;
    const QChar c = text.at(0);
    // A character outside ASCII does not fit one char, so it is treated as no code rather than cut
    // down.
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : payroll::kNoCode;
}

QString yearText(int year) { return QString::number(year); }

// The TUR column holds the single character payrollKindOf gives for the kind.
QString kindText(SpecialKind kind) { return QString(QChar(QLatin1Char(payroll::payrollKindOf(kind)))); }

// The payroll's name in the messages: "meclis bordrosu", ... ("%1su" makes "meclis bordrosu").
QString payrollStem(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return QStringLiteral("meclis bordro");
    case SpecialKind::committee: return QStringLiteral("encümen bordro");
    case SpecialKind::council2: return QStringLiteral("meclis (OL.MECLİS) bordro");
    case SpecialKind::mayorDeputy: return QStringLiteral("başkan vekalet bordro");
    case SpecialKind::deputy: return QStringLiteral("memur vekalet bordro");
    }
    // Reached only for a value outside the enumerators; it gives the generic stem.
    return QStringLiteral("bordro");
}
QString payrollName(SpecialKind kind) { return payrollStem(kind) + QStringLiteral("su"); }

void checkPeriod(const SpecialPeriod& period) {
    // Every query binds the year as text through yearText, so it must have four digits; the
    // half-year character is the DON key of the rate tables.
    if (period.year < 1000 || period.year > 9999 || period.month < 1 || period.month > 12 ||
        (period.halfYear != QChar('1') && period.halfYear != QChar('2')))
        throw DataError(QStringLiteral("DİKKAT! Bordronun dönemi geçersiz: yıl dört haneli, yarıyıl 1 ya da 2, "
                                       "ay 1 ile 12 arasında olmalıdır. Çalışma dönemini düzeltip yeniden deneyiniz."),
                        QStringLiteral("YIL:%1 DÖNEM:%2 AY:%3")
                            .arg(period.year)
                            .arg(period.halfYear.isNull() ? QString() : QString(period.halfYear))
                            .arg(period.month));
}

// --- Units ---

// The units of a program's special payrolls: not passive (an empty AKTIF is not 'P' either), of
// one of the special kinds.
const char* const kUnitColumns = "SELECT BKOD,BIRIM,MTUR,TAS,TUN,SAS,SUN,IAS,IUN FROM BIRIM "
                                 "WHERE TUR='M' AND (AKTIF<>'P' OR AKTIF IS NULL)";

// The fee mode groups three unit kinds (M, E and O); a mode outside the enumerators matches no
// unit at all.
QString modeCondition(SpecialMode mode) {
    switch (mode) {
    case SpecialMode::mayorDeputy: return QStringLiteral(" AND MTUR='V'");
    case SpecialMode::feeUnits: return QStringLiteral(" AND (MTUR='M' OR MTUR='E' OR MTUR='O')");
    case SpecialMode::deputy: return QStringLiteral(" AND MTUR='K'");
    }
    return QStringLiteral(" AND 1=0");
}

// A row whose MTUR is not a special kind gives nullopt, and loadSpecialUnits leaves it out of the
// list.
std::optional<SpecialUnit> unitOf(const NamedRow& r) {
    const std::optional<SpecialKind> kind = payroll::specialKindOf(codeOf(r.text("MTUR")));
    if (!kind) return std::nullopt;
    SpecialUnit u;
    u.BKOD = r.integer("BKOD");
    u.BIRIM = r.text("BIRIM");
    u.kind = *kind;
    u.TAS = r.text("TAS");
    u.TUN = r.text("TUN");
    u.SAS = r.text("SAS");
    u.SUN = r.text("SUN");
    u.IAS = r.text("IAS");
    u.IUN = r.text("IUN");
    return u;
}

// --- Rates ---

payroll::SpecialRates readRates(const QSqlDatabase& db, const SpecialPeriod& period) {
    // Both rate tables are keyed by the year as text and the half-year character.
    const QVariantList binds{yearText(period.year), QString(period.halfYear)};
    payroll::MemkanorRow memkanor;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM MEMKANOR WHERE YIL=? AND DON=? ORDER BY KAYNO", binds);
        // Only the first MEMKANOR row by KAYNO is used; with no row, the default-constructed row
        // goes to the engine.
        if (q.next()) memkanor = payroll::readMemkanorColumns(NamedRow(q));
    }
    payroll::VerorRow veror;
    payroll::SpecialFeeRow fees;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM VEROR WHERE YIL=? AND DON=?", binds);
        // The fee amounts come from the same VEROR row as the tax columns; with no row, both stay
        // default.
        if (q.next()) {
            const NamedRow r(q);
            veror = payroll::readVerorColumns(r);
            fees.BASKAN = r.number("BASKAN");
            fees.ENCUMEN = r.number("ENCUMEN");
            fees.MECLIS = r.number("MECLIS");
            fees.ENCMECVOR = r.integer("ENCMECVOR");
        }
    }
    payroll::InstitutionSettings s;
    {
        // PTANIM is read as one row of institution-wide switches; only its first row counts.
        QSqlQuery q = execSql(db, "SELECT KEF,SEN,MKESDUR,HBORKESDUR,ASUCISTISNA,PEKFARK,YEMEKGV,YEMEKGSS FROM PTANIM");
        if (q.next()) {
            const NamedRow c(q);
            s.KEF = codeOf(c.text("KEF"));
            s.SEN = codeOf(c.text("SEN"));
            s.MKESDUR = codeOf(c.text("MKESDUR"));
            s.HBORKESDUR = codeOf(c.text("HBORKESDUR"));
            s.ASUCISTISNA = codeOf(c.text("ASUCISTISNA"));
            s.PEKFARK = c.boolean("PEKFARK");
            s.YEMEKGV = c.boolean("YEMEKGV");
            s.YEMEKGSS = c.boolean("YEMEKGSS");
        }
    }
    return payroll::specialRates(memkanor, veror, fees, s);
}

// --- Cards ---

// The card list of the window: the unit's cards with the registry's name and identity and the
// title's name. A card without a state (DURUM empty) has not left and is listed, as the deputy
// cards' window lists it.
const char* const kCardSelect =
    "SELECT B.PERTUR,B.GSSTUR,B.VEKBKOD,B.VEKPKAYNO,B.OHT,B.EKOD,B.GOS,B.EGOS,B.YOP,B.PKAYNO,B.BKOD,B.PKOD,"
    "B.DURUM,B.OTURUM,S.TCKNO,S.ADI,S.SOYADI,S.EMSNO,B.MHAL,B.ESI,U.UNVAN,B.UKOD,B.MEMUR,B.KES1,B.KES2,B.KAZ1 "
    "FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
    "WHERE B.BKOD=?";

SpecialCardRow cardOf(const NamedRow& r) {
    SpecialCardRow row;
    payroll::SpecialCard& k = row.card;
    k.PKAYNO = r.integer("PKAYNO");
    k.BKOD = r.integer("BKOD");
    // The count is a whole number; a DOUBLE PRECISION column holding a fraction counts as the
    // nearest whole number.
    k.OTURUM = static_cast<int>(std::llround(r.number("OTURUM")));
    k.MEMUR = codeOf(r.text("MEMUR"));
    k.PERTUR = codeOf(r.text("PERTUR"));
    // The FLOAT amounts pass through amountFromFloatColumn instead of the plain amount reader.
    k.KAZ1 = amountFromFloatColumn(r.value("KAZ1"));
    k.KES1 = amountFromFloatColumn(r.value("KES1"));
    k.KES2 = amountFromFloatColumn(r.value("KES2"));
    k.GOS = r.integer("GOS");
    k.EGOS = r.integer("EGOS");
    k.OHT = r.integer("OHT");
    k.EKOD = r.integer("EKOD");
    k.YOP = r.integer("YOP");
    k.GSSTUR = codeOf(r.text("GSSTUR"));
    row.PKOD = r.integer("PKOD");
    row.UKOD = r.integer("UKOD");
    // The LEFT JOINs keep a card whose registry or title row is missing; the name is then built
    // from whatever text gives for the absent columns.
    row.ADSOY = r.text("ADI") + QLatin1Char(' ') + r.text("SOYADI");
    row.UNVAN = r.text("UNVAN");
    row.TCKNO = r.text("TCKNO");
    row.EMSNO = r.text("EMSNO");
    row.MHAL = r.text("MHAL");
    row.ESI = r.text("ESI");
    row.VEKPKAYNO = r.integer("VEKPKAYNO");
    row.VEKBKOD = r.integer("VEKBKOD");
    return row;
}

std::vector<SpecialCardRow> readCards(const QSqlDatabase& db, int BKOD) {
    // Cards with DURUM 'H' are left out; the lines come in PKOD order, then PKAYNO.
    QSqlQuery q = execSql(db,
                          QLatin1String(kCardSelect) +
                              QStringLiteral(" AND (B.DURUM<>'H' OR B.DURUM IS NULL) ORDER BY B.PKOD,B.PKAYNO"),
                          {BKOD});
    std::vector<SpecialCardRow> cards;
    // The same NamedRow is read after each next(), so every cardOf call sees the current row.
    const NamedRow row(q);
    while (q.next()) cards.push_back(cardOf(row));
    return cards;
}

// --- History ---

// What the persons' other stored payrolls contribute, read for a group of persons at once.
class GroupHistory {
public:
    // The persons of `persons`; the rows this run replaces are the unit's rows of the month and
    // the unit's payroll kind.
    static GroupHistory load(const QSqlDatabase& db, const SpecialPeriod& period, int BKOD, SpecialKind kind,
                             const PersonFilter& persons) {
        GroupHistory h;
        const QString year = yearText(period.year);
        const QString tur = kindText(kind);
        // The year's tax bases up to the month and the month's garnishment deductions, each with
        // the part of the replaced rows split off.
        QVariantList binds{period.month, tur, BKOD, period.month, period.month, tur, BKOD, year, period.month};
        binds += persons.binds;
        QSqlQuery q = execSql(
            db,
            "SELECT PKAYNO, SUM(VERMAT) AS TUMU, SUM(IIF(AY=? AND TUR=? AND BKOD=?, VERMAT, 0)) AS YENILENEN, "
            "SUM(IIF(AY=?, ICRA, 0)) AS AYIN_ICRA, SUM(IIF(AY=? AND TUR=? AND BKOD=?, ICRA, 0)) AS YENILENEN_ICRA "
            "FROM MEMMAAS WHERE YIL=? AND AY<=?" + persons.on("PKAYNO") + " GROUP BY PKAYNO",
            binds);
        const NamedRow r(q);
        while (q.next()) {
            Person& p = h.persons_[r.integer("PKAYNO")];
            // Subtracting the replaced rows leaves what the other payrolls contributed. For
            // example, TUMU 5000 of which 1200 is this unit's row of the same month and kind gives
            // VERMAT 3800, so a rerun of the month does not count its own earlier result.
            p.VERMAT = r.amount("TUMU") - r.amount("YENILENEN");
            p.ICRA_BU_AY = r.amount("AYIN_ICRA") - r.amount("YENILENEN_ICRA");
        }
        // A person with garnishment records but no MEMMAAS row still gets an entry, with zero
        // amounts.
        for (auto& [PKAYNO, records] : loadDebtRecords(db, DebtKind::Garnishment, persons))
            h.persons_[PKAYNO].garnishments = std::move(records);
        for (const auto& [PKAYNO, paid] :
             loadDeducted(db, DebtKind::Garnishment, persons, DeductedBefore{year, period.month}))
            h.persons_[PKAYNO].ICRA_ODENEN = paid;
        return h;
    }

    // The history of one person; it views the records held here.
    payroll::SpecialHistory of(int PKAYNO) const {
        payroll::SpecialHistory history;
        const auto it = persons_.find(PKAYNO);
        // A person with no entry gets a default history, as for a first payroll.
        if (it == persons_.end()) return history;
        history.VERMAT = it->second.VERMAT;
        history.ICRA_KAYITLARI = it->second.garnishments;
        history.ICRA_ODENEN = it->second.ICRA_ODENEN;
        history.ICRA_BU_AY = it->second.ICRA_BU_AY;
        return history;
    }

private:
    struct Person {
        Currency VERMAT, ICRA_ODENEN, ICRA_BU_AY;
        std::vector<payroll::DebtRecord> garnishments;
    };
    std::unordered_map<int, Person> persons_;
};

// Computes one line; a card the engine refuses gives a line with the reason and zero amounts.
void computeLine(SpecialKind kind, const payroll::SpecialRates& rates, const payroll::SpecialOptions& options,
                 const GroupHistory& history, SpecialLine& line) {
    const payroll::SpecialCard& card = line.input.card;
    // invalidSpecialCard gives an empty string for an acceptable card; any other text is the
    // refusal reason.
    if (const char* why = payroll::invalidSpecialCard(card); *why != '\0') {
        line.refusal = QString::fromUtf8(why);
        // The result is reset so no earlier amounts remain, and only the keys are kept so the line
        // can still be matched to its card.
        line.result = payroll::SpecialResult{};
        line.result.PKAYNO = card.PKAYNO;
        line.result.BKOD = card.BKOD;
        return;
    }
    // The engine writes its amounts into line.result.
    payroll::specialOf(kind, card, rates, options, history.of(card.PKAYNO), line.result);
}

void checkOptions(const payroll::SpecialOptions& options) {
    // Option errors throw std::invalid_argument, unlike period errors, which throw DataError.
    if (const char* why = payroll::invalidSpecialOptions(options); *why != '\0') throw std::invalid_argument(why);
}

const QString kCardMissingMessage =
    QStringLiteral("DİKKAT! Kart bulunamadı; başka bir kullanıcı silmiş olabilir. Listeyi yenileyip yeniden deneyiniz.");

// --- Typed values ---

// The largest amount a card's FLOAT column gives back to the kuruş (below 2^17 every two-decimal
// amount does).
const Currency kLargestCardAmount = Currency::fromUnits(131071'9900);

QVariant countValue(const QVariant& value) {
    const QString refused = QStringLiteral("Sayı 0 ile 999 arasında bir tam sayı olmalıdır.");
    std::int64_t n = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return 0;  // an emptied cell is no count
        const NumberReading<std::int64_t> reading = readInteger(text.toStdString());
        if (!reading) throw DataError(refused);
        n = *reading.value;
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // A numeric value must be whole; the 1e6 bound keeps the cast to int64 in range before the
        // 0 to 999 check.
        if (!ok || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e6) throw DataError(refused);
        n = static_cast<std::int64_t>(d);
    }
    if (n < 0 || n > 999) throw DataError(refused);
    // Returned as a double because OTURUM is a DOUBLE PRECISION column, as cardOf reads it.
    return static_cast<double>(n);
}

QVariant amountValue(const QVariant& value) {
    Currency amount;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return 0.0;  // an emptied cell is no amount
        const NumberReading<Currency> reading = readAmount(text.toStdString(), 2);
        if (!reading) throw DataError(QString::fromStdString(reading.error));
        amount = *reading.value;
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 1e12)
            throw DataError(QStringLiteral("Tutar bir sayı olmalıdır."));
        amount = Currency::fromDouble(d);
        // A remainder means more than two decimals, so 12.345 is refused, not rounded.
        if (amount.units() % 100 != 0)
            throw DataError(QStringLiteral("Tutar en çok iki ondalık basamaklı olmalıdır."));
    }
    // The sign and the limit are checked for typed text and numeric values alike.
    if (amount.isNegative()) throw DataError(QStringLiteral("Tutar negatif olamaz."));
    if (amount > kLargestCardAmount)
        throw DataError(QStringLiteral("Tutar 131.071,99'dan büyük olamaz; kart bu sütunda daha büyük bir tutarı "
                                       "kuruşu kaybolmadan saklayamaz."));
    // Returned as a double because the card's amount columns are FLOAT.
    return amount.toDouble();
}

QVariant civilServantValue(const QVariant& value) {
    const QString text = value.toString().trimmed().toUpper();
    // An empty text stores NULL rather than an empty string; a lowercase "m" is taken as "M".
    if (text.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    if (text != QStringLiteral("M")) throw DataError(QStringLiteral("Memur işareti yalnız 'M' olabilir."));
    return QStringLiteral("M");
}

// --- The stored rows ---

using storerows::Column;
using storerows::ColumnType;
using storerows::namesOf;

// Each table's order is the order of the values specialValues builds; the two must change
// together, or values land in the wrong columns.
constexpr Column kCommonColumns[] = {
    {"YIL", ColumnType::Year},      {"AY", ColumnType::SmallInt},     {"BKOD", ColumnType::SmallInt},
    {"PKAYNO", ColumnType::SmallInt}, {"PKOD", ColumnType::SmallInt}, {"TUR", ColumnType::Code},
    {"OTURUM", ColumnType::Amount}, {"GELTOP", ColumnType::Amount},   {"VERMAT", ColumnType::Amount},
    {"VEROR", ColumnType::Amount},  {"DVMAT", ColumnType::Amount},    {"GELVER", ColumnType::Amount},
    {"GELVERKES", ColumnType::Amount}, {"DAMVER", ColumnType::Amount}, {"DAMVERKES", ColumnType::Amount},
    {"KESTOP", ColumnType::Amount}, {"MAAS", ColumnType::Amount},
};
constexpr Column kFeeColumns[] = {
    {"OTRUCR", ColumnType::Amount}, {"KAZ1", ColumnType::Amount}, {"ACIKKES", ColumnType::Amount},
    {"ICRA", ColumnType::Amount},   {"KES1", ColumnType::Amount}, {"KES2", ColumnType::Amount},
};
constexpr Column kDeputyColumns[] = {
    {"AYTUT", ColumnType::Amount}, {"EGOSTUT", ColumnType::Amount}, {"OZHIZTAZ", ColumnType::Amount},
    {"EKTAZ", ColumnType::Amount}, {"YANOD", ColumnType::Amount},   {"MYOI", ColumnType::Amount},
    {"MYOP", ColumnType::Amount},  {"GSSI", ColumnType::Amount},    {"GSSP", ColumnType::Amount},
};

// Every fee kind gets the same column set and only deputy has its own, so the list depends only on
// whether the kind is deputy.
std::vector<Column> storedColumns(SpecialKind kind) {
    std::vector<Column> c(std::begin(kCommonColumns), std::end(kCommonColumns));
    if (kind == SpecialKind::deputy) c.insert(c.end(), std::begin(kDeputyColumns), std::end(kDeputyColumns));
    else c.insert(c.end(), std::begin(kFeeColumns), std::end(kFeeColumns));
    return c;
}

constexpr Column kArchiveColumns[] = {
    {"AY", ColumnType::SmallInt},   {"YIL", ColumnType::Year},      {"PKAYNO", ColumnType::SmallInt},
    {"PKOD", ColumnType::SmallInt}, {"TUR", ColumnType::Code},      {"BKOD", ColumnType::SmallInt},
    {"UKOD", ColumnType::SmallInt}, {"MHAL", ColumnType::Code},     {"ESI", ColumnType::Code},
};

const QStringList& archiveColumnNames() {
    // Built once on first use and shared by every store.
    static const QStringList names = namesOf(kArchiveColumns);
    return names;
}

// An empty code is stored as NULL, as a card without the code holds it.
QVariant codeValue(const QString& code) { return code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : code; }

// The values follow kArchiveColumns, where AY comes before YIL, unlike the stored row.
QVariantList archiveValues(const SpecialRun& run, const SpecialLine& line) {
    return {run.period.month,
            yearText(run.period.year),
            line.input.card.PKAYNO,
            line.input.PKOD,
            kindText(run.unit.kind),
            line.input.card.BKOD,
            line.input.UKOD,
            codeValue(line.input.MHAL),
            codeValue(line.input.ESI)};
}

QString personName(const SpecialLine& line) {
    return QStringLiteral("%1 (Sicil No %2, Birim Kodu %3)")
        .arg(line.input.ADSOY.trimmed(), QString::number(line.input.PKOD), QString::number(line.input.card.BKOD));
}

QString notStoredTail(SpecialKind kind) { return storerows::notStoredTail(payrollName(kind)); }

// The message shows the column names with the values of both rows being written.
QString refusedPersonMessage(const SpecialRun& run, const SpecialLine& line) {
    return storerows::refusedPersonMessage(personName(line), payrollName(run.unit.kind), storedColumns(run.unit.kind),
                                           specialValues(run, line), kArchiveColumns, archiveValues(run, line));
}

void bindAll(FbStatement& statement, const QVariantList& values) {
    // Binds by position, so the list must match the prepared statement's column order.
    for (qsizetype i = 0; i < values.size(); ++i) statement.setValue(static_cast<int>(i), values[i]);
}

}  // namespace

std::optional<SpecialMode> specialModeOf(int mode) {
    // The int maps straight onto the enum, so its enumerators must be 1 to 3.
    if (mode >= 1 && mode <= 3) return SpecialMode(mode);
    return std::nullopt;
}

std::vector<SpecialUnit> loadSpecialUnits(const QSqlDatabase& db, SpecialMode mode) {
    QSqlQuery q = execSql(db, QLatin1String(kUnitColumns) + modeCondition(mode) + QStringLiteral(" ORDER BY BIRIM,BKOD"));
    std::vector<SpecialUnit> units;
    const NamedRow row(q);
    while (q.next())
        if (std::optional<SpecialUnit> u = unitOf(row)) units.push_back(std::move(*u));
    return units;
}

std::optional<SpecialUnit> loadSpecialUnit(const QSqlDatabase& db, int BKOD) {
    QSqlQuery q = execSql(db,
                          QLatin1String(kUnitColumns) +
                              QStringLiteral(" AND BKOD=? AND MTUR IN ('M','E','O','V','K') ORDER BY BIRIM"),
                          {BKOD});
    if (!q.next()) return std::nullopt;
    return unitOf(NamedRow(q));
}

payroll::SpecialRates loadSpecialRates(const QSqlDatabase& db, const SpecialPeriod& period) {
    checkPeriod(period);
    // The three tables are read in one transaction, so they come from one snapshot.
    Transaction read(db);
    payroll::SpecialRates rates = readRates(db, period);
    read.commit();
    return rates;
}

std::vector<SpecialCardRow> loadSpecialCards(const QSqlDatabase& db, int BKOD) { return readCards(db, BKOD); }

SpecialRun computeSpecial(const QSqlDatabase& db, const SpecialPeriod& period, const SpecialUnit& unit,
                          const payroll::SpecialOptions& options) {
    checkOptions(options);
    checkPeriod(period);
    SpecialRun run;
    run.period = period;
    run.unit = unit;
    run.options = options;
    std::vector<SpecialCardRow> cards;
    GroupHistory history;
    {
        // One snapshot for the rates, the cards and the history.
        Transaction read(db);
        run.rates = readRates(db, period);
        cards = readCards(db, unit.BKOD);
        history = GroupHistory::load(db, period, unit.BKOD, unit.kind, personsWithCardIn(unit.BKOD));
        read.commit();
    }
    run.lines.reserve(cards.size());
    // Each card is moved into its line; cards is not read again.
    for (SpecialCardRow& card : cards) {
        SpecialLine& line = run.lines.emplace_back();
        line.input = std::move(card);
        computeLine(unit.kind, run.rates, options, history, line);
    }
    return run;
}

SpecialLine computeDeputySalary(const QSqlDatabase& db, const SpecialPeriod& period, int BKOD, int PKAYNO, int days) {
    if (days <= 0) throw std::invalid_argument("Gün sayısı sıfırdan büyük olmalıdır.");
    if (days > 999) throw std::invalid_argument("Gün sayısı 999'dan büyük olamaz.");
    checkPeriod(period);
    SpecialLine line;
    payroll::SpecialRates rates;
    GroupHistory history;
    {
        Transaction read(db);
        const std::optional<SpecialUnit> unit = loadSpecialUnit(db, BKOD);
        // Only a deputy unit is accepted here; a missing unit fails in the same way.
        if (!unit || unit->kind != SpecialKind::deputy)
            throw DataError(QStringLiteral("DİKKAT! %1 kodlu birim bir memur vekalet birimi değil; vekalet maaşı "
                                           "yalnız vekalet birimlerinin kartları için hesaplanır.")
                                .arg(BKOD));
        // With more than one card for the person in the unit, the one with the lowest PKOD is
        // taken.
        QSqlQuery q = execSql(db, QLatin1String(kCardSelect) + QStringLiteral(" AND B.PKAYNO=? ORDER BY B.PKOD"),
                              {BKOD, PKAYNO});
        if (!q.next()) throw DataError(kCardMissingMessage);
        line.input = cardOf(NamedRow(q));
        rates = readRates(db, period);
        history = GroupHistory::load(db, period, BKOD, SpecialKind::deputy, onePerson(PKAYNO));
        read.commit();
    }
    // The given day count stands in for the card's OTURUM in this computation only; nothing is
    // written back.
    line.input.card.OTURUM = days;
    // Default options are used, whatever options the unit's run has.
    computeLine(SpecialKind::deputy, rates, payroll::SpecialOptions{}, history, line);
    return line;
}

void writeSpecialCardValue(const QSqlDatabase& db, int PKAYNO, int BKOD, int PKOD, SpecialCardField field,
                           const QVariant& value) {
    // The value is checked and converted before the transaction opens, so bad input throws without
    // touching the database.
    QVariant stored;
    const char* column = "";
    switch (field) {
    case SpecialCardField::OTURUM:
        stored = countValue(value);
        column = "OTURUM";
        break;
    case SpecialCardField::KAZ1:
        stored = amountValue(value);
        column = "KAZ1";
        break;
    case SpecialCardField::KES1:
        stored = amountValue(value);
        column = "KES1";
        break;
    case SpecialCardField::KES2:
        stored = amountValue(value);
        column = "KES2";
        break;
    case SpecialCardField::MEMUR:
        stored = civilServantValue(value);
        column = "MEMUR";
        break;
    }
    Transaction t(db);
    const std::optional<SpecialUnit> unit = loadSpecialUnit(db, BKOD);
    if (!unit)
        throw DataError(QStringLiteral("DİKKAT! %1 kodlu birim bir meclis, encümen ya da vekalet birimi değil; "
                                       "kartın bu değeri buradan değiştirilemez.")
                            .arg(BKOD));
    // The civil-servant flag is refused for every kind except committee and council2.
    if (field == SpecialCardField::MEMUR && unit->kind != SpecialKind::committee &&
        unit->kind != SpecialKind::council2)
        throw DataError(QStringLiteral("Memur işareti yalnız encümen ve OL.MECLİS birimlerinin kartlarına girilir."));
    // column is set only by the switch above, so the formatted name is one of five fixed columns.
    QSqlQuery q = execSql(db,
                          QStringLiteral("UPDATE MEMBORBIL SET %1=? WHERE PKAYNO=? AND BKOD=? AND PKOD=?")
                              .arg(QLatin1String(column)),
                          {stored, PKAYNO, BKOD, PKOD});
    // Zero rows means no card matches the three keys; the throw comes before commit.
    if (q.numRowsAffected() == 0) throw DataError(kCardMissingMessage);
    t.commit();
}

QString specialAuditSection(payroll::SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return QStringLiteral("MECLİS");
    case SpecialKind::committee: return QStringLiteral("ENCÜMEN");
    case SpecialKind::council2: return QStringLiteral("OL.MECLİS");
    case SpecialKind::mayorDeputy: return QStringLiteral("VEKALET");
    case SpecialKind::deputy: return QStringLiteral("M.VEKALET");
    }
    return {};
}

std::optional<int> lastSpecialMonth(const QSqlDatabase& db, int year, int BKOD, payroll::SpecialKind kind) {
    // MAX over no rows gives NULL, hence nullopt for a unit with no stored month of that kind.
    const QVariant last =
        scalar(db, "SELECT MAX(AY) FROM MEMMAAS WHERE BKOD=? AND YIL=? AND TUR=?", {BKOD, yearText(year), kindText(kind)});
    if (last.isNull()) return std::nullopt;
    return last.toInt();
}

const QStringList& specialColumns(payroll::SpecialKind kind) {
    // council stands for every fee kind, since storedColumns gives them all the same columns.
    static const QStringList fee = namesOf(storedColumns(SpecialKind::council));
    static const QStringList deputy = namesOf(storedColumns(SpecialKind::deputy));
    return kind == SpecialKind::deputy ? deputy : fee;
}

// The row holds what the payroll paid and deducted, so that every later reader sums it right:
// VERMAT and DVMAT the bases (the fee payrolls' gross), VEROR the rate reached as a fraction like
// the monthly rows, GELVERKES and DAMVERKES the taxes deducted (no minimum-wage exemption applies
// to these payrolls), ACIKKES 0.
QVariantList specialValues(const SpecialRun& run, const SpecialLine& line) {
    const payroll::SpecialResult& r = line.result;
    const auto money = [](Currency c) { return toDatabase(c); };
    QVariantList v{yearText(run.period.year),
                   run.period.month,
                   line.input.card.BKOD,
                   line.input.card.PKAYNO,
                   line.input.PKOD,
                   kindText(run.unit.kind),
                   static_cast<double>(r.OTURUM),
                   money(r.GELTOP),
                   money(r.VERMAT),
                   r.VEROR / 100,
                   money(r.DVMAT),
                   money(r.GELVER),
                   money(r.GELVER),
                   money(r.DAMVER),
                   money(r.DAMVER),
                   money(r.KESTOP),
                   money(r.MAAS)};
    if (run.unit.kind == SpecialKind::deputy) {
        for (Currency a : {r.AYTUT, r.EGOSTUT, r.OZHIZTAZ, r.EKTAZ, r.YANOD, r.MYOI, r.MYOP, r.GSSI, r.GSSP})
            v << money(a);
    } else {
        // The empty Currency fills ACIKKES with zero.
        for (Currency a : {r.OTRUCR, r.KAZ1, Currency(), r.ICRA, r.KES1, r.KES2}) v << money(a);
    }
    return v;
}

int storeSpecial(const QSqlDatabase& db, const SpecialRun& run, const SpecialStoreRequest& request) {
    checkPeriod(run.period);
    // A run without persons stores nothing: the month's stored rows are not deleted for nothing.
    if (run.lines.empty()) return 0;
    const SpecialKind kind = run.unit.kind;
    // A single refused line stops the whole store before anything is locked or deleted.
    for (const SpecialLine& line : run.lines)
        if (!line.refusal.isEmpty())
            throw DataError(QStringLiteral("DİKKAT! %1 kişisinin bordrosu hesaplanamadı: %2")
                                .arg(personName(line), line.refusal) +
                            notStoredTail(kind));
    const QString year = yearText(run.period.year);
    const QString tur = kindText(kind);
    const int BKOD = run.unit.BKOD;
    // Set just before commit so the failure handler can tell a failed commit from a failure during
    // the writes.
    bool committing = false;
    try {
        FbTransaction store(db, FbTransaction::Mode::Write);
        // The unit's row serves as the lock of the store: a second workstation storing the same
        // unit waits here, and then fails with an update conflict once the first has committed.
        fbExec(store, QStringLiteral("UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M' AND BKOD=?"), {BKOD});
        // checkNotEarlier is given the period's month and the latest month stored for this unit,
        // year and kind.
        storerows::checkNotEarlier(
            run.period.month,
            fbScalar(store, QStringLiteral("SELECT MAX(AY) FROM MEMMAAS WHERE BKOD=? AND YIL=? AND TUR=?"),
                     {BKOD, year, tur}));
        // The month's rows are deleted and then inserted again, so storing the same month twice
        // replaces the rows instead of doubling them.
        fbExec(store, QStringLiteral("DELETE FROM MEMMAAS WHERE BKOD=? AND YIL=? AND AY=? AND TUR=?"),
               {BKOD, year, run.period.month, tur});
        fbExec(store, QStringLiteral("DELETE FROM MEMARSIV WHERE BKOD=? AND YIL=? AND AY=? AND TUR=?"),
               {BKOD, year, run.period.month, tur});

        // Both insert statements are prepared once and reused for every line.
        const storerows::RowInserts inserts = storerows::prepareRowInserts(
            store, specialColumns(kind), archiveColumnNames(),
            QStringLiteral("DİKKAT! Bordro kayıt komutu hazırlanamadı.") + notStoredTail(kind));
        for (const SpecialLine& line : run.lines) {
            // For each person the stored row goes in first and then the archive row; the second
            // lambda builds the message for a refused person.
            storerows::writePersonRows(
                [&] {
                    bindAll(*inserts.stored, specialValues(run, line));
                    inserts.stored->execute();
                    bindAll(*inserts.archive, archiveValues(run, line));
                    inserts.archive->execute();
                },
                [&] { return refusedPersonMessage(run, line); }, line.input.card.PKAYNO, line.input.card.BKOD);
        }
        // The audit row is written only on request, in the same transaction as the rows.
        if (request.auditOn)
            storerows::insertStoreAudit(store, request.user, request.now, year, run.period.month, BKOD,
                                        specialAuditSection(kind));
        committing = true;
        store.commit();
    } catch (const FbError& e) {
        // Every FbError, the unit lock's conflict included, goes to throwStoreFailure with the
        // payroll's name.
        storerows::throwStoreFailure(e, committing, storerows::conflictMessage(payrollName(kind)), payrollStem(kind));
    }
    // The count of persons stored, each with one stored row and one archive row.
    return static_cast<int>(run.lines.size());
}

}  // namespace bordro::data
