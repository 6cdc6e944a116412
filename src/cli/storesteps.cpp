#include "cli/storesteps.h"

#include "cli/commands.h"

#include "data/payrollstore.h"

namespace bordro::cli {

bool notWorkingYear(const data::Institution& institution, int year, QTextStream& err) {
    if (institution.CYIL == QString::number(year)) return false;
    err << "bordro: DİKKAT! --year " << year << " çalışma yılı ile aynı değil (çalışma yılı: " << institution.CYIL
        << ").\n";
    return true;
}

bool nothingToStore(bool noPersons, QTextStream& err) {
    if (!noPersons) return false;
    err << "Kaydedilecek kişi olmadığından bordro kaydedilmedi; önceki kayıtlar olduğu gibi duruyor.\n";
    return true;
}

bool replaceConfirmed(const QString& question, bool yes, QTextStream& err) {
    err << question << "\n" << (yes ? "Evet (--yes)\n" : "Hayır (--yes verilmedi)\n");
    err.flush();
    if (!yes) err << "Bordro kaydedilmedi.\n";
    return yes;
}

bool endRequestedBeforeStore(QTextStream& err) {
    if (!endRequested()) return false;
    err << "bordro: DİKKAT! Programı kapatma isteği geldi; bordro kaydedilmedi, önceki kayıtlar olduğu gibi "
           "duruyor.\n";
    return true;
}

int commandFailed(const data::DataError& e, bool store, QTextStream& err) {
    printError(e, err);
    // The store is one transaction: a failure leaves the earlier rows, unless the database could
    // not say whether its commit went through (the error's own message says so then).
    const auto* system = dynamic_cast<const data::StoreSystemError*>(&e);
    if (store && !(system && system->outcomeUnknown)) err << "Bordro kaydedilmedi; önceki kayıtlar olduğu gibi duruyor.\n";
    return kFailed;
}

}  // namespace bordro::cli
