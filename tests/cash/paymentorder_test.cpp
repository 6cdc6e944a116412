// The payment order built from stored payrolls: the name values of every mode, the lines of the
// cash definitions with their budget codes, the per-person lines, the totals, the journal number
// and the per-user work rows.
#include "cashfixture.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/paymentorder.h"
#include "data/sql.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace bordro::testing {
namespace {

using data::PaymentOrderLine;
using data::PaymentOrderRequest;

// Each expected sum goes through this, so every comparison is Currency against Currency and never
// two raw doubles.
Currency lira(double value) { return Currency::fromDouble(value); }

// Every request is for the fixture's month 2024-03. An empty `person` means every person of the
// selection. `asgari` fills ASUCISTISNA: "H" by default, and "E" where a test checks the
// minimum-wage exemption.
PaymentOrderRequest request(int mode, int unit, std::optional<int> person = {}, const QString& asgari = "H") {
    PaymentOrderRequest r;
    r.mode = mode;
    r.year = CashFixture::kYear;
    r.month = CashFixture::kMonth;
    r.unit = unit;
    r.person = person;
    r.ASUCISTISNA = asgari;
    return r;
}

// A name that is absent gives a default Currency. So `EXPECT_EQ(..., Currency())` passes both for
// a missing name and for a zero value, and tests that care which one it is check `contains` on
// their own.
Currency valueOf(const payroll::CashNameValues& values, const char* name) {
    const auto it = values.find(name);
    return it == values.end() ? Currency() : it->second;
}

// A name and the stored expression whose sum it must be.
struct NameSum {
    // `name` is the key looked up in the CashNameValues. `expression` is handed unchanged to
    // CashFixture::storedSum as the SQL inside SUM().
    const char* name;
    const char* expression;
};

// Persons 1 and 5 entered the pension fund this month (MEMARSIV.YIG 'E').
const char* const kGiris = "IIF(PKAYNO IN (1,5), EMKESD, 0)";

// Names that modes 1, 2, 8 and 9 must all produce. TUTAR repeats AYTUT and ARTIS2 is twice ARTIS.
// EMKESD and EMKESM leave out the EMKESD of the persons who entered the pension fund, because that
// part is reported under GIRIS instead.
const NameSum kCommonNames[] = {
    {"AYTUT", "AYTUT"},
    {"TUTAR", "AYTUT"},
    {"EKGOST", "EGOSTUT"},
    {"COCYRD", "COCYRD+COCYRD1"},
    {"ARTIS1", "ARTIS"},
    {"ARTIS2", "2*ARTIS"},
    {"GIRIS", kGiris},
    {"TERFI", "TERFAR"},
    {"TABAN", "TABAY"},
    {"KIDEM", "KIDAY"},
    {"OHT", "OZHIZTAZ"},
    {"EKOD", "EKODTUT"},
    {"EMKESD", "EMKESD-IIF(PKAYNO IN (1,5), EMKESD, 0)"},
    {"EMKESM", "EMKESM-IIF(PKAYNO IN (1,5), EMKESD, 0)"},
    {"GELIR", "GELTOP"},
    {"GELTOP", "GELTOP"},
    {"OZIND", "OZIN"},
    {"DVERVIADE", "DVVIADE"},
    {"AILEYRD", "AILEYRD"},
    {"YANOD", "YANOD"},
    {"FAZMES", "FAZMES"},
    {"LOJTAZ", "LOJTAZ"},
    {"EKTAZ", "EKTAZ"},
    {"DILTAZ", "DILTAZ"},
    {"DIGTAZ", "DIGTAZ"},
    {"INDIRIM", "INDIRIM"},
    {"HIZBOR", "HIZBOR"},
    {"KEFALET", "KEFALET"},
    {"KIRA", "KIRA"},
    {"ICRA", "ICRA"},
    {"PCEZA", "PCEZA"},
    {"SEN1", "SEN1"},
    {"SEN2", "SEN2"},
    {"SEN3", "SEN3"},
    {"OZELKES", "OZELKES"},
    {"KESTOP", "KESTOP"},
    {"EKFARK", "EKFARK"},
    {"VIADE", "VIADE"},
    {"MYOI", "MYOI"},
    {"MYOP", "MYOP"},
    {"GSSI", "GSSI"},
    {"GSSP", "GSSP"},
    {"KES1", "KES1"},
    {"KES5", "KES5"},
};
// Names of the monthly payroll only (absent from the difference orders).
const NameSum kMonthlyOnlyNames[] = {
    {"YEMEK", "YEMEK"}, {"KAZ1", "KAZ1"}, {"KAZ10", "KAZ10"}, {"BES", "BES"}, {"ACIKKES", "ACIKKES"},
};

// One fixture for the tests of a suite that only read it: building it is most of a test's time.
class SharedCashFixture : public ::testing::Test {
protected:
    // The fixture is built once per suite. The "shared" suffix keeps its connection names apart
    // from the fixtures with the default suffix that the editing tests build for themselves.
    static void SetUpTestSuite() { fixture_ = std::make_unique<CashFixture>(QStringLiteral("shared")); }
    // Resetting here closes the databases and connections before the next suite builds its own
    // fixture under the same "shared" names.
    static void TearDownTestSuite() { fixture_.reset(); }
    static inline std::unique_ptr<CashFixture> fixture_;
};
// Both suites use the one static pointer of SharedCashFixture. Each suite sets it up and tears it
// down around its own tests, so only one shared fixture exists at a time.
class PaymentOrderNames : public SharedCashFixture {};
class PaymentOrderBuild : public SharedCashFixture {};

// Every mode's values against the stored sums of the rows the mode selects.
TEST_F(PaymentOrderNames, EveryModeSumsItsOwnRows) {
    CashFixture& f = *fixture_;
    struct Case {
        int mode, unit;
        const char* kind;
        int sumUnit;  // storedSum's unit: 0 every regular active unit
        // The expression that MAAS and NET must match. The monthly modes subtract open deductions;
        // the difference modes do not.
        const char* maas;
    };
    // Mode 1 reads kind '1', mode 2 reads kind '2' and mode 9 reads kind '8'. The merged mode 8 on
    // the payment unit, and unit 0 in modes 2 and 9, must equal the sum over every regular active
    // unit, so their sumUnit is 0.
    const Case cases[] = {
        {1, CashFixture::kUnit, "1", CashFixture::kUnit, "MAAS-ACIKKES"},
        {8, CashFixture::kPaymentUnit, "1", 0, "MAAS-ACIKKES"},
        {2, CashFixture::kUnit, "2", CashFixture::kUnit, "MAAS"},
        {2, 0, "2", 0, "MAAS"},
        {9, CashFixture::kUnit2, "8", CashFixture::kUnit2, "MAAS"},
        {9, 0, "8", 0, "MAAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " unit " << c.unit);
        // The request uses ASUCISTISNA "H", so GELVER and DAMVER below must be the plain sums, not
        // the after-exemption ones.
        const auto values = data::readCashNameValues(f.db(), request(c.mode, c.unit));
        for (const NameSum& n : kCommonNames)
            EXPECT_EQ(valueOf(values, n.name), lira(f.storedSum(n.expression, c.kind, c.sumUnit))) << n.name;
        // NET is expected to equal MAAS in every mode, both being the mode's `maas` expression.
        for (const char* name : {"MAAS", "NET"})
            EXPECT_EQ(valueOf(values, name), lira(f.storedSum(c.maas, c.kind, c.sumUnit))) << name;
        for (const char* name : {"GELVER", "DAMVER"})
            EXPECT_EQ(valueOf(values, name), lira(f.storedSum(name, c.kind, c.sumUnit))) << name;
        // Modes 1 and 8 are the monthly orders. Only they carry kMonthlyOnlyNames and the
        // after-exemption columns.
        const bool monthly = c.mode == 1 || c.mode == 8;
        for (const NameSum& n : kMonthlyOnlyNames) {
            // `contains` is checked separately because valueOf cannot tell a missing name from a
            // zero value.
            EXPECT_EQ(values.contains(n.name), monthly) << n.name;
            if (monthly) {
                EXPECT_EQ(valueOf(values, n.name), lira(f.storedSum(n.expression, c.kind, c.sumUnit)));
            }
        }
        // The tax after the minimum-wage exemption: its own sums in the monthly orders only.
        EXPECT_EQ(valueOf(values, "GELVERKES"), monthly ? lira(f.storedSum("GELVERKES", c.kind, c.sumUnit)) : Currency());
        // The fixture gives DAMVERKES a sum different from DAMVER, so this equality shows which
        // column was read.
        EXPECT_EQ(valueOf(values, "DAMVERKES"), monthly ? lira(f.storedSum("DAMVERKES", c.kind, c.sumUnit)) : Currency());
        // EKGOR must be absent or zero in every mode; valueOf cannot tell these two apart.
        EXPECT_EQ(valueOf(values, "EKGOR"), Currency());
    }
}

// The special payrolls, modes 3 to 7, are read on the council unit. The name set must be exactly
// these fourteen, no more and no fewer.
TEST_F(PaymentOrderNames, SpecialPayrollsHaveOnlyTheirFourteenNames) {
    CashFixture& f = *fixture_;
    const std::set<std::string> expected = {"AYTUT",  "TUTAR",  "EKGOST", "YANOD", "OHT",    "EKTAZ", "GELIR",
                                            "GELTOP", "GELVER", "DAMVER", "ICRA",  "KESTOP", "MAAS",  "NET"};
    for (int mode = 3; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        // The fixture stores kinds '3'..'7', so each mode's stored kind is the same digit as the
        // mode.
        const QString kind = QString::number(mode);
        const auto values = data::readCashNameValues(f.db(), request(mode, CashFixture::kCouncilUnit));
        std::set<std::string> names;
        // The names are gathered into a set, so the comparison ignores order and only checks
        // membership.
        for (const auto& [name, value] : values) names.insert(name);
        EXPECT_EQ(names, expected);
        // Only these names are checked against stored sums. The other names of the set are only
        // required to be present.
        const NameSum sums[] = {{"AYTUT", "AYTUT"}, {"EKGOST", "EGOSTUT"}, {"OHT", "OZHIZTAZ"}, {"GELIR", "GELTOP"},
                                {"GELVER", "GELVER"}, {"ICRA", "ICRA"}, {"NET", "MAAS"}};
        for (const NameSum& n : sums)
            EXPECT_EQ(valueOf(values, n.name), lira(f.storedSum(n.expression, kind, CashFixture::kCouncilUnit)))
                << n.name;
    }
}

// The fixture is only worth its name when every name's value differs from every other's.
TEST_F(PaymentOrderNames, MonthlyValuesAreDistinctAndPassiveUnitsLeftOut) {
    CashFixture& f = *fixture_;
    // Mode 8 on the payment unit merges every regular active unit. It produces the widest set of
    // monthly names, which is checked here for distinct values.
    const auto values = data::readCashNameValues(f.db(), request(8, CashFixture::kPaymentUnit));
    // These three names repeat another name's value (AYTUT, GELTOP, MAAS), so they would always
    // collide and are skipped.
    const std::set<std::string> aliases = {"TUTAR", "GELIR", "NET"};
    // The map is keyed by the value's units. A failed emplace means two names carry the same
    // amount, and the message reports the name that got there first.
    std::map<std::int64_t, std::string> seen;
    for (const auto& [name, value] : values) {
        if (aliases.contains(name)) continue;
        EXPECT_FALSE(value.isZero()) << name;
        const auto [it, inserted] = seen.emplace(value.units(), name);
        EXPECT_TRUE(inserted) << name << " = " << it->second;
    }
    const double regular = f.storedSum("AYTUT", "1", CashFixture::kUnit) + f.storedSum("AYTUT", "1", CashFixture::kUnit2);
    EXPECT_EQ(valueOf(values, "AYTUT"), lira(regular));
    EXPECT_GT(f.storedSum("AYTUT", "1", CashFixture::kPassiveUnit), 0);
    EXPECT_GT(f.storedSum("AYTUT", "1", CashFixture::kWorkersUnit), 0);
}

TEST_F(PaymentOrderNames, OpenDeductionsAndTheMinimumWageExemption) {
    CashFixture& f = *fixture_;
    // The person with open deductions of 500 and MAAS 10000: 9500 in the monthly order, the plain
    // sum in the difference order.
    const auto single = data::readCashNameValues(f.db(), request(1, CashFixture::kUnit, CashFixture::kOpenDeductionPkod));
    // MAAS 10000 minus ACIKKES 500 gives 9500.
    EXPECT_EQ(valueOf(single, "MAAS"), lira(9500));
    EXPECT_EQ(valueOf(single, "NET"), lira(9500));
    EXPECT_EQ(valueOf(single, "ACIKKES"), lira(500));
    // Even with a single person the order reads the same rows as the sum restricted by `PKOD=2`.
    EXPECT_EQ(valueOf(single, "AYTUT"), lira(f.storedSum("IIF(PKOD=2, AYTUT, 0)", "1", CashFixture::kUnit)));
    const auto difference = data::readCashNameValues(f.db(), request(2, CashFixture::kUnit));
    // Kind '2' also has non-zero ACIKKES (checked on the next line), yet the difference order
    // keeps the plain MAAS sum.
    EXPECT_EQ(valueOf(difference, "MAAS"), lira(f.storedSum("MAAS", "2", CashFixture::kUnit)));
    EXPECT_GT(f.storedSum("ACIKKES", "2", CashFixture::kUnit), 0);

    // ASUCISTISNA 'E': the unit's order takes the taxes after the exemption; the merged order not.
    const auto exempt = data::readCashNameValues(f.db(), request(1, CashFixture::kUnit, {}, "E"));
    EXPECT_EQ(valueOf(exempt, "GELVER"), lira(f.storedSum("GELVERKES", "1", CashFixture::kUnit)));
    EXPECT_EQ(valueOf(exempt, "DAMVER"), lira(f.storedSum("DAMVERKES", "1", CashFixture::kUnit)));
    // The merged order with ASUCISTISNA "E" still takes GELVER and DAMVER, not their
    // after-exemption forms.
    const auto merged = data::readCashNameValues(f.db(), request(8, CashFixture::kPaymentUnit, {}, "E"));
    EXPECT_EQ(valueOf(merged, "GELVER"), lira(f.storedSum("GELVER", "1", 0)));
    EXPECT_EQ(valueOf(merged, "DAMVER"), lira(f.storedSum("DAMVER", "1", 0)));
}

// --- the order's lines ---

const PaymentOrderLine* findLine(const std::vector<PaymentOrderLine>& lines, const QString& hesno,
                                 const QString& acik) {
    // Returns the first line matching both the account and the explanation, or nullptr if none
    // does; callers assert on the result before using it.
    for (const PaymentOrderLine& l : lines)
        if (l.HESNO == hesno && l.ACIK == acik) return &l;
    return nullptr;
}

TEST_F(PaymentOrderBuild, MonthlyOrderOfAUnit) {
    CashFixture& f = *fixture_;
    // The budget codes asserted below come through the accounting link, so a failed connection
    // would make the code checks meaningless.
    ASSERT_TRUE(f.link().isConnected());
    const auto order = data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit));
    // Every expected amount of this order is a kind-'1' sum over unit 1 alone.
    const auto sum = [&](const char* e) { return lira(f.storedSum(e, "1", CashFixture::kUnit)); };

