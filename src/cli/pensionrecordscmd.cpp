/*
 * Runs the pension-records command. It checks the options, loads settings and opens the database.
 * data::planPensionRecords then sorts each pension record of the year, or of one month, into new,
 * empty, same as the payroll, or entered by hand and different. The plan is always printed first;
 * without --fill the command stops there and only hints at --fill when something would change.
 * With --fill, data::fillPensionRecords writes the records and returns the resulting plan. The
 * written count comes from data::recordsWritten, and hand-entered differing records left in place
 * are reported when --overwrite was not given.
 */
#include "cli/pensionrecordscmd.h"

#include "cli/commands.h"

#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/settings.h"
#include "exports/pensionrecords.h"

#include <QCoreApplication>
#include <QDate>

#include <optional>

namespace bordro::cli {
namespace {

const char* const kPensionRecordsUsage =
    "Kullanım: bordro pension-records --year YIL [--month AY] [--fill [--overwrite]] [--db YOL]\n"
    "\n"
    "Yılın (ya da ayın) emekli kesenek kayıtlarını kaydedilmiş aylık bordrolarla karşılaştırır.\n";

// Filled by readPensionRecords; an empty `month` means the whole year.
struct PensionRecordsOptions {
    int year = 0;
    std::optional<int> month;
    bool fill = false;
    bool overwrite = false;
    QString db;
};

// The values of the options read by `line`; an error text for anything missing or malformed.
QString readPensionRecords(const CommandLine& line, PensionRecordsOptions& o) {
    // The month is read into a local so that `o.month` is set only when --month was given and
    // otherwise stays empty.
    int month = 0;
    for (const QString& error : {yearOption(line, o.year), monthOption(line, month)})
        if (!error.isEmpty()) return error;
    if (line.isSet("month")) o.month = month;
    o.fill = line.isSet("fill");
    o.overwrite = line.isSet("overwrite");
    o.db = line.value("db");
    // A year of 0 is treated as not given.
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    // --overwrite alone is refused because without --fill nothing is written and it would have no
    // effect.
    if (o.overwrite && !o.fill) return QStringLiteral("--overwrite yalnızca --fill ile kullanılır.");
    return {};
}

QString monthText(int month) {
    const std::string_view name = monthName(month);
    // monthName gives a std::string_view, which need not end in a null character, so its size is
    // passed explicitly.
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Prints the heading with the months that have a stored payroll ("yok" when none), the four
// category counts, and one line per hand-entered differing record, so the officer sees which
// records --overwrite would replace.
void printPlan(const exports::PensionRecordPlan& plan, QTextStream& out) {
    QStringList months;
    for (int m : plan.storedMonths) months << monthText(m);
    out << plan.year << " emekli kesenek kayıtları";
    if (plan.month) out << ", " << monthText(*plan.month);
    out << " (bordrosu kaydedilmiş aylar: " << (months.isEmpty() ? QStringLiteral("yok") : months.join(", ")) << ")\n";
    out << "  yeni kayıt: " << plan.count(exports::RecordFill::New)
        << ", boş kayıt: " << plan.count(exports::RecordFill::Empty)
        << ", bordroyla aynı: " << plan.count(exports::RecordFill::Same)
        << ", elle girilmiş ve farklı: " << plan.count(exports::RecordFill::Differs) << "\n";
    for (const exports::PensionRecordFill& r : plan.records) {
        if (r.action != exports::RecordFill::Differs) continue;
        out << "  farklı: " << r.ADSOY << " (kayıt no " << r.PKAYNO << "), birim " << r.BKOD << ", " << monthText(r.AY)
            << "\n";
    }
}

}  // namespace

int runPensionRecords(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kPensionRecordsUsage,
                     {yearHelp(),
                      {"month", "AY", "Yalnızca bu ay (1-12)."},
                      {"fill", {}, "Boş ve eksik kayıtları kaydedilmiş bordrodan doldurur."},
                      {"overwrite", {}, "Elle girilmiş farklı kayıtları da bordrodaki tutarlarla değiştirir (yalnızca --fill ile)."},
                      databaseHelp()},
                     QStringLiteral("bordro: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    PensionRecordsOptions o;
    if (const QString error = readPensionRecords(line, o); !error.isEmpty()) return line.usageError(error, err);
    data::SettingsStore store;
    const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    const QString year = QString::number(o.year);
    try {
        data::Database database(QStringLiteral("bordro-pension-records"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;
        const exports::PensionRecordPlan plan = data::planPensionRecords(database.db(), year, o.month);
        printPlan(plan, out);
        // The hint appears only when a fill would change something: missing records or
        // hand-entered differing ones.
        if (!o.fill) {
            if (plan.missing() > 0 || plan.count(exports::RecordFill::Differs) > 0)
                out << "Doldurmak için --fill veriniz (elle girilmiş farklı kayıtların yerine bordrodaki tutarları "
                       "yazmak için ayrıca --overwrite).\n";
            return kOk;
        }
        // `done` is the plan the fill returns; the count printed next is derived from it together
        // with the overwrite flag.
        const exports::PensionRecordPlan done = data::fillPensionRecords(database.db(), year, o.month, o.overwrite);
        out << "Emekli kesenek kayıtları dolduruldu: " << data::recordsWritten(done, o.overwrite) << " kayıt.\n";
        // With --overwrite the differing records were replaced, so the left-alone note is printed
        // only without it.
        if (!o.overwrite && done.count(exports::RecordFill::Differs) > 0)
            out << "Elle girilmiş " << done.count(exports::RecordFill::Differs)
                << " farklı kayıt olduğu gibi bırakıldı.\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

}  // namespace bordro::cli
