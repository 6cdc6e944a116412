// The steps a payroll command with --store takes around the store itself, the same for the
// difference and the special payrolls: the working year checked, nothing stored for a run without persons, the question
// that replaces the month's stored rows answered by --yes, an end request before the store, and
// what a failed command prints.
#pragma once

#include "data/dataerror.h"
#include "data/institution.h"

#include <QString>
#include <QTextStream>

namespace bordro::cli {

// True (and says so) when `year`, the --year option, is not the institution's working year (CYIL).
bool notWorkingYear(const data::Institution& institution, int year, QTextStream& err);

// True (and says so) when there is no one to store.
bool nothingToStore(bool noPersons, QTextStream& err);

// Prints `question` and the answer --yes gives; false (and "Bordro kaydedilmedi.") when --yes
// was not given.
bool replaceConfirmed(const QString& question, bool yes, QTextStream& err);

// True (and says that nothing was stored) when a request to end the program came before the store.
bool endRequestedBeforeStore(QTextStream& err);

// Prints the error that ended the command and, with --store, that the earlier rows stay; returns
// kFailed.
int commandFailed(const data::DataError& e, bool store, QTextStream& err);

}  // namespace bordro::cli
