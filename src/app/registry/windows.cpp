// The windows of this folder (the civil registry list and editor, the identity query result, the
// personnel detail list and the children), registered by name. All are modal.
#include "app/registry/common.h"
#include "app/registry/tfrmcoc.h"
#include "app/registry/tfrmnonay.h"
#include "app/registry/tfrmperdet.h"
#include "app/registry/tfrmsicbil.h"
#include "app/registry/tfrmsicil.h"
#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/dataerror.h"

namespace bordro::app {

namespace {

// Runs `open`, showing a database error of the opening instead of the window.
template <class Open>
void guarded(const WindowContext& context, Open open) {
    try {
        open();
    } catch (const data::DataError& e) {
        context.asker->error(context.parent, e.message(), e.detail());
    }
}

}  // namespace

void registerRegistryWindows() {
    // TFRMSICIL, the registry list. MODE: "SECIM" (or 1) = choose a person, anything else =
    // browse. `done` gets {PKAYNO} of the chosen person (choice mode), or in browse mode of the
    // last person stored, when there is one; nothing when closed with "ESC-Çıkış" without a choice.
    registerWindow("TFRMSICIL", [](const WindowContext& context, const WindowRequest& request) {
        guarded(context, [&] {
            TFRMSICIL window(context, registry::isChoiceMode(request.arguments.value("MODE")), context.parent);
            const bool chosen = window.exec() == QDialog::Accepted;
            const int result = chosen ? window.chosenRecord() : (window.choiceMode() ? 0 : window.lastStored());
            if (result != 0 && request.done) request.done({{"PKAYNO", result}});
        });
    });
    // TFRMSICBIL, the registry editor. MODE: 1 = add, 2 = change; PKAYNO: the person (change).
    // `done` gets {PKAYNO} of the stored row after "Kayıt".
    registerWindow("TFRMSICBIL", [](const WindowContext& context, const WindowRequest& request) {
        guarded(context, [&] {
            const auto mode = request.arguments.value("MODE").toInt() == 1 ? TFRMSICBIL::Add : TFRMSICBIL::Change;
            TFRMSICBIL window(context, mode, request.arguments.value("PKAYNO").toInt(), context.parent);
            window.checkSeniority();
            if (window.exec() == QDialog::Accepted && request.done) request.done({{"PKAYNO", window.recordNumber()}});
        });
    });
    // TFRMNONAY, the identity query result. Arguments: the answer by registry column (TCKNO, ADI,
    // SOYADI, BABA, ANA, DTAR, DYER, ILCEKOD, ADRES). `done` gets the same values back when the
    // officer accepts them ("F5-Aktar").
    registerWindow("TFRMNONAY", [](const WindowContext& context, const WindowRequest& request) {
        const QVariantMap& a = request.arguments;
        data::IdentityAnswer answer;
        answer.TCKNO = a.value("TCKNO").toString();
        answer.ADI = a.value("ADI").toString();
        answer.SOYADI = a.value("SOYADI").toString();
        answer.BABA = a.value("BABA").toString();
        answer.ANA = a.value("ANA").toString();
        answer.DTAR = a.value("DTAR").toDate();
        answer.DYER = a.value("DYER").toString();
        answer.ILCEKODU = a.value("ILCEKOD").toString();
        answer.addressFound = false;
        answer.addressError = a.value("ADRES").toString();
        TFRMNONAY window(answer, context.parent);
        if (window.exec() == QDialog::Accepted && request.done) request.done(a);
    });
    // TFRMPERDET, the personnel detail list. BKOD: the current unit (0 = "TÜMÜ"). `done` gets
    // {BKOD} of the unit chosen last (the new current unit).
    registerWindow("TFRMPERDET", [](const WindowContext& context, const WindowRequest& request) {
        guarded(context, [&] {
            TFRMPERDET window(context, request.arguments.value("BKOD").toInt(), context.parent);
            window.exec();
            if (request.done) request.done({{"BKOD", window.chosenUnit()}});
        });
    });
    // TFRMCOC, the children of a person. PKAYNO: the person; BKOD: the current unit whose card
    // the counts are compared with; ADSOY: the name shown (read from the registry when absent).
    // `done` gets {PKAYNO, COC1, COC2} when the window closes, so that a caller can refresh.
    registerWindow("TFRMCOC", [](const WindowContext& context, const WindowRequest& request) {
        guarded(context, [&] {
            const int person = request.arguments.value("PKAYNO").toInt();
            TFRMCOC window(context, person, request.arguments.value("BKOD").toInt(),
                           request.arguments.value("ADSOY").toString(), context.parent);
            window.exec();
            if (request.done)
                request.done({{"PKAYNO", person}, {"COC1", window.counts().younger}, {"COC2", window.counts().older}});
        });
    });
}

}  // namespace bordro::app
