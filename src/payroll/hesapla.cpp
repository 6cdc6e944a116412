#include "payroll/hesapla.h"

#include "payroll/amount_math.h"

namespace bordro::payroll {

namespace {

constexpr char kYes = 'E';

// Amount-by-amount product: units × units ÷ 10000, one rounding.
Currency productOfAmounts(Currency a, Currency b)
{
    return amountOfUnits(unitsOf(a) * unitsOf(b) / static_cast<long double>(Currency::unitsPerLira));
}

// Copies a UTF-8 name into a fixed buffer, cut at a character boundary when it does not fit.
void copyName(std::string_view name, std::array<char, 64>& buffer)
{
    std::size_t length = name.size() < buffer.size() - 1 ? name.size() : buffer.size() - 1;
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    name.copy(buffer.data(), length);
    buffer[length] = '\0';
}

// The deputy's share of an indicator salary: a third, cut to whole lira, twice.
Currency deputyShareInWholeLira(Currency amount)
{
    return Currency::fromLira(amount.units() / (3 * Currency::unitsPerLira) * 2);
}

// The sum of the extra earnings whose bit is set in `kinds`.
Currency sumOfKinds(const std::array<Currency, 10>& earnings, unsigned kinds)
{
    std::int64_t units = 0;
    bool overflow = false;
    for (std::size_t i = 0; i < earnings.size(); ++i)
        if ((kinds >> i) & 1u)
            overflow |= __builtin_add_overflow(units, earnings[i].units(), &units);
    if (overflow)
        throwAmountOverflow();
    return Currency::fromUnits(units);
}

// The bracket tax shared by GELIRVERGISI and GELIRVERGISI1.
//
// The month's base is the slice (earlier bases, earlier bases + base] of the year's base. When the
// slice crosses one or more bracket ceilings it is split at every ceiling it crosses and each piece
// is taxed at the rate of its own bracket, each product rounded to 0.0001 before they are added.
// For a slice that crosses one ceiling this is the part below the ceiling at the lower rate plus
// the rest at the upper rate; for a slice that crosses two or more ceilings it keeps every piece at
// its own rate, as the tariff requires (taxing everything below the highest ceiling crossed at the
// rate just below it would tax part of the month at a rate of a bracket it never reached).
//
// Brackets: up to UST1 OR1, up to UST2 OR2, up to UST3 OR3, above that OR4 (there is no fifth
// rate, so UST4 changes no rate). The ceilings are expected in ascending order.
IncomeTax bracketTax(Currency base, Currency earlierBases, bool firstRateOnly, const RateContext& r)
{
    IncomeTax result;
    if (r.KAZVEROR == 1) {
        // Every person is taxed at the first rate; the year's base counts as 0.
        result.tax = times(base, r.OR1);
        result.rate = r.OR1;
        return result;
    }

    const Currency yearBase = total(base, earlierBases);
    result.TOPMAT = yearBase;
    if (firstRateOnly || yearBase <= r.UST1) {
        result.tax = times(base, r.OR1);
        result.rate = r.OR1;
        return result;
    }

    const std::array<Currency, 4> ceilings = {r.UST1, r.UST2, r.UST3, r.UST4};
    const std::array<double, 4> rates = {r.OR1, r.OR2, r.OR3, r.OR4};

    // The bracket the year's base reaches (above UST1 here).
    double reached = r.OR4;
    if (yearBase <= r.UST2)
        reached = r.OR2;
    else if (yearBase <= r.UST3)
        reached = r.OR3;

    Currency tax;
    Currency lower = earlierBases;
    for (std::size_t i = 0; i < ceilings.size(); ++i) {
        if (ceilings[i] > lower && ceilings[i] < yearBase) {
            tax = total(tax, times(minus(ceilings[i], lower), rates[i]));
            lower = ceilings[i];
        }
    }
    tax = total(tax, times(minus(yearBase, lower), reached));

    result.tax = tax;
    result.rate = reached;
    return result;
}

// How far computeStages goes: the whole month, or up to the union dues, which is all the estimate
// of kind 1's net amount needs.
enum class Extent { wholeMonth, baseTermsOnly };

// One computation of a person's month: the inputs, the facts of the card every stage asks, and
// the values the stages hand on to later ones without storing them in the result as they stand.
// It lives on the caller's stack; every value starts from zero, so nothing of an earlier person
// survives (values a stage does not set are 0, for example EKMAT of a person without pension-fund
// insurance). Each member function below is one stage; computeStages calls them in order.
struct Month {
    Month(const PayrollCard& theCard, const RateContext& theRates, const PayrollHistory& theHistory,
          PayrollRules rules, PayrollResult& result)
        : card(theCard), rates(theRates), history(theHistory), settings(theRates.settings), r(result),
          mid(result.intermediates), calculator(rules == PayrollRules::calculator), partialMonth(theCard.KGUN > 0),
          deputy(theCard.VEKIL == kYes), daysWorked(theCard.KGUN),
          // An empty insurance kind is the pension fund; seniority counts up to 25 years.
          insurance(theCard.GSSTUR == kNoCode ? 'E' : theCard.GSSTUR),
          seniority(theCard.KIDEM > 25 ? 25 : theCard.KIDEM)
    {
        r = PayrollResult{};
        r.PKAYNO = card.PKAYNO;
        r.BKOD = card.BKOD;
    }

    const PayrollCard& card;
    const RateContext& rates;
    const PayrollHistory& history;
    const InstitutionSettings& settings;
    PayrollResult& r;
    PayrollIntermediates& mid;

    const bool calculator;    // the calculator's rules (PayrollRules::calculator)
    const bool partialMonth;  // KGUN days worked, prorated by GUNHES
    const bool deputy;
    const long double daysWorked;
    const char insurance;
    const int seniority;

