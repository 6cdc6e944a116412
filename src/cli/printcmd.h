#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace bordro::cli {

// `bordro print --report collective|detailed|summary|payslips --year Y --month M [--unit BKOD]
// --pdf FILE [--db PATH]`: renders a stored month to PDF. The archive's reports
// (archive-collective, archive-detailed, archive-payslip, person-year) print stored rows of a
// year by kind, month, unit and person. `args` are the arguments after "print".
int runPrint(const QStringList& args, QTextStream& out, QTextStream& err);

// The application object of a command. Drawing text on PDF pages needs fonts, which Qt serves
// only to a QGuiApplication: the command "print" gets one (on the offscreen platform when no
// display is set, so it runs on a server or in a cron job), and so does "list" (its --pdf); every
// other command a plain QCoreApplication.
std::unique_ptr<QCoreApplication> makeCommandApplication(int& argc, char** argv);

}  // namespace bordro::cli