    QStringList accounts;
    for (const PaymentOrderLine& l : order.lines) accounts << l.HESNO;
    // HARNO order; the line whose formula gives 0 (333.09.02) is dropped; three garnishment lines.
    EXPECT_EQ(accounts, (QStringList{"630.01.01.01.01", "630.02.01.06.01", "360.01.01.02", "360.03.01", "333.03.01",
                                     "333.03.01", "333.03.01", "103.01", "830.01.01.01.01"}));
    // Asserting the size guards the fixed indexes 0 to 8 used below.
    ASSERT_EQ(order.lines.size(), 9u);

    const PaymentOrderLine& basic = order.lines[0];
    // The first definition line sums four columns for unit 1 and is a debit only.
    EXPECT_EQ(basic.BORC, sum("AYTUT+EGOSTUT+TABAY+KIDAY"));
    EXPECT_EQ(basic.ALACAK, Currency());
    EXPECT_EQ(basic.BKAYNO, CashFixture::kBudgetLine);
    // The budget line's codes "46.01.32.01", "01.3.2.00", "2", "01.1.1.01".
    EXPECT_EQ(QStringList({basic.K1, basic.K2, basic.K3, basic.K4}), QStringList({"46", "01", "32", "01"}));
    EXPECT_EQ(QStringList({basic.F1, basic.F2, basic.F3, basic.F4}), QStringList({"01", "3", "2", "00"}));
    EXPECT_EQ(basic.FT, "2");
    EXPECT_EQ(QStringList({basic.E1, basic.E2, basic.E3, basic.E4}), QStringList({"01", "1", "1", "01"}));
    // DUR "T" and TUR "B" are what orderTotals counts as an accrual debit, as
    // PaymentOrderTotals.BuildAndRecalculation traces.
    EXPECT_EQ(basic.DUR, "T");
    EXPECT_EQ(basic.TUR, "B");