    // Handed from stage to stage (and copied to the intermediates at the end).
    Currency pensionCompensation;     // from the pension additional indicator
    Currency pensionIndicatorSalary;  // (MGOS + MEGOS) × KATSAYI, cut and prorated as the month asks
    Currency fullBaseSalary;          // TAK × TAG before the insurance, deputy and day rules
    Currency unproratedSeniority;     // KIDAY before day proration
    Currency mealExcess;              // insured meal allowance above the exempt daily amount
    Currency pensionableEarnings;     // extra earnings of the kinds in the pension base
    Currency premiumTotal;            // the four 5510 premiums
    bool minimumWageExemption = false;

    void prorate(Currency& amount) const
    {
        if (partialMonth)
            fast::GUNHES(amount, daysWorked);
    }

    void pensionIndicatorCompensation();
    void extraEarnings(Currency kind1Amount);
    void promotionAndIncrease();
    void indicatorSalaries();
    void baseAndSenioritySalaries();
    void compensations();
    void sickDayCuts();
    void familyAllowances();
    void minimumLivingAllowanceBase();
    void deductionsOfCardAndRecords();
    void guaranteeDeduction();
    void contributionBaseTerms();
    void socialInsurance5510();
    void pensionFund();
    void settleContributions();
    void grossTotal();
    void stampTax();
    void unionDues();
    void taxAllowance();
    void incomeTaxBase();
    void incomeTax();
    void minimumLivingAllowance();
    void privatePensionAndSpecialDeductions();
    void finalRounding();
    void netPay();
};

// The pension compensation of the pension additional indicator (a term of the pension-fund base):
// the tier's rate of EYMG × KATSAYI, a deputy's two thirds, prorated by the days worked.
inline void Month::pensionIndicatorCompensation()
{
    pensionCompensation = amountOfLira(static_cast<long double>(rates.EYMG) * rates.KATSAYI *
                                       pensionCompensationRate(card.MEGOS, rates));
    fast::YUVARLA1(pensionCompensation);
    if (deputy)
        pensionCompensation = amountOfUnits(unitsOf(pensionCompensation) / 3 * 2);
    prorate(pensionCompensation);
}

// Overtime, the meal allowance (the calculator pays none) and the ten extra earnings.
inline void Month::extraEarnings(Currency kind1Amount)
{
    r.FMESTUT = card.MESAI;
    fast::YUVARLA1(r.FMESTUT);
    if (!calculator) {
        r.YEMEK = times(rates.YEMEK, card.YEMEKGUN);
        fast::YUVARLA1(r.YEMEK);
    }
    r.KAZTUT = KAZDEGERAL(card, rates, kind1Amount);
}

// Promotion. TERFI pays the past months of the difference, ARTIS1 the month's increase (a
// promotion and a seniority increase each add to it); a partial month has neither. ARTIS2 is the
// increase counted twice, as the run counts it on both sides.
inline void Month::promotionAndIncrease()
{
    if (card.TFA != 0 && card.GF != 0) {
        const long double difference = static_cast<long double>(card.GF) + card.EKGF;
        if (card.TFA > 1)
            r.TERFI = amountOfLira(static_cast<long double>(card.TFA - 1) * difference * rates.KATSAYI);
        r.ARTIS1 = amountOfLira(difference * rates.KATSAYI);
        fast::YUVARLA1(r.TERFI);
        fast::YUVARLA1(r.ARTIS1);
    }
    if (card.KIDART != 0) {
        r.ARTIS1 = amountOfUnits(unitsOf(r.ARTIS1) + static_cast<long double>(card.KIDART) * rates.KATSAYI *
                                                         static_cast<long double>(Currency::unitsPerLira));
        fast::YUVARLA1(r.ARTIS1);
    }
    if (partialMonth) {
        r.TERFI = Currency();
        r.ARTIS1 = Currency();
    }
    r.ARTIS2 = total(r.ARTIS1, r.ARTIS1);
}

// The indicator salary (a deputy receives two thirds of a third cut to whole lira), the
// additional-indicator salary (no deputy cut) and the pension indicator salaries; the latter count
// in a partial month only when pension deductions are taken.
inline void Month::indicatorSalaries()
{
    r.AYTUT = amountOfLira(static_cast<long double>(card.GOS) * rates.KATSAYI);
    if (calculator && card.PERTUR == 'D')
        r.AYTUT = Currency();  // nor does it enter the guarantee, union or tax bases
    if (deputy)
        r.AYTUT = deputyShareInWholeLira(r.AYTUT);
    prorate(r.AYTUT);
    fast::YUVARLA1(r.AYTUT);

    r.EGOSTUT = amountOfLira(static_cast<long double>(card.EGOS) * rates.KATSAYI);
    prorate(r.EGOSTUT);
    fast::YUVARLA1(r.EGOSTUT);

    pensionIndicatorSalary = amountOfLira((static_cast<long double>(card.MGOS) + card.MEGOS) * rates.KATSAYI);
    r.EKAYTUT = amountOfLira(static_cast<long double>(card.MGOS) * rates.KATSAYI);
    fast::YUVARLA1(r.EKAYTUT);
    r.EKEGOSTUT = amountOfLira(static_cast<long double>(card.MEGOS) * rates.KATSAYI);
    fast::YUVARLA1(r.EKEGOSTUT);
    if (deputy)
        pensionIndicatorSalary = deputyShareInWholeLira(pensionIndicatorSalary);
    if (partialMonth) {
        if (card.KISTEMKES != kYes)
            pensionIndicatorSalary = Currency();
        else
            fast::GUNHES(pensionIndicatorSalary, daysWorked);
    }
}

// The base salary (deputy insurance has none; no insurance has none in a full month) and the
// seniority salary (25 years and more count as 500 indicator points). Both stay at four decimals
// until the contributions have been computed on them.
inline void Month::baseAndSenioritySalaries()
{
    r.TABAY = amountOfLira(static_cast<long double>(rates.TAK) * rates.TAG);
    fast::YUVARLA1(r.TABAY);
    fullBaseSalary = r.TABAY;
    if (insurance == 'V')
        r.TABAY = Currency();
    if (insurance == 'Y' && card.KGUN == 0)
        r.TABAY = Currency();
    if (deputy)
        r.TABAY = amountOfUnits(unitsOf(r.TABAY) / 3 * 2);
    prorate(r.TABAY);

    if (seniority <= 24)
        r.KIDAY = amountOfLira(static_cast<long double>(seniority) * rates.KAK * rates.KATSAYI);
    else
        r.KIDAY = amountOfLira(500.0L * rates.KATSAYI);
    fast::YUVARLA1(r.KIDAY);
    unproratedSeniority = r.KIDAY;
    prorate(r.KIDAY);
}

// The side payment and the special-service compensation (both rounded in settleContributions),
// the additional payment (not for personnel of kind 'D'; the calculator pays every kind), the
// lodging compensation (not for a deputy), the additional compensation, whose percentage becomes
// an amount before it multiplies EYMM (the calculator takes the card's figure as the amount
// itself), and the language and other compensation, only in a full month.
inline void Month::compensations()
{
    r.YANOD = amountOfLira(static_cast<long double>(card.YOP) * rates.Yod);
    prorate(r.YANOD);

    r.OHTTUT = amountOfUnits(static_cast<long double>(card.OHT) / 100 * unitsOf(rates.EYMM));
    prorate(r.OHTTUT);

    if (card.PERTUR != 'D' || calculator) {
        r.EKODTUT = amountOfUnits(static_cast<long double>(card.EKOD) / 100 * unitsOf(rates.EYMM));
        prorate(r.EKODTUT);
        fast::YUVARLA1(r.EKODTUT);
    }

    r.LOJTAZ = deputy ? Currency() : card.LTAZ;
    prorate(r.LOJTAZ);
    fast::YUVARLA1(r.LOJTAZ);

    if (!deputy)
        r.EKTAZTUT = calculator ? amountOfLira(static_cast<long double>(card.EKTAZ))
                                : productOfAmounts(amountOfLira(static_cast<long double>(card.EKTAZ) / 100), rates.EYMM);
    prorate(r.EKTAZTUT);
    fast::YUVARLA1(r.EKTAZTUT);

    r.DILTAZ = partialMonth ? Currency() : card.DTAZ;
    fast::YUVARLA1(r.DILTAZ);
    r.DIGTAZTUT = partialMonth ? Currency() : card.DIGTAZ;
    fast::YUVARLA1(r.DIGTAZTUT);
}

// Sick days of a full month (divisor 30): the additional compensation loses every sick day, the
// side payment and special-service compensation the RPOR share of the days beyond 7.
inline void Month::sickDayCuts()
{
    if (card.RAPOR > 1 && card.KGUN == 0) {
        r.EKTAZTUT = minus(r.EKTAZTUT, amountOfUnits(unitsOf(r.EKTAZTUT) / 30 * card.RAPOR));
        if (card.RAPOR > 7) {
            const long double daysBeyond = card.RAPOR - 7;
            r.YANOD = minus(r.YANOD, amountOfUnits(unitsOf(r.YANOD) / 30 * daysBeyond * rates.RPOR / 100));
            r.OHTTUT = minus(r.OHTTUT, amountOfUnits(unitsOf(r.OHTTUT) / 30 * daysBeyond * rates.RPOR / 100));
        }
    }
}

// Family and child allowances; the allowance of children over 6 is paid in full.
inline void Month::familyAllowances()
{
    if (card.MHAL == '1' && card.ESI == '2' && card.ACOCYRD == kYes) {
        r.AILEYRD = amountOfLira(static_cast<long double>(rates.KATSAYI) * rates.AYRDP);
        fast::YUVARLA1(r.AILEYRD);
        prorate(r.AILEYRD);
        fast::YUVARLA1(r.AILEYRD);
    }
    if ((card.MHAL == '1' || card.MHAL == '3') && card.ACOCYRD == kYes) {
        r.COCYRD = amountOfLira(static_cast<long double>(rates.KATSAYI) * rates.CYRDP1 * card.COC1);
        r.COCYRD1 = amountOfLira(static_cast<long double>(rates.KATSAYI) * rates.CYRDP2 * card.COC2);
    }
    prorate(r.COCYRD);
    fast::YUVARLA1(r.COCYRD1);
    fast::YUVARLA1(r.COCYRD);
    r.TCOCYRD = total(r.COCYRD, r.COCYRD1);
    mid.allowanceTotal = total(r.AILEYRD, r.COCYRD1, r.COCYRD);
}

// The base of the minimum living allowance AGIMAT, each share an amount of its own when it is
// added.
inline void Month::minimumLivingAllowanceBase()
{
    const long double minimumWage = unitsOf(rates.ASUCR);
    Currency base;
    if (card.MHAL == '2') {
        base = amountOfUnits(minimumWage * rates.BEKOR);
    } else if (card.MHAL == '1') {
        if (card.ESI == '2' || card.ESI == '3')
            base = total(amountOfUnits(minimumWage * rates.EV1OR), amountOfUnits(minimumWage * rates.EV2OR));
        else if (card.ESI == '1')
            base = amountOfUnits(minimumWage * rates.EV1OR);
    } else if (card.MHAL == '3') {
        base = amountOfUnits(minimumWage * rates.EV1OR);
    }
    if (card.DIGCOC <= 2) {
        // The second child counts with the first child's share.
        base = total(base, amountOfUnits(static_cast<long double>(card.DIGCOC) * rates.COC1OR * minimumWage));
    } else {
        base = total(base, amountOfUnits(minimumWage * 2 * rates.COC1OR));
        long double further = rates.COC3OR;
        if (card.DIGCOC >= 4)
            further += rates.COC4OR;
        if (card.DIGCOC >= 5)
            further += rates.COC5OR;
        if (card.DIGCOC >= 6)
            further += rates.COC6OR;
        base = total(base, amountOfUnits(further * minimumWage));
    }
    fast::YUVARLA1(base);
    r.AGIMAT = base;
}

// The special deductions of the kinds in use, the garnishment, and the service debt from the card
// or from the debt records (the calculator always takes the card's).
inline void Month::deductionsOfCardAndRecords()
{
    for (std::size_t i = 0; i < r.KESTUT.size(); ++i)
        r.KESTUT[i] = rates.deductionInUse[i] ? card.KES[i] : Currency();
    r.ICRA = debtDeduction(history.ICRA_KAYITLARI, settings.MKESDUR == 'O', history.ICRA_ODENEN);
    r.HIZBOR = settings.HBORKESDUR == 'O' && !calculator
                   ? debtDeduction(history.HIZBOR_KAYITLARI, true, history.HIZBOR_ODENEN)
                   : card.HIZBOR;
}

// The guarantee deduction, on the base the institution chose (the salaries as they stand before
// their rounding in settleContributions).
inline void Month::guaranteeDeduction()
{
    if (card.KEFALET != kYes)
        return;
    switch (settings.KEF) {
    case '1':
        r.KEFTUT = amountOfUnits(unitsOf(total(r.AYTUT, r.EGOSTUT)) * rates.KEF / 100);
        break;
    case '2':
        r.KEFTUT = amountOfUnits(unitsOf(total(r.AYTUT, r.TABAY, r.KIDAY)) * rates.KEF / 100);
        break;
    case '3':
        r.KEFTUT = amountOfLira(static_cast<long double>(rates.KATSAYI) * 100);
        break;
    default:
        break;
    }
    prorate(r.KEFTUT);
    fast::YUVARLA1(r.KEFTUT);
}

// The terms both contribution bases share: the extra earnings of the pension kinds, and the meal
// allowance above the exempt daily amount. The meal excess is never negative: a daily allowance
// below the exempt amount (or no allowance on meal days) has nothing to insure, and a negative
// excess would cut the person's pension and insurance bases below the salary.
inline void Month::contributionBaseTerms()
{
    if (settings.YEMEKGSS && !calculator) {
        const Currency dailyMinimumWage = amountOfUnits(unitsOf(rates.ASUCR) / 30);
        Currency exemptDailyMeal = amountOfUnits(unitsOf(dailyMinimumWage) * 6 / 100);
        fast::YUVARLA1(exemptDailyMeal);
        mealExcess = times(minus(rates.YEMEK, exemptDailyMeal), card.YEMEKGUN);
        if (mealExcess.isNegative())
            mealExcess = Currency();
    }
    mid.mealExcess = mealExcess;
    pensionableEarnings = EKMATHESAPLA(r.KAZTUT, rates);
}

// Insurance under law 5510: the base GSSMAT and the four premiums; with PEKFARK the employer bears
// both shares of the difference up to the minimum wage. A suspended person's premiums are halved.
inline void Month::socialInsurance5510()
{
    if (insurance != '5')
        return;
    r.GSSMAT = total(pensionableEarnings, pensionIndicatorSalary, r.TABAY, unproratedSeniority, r.OHTTUT,
                     mealExcess);
    const long double base = unitsOf(r.GSSMAT);
    if (!settings.PEKFARK || r.GSSMAT >= rates.ASUCR) {
        r.MYOI = amountOfUnits(base * rates.MYOI);
        r.MYOP = amountOfUnits(base * rates.MYOP);
        r.GSSI = amountOfUnits(base * rates.GSSI);
        r.GSSP = amountOfUnits(base * rates.GSSP);
    } else {
        r.PEKFARK = minus(rates.ASUCR, r.GSSMAT);
        const long double minimumWage = unitsOf(rates.ASUCR);
        const long double difference = unitsOf(r.PEKFARK);
        r.MYOI = total(amountOfUnits(rates.MYOI * minimumWage), amountOfUnits(rates.MYOP * difference));
        r.MYOP = amountOfUnits(base * rates.MYOP);
        r.GSSI = total(amountOfUnits(rates.GSSI * minimumWage), amountOfUnits(rates.GSSP * difference));
        r.GSSP = amountOfUnits(base * rates.GSSP);
    }
    for (Currency* premium : {&r.MYOI, &r.MYOP, &r.GSSI, &r.GSSP}) {
        *premium = fast::roundedToKurus(*premium);
        if (card.DURUM == kDurumSuspended)
            *premium = amountOfUnits(unitsOf(*premium) / 2);
        fast::YUVARLA1(*premium);
    }
    premiumTotal = total(r.MYOI, r.MYOP, r.GSSI, r.GSSP);
}

// Pension-fund insurance: the first-entry fee, the base EKMAT, the employer's and employee's
// contributions and the health premium GECICI (12 % of the base).
inline void Month::pensionFund()
{
    if (insurance != 'E')
        return;
    if (card.YIG == kYes) {
        // The first-entry fee replaces the guarantee deduction; rounded in finalRounding.
        mid.firstEntryFee = amountOfLira(static_cast<long double>(rates.KATSAYI) * 1500 / 4);
        r.KEFTUT = mid.firstEntryFee;
    }
    const long double employerRate = static_cast<long double>(rates.EMKESD) / 100;
    const long double employeeRate = static_cast<long double>(rates.EMKESM) / 100;
    if (deputy) {
        r.EKMAT = total(pensionableEarnings, pensionIndicatorSalary, r.TABAY, unproratedSeniority,
                        pensionCompensation, r.TERFI, mealExcess);
        r.EMKESD = amountOfUnits(employerRate * unitsOf(r.EKMAT));
        r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT));
        r.GECICI = amountOfUnits(unitsOf(r.EKMAT) * 0.12L);
        return;
    }
    r.EKMAT = total(pensionableEarnings, pensionIndicatorSalary, fullBaseSalary, unproratedSeniority,
                    pensionCompensation, r.TERFI, mealExcess);
    fast::YUVARLA1(r.EKMAT);
    r.EMKESD = amountOfUnits(employerRate * unitsOf(r.EKMAT));
    r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT));
    if (card.EGOS < card.MEGOS) {
        // A pension additional indicator above the one of pay: the employee pays 20 % more on the
        // part of the base the higher indicator causes.
        Currency comparisonCompensation = amountOfLira(static_cast<long double>(rates.EYMG) * rates.KATSAYI *
                                                       pensionCompensationRate(card.EGOS, rates));
        fast::YUVARLA1(comparisonCompensation);
        const Currency comparisonBase =
            total(r.EKAYTUT, r.EGOSTUT, fullBaseSalary, unproratedSeniority, comparisonCompensation);
        mid.pensionSurcharge = amountOfUnits(unitsOf(minus(r.EKMAT, comparisonBase)) * 0.2L);
        fast::YUVARLA1(mid.pensionSurcharge);
        r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT) + unitsOf(mid.pensionSurcharge));
    }
    r.GECICI = amountOfUnits(unitsOf(r.EKMAT) * 0.12L);
}

