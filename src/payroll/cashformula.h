// The arithmetic of the payment order: the names a cash definition's formula may use, the
// evaluation of a formula over the sums of the selected payroll rows (DORTISLEM), the split of a
// budget code into its two-character parts (KODCOZ), and the parse of a per-person formula into
// MEMMAAS columns from a fixed list. Standard library only.
#pragma once

#include "core/currency.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bordro::payroll {

// The value of every name of an order, as the payroll rows' sums give them. A name that is not
// in the map counts 0.
using CashNameValues = std::map<std::string, Currency, std::less<>>;

// The names the formula builder offers, in its order (AYTUT, EKGOST, AILEYRD, ... GELVERKES,
// DAMVERKES).
const std::vector<std::string_view>& cashFormulaNames();

// DORTISLEM: the formula's names joined by '+' and '-', strictly left to right. Names are compared
// exactly (case and blanks count); an unknown name and an empty term count 0; a trailing operator
// is ignored.
Currency DORTISLEM(std::string_view formula, const CashNameValues& values);

// KODCOZ: the parts of a code at its dots (text after a fourth dot dropped; no dot: all part 1),
// each cut to two characters.
std::array<std::string, 4> KODCOZ(std::string_view code);

// One term of a per-person formula: a MEMMAAS amount column and its sign.
struct PersonFormulaTerm {
    int sign = 1;  // +1 or -1
    std::string column;
    bool operator==(const PersonFormulaTerm&) const = default;
};

// The MEMMAAS amount columns a per-person formula may name.
const std::vector<std::string_view>& personFormulaColumns();

// The terms of a per-person ("Ayrı Ayrı") formula: column names of personFormulaColumns() joined by
// '+' and '-' (blanks around a name are allowed, a leading sign too). Nothing when the text has
// anything else (an unknown name, an empty term, another character): such a formula is refused.
std::optional<std::vector<PersonFormulaTerm>> parsePersonFormula(std::string_view formula);

}  // namespace bordro::payroll