    // Tied to a budget line that is not a personnel line: no budget codes, economic code from the
    // account ("630" cut to two characters).
    const PaymentOrderLine& insurance = order.lines[1];
    // An empty K1, F1 and FT shows the budget codes were not taken from the non-personnel budget
    // line.
    EXPECT_EQ(QStringList({insurance.K1, insurance.F1, insurance.FT}), QStringList({"", "", ""}));
    EXPECT_EQ(QStringList({insurance.E1, insurance.E2, insurance.E3, insurance.E4}),
              QStringList({"63", "02", "01", "06"}));
    EXPECT_EQ(insurance.BORC, sum("EMKESD-IIF(PKAYNO IN (1,5), EMKESD, 0)+DVVIADE+GSSI+MYOI"));

    // One credit line per person with a garnishment, with the person's current account.
    std::vector<std::pair<std::optional<int>, Currency>> garnishments;
    for (std::size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(order.lines[i].TUR, "A");
        EXPECT_EQ(order.lines[i].DUR, "K");
        EXPECT_EQ(order.lines[i].BORC, Currency());
        EXPECT_EQ(order.lines[i].E1, "33");
        garnishments.emplace_back(order.lines[i].CKOD, order.lines[i].ALACAK);
    }
    // One credit per garnished person, in person order, each carrying that person's
    // current-account code.
    EXPECT_EQ(garnishments, (std::vector<std::pair<std::optional<int>, Currency>>{
                                {701, lira(1250.40)}, {702, lira(830.15)}, {703, lira(412.05)}}));

