/*
 * Computes the special payrolls of council, committee and deputy units and the yearly minimum
 * living allowance base. specialOf checks the options and the card, clears the result, then sends
 * the deputy kind to deputyPayroll and every other kind to feePayroll. Both get their income tax
 * from incomeTax, which uses either the first bracket rate or GELIRVERGISI with the year's earlier
 * bases from SpecialHistory. specialRates builds the rates once through ORANLAR, and the code
 * mappers convert between MTUR codes, SpecialKind and the stored payroll kind.
 */
#include "payroll/special.h"

#include "payroll/amount_math.h"
#include "payroll/hesapla.h"

#include <stdexcept>

namespace bordro::payroll {

namespace {

Currency kurus(Currency amount) { return fast::roundedToKurus(amount); }

// base × fraction, rounded to kuruş.
Currency share(Currency base, double fraction) { return kurus(times(base, fraction)); }

// The income tax of a base: the year's cumulative brackets, or the first rate under ENCMECVOR 1.
void incomeTax(Currency base, const SpecialCard& card, const SpecialRates& rates, const SpecialHistory& history,
               SpecialResult& r)
{
    // Under ENCMECVOR 1 the earlier bases play no part; VEROR turns the fraction into a percent,
    // e.g. OR1 0.15 gives 15.
    if (rates.firstRateOnly) {
        r.GELVER = share(base, rates.tax.OR1);
        r.VEROR = rates.tax.OR1 * 100;
    } else {
        // Passing history.VERMAT lets the cumulative brackets start where the person's earlier pay
        // of the year left off.
        const IncomeTax tax = GELIRVERGISI(base, history.VERMAT, card.PERTUR, rates.tax);
        r.GELVER = kurus(tax.tax);
        r.VEROR = tax.rate * 100;
    }
    // A negative tax is stored as 0.
    if (r.GELVER.isNegative())
        r.GELVER = Currency();
}

// Meetings, months or days at the unit's fee.
void feePayroll(SpecialKind kind, const SpecialCard& card, const SpecialRates& rates, const SpecialOptions& options,
                const SpecialHistory& history, SpecialResult& r)
{
    // unitFee checks the options again and can throw here too.
    const Currency fee = unitFee(kind, rates, options);
    const bool half = kind == SpecialKind::committee && card.MEMUR == 'M';
    // The half fee is taken in units, unrounded; kuruş rounding happens only on the gross.
    r.OTRUCR = half ? amountOfUnits(unitsOf(fee) / 2) : fee;
    r.KAZ1 = card.KAZ1;
    r.KES1 = card.KES1;
    r.KES2 = card.KES2;
    // Example: fee 500, OTURUM 3, KAZ1 200 gives GELTOP 1700; for council2 the fee is 0, so GELTOP
    // is KAZ1 alone.
    r.GELTOP = kurus(total(card.KAZ1, times(r.OTRUCR, card.OTURUM)));

    r.VERMAT = r.GELTOP;
    incomeTax(r.GELTOP, card, rates, history, r);
    r.DVMAT = r.GELTOP;
    r.DAMVER = share(r.GELTOP, rates.tax.DVER);

    // The month's instalment less what the person's other payrolls of the month deducted.
    const Currency instalment =
        debtDeduction(history.ICRA_KAYITLARI, rates.tax.settings.MKESDUR == 'O', history.ICRA_ODENEN);
    // Example: an instalment of 300 with 120 already deducted this month leaves 180; with 300 or
    // more deducted it clamps to 0.
    const Currency open = minus(instalment, history.ICRA_BU_AY);
    r.ICRA = open.isNegative() ? Currency() : open;

    r.KESTOP = total(r.KES1, r.GELVER, r.DAMVER, r.KES2, r.ICRA);
    r.MAAS = minus(r.GELTOP, r.KESTOP);
}

// The civil-servant deputy's allowance for the card's days.
void deputyPayroll(const SpecialCard& card, const SpecialRates& rates, const SpecialHistory& history,
                   SpecialResult& r)
{
    const RateContext& c = rates.tax;
    // Each amount is prorated by OTURUM/30. Example: KATSAYI 0.1, GOS 1000, 15 days gives
    // 0.1×1000/3/30×15 = 16.666…, stored as 16.67.
    const long double K = c.KATSAYI;
    const long double d = card.OTURUM;
    r.AYTUT = kurus(amountOfLira(K * card.GOS / 3 / 30 * d));
    r.EGOSTUT = kurus(amountOfLira(K * card.EGOS / 3 / 30 * d));
    // OHT and EKOD are percents of KATSAYI × EYMG, prorated the same way.
    r.OZHIZTAZ = kurus(amountOfLira(static_cast<long double>(card.OHT) / 100 * K * c.EYMG / 30 * d));
    r.EKTAZ = kurus(amountOfLira(static_cast<long double>(card.EKOD) / 100 * K * c.EYMG / 30 * d));
    r.YANOD = kurus(amountOfLira(static_cast<long double>(c.Yod) * card.YOP / 30 * d));

    // Insurance of law 5510 on the special-service compensation alone.
    if (card.GSSTUR == '5') {
        r.MYOI = share(r.OZHIZTAZ, c.MYOI);
        r.MYOP = share(r.OZHIZTAZ, c.MYOP);
        r.GSSI = share(r.OZHIZTAZ, c.GSSI);
        r.GSSP = share(r.OZHIZTAZ, c.GSSP);
    }

    const Currency earnings = total(r.AYTUT, r.EGOSTUT, r.OZHIZTAZ, r.EKTAZ, r.YANOD);
    // MYOI and GSSI are added to the gross and deducted again in KESTOP, so MAAS comes to the
    // earnings less both taxes, MYOP and GSSP.
    r.GELTOP = total(earnings, r.MYOI, r.GSSI);

    // OZHIZTAZ and EKTAZ are left out of the income-tax base but stay in the stamp-tax base.
    r.VERMAT = total(r.YANOD, r.AYTUT, r.EGOSTUT);
    incomeTax(r.VERMAT, card, rates, history, r);

    // The employer's shares are not pay: the stamp-tax base is the earnings alone.
    r.DVMAT = earnings;
    r.DAMVER = share(r.DVMAT, c.DVER);

    r.KESTOP = total(r.GELVER, r.DAMVER, r.MYOI, r.GSSI, r.MYOP, r.GSSP);
    r.MAAS = minus(r.GELTOP, r.KESTOP);
}

}  // namespace

std::optional<SpecialKind> specialKindOf(char MTUR)
{
    // Any other code yields nullopt: the unit is not a special one.
    switch (MTUR) {
    case 'M': return SpecialKind::council;
    case 'E': return SpecialKind::committee;
    case 'O': return SpecialKind::council2;
    case 'V': return SpecialKind::mayorDeputy;
    case 'K': return SpecialKind::deputy;
    default: return std::nullopt;
    }
}

char unitKindCode(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::council: return 'M';
    case SpecialKind::committee: return 'E';
    case SpecialKind::council2: return 'O';
    case SpecialKind::mayorDeputy: return 'V';
    case SpecialKind::deputy: return 'K';
    }
    // Reached only for a value outside the five enumerators.
    return kNoCode;
}

