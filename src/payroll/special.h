// The special payrolls: meeting fees of the council and the committee, the mayor's deputy's daily
// fee, the civil-servant deputy's allowance, the deputy card's differences and the yearly base of
// the minimum living allowance on the tax-refund sheet.
//
// Every special payroll is paid through a unit whose kind MTUR says how:
//   - 'M' council (months × MECLIS), 'E' committee (meetings × ENCUMEN, half the fee for a member
//     who is a civil servant), 'O' second council (no fee: only the other earning KAZ1),
//     'V' mayor's deputy (days × BASKAN ÷ the month's day count): the fee payrolls;
//   - 'K' civil-servant deputy: the stood-for post's indicators and points for the days of the
//     deputyship, with insurance of law 5510 on the special-service compensation for kind '5'.
//
// Where a rule of the monthly payroll applies, the special payrolls follow it, so that a person
// paid by several payrolls of a month is not charged twice and is taxed alike:
//   - the income tax is the monthly cumulative tax of the year's brackets (`GELIRVERGISI`), on the
//     year's bases without the rows the run replaces; ENCMECVOR = 1 taxes these payrolls at the
//     first bracket rate only;
//   - the garnishment is the month's instalment of the person's running garnishments, as the
//     monthly payroll deducts it (`debtDeduction`, the balance mode included), less what the
//     person's other payrolls of the month have already deducted towards it: a civil servant on a
//     committee has the instalment deducted once in the month, not once per payroll;
//   - the civil-servant deputy's stamp-tax base is the earnings without the employer's insurance
//     shares, as the monthly stamp-tax base is: those shares are premiums paid for the person, not
//     pay;
//   - the yearly allowance base takes the marital state as the monthly allowance does: the single
//     share for MHAL '2', the spouse's share for MHAL '1' with ESI '2' or '3'; and it counts the
//     children once, by DIGCOC with the monthly allowance's shares (COC1 and COC2 are the same
//     children by age group: adding them besides DIGCOC counted every child twice).
// Day counts of zero or less are refused (`invalidSpecialOptions`, `invalidSpecialCard`): the
// mayor's daily fee divides by the month's day count.
//
// Pure functions of their arguments with the monthly engine's rules: every call starts from a
// clean result, nothing is allocated, and one SpecialRates serves any number of calls.
#pragma once

#include "core/currency.h"
#include "payroll/history.h"
#include "payroll/rates.h"

#include <optional>
#include <span>

namespace bordro::payroll {

// The kind of a special unit (`BIRIM.MTUR`).
enum class SpecialKind {
    council,        // 'M' "Meclis": months × MECLIS
    committee,      // 'E' "Encümen": meetings × ENCUMEN
    council2,       // 'O' "OL.MECLİS": no fee, only KAZ1
    mayorDeputy,    // 'V' "Başkan Vekalet": days × BASKAN ÷ day count
    deputy,         // 'K' "Memur Vekalet": the deputy allowance
};

// The unit kind of an MTUR code, or nothing for a unit that is not a special one.
std::optional<SpecialKind> specialKindOf(char MTUR);
// The MTUR code of a kind: 'M', 'E', 'O', 'V', 'K'.
char unitKindCode(SpecialKind kind);
// The payroll kind `TUR` a kind stores: 'M' → '5', 'E' → '4', 'O' → '6', 'V' and 'K' → '7'.
char payrollKindOf(SpecialKind kind);

// The VEROR columns of the special payrolls (the monthly VerorRow does not read them).
struct SpecialFeeRow {
    double BASKAN = 0;   // the mayor's monthly pay, lira
    double ENCUMEN = 0;  // committee meeting fee, lira
    double MECLIS = 0;   // council meeting fee (per month), lira
    int ENCMECVOR = 0;   // 1: these payrolls are taxed at the first bracket rate only
};

// The rates of a special run: the rate context of the MEMKANOR and VEROR rows of the half-year
// (brackets, stamp tax, KATSAYI, EYMG, YOD, insurance premiums; the settings give the garnishment
// mode MKESDUR) and the fees.
struct SpecialRates {
    RateContext tax;
    Currency BASKAN, ENCUMEN, MECLIS;
    bool firstRateOnly = false;  // ENCMECVOR = 1