    EXPECT_EQ(order.lines[7].ALACAK, sum("MAAS-ACIKKES"));
    EXPECT_EQ(order.lines[8].BORC, sum("AYTUT"));
    EXPECT_EQ(order.lines[8].DUR, "");

    // The accrual is the two 'T' debit lines. The debit total adds the 830 line. The credit total
    // is deductions plus the cheque.
    const Currency accrual = order.lines[0].BORC + order.lines[1].BORC;
    const Currency deduction = sum("GELVER") + sum("DAMVER") + sum("ICRA");
    const Currency cheque = sum("MAAS-ACIKKES");
    EXPECT_EQ(order.totals, (data::PaymentOrderTotals{accrual, accrual + order.lines[8].BORC, deduction + cheque,
                                                      deduction, cheque}));
    // Recomputing from the lines alone must give the same totals the builder stored.
    EXPECT_EQ(data::orderTotals(order.lines), order.totals);
    EXPECT_EQ(order.header.SAYAD, "AYLIK MEMUR MAAŞLARI");
    EXPECT_EQ(order.header.BKOD5, "07");
    // The fresh fixture stamps no YEVNO on any row, so the journal number is 0.
    EXPECT_EQ(order.journalNumber, 0);
    EXPECT_TRUE(order.budgetLineErrors.empty());
}

