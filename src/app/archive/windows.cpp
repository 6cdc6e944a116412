// The windows of this folder (the archive of stored payrolls, one person's past months, the tax
// bases), registered by name.
#include "app/shell/windows.h"

#include "app/archive/tfrmeskibil.h"
#include "app/archive/tfrmmatrah.h"

namespace bordro::app {

void registerArchiveWindows() {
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
