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

// How far computeMonth goes: the whole month, or up to the union dues (step 35), which is all the
// estimate of kind 1's net amount needs.
enum class Extent { wholeMonth, baseTermsOnly };

// The month computed once, with the amount a person entitled to fixed kind 1 receives. The steps
// are numbered in the order of HESAPLA; every value starts from zero, so nothing of an earlier
// person survives (values a step does not set are 0, for example EKMAT of a person without
// pension-fund insurance).
void computeMonth(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history,
                  Currency kind1Amount, Extent extent, PayrollRules rules, PayrollResult& r)
{
    const bool calculator = rules == PayrollRules::calculator;
    r = PayrollResult{};
    r.PKAYNO = card.PKAYNO;
    r.BKOD = card.BKOD;
    PayrollIntermediates& mid = r.intermediates;

    const InstitutionSettings& settings = rates.settings;
    const bool partialMonth = card.KGUN > 0;
    const bool deputy = card.VEKIL == kYes;
    const long double daysWorked = card.KGUN;
    const auto prorate = [&](Currency& amount) {
        if (partialMonth)
            fast::GUNHES(amount, daysWorked);
    };
    const long double unitsPerLira = Currency::unitsPerLira;

    // Step 1: EKODTUT and AYTUT start at 0 (the whole result does).

    // Step 2: pension compensation from the pension additional indicator.
    Currency pensionCompensation = amountOfLira(static_cast<long double>(rates.EYMG) * rates.KATSAYI *
                                                pensionCompensationRate(card.MEGOS, rates));
    fast::YUVARLA1(pensionCompensation);

    // Step 3: overtime.
    r.FMESTUT = card.MESAI;
    fast::YUVARLA1(r.FMESTUT);

    // Step 4: special deductions of the kinds in use.
    for (std::size_t i = 0; i < r.KESTUT.size(); ++i)
        r.KESTUT[i] = rates.deductionInUse[i] ? card.KES[i] : Currency();

    // Step 5: garnishment.
    r.ICRA = debtDeduction(history.ICRA_KAYITLARI, settings.MKESDUR == 'O', history.ICRA_ODENEN);

    // Step 6: an empty insurance kind is the pension fund; seniority counts up to 25 years.
    const char insurance = card.GSSTUR == kNoCode ? 'E' : card.GSSTUR;
    const int seniority = card.KIDEM > 25 ? 25 : card.KIDEM;

    // Step 7: meal allowance (the calculator pays none).
    if (!calculator) {
        r.YEMEK = times(rates.YEMEK, card.YEMEKGUN);
        fast::YUVARLA1(r.YEMEK);
    }

    // Step 8: extra earnings.
    r.KAZTUT = KAZDEGERAL(card, rates, kind1Amount);

    // Step 9: the deputy's two thirds and the days worked of the pension compensation.
    if (deputy)
        pensionCompensation = amountOfUnits(unitsOf(pensionCompensation) / 3 * 2);
    prorate(pensionCompensation);

    // Step 10: tax allowance, with the disability allowance of the degree.
    r.INDIRIM = rates.INDIRIM;
    if (card.SAKDER == 1)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER1);
    else if (card.SAKDER == 2)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER2);
    else if (card.SAKDER == 3)
        r.INDIRIM = total(r.INDIRIM, rates.SAKDER3);

    // Step 11: service debt, from the card or from the debt records.
    r.HIZBOR = settings.HBORKESDUR == 'O' && !calculator
                   ? debtDeduction(history.HIZBOR_KAYITLARI, true, history.HIZBOR_ODENEN)
                   : card.HIZBOR;

    // Step 12: AILEYRD, COCYRD1, COCYRD, ARTIS1, ARTIS2, AGIMAT and TERFI start at 0.

    // Step 13: promotion. TERFI pays the past months of the difference, ARTIS1 the month's
    // increase (a promotion and a seniority increase each add to it); a partial month has neither.
    if (card.TFA != 0 && card.GF != 0) {
        const long double difference = static_cast<long double>(card.GF) + card.EKGF;
        if (card.TFA > 1)
            r.TERFI = amountOfLira(static_cast<long double>(card.TFA - 1) * difference * rates.KATSAYI);
        r.ARTIS1 = amountOfLira(difference * rates.KATSAYI);
        fast::YUVARLA1(r.TERFI);
        fast::YUVARLA1(r.ARTIS1);
    }
    if (card.KIDART != 0) {
        r.ARTIS1 = amountOfUnits(unitsOf(r.ARTIS1) +
                                 static_cast<long double>(card.KIDART) * rates.KATSAYI * unitsPerLira);
        fast::YUVARLA1(r.ARTIS1);
    }
    if (partialMonth) {
        r.TERFI = Currency();
        r.ARTIS1 = Currency();
    }
    r.ARTIS2 = total(r.ARTIS1, r.ARTIS1);

    // Step 14: indicator salary; a deputy receives two thirds of a third cut to whole lira.
    r.AYTUT = amountOfLira(static_cast<long double>(card.GOS) * rates.KATSAYI);
    if (calculator && card.PERTUR == 'D')
        r.AYTUT = Currency();  // nor does it enter the guarantee, union or tax bases
    if (deputy)
        r.AYTUT = deputyShareInWholeLira(r.AYTUT);
    prorate(r.AYTUT);
    fast::YUVARLA1(r.AYTUT);

    // Step 15: additional-indicator salary (no deputy cut).
    r.EGOSTUT = amountOfLira(static_cast<long double>(card.EGOS) * rates.KATSAYI);
    prorate(r.EGOSTUT);
    fast::YUVARLA1(r.EGOSTUT);

    // Step 16: pension indicator salary; in a partial month only when pension deductions are taken.
    Currency pensionIndicatorSalary =
        amountOfLira((static_cast<long double>(card.MGOS) + card.MEGOS) * rates.KATSAYI);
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

    // Step 17: base salary. Deputy insurance has none; no insurance has none in a full month.
    r.TABAY = amountOfLira(static_cast<long double>(rates.TAK) * rates.TAG);
    fast::YUVARLA1(r.TABAY);
    Currency fullBaseSalary = r.TABAY;
    if (insurance == 'V')
        r.TABAY = Currency();
    if (insurance == 'Y' && card.KGUN == 0)
        r.TABAY = Currency();
    if (deputy)
        r.TABAY = amountOfUnits(unitsOf(r.TABAY) / 3 * 2);
    prorate(r.TABAY);

    // Step 18: seniority salary; 25 years and more count as 500 indicator points.
    if (seniority <= 24)
        r.KIDAY = amountOfLira(static_cast<long double>(seniority) * rates.KAK * rates.KATSAYI);
    else
        r.KIDAY = amountOfLira(500.0L * rates.KATSAYI);
    fast::YUVARLA1(r.KIDAY);
    Currency unproratedSeniority = r.KIDAY;
    prorate(r.KIDAY);

    // Step 19: guarantee deduction, on the base the institution chose.
    if (card.KEFALET == kYes) {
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

    // Step 20: side payment (rounded in step 31).
    r.YANOD = amountOfLira(static_cast<long double>(card.YOP) * rates.Yod);
    prorate(r.YANOD);

    // Step 21: family and child allowances.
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
    prorate(r.COCYRD);  // the allowance of children over 6 is paid in full
    fast::YUVARLA1(r.COCYRD1);
    fast::YUVARLA1(r.COCYRD);
    r.TCOCYRD = total(r.COCYRD, r.COCYRD1);
    mid.allowanceTotal = total(r.AILEYRD, r.COCYRD1, r.COCYRD);

    // Step 21 (with the allowances): base of the minimum living allowance, each share an amount of
    // its own when it is added.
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

    // Step 22: special-service compensation (rounded in step 31).
    r.OHTTUT = amountOfUnits(static_cast<long double>(card.OHT) / 100 * unitsOf(rates.EYMM));
    prorate(r.OHTTUT);

    // Step 23: additional payment, not for personnel of kind 'D' (the calculator pays every kind).
    if (card.PERTUR != 'D' || calculator) {
        r.EKODTUT = amountOfUnits(static_cast<long double>(card.EKOD) / 100 * unitsOf(rates.EYMM));
        prorate(r.EKODTUT);
        fast::YUVARLA1(r.EKODTUT);
    }

    // Step 24: lodging compensation, not for a deputy.
    r.LOJTAZ = deputy ? Currency() : card.LTAZ;
    prorate(r.LOJTAZ);
    fast::YUVARLA1(r.LOJTAZ);

    // Step 25: additional compensation; its percentage becomes an amount before it multiplies EYMM.
    // The calculator takes the card's figure as the amount itself.
    if (!deputy)
        r.EKTAZTUT = calculator ? amountOfLira(static_cast<long double>(card.EKTAZ))
                                : productOfAmounts(amountOfLira(static_cast<long double>(card.EKTAZ) / 100), rates.EYMM);
    prorate(r.EKTAZTUT);
    fast::YUVARLA1(r.EKTAZTUT);

    // Step 26: language and other compensation, only in a full month.
    r.DILTAZ = partialMonth ? Currency() : card.DTAZ;
    fast::YUVARLA1(r.DILTAZ);
    r.DIGTAZTUT = partialMonth ? Currency() : card.DIGTAZ;
    fast::YUVARLA1(r.DIGTAZTUT);

    // Step 27: sick days of a full month (divisor 30): the additional compensation loses every sick
    // day, the side payment and special-service compensation the RPOR share of the days beyond 7.
    if (card.RAPOR > 1 && card.KGUN == 0) {
        r.EKTAZTUT = minus(r.EKTAZTUT, amountOfUnits(unitsOf(r.EKTAZTUT) / 30 * card.RAPOR));
        if (card.RAPOR > 7) {
            const long double daysBeyond = card.RAPOR - 7;
            r.YANOD = minus(r.YANOD, amountOfUnits(unitsOf(r.YANOD) / 30 * daysBeyond * rates.RPOR / 100));
            r.OHTTUT = minus(r.OHTTUT, amountOfUnits(unitsOf(r.OHTTUT) / 30 * daysBeyond * rates.RPOR / 100));
        }
    }

    // Step 28: the meal allowance above the exempt daily amount enters the contribution bases.
    // The excess is never negative: a daily allowance below the exempt amount (or no allowance on
    // meal days) has nothing to insure, and a negative excess would cut the person's pension and
    // insurance bases below the salary.
    Currency mealExcess;
    if (settings.YEMEKGSS && !calculator) {
        const Currency dailyMinimumWage = amountOfUnits(unitsOf(rates.ASUCR) / 30);
        Currency exemptDailyMeal = amountOfUnits(unitsOf(dailyMinimumWage) * 6 / 100);
        fast::YUVARLA1(exemptDailyMeal);
        mealExcess = times(minus(rates.YEMEK, exemptDailyMeal), card.YEMEKGUN);
        if (mealExcess.isNegative())
            mealExcess = Currency();
    }
    mid.mealExcess = mealExcess;

    const Currency pensionableEarnings = EKMATHESAPLA(r.KAZTUT, rates);
    Currency premiumTotal;

    // Step 29: insurance under law 5510.
    if (insurance == '5') {
        r.GSSMAT = total(pensionableEarnings, pensionIndicatorSalary, r.TABAY, unproratedSeniority, r.OHTTUT,
                         mealExcess);
        const long double base = unitsOf(r.GSSMAT);
        if (!settings.PEKFARK || r.GSSMAT >= rates.ASUCR) {
            r.MYOI = amountOfUnits(base * rates.MYOI);
            r.MYOP = amountOfUnits(base * rates.MYOP);
            r.GSSI = amountOfUnits(base * rates.GSSI);
            r.GSSP = amountOfUnits(base * rates.GSSP);
        } else {
            // The employer bears both shares of the difference up to the minimum wage.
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

    // Step 30: pension-fund insurance.
    if (insurance == 'E') {
        if (card.YIG == kYes) {
            // The first-entry fee replaces the guarantee deduction; rounded in step 40.
            mid.firstEntryFee = amountOfLira(static_cast<long double>(rates.KATSAYI) * 1500 / 4);
            r.KEFTUT = mid.firstEntryFee;
        }
        const long double employerRate = static_cast<long double>(rates.EMKESD) / 100;
        const long double employeeRate = static_cast<long double>(rates.EMKESM) / 100;
        if (!deputy) {
            r.EKMAT = total(pensionableEarnings, pensionIndicatorSalary, fullBaseSalary, unproratedSeniority,
                            pensionCompensation, r.TERFI, mealExcess);
            fast::YUVARLA1(r.EKMAT);
            r.EMKESD = amountOfUnits(employerRate * unitsOf(r.EKMAT));
            r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT));
            if (card.EGOS < card.MEGOS) {
                // A pension additional indicator above the one of pay: the employee pays 20 % more
                // on the part of the base the higher indicator causes.
                Currency comparisonCompensation =
                    amountOfLira(static_cast<long double>(rates.EYMG) * rates.KATSAYI *
                                 pensionCompensationRate(card.EGOS, rates));
                fast::YUVARLA1(comparisonCompensation);
                const Currency comparisonBase =
                    total(r.EKAYTUT, r.EGOSTUT, fullBaseSalary, unproratedSeniority, comparisonCompensation);
                mid.pensionSurcharge = amountOfUnits(unitsOf(minus(r.EKMAT, comparisonBase)) * 0.2L);
                fast::YUVARLA1(mid.pensionSurcharge);
                r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT) + unitsOf(mid.pensionSurcharge));
            }
            r.GECICI = amountOfUnits(unitsOf(r.EKMAT) * 0.12L);
        } else {
            r.EKMAT = total(pensionableEarnings, pensionIndicatorSalary, r.TABAY, unproratedSeniority,
                            pensionCompensation, r.TERFI, mealExcess);
            r.EMKESD = amountOfUnits(employerRate * unitsOf(r.EKMAT));
            r.EMKESM = amountOfUnits(employeeRate * unitsOf(r.EKMAT));
            r.GECICI = amountOfUnits(unitsOf(r.EKMAT) * 0.12L);
        }
    }

    // Step 31: a suspended person's pension contributions are halved; then the contributions and
    // the salary amounts left at four decimals are rounded to kuruş.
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

    // Step 32: a partial month without pension deductions keeps only the health premium GECICI.
    if (partialMonth && card.KISTEMKES != kYes) {
        r.EKMAT = Currency();
        r.EMKESD = Currency();
        r.EMKESM = Currency();
    }

    // Step 33: gross total. The employer shares and ARTIS1 (twice) are deducted again in step 41.
    Currency earningsTotal;
    for (const Currency& amount : r.KAZTUT)
        earningsTotal = total(earningsTotal, amount);
    // The calculator counts the increase once, and deducts it once (step 41).
    const Currency increaseInGross = calculator ? r.ARTIS1 : r.ARTIS2;
    if (card.PERTUR != 'D') {
        r.GELTOP = total(r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.FMESTUT, r.AILEYRD, r.COCYRD1, r.COCYRD,
                         r.OHTTUT, r.EKODTUT, r.LOJTAZ, r.EKTAZTUT, r.DILTAZ, r.DIGTAZTUT, r.EMKESD, increaseInGross,
                         r.TERFI, earningsTotal, r.MYOI, r.GSSI, r.GECICI, r.YEMEK);
    } else {
        r.GELTOP = total(earningsTotal, r.DIGTAZTUT, r.EMKESD, r.AILEYRD, r.COCYRD1, r.COCYRD, r.MYOI, r.GSSI,
                         r.GECICI, r.YEMEK);
    }

    // Step 34: stamp tax and its minimum-wage exemption.
    const Currency stampKinds = DVMATRAHHESAPLA(r.KAZTUT, r.YEMEK, rates);
    if (card.PERTUR != 'D') {
        r.DVMAT = total(stampKinds, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.OHTTUT, r.EKODTUT, r.LOJTAZ,
                        r.TERFI, r.FMESTUT, r.DILTAZ, r.DIGTAZTUT, r.EKTAZTUT);
    } else {
        r.DVMAT = stampKinds;
    }
    r.DAMVER = times(r.DVMAT, rates.DVER);
    fast::YUVARLA1(r.DAMVER);
    // The calculator applies the exemption to part-time persons too.
    const bool minimumWageExemption = (card.KISZAMAN != kYes || calculator) && settings.ASUCISTISNA == kYes;
    if (minimumWageExemption) {
        r.DVMAT1 = rates.ASUCR;
        r.DAMVER1 = times(r.DVMAT1, rates.DVER);
        fast::YUVARLA1(r.DAMVER1);
    }
    r.DAMVERK = minus(r.DAMVER, r.DAMVER1);
    if (r.DAMVERK.isNegative())
        r.DAMVERK = Currency();

    // Step 35: union dues. A union missing from the table (or not of this payroll) has rate 0 and
    // no kind, so its dues are 0.
    if (card.SENDIKA == kYes) {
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
            r.SEN1 = dues;  // one dues amount, whatever the union's code
        else if (card.SENKOD == 2)
            r.SEN2 = dues;
        else if (card.SENKOD == 3)
            r.SEN3 = dues;
        else
            r.SEN1 = dues;
        if (row != nullptr)
            copyName(row->SENDIKA, r.SENAD);
    }
    if (extent == Extent::baseTermsOnly)
        return;

    // Step 36: income-tax base and income tax, with the minimum-wage exemption.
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
    // The calculator taxes contract personnel at the first rate only when SOZPERVOR is 1, as the
    // exemption's tax does.
    const IncomeTax incomeTax = calculator ? GELIRVERGISI1(r.GVMAT, history.VERMAT, card.PERTUR, rates)
                                           : GELIRVERGISI(r.GVMAT, history.VERMAT, card.PERTUR, rates);
    r.GELVER = incomeTax.tax;
    fast::YUVARLA1(r.GELVER);
    if (r.GELVER.isNegative())
        r.GELVER = Currency();
    r.TOPMAT = incomeTax.TOPMAT;
    r.GVOR = incomeTax.rate * 100;
    if (minimumWageExemption) {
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

    // Step 37: minimum living allowance, capped by its ceiling and by the full income tax.
    if (card.AGI != kYes) {
        r.ASGIND = Currency();
        r.AGIMAT = Currency();
    } else {
        Currency share = times(r.AGIMAT, rates.OR1);
        if (calculator)
            fast::YUVARLA1(share);  // rounded before the comparison with the ceiling
        r.ASGIND = share > rates.AGIUST ? rates.AGIUST : share;
        fast::YUVARLA1(r.ASGIND);
        if (r.GELVER < r.ASGIND)
            r.ASGIND = r.GELVER;
    }

    // Step 38: private pension, on the base of the person's insurance (rounded in step 40).
    if (card.BES == kYes)
        r.BESTUT = amountOfUnits(static_cast<long double>(card.BESORAN) / 100 *
                                 unitsOf(insurance == '5' ? r.GSSMAT : r.EKMAT));

    // Step 39: special deductions with the fine.
    for (const Currency& amount : r.KESTUT)
        r.OZKES = total(r.OZKES, amount);
    r.OZKES = total(r.OZKES, card.PCEZA);

    // Step 40: final rounding of the deductions.
    r.KIRA = card.KIRA;
    for (Currency* amount : {&r.GELVERK, &r.DAMVERK, &r.EMKESM, &r.EMKESD, &r.HIZBOR, &r.ARTIS2, &r.ICRA, &r.KIRA,
                             &r.KEFTUT, &r.SEN1, &r.SEN2, &r.SEN3, &premiumTotal, &r.GECICI})
        fast::YUVARLA1(*amount);
    fast::YUVARLA2(r.BESTUT);
    fast::YUVARLA1(r.GELVER);
    fast::YUVARLA1(r.DAMVER);
    fast::YUVARLA1(r.OZKES);

    // Step 41: total deductions, net pay and what a suspended person does not receive.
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

    // Sums shown beside their terms.
    r.TOPAYTUT = total(r.AYTUT, r.EGOSTUT);
    r.TOPTAZ = total(r.DIGTAZTUT, r.DILTAZ, r.LOJTAZ, r.EKTAZTUT);
    r.SENTUT = total(r.SEN1, r.SEN2, r.SEN3);
    r.PCEZA = card.PCEZA;

    mid.pensionCompensation = pensionCompensation;
    mid.pensionIndicatorSalary = pensionIndicatorSalary;
    mid.fullBaseSalary = fullBaseSalary;
    mid.unproratedSeniority = unproratedSeniority;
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
    // service debt and a first-entry fee not yet rounded to kuruş, as they stand at that step),
    // and the year's earlier bases are those stored before, without this run's own row. So the estimate depends on the person
    // alone: not on who was computed before, and not on whether the month was stored already.
    const EarningsKind& kind1 = rates.kinds[0];
    const bool kind1IsNet = kind1.present && kind1.inUse() && kind1.TUR == 'S' && rates.kind1Net &&
                            card.KAZS[0] == kYes;
    Currency kind1Amount = rates.fixedAmount[0];
    Currency estimate;
    if (kind1IsNet) {
        computeMonth(card, rates, history, Currency(), Extent::baseTermsOnly, rules, result);
        const PayrollResult& r = result;
        estimate = minus(total(history.VERMAT, r.AYTUT, r.EGOSTUT, r.TABAY, r.KIDAY, r.YANOD, r.TERFI, r.FMESTUT),
                         total(r.EMKESM, r.HIZBOR, r.KEFTUT, r.ARTIS1, r.MYOP, r.GSSP, r.SEN1, r.SEN2, r.SEN3));
        kind1Amount = KAZHESAPLA(kind1Amount, estimate, kind1.EMK == kYes);
    }

    computeMonth(card, rates, history, kind1Amount, Extent::wholeMonth, rules, result);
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