TEST_F(PaymentOrderBuild, WithoutTheAccountingLinkEveryLineTakesItsAccountCode) {
    CashFixture& f = *fixture_;
    // With no link, the budget line's codes cannot be read.
    const auto order = data::buildPaymentOrder(f.db(), nullptr, request(1, CashFixture::kUnit));
    ASSERT_FALSE(order.lines.empty());
    const PaymentOrderLine& basic = order.lines[0];
    EXPECT_EQ(QStringList({basic.K1, basic.F1, basic.FT}), QStringList({"", "", ""}));
    // The economic code is taken from the account "630.01.01.01.01": its first segment is cut to
    // "63", then "01", "01", "01".
    EXPECT_EQ(QStringList({basic.E1, basic.E2, basic.E3, basic.E4}), QStringList({"63", "01", "01", "01"}));
    // The line stays tied to its budget line even without the codes.
    EXPECT_EQ(basic.BKAYNO, CashFixture::kBudgetLine);
}

TEST_F(PaymentOrderBuild, SinglePersonNarrowsSumsAndPersonLines) {
    CashFixture& f = *fixture_;
    const auto order = data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit, 1));
    std::vector<std::optional<int>> payees;
    for (const PaymentOrderLine& l : order.lines)
        if (l.HESNO == "333.03.01") payees.push_back(l.CKOD);
    EXPECT_EQ(payees, (std::vector<std::optional<int>>{701}));
    const PaymentOrderLine* cheque = findLine(order.lines, "103.01", "Verilen Çekler Hesabı");
    ASSERT_NE(cheque, nullptr);
    // Person 1 has no open deductions, so the cheque credit is just that person's MAAS.
    EXPECT_EQ(cheque->ALACAK, lira(f.storedSum("IIF(PKOD=1, MAAS, 0)", "1", CashFixture::kUnit)));
}

