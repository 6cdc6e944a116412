// The windows of this folder (the payment order, the cash definitions, the formula builder, the
// budget-line list), registered by name.
#include "app/cash/tfrmnakit.h"
#include "app/shell/windows.h"

namespace bordro::app {

void registerCashWindows() {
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
