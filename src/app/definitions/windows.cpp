// The windows of this folder (rates, indicator tables, units, kinds, unions and the general settings), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerDefinitionWindows() {}

}  // namespace bordro::app