TEST_F(PaymentOrderBuild, OtherModesReadTheirOwnDefinitions) {
    CashFixture& f = *fixture_;
    // Difference order: the "Ayrı Ayrı" line is one plain line there.
    const auto difference = data::buildPaymentOrder(f.db(), &f.link(), request(2, CashFixture::kUnit));
    // The difference definitions of unit 1 give three lines, one of them the plain garnishment
    // line.
    ASSERT_EQ(difference.lines.size(), 3u);
    EXPECT_EQ(difference.lines[1].ACIK, "İcra Farkı");
    EXPECT_EQ(difference.lines[1].ALACAK, lira(f.storedSum("ICRA", "2", CashFixture::kUnit)));
    // No current account is attached, because the line is not built per person.
    EXPECT_EQ(difference.lines[1].CKOD, std::nullopt);

    // Merged order: the payment unit's 'B' definitions over every regular active unit.
    const auto merged = data::buildPaymentOrder(f.db(), &f.link(), request(8, CashFixture::kPaymentUnit));
    ASSERT_EQ(merged.lines.size(), 3u);
    // The merged debit sums kind '1' over every regular active unit and still gets the budget code
    // 46.
    EXPECT_EQ(merged.lines[0].BORC, lira(f.storedSum("AYTUT+EGOSTUT", "1", 0)));
    EXPECT_EQ(merged.lines[0].K1, "46");
    EXPECT_EQ(merged.lines[2].ALACAK, lira(f.storedSum("MAAS-ACIKKES", "1", 0)));

    // Committee order.
    const auto committee = data::buildPaymentOrder(f.db(), &f.link(), request(4, CashFixture::kCouncilUnit));
    ASSERT_EQ(committee.lines.size(), 3u);
    EXPECT_EQ(committee.totals.accrual, lira(f.storedSum("GELTOP", "4", CashFixture::kCouncilUnit)));
    EXPECT_EQ(committee.totals.cheque, lira(f.storedSum("MAAS", "4", CashFixture::kCouncilUnit)));

    // A unit without definitions of the kind: an empty order.
    EXPECT_TRUE(data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit2)).lines.empty());
}

