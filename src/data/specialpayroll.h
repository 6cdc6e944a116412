// The special payrolls' reads and store: the council, committee, second council, mayor's deputy and
// civil-servant deputy units (BIRIM.MTUR 'M', 'E', 'O', 'V', 'K'), the rates and fees of the
// half-year, the unit's cards with the values the run reads, the history of the persons read for the
// whole unit in grouped queries, the computation of every person (payroll::specialOf), the card
// values typed in the window's grid, and the store of the month's rows of the unit's payroll kind.
//
// The store replaces the unit's rows of the month and kind in ONE transaction: the old MEMMAAS and
// MEMARSIV rows of the unit, month and kind are deleted, one MEMMAAS and one MEMARSIV row per person
// are inserted, and the audit row is added. Either every person is stored or none is: a refused row
// rolls everything back, the rows stored before stay as they were, and the error names the person
// and the database's reason.
//
// Every row stores what the payroll paid and deducted, the fee payrolls included: VERMAT and DVMAT
// are the gross and VEROR the rate reached, so that a fee counts in the person's cumulative
// income-tax base of the later payrolls of the year, as the tax office expects.
#pragma once

#include "core/currency.h"
#include "data/audit.h"
#include "payroll/special.h"

#include <QChar>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

// The window's modes: which units it offers.
enum class SpecialMode {
    mayorDeputy = 1,  // "Başkan Vekalet Bordrosu": MTUR 'V'
    feeUnits = 2,     // "Encümen-Meclis Bordrosu": MTUR 'M', 'E', 'O'
    deputy = 3,       // "Memur Vekalet Bordrosu": MTUR 'K'
};
// The mode of a window argument 1..3; nothing for any other value.
std::optional<SpecialMode> specialModeOf(int mode);

// The period of a special run: the working year and half-year ('1' or '2') of the rates, and the
// payroll month the rows are stored in (the month of today's date in the window).
struct SpecialPeriod {
    int year = 0;
    QChar halfYear;   // '1' or '2'
    int month = 0;    // 1..12
};

// A unit the window offers, with the signatories its sheets print.
struct SpecialUnit {
    int BKOD = 0;
    QString BIRIM;
    payroll::SpecialKind kind = payroll::SpecialKind::council;
    QString TAS, TUN, SAS, SUN, IAS, IUN;
};

// The active special units of this program for the mode (TUR 'M', AKTIF not 'P', the mode's MTUR),
// in name order.
std::vector<SpecialUnit> loadSpecialUnits(const QSqlDatabase& db, SpecialMode mode);
// One special unit by code (any mode); nothing when BKOD is not a special unit of this program.
std::optional<SpecialUnit> loadSpecialUnit(const QSqlDatabase& db, int BKOD);

// The rates and fees of the half-year (MEMKANOR and VEROR of the year and half-year, the
// institution settings). A missing row gives zeros and SpecialRates::ratesMissing.
payroll::SpecialRates loadSpecialRates(const QSqlDatabase& db, const SpecialPeriod& period);

// One listed person: the card the computation reads and what the grid, the sheets and the archive
// row show besides it.
struct SpecialCardRow {
    payroll::SpecialCard card;   // PKAYNO, BKOD, OTURUM, MEMUR, KAZ1, KES1, KES2, GOS, ...
    int PKOD = 0;
    int UKOD = 0;
    QString ADSOY;               // "ADI SOYADI"
    QString UNVAN;               // title name
    QString TCKNO, EMSNO;
    QString MHAL, ESI;           // stored with the archive row
    int VEKPKAYNO = 0, VEKBKOD = 0;
};

// The unit's cards (DURUM not 'H'), ordered by PKOD.
std::vector<SpecialCardRow> loadSpecialCards(const QSqlDatabase& db, int BKOD);

// One computed person. `refusal` is the Turkish reason when the card cannot be paid (a negative
// count); the result is then all zeros and the run cannot be stored.
struct SpecialLine {
    SpecialCardRow input;
    payroll::SpecialResult result;
    QString refusal;
};

