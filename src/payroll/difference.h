// The difference payrolls: what one person is owed when the rates of a half-year change.
//
// Two forms share one computation:
//   - the difference payroll (kind '2'): the rates of the current half-year against those of the
//     half-year before, for the days paid with the old rates ("Fark Günü" of "Ay Günü", by default
//     14 of 30);
//   - the inflation difference payroll (kind '8'): the rates of the current half-year against the
//     half-year's rates before the inflation raise (the MEMKANOR row with half-year code '3'), by
//     default for the whole month, with a late-payment interest on the net and the 12 % health
//     share of pension-fund members.
//
// Every amount is the person's indicators times the change of a rate, scaled by the days
// D(x) = x ÷ month days × difference days (computed in that order, kept to four decimals), and
// rounded to kuruş where the rules say. Where the monthly payroll has a rule of its own the
// difference follows it, so that a difference is what the monthly payroll would have paid more:
//   - the family and child allowances are K × points, so their difference is K₁·P₁ − K₀·P₀ (not
//     ΔK × ΔP), paid under the monthly allowance's conditions (the allowance flag ACOCYRD, the
//     marital state and the spouse's work);
//   - the seniority difference counts the monthly seniority points: KIDEM × KAK up to 24 years,
//     500 from 25 on;
//   - the income-tax base deducts the employee's pension and insurance shares, as the monthly
//     base does;
//   - the pension contributions and the health share are rounded to kuruş;
//   - a suspended person's safekeeping is part of the result, so that it can be stored.
//
// Pure functions of their arguments with the monthly engine's rules: every call starts from a
// clean result, nothing is allocated, and one DifferenceRates serves any number of calls.
#pragma once

#include "core/currency.h"
#include "payroll/card.h"
#include "payroll/rates.h"

namespace bordro::payroll {

enum class DifferenceForm {
    difference,  // "Fark Bordrosu", payroll kind '2'
    inflation,   // "Enflasyon Farkı Bordrosu", payroll kind '8'
};

// The payroll kind `TUR` a form stores: '2' or '8'.
char payrollKindOf(DifferenceForm form);

// The rates of a difference run: the two MEMKANOR rows, their differences, and the tax rates of
// the current period (brackets, stamp tax) as a rate context.
struct DifferenceRates {
    MemkanorRow current;   // the working year and half-year
    MemkanorRow previous;  // the half-year before, or the row '3' of the inflation form
    RateContext tax;       // ORANLAR of the current MEMKANOR and VEROR rows (no kinds, no unions)

    // current − previous, as doubles (the window and the sheet show them).
    double dKATSAYI = 0, dYOD = 0, dTAK = 0, dAYRDP = 0, dCYRDP1 = 0, dCYRDP2 = 0;

    // True when the current (previous) row's KATSAYI is 0: the caller shows
    // kCurrentRatesMissing (kPreviousRatesMissing); every figure is still computed.
    bool currentMissing = true;
    bool previousMissing = true;
};

inline constexpr const char* kCurrentRatesMissing = "Dikkat Yeni Kanuni Oranları Kontrol Etmelisiniz";
inline constexpr const char* kPreviousRatesMissing = "Dikkat Önceki Dönem Kanuni Oranları Kontrol Etmelisiniz";

DifferenceRates differenceRates(const MemkanorRow& current, const MemkanorRow& previous, const VerorRow& veror);

// The choices of the window (or the command line) for a run.
struct DifferenceOptions {
    int monthDays = 30;        // "Ay Günü", 1..31
    int differenceDays = 14;   // "Fark Günü", 1..monthDays (the inflation form's default is 30)
    bool pension = false;      // "Emekli Keseneği Hesapla"
    bool insurance = false;    // "GSS Hesapla"
    double lateInterestPercent = 0;  // "Geç Ödeme F.%" (inflation form only), percent
};

// Why a run cannot use the options, in Turkish (UTF-8); an empty text when they can be used. Zero or negative
// days, difference days above the month's days, month days above 31, a negative interest.
const char* invalidDifferenceOptions(const DifferenceOptions& options);

// One person's difference. Amounts are the stored columns of the kind-'2' / kind-'8' row.
struct DifferenceResult {
    int PKAYNO = 0;
    int BKOD = 0;

    Currency AYTUT, EGOSTUT;       // monthly salary and additional-indicator salary
    Currency TABAY, KIDAY, YANOD;  // base salary, seniority salary, side payment
    Currency AILEYRD, COCYRD;      // family allowance; child allowances of both age groups
    Currency AILECOC;              // AILEYRD + COCYRD
    Currency OZHIZTAZ, EKODTUT;    // special-service compensation, additional payment

    Currency pensionIndicatorPart;  // P: (MGOS + EGOS) × ΔK, not scaled by the days
    Currency EKMAT;                 // pension base P + TABAY + KIDAY (0 without pension)
    Currency EMKESD, EMKESM;        // pension contributions, employer and member
    Currency GSS12;                 // the inflation form's 12 % health share (stored in VIADE and DVVIADE)

    Currency GSSMAT;                // insurance base TABAY + YANOD + OZHIZTAZ (0 without insurance)
    Currency MYOI, MYOP, GSSI, GSSP;

    Currency GELTOP;   // gross, with the employer shares
    Currency VERMAT;   // income-tax base of this payroll
    Currency GELVER;   // income tax
    double VEROR = 0;  // the bracket's rate reached, percent
    Currency DVMAT, DAMVER;
    Currency KESTOP;   // deductions

    Currency netBeforeInterest;  // GELTOP − KESTOP
    Currency EKFARK;             // late-payment interest (inflation form), stored in PEKFARK
    Currency MAAS;               // the computed pay, stored in MAAS: net + interest
    Currency ACIKKES;            // safekeeping of a suspended person (DURUM 'A'), stored in ACIKKES
    Currency NET;                // paid: MAAS − ACIKKES
};

// Computes one person's difference into `result` (every field is overwritten). `earlierBases` is
// the person's income-tax base of the year before this payroll: every stored row of the year up to
// the payroll month, without the rows this run replaces.
void differenceOf(DifferenceForm form, const PayrollCard& card, const DifferenceRates& rates,
                  const DifferenceOptions& options, Currency earlierBases, DifferenceResult& result);
DifferenceResult differenceOf(DifferenceForm form, const PayrollCard& card, const DifferenceRates& rates,
                              const DifferenceOptions& options, Currency earlierBases);

}  // namespace bordro::payroll
