// The windows of this folder (the bank and pension files and the yearly pension records), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerExportWindows() {}

}  // namespace bordro::app
