// The windows of this folder (the payment order, the cash definitions, the formula builder, the
// budget-line list), registered by name.
#include "app/cash/tfrmnakit.h"
#include "app/shell/windows.h"

#include "app/cash/tfrmbutbul.h"
#include "app/cash/tfrmnakheso.h"
#include "app/cash/tfrmnaktnm.h"

namespace bordro::app {

void registerCashWindows() {
    // TFRMNAKTNM: the cash definitions of a unit (modal). Arguments: "MODE" 1 (the kind '1', "Nakit
    // Bilgileri" of the units window) or 8 (the merged kind 'B', "Birleşik Nakit"), "BKOD" the
    // unit. `done` receives {} on closing.
    registerWindow("TFRMNAKTNM", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& a = request.arguments;
        TFRMNAKTNM window(context, a.value("MODE", 1).toInt(), a.value("BKOD").toInt());
        window.exec();
        if (request.done) request.done({});
    });

    // TFRMNAKHESO: the formula builder of a cash-definition line (modal). Arguments: "HESAP" the
    // formula to start from. `done` receives {"HESAP": the formula} after "Kayıt", {} after "İptal".
    registerWindow("TFRMNAKHESO", [](const WindowContext& context, const WindowRequest& request) {
        TFRMNAKHESO window(request.arguments.value("HESAP").toString(), context.parent);
        const bool saved = window.exec() == QDialog::Accepted;
        if (request.done) request.done(saved ? QVariantMap{{"HESAP", window.formula()}} : QVariantMap{});
    });

    // TFRMBUTBUL: the expense budget lines of the working year (modal). Arguments: "MODE" 1 to
    // choose a line (0 only lists), "KKOD" the institutional code listed (the budget prefix, a dot
    // and the accounting unit). `done` receives {"KAYNO": the line's record number, "ACIK": its
    // economic code's description} after a double-click, {} after "ESC-Çıkış".
    registerWindow("TFRMBUTBUL", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& a = request.arguments;
        TFRMBUTBUL window(context, a.value("MODE", 1).toInt(), a.value("KKOD").toString());
        window.exec();
        if (!request.done) return;
        if (const auto& line = window.chosen())
            request.done({{"KAYNO", line->KAYNO}, {"ACIK", line->ACIK}});
        else
            request.done({});
    });

    // TFRMNAKIT, the payment order window, modal. Arguments:
    //   MODE   the order's mode, 1..9 (1 monthly, 2 difference, 3..7 special payrolls, 8 every unit,
    //          9 inflation difference);
    //   AY     the payroll month (1..12; the run's month when missing);
    //   AYADI  the month's name shown in "Hesap Ayı";
    //   BKOD   the unit (in mode 8 the payment unit MODEMEBKOD; 0 in modes 2 and 9: every unit);
    //   PKOD   mode 1 "Tek Kişi" only: the person's code within the unit.
    // A window whose order could not be built (the reason told) is not shown.
    registerWindow("TFRMNAKIT", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& args = request.arguments;
        TFRMNAKIT::Arguments a;
        a.mode = args.value("MODE", 1).toInt();
        a.month = args.value("AY", context.run.month).toInt();
        a.monthName = args.value("AYADI").toString();
        a.unit = args.value("BKOD").toInt();
        if (args.contains("PKOD")) a.person = args.value("PKOD").toInt();
        TFRMNAKIT window(context, a, context.parent);
        if (window.built()) window.exec();
    });
}

}  // namespace bordro::app
