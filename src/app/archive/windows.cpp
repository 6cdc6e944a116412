// The windows of this folder (the archive of stored payrolls, one person's past months, the tax
// bases), registered by name.
#include "app/shell/windows.h"

#include "app/archive/tfrmarsiv.h"
#include "app/archive/tfrmeskibil.h"
#include "app/archive/tfrmmatrah.h"

namespace bordro::app {

void registerArchiveWindows() {
    // TFRMARSIV: the archive of stored payrolls, a child window of the workspace (one copy, brought
    // forward when opened again). Arguments: "BKOD" (optional) the unit to start on; without it the
    // institution's active unit.
    registerWindow("TFRMARSIV", [](const WindowContext& context, const WindowRequest& request) {
        const int BKOD = request.arguments.value("BKOD").toInt();
        showChildWindow(context, new TFRMARSIV(context, BKOD != 0 ? std::optional<int>(BKOD) : std::nullopt));
    });

    // TFRMESKIBIL: one person's stored rows of a year (modal). Arguments: "PKAYNO" the person shown
    // first, "BKOD" the unit whose persons the navigator steps through. `done` receives {} on closing.
    registerWindow("TFRMESKIBIL", [](const WindowContext& context, const WindowRequest& request) {
        TFRMESKIBIL window(context, request.arguments.value("PKAYNO").toInt(), request.arguments.value("BKOD").toInt());
        window.exec();
        if (request.done) request.done({});
    });

    // TFRMMATRAH: one person's tax and contribution bases of the working year (modal). Arguments:
    // "PKAYNO" the person, "BKOD" and "PKOD" the unit and card of the base rows "Ekle" enters (the
    // person's card of the unit when "PKOD" is left out). `done` receives {} on closing.
    registerWindow("TFRMMATRAH", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& a = request.arguments;
        TFRMMATRAH window(context, a.value("PKAYNO").toInt(), a.value("BKOD").toInt(), a.value("PKOD").toInt());
        window.exec();
        if (request.done) request.done({});
    });
}

}  // namespace bordro::app
