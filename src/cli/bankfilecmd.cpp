#include "cli/bankfilecmd.h"

#include "cli/commands.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/settings.h"
#include "exports/bankfiles.h"
#include "exports/banklist.h"
#include "exports/exporterror.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

namespace bordro::cli {
namespace {

const char* const kBankFileUsage =
    "Kullanım: bordro bank-file --year YIL --month AY [--unit BKOD] [--with-differences]\n"
    "                           [--staff all|civil|other] [--description METİN] [--type TÜR]\n"
    "                           [--payment-date GG.AA.YYYY] [--merge ESKİ_DOSYA] [--iban]\n"
    "                           [--out DOSYA] [--db YOL]\n";

struct BankFileOptions {
    int year = 0;
    int month = 0;
    std::optional<int> unit;
    bool withDifferences = false;
    exports::StaffKind staff = exports::StaffKind::Civil;
    QString description;
    QString recordType = QStringLiteral("001");
    QDate paymentDate;
    QString merge;
    bool iban = false;
    QString out;
    QString db;
};

QString parseBankFile(const QStringList& args, BankFileOptions& o) {
    static const QStringList kFlags{"--with-differences", "--iban"};
    static const QStringList kValued{"--year",  "--month", "--unit",  "--staff", "--description", "--type",
                                     "--payment-date", "--merge", "--out", "--db"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name, value;
        if (const QString error = readOption(args, i, kValued, kFlags, name, value); !error.isEmpty()) return error;
        QString error;
        if (name == "--iban") {
            o.iban = true;
        } else if (name == "--with-differences") {
            o.withDifferences = true;
        } else if (name == "--year") {
            error = yearOption(value, o.year);
        } else if (name == "--month") {
            error = monthOption(value, o.month);
        } else if (name == "--unit") {
            int unit = 0;
            error = unitOption(value, unit);
            o.unit = unit;
        } else if (name == "--staff") {
            if (value == "all") o.staff = exports::StaffKind::All;
            else if (value == "civil") o.staff = exports::StaffKind::Civil;
            else if (value == "other") o.staff = exports::StaffKind::Other;
            else return QStringLiteral("--staff all, civil ya da other ister: %1").arg(value);
        } else if (name == "--description") {
            o.description = value;
        } else if (name == "--type") {
            o.recordType = value;
        } else if (name == "--payment-date") {
            o.paymentDate = QDate::fromString(value, "dd.MM.yyyy");
            if (!o.paymentDate.isValid()) return QStringLiteral("--payment-date GG.AA.YYYY biçiminde bir tarih ister: %1").arg(value);
        } else if (name == "--merge") {
            o.merge = value;
        } else if (name == "--out") {
            o.out = value;
        } else {
            o.db = value;
        }
        if (!error.isEmpty()) return error;
    }
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    if (o.month == 0) return QStringLiteral("--month verilmedi.");
    return {};
}

}  // namespace

int runBankFile(const QStringList& args, QTextStream& out, QTextStream& err) {
    BankFileOptions o;
    if (const QString error = parseBankFile(args, o); !error.isEmpty()) {
        err << "bordro: " << error << "\n" << kBankFileUsage;
        return kUsage;
    }
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-bank-file"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;

        exports::BankFileInput input;
        input.settings = data::readBankSettings(database.db());
        input.year = QString::number(o.year);
        input.month = o.month;
        input.description = o.description.isEmpty() ? exports::defaultDescription(o.month, input.year) : o.description;
        input.recordType = o.recordType;
        input.paymentDate = o.paymentDate.isValid() ? o.paymentDate : QDate(o.year, o.month, 15);
        input.earlierFile = o.merge;
        input.writeIban = o.iban;
        const exports::BankListScope scope{input.year, o.month, o.unit, o.staff, o.withDifferences};
        input.rows = exports::bankListRows(data::readBankPay(database.db(), scope), input.settings.kind());
        input.paymentTotal = exports::paymentTotal(input.rows);
        const std::vector<data::LeftOutRow> leftOut = data::readLeftOut(database.db(), scope);
        database.close();

        const std::string_view month = monthName(o.month);
        const QString period = QString::fromUtf8(month.data(), qsizetype(month.size())) + " " + input.year;
        if (input.rows.empty()) {
            err << "bordro: DİKKAT! " << period << " için banka listesinde kimse yok (kayıtlı maaş, banka hesabı "
                << "ve \"Banka Dosya Aktar\" işareti olan kişi bulunamadı).\n";
            return kFailed;
        }
        QString path = o.out;
        if (path.isEmpty()) {
            exports::prepareBankFolder(settings.BANYOL, o.month);
            path = exports::bankFilePath(settings.BANYOL, o.month, o.unit, !o.merge.isEmpty(), input.settings.kind(),
                                         input.settings.KMUSNO, input.recordType);
        }
        exports::writeBankFile(path, input);
        out << "Dosya oluşturma işlemi tamamlandı...\n"
            << path << " (" << period << ", " << input.rows.size() << " kişi, ödeme tutarı "
            << QString::fromStdString(formatAmount(input.paymentTotal)) << ")\n";
        // The persons with pay whom the file leaves out, with the reasons.
        out << exports::leftOutSummary(leftOut) << "\n";
        if (!leftOut.empty()) out << exports::leftOutDetail(leftOut) << "\n";
        return kOk;
    } catch (const exports::ExportError& e) {
        printError(e, err);
        return kFailed;
    } catch (const data::DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

}  // namespace bordro::cli
