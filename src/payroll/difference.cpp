/*
 * Computes one person's pay difference between a previous and a current rate row, scaled to the
 * days of a difference period. differenceOf refuses bad options before anything is written. A
 * short-lived Difference then fills the result in a fixed order: salaries, allowances, insurance
 * and pension shares on unrounded bases, income and stamp tax, deductions, late interest and a
 * suspended person's kept third. differenceRates prepares the rate pair and its tax rates.
 */
#include "payroll/difference.h"

#include "payroll/amount_math.h"
#include "payroll/hesapla.h"

#include <cmath>
#include <stdexcept>

namespace bordro::payroll {

namespace {

constexpr char kYes = 'E';

// The monthly seniority salary counts KIDEM × KAK points up to 24 years and 500 points from 25 on.
long double seniorityPoints(int years, double KAK)
{
    if (years <= 24)
        return static_cast<long double>(years) * KAK;
    return 500.0L;
}

// One person's computation with the day scaling of the run.
class Difference {
public:
    // An empty GSSTUR counts as 'E', the pension fund, as the card's own rule says.
    Difference(DifferenceForm form, const PayrollCard& card, const DifferenceRates& rates,
               const DifferenceOptions& options, DifferenceResult& result)
        : form_(form), card_(card), rates_(rates), options_(options), r_(result),
          insurance_(card.GSSTUR == kNoCode ? 'E' : card.GSSTUR)
    {
    }

    void compute(Currency earlierBases);

private:
    // D(x): x ÷ month days × difference days, in that order, kept to four decimals.
    Currency scaled(long double lira) const
    {
        // The division comes first: with 30 month days and 15 difference days, 100 lira becomes
        // 100 ÷ 30 × 15 = 50, rounded once.
        return amountOfLira(lira / options_.monthDays * options_.differenceDays);
    }
    static Currency kurus(Currency amount) { return fast::roundedToKurus(amount); }
    // Takes base × percent ÷ 100, rounded to a unit and then to kuruş; a base of 1000 lira at 14
    // percent gives 140.
    static Currency share(Currency base, double percent)
    {
        return kurus(amountOfUnits(unitsOf(base) * static_cast<long double>(percent) / 100));
    }

