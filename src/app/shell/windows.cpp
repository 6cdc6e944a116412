/*
 * Keeps one process-wide table from window names to opener functions and opens windows through it.
 * windowAvailable and openWindow first call registerAllWindows, so every lookup sees each
 * subsystem's registrations. registerWindow and unregisterWindow change the table directly.
 * showChildWindow is the shared way for an opener to put its widget on screen, as a maximised
 * workspace child or as a free window.
 */
#include "app/shell/windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <map>
#include <mutex>

namespace bordro::app {
namespace {

// A function-local static exists before the first registration, whatever order static objects are
// built in.
std::map<QString, WindowOpener>& table() {
    static std::map<QString, WindowOpener> windows;
    return windows;
}

}  // namespace

// operator[] inserts or overwrites, so registering "TFRMPER" twice keeps only the second opener.
void registerWindow(const QString& name, WindowOpener opener) { table()[name] = std::move(opener); }

void unregisterWindow(const QString& name) { table().erase(name); }

bool windowAvailable(const QString& name) {
    registerAllWindows();
    return table().count(name) != 0;
}

bool openWindow(const WindowContext& context, const WindowRequest& request) {
    registerAllWindows();
    const auto found = table().find(request.name);
    if (found == table().end()) return false;
    found->second(context, request);
    return true;
}

void registerAllWindows() {
    static std::once_flag once;
    // call_once runs the eight subsystem registrations a single time, even when several callers
    // reach it together.
    std::call_once(once, [] {
        registerPayrollWindows();
        registerDefinitionWindows();
        registerPersonnelWindows();
        registerRecordWindows();
        registerExportWindows();
        registerRegistryWindows();
        registerArchiveWindows();
        registerCashWindows();
    });
}

QWidget* showChildWindow(const WindowContext& context, QWidget* window) {
    if (!context.workspace) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }
    // Only windows with an object name are matched against open ones; an unnamed window always
    // gets a new child window.
    if (!window->objectName().isEmpty()) {
        for (QMdiSubWindow* sub : context.workspace->subWindowList()) {
            if (sub->widget() && sub->widget()->objectName() == window->objectName()) {
                // The passed window is deleted and the open one's widget is returned, so callers
                // must continue with the return value, not their own pointer.
                delete window;
                sub->showMaximized();
                context.workspace->setActiveSubWindow(sub);
                return sub->widget();
            }
        }
    }
    QMdiSubWindow* sub = context.workspace->addSubWindow(window);
    // Deletion on close is set on the sub-window, which owns the widget and takes it down with
    // itself.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    context.workspace->setActiveSubWindow(sub);
    return window;
}

}  // namespace bordro::app
