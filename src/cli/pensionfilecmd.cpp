/*
 * Runs the pension-file command: it checks the options and fills an exports::PensionListRequest,
 * then loads the user settings. It picks the output path, which is --out or a name built from
 * year, month, insurance and kind inside the settings' EMKYOL folder. It then opens the database
 * and hands the request to exports::writePensionFile. All option checks finish before settings are
 * loaded or the database is opened. An audit row follows a successful write; after a failed write
 * it is written only for the pension-fund insurance. DataError from opening, reading the
 * institution or auditing ends the command with kFailed.
 */
#include "cli/pensionfilecmd.h"

#include "cli/commands.h"

#include "core/period.h"
#include "data/audit.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/settings.h"
#include "exports/pensionfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace bordro::cli {
namespace {

const char* const kPensionFileUsage =
    "Kullanım: bordro pension-file --year YIL --month AY --insurance E|5 [--kind 1|2|8|2+8]\n"
    "                              [--out DOSYA] [--db YOL]\n"
    "\n"
    "Ayın emekli kesenek dosyasını yazar (--out yoksa ayarlardaki EMKYOL klasörüne, örneğin\n"
    "2024Mart_Emekli.TXT adıyla).\n";

// What readPensionFile collects: the request holds the year as text, the month, the insurance
// letter and the pay kind; `out` and `db` stay empty when their options are absent.
struct PensionFileOptions {
    exports::PensionListRequest request;
    QString out;
    QString db;
};

// The values of the options read by `line`; an error text for anything missing or malformed.
QString readPensionFile(const CommandLine& line, PensionFileOptions& o) {
    // The year is read into a local int because the request keeps it as a string; it is copied
    // only when --year was given.
    int year = 0;
    // The format errors are returned in order, the year's first, so only the first malformed value
    // is reported.
    for (const QString& error : {yearOption(line, year), monthOption(line, o.request.month)})
        if (!error.isEmpty()) return error;
    if (line.isSet("year")) o.request.year = QString::number(year);
    if (line.isSet("insurance")) {
        const QString value = line.value("insurance");
        if (value != "E" && value != "5")
            return QStringLiteral("--insurance E (Emekli Sandığı) ya da 5 (5510 S.Kanun) ister: %1").arg(value);
        // The value has already been checked to be "E" or "5", so its single character is the
        // whole value.
        o.request.insurance = value.at(0);
    }
    if (line.isSet("kind")) {
        const QString value = line.value("kind");
        // Without --kind the request keeps its own default kind; any text other than the four
        // listed ones is refused.
        if (value == "1") o.request.kind = exports::PensionPayKind::Monthly;
        else if (value == "2") o.request.kind = exports::PensionPayKind::Difference;
        else if (value == "8") o.request.kind = exports::PensionPayKind::Inflation;
        else if (value == "2+8") o.request.kind = exports::PensionPayKind::DifferenceTotal;
        else return QStringLiteral("--kind 1 (Maaş), 2 (Fark), 8 (Enflasyon Farkı) ya da 2+8 (Fark Toplam) ister: %1").arg(value);
    }
    o.out = line.value("out");
    o.db = line.value("db");
    // The required-option checks come after the format checks, so `--insurance X` without --year
    // reports the bad insurance, not the missing year.
    if (!line.isSet("year")) return QStringLiteral("--year verilmedi.");
    if (!line.isSet("month")) return QStringLiteral("--month verilmedi.");
    if (!line.isSet("insurance")) return QStringLiteral("--insurance verilmedi.");
    return {};
}

}  // namespace

int runPensionFile(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kPensionFileUsage,
                     {yearHelp(), monthHelp(),
                      {"insurance", "E|5", "E: Emekli Sandığı, 5: 5510 S.Kanun."},
                      {"kind", "1|2|8|2+8", "1 Maaş (varsayılan), 2 Fark, 8 Enflasyon Farkı, 2+8 Fark Toplam."},
                      {"out", "DOSYA", "Yazılacak dosya (verilmezse ayarlardaki EMKYOL klasörüne)."},
                      databaseHelp()},
                     QStringLiteral("bordro: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    PensionFileOptions o;
    if (const QString error = readPensionFile(line, o); !error.isEmpty()) return line.usageError(error, err);
    const QDate today = QDate::currentDate();
    data::SettingsStore store;
    const data::UserSettings settings = store.load(today, QCoreApplication::applicationDirPath());
    // With --out the path is used as given; otherwise the file name is derived from the request
    // and placed in the EMKYOL folder of the loaded settings.
    const QString path = o.out.isEmpty()
                             ? QDir(settings.EMKYOL).filePath(exports::pensionFileName(
                                   o.request.year, o.request.month, o.request.insurance, o.request.kind))
                             : o.out;
    try {
        data::Database database(QStringLiteral("bordro-pension-file"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;
        const data::Institution institution = data::readInstitution(database.db());
        // The audit row the window writes: for the pension fund after a failure too.
        auto audit = [&] {
            // Nothing is written when the institution has auditing switched off.
            if (!institution.auditOn()) return;
            // The entry is built from the requested year, the current calendar month (not --month)
            // and the insurance letter.
            data::insertAuditRow(database.db(), {settings.USR, QStringLiteral("bordro pension-file")},
                                 exports::pensionAuditEntry(o.request.year, today.month(), o.request.insurance),
                                 QDateTime::currentDateTime());
        };
        int persons = 0;
        try {
            // The returned count of persons is shown in the success line.
            persons = exports::writePensionFile(data::Session(database.db()), o.request, path, today);
        } catch (const exports::PensionFileError& e) {
            // A failed write is audited only for the pension-fund insurance; for "5" the error is
            // printed without an audit row.
            if (o.request.insurance == exports::kPensionFund) audit();
            printError(e, err);
            return kFailed;
        }
        audit();
        out << exports::kPensionFileDone << " " << path << " (" << exports::insuranceKindText(o.request.insurance)
            << ", " << exports::pensionMonthText(o.request.month) << " " << o.request.year << ", " << persons
            << " kişi)\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

}  // namespace bordro::cli