char payrollKindOf(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::council: return '5';
    case SpecialKind::committee: return '4';
    case SpecialKind::council2: return '6';
    case SpecialKind::mayorDeputy:
    // Both deputy kinds store '7', so the payroll kind alone does not tell them apart.
    case SpecialKind::deputy: return '7';
    }
    return kNoCode;
}

SpecialRates specialRates(const MemkanorRow& memkanor, const VerorRow& veror, const SpecialFeeRow& fees,
                          const InstitutionSettings& settings)
{
    SpecialRates s;
    // The worker rates and the kind, deduction and union lists are passed empty, so the
    // minimum-wage tax base and those tables stay empty in the context.
    s.tax = ORANLAR(memkanor, veror, IsckanorRow{}, {}, {}, {}, settings);
    s.BASKAN = Currency::fromDouble(fees.BASKAN);
    s.ENCUMEN = Currency::fromDouble(fees.ENCUMEN);
    s.MECLIS = Currency::fromDouble(fees.MECLIS);
    // Only the exact value 1 selects the first-rate path.
    s.firstRateOnly = fees.ENCMECVOR == 1;
    s.ratesMissing = s.tax.ratesMissing;
    return s;
}

const char* invalidSpecialOptions(const SpecialOptions& options)
{
    // Valid day counts are 1..31; callers test the first character of the returned text.
    if (options.dayCount <= 0)
        return "Gün sayısı sıfırdan büyük olmalıdır.";
    if (options.dayCount > 31)
        return "Gün sayısı 31'den büyük olamaz.";
    return "";
}

const char* invalidSpecialCard(const SpecialCard& card)
{
    if (card.OTURUM < 0)
        return "Sayı veya gün sıfırdan küçük olamaz; kartta düzeltin.";
    return "";
}

Currency unitFee(SpecialKind kind, const SpecialRates& rates, const SpecialOptions& options)
{
    // The check is run a second time only to fetch the message for the exception.
    if (*invalidSpecialOptions(options) != '\0')
        throw std::invalid_argument(invalidSpecialOptions(options));
    switch (kind) {
    case SpecialKind::council: return rates.MECLIS;
    case SpecialKind::committee: return rates.ENCUMEN;
    case SpecialKind::mayorDeputy:
        // Example: BASKAN 3000 with 31 days gives 96.774…, rounded to 96.77.
        return kurus(amountOfUnits(unitsOf(rates.BASKAN) / options.dayCount));
    case SpecialKind::council2:
    // These kinds have no unit fee: council2 pays only KAZ1, and the deputy is paid by
    // deputyPayroll.
    case SpecialKind::deputy: return Currency();
    }
    return Currency();
}

