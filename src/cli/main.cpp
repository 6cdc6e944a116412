#include "cli/commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TEVRA");
    QCoreApplication::setApplicationName("MEMUR");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return bordro::cli::run(app.arguments().mid(1), out, err);
}
