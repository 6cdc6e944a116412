// The windows of this folder (the monthly payroll, the calculator and the single-person statement), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerPayrollWindows() {}

}  // namespace bordro::app
