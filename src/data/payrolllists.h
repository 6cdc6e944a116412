// The payroll lists: what the pay office hands out after a month is stored — the staff list, the
// pension and insurance deductions, the 12 % list, the union dues, the special deductions, the
// garnishments, the rents, the taxes, the guarantees, the bank list, the private pension, the
// minimum living allowance and the safekeeping list — and the union dues over a date range.
//
// Every list is one typed read of the stored rows (MEMMAAS) of the working year, with the filters
// of the list window, returned as a table of named, typed columns: the window's tabs, the printed
// reports, the spreadsheet and CSV exports and the command line all show the same table, so that
// what is printed, exported and shown never disagree. A list's totals are the sums of its listed
// rows (ListTable::totals), never a query of their own: a printed total always equals the sum of
// the lines above it. The bank list's difference of each person is read for the whole list in one
// grouped query, not one query per row.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace bordro::data {

// The thirteen lists of the list window, in the order of its buttons.
enum class PayrollList {
    personnel,          // "Personel Listesi"       TQRPERYAZ      (the cards, not the stored rows)
    pension,            // "Emekli Kesenekleri"     TQRPEMKYAZ / TQRPEMKYAZ1 by the insurance kind
    pension12,          // "Emekli Kesenek %12"     TQRPGEC
    unionDues,          // "Sendika Listesi"        TQRPSENYAZ
    specialDeductions,  // "Özel Kesinti Listesi"   TQRPKESYAZ / TQRPKESYAZ1 for one kind
    garnishment,        // "İcra Listesi"           TQRPICRYAZ
    rent,               // "Kira Listesi"           TQRKIRALST
    tax,                // "Vergi Kesintileri"      TQRPVERKYAZ
    guarantee,          // "Kefalet Listesi"        TQRPKEFYAZ
    bank,               // "Banka Listesi"          TQRPBANYAZ / TQRPBANYAZ2 by MBORTUR
    privatePension,     // "B.E.S.Listesi"          TQRBESLST
    allowance,          // "A.G.İ.Listesi"          TQRAGILST
    safekeeping,        // "Emanet Listesi"         TQREMANETYAZ
};
inline constexpr PayrollList kPayrollLists[] = {
    PayrollList::personnel,   PayrollList::pension,    PayrollList::pension12,      PayrollList::unionDues,
    PayrollList::specialDeductions, PayrollList::garnishment, PayrollList::rent,    PayrollList::tax,
    PayrollList::guarantee,   PayrollList::bank,       PayrollList::privatePension, PayrollList::allowance,
    PayrollList::safekeeping,
};

// The command line's names: personnel, pension, pension12, union, special-deductions, garnishment,
// rent, tax, guarantee, bank, private-pension, allowance, safekeeping.
QString commandNameOf(PayrollList list);
std::optional<PayrollList> listOfCommandName(const QString& name);
// The button caption ("Personel Listesi", ...) and the heading of the panel "LİSTE"
// ("PERSONEL LİSTESİ", ...).
QString buttonCaptionOf(PayrollList list);
QString headingOf(PayrollList list);

// "Sigorta Türü" of the pension list: the card's GSSTUR 'E' ("Normal") or '5' ("5510 S.K.").
enum class InsuranceKind { normal, law5510 };
// The bank list's choice: "Tümü", "Memur" (units of MTUR 'N'), "Diğer Personel" (other units).
enum class BankChoice { all, civilServants, others };

// The filters of the list window (and of `bordro list`).
struct ListFilter {
    int year = 0;                        // the working year
    std::optional<int> month;            // 1..12; empty: "TÜMÜ", every month of the year
    std::optional<int> unit;             // BKOD; empty: "TÜMÜ"
    std::optional<int> unionCode;        // SENKOD of the union list; empty: "TÜMÜ"
    std::optional<int> deductionKind;    // HARNO 1..5 of the special-deduction list; empty: "TÜMÜ"
    InsuranceKind insurance = InsuranceKind::normal;  // the pension list
    bool withDifferences = false;        // "Fark Ekle" of the tax and bank lists
    BankChoice bank = BankChoice::all;   // the bank list
};

// What a column holds and how it is shown: text as it stands, a whole number, an amount
// ("1.234,56"), a rate (a tax rate in percent, "15,00"), a date ("gg.aa.yyyy").
enum class CellKind { text, integer, amount, rate, date };

