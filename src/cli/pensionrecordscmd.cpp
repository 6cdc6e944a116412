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
    "Kullanım: bordro pension-records --year YIL [--month AY] [--fill [--overwrite]] [--db YOL]\n";

struct PensionRecordsOptions {
    int year = 0;
    std::optional<int> month;
    bool fill = false;
    bool overwrite = false;
    QString db;
};

QString parsePensionRecords(const QStringList& args, PensionRecordsOptions& o) {
    static const QStringList kValued{"--year", "--month", "--db"};
    static const QStringList kFlags{"--fill", "--overwrite"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name, value;
        if (const QString error = readOption(args, i, kValued, kFlags, name, value); !error.isEmpty()) return error;
        if (name == "--year") {
            if (const QString error = yearOption(value, o.year); !error.isEmpty()) return error;
        } else if (name == "--month") {
            int month = 0;
            if (const QString error = monthOption(value, month); !error.isEmpty()) return error;
            o.month = month;
        } else if (name == "--fill") {
            o.fill = true;
        } else if (name == "--overwrite") {
            o.overwrite = true;
        } else {
            o.db = value;
        }
    }
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    if (o.overwrite && !o.fill) return QStringLiteral("--overwrite yalnızca --fill ile kullanılır.");
    return {};
}

QString monthText(int month) {
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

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
    PensionRecordsOptions o;
    if (const QString error = parsePensionRecords(args, o); !error.isEmpty()) {
        err << "bordro: " << error << "\n" << kPensionRecordsUsage;
        return kUsage;
    }
    data::SettingsStore store;
    const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    const QString year = QString::number(o.year);
    try {
        data::Database database(QStringLiteral("bordro-pension-records"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;
        const exports::PensionRecordPlan plan = data::planPensionRecords(database.db(), year, o.month);
        printPlan(plan, out);
        if (!o.fill) {
            if (plan.missing() > 0 || plan.count(exports::RecordFill::Differs) > 0)
                out << "Doldurmak için --fill veriniz (elle girilmiş farklı kayıtların yerine bordrodaki tutarları "
                       "yazmak için ayrıca --overwrite).\n";
            return kOk;
        }
        const exports::PensionRecordPlan done = data::fillPensionRecords(database.db(), year, o.month, o.overwrite);
        out << "Emekli kesenek kayıtları dolduruldu: " << data::recordsWritten(done, o.overwrite) << " kayıt.\n";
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
