// The difference payrolls' reads and store: the rates of the two half-years, the persons a run
// lists with their cards, the income-tax bases of the year before the run, the computation of every
// person (payroll::differenceOf) and the store of the month's kind-'2' or kind-'8' rows.
//
// The store replaces the scope's rows of the month (one unit, or every unit for "Tümü") in ONE
// transaction: the old MEMMAAS and MEMARSIV rows of the kind are deleted, one MEMMAAS and one
// MEMARSIV row per person are inserted, and the audit row is added. Either every person is stored
// or none is: a refused row rolls everything back, the rows stored before stay as they were, and
// the error names the person and the database's reason.
#pragma once

#include "core/currency.h"
#include "data/audit.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "payroll/difference.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

// The period of a difference run: the working year, the working half-year ('1' or '2') whose rates
// are new, and the payroll month (the month of today's date in the windows) the rows are stored in.
struct DifferencePeriod {
    int year = 0;
    QChar halfYear;    // '1' or '2'
    int month = 0;     // 1..12
};

// The rates of the run: for the difference form the period's MEMKANOR row against the half-year
// before ('2' of the year before for '1', '1' of the same year for '2'); for the inflation form
// against the row of the same year with half-year code '3'. VEROR of the period.
payroll::DifferenceRates loadDifferenceRates(const QSqlDatabase& db, payroll::DifferenceForm form,
                                             const DifferencePeriod& period);

// A unit a difference run can be chosen for: an active regular unit of this program (TUR 'M',
// MTUR 'N', AKTIF 'A': the units of the monthly run), in name order.
struct DifferenceUnit {
    int BKOD = 0;
    QString BIRIM;
};
std::vector<DifferenceUnit> loadDifferenceUnits(const QSqlDatabase& db);

// The card's values of the archive row's columns, by column name (PKOD, UKOD, MHAL, ...), held in
// place: a run keeps them for thousands of cards.
class ArchiveValues {
public:
    static constexpr std::size_t kCount = 24;
    static constexpr std::size_t size() { return kCount; }
    // The value of `column`; an invalid QVariant for a column that is not one of them.
    QVariant value(const QString& column) const;
    // The place of `column`; throws std::out_of_range for a column that is not one of them.
    QVariant& operator[](const QString& column);
    QVariant& at(std::size_t index) { return values_[index]; }
    const QVariant& at(std::size_t index) const { return values_[index]; }

private:
    std::array<QVariant, kCount> values_;
};

// One listed person: the card, what the sheet and the archive row need besides it.
struct DifferenceCard {
    payroll::PayrollCard card;   // PKAYNO, BKOD and the columns the computation reads; no other
    int PKOD = 0;
    int UKOD = 0;
    QString BIRIM;               // unit name
    QString ADSOY;               // "ADI SOYADI"
    QString UNVAN;               // title name
    QString EMSNO;
    int DER = 0, KAD = 0, MDER = 0, MKAD = 0;
    // The card's values of the archive row's columns (PKOD, UKOD, MHAL, ESI, COC1, COC2, SAKDER,
    // KIDEM, DER, KAD, GOS, MDER, MKAD, MGOS, EGOS, MEGOS, YOP, OHT, EKOD, RAPOR, TFA, GF, KIDART,
    // GSSTUR), as read.
    ArchiveValues archive;
};

// The persons of a run, in the order of the sheet (unit name, then PKOD): the cards the monthly run
// lists (loadScopeCards: DURUM not 'H', active regular units, MTUR 'N'), without personnel kind 'D'
// and without deputies (insurance kind 'V'); an empty insurance kind counts as 'E' and is listed.
// Both forms list the same persons. `unit` 0: every unit.
std::vector<DifferenceCard> loadDifferenceCards(const QSqlDatabase& db, int unit);

// One computed person.
struct DifferenceLine {
    DifferenceCard input;
    Currency earlierBases;   // the year's income-tax base before this payroll
    payroll::DifferenceResult result;
};

// A computed run.
struct DifferenceRun {
    payroll::DifferenceForm form = payroll::DifferenceForm::difference;
    DifferencePeriod period;
    int unit = 0;            // 0: "Tümü"
    payroll::DifferenceOptions options;
    payroll::DifferenceRates rates;
    std::vector<DifferenceLine> lines;
};

// Reads the cards (loadDifferenceCards), then the rates and the year's tax bases in one read
// transaction (grouped queries, never one per person), and computes every person. The earlier bases are the person's VERMAT of
// every stored row of the year up to the payroll month, less the rows of the month this run
// replaces (the run's kind, in the run's unit or in every unit for "Tümü"). Throws DataError; the
// options must be valid (payroll::invalidDifferenceOptions).
DifferenceRun computeDifference(const QSqlDatabase& db, payroll::DifferenceForm form, const DifferencePeriod& period,
                                int unit, const payroll::DifferenceOptions& options,
                                const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// The checks before a store, in the order the officer meets them.
inline const QString kNotDifferenceMonthMessage = QStringLiteral("DİKKAT! Fark Ayı Değil...");
// kEarlierMonthMessage (payrollstore.h): a later difference payroll of the kind exists in the unit's year.

// The highest month of the year with stored rows of the form's kind in `unit` (any unit when 0);
// empty when none.
std::optional<int> lastDifferenceMonth(const QSqlDatabase& db, payroll::DifferenceForm form, int year, int unit);

struct DifferenceStoreRequest {
    bool auditOn = false;
    AuditUser user;
    QDateTime now = QDateTime::currentDateTime();
    std::function<bool()> cancelled;   // asked between blocks of rows and before the commit
};

// Stores the run. In one transaction: refuses when a later month of the kind is stored in the
// scope (DataError with kEarlierMonthMessage), deletes the run's kind of the month (the unit's
// rows, or every unit's for "Tümü") from MEMMAAS and MEMARSIV, inserts one row of each per person
// and the audit row (section "FARKBOR" or "E-FARKBOR", operation 'D', "YIL:<year> AY:<month>
// Birim Kodu:<unit>", 0 for "Tümü"). Returns the number of persons stored; a run without persons
// stores nothing and returns 0. Throws StorePersonError, StoreConflict, StoreSystemError,
// StoreCancelled or DataError as BORDROYAZ does; on any of them nothing changed.
int storeDifference(const QSqlDatabase& db, const DifferenceRun& run, const DifferenceStoreRequest& request);

// The MEMMAAS columns and values of one computed person, in insert order. Both forms store the
// same columns. The row holds what the payroll paid and deducted: VEROR as a fraction like the
// monthly rows (0.15 for 15 %); GELVERKES = GELVER and DAMVERKES = DAMVER (no minimum-wage
// exemption applies to a difference); EKMAT the pension base of either form (0 without pension);
// ACIKKES the safekeeping of a suspended person; for the inflation form the 12 % health share in
// VIADE and DVVIADE and the late-payment interest in PEKFARK, MAAS being the net with the
// interest; 0 in INDIRIM, OZIN, HIZBOR, ARTIS, TERFAR, FAZMES, LOJTAZ, EKTAZ, DILTAZ, DIGTAZ and
// OZELKES (a card's HIZBOR stored here would count as service debt already deducted).
const QStringList& differenceColumns(payroll::DifferenceForm form);
QVariantList differenceValues(const DifferenceRun& run, const DifferenceLine& line);

// The MEMARSIV columns and values of one computed person: PKAYNO, BKOD, TUR, AY, YIL and the
// card's columns of DifferenceCard::archive.
const QStringList& differenceArchiveColumns();
QVariantList differenceArchiveValues(const DifferenceRun& run, const DifferenceLine& line);

}  // namespace bordro::data
