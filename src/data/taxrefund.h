// The tax-refund sheet's reads: the minimum living allowance the monthly payrolls of the working
// year paid, person by person, with each person's yearly allowance base and rate
// (payroll::yearlyAllowanceOf) and the allowance of every month from January up to the chosen one.
// Nothing is written.
//
// Only the monthly payroll's rows (kind '1') are read: the inflation difference rows (kind '8')
// keep their 12 % health share in the same column VIADE and are no allowance.
//
// The rates are the working year's VEROR row of the first half-year: its minimum wage is the one
// valid at the start of the calendar year, which the sheet's note asks for. When the year has no
// first half-year row, the second half-year's is used (and the list says so).
#pragma once

#include "core/currency.h"
#include "payroll/rates.h"
#include "payroll/special.h"

#include <QChar>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace bordro::data {

// A unit the list can be chosen for: a unit with a monthly payroll row of the year that paid the
// allowance, in code order. BIRIM is empty for a code with no unit row of this program.
struct TaxRefundUnit {
    int BKOD = 0;
    QString BIRIM;
};
std::vector<TaxRefundUnit> loadTaxRefundUnits(const QSqlDatabase& db, int year);

// The allowance shares and the minimum wage of the year.
struct TaxRefundRates {
    payroll::VerorRow veror;  // zeros when the year has no row
    QChar halfYear;           // the half-year of the row read: '1', '2' (no '1' row), null (none)
    // The gross minimum wage of the year: 12 × ASUCR ("Yıllık Asgari Ücret").
    Currency yearlyMinimumWage() const;
    // What the officer is told about the rates of `year`: empty when the first half-year's row was
    // read, else which row stands in for it or that there is none.
    QString warning(int year) const;
};
TaxRefundRates loadTaxRefundRates(const QSqlDatabase& db, int year);

// One listed person: a monthly payroll row of the chosen month with an allowance.
struct TaxRefundLine {
    int BKOD = 0, PKOD = 0, PKAYNO = 0;
    QString EMSNO;
    QString BIRIM;   // unit name
    QString ADSOY;   // "ADI SOYADI"
    Currency VIADE;  // the allowance of the chosen month
    payroll::AllowanceCard card;  // the card of the unit and PKOD; a default one when there is none
    bool cardFound = false;
    payroll::YearlyAllowance allowance;  // ORAN, ASGMAT, ASGTUT
    // The allowance of months 1..12 (AY1..AY12): the chosen month's is VIADE, an earlier month
    // without a row is 0, the months after the chosen one are 0 and not printed.
    std::array<Currency, 12> months{};
};

struct TaxRefundList {
    int year = 0;
    int month = 0;             // 1..12
    std::optional<int> unit;   // empty: every unit ("TÜMÜ")
    TaxRefundRates rates;
    std::vector<TaxRefundLine> lines;  // by unit code, then PKOD
};

// The list of a month of the year for one unit or every unit. Reads in one transaction, with one
// query for the persons, one for their cards and one for the earlier months of all of them. Throws
// DataError for a month outside 1..12 or a failed read.
TaxRefundList loadTaxRefundList(const QSqlDatabase& db, int year, int month, std::optional<int> BKOD);

}  // namespace bordro::data
