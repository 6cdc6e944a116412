// One person's computed month: every field of the person's payroll row, under its own name.
#pragma once

#include "core/currency.h"

#include <array>
#include <string_view>

namespace bordro::payroll {

// Values the computation forms on the way and does not store; kept for the payroll view and for
// checking a computation by hand.
struct PayrollIntermediates {
    Currency pensionCompensation;     // from the pension additional indicator (after the deputy cut and proration)
    Currency pensionIndicatorSalary;  // (MGOS + MEGOS) × KATSAYI, cut and prorated as the month asks
    Currency fullBaseSalary;          // TAK × TAG before the insurance, deputy and day rules
    Currency unproratedSeniority;     // KIDAY before day proration
    Currency allowanceTotal;          // AILEYRD + COCYRD1 + COCYRD
    Currency mealExcess;              // meal allowance above the exempt daily amount, × meal days
    Currency firstEntryFee;           // KATSAYI × 1500 / 4 when YIG = 'E' (pension fund)
    Currency pensionSurcharge;        // 20 % of the pension base the higher pension indicators cause
    Currency kind1Estimate;           // the year's income-tax base estimated for kind 1's net amount
    bool kind1Converted = false;      // kind 1's fixed amount was net and converted to gross
};

struct PayrollResult {
    int PKAYNO = 0;
    int BKOD = 0;

    // Earnings.
    Currency AYTUT, EGOSTUT, EKAYTUT, EKEGOSTUT, TOPAYTUT;
    Currency TABAY, KIDAY, YANOD, OHTTUT, EKODTUT;
    Currency LOJTAZ, EKTAZTUT, DILTAZ, DIGTAZTUT, TOPTAZ;
    Currency FMESTUT, YEMEK;
    Currency AILEYRD, COCYRD, COCYRD1, TCOCYRD;
    Currency ARTIS1, ARTIS2, TERFI;
    std::array<Currency, 10> KAZTUT;  // KAZTUT[n-1] is KAZnTUT

    // Taxes. GVOR and GVOR1 are the rates reached, in percent.
    Currency INDIRIM;  // the tax allowance: personal allowance plus disability allowance
    Currency GVMAT, TOPMAT, GELVER;
    double GVOR = 0;
    Currency GVMAT1, TOPMAT1, GELVER1, GELVERK;
    double GVOR1 = 0;
    Currency DVMAT, DAMVER, DVMAT1, DAMVER1, DAMVERK;
    Currency AGIMAT, ASGIND;

    // Deductions.
    std::array<Currency, 5> KESTUT;  // KESTUT[n-1] is KESnTUT
    Currency OZKES, ICRA, HIZBOR, KEFTUT;
    Currency SEN1, SEN2, SEN3, SENTUT;
    // The union's name, copied (UTF-8, NUL-terminated) so that the result does not depend on the
    // rate context it was computed with; read it through unionName().
    std::array<char, 64> SENAD{};

    // Contributions.
    Currency GSSMAT, MYOI, MYOP, GSSI, GSSP, PEKFARK;
    Currency EKMAT, EMKESM, EMKESD, GECICI, BESTUT;

    // Totals.
    Currency GELTOP, KESTOP, MAAS, ACIKKES, NET;
    Currency KIRA, PCEZA;

    PayrollIntermediates intermediates;

    std::string_view unionName() const { return std::string_view(SENAD.data()); }
};

}  // namespace bordro::payroll