// A suspended person's pension contributions are halved; then the contributions and the salary
// amounts left at four decimals are rounded to kuruş. A partial month without pension deductions
// keeps only the health premium GECICI.
inline void Month::settleContributions()
{
    if (card.DURUM == kDurumSuspended) {
        r.EMKESD = amountOfUnits(unitsOf(r.EMKESD) / 2);
        r.EMKESM = amountOfUnits(unitsOf(r.EMKESM) / 2);
        r.GECICI = amountOfUnits(unitsOf(r.GECICI) / 2);
    }
    fast::YUVARLA1(r.EMKESD);
    fast::YUVARLA1(r.EMKESM);
    fast::YUVARLA1(r.GECICI);
    fast::YUVARLA1(pensionIndicatorSalary);
    fast::YUVARLA1(r.TABAY);
    fast::YUVARLA1(fullBaseSalary);
    fast::YUVARLA1(r.KIDAY);
    fast::YUVARLA1(unproratedSeniority);
    fast::YUVARLA1(r.TERFI);
    fast::YUVARLA1(r.YANOD);
    fast::YUVARLA1(r.OHTTUT);
    fast::YUVARLA1(r.EKTAZTUT);
    if (partialMonth && card.KISTEMKES != kYes) {
        r.EKMAT = Currency();
        r.EMKESD = Currency();
        r.EMKESM = Currency();
    }
}

