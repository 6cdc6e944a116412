#include "payroll/cashformula.h"

#include <stdexcept>

namespace bordro::payroll {

namespace {
[[noreturn]] void notReady() { throw std::logic_error("Bu işlem henüz hazır değil."); }
}  // namespace

const std::vector<std::string_view>& cashFormulaNames() { notReady(); }
Currency DORTISLEM(std::string_view, const CashNameValues&) { notReady(); }
std::array<std::string, 4> KODCOZ(std::string_view) { notReady(); }
const std::vector<std::string_view>& personFormulaColumns() { notReady(); }
std::optional<std::vector<PersonFormulaTerm>> parsePersonFormula(std::string_view) { notReady(); }

}  // namespace bordro::payroll
