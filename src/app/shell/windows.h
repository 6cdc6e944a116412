// The table of windows the program can open by name (TFRMKANTAN, TFRMPER, TFRMBNLIST, ...).
//
// The button panel of the main window and every window that opens another one (the payroll window
// opening the leave window, the personnel window opening the calculator or the grade picker) go
// through this table, so that no subsystem needs to know the classes of another. A button whose
// window is not in the table is shown disabled.
#pragma once

#include "app/shell/runvalues.h"
#include "data/audit.h"
#include "data/session.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QMdiArea;
class QWidget;

namespace bordro::data {
class AccountingLink;
class SettingsStore;
}

namespace bordro::app {

class Asker;

// What every window is opened with: the data session, the message boxes, the settings store, the
// values of the run, the date, the user for audit rows, and where it is shown.
struct WindowContext {
    std::shared_ptr<data::Session> session;  // shared by every window of the main window
    // The link to the accounting database (MUHDATABASE), shared by every window; may be null in
    // tests of windows that do not use it.
    std::shared_ptr<data::AccountingLink> accounting;
    Asker* asker = nullptr;                   // not owned
    data::SettingsStore* settings = nullptr;  // not owned; may be null in tests
    RunValues run;
    QDate today = QDate::currentDate();
    data::AuditUser user;
    QWidget* parent = nullptr;                // the main window (parent of modal windows)
    QMdiArea* workspace = nullptr;            // child windows go here; null: shown on their own
    // Audit rows go through the main window's IZLKAYIT when it is set (login and IZL decide);
    // otherwise data::IZLKAYIT is called directly by the window.
    std::function<void(const data::AuditEntry&)> audit;
    // HAKBUL of the main window: G and K of a right code for the logged-in user.
    std::function<void(const QString& code, QString& g, QString& k)> rightOf;
};

// What one opening asks for: the window's name, its inputs and, for pickers and windows that hand
// something back, what to do with the result.
struct WindowRequest {
    QString name;                                   // e.g. "TFRMPBOR"
    QVariantMap arguments;                          // window-specific, documented by each window
    std::function<void(const QVariantMap&)> done;   // optional
};

using WindowOpener = std::function<void(const WindowContext&, const WindowRequest&)>;

// Registers a window under its name (a later registration replaces an earlier one).
void registerWindow(const QString& name, WindowOpener opener);
// Removes a registration (a test that stands a window in for one not built yet takes it out again).
void unregisterWindow(const QString& name);
bool windowAvailable(const QString& name);
// Opens the named window; false when no such window is registered.
bool openWindow(const WindowContext& context, const WindowRequest& request);

// Fills the table once with every subsystem's windows. Called by the main window and the tests.
void registerAllWindows();

// Each subsystem registers its own windows (each in its folder's windows.cpp).
void registerPayrollWindows();
void registerDefinitionWindows();
void registerPersonnelWindows();
void registerRecordWindows();
void registerExportWindows();
void registerRegistryWindows();
void registerArchiveWindows();
void registerCashWindows();

// Shows `window` as a child window of the workspace (maximised), or on its own when there is no
// workspace; the window is deleted when closed. A window already open under the same object name
// is brought forward instead and `window` is deleted. Returns the window shown.
QWidget* showChildWindow(const WindowContext& context, QWidget* window);

}  // namespace bordro::app