    // True when KATSAYI is 0 (no legal-rates row): the caller shows
    // RateContext::kRatesMissingWarning; every figure is still computed.
    bool ratesMissing = true;
};

SpecialRates specialRates(const MemkanorRow& memkanor, const VerorRow& veror, const SpecialFeeRow& fees,
                          const InstitutionSettings& settings);

// The choices of the window (or the command line) for a run.
struct SpecialOptions {
    int dayCount = 30;  // "EDGUN": the days of the month the mayor's pay is divided by, 1..31
};

// Why a run cannot use the options, in Turkish (UTF-8); an empty text when they can be used.
const char* invalidSpecialOptions(const SpecialOptions& options);

// The card columns a special payroll reads (`MEMBORBIL`).
struct SpecialCard {
    int PKAYNO = 0;
    int BKOD = 0;
    int OTURUM = 0;          // meetings ('E', 'O'), months ('M') or days ('V', 'K'); 0 = none
    char MEMUR = kNoCode;    // 'M': the committee member is a civil servant (half fee)
    char PERTUR = kNoCode;   // 'S': contract personnel, taxed at the first rate
    Currency KAZ1;           // other earning, "Diğer"
    Currency KES1;           // meal deduction, "Yemek Kes."
    Currency KES2;           // personal debt, "Kişi Borcu"
    // The deputy allowance's indicators and points (kind 'K').
    int GOS = 0, EGOS = 0;   // indicator and extra indicator of the stood-for post
    int OHT = 0;             // special-service compensation, percent
    int EKOD = 0;            // extra-payment points, percent
    int YOP = 0;             // side-payment points
    char GSSTUR = kNoCode;   // '5': insured under law 5510
};

// Why a card cannot be paid, in Turkish (UTF-8); an empty text when it can: a negative count.
const char* invalidSpecialCard(const SpecialCard& card);

// What the person's other stored payrolls contribute. The debt records are viewed, not copied.
struct SpecialHistory {
    // The person's income-tax bases of the year up to the payroll month, every unit and kind,
    // without the rows this run replaces (this unit's rows of the month and kind).
    Currency VERMAT;
    // The person's garnishment records (every state; only 'D' rows count).
    std::span<const DebtRecord> ICRA_KAYITLARI;
    // Deducted towards the running garnishments in payroll months before this one (the balance
    // mode's count, as PayrollHistory::ICRA_ODENEN).
    Currency ICRA_ODENEN;
    // Deducted as garnishment by the person's other payrolls of this month (every unit and kind,
    // without the rows this run replaces).
    Currency ICRA_BU_AY;
};

// One person's special payroll. Amounts are the stored columns of the MEMMAAS row.
struct SpecialResult {
    int PKAYNO = 0;
    int BKOD = 0;
    int OTURUM = 0;     // the count paid

    // Fee payrolls.
    Currency OTRUCR;    // the fee per count: F, or F ÷ 2 for a civil servant on a committee
    Currency KAZ1;      // other earning
    Currency KES1, KES2;
    Currency ICRA;      // garnishment

    // Deputy allowance.
    Currency AYTUT;     // indicator amount GOSTUT
    Currency EGOSTUT;   // extra-indicator amount
    Currency OZHIZTAZ;  // special-service compensation OHTTUT
    Currency EKTAZ;     // extra payment EKTAZTUT
    Currency YANOD;     // side payment YANODTUT
    Currency MYOI, MYOP, GSSI, GSSP;  // insurance, employer and person

    Currency GELTOP;    // gross
    Currency VERMAT;    // income-tax base (fee payrolls: GELTOP)
    Currency GELVER;    // income tax
    double VEROR = 0;   // the bracket rate reached, percent
    Currency DVMAT;     // stamp-tax base (fee payrolls: GELTOP)
    Currency DAMVER;    // stamp tax
    Currency ACIKKES;   // always 0 on a special payroll
    Currency KESTOP;    // deductions
    Currency MAAS;      // net: GELTOP − KESTOP
};

// The fee of the unit for one count: MECLIS, ENCUMEN, BASKAN ÷ day count rounded to kuruş, or 0.
// Throws std::invalid_argument with the Turkish reason when the options are refused.
Currency unitFee(SpecialKind kind, const SpecialRates& rates, const SpecialOptions& options);

// Computes one person's special payroll into `result` (every field is overwritten). Throws
// std::invalid_argument with the Turkish reason when the options or the card are refused.
void specialOf(SpecialKind kind, const SpecialCard& card, const SpecialRates& rates, const SpecialOptions& options,
               const SpecialHistory& history, SpecialResult& result);
SpecialResult specialOf(SpecialKind kind, const SpecialCard& card, const SpecialRates& rates,
                        const SpecialOptions& options, const SpecialHistory& history);

// --- Deputy cards ---

// The indicators and points of a card that a deputy card copies or compares.
struct PostValues {
    int GOS = 0, EGOS = 0, OHT = 0, EKOD = 0, YOP = 0;
};

// The values a deputy card stores when it stands for `stoodFor`: the stood-for post's GOS and
// EGOS, and for OHT, EKOD and YOP the part by which the stood-for value exceeds the deputy's own
// (`own`, the card's values before the choice), never negative; values of 0 or less count as 0.
PostValues deputyCardValues(const PostValues& own, const PostValues& stoodFor);

// --- The yearly minimum living allowance of the tax-refund sheet ---

// The card columns the yearly allowance reads; a missing card is a default one (the base share).
struct AllowanceCard {
    char MHAL = kNoCode;  // '1' married, '2' single, '3' divorced
    char ESI = kNoCode;   // '1' spouse employed, '2' not employed, '3' retired
    int COC1 = 0, COC2 = 0, DIGCOC = 0;
};

struct YearlyAllowance {
    double ORAN = 0;     // the allowance rate, percent
    Currency monthlyBase;  // the month's base, to kuruş
    Currency ASGMAT;     // yearly base: 12 × the month's base
    Currency ASGTUT;     // 12 × the month's allowance VIADE
};

// The yearly base and rate of a person with the allowance `VIADE` paid in the chosen month.
// ASUCR and the shares come from `veror` as stored (lira, percent).
YearlyAllowance yearlyAllowanceOf(const AllowanceCard& card, const VerorRow& veror, Currency VIADE);

}  // namespace bordro::payroll