void specialOf(SpecialKind kind, const SpecialCard& card, const SpecialRates& rates, const SpecialOptions& options,
               const SpecialHistory& history, SpecialResult& result)
{
    if (*invalidSpecialOptions(options) != '\0')
        throw std::invalid_argument(invalidSpecialOptions(options));
    if (*invalidSpecialCard(card) != '\0')
        throw std::invalid_argument(invalidSpecialCard(card));

    // The reset guarantees that fields a kind does not set read 0, including ACIKKES.
    result = SpecialResult{};
    result.PKAYNO = card.PKAYNO;
    result.BKOD = card.BKOD;
    result.OTURUM = card.OTURUM;
    if (kind == SpecialKind::deputy)
        deputyPayroll(card, rates, history, result);
    else
        feePayroll(kind, card, rates, options, history, result);
}

SpecialResult specialOf(SpecialKind kind, const SpecialCard& card, const SpecialRates& rates,
                        const SpecialOptions& options, const SpecialHistory& history)
{
    SpecialResult result;
    specialOf(kind, card, rates, options, history, result);
    return result;
}

PostValues deputyCardValues(const PostValues& own, const PostValues& stoodFor)
{
    // Example: stood-for OHT 40 against own 25 gives 15; own 50 gives 0; negative inputs count as
    // 0.
    const auto excess = [](int stood, int mine) {
        const int s = stood > 0 ? stood : 0;
        const int m = mine > 0 ? mine : 0;
        return s > m ? s - m : 0;
    };
    PostValues v;
    v.GOS = stoodFor.GOS;
    v.EGOS = stoodFor.EGOS;
    v.OHT = excess(stoodFor.OHT, own.OHT);
    v.EKOD = excess(stoodFor.EKOD, own.EKOD);
    v.YOP = excess(stoodFor.YOP, own.YOP);
    return v;
}

YearlyAllowance yearlyAllowanceOf(const AllowanceCard& card, const VerorRow& veror, Currency VIADE)
{
    const long double minimumWage = unitsOf(Currency::fromDouble(veror.ASUCR));
    // ASUCR × share% ÷ 100 × count, rounded to 0.0001 as it is added.
    const auto part = [minimumWage](double percent, long double count) {
        return amountOfUnits(minimumWage * (static_cast<long double>(percent) / 100) * count);
    };

    YearlyAllowance a;
    Currency base;
    double rate = 0;
    // MHAL '2' takes the single share only; any other state, empty included, takes EV1OR, plus
    // EV2OR when married with ESI '2' or '3'.
    if (card.MHAL == '2') {
        base = part(veror.BEKOR, 1);
        rate = veror.BEKOR;
    } else {
        base = part(veror.EV1OR, 1);
        rate = veror.EV1OR;
        if (card.MHAL == '1' && (card.ESI == '2' || card.ESI == '3')) {
            base = total(base, part(veror.EV2OR, 1));
            rate += veror.EV2OR;
        }
    }
    // The children as the monthly allowance counts them: DIGCOC, the card's children of both age
    // groups together (COC1 + COC2, written by the children window), the first two at the first
    // child's share, the third at COC3OR, the fourth, fifth and sixth adding COC4OR..COC6OR.
    // COC1 and COC2 are not added besides: they are the same children.
    const int children = card.DIGCOC;
    // Example: 5 children add COC1OR×2 plus COC3OR+COC4OR+COC5OR; beyond 6 nothing more is added,
    // and 0 or fewer add nothing.
    if (children > 0 && children <= 2) {
        base = total(base, part(veror.COC1OR, children));
        rate += veror.COC1OR * children;
    } else if (children > 2) {
        base = total(base, part(veror.COC1OR, 2));
        rate += veror.COC1OR * 2;
        double further = veror.COC3OR;
        if (children >= 4) further += veror.COC4OR;
        if (children >= 5) further += veror.COC5OR;
        if (children >= 6) further += veror.COC6OR;
        base = total(base, part(further, 1));
        rate += further;
    }
    // The base is rounded in place before the yearly figures are multiplied from it.
    fast::YUVARLA1(base);

    a.ORAN = rate;
    a.monthlyBase = base;
    a.ASGMAT = times(base, 12);
    // ASGTUT is built from the VIADE passed in, not from the computed base.
    a.ASGTUT = times(VIADE, 12);
    return a;
}

}  // namespace bordro::payroll