    const DifferenceForm form_;
    // The members are references and the object lives only for one compute call, so the card,
    // rates, options and result must outlive it.
    const PayrollCard& card_;
    const DifferenceRates& rates_;
    const DifferenceOptions& options_;
    DifferenceResult& r_;
    const char insurance_;
};

void Difference::compute(Currency earlierBases)
{
    const MemkanorRow& now = rates_.current;
    const MemkanorRow& before = rates_.previous;
    const long double dK = static_cast<long double>(now.KATSAYI) - before.KATSAYI;
    const long double dTAK = static_cast<long double>(now.TAK) - before.TAK;
    const long double dYOD = static_cast<long double>(now.YOD) - before.YOD;
    const bool inflation = form_ == DifferenceForm::inflation;

    // Clearing first keeps every field that no branch sets at 0, such as GSS12, EKFARK and
    // ACIKKES, which the totals below add.
    r_ = DifferenceResult{};
    r_.PKAYNO = card_.PKAYNO;
    r_.BKOD = card_.BKOD;

    // Salaries.
    r_.AYTUT = kurus(scaled(card_.GOS * dK));
    r_.EGOSTUT = kurus(scaled(card_.EGOS * dK));

    // The pension indicator part, not scaled by the days. The inflation form counts it only for
    // the persons whose pension it is.
    const bool pensionFund = options_.pension && insurance_ == 'E';
    Currency indicatorPart;
    // In the other form, the indicator part counts whenever the pension option is on, whatever the
    // insurance kind.
    if (inflation ? pensionFund : options_.pension)
        indicatorPart = amountOfLira((static_cast<long double>(card_.MGOS) + card_.EGOS) * dK);

    Currency baseSalary = scaled(dTAK * now.TAG);
    Currency seniority = scaled(seniorityPoints(card_.KIDEM, now.KAK) * dK);
    Currency sidePayment = scaled(card_.YOP * dYOD);

    // Family and child allowances: KATSAYI × points in each half-year, under the monthly
    // allowance's conditions.
    if (card_.ACOCYRD == kYes && card_.MHAL == '1' && card_.ESI == '2')
        r_.AILEYRD = kurus(scaled(static_cast<long double>(now.KATSAYI) * now.AYRDP -
                                  static_cast<long double>(before.KATSAYI) * before.AYRDP));
    if (card_.ACOCYRD == kYes && (card_.MHAL == '1' || card_.MHAL == '3')) {
        const long double young = static_cast<long double>(now.KATSAYI) * now.CYRDP1 -
                                  static_cast<long double>(before.KATSAYI) * before.CYRDP1;
        const long double older = static_cast<long double>(now.KATSAYI) * now.CYRDP2 -
                                  static_cast<long double>(before.KATSAYI) * before.CYRDP2;
        r_.COCYRD = kurus(scaled(young * card_.COC1 + older * card_.COC2));
    }
    r_.AILECOC = total(r_.AILEYRD, r_.COCYRD);

    Currency specialService = scaled(static_cast<long double>(card_.OHT) / 100 * dK * now.EYMG);
    Currency additionalPayment = scaled(static_cast<long double>(card_.EKOD) / 100 * dK * now.EYMG);

    // Insurance of law 5510 on the amounts before their rounding to kuruş.
    if (options_.insurance && insurance_ == '5') {
        // The base and its shares come from unrounded parts; the base is rounded only afterwards,
        // so its rounding never moves a share.
        r_.GSSMAT = total(baseSalary, sidePayment, specialService);
        r_.MYOI = share(r_.GSSMAT, now.MYOI);
        r_.MYOP = share(r_.GSSMAT, now.MYOP);
        r_.GSSI = share(r_.GSSMAT, now.GSSI);
        r_.GSSP = share(r_.GSSMAT, now.GSSP);
        r_.GSSMAT = kurus(r_.GSSMAT);
    }

    // The pension fund, likewise; the contributions and the health share are rounded to kuruş as
    // the monthly payroll rounds them.
    if (pensionFund) {
        const Currency base = total(indicatorPart, baseSalary, seniority);
        r_.EMKESD = share(base, now.EMKESD);
        r_.EMKESM = share(base, now.EMKESM);
        // The 12 percent share exists only in the inflation form; elsewhere it stays 0 from the
        // reset.
        if (inflation)
            r_.GSS12 = share(base, 12);
        r_.EKMAT = kurus(base);
    }

    r_.pensionIndicatorPart = kurus(indicatorPart);
    r_.TABAY = kurus(baseSalary);
    r_.KIDAY = kurus(seniority);
    r_.YANOD = kurus(sidePayment);
    r_.OZHIZTAZ = kurus(specialService);
    r_.EKODTUT = kurus(additionalPayment);

    // The employer shares (EMKESD, MYOI, GSSI, GSS12) are added here and again in KESTOP, so they
    // leave the net unchanged.
    r_.GELTOP = total(r_.AYTUT, r_.EGOSTUT, r_.TABAY, r_.KIDAY, r_.YANOD, r_.AILEYRD, r_.COCYRD, r_.OZHIZTAZ,
                      r_.EKODTUT, r_.EMKESD, r_.MYOI, r_.GSSI, r_.GSS12);

    // The income-tax base less the employee's shares, taxed with the year's cumulative brackets.
    r_.VERMAT = minus(total(r_.AYTUT, r_.EGOSTUT, r_.TABAY, r_.KIDAY, r_.YANOD), total(r_.EMKESM, r_.MYOP, r_.GSSP));
    // earlierBases carries the year's earlier bases, so the brackets apply cumulatively.
    const IncomeTax tax = GELIRVERGISI(r_.VERMAT, earlierBases, card_.PERTUR, rates_.tax);
    r_.GELVER = kurus(tax.tax);
    // A negative tax is paid as 0.
    if (r_.GELVER.isNegative())
        r_.GELVER = Currency();
    r_.VEROR = tax.rate * 100;

    r_.DVMAT = total(r_.AYTUT, r_.EGOSTUT, r_.TABAY, r_.KIDAY, r_.YANOD, r_.OZHIZTAZ, r_.EKODTUT);
    r_.DAMVER = kurus(times(r_.DVMAT, rates_.tax.DVER));

    r_.KESTOP = total(r_.GELVER, r_.DAMVER, r_.EMKESD, r_.EMKESM, r_.MYOI, r_.MYOP, r_.GSSI, r_.GSSP, r_.GSS12);
    r_.netBeforeInterest = minus(r_.GELTOP, r_.KESTOP);
    // At 5 percent, a net of 2000 before interest gains an EKFARK of 100.
    if (inflation && options_.lateInterestPercent != 0)
        r_.EKFARK = kurus(times(r_.netBeforeInterest, static_cast<long double>(options_.lateInterestPercent) / 100));
    r_.MAAS = total(r_.netBeforeInterest, r_.EKFARK);

    // A suspended person receives two thirds of the pay less the allowances; the third is kept.
    if (card_.DURUM == kDurumSuspended) {
        // A MAAS of 3000 with allowances of 300 keeps 900, so NET is 2100; a negative kept amount
        // becomes 0.
        const Currency kept = kurus(amountOfUnits(unitsOf(minus(r_.MAAS, r_.AILECOC)) / 3));
        r_.ACIKKES = kept.isNegative() ? Currency() : kept;
    }
    r_.NET = minus(r_.MAAS, r_.ACIKKES);
}

}  // namespace

char payrollKindOf(DifferenceForm form)
{
    // The inflation form is payroll kind '8'; every other form is kind '2'.
    return form == DifferenceForm::inflation ? '8' : '2';
}

DifferenceRates differenceRates(const MemkanorRow& current, const MemkanorRow& previous, const VerorRow& veror)
{
    DifferenceRates d;
    d.current = current;
    d.previous = previous;
    // Only the tax rates are wanted, so the other inputs of ORANLAR are left empty.
    d.tax = ORANLAR(current, veror, IsckanorRow{}, {}, {}, {}, InstitutionSettings{});
    d.dKATSAYI = current.KATSAYI - previous.KATSAYI;
    d.dYOD = current.YOD - previous.YOD;
    d.dTAK = current.TAK - previous.TAK;
    d.dAYRDP = current.AYRDP - previous.AYRDP;
    d.dCYRDP1 = current.CYRDP1 - previous.CYRDP1;
    d.dCYRDP2 = current.CYRDP2 - previous.CYRDP2;
    // A rate row whose KATSAYI is 0 is taken as absent.
    d.currentMissing = current.KATSAYI == 0;
    d.previousMissing = previous.KATSAYI == 0;
    return d;
}

const char* invalidDifferenceOptions(const DifferenceOptions& o)
{
    // The first failing check wins, and an empty text means the options are valid.
    if (o.monthDays <= 0)
        return "Ay Günü sıfırdan büyük olmalıdır.";
    if (o.monthDays > 31)
        return "Ay Günü 31'den büyük olamaz.";
    if (o.differenceDays <= 0)
        return "Fark Günü sıfırdan büyük olmalıdır.";
    if (o.differenceDays > o.monthDays)
        return "Fark Günü, Ay Günü'nden büyük olamaz.";
    // The negated form also refuses any value for which both comparisons fail.
    if (!(o.lateInterestPercent >= 0 && o.lateInterestPercent <= 100))
        return "Geç ödeme faizi yüzdesi 0 ile 100 arasında olmalıdır.";
    return "";
}

void differenceOf(DifferenceForm form, const PayrollCard& card, const DifferenceRates& rates,
                  const DifferenceOptions& options, Currency earlierBases, DifferenceResult& result)
{
    // Because the check runs before the Difference is built, the result stays untouched when the
    // options are refused.
    if (*invalidDifferenceOptions(options) != '\0')
        throw std::invalid_argument(invalidDifferenceOptions(options));
    Difference(form, card, rates, options, result).compute(earlierBases);
}

DifferenceResult differenceOf(DifferenceForm form, const PayrollCard& card, const DifferenceRates& rates,
                              const DifferenceOptions& options, Currency earlierBases)
{
    DifferenceResult result;
    differenceOf(form, card, rates, options, earlierBases, result);
    return result;
}

}  // namespace bordro::payroll
