// The windows of this folder (the bank and pension files and the yearly pension records), registered by name.
#include "app/shell/windows.h"
#include "app/exports/pensionwindows.h"

namespace bordro::app {

void registerExportWindows() {
    registerPensionWindows();
}

}  // namespace bordro::app