struct SpecialRun {
    SpecialPeriod period;
    SpecialUnit unit;
    payroll::SpecialOptions options;
    payroll::SpecialRates rates;
    std::vector<SpecialLine> lines;
};

// Reads the rates, the unit's cards and the persons' history in one read transaction (grouped
// queries for the whole unit, never one per person) and computes every person. The history of a
// person: the year's income-tax bases up to the payroll month without this unit's rows of the month
// and kind (the rows the run replaces); the garnishment records; what was deducted towards them in
// earlier months; what the person's other payrolls of this month deducted as garnishment. Throws
// DataError, or std::invalid_argument with the Turkish reason for refused options.
SpecialRun computeSpecial(const QSqlDatabase& db, const SpecialPeriod& period, const SpecialUnit& unit,
                          const payroll::SpecialOptions& options);

// The deputy salary of one deputy card for `days` days (the single-person payroll window in deputy
// mode): the card's values with OTURUM = days, computed as the civil-servant deputy payroll with the
// person's history. Nothing is stored. Throws DataError when the card is missing, or
// std::invalid_argument with the Turkish reason for a refused day count.
SpecialLine computeDeputySalary(const QSqlDatabase& db, const SpecialPeriod& period, int BKOD, int PKAYNO, int days);

// --- The values typed in the window's grid ---

// The card columns the grid edits: OTURUM (the count), KAZ1, KES1, KES2 and MEMUR ('M' or empty;
// committee and second council units only).
enum class SpecialCardField { OTURUM, KAZ1, KES1, KES2, MEMUR };

// Writes one typed value to the card keyed by PKAYNO, BKOD and PKOD, in one transaction. A count is
// an integer 0..999, an amount 0 or more; MEMUR 'M' or empty. Throws DataError with a Turkish
// message for a refused value or a missing card; nothing is written then.
void writeSpecialCardValue(const QSqlDatabase& db, int PKAYNO, int BKOD, int PKOD, SpecialCardField field,
                           const QVariant& value);

// --- The store ---

// The audit section of a unit kind: "MECLİS", "ENCÜMEN", "OL.MECLİS", "VEKALET", "M.VEKALET".
QString specialAuditSection(payroll::SpecialKind kind);

// The highest month of the year with stored rows of the unit's payroll kind in the unit; empty when
// none.
std::optional<int> lastSpecialMonth(const QSqlDatabase& db, int year, int BKOD, payroll::SpecialKind kind);

struct SpecialStoreRequest {
    bool auditOn = false;
    AuditUser user;
    QDateTime now = QDateTime::currentDateTime();
};

// Stores the run. In one transaction: refuses when a later month of the kind is stored in the unit
// (DataError with kEarlierMonthMessage of payrollstore.h, "DİKKAT! Belirtilen ay için yeniden bordro
// düzenleyemezsiniz.."), refuses a run with a refused line (DataError naming the person), deletes
// the unit's rows of the month and kind from MEMMAAS and MEMARSIV, inserts one row of each per
// person and the audit row (specialAuditSection, operation 'D', "YIL:<year> AY:<month> Birim
// Kodu:<unit>"). Returns the number of persons stored; a run without persons stores nothing and
// returns 0. Throws StorePersonError, StoreSystemError or DataError; on any of them nothing changed.
int storeSpecial(const QSqlDatabase& db, const SpecialRun& run, const SpecialStoreRequest& request);

// The MEMMAAS columns and values of one computed person, in insert order: YIL, AY, BKOD, PKAYNO,
// PKOD, TUR, OTURUM, GELTOP, VERMAT, VEROR (a fraction, 0.15 for 15 %, like the monthly rows), DVMAT,
// GELVER, GELVERKES, DAMVER, DAMVERKES, KESTOP, MAAS; the fee payrolls OTRUCR, KAZ1, ACIKKES, ICRA,
// KES1, KES2; the deputy payroll AYTUT, EGOSTUT, OZHIZTAZ, EKTAZ, YANOD, MYOI, MYOP, GSSI, GSSP.
const QStringList& specialColumns(payroll::SpecialKind kind);
QVariantList specialValues(const SpecialRun& run, const SpecialLine& line);

}  // namespace bordro::data
