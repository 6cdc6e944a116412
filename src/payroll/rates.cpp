/*
 * Turns the period's raw legal-rate, tax-rate and insurance rows, the kind tables, the unions and
 * the institution settings into the RateContext that HESAPLA reads. ORANLAR does every conversion
 * once: percentages become fractions, the money columns become Currency, and each earnings kind is
 * reduced to a rule and to bits in four flag masks. unionByCode then searches only the unions that
 * ORANLAR kept.
 */
#include "payroll/rates.h"

#include "payroll/amount_math.h"

namespace bordro::payroll {

// Returns the first kept union with this code, or nullptr when there is none. A union whose row
// was not of kind 'M' is never found, because ORANLAR drops it.
const UnionRow* RateContext::unionByCode(int code) const
{
    for (const UnionRow& row : unions)
        if (row.SENKOD == code)
            return &row;
    return nullptr;
}

RateContext ORANLAR(const MemkanorRow& m, const VerorRow& v, const IsckanorRow& isc,
                    std::span<const EarningsKindRow> earningsKinds,
                    std::span<const DeductionKindRow> deductionKinds, std::span<const UnionRow> unions,
                    const InstitutionSettings& settings)
{
    RateContext c;

    // Legal rates. A zero coefficient means the period has no usable row; the caller warns and
    // the computation goes on with what was read.
    c.ratesMissing = m.KATSAYI == 0;
    c.KATSAYI = m.KATSAYI;
    c.Yod = m.YOD;
    c.KAK = m.KAK;
    c.TAK = m.TAK;
    c.TAG = m.TAG;
    c.EYMG = m.EYMG;
    // EYMM is EYMG times the coefficient, multiplied in long double before it becomes an amount,
    // so with a zero coefficient it is 0.
    c.EYMM = amountOfLira(static_cast<long double>(m.EYMG) * m.KATSAYI);
    c.EMKESM = m.EMKESM;
    c.EMKESD = m.EMKESD;
    c.SAKDER1 = Currency::fromDouble(m.SAKDER1);
    c.SAKDER2 = Currency::fromDouble(m.SAKDER2);
    c.SAKDER3 = Currency::fromDouble(m.SAKDER3);
    c.INDIRIM = Currency::fromDouble(m.INDIRIM);
    c.AYRDP = m.AYRDP;
    c.CYRDP1 = m.CYRDP1;
    c.CYRDP2 = m.CYRDP2;
    c.RPOR = m.RPOR;
    c.KEF = m.KEF;
    // Legal percentages become fractions here, so an EGOSK of 20 is stored as 0.20.
    c.EGOSK = m.EGOSK / 100;
    c.EGOSB = m.EGOSB / 100;
    c.EGOSEB = m.EGOSEB / 100;
    c.EGOS4 = m.EGOS4 / 100;
    c.EGOS5 = m.EGOS5 / 100;
    c.EGOS6 = m.EGOS6 / 100;
    c.EGOS7 = m.EGOS7 / 100;
    c.MYOI = m.MYOI / 100;
    c.MYOP = m.MYOP / 100;
    c.GSSI = m.GSSI / 100;
    c.GSSP = m.GSSP / 100;
    c.YEMEK = Currency::fromDouble(m.YEMEK);

    // Tax rates.
    c.UST1 = Currency::fromDouble(v.UST1);
    c.UST2 = Currency::fromDouble(v.UST2);
    c.UST3 = Currency::fromDouble(v.UST3);
    c.UST4 = Currency::fromDouble(v.UST4);
    c.OR1 = v.OR1 / 100;
    c.OR2 = v.OR2 / 100;
    c.OR3 = v.OR3 / 100;
    c.OR4 = v.OR4 / 100;
    // DVER is read per mille rather than per cent, so 7.59 becomes 0.00759.
    c.DVER = v.DVER / 1000;
    c.ASUCR = Currency::fromDouble(v.ASUCR);

    // The minimum-wage tax base: the minimum wage less the worker's two shares, each share an
    // amount of its own before it is subtracted.
    const Currency socialInsurance = amountOfUnits(unitsOf(c.ASUCR) * isc.SHI / 100);
    const Currency unemployment = amountOfUnits(unitsOf(c.ASUCR) * isc.ISSIZI / 100);
    c.minimumWageTaxBase = c.ASUCR - socialInsurance - unemployment;

    c.BEKOR = v.BEKOR / 100;
    c.EV1OR = v.EV1OR / 100;
    c.EV2OR = v.EV2OR / 100;
    c.COC1OR = v.COC1OR / 100;
    c.COC2OR = v.COC2OR / 100;
    c.COC3OR = v.COC3OR / 100;
    c.COC4OR = v.COC4OR / 100;
    c.COC5OR = v.COC5OR / 100;
    c.COC6OR = v.COC6OR / 100;
    c.AGIUST = Currency::fromDouble(v.AGIUST);
    c.KAZVEROR = v.KAZVEROR;
    c.SOZPERVOR = v.SOZPERVOR;

    // Extra earnings kinds: only a kind in use with a fixed amount ('V', 'S') has one; kind 1
    // also says whether its fixed amount is net.
    for (const EarningsKindRow& row : earningsKinds) {
        // Rows outside kinds 1 to 10 are ignored, and a later row with the same HNO overwrites an
        // earlier one.
        if (row.HNO < 1 || row.HNO > 10)
            continue;
        const std::size_t i = static_cast<std::size_t>(row.HNO - 1);
        EarningsKind& kind = c.kinds[i];
        kind.present = true;
        kind.DUR = row.DUR;
        kind.TUR = row.TUR;
        kind.SEK = row.SEK;
        kind.BRUTNET = row.BRUTNET;
        kind.GV = row.GV;
        kind.DV = row.DV;
        kind.EMK = row.EMK;
        kind.IND = row.IND;
        kind.ADI = row.ADI;
        // Only a running kind ('V') of type 'S' keeps its TUTAR; every other kind's fixed amount
        // is 0.
        c.fixedAmount[i] = (row.DUR == 'V' && row.TUR == 'S') ? Currency::fromDouble(row.TUTAR) : Currency();
        if (row.HNO == 1)
            c.kind1Net = row.BRUTNET == 'N';
    }

    // A rule needs both a row and inUse(), and a TUR or SEK not listed leaves the rule as none.
    // The flag bits below are set for every present kind, even one not in use: kind 3 with GV 'E'
    // gives i = 2 and adds bit 4 to incomeTaxKinds.
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
        const EarningsKind& kind = c.kinds[i];
        EarningsRule rule = EarningsRule::none;
        if (kind.present && kind.inUse()) {
            if (kind.TUR == 'S')
                rule = EarningsRule::fixedAmount;
            else if (kind.TUR == 'D')
                rule = EarningsRule::cardAmount;
            else if (kind.TUR == 'P' && kind.SEK == '1')
                rule = EarningsRule::pointsKatsayi;
            else if (kind.TUR == 'P' && kind.SEK == '2')
                rule = EarningsRule::pointsEYMM;
        }
        c.earningsRule[i] = rule;
        if (!kind.present)
            continue;
        const unsigned bit = 1u << i;
        if (kind.GV == 'E')
            c.incomeTaxKinds |= bit;
        if (kind.IND == 'E')
            c.taxAllowanceKinds |= bit;
        if (kind.DV == 'E')
            c.stampTaxKinds |= bit;
        if (kind.EMK == 'E')
            c.pensionKinds |= bit;
    }

    for (const DeductionKindRow& row : deductionKinds) {
        // Only active deductions 1 to 5 are marked; every other slot keeps its default.
        if (row.HARNO < 1 || row.HARNO > 5 || row.AKTIF != 'A')
            continue;
        const std::size_t i = static_cast<std::size_t>(row.HARNO - 1);
        c.deductionInUse[i] = true;
        c.deductionName[i] = row.KESADI;
    }

    // Only unions of kind 'M' are kept, in input order, so of two rows with the same code
    // unionByCode returns the first.
    for (const UnionRow& row : unions)
        if (row.TUR == 'M')
            c.unions.push_back(row);

    c.settings = settings;
    return c;
}

}  // namespace bordro::payroll