// The gross total GELTOP. The employer shares and the increase are deducted again in netPay; the
// calculator counts the increase once (and deducts it once), the run twice.
inline void Month::grossTotal()
{
    Currency earningsTotal;
    for (const Currency& amount : r.KAZTUT)
        earningsTotal = total(earningsTotal, amount);
    const Currency increaseInGross = calculator ? r.ARTIS1 : r.ARTIS2;
    if (card.PERTUR != 'D') {
        r.GELTOP = total(r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.FMESTUT, r.AILEYRD, r.COCYRD1, r.COCYRD,
                         r.OHTTUT, r.EKODTUT, r.LOJTAZ, r.EKTAZTUT, r.DILTAZ, r.DIGTAZTUT, r.EMKESD, increaseInGross,
                         r.TERFI, earningsTotal, r.MYOI, r.GSSI, r.GECICI, r.YEMEK);
    } else {
        r.GELTOP = total(earningsTotal, r.DIGTAZTUT, r.EMKESD, r.AILEYRD, r.COCYRD1, r.COCYRD, r.MYOI, r.GSSI,
                         r.GECICI, r.YEMEK);
    }
}

// The stamp-tax base and stamp tax, and the minimum-wage exemption, which also decides the income
// tax deducted (the calculator applies the exemption to part-time persons too).
inline void Month::stampTax()
{
    const Currency stampKinds = DVMATRAHHESAPLA(r.KAZTUT, r.YEMEK, rates);
    if (card.PERTUR != 'D') {
        r.DVMAT = total(stampKinds, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.OHTTUT, r.EKODTUT, r.LOJTAZ,
                        r.TERFI, r.FMESTUT, r.DILTAZ, r.DIGTAZTUT, r.EKTAZTUT);
    } else {
        r.DVMAT = stampKinds;
    }
    r.DAMVER = times(r.DVMAT, rates.DVER);
    fast::YUVARLA1(r.DAMVER);
    minimumWageExemption = (card.KISZAMAN != kYes || calculator) && settings.ASUCISTISNA == kYes;
    if (minimumWageExemption) {
        r.DVMAT1 = rates.ASUCR;
        r.DAMVER1 = times(r.DVMAT1, rates.DVER);
        fast::YUVARLA1(r.DAMVER1);
    }
    r.DAMVERK = minus(r.DAMVER, r.DAMVER1);
    if (r.DAMVERK.isNegative())
        r.DAMVERK = Currency();
}