struct ListColumn {
    QString field;        // the stored or derived name: "ADSOY", "EMKESM", "TARTIS", "NET", ...
    QString heading;      // the printed column heading: "Adı ve Soyadı", "Memur Kes.", ...
    CellKind kind = CellKind::text;
    bool summed = false;  // an amount column with a total
    // false: a column the list's tab and the exports show but its printed report does not (the
    // garnishment list's title, the union list's union name, the safekeeping list's identity
    // number).
    bool printed = true;
};

// One cell: empty, text, a whole number, an amount, a rate or a date, by the column's kind.
using ListCell = std::variant<std::monostate, QString, qint64, Currency, double, QDate>;

struct ListRow {
    int BKOD = 0;       // the row's unit (the bank list's second form groups by it)
    int PKAYNO = 0;
    int AY = 0;         // the payroll month; 0 for the personnel list
    std::vector<ListCell> cells;  // in column order
};

struct ListTable {
    PayrollList list = PayrollList::personnel;
    ListFilter filter;
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;

    // The column of `field`, or -1.
    int columnOf(const QString& field) const;
    // The sum of each summed column over the rows, in column order (zero for other columns).
    std::vector<Currency> totals() const;
    // The sum of the summed columns over the rows of one unit (the bank list's "Bölüm Toplamı").
    std::vector<Currency> totalsOfUnit(int BKOD) const;
};

// Reads a list with its filters. Rows as the list window shows them, ordered by unit code and
// name (the tax list by unit, name, month and rate; the union list by unit and name too). Columns
// by list (the pension list's by the insurance kind, the special-deduction list's by the chosen
// kind: only its column). Throws DataError; a filter that names no such unit, union or deduction
// kind gives an empty table.
//
// A list with the card condition takes the card of the row's own unit (PKAYNO and BKOD), so that a
// person with cards in two units is listed once per row; a stored row whose card is gone is
// listed by the lists that need only the condition "not marked 'H'" (its deductions were taken),
// not by those that need the card's values (the insurance kind, the union). The bank list's
// difference of a person, month and unit (kinds '2' and '8', each row MAAS − ACIKKES when its
// MAAS is positive, else 0) is read in one grouped statement, for the row's own month (also with
// "TÜMÜ" as month), and added once: to the first listed row of that person, month and unit.
ListTable readPayrollList(const QSqlDatabase& db, PayrollList list, const ListFilter& filter);

// The SELECT statements (with their parameter markers) a list runs for `filter`, in the order it
// runs them: for checking their query plans (which index each uses). Nothing is run.
QStringList payrollListStatements(PayrollList list, const ListFilter& filter);

// What the reports print around the rows: the institution, the unit (its name, "TÜMÜ" for every
// unit) and its signatories, the period texts, the union's name, address, bank account and code,
// the special-deduction kinds' names, the bank's name, and the settings that choose the bank
// report's form and the preview.
struct ListHeader {
    QString KURUM;                  // PTANIM.KURUM
    QString unitName;               // "TÜMÜ" for every unit
    QString TAS, TUN, SAS, SUN, IAS, IUN;  // the unit's signatories (the institution's active unit for "TÜMÜ")
    QString monthText;              // "OCAK" .. "ARALIK", or "TÜMÜ"
    QString periodText;             // the month text and the year: "OCAK 2026", "TÜMÜ 2026"
    QString SENDIKA, ADRES, BHNO;   // the chosen union (union list)
    int SENKOD = 0;
    QStringList deductionNames;     // KESADI of the special-deduction kinds 1..5 (empty when unused)
    QString bankName;               // PTANIM.TTBA + " / " + TTSA
    bool bankListFirstForm = false; // MBORTUR = '1': TQRPBANYAZ, else TQRPBANYAZ2
    bool preview = true;            // ONIZ = 'E'
};
ListHeader readListHeader(const QSqlDatabase& db, PayrollList list, const ListFilter& filter);

// --- The union dues over a date range (TFRMSENLST) ---

struct UnionDuesRow {
    QString ADSOY, TCKNO;
    int PKAYNO = 0;
    int SENKOD = 0;
    Currency SEN1, SEN2, SEN3;
    QDate TAR;      // the payroll row's date
};
struct UnionDuesPeriod {
    std::vector<UnionDuesRow> rows;
    Currency SEN1, SEN2, SEN3;  // the sums of the listed rows
};
// The stored rows with union dues (SEN1 + SEN2 + SEN3 > 0) whose date TAR lies between `from` and
// `to` (both included), of one unit or every unit, ordered by person, year and month; each row
// once (joined with the card of the row's own unit). An invalid date lists nothing. Throws
// DataError.
UnionDuesPeriod readUnionDuesPeriod(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                    std::optional<int> unit);

}  // namespace bordro::data
