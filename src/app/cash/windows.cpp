// The windows of this folder (the payment order, the cash definitions, the formula builder, the
// budget-line list), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerCashWindows() {}

}  // namespace bordro::app
