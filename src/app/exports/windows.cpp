// The windows of this folder (the bank and pension files and the yearly pension records), registered by name.
#include "app/exports/banklistwindow.h"
#include "app/shell/windows.h"
#include "app/exports/pensionwindows.h"
#include "app/users/logindialog.h"

namespace bordro::app {

void registerExportWindows() {
    registerPensionWindows();
    // TFRMBNLIST, "Banka Maaş Dosyası" (modal). Arguments: "AY" the month to start on (default: the
    // run's payroll month).
    registerWindow("TFRMBNLIST", [](const WindowContext& context, const WindowRequest& request) {
        TFRMBNLIST window(context, request.arguments.value("AY").toInt());
        window.exec();
        if (request.done) request.done({});
    });
    // TFRMMSIFRE, "Şifre Giriş" (modal). Arguments: "MAIL" the address shown. Hands back "ONAY"
    // (true when confirmed) and "PAROLA" (the typed password, at most 15 characters).
    registerWindow("TFRMMSIFRE", [](const WindowContext& context, const WindowRequest& request) {
        TFRMMSIFRE prompt(request.arguments.value("MAIL").toString(), context.parent);
        const bool confirmed = prompt.exec() == QDialog::Accepted;
        if (request.done) request.done({{"ONAY", confirmed}, {"PAROLA", confirmed ? prompt.password() : QString()}});
    });
}

}  // namespace bordro::app
