// The windows of this folder (the archive of stored payrolls, one person's past months, the tax
// bases), registered by name.
#include "app/archive/tfrmarsiv.h"
#include "app/shell/windows.h"

namespace bordro::app {

void registerArchiveWindows() {
    // TFRMARSIV: the archive of stored payrolls, a child window of the workspace (one copy, brought
    // forward when opened again). Arguments: "BKOD" (optional) the unit to start on; without it the
    // institution's active unit.
    registerWindow("TFRMARSIV", [](const WindowContext& context, const WindowRequest& request) {
        const int BKOD = request.arguments.value("BKOD").toInt();
        showChildWindow(context, new TFRMARSIV(context, BKOD != 0 ? std::optional<int>(BKOD) : std::nullopt));
    });
}

}  // namespace bordro::app