// Union dues: HTUR 'D' a percent of the salary base the setting SEN chooses, any other kind per
// thousand of the stamp-tax base. A union missing from the table (or not of this payroll) has rate
// 0 and no kind, so its dues are 0. The run puts the dues of codes 2 and 3 in SEN2 and SEN3, the
// calculator every code's in SEN1.
inline void Month::unionDues()
{
    if (card.SENDIKA != kYes)
        return;
    const UnionRow* row = rates.unionByCode(card.SENKOD);
    const long double rate = row != nullptr ? row->ORN : 0.0;
    const char kind = row != nullptr ? row->HTUR : kNoCode;
    Currency dues;
    if (kind == 'D') {
        switch (settings.SEN) {
        case '1':
            dues = amountOfUnits(unitsOf(total(r.AYTUT, r.EGOSTUT, r.KIDAY, r.TABAY, r.YANOD, r.OHTTUT)) * rate / 100);
            break;
        case '2':
            dues = amountOfUnits(rate / 100 * unitsOf(r.TABAY));
            break;
        case '3':
        case '4':
            dues = amountOfUnits(unitsOf(total(r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.OHTTUT, r.LOJTAZ,
                                               r.TERFI, r.FMESTUT, r.DILTAZ, r.DIGTAZTUT)) *
                                 rate / 100);
            break;
        default:
            break;
        }
    } else {
        dues = amountOfUnits(rate / 1000 * unitsOf(r.DVMAT));
    }
    if (partialMonth)
        dues = Currency();
    fast::YUVARLA1(dues);
    if (calculator)
        r.SEN1 = dues;
    else if (card.SENKOD == 2)
        r.SEN2 = dues;
    else if (card.SENKOD == 3)
        r.SEN3 = dues;
    else
        r.SEN1 = dues;
    if (row != nullptr)
        copyName(row->SENDIKA, r.SENAD);
}

