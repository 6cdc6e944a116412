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
    "                              [--out DOSYA] [--db YOL]\n";

struct PensionFileOptions {
    exports::PensionListRequest request;
    bool yearGiven = false;
    bool monthGiven = false;
    bool insuranceGiven = false;
    QString out;
    QString db;
};

QString parsePensionFile(const QStringList& args, PensionFileOptions& o) {
    static const QStringList kKnown{"--year", "--month", "--insurance", "--kind", "--out", "--db"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name, value;
        if (const QString error = readOption(args, i, kKnown, {}, name, value); !error.isEmpty()) return error;
        if (name == "--year") {
            int year = 0;
            if (const QString error = yearOption(value, year); !error.isEmpty()) return error;
            o.request.year = QString::number(year);
            o.yearGiven = true;
        } else if (name == "--month") {
            if (const QString error = monthOption(value, o.request.month); !error.isEmpty()) return error;
            o.monthGiven = true;
        } else if (name == "--insurance") {
            if (value != "E" && value != "5")
                return QStringLiteral("--insurance E (Emekli Sandığı) ya da 5 (5510 S.Kanun) ister: %1").arg(value);
            o.request.insurance = value.at(0);
            o.insuranceGiven = true;
        } else if (name == "--kind") {
            if (value == "1") o.request.kind = exports::PensionPayKind::Monthly;
            else if (value == "2") o.request.kind = exports::PensionPayKind::Difference;
            else if (value == "8") o.request.kind = exports::PensionPayKind::Inflation;
            else if (value == "2+8") o.request.kind = exports::PensionPayKind::DifferenceTotal;
            else return QStringLiteral("--kind 1 (Maaş), 2 (Fark), 8 (Enflasyon Farkı) ya da 2+8 (Fark Toplam) ister: %1").arg(value);
        } else if (name == "--out") {
            o.out = value;
        } else {
            o.db = value;
        }
    }
    if (!o.yearGiven) return QStringLiteral("--year verilmedi.");
    if (!o.monthGiven) return QStringLiteral("--month verilmedi.");
    if (!o.insuranceGiven) return QStringLiteral("--insurance verilmedi.");
    return {};
}

}  // namespace

int runPensionFile(const QStringList& args, QTextStream& out, QTextStream& err) {
    PensionFileOptions o;
    if (const QString error = parsePensionFile(args, o); !error.isEmpty()) {
        err << "bordro: " << error << "\n" << kPensionFileUsage;
        return kUsage;
    }
    const QDate today = QDate::currentDate();
    data::SettingsStore store;
    const data::UserSettings settings = store.load(today, QCoreApplication::applicationDirPath());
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
            if (!institution.auditOn()) return;
            data::insertAuditRow(database.db(), {settings.USR, QStringLiteral("bordro pension-file")},
                                 exports::pensionAuditEntry(o.request.year, today.month(), o.request.insurance),
                                 QDateTime::currentDateTime());
        };
        int persons = 0;
        try {
            persons = exports::writePensionFile(data::Session(database.db()), o.request, path, today);
        } catch (const exports::PensionFileError& e) {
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
