// The windows of this folder (the monthly, difference and special payrolls, the calculator, the
// summary, the single-person statement, the tax-refund list and the payroll lists), registered by
// name.
#include "app/payroll/tfrmasgind.h"
#include "app/payroll/tfrmekbord.h"
#include "app/payroll/tfrmliste.h"
#include "app/payroll/tfrmmbor.h"
#include "app/payroll/tfrmmfark.h"
#include "app/payroll/tfrmmicmal.h"
#include "app/payroll/tfrmpbor.h"
#include "app/payroll/tfrmsenlst.h"
#include "app/shell/windows.h"
#include "data/dataerror.h"
#include "reports/preview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace bordro::app {
namespace {

ReportPrinter dialogPrinter() {
    return [](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::printWithDialog(report, preview, parent);
    };
}

// The personnel list's order for the calculator's navigator: PKAYNOLIST holds either record
// numbers (cards of the unit BKOD) or maps with PKAYNO and BKOD.
std::vector<CardKey> cardList(const QVariantMap& args, int& current) {
    const CardKey start{args.value("PKAYNO").toInt(), args.value("BKOD").toInt()};
    std::vector<CardKey> cards;
    for (const QVariant& v : args.value("PKAYNOLIST").toList()) {
        if (v.typeId() == QMetaType::QVariantMap) {
            const QVariantMap m = v.toMap();
            cards.push_back({m.value("PKAYNO").toInt(), m.value("BKOD", start.BKOD).toInt()});
        } else {
            cards.push_back({v.toInt(), start.BKOD});
        }
    }
    current = -1;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].PKAYNO == start.PKAYNO && cards[i].BKOD == start.BKOD) current = int(i);
    if (current < 0) {
        cards.insert(cards.begin(), start);
        current = 0;
    }
    return cards;
}

}  // namespace

