#include "app/shell/application.h"
#include "cli/commands.h"
#include "cli/printcmd.h"
#include "data/firebirdenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // With a command the program works on the command line; without one it opens its windows.
    if (argc > 1) {
        const auto app = bordro::cli::makeCommandApplication(argc, argv);
        QCoreApplication::setOrganizationName("TEVRA");
        QCoreApplication::setApplicationName("MEMUR");
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int code = bordro::cli::run(app->arguments().mid(1), out, err);
        // What the command says is out before the engine shuts down: after a damaged file the
        // engine's shut-down can stop the process, and the answer must not go down with it.
        out.flush();
        err.flush();
        bordro::data::shutdownEmbeddedEngine();
        return code;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TEVRA");
    QCoreApplication::setApplicationName("MEMUR");
    bordro::app::prepareWindowsApplication();
    const int code = bordro::app::runWindows();
    bordro::data::shutdownEmbeddedEngine();
    return code;
}
