// The windows of this folder (the personnel list, payroll cards, deputy cards, unit transfer,
// quick entry, person searches and the stored payroll row), registered by name.
#include "app/personnel/personneldialogs.h"
#include "app/personnel/tfrmmaasbil.h"
#include "app/personnel/tfrmper.h"
#include "app/personnel/tfrmvekper.h"
#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/cards.h"
#include "data/dataerror.h"
#include "data/session.h"

namespace bordro::app {
namespace {

QWidget* parentOf(const WindowContext& context) { return context.parent; }

}  // namespace

void registerPersonnelWindows() {
    // TFRMPER: the personnel window, a child window of the workspace (one copy, brought forward
    // when opened again). Arguments: "BKOD" (optional) the unit to start on; without it the
    // institution's active unit.
    registerWindow("TFRMPER", [](const WindowContext& context, const WindowRequest& request) {
        showChildWindow(context, new TFRMPER(context, request.arguments.value("BKOD").toInt()));
    });

    // TFRMVEKPER: the deputy cards of the deputy units, a child window of the workspace. No
    // arguments: it opens on the first deputy unit.
    registerWindow("TFRMVEKPER", [](const WindowContext& context, const WindowRequest&) {
        showChildWindow(context, new TFRMVEKPER(context));
    });

    // TFRMKURDEG: moves a card to another unit (modal). Arguments: "PKAYNO", "PKOD", "BKOD" of the
    // card. `done` receives {"BKOD": the new unit} when the card moved.
    registerWindow("TFRMKURDEG", [](const WindowContext& context, const WindowRequest& request) {
        const int PKAYNO = request.arguments.value("PKAYNO").toInt();
        const int BKOD = request.arguments.value("BKOD").toInt();
        QString unitName, name;
        try {
            unitName = context.session->codeLists().unitName(BKOD);
            if (const auto person = data::readCardPerson(*context.session, PKAYNO)) name = person->ADSOY();
        } catch (const data::DataError& e) {
            context.asker->error(parentOf(context), e.message(), e.detail());
            return;
        }
        TFRMKURDEG dialog(context, PKAYNO, request.arguments.value("PKOD").toInt(), BKOD, unitName, name,
                          parentOf(context));
        dialog.exec();
        if (dialog.movedTo() != 0 && request.done) request.done({{"BKOD", dialog.movedTo()}});
    });

    // TFRMPERGIR: the quick-entry grid over every active card (modal). No arguments. `done`
    // receives {} when the edits were stored.
    registerWindow("TFRMPERGIR", [](const WindowContext& context, const WindowRequest& request) {
        TFRMPERGIR dialog(context, parentOf(context));
        if (dialog.exec() == QDialog::Accepted && request.done) request.done({});
    });

    // TFRMPERARA: person search (modal). No arguments. `done` receives {"PKAYNO", "BKOD", "PKOD"}
    // of the chosen card; it is not called when the search is closed without a choice.
    registerWindow("TFRMPERARA", [](const WindowContext& context, const WindowRequest& request) {
        TFRMPERARA dialog(context, request.done, parentOf(context));
        dialog.exec();
    });

    // TFRMPERARA1: archive person search (modal). Arguments: "BKOD" the caller's unit. `done`
    // receives {"PKAYNO"} of the chosen person.
    registerWindow("TFRMPERARA1", [](const WindowContext& context, const WindowRequest& request) {
        TFRMPERARA1 dialog(context, request.arguments.value("BKOD").toInt(), request.done, parentOf(context));
        dialog.exec();
    });

    // TFRMMAASBIL: one stored payroll row (modal). Arguments: "PKAYNO", "AY" (month), "TUR"
    // (payroll kind, '1' monthly), "YIL" (four characters), "BKOD". `done` receives {} on closing.
    registerWindow("TFRMMAASBIL", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& a = request.arguments;
        data::StoredRowKey key{a.value("PKAYNO").toInt(), a.value("AY").toInt(), a.value("TUR").toString(),
                               a.value("YIL").toString(), a.value("BKOD").toInt()};
        TFRMMAASBIL dialog(context, key, parentOf(context));
        dialog.exec();
        if (request.done) request.done({});
    });
}

}  // namespace bordro::app
