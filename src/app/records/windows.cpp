// The windows of this folder (garnishments, service debts, leave, promotions and deduction lists), registered by name.
// All of them are modal: they return to the window that opened them, which then refreshes itself
// (`done`, when given, is called after the window closed).
#include "app/shell/windows.h"

#include "app/records/tfrmicra.h"
#include "app/records/tfrmizin.h"
#include "app/records/tfrmiznthk.h"
#include "app/records/tfrmkes.h"
#include "app/records/tfrmterfi.h"

namespace bordro::app {
namespace {

// Runs a modal window and then the caller's `done` with `result`.
template <class W>
void runModal(W& window, const WindowRequest& request, const QVariantMap& result = {}) {
    const int outcome = window.exec();
    if (request.done) {
        QVariantMap r = result;
        r.insert("ACCEPTED", outcome == QDialog::Accepted);
        request.done(r);
    }
}

}  // namespace

void registerRecordWindows() {
    // Garnishments of a person. PKAYNO: the person; ADSOY, EMSNO (optional): name and pension
    // number shown (read from SICIL when missing). done: {PKAYNO, ACCEPTED}.
    registerWindow("TFRMICRA", [](const WindowContext& c, const WindowRequest& r) {
        TFRMICRA w(c, r.arguments.value("PKAYNO").toInt(), r.arguments.value("ADSOY").toString(),
                   r.arguments.value("EMSNO").toString());
        runModal(w, r, {{"PKAYNO", r.arguments.value("PKAYNO")}});
    });
    // Service debts of a person: the arguments of TFRMICRA.
    registerWindow("TFRMHIZBOR", [](const WindowContext& c, const WindowRequest& r) {
        TFRMHIZBOR w(c, r.arguments.value("PKAYNO").toInt(), r.arguments.value("ADSOY").toString(),
                     r.arguments.value("EMSNO").toString());
        runModal(w, r, {{"PKAYNO", r.arguments.value("PKAYNO")}});
    });
    // Leave records. BKOD (optional): the unit chosen at opening (the active unit MBKOD when
    // missing, as the main window's "İzin Bilgileri" opens it);
    // PKAYNO (optional): the person selected. done: {ACCEPTED}.
    registerWindow("TFRMIZIN", [](const WindowContext& c, const WindowRequest& r) {
        TFRMIZIN w(c, r.arguments.value("BKOD").toInt(), r.arguments.value("PKAYNO").toInt());
        runModal(w, r);
    });
    // Yearly leave entitlements and the carry-over. BKOD (optional): the unit chosen ("TÜMÜ" when 0).
    registerWindow("TFRMIZNTHK", [](const WindowContext& c, const WindowRequest& r) {
        TFRMIZNTHK w(c, r.arguments.value("BKOD").toInt());
        runModal(w, r);
    });
    // Promotions of a unit. BKOD: the unit. done: {BKOD, ACCEPTED}; the caller refreshes its list.
    registerWindow("TFRMTERFI", [](const WindowContext& c, const WindowRequest& r) {
        TFRMTERFI w(c, r.arguments.value("BKOD").toInt());
        runModal(w, r, {{"BKOD", r.arguments.value("BKOD")}});
    });
    // Promotion dates of every card. No arguments.
    registerWindow("TFRMTERDEG", [](const WindowContext& c, const WindowRequest& r) {
        TFRMTERDEG w(c);
        runModal(w, r);
    });
    // Recurring special deductions of a unit's cards. BKOD: the unit (the caller refuses "Tümü"
    // with "Dikkat Birim Seçiniz.."). Editable only when right 3 is not 'H'.
    registerWindow("TFRMKES", [](const WindowContext& c, const WindowRequest& r) {
        TFRMKES w(c, r.arguments.value("BKOD").toInt());
        runModal(w, r);
    });
    // A person's deductions month by month. PKAYNO, BKOD: the card; ADSOY (optional): the name.
    registerWindow("TFRMKES1", [](const WindowContext& c, const WindowRequest& r) {
        TFRMKES1 w(c, r.arguments.value("PKAYNO").toInt(), r.arguments.value("BKOD").toInt(),
                   r.arguments.value("ADSOY").toString());
        runModal(w, r);
    });
    // Payment state of one stored payroll row. PKAYNO, BKOD, YIL, AY, TUR: the MEMMAAS row.
    // done: {ACCEPTED} (true when stored).
    registerWindow("TFRMODE", [](const WindowContext& c, const WindowRequest& r) {
        TFRMODE w(c, data::storedRowKeyOf(r.arguments));
        runModal(w, r);
    });
    // Payment state of every listed stored row. ROWS: a list of maps {PKAYNO, BKOD, YIL, AY, TUR}.
    // done: {ACCEPTED} (true when written).
    registerWindow("TFRMODEAKT", [](const WindowContext& c, const WindowRequest& r) {
        std::vector<data::StoredRowKey> rows;
        for (const QVariant& row : r.arguments.value("ROWS").toList()) rows.push_back(data::storedRowKeyOf(row.toMap()));
        TFRMODEAKT w(c, std::move(rows));
        runModal(w, r);
    });
}

}  // namespace bordro::app