// The tax allowance INDIRIM, with the disability allowance of the degree.
inline void Month::taxAllowance()
{
    r.INDIRIM = rates.INDIRIM;
    if (card.SAKDER == 1)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER1);
    else if (card.SAKDER == 2)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER2);
    else if (card.SAKDER == 3)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER3);
}

// The income-tax base GVMAT: the taxed earnings less what the law takes off them; never negative.
// Personnel of kind 'D' in a full month have only their extra earnings taxed.
inline void Month::incomeTaxBase()
{
    const Currency taxedKinds = GVMATRAHHESAPLA(r.KAZTUT, r.YEMEK, rates);
    if (card.KGUN <= 0 && card.PERTUR == 'D') {
        r.GVMAT = minus(taxedKinds, total(r.EMKESM, r.HIZBOR, card.OZIN, r.INDIRIM, r.MYOP, r.GSSP));
    } else {
        r.GVMAT = minus(total(taxedKinds, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.TERFI, r.FMESTUT),
                        total(r.EMKESM, r.INDIRIM, r.HIZBOR, card.OZIN, r.KEFTUT, r.ARTIS1, r.MYOP, r.GSSP, r.SEN1,
                              r.SEN2, r.SEN3));
    }
    if (r.GVMAT.isNegative())
        r.GVMAT = Currency();
}

// The income tax on the year's cumulative brackets, and the tax of the minimum wage's base that
// the exemption takes off it. The calculator taxes contract personnel at the first rate only when
// SOZPERVOR is 1, as the exemption's tax does.
inline void Month::incomeTax()
{
    const IncomeTax tax = calculator ? GELIRVERGISI1(r.GVMAT, history.VERMAT, card.PERTUR, rates)
                                     : GELIRVERGISI(r.GVMAT, history.VERMAT, card.PERTUR, rates);
    r.GELVER = tax.tax;
    fast::YUVARLA1(r.GELVER);
    if (r.GELVER.isNegative())
        r.GELVER = Currency();
    r.TOPMAT = tax.TOPMAT;
    r.GVOR = tax.rate * 100;
    if (!minimumWageExemption)
        return;
    r.GVMAT1 = rates.minimumWageTaxBase;
    const IncomeTax exemptTax = GELIRVERGISI1(r.GVMAT1, history.VERMAT1, card.PERTUR, rates);
    r.GELVER1 = exemptTax.tax;
    fast::YUVARLA1(r.GELVER1);
    r.TOPMAT1 = exemptTax.TOPMAT;
    r.GVOR1 = exemptTax.rate * 100;
    r.GELVERK = minus(r.GELVER, r.GELVER1);
    if (r.GELVERK.isNegative())
        r.GELVERK = Currency();
}

// The minimum living allowance ASGIND, capped by its ceiling and by the full income tax. The
// calculator rounds the share AGIMAT × OR1 before the comparison with the ceiling.
inline void Month::minimumLivingAllowance()
{
    if (card.AGI != kYes) {
        r.ASGIND = Currency();
        r.AGIMAT = Currency();
        return;
    }
    Currency share = times(r.AGIMAT, rates.OR1);
    if (calculator)
        fast::YUVARLA1(share);
    r.ASGIND = share > rates.AGIUST ? rates.AGIUST : share;
    fast::YUVARLA1(r.ASGIND);
    if (r.GELVER < r.ASGIND)
        r.ASGIND = r.GELVER;
}

// The private pension on the base of the person's insurance (rounded in finalRounding), and the
// special deductions with the fine.
inline void Month::privatePensionAndSpecialDeductions()
{
    if (card.BES == kYes)
        r.BESTUT = amountOfUnits(static_cast<long double>(card.BESORAN) / 100 *
                                 unitsOf(insurance == '5' ? r.GSSMAT : r.EKMAT));
    for (const Currency& amount : r.KESTUT)
        r.OZKES = total(r.OZKES, amount);
    r.OZKES = total(r.OZKES, card.PCEZA);
}

// Final rounding of the deductions: to kuruş, the private pension to whole lira.
inline void Month::finalRounding()
{
    r.KIRA = card.KIRA;
    for (Currency* amount : {&r.GELVERK, &r.DAMVERK, &r.EMKESM, &r.EMKESD, &r.HIZBOR, &r.ARTIS2, &r.ICRA, &r.KIRA,
                             &r.KEFTUT, &r.SEN1, &r.SEN2, &r.SEN3, &premiumTotal, &r.GECICI})
        fast::YUVARLA1(*amount);
    fast::YUVARLA2(r.BESTUT);
    fast::YUVARLA1(r.GELVER);
    fast::YUVARLA1(r.DAMVER);
    fast::YUVARLA1(r.OZKES);
}

