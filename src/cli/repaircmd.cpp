/*
 * Runs the file-check repair from the command line. It loads the user settings, opens the database
 * through openCommandDatabase, reads the working year from the institution record, and calls
 * runRepair with an approve hook that answers with the --yes flag. The report's memo lines are
 * printed, followed by one summary line chosen by whether the report has changes and whether it
 * was applied. A DataError from any step prints the error and ends with kFailed.
 */
#include "cli/repaircmd.h"

#include "cli/commands.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/repair.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDate>

namespace bordro::cli {
namespace {

const char* const kRepairUsage =
    "Kullanım: bordro repair [--db YOL] [--yes]\n"
    "\n"
    "Dosya kontrolünü çalışma yılı için yapar: artık olmayan bir birime ya da personele ait\n"
    "kayıtları bulur, diğer pencerelerin beklediği eksik kayıtları belirler ve bunları sayılarıyla\n"
    "yazar. Veritabanı yalnızca --yes ile değiştirilir.\n";

}  // namespace

int runRepairCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kRepairUsage,
                     {databaseHelp(), {"yes", {}, "Bulunan kayıtları siler ve eksik kayıtları oluşturur."}},
                     QStringLiteral("bordro repair: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    const QString db = line.value("db");
    const bool yes = line.isSet("yes");
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-repair"));
        if (const int code = openCommandDatabase(database, db, store, settings, err); code != kOk) return code;
        const QString year = data::readInstitution(database.db()).CYIL;

        data::RepairHooks hooks;
        // The hook ignores the report it is shown, so its answer depends only on --yes. Without
        // --yes runRepair still builds the full report, which makes this a dry run.
        hooks.approve = [yes](const data::RepairReport&) { return yes; };
        const data::RepairReport report = data::runRepair(database.db(), year, hooks);
        // The dry-run banner comes before the memo lines so a reader knows from the start that
        // nothing below was written.
        if (!report.applied)
            out << "DENEME: --yes verilmediği için aşağıdaki değişiklikler veritabanına yazılmadı.\n";
        for (const QString& line : report.memoLines()) out << line << "\n";
        // Checking for no changes first means the "nothing to change" line wins whether or not the
        // report counts as applied.
        if (report.changes.empty()) {
            out << "Değiştirilecek kayıt yok.\n";
        } else if (report.applied) {
            out << "Değişiklikler kaydedildi: " << report.deletedRows() << " kayıt silindi, " << report.createdRows()
                << " kayıt oluşturuldu.\n";
        } else {
            // Without --yes the counts are those runRepair would delete and create, and the user
            // is told to rerun with --yes.
            out << "Hiçbir kayıt değiştirilmedi. Silinecek kayıt: " << report.deletedRows()
                << ", oluşturulacak kayıt: " << report.createdRows()
                << ". Değişiklikleri yapmak için komutu --yes ile çalıştırınız.\n";
        }
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        err << "Dosya kontrolü yapılamadı; hiçbir kayıt değiştirilmedi.\n";
        return kFailed;
    }
}

}  // namespace bordro::cli