TEST(PaymentOrderBuildEdits, RefusesAPersonFormulaThatIsNotColumns) {
    // This test edits MEMNAKTAN, so it builds its own fixture instead of sharing one.
    CashFixture f;
    const int rows = data::scalar(f.db(), "SELECT COUNT(*) FROM MEMMAAS").toInt();
    // The four formulas are: one that closes the expression and appends a second statement, a
    // product, a dangling operator, and a word that is refused as a column.
    for (const char* formula : {"ICRA) FROM RDB$DATABASE; DELETE FROM MEMMAAS --", "ICRA*2", "ICRA+", "BORC"}) {
        SCOPED_TRACE(formula);
        {
            // The edit is committed before the build so that the builder's read sees it.
            data::Transaction t(f.db());
            // HARNO 50 is the per-person 333.03.01 line, as the expected message shows.
            data::execSql(f.db(), "UPDATE MEMNAKTAN SET HESAP=? WHERE HARNO=50", {QString::fromLatin1(formula)});
            t.commit();
        }
        try {
            data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit));
            // Reaching this line means the invalid formula was accepted.
            ADD_FAILURE() << "built";
        } catch (const data::DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! 50. satırın (333.03.01) kişi bazında hesap formülü geçersiz: ") +
                                       QString::fromLatin1(formula));
        }
    }
    // The row count is unchanged, so the DELETE in the first formula never ran.
    EXPECT_EQ(data::scalar(f.db(), "SELECT COUNT(*) FROM MEMMAAS").toInt(), rows);
    // A formula of several columns is summed per person.
    {
        data::Transaction t(f.db());
        // A sum of several columns is accepted. KIRA cancels out, so each person's value is still
        // ICRA and the deduction total must not move.
        data::execSql(f.db(), "UPDATE MEMNAKTAN SET HESAP='ICRA + KIRA - KIRA' WHERE HARNO=50");
        t.commit();
    }
    const auto order = data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit));
    EXPECT_EQ(data::orderTotals(order.lines).deduction,
              lira(f.storedSum("GELVER+DAMVER+ICRA", "1", CashFixture::kUnit)));
}

// The merged order's per-person lines come from the rows its sums read: the passive unit's and
// the workers' unit's garnishments (persons 7 and 8) stay out.
TEST(PaymentOrderBuildEdits, MergedPersonLinesOnlyOfRegularActiveUnits) {
    CashFixture f;
    {
        data::Transaction t(f.db());
        data::execSql(f.db(), "UPDATE MEMNAKTAN SET HESAP='ICRA', HESAPDUR='A' WHERE HARNO=320");
        t.commit();
    }
    const auto order = data::buildPaymentOrder(f.db(), &f.link(), request(8, CashFixture::kPaymentUnit));
    std::vector<std::optional<int>> payees;
    Currency garnished;
    for (const PaymentOrderLine& l : order.lines)
        if (l.HESNO == "360.01.01.02") {
            payees.push_back(l.CKOD);
            garnished += l.ALACAK;
        }
    // Person 7 (code 707, passive unit) and the workers' unit's person 8 do not appear, although
    // both have garnishments.
    EXPECT_EQ(payees, (std::vector<std::optional<int>>{701, 702, 703}));
    EXPECT_EQ(garnished, lira(f.storedSum("ICRA", "1", 0)));
    // The deduction total is exactly the sum of these per-person credits.
    EXPECT_EQ(order.totals.deduction, garnished);
}

TEST(PaymentOrderBuildEdits, JournalNumberOfTheOrdersRows) {
    CashFixture f;
    {
        data::Transaction t(f.db());
        // Only unit 1's kind-'1' rows of the month get 42.
        data::execSql(f.db(), "UPDATE MEMMAAS SET YEVNO=42 WHERE TUR='1' AND BKOD=1 AND AY=3 AND YIL='2024'");
        // Every unit's kind-'8' rows get 43.
        data::execSql(f.db(), "UPDATE MEMMAAS SET YEVNO=43 WHERE TUR='8' AND AY=3 AND YIL='2024'");
        t.commit();
    }
    EXPECT_EQ(data::buildPaymentOrder(f.db(), nullptr, request(1, CashFixture::kUnit)).journalNumber, 42);
    // Unit 2's kind-'1' rows were not stamped.
    EXPECT_EQ(data::readJournalNumber(f.db(), request(1, CashFixture::kUnit2)), 0);
    // Mode 2 reads kind '2', which was not stamped.
    EXPECT_EQ(data::readJournalNumber(f.db(), request(2, CashFixture::kUnit)), 0);
    // Mode 9 with unit 0 reads the kind-'8' rows of every unit.
    EXPECT_EQ(data::readJournalNumber(f.db(), request(9, 0)), 43);
    // The merged order reads kind '1' over the regular units: unit 1 has 42 and unit 2 has none,
    // and the result is 42.
    EXPECT_EQ(data::readJournalNumber(f.db(), request(8, CashFixture::kPaymentUnit)), 42);
}

