// The rate context of a payroll period (`ORANLAR`) and the rows it is built from.
//
// The rows hold the columns the engine reads, with their values as stored: percentages as
// percentages, the stamp tax per thousand, amounts as read from the database (a missing row or an
// empty column reads as 0 or as an empty code). `ORANLAR` turns them into the context every
// computation of the period uses: rates divided where the context keeps fractions, the highest
// civil-servant salary `EYMM`, the minimum-wage tax base, the ten fixed amounts of the extra
// earnings kinds, and the warning when the legal rates are missing.
//
// The context is built once per period and only read afterwards, so one context can serve any
// number of computations, on any number of threads.
#pragma once

#include "core/currency.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bordro::payroll {

// An empty one-character code (an empty or NULL column).
inline constexpr char kNoCode = '\0';

// `MEMKANOR`: the legal rates of a year and half-year.
struct MemkanorRow {
    double KATSAYI = 0;  // monthly-salary coefficient
    double YOD = 0;      // side-payment coefficient
    double KAK = 0;      // seniority indicator per year of service
    double TAK = 0;      // base-salary coefficient
    double TAG = 0;      // base-salary indicator
    double EYMG = 0;     // indicator of the highest civil-servant salary
    double EMKESM = 0;   // pension fund, employee rate, percent
    double EMKESD = 0;   // pension fund, employer rate, percent
    double SAKDER1 = 0, SAKDER2 = 0, SAKDER3 = 0;  // disability allowance by degree, amounts
    double INDIRIM = 0;  // personal tax allowance, amount
    double AYRDP = 0;    // family-allowance points
    double CYRDP1 = 0;   // child-allowance points, children 0..6
    double CYRDP2 = 0;   // child-allowance points, children over 6
    double RPOR = 0;     // cut of sick days beyond 7, percent
    double KEF = 0;      // guarantee-fund rate, percent
    double EGOSK = 0, EGOSB = 0, EGOSEB = 0, EGOS4 = 0, EGOS5 = 0, EGOS6 = 0, EGOS7 = 0;  // percent
    double MYOI = 0, MYOP = 0, GSSI = 0, GSSP = 0;  // insurance premiums, percent
    double YEMEK = 0;    // meal allowance per day, amount
};

// `VEROR`: the tax rates of a year and half-year.
struct VerorRow {
    double UST1 = 0, UST2 = 0, UST3 = 0, UST4 = 0;  // bracket ceilings, lira
    double OR1 = 0, OR2 = 0, OR3 = 0, OR4 = 0;      // bracket rates, percent
    double DVER = 0;                                // stamp tax, per thousand
    double ASUCR = 0;                               // gross minimum wage, lira
    double BEKOR = 0, EV1OR = 0, EV2OR = 0;         // minimum living allowance shares, percent
    double COC1OR = 0, COC2OR = 0, COC3OR = 0, COC4OR = 0, COC5OR = 0, COC6OR = 0;  // percent
    double AGIUST = 0;                              // ceiling of the minimum living allowance, lira
    int KAZVEROR = 0;   // 1: every person is taxed at the first rate
    int SOZPERVOR = 0;  // 1: contract personnel are taxed at the first rate (the exemption's twin)
};

// `ISCKANOR`: the two rates of the workers' payroll that the minimum-wage tax base needs.
struct IsckanorRow {
    double SHI = 0;     // social insurance, employee share, percent
    double ISSIZI = 0;  // unemployment insurance, employee share, percent
};

// `MEMHESTUR`: one extra earnings kind.
struct EarningsKindRow {
    int HNO = 0;               // 1..10; other numbers are ignored
    std::string ADI;           // name
    char DUR = kNoCode;        // 'V' in use, 'Y' not
    char TUR = kNoCode;        // 'S' fixed amount, 'D' amount per person, 'P' points per person
    char SEK = kNoCode;        // points: '1' × KATSAYI, '2' percent of EYMM
    char BRUTNET = kNoCode;    // 'B' gross, 'N' net (only kind 1 is converted)
    char GV = kNoCode;         // 'E': in the income-tax base
    char DV = kNoCode;         // 'E': in the stamp-tax base
    char EMK = kNoCode;        // 'E': in the pension and insurance bases
    char IND = kNoCode;        // 'E': taken out of the income-tax base again
    double TUTAR = 0;          // the fixed amount
};

// `MEMKES`: one special deduction kind.
struct DeductionKindRow {
    int HARNO = 0;            // 1..5; other numbers are ignored
    std::string KESADI;       // name
    char AKTIF = kNoCode;     // 'A' in use, 'P' not
};

// `SENDIKA`: one union.
struct UnionRow {
    int SENKOD = 0;
    char TUR = kNoCode;       // owning program; only 'M' rows belong to this payroll
    std::string SENDIKA;      // name
    double ORN = 0;           // rate
    char HTUR = kNoCode;      // 'D': percent of a salary base chosen by the setting SEN;
                              // anything else: per thousand of the stamp-tax base
};

