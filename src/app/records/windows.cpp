// The windows of this folder (garnishments, service debts, leave, promotions and deduction lists), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerRecordWindows() {}

}  // namespace bordro::app