// --- totals and work rows ---

PaymentOrderLine line(const char* tur, const char* dur, double borc, double alacak) {
    // The account is fixed, so only the type, class and amounts vary between the lines of these
    // tests.
    PaymentOrderLine l;
    l.HESNO = "100.01";
    l.TUR = tur;
    l.DUR = dur;
    l.BORC = lira(borc);
    l.ALACAK = lira(alacak);
    return l;
}

TEST(PaymentOrderTotals, BuildAndRecalculation) {
    const std::vector<PaymentOrderLine> lines = {
        line("B", "T", 1000.10, 0), line("B", "", 200.20, 0), line("A", "K", 0, 300.30),
        line("A", "C", 0, 600.60),  line("A", "", 0, 50.05),  line("B", "K", 7, 0),
    };
    // Accrual 1000.10 is the one B/T line. Debit 1207.30 = 1000.10 + 200.20 + 7, every 'B' line.
    // Credit 950.95 = 300.30 + 600.60 + 50.05, every 'A' line. Deduction 300.30 is A/K and cheque
    // 600.60 is A/C. After recalculation, debit 200.20 and deduction 200.20 − 600.60 = −400.40.
    EXPECT_EQ(data::orderTotals(lines),
              (data::PaymentOrderTotals{lira(1000.10), lira(1207.30), lira(950.95), lira(300.30), lira(600.60)}));
    // Debit: 'B' lines without a class; deduction: debit − cheque; the accrual stays.
    EXPECT_EQ(data::recalculatedTotals(lines, lira(999)),
              (data::PaymentOrderTotals{lira(999), lira(200.20), lira(950.95), lira(200.20 - 600.60), lira(600.60)}));
}

TEST(PaymentOrderWorkRows, EachUserSeesOnlyHisOwnRows) {
    // Work rows are written, so the test needs a fixture of its own.
    CashFixture f;
    // A second connection under its own name to the same main file stands for a second user.
    data::Database second(QStringLiteral("cash-second-user"));
    second.open(f.mainFile(), {});
    const auto order = data::buildPaymentOrder(f.db(), &f.link(), request(1, CashFixture::kUnit));
    const std::vector<PaymentOrderLine> other = {line("B", "T", 12.34, 0), line("A", "C", 0, 12.34)};

    // Rows are written under user number 1 and user number 2, each through its own connection.
    data::writeWorkRows(f.db(), 1, order.lines);
    data::writeWorkRows(second.db(), 2, other);
    // Reading back must give the lines exactly as written.
    EXPECT_EQ(data::readWorkRows(f.db(), 1), order.lines);
    EXPECT_EQ(data::readWorkRows(second.db(), 2), other);
    // Writing again replaces only the writer's rows.
    data::writeWorkRows(second.db(), 2, {other[0]});
    EXPECT_EQ(data::readWorkRows(f.db(), 1), order.lines);
    data::clearWorkRows(f.db(), 1);
    // Rows belong to the user number, not to the connection: user 1's cleared rows are empty
    // through the second connection as well.
    EXPECT_TRUE(data::readWorkRows(second.db(), 1).empty());
    EXPECT_EQ(data::readWorkRows(f.db(), 2), (std::vector<PaymentOrderLine>{other[0]}));
    // The second connection is closed before the fixture and its files go away.
    second.close();
}

}  // namespace
}  // namespace bordro::testing