void registerPayrollWindows() {
    // TFRMMBOR, the monthly payroll window, a child window of the workspace. No arguments.
    registerWindow("TFRMMBOR", [](const WindowContext& context, const WindowRequest&) {
        showChildWindow(context, new TFRMMBOR(context));
    });
    // TFRMMFARK and TFRMMFARK1, the difference and the inflation difference payroll windows,
    // child windows of the workspace. No arguments. A window already open is brought forward as it
    // stands (its unit, days and ticks kept) without computing or warning again.
    for (const payroll::DifferenceForm form : {payroll::DifferenceForm::difference, payroll::DifferenceForm::inflation}) {
        registerWindow(TFRMMFARK::windowName(form), [form](const WindowContext& context, const WindowRequest&) {
            if (context.workspace) {
                for (QMdiSubWindow* sub : context.workspace->subWindowList()) {
                    if (sub->widget() && sub->widget()->objectName() == TFRMMFARK::windowName(form)) {
                        sub->showMaximized();
                        context.workspace->setActiveSubWindow(sub);
                        return;
                    }
                }
            }
            showChildWindow(context, new TFRMMFARK(context, form));
        });
    }
    // TFRMASGIND, the tax-refund list and sheet, a child window of the workspace. Argument: BKOD
    // (optional) the unit chosen first; none or 0 "TÜMÜ". A window already open is brought forward
    // and reads its list again with that unit and today's month.
    registerWindow("TFRMASGIND", [](const WindowContext& context, const WindowRequest& request) {
        std::optional<int> unit;
        if (request.arguments.contains("BKOD")) unit = request.arguments.value("BKOD").toInt();
        if (context.workspace) {
            for (QMdiSubWindow* sub : context.workspace->subWindowList()) {
                if (auto* open = qobject_cast<TFRMASGIND*>(sub->widget())) {
                    sub->showMaximized();
                    context.workspace->setActiveSubWindow(sub);
                    open->load(unit);
                    return;
                }
            }
        }
        showChildWindow(context, new TFRMASGIND(context, unit));
    });
    // TFRMEKBORD, the special payroll window, a child window of the workspace. Argument: MODE (1 the
    // mayor's deputy, 2 council and committee, 3 civil-servant deputy units). Each mode is a window
    // of its own ("TFRMEKBORD1".."TFRMEKBORD3"); a window already open is brought forward as it
    // stands (its unit, days and list kept) without computing or warning again.
    registerWindow("TFRMEKBORD", [](const WindowContext& context, const WindowRequest& request) {
        const std::optional<data::SpecialMode> mode = data::specialModeOf(request.arguments.value("MODE", 0).toInt());
        if (!mode) {
            context.asker->inform(context.parent, TFRMMBOR::kNotYetAvailable);
            return;
        }
        if (context.workspace) {
            for (QMdiSubWindow* sub : context.workspace->subWindowList()) {
                if (sub->widget() && sub->widget()->objectName() == TFRMEKBORD::windowName(*mode)) {
                    sub->showMaximized();
                    context.workspace->setActiveSubWindow(sub);
                    return;
                }
            }
        }
        showChildWindow(context, new TFRMEKBORD(context, *mode));
    });
    // TFRMPBOR, the payroll calculator of the personnel list, modal. Arguments: MODE (1 the
    // calculator, 2 the deputy salary of the deputy cards window), PKAYNO and BKOD of the card,
    // PKAYNOLIST (optional, mode 1) the personnel list's order for the navigator (record numbers of
    // the unit BKOD, or maps with PKAYNO and BKOD).
    registerWindow("TFRMPBOR", [](const WindowContext& context, const WindowRequest& request) {
        const int mode = request.arguments.value("MODE", 1).toInt();
        if (mode == 2) {
            TFRMPBOR2 window(context, request.arguments.value("PKAYNO").toInt(), request.arguments.value("BKOD").toInt(),
                             dialogPrinter(), context.parent);
            window.exec();
            return;
        }
        if (mode != 1) {
            context.asker->inform(context.parent, TFRMMBOR::kNotYetAvailable);
            return;
        }
        int current = 0;
        const std::vector<CardKey> cards = cardList(request.arguments, current);
        TFRMPBOR window(context, cards, current, dialogPrinter(), context.parent);
        window.exec();
        // The personnel list follows the card the navigator ended on.
        if (request.done && window.currentIndex() >= 0)
            request.done({{"PKAYNO", cards[std::size_t(window.currentIndex())].PKAYNO},
                          {"BKOD", cards[std::size_t(window.currentIndex())].BKOD}});
    });
    // TFRMMICMAL, the summary payroll, modal. Arguments: MODE (1 monthly, 2 council, committee and
    // deputy payrolls, 3 difference, 4 inflation difference; default 1), BKOD (the unit chosen
    // first; 0 or none "TÜMÜ"), PKAYNO (mode 1 in "Tek Kişi": the summary of this person, the unit
    // list disabled).
    registerWindow("TFRMMICMAL", [](const WindowContext& context, const WindowRequest& request) {
        const TFRMMICMAL::Opening opening{request.arguments.value("MODE", 1).toInt(),
                                          request.arguments.value("BKOD", 0).toInt(),
                                          request.arguments.value("PKAYNO", 0).toInt()};
        TFRMMICMAL window(context, opening, context.parent);
        window.exec();
    });
    // TFRMLISTE, the payroll lists, a child window of the workspace. Argument: BKOD (optional) the
    // unit chosen first; none, 0 or a unit not offered "TÜMÜ". A window already open is brought
    // forward with that unit and reads the tab on display again.
    registerWindow("TFRMLISTE", [](const WindowContext& context, const WindowRequest& request) {
        std::optional<int> unit;
        if (request.arguments.contains("BKOD")) unit = request.arguments.value("BKOD").toInt();
        if (context.workspace) {
            for (QMdiSubWindow* sub : context.workspace->subWindowList()) {
                if (auto* open = qobject_cast<TFRMLISTE*>(sub->widget())) {
                    sub->showMaximized();
                    context.workspace->setActiveSubWindow(sub);
                    if (!open->chooseUnit(unit.value_or(0))) open->chooseUnit(0);
                    return;
                }
            }
        }
        showChildWindow(context, new TFRMLISTE(context, unit));
    });
    // TFRMSENLST, the union dues over a date range, modal. Argument: BKOD (optional) the unit
    // chosen first; none or 0 "Tümü".
    registerWindow("TFRMSENLST", [](const WindowContext& context, const WindowRequest& request) {
        std::optional<int> unit;
        if (request.arguments.contains("BKOD")) unit = request.arguments.value("BKOD").toInt();
        TFRMSENLST window(context, unit, context.parent);
        window.exec();
    });
    // TFRMPBOR1, the statement of a person of the monthly run of the person's unit, modal.
    // Arguments: PKAYNO and BKOD; the navigator steps through the unit's list.
    registerWindow("TFRMPBOR1", [](const WindowContext& context, const WindowRequest& request) {
        const int person = request.arguments.value("PKAYNO").toInt();
        const int unit = request.arguments.value("BKOD").toInt();
        data::MonthRun run;
        try {
            run = data::computeMonth(*context.session, {context.run.workingYear, context.run.month}, {unit});
        } catch (const data::DataError& e) {
            context.asker->error(context.parent, e.message(), e.detail());
            return;
        }
        int index = 0;
        for (std::size_t i = 0; i < run.lines.size(); ++i)
            if (run.lines[i].input.card.PKAYNO == person) index = int(i);
        if (run.lines.empty()) return;
        TFRMPBOR1 window(context, run, index, unit, dialogPrinter(), context.parent);
        window.exec();
    });
}

}  // namespace bordro::app
