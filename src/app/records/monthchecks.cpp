/*
 * Runs the start-of-month checks for an opening window. Each check counts matching cards through
 * the data layer and asks through the context's Asker only when the count is positive. A database
 * failure is shown rather than passed on, so the opening window carries on. runPromotionChecks
 * calls the checks in order: promotions first, which may open the promotion window, then the paid
 * differences, which are cleared only after a yes.
 */
#include "app/records/monthchecks.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/promotions.h"

namespace bordro::app {
namespace {

// Uses the run's working year when it reads as a positive number, else the year of the context's
// today; "2023" gives 2023, while "" or "0" falls back to today's year.
int workingYearOf(const WindowContext& context) {
    bool ok = false;
    const int year = context.run.workingYear.toInt(&ok);
    return ok && year > 0 ? year : context.today.year();
}

}  // namespace

int TERKONTROL(const WindowContext& context, int BKOD) {
    try {
        // The pay period is built from the run's month and the working year, not from today's
        // date.
        const int due = data::countDuePromotions(*context.session, BKOD,
                                                 data::payPeriod(context.run.month, workingYearOf(context)));
        // A count of zero, a "no" answer and a failure all return 0.
        if (due > 0 && context.asker->confirm(context.parent, kPromotionsDueQuestion)) return 1;
    } catch (const data::DataError& e) {
        showDataError(*context.asker, context.parent, e);
    }
    return 0;
}

int ARTISKONTROL(const WindowContext& context) {
    try {
        const int paid =
            data::countPaidDifferences(*context.session, data::lastMonthOf(context.run.month, workingYearOf(context)));
        if (paid > 0 && context.asker->confirm(context.parent, kPaidDifferencesQuestion)) return 1;
    } catch (const data::DataError& e) {
        showDataError(*context.asker, context.parent, e);
    }
    return 0;
}

void ARTISSIL(const WindowContext& context) {
    try {
        data::clearPaidDifferences(*context.session, data::lastMonthOf(context.run.month, workingYearOf(context)));
        context.asker->inform(context.parent, kDifferencesClearedMessage);
    } catch (const data::DataError& e) {
        showDataError(*context.asker, context.parent, e);
    }
}

void runPromotionChecks(const WindowContext& context, int BKOD) {
    // Any FORM other than exactly "E" skips both checks.
    if (context.run.institution.FORM != QLatin1String("E")) return;
    if (TERKONTROL(context, BKOD) == 1) openWindow(context, WindowRequest{"TFRMTERFI", {{"BKOD", BKOD}}, {}});
    // Runs whatever TERKONTROL returned, so the paid differences are checked even after the
    // promotion window was opened.
    if (ARTISKONTROL(context) == 1) ARTISSIL(context);
}

}  // namespace bordro::app
