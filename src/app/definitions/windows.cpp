// The windows of this folder (rates, indicator tables, units, kinds, unions and the general settings), registered by name.
#include "app/shell/windows.h"

#include "app/definitions/codetables.h"
#include "app/definitions/indicators.h"
#include "app/definitions/ratewindows.h"
#include "app/definitions/settingswindow.h"
#include "app/definitions/units.h"

namespace bordro::app {

namespace {

// Runs a modal window of this folder over the main window.
template <class Window>
void runModal(const WindowContext& context, const WindowRequest& request) {
    Window window(context, context.parent);
    window.exec();
    if (request.done) request.done({});
}

}  // namespace

void registerDefinitionWindows() {
    // TFRMKANTAN, TFRMVERTAN: the legal and the tax rates of a period; no arguments. They open on
    // the working year and the run's half-year.
    registerWindow("TFRMKANTAN", runModal<TFRMKANTAN>);
    registerWindow("TFRMVERTAN", runModal<TFRMVERTAN>);
    // TFRMBIRKES (titles, special deduction kinds, earnings kinds), TFRMSEN (unions) and
    // TFRMBESFIRMA (private-pension firms); no arguments.
    registerWindow("TFRMBIRKES", runModal<TFRMBIRKES>);
    registerWindow("TFRMSEN", runModal<TFRMSEN>);
    registerWindow("TFRMBESFIRMA", runModal<TFRMBESFIRMA>);
    // TFRMGOSTAN: the indicator tables; no arguments.
    registerWindow("TFRMGOSTAN", runModal<TFRMGOSTAN>);
    // TFRMGOS: the grade picker of the payroll card and the promotion list. The arguments and the
    // columns handed to `done` are listed at the class in indicators.h: MODE (1 salary grade,
    // 2 pension grade, 3 promotion row), the row's GOS, EGOS, SNFKOD, SNFALTKOD, YENI, BKOD and,
    // for mode 3, DER, CGOS, KIDEM. `done` is called only when something was picked, with the
    // MEMBORBIL columns to write (KAD, DER, GOS, TFA, GF, EGOS, LTAZ, OHT / MKAD, MDER, MGOS, MEGOS /
    // KIDEM).
    registerWindow("TFRMGOS", [](const WindowContext& context, const WindowRequest& request) {
        TFRMGOS picker(context, request.arguments, context.parent);
        if (picker.exec() == QDialog::Accepted && request.done) request.done(picker.result());
    });
    // TFRMGENTAN: the general settings; no arguments. `done` receives {"TANIMOKU": true}: the
    // caller re-reads the institution settings and the folders the window stored.
    registerWindow("TFRMGENTAN", [](const WindowContext& context, const WindowRequest& request) {
        TFRMGENTAN window(context, context.parent);
        window.exec();
        if (request.done) request.done({{"TANIMOKU", true}});
    });
    // TFRMKURTAN: the units; no arguments. `done` receives {"BKOD": the unit current when the
    // window closed} (the run's current unit of the cash definitions).
    registerWindow("TFRMKURTAN", [](const WindowContext& context, const WindowRequest& request) {
        TFRMKURTAN window(context, context.parent);
        window.exec();
        if (request.done) request.done({{"BKOD", window.currentUnit()}});
    });
}

}  // namespace bordro::app