// Total deductions, net pay and what a suspended person does not receive; the sums shown beside
// their terms and the intermediates kept for the payroll view.
inline void Month::netPay()
{
    const Currency taxDeducted = minimumWageExemption ? r.GELVERK : r.GELVER;
    const Currency stampDeducted = minimumWageExemption ? r.DAMVERK : r.DAMVER;
    const Currency increaseDeducted = calculator ? r.ARTIS1 : r.ARTIS2;
    r.KESTOP = total(taxDeducted, stampDeducted, r.EMKESM, r.EMKESD, increaseDeducted, r.ICRA, r.KIRA, r.KEFTUT, r.SEN1,
                     r.SEN2, r.SEN3, r.OZKES, premiumTotal, r.GECICI, r.BESTUT);
    if (!card.HIZBORDUR || calculator)
        r.KESTOP = total(r.KESTOP, r.HIZBOR);
    r.MAAS = total(minus(r.GELTOP, r.KESTOP), r.ASGIND);
    if (card.DURUM == kDurumSuspended)
        r.ACIKKES = amountOfUnits(unitsOf(minus(total(r.ICRA, r.MAAS), total(r.ASGIND, mid.allowanceTotal))) / 3);
    r.NET = minus(r.MAAS, r.ACIKKES);

    r.TOPAYTUT = total(r.AYTUT, r.EGOSTUT);
    r.TOPTAZ = total(r.DIGTAZTUT, r.DILTAZ, r.LOJTAZ, r.EKTAZTUT);
    r.SENTUT = total(r.SEN1, r.SEN2, r.SEN3);
    r.PCEZA = card.PCEZA;

    mid.pensionCompensation = pensionCompensation;
    mid.pensionIndicatorSalary = pensionIndicatorSalary;
    mid.fullBaseSalary = fullBaseSalary;
    mid.unproratedSeniority = unproratedSeniority;
}

// The month computed once, with the amount a person entitled to fixed kind 1 receives: the
// stages in the order they depend on each other.
void computeStages(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history,
                   Currency kind1Amount, Extent extent, PayrollRules rules, PayrollResult& result)
{
    Month m(card, rates, history, rules, result);  // a clean result; the card's facts of the month

    // Earnings.
    m.pensionIndicatorCompensation();  // pension compensation of the pension indicator (pension base only)
    m.extraEarnings(kind1Amount);      // overtime, meal allowance, the ten extra earnings
    m.promotionAndIncrease();          // TERFI, ARTIS1, ARTIS2
    m.indicatorSalaries();             // AYTUT, EGOSTUT, the pension indicator salaries
    m.baseAndSenioritySalaries();      // TABAY, KIDAY
    m.compensations();                 // YANOD, OHTTUT, EKODTUT, LOJTAZ, EKTAZTUT, DILTAZ, DIGTAZTUT
    m.sickDayCuts();                   // sick days cut EKTAZTUT, YANOD, OHTTUT
    m.familyAllowances();              // AILEYRD, COCYRD, COCYRD1
    m.minimumLivingAllowanceBase();    // AGIMAT
    // Deductions the card and the records set.
    m.deductionsOfCardAndRecords();    // KESnTUT, ICRA, HIZBOR
    m.guaranteeDeduction();            // KEFTUT
    // Contributions.
    m.contributionBaseTerms();         // pension kinds of the extra earnings, insured meal excess
    m.socialInsurance5510();           // GSSMAT, MYOI, MYOP, GSSI, GSSP, PEKFARK
    m.pensionFund();                   // EKMAT, EMKESD, EMKESM, GECICI, first-entry fee
    m.settleContributions();           // halving, rounding to kuruş, partial month
    // Gross total, stamp tax, union dues.
    m.grossTotal();                    // GELTOP
    m.stampTax();                      // DVMAT, DAMVER, the minimum-wage exemption DVMAT1, DAMVER1, DAMVERK
    m.unionDues();                     // SEN1, SEN2, SEN3
    if (extent == Extent::baseTermsOnly)
        return;
    // Income tax and the minimum living allowance.
    m.taxAllowance();                  // INDIRIM
    m.incomeTaxBase();                 // GVMAT
    m.incomeTax();                     // GELVER, GVOR, and the exemption's GVMAT1, GELVER1, GVOR1, GELVERK
    m.minimumLivingAllowance();        // ASGIND
    // Deductions and net pay.
    m.privatePensionAndSpecialDeductions();  // BESTUT, OZKES
    m.finalRounding();                 // the deductions to kuruş
    m.netPay();                        // KESTOP, MAAS, ACIKKES, NET and the sums
}

// A person on unpaid leave is computed in full, but the row keeps only the employer's health
// premium, which is both the gross and the deductions; nothing is paid.
void keepUnpaidLeaveFields(PayrollResult& r)
{
    const Currency premium = r.GECICI;
    const PayrollIntermediates intermediates = r.intermediates;
    const int person = r.PKAYNO;
    const int unit = r.BKOD;
    r = PayrollResult{};
    r.PKAYNO = person;
    r.BKOD = unit;
    r.GECICI = premium;
    r.GELTOP = premium;
    r.KESTOP = premium;
    r.intermediates = intermediates;
}

}  // namespace

