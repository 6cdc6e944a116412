// The windows of this folder (the archive of stored payrolls, one person's past months, the tax
// bases), registered by name.
#include "app/shell/windows.h"

namespace bordro::app {

void registerArchiveWindows() {}

}  // namespace bordro::app
