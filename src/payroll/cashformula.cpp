#include "payroll/cashformula.h"

#include <algorithm>

namespace bordro::payroll {

const std::vector<std::string_view>& cashFormulaNames() {
    static const std::vector<std::string_view> names = {
        "AYTUT",   "EKGOST",  "AILEYRD", "COCYRD",    "ARTIS1",    "ARTIS2", "GIRIS",   "TERFI",   "TABAN",
        "KIDEM",   "YANOD",   "FAZMES",  "OHT",       "LOJTAZ",    "EKTAZ",  "DILTAZ",  "DIGTAZ",  "EMKESD",
        "EMKESM",  "GELIR",   "INDIRIM", "OZIND",     "HIZBOR",    "GELVER", "DAMVER",  "KEFALET", "KIRA",
        "ICRA",    "SEN1",    "SEN2",    "SEN3",      "OZELKES",   "KESTOP", "MAAS",    "VIADE",   "DVERVIADE",
        "YEMEK",   "KAZ1",    "KAZ2",    "KAZ3",      "KAZ4",      "KAZ5",   "KAZ6",    "KAZ7",    "KAZ8",
        "KAZ9",    "KAZ10",   "MYOI",    "MYOP",      "GSSI",      "GSSP",   "KES1",    "KES2",    "KES3",
        "KES4",    "KES5",    "BES",     "EKFARK",    "EKOD",      "GELTOP", "TUTAR",   "NET",     "ACIKKES",
        "GELVERKES", "DAMVERKES"};
    return names;
}

namespace {

Currency nameValue(std::string_view name, const CashNameValues& values) {
    const auto it = values.find(name);
    return it == values.end() ? Currency() : it->second;
}

bool isOperator(char c) { return c == '+' || c == '-'; }

}  // namespace

Currency DORTISLEM(std::string_view formula, const CashNameValues& values) {
    // The text is a chain term op term op ... evaluated strictly from the left. Every term is
    // looked up as it stands (no trimming); an empty term (a leading operator, two operators in a
    // row, a trailing one) finds nothing and counts 0.
    Currency result;
    char pending = '+';
    std::size_t start = 0;
    for (;;) {
        const auto it = std::find_if(formula.begin() + static_cast<std::ptrdiff_t>(start), formula.end(), isOperator);
        const std::size_t end = static_cast<std::size_t>(it - formula.begin());
        const Currency term = nameValue(formula.substr(start, end - start), values);
        if (pending == '+')
            result += term;
        else
            result -= term;
        if (it == formula.end())
            break;
        pending = *it;
        start = end + 1;
    }
    return result;
}

namespace {

// The first `count` characters of a UTF-8 text (a code point is never split).
std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t taken = 0; pos < text.size() && taken < count; ++taken) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return std::string(text.substr(0, pos));
}

}  // namespace

std::array<std::string, 4> KODCOZ(std::string_view code) {
    std::array<std::string, 4> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = code.find('.', start);
        const std::string_view part = code.substr(start, dot == std::string_view::npos ? code.npos : dot - start);
        parts[i] = firstCharacters(part, 2);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

const std::vector<std::string_view>& personFormulaColumns() {
    // Every amount column of MEMMAAS. Left out: the keys, the text columns, the bookkeeping
    // columns of the voucher and the payment (YEVNO, ODENO, ODETAR), the tax rates (VEROR,
    // VEROR1) and the meeting count (OTURUM), none of which is an amount a person is paid or owes.
    static const std::vector<std::string_view> columns = {
        "AYTUT",  "EGOSTUT", "TABAY",   "KIDAY",   "YANOD",     "OZHIZTAZ",  "EKODTUT", "FAZMES", "LOJTAZ",
        "EKTAZ",  "DILTAZ",  "DIGTAZ",  "AILEYRD", "COCYRD",    "COCYRD1",   "ARTIS",   "TERFAR", "KAZ1",
        "KAZ2",   "KAZ3",    "KAZ4",    "KAZ5",    "KAZ6",      "KAZ7",      "KAZ8",    "KAZ9",   "KAZ10",
        "GELTOP", "EKMAT",   "EMKESM",  "EMKESD",  "DVVIADE",   "GSSMAT",    "MYOI",    "MYOP",   "GSSI",
        "GSSP",   "VERMAT",  "GELVER",  "DVMAT",   "DAMVER",    "VIADE",     "INDIRIM", "OZIN",   "HIZBOR",
        "ICRA",   "KIRA",    "PCEZA",   "KES1",    "KES2",      "KES3",      "KES4",    "KES5",   "OZELKES",
        "SEN1",   "SEN2",    "SEN3",    "KEFALET", "BES",       "KESTOP",    "MAAS",    "ACIKKES", "OTRUCR",
        "EKFARK", "AGIMAT",  "PEKFARK", "VERMAT1", "GELVER1",   "DAMVER1",   "DVMAT1",  "GELVERKES",
        "DAMVERKES", "YEMEK"};
    return columns;
}

std::optional<std::vector<PersonFormulaTerm>> parsePersonFormula(std::string_view formula) {
    const auto& columns = personFormulaColumns();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::vector<PersonFormulaTerm> terms;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < formula.size() && isBlank(formula[pos]))
            ++pos;
    };

    int sign = 1;
    skipBlanks();
    if (pos < formula.size() && isOperator(formula[pos])) {  // a leading sign
        sign = formula[pos] == '-' ? -1 : 1;
        ++pos;
    }
    for (;;) {
        skipBlanks();
        std::size_t end = pos;
        while (end < formula.size() && !isOperator(formula[end]) && !isBlank(formula[end]))
            ++end;
        const std::string_view name = formula.substr(pos, end - pos);
        if (std::find(columns.begin(), columns.end(), name) == columns.end())
            return std::nullopt;  // an empty term, an unknown name or any other character
        terms.push_back({sign, std::string(name)});
        pos = end;
        skipBlanks();
        if (pos == formula.size())
            return terms;
        if (!isOperator(formula[pos]))
            return std::nullopt;  // two names side by side ("ICRA KIRA")
        sign = formula[pos] == '-' ? -1 : 1;
        ++pos;
    }
}

}  // namespace bordro::payroll