// The institution settings (`PTANIM`) the computation reads.
struct InstitutionSettings {
    char KEF = kNoCode;          // guarantee base: '1' salary, '2' salary+base+seniority, '3' KATSAYI×100
    char SEN = kNoCode;          // union dues base: '1'..'4'
    char MKESDUR = kNoCode;      // 'O': garnishments are deducted up to the open balance
    char HBORKESDUR = kNoCode;   // 'O': service debts are computed from the debt records
    char ASUCISTISNA = kNoCode;  // 'E': the minimum-wage exemption of income and stamp tax applies
    bool PEKFARK = false;        // the employer bears the premiums up to the minimum wage
    bool YEMEKGV = false;        // the meal allowance is in the income-tax base
    bool YEMEKGSS = false;       // the meal allowance above the exempt daily amount is insured
};

// One extra earnings kind as the computation sees it.
struct EarningsKind {
    bool present = false;  // the kinds table has a row for this number
    char DUR = kNoCode, TUR = kNoCode, SEK = kNoCode, BRUTNET = kNoCode;
    char GV = kNoCode, DV = kNoCode, EMK = kNoCode, IND = kNoCode;
    std::string ADI;

    bool inUse() const { return DUR == 'V'; }
};

// How KAZDEGERAL values an extra earnings kind, decided once from the kind's codes.
enum class EarningsRule : unsigned char {
    none,            // no row, not in use ('Y'), or a kind/base pair that yields nothing
    fixedAmount,     // 'S': the fixed amount, for persons entitled to it
    cardAmount,      // 'D': the card's amount
    pointsKatsayi,   // 'P', '1': card points × KATSAYI
    pointsEYMM,      // 'P', '2': card points as a percentage of EYMM
};

// The rate context: every member is named by its source column.
struct RateContext {
    static constexpr std::string_view kRatesMissingWarning = "Dikkat Kanuni Oranları Kontrol Etmelisiniz";

    // True when `KATSAYI` is 0 (also when no legal-rates row exists): the caller shows
    // kRatesMissingWarning; every figure is still computed with the values read.
    bool ratesMissing = true;

    // Coefficients and indicators, as stored.
    double KATSAYI = 0, Yod = 0, KAK = 0, TAK = 0, TAG = 0, EYMG = 0;
    // Highest civil-servant salary, EYMG × KATSAYI as an amount.
    Currency EYMM;
    // Pension fund rates, kept in percent (divided where used).
    double EMKESM = 0, EMKESD = 0;
    Currency SAKDER1, SAKDER2, SAKDER3, INDIRIM;
    double AYRDP = 0, CYRDP1 = 0, CYRDP2 = 0;
    // Sick-day cut and guarantee rate, kept in percent.
    double RPOR = 0, KEF = 0;
    // Pension compensation rates by additional indicator, fractions.
    double EGOSK = 0, EGOSB = 0, EGOSEB = 0, EGOS4 = 0, EGOS5 = 0, EGOS6 = 0, EGOS7 = 0;
    // Insurance premiums, fractions.
    double MYOI = 0, MYOP = 0, GSSI = 0, GSSP = 0;
    Currency YEMEK;  // meal allowance per day

    // Income-tax brackets (ceilings as amounts, rates as fractions) and stamp tax (fraction).
    Currency UST1, UST2, UST3, UST4;
    double OR1 = 0, OR2 = 0, OR3 = 0, OR4 = 0;
    double DVER = 0;
    Currency ASUCR;  // gross minimum wage
    // Minimum living allowance shares, fractions, and its ceiling.
    double BEKOR = 0, EV1OR = 0, EV2OR = 0;
    double COC1OR = 0, COC2OR = 0, COC3OR = 0, COC4OR = 0, COC5OR = 0, COC6OR = 0;
    Currency AGIUST;
    int KAZVEROR = 0, SOZPERVOR = 0;

    // The minimum wage less the worker's social-insurance and unemployment shares: the base of
    // the minimum-wage income-tax exemption.
    Currency minimumWageTaxBase;

    // Extra earnings kinds 1..10 (index n-1), the fixed amount of each (0 unless the kind is in
    // use and of kind 'S') and whether kind 1's fixed amount is a net amount.
    std::array<EarningsKind, 10> kinds;
    std::array<Currency, 10> fixedAmount;
    bool kind1Net = false;

    // Derived by ORANLAR from `kinds`: the rule of each kind, and one bit per kind (bit n-1 for
    // kind n) for the kinds present with GV, IND, DV or EMK 'E'.
    std::array<EarningsRule, 10> earningsRule{};
    unsigned incomeTaxKinds = 0, taxAllowanceKinds = 0, stampTaxKinds = 0, pensionKinds = 0;

    // Special deduction kinds 1..5 (index n-1) in use, and their names.
    std::array<bool, 5> deductionInUse{};
    std::array<std::string, 5> deductionName;

    // The unions of this payroll (rows with TUR 'M'), in the order given.
    std::vector<UnionRow> unions;

    InstitutionSettings settings;

    // The first union of this payroll with the code, or nullptr.
    const UnionRow* unionByCode(int code) const;
};

// Builds the rate context of a period from its rows. A missing row is passed as a
// default-constructed one (every value 0), as an empty query result reads.
RateContext ORANLAR(const MemkanorRow& memkanor, const VerorRow& veror, const IsckanorRow& isckanor,
                    std::span<const EarningsKindRow> earningsKinds,
                    std::span<const DeductionKindRow> deductionKinds, std::span<const UnionRow> unions,
                    const InstitutionSettings& settings);

}  // namespace bordro::payroll
