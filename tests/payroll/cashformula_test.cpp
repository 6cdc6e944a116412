#include "payroll/cashformula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace bordro::payroll {
namespace {

Currency lira(std::int64_t value) { return Currency::fromLira(value); }

// The values every evaluation case below reads.
const CashNameValues& values() {
    static const CashNameValues v = {
        {"AYTUT", lira(1000)}, {"EKGOST", lira(200)}, {"GIRIS", lira(50)},
        {"KIRA", lira(7)},     {"MAAS", Currency::fromText("1234,5678")}};
    return v;
}

TEST(DORTISLEM, EvaluatesStrictlyLeftToRight)
{
    struct Case {
        const char* formula;
        Currency expected;
    };
    const Case cases[] = {
        {"AYTUT", lira(1000)},
        {"AYTUT+EKGOST-GIRIS", lira(1150)},          // (1000 + 200) − 50
        {"AYTUT-EKGOST+GIRIS", lira(850)},           // (1000 − 200) + 50, not 1000 − 250
        {"AYTUT-EKGOST-GIRIS", lira(750)},
        {"-AYTUT", lira(-1000)},                     // a leading operator subtracts from 0
        {"+AYTUT", lira(1000)},
        {"AYTUT+", lira(1000)},                      // a trailing operator is ignored
        {"AYTUT-", lira(1000)},
        {"AYTUT++EKGOST", lira(1200)},               // two operators in a row: an empty term
        {"AYTUT-+EKGOST", lira(1200)},               // '-' applied to the empty term, then '+'
        {"AYTUT+-EKGOST", lira(800)},
        {"MAAS+KIRA", Currency::fromText("1241,5678")},  // every 0.0001 kept
        {"", Currency()},
        {"+", Currency()},
        {"-", Currency()},
        {"AYTUT+EKGOR", lira(1000)},                 // a name that has no value counts 0
        {"AYTUT ", Currency()},                      // a blank belongs to the name: not a name
        {"AYTUT +EKGOST", lira(200)},
        {" AYTUT", Currency()},
        {"aytut+EKGOST", lira(200)},                 // letter case counts
        {"AYTUT*2", Currency()},                     // no other operators: all one unknown name
        {"AYTUT+2", lira(1000)},                     // no numbers: "2" is an unknown name
        {"(AYTUT)", Currency()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DORTISLEM(c.formula, values()), c.expected) << '"' << c.formula << '"';
}

TEST(KODCOZ, SplitsAtTheDotsIntoTwoCharacterParts)
{
    using Parts = std::array<std::string, 4>;
    struct Case {
        const char* code;
        Parts expected;
    };
    const Case cases[] = {
        {"01.1.1.01", {"01", "1", "1", "01"}},
        {"630.01.01.01.01", {"63", "01", "01", "01"}},       // 630 cut to two; the fifth part dropped
        {"46.01.31.02", {"46", "01", "31", "02"}},
        {"01.1.1.01.02.03", {"01", "1", "1", "01"}},         // five dots: everything after the fourth dropped
        {"360.01.01", {"36", "01", "01", ""}},
        {"103", {"10", "", "", ""}},                          // no dot: all part 1
        {"1", {"1", "", "", ""}},
        {"", {"", "", "", ""}},
        {"01..02", {"01", "", "02", ""}},
        {"12.345.6789.0123", {"12", "34", "67", "01"}},      // three dots: part 4 is the rest, cut
        {"Ğİ.Şx", {"Ğİ", "Şx", "", ""}},                      // two characters, not two bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(KODCOZ(c.code), c.expected) << '"' << c.code << '"';
}

TEST(CashFormulaNames, BuilderListInItsOrder)
{
    const auto& names = cashFormulaNames();
    ASSERT_EQ(names.size(), 65u);
    EXPECT_EQ(names.front(), "AYTUT");
    EXPECT_EQ(names[1], "EKGOST");
    EXPECT_EQ(names[2], "AILEYRD");
    EXPECT_EQ(names[36], "YEMEK");
    EXPECT_EQ(names[37], "KAZ1");
    EXPECT_EQ(names[46], "KAZ10");
    EXPECT_EQ(names[names.size() - 2], "GELVERKES");
    EXPECT_EQ(names.back(), "DAMVERKES");
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "a name twice";
}

TEST(PersonFormula, AcceptsColumnsJoinedBySigns)
{
    using Terms = std::vector<PersonFormulaTerm>;
    struct Case {
        const char* formula;
        Terms expected;
    };
    const Case cases[] = {
        {"ICRA", {{1, "ICRA"}}},
        {"ICRA+KIRA", {{1, "ICRA"}, {1, "KIRA"}}},
        {"ICRA-KIRA+KES1", {{1, "ICRA"}, {-1, "KIRA"}, {1, "KES1"}}},
        {" ICRA + KIRA ", {{1, "ICRA"}, {1, "KIRA"}}},
        {"-ICRA", {{-1, "ICRA"}}},
        {"+ ICRA", {{1, "ICRA"}}},
        {"\tKES5-DAMVERKES", {{1, "KES5"}, {-1, "DAMVERKES"}}},
    };
    for (const Case& c : cases) {
        const auto terms = parsePersonFormula(c.formula);
        ASSERT_TRUE(terms.has_value()) << '"' << c.formula << '"';
        EXPECT_EQ(*terms, c.expected) << '"' << c.formula << '"';
    }
}

TEST(PersonFormula, RefusesAnythingElse)
{
    const char* refused[] = {
        "",
        "   ",
        "ICRA;DELETE FROM MEMMAAS",
        "ICRA*2",
        "ICRA+(KIRA)",
        "ICRA+1",
        "1",
        "icra",
        "ICRA++KIRA",
        "ICRA+",
        "--ICRA",
        "ICRA KIRA",
        "ICRA+'KIRA'",
        "ICRA/*x*/",
        "ICRA OR 1=1",
        "SELECT",
        "AYTUT+EKGOST",      // EKGOST is an order name, not a column
        "YEVNO",             // bookkeeping columns are no amounts
        "ODENO",
        "PKAYNO",
        "M.ICRA",
        "ICRA\n",
    };
    for (const char* formula : refused)
        EXPECT_FALSE(parsePersonFormula(formula).has_value()) << '"' << formula << '"';
}

TEST(PersonFormula, ColumnsAreAmountColumnsOnly)
{
    const auto& columns = personFormulaColumns();
    for (const char* column : {"ICRA", "KIRA", "MAAS", "AYTUT", "KES1", "KAZ10", "GELVERKES", "YEMEK", "ACIKKES"})
        EXPECT_NE(std::find(columns.begin(), columns.end(), column), columns.end()) << column;
    for (const char* column : {"YEVNO", "ODENO", "ODETAR", "PKAYNO", "BKOD", "AY", "YIL", "TUR", "KAZA1", "VEROR"})
        EXPECT_EQ(std::find(columns.begin(), columns.end(), column), columns.end()) << column;
    for (const auto column : columns)  // a column name is always safe to place into a statement
        EXPECT_TRUE(std::all_of(column.begin(), column.end(),
                                [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
            << column;
}

}  // namespace
}  // namespace bordro::payroll
