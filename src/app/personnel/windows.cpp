// The windows of this folder (the personnel list, payroll cards, civil registry and children), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerPersonnelWindows() {}

}  // namespace bordro::app