double pensionCompensationRate(int indicator, const RateContext& rates)
{
    if (indicator >= 8400)
        return rates.EGOS7;
    if (indicator >= 7600)
        return rates.EGOS6;
    if (indicator >= 6400)
        return rates.EGOS5;
    if (indicator >= 4800)
        return rates.EGOS4;
    if (indicator >= 3600)
        return rates.EGOSEB;
    if (indicator >= 2200)
        return rates.EGOSB;
    return rates.EGOSK;
}

std::array<Currency, 10> KAZDEGERAL(const PayrollCard& card, const RateContext& rates, Currency kind1Amount)
{
    std::array<Currency, 10> earnings{};
    for (std::size_t i = 0; i < earnings.size(); ++i) {
        Currency& amount = earnings[i];
        switch (rates.earningsRule[i]) {
        case EarningsRule::none:
            continue;
        case EarningsRule::fixedAmount:
            if (card.KAZS[i] == kYes)
                amount = i == 0 ? kind1Amount : rates.fixedAmount[i];
            break;
        case EarningsRule::cardAmount:
            amount = card.KAZ[i];
            break;
        case EarningsRule::pointsKatsayi:
            amount = times(card.KAZ[i], rates.KATSAYI);
            break;
        case EarningsRule::pointsEYMM:
            // Points are a percentage of the highest civil-servant salary.
            amount = amountOfUnits(unitsOf(card.KAZ[i]) / Currency::unitsPerLira / 100 * unitsOf(rates.EYMM));
            break;
        }
        fast::YUVARLA1(amount);
    }
    return earnings;
}

Currency KAZHESAPLA(Currency netAmount, Currency estimatedYearBase, bool inPensionBase)
{
    const bool upperBracket = estimatedYearBase >= Currency::fromLira(14800);
    long double netRatio = 0;
    if (inPensionBase)
        netRatio = upperBracket ? 0.66445182L : 0.706464L;
    else
        netRatio = upperBracket ? 0.792393L : 0.84245998L;
    return amountOfUnits(unitsOf(netAmount) / netRatio);
}

Currency GVMATRAHHESAPLA(const std::array<Currency, 10>& earnings, Currency meal, const RateContext& rates)
{
    Currency base = minus(sumOfKinds(earnings, rates.incomeTaxKinds), sumOfKinds(earnings, rates.taxAllowanceKinds));
    if (rates.settings.YEMEKGV)
        base = total(base, meal);
    return base;
}

Currency DVMATRAHHESAPLA(const std::array<Currency, 10>& earnings, Currency meal, const RateContext& rates)
{
    return total(sumOfKinds(earnings, rates.stampTaxKinds), meal);
}

Currency EKMATHESAPLA(const std::array<Currency, 10>& earnings, const RateContext& rates)
{
    return sumOfKinds(earnings, rates.pensionKinds);
}

Currency debtDeduction(std::span<const DebtRecord> records, bool balanceMode, Currency alreadyDeducted)
{
    Currency debt;
    Currency instalment;
    for (const DebtRecord& record : records) {
        if (record.DUR != 'D')
            continue;
        debt = total(debt, record.TUTAR);
        instalment = total(instalment, record.KESTUT);
    }
    if (!balanceMode)
        return instalment;
    const Currency remaining = minus(debt, alreadyDeducted);
    const Currency deduction = instalment <= remaining ? instalment : remaining;
    return deduction.isNegative() ? Currency() : deduction;
}

IncomeTax GELIRVERGISI(Currency base, Currency earlierBases, char PERTUR, const RateContext& rates)
{
    return bracketTax(base, earlierBases, PERTUR == 'S', rates);
}

IncomeTax GELIRVERGISI1(Currency base, Currency earlierBases, char PERTUR, const RateContext& rates)
{
    return bracketTax(base, earlierBases, rates.SOZPERVOR == 1 && PERTUR == 'S', rates);
}

void HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history,
             PayrollResult& result)
{
    HESAPLA(card, rates, history, PayrollRules::monthly, result);
}

void HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history, PayrollRules rules,
             PayrollResult& result)
{
    // Kind 1's fixed amount may be a net amount; its gross depends on the bracket the person's
    // income-tax base of the year reaches, which needs this month's base terms. They are taken
    // from a first computation of this same person without kind 1, up to the union dues (the
    // service debt and a first-entry fee not yet rounded to kuruş, as they stand at that stage),
    // and the year's earlier bases are those stored before, without this run's own row. So the
    // estimate depends on the person alone: not on who was computed before, and not on whether the
    // month was stored already.
    const EarningsKind& kind1 = rates.kinds[0];
    const bool kind1IsNet = kind1.present && kind1.inUse() && kind1.TUR == 'S' && rates.kind1Net &&
                            card.KAZS[0] == kYes;
    Currency kind1Amount = rates.fixedAmount[0];
    Currency estimate;
    if (kind1IsNet) {
        computeStages(card, rates, history, Currency(), Extent::baseTermsOnly, rules, result);
        const PayrollResult& r = result;
        estimate = minus(total(history.VERMAT, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.TERFI, r.FMESTUT),
                         total(r.EMKESM, r.HIZBOR, r.KEFTUT, r.ARTIS1, r.MYOP, r.GSSP, r.SEN1, r.SEN2, r.SEN3));
        kind1Amount = KAZHESAPLA(kind1Amount, estimate, kind1.EMK == kYes);
    }

    computeStages(card, rates, history, kind1Amount, Extent::wholeMonth, rules, result);
    result.intermediates.kind1Estimate = estimate;
    result.intermediates.kind1Converted = kind1IsNet;

    if (card.DURUM == kDurumUnpaidLeave)
        keepUnpaidLeaveFields(result);
}

PayrollResult HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history)
{
    PayrollResult result;
    HESAPLA(card, rates, history, result);
    return result;
}

PayrollResult calculateCard(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history)
{
    PayrollResult result;
    HESAPLA(card, rates, history, PayrollRules::calculator, result);
    return result;
}

}  // namespace bordro::payroll
