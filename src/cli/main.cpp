#include "app/shell/application.h"
#include "cli/commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // With a command the program works on the command line; without one it opens its windows.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName("TEVRA");
        QCoreApplication::setApplicationName("MEMUR");
        QTextStream out(stdout);
        QTextStream err(stderr);
        return bordro::cli::run(app.arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TEVRA");
    QCoreApplication::setApplicationName("MEMUR");
    return bordro::app::runWindows();
}
