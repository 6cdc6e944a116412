// The pension windows in the table of windows, with the arguments each one is opened with.
#include "app/exports/pensionwindows.h"

#include "app/shell/asker.h"

namespace bordro::app {
namespace {

// Shows a modal window over the context's parent and reports its end to `done` (no values).
template <class Window>
void runModal(Window& window, const WindowRequest& request) {
    window.exec();
    if (request.done) request.done({});
}

}  // namespace

void registerPensionWindows() {
    // TFRMEKLIST: no arguments; the month starts at the run's month, the year is the working year.
    registerWindow("TFRMEKLIST", [](const WindowContext& context, const WindowRequest& request) {
        TFRMEKLIST window(context, context.parent);
        runModal(window, request);
    });
    // TFRMEKPERDUZ: PKAYNO (the person), YIL and AY (the list's year and month, whose archived rows
    // are corrected with the card). `done` is called when the window closes.
    registerWindow("TFRMEKPERDUZ", [](const WindowContext& context, const WindowRequest& request) {
        const QString year = request.arguments.value("YIL", context.run.workingYear).toString();
        const int month = request.arguments.value("AY", context.run.month).toInt();
        TFRMEKPERDUZ window(context, request.arguments.value("PKAYNO").toInt(), year, month, context.parent);
        runModal(window, request);
    });
    // TFRMEMKES: no arguments; the records of the working year.
    registerWindow("TFRMEMKES", [](const WindowContext& context, const WindowRequest& request) {
        TFRMEMKES window(context, context.parent);
        runModal(window, request);
    });
    // TFRMEKIHR: no arguments; the sums of the run's month of the working year.
    registerWindow("TFRMEKIHR", [](const WindowContext& context, const WindowRequest& request) {
        TFRMEKIHR window(context, context.parent);
        runModal(window, request);
    });
    // TFRMEKBIR: BKOD, the unit selected in the units window (required).
    registerWindow("TFRMEKBIR", [](const WindowContext& context, const WindowRequest& request) {
        bool ok = false;
        const int unit = request.arguments.value("BKOD").toInt(&ok);
        if (!ok || unit <= 0) {
            if (context.asker) context.asker->inform(context.parent, QStringLiteral("DİKKAT! Önce bir birim seçiniz."));
            return;
        }
        TFRMEKBIR window(context, unit, context.parent);
        runModal(window, request);
    });
}

}  // namespace bordro::app
