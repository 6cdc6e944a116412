/*
 * Implements the bank-file command. Its options are read into BankFileOptions and checked before
 * the database is opened. The bank settings, the bank pay rows and the left-out persons are then
 * read with one shared scope, and the database is closed. Finally the bank file is written through
 * the exports layer, with defaults filled in for the description, the payment date and the path. A
 * month with nobody on the list writes nothing and fails. A written file is followed by a summary
 * of who was left out and why.
 */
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
    "                           [--out DOSYA] [--db YOL]\n"
    "\n"
    "Ayın banka maaş dosyasını kurumun banka dosya türünde yazar.\n";

// The defaults here hold unless an option overrides them: civil staff, record type "001", and an
// invalid payment date that later stands for the 15th.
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

// The values of the options read by `line`; an error text for anything missing or malformed.
QString readBankFile(const CommandLine& line, BankFileOptions& o) {
    // The first non-empty error is returned, in the order year, month, unit.
    for (const QString& error : {yearOption(line, o.year), monthOption(line, o.month), unitOption(line, o.unit)})
        if (!error.isEmpty()) return error;
    o.withDifferences = line.isSet("with-differences");
    o.iban = line.isSet("iban");
    if (line.isSet("staff")) {
        const QString value = line.value("staff");
        // Only the exact lowercase words are accepted; "Civil" is refused.
        if (value == "all") o.staff = exports::StaffKind::All;
        else if (value == "civil") o.staff = exports::StaffKind::Civil;
        else if (value == "other") o.staff = exports::StaffKind::Other;
        else return QStringLiteral("--staff all, civil ya da other ister: %1").arg(value);
    }
    o.description = line.value("description");
    if (line.isSet("type")) o.recordType = line.value("type");
    if (line.isSet("payment-date")) {
        // Text not in the dd.MM.yyyy form gives an invalid date and an error, not the default.
        o.paymentDate = QDate::fromString(line.value("payment-date"), "dd.MM.yyyy");
        if (!o.paymentDate.isValid())
            return QStringLiteral("--payment-date GG.AA.YYYY biçiminde bir tarih ister: %1").arg(line.value("payment-date"));
    }
    o.merge = line.value("merge");
    o.out = line.value("out");
    o.db = line.value("db");
    // The year and month are checked last, so a malformed value in another option is reported
    // before a missing one.
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    if (o.month == 0) return QStringLiteral("--month verilmedi.");
    return {};
}

}  // namespace

int runBankFile(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kBankFileUsage,
                     {yearHelp(), monthHelp(), unitHelp(),
                      {"with-differences", {}, "Ayın fark bordrolarındaki ödemeleri de katar."},
                      {"staff", "all|civil|other", "Personel: hepsi, memur (varsayılan) ya da diğer."},
                      {"description", "METİN", "Açıklama (verilmezse \"<AY> <YIL> MEMUR MAAŞLARI\")."},
                      {"type", "TÜR", "Kayıt türü (verilmezse 001)."},
                      {"payment-date", "GG.AA.YYYY", "Ödeme tarihi (verilmezse ayın 15'i)."},
                      {"merge", "ESKİ_DOSYA", "Daha önce yazılmış bu dosyayla birleştirir."},
                      {"iban", {}, "IBAN'ları da yazar (şablonlu dosya türlerinde)."},
                      {"out", "DOSYA", "Yazılacak dosya (verilmezse ayarlardaki BANYOL klasörüne)."},
                      databaseHelp()},
                     QStringLiteral("bordro: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    BankFileOptions o;
    if (const QString error = readBankFile(line, o); !error.isEmpty()) return line.usageError(error, err);
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-bank-file"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;

        exports::BankFileInput input;
        input.settings = data::readBankSettings(database.db());
        input.year = QString::number(o.year);
        input.month = o.month;
        // An empty --description, given or not, falls back to the default text for the month and
        // year.
        input.description = o.description.isEmpty() ? exports::defaultDescription(o.month, input.year) : o.description;
        input.recordType = o.recordType;
        // Without --payment-date the payment date is the 15th of the chosen month and year.
        input.paymentDate = o.paymentDate.isValid() ? o.paymentDate : QDate(o.year, o.month, 15);
        input.earlierFile = o.merge;
        input.writeIban = o.iban;
        // One scope serves both readBankPay and readLeftOut, so the list and the left-out report
        // cover the same year, month, unit, staff and difference setting.
        const exports::BankListScope scope{input.year, o.month, o.unit, o.staff, o.withDifferences};
        input.rows = exports::bankListRows(data::readBankPay(database.db(), scope), input.settings.kind());
        input.paymentTotal = exports::paymentTotal(input.rows);
        const std::vector<data::LeftOutRow> leftOut = data::readLeftOut(database.db(), scope);
        // Closed before the file is written; the rest uses only input and leftOut.
        database.close();

        const std::string_view month = monthName(o.month);
        const QString period = QString::fromUtf8(month.data(), qsizetype(month.size())) + " " + input.year;
        // Nobody on the list writes no file and exits with kFailed.
        if (input.rows.empty()) {
            err << "bordro: DİKKAT! " << period << " için banka listesinde kimse yok (kayıtlı maaş, banka hesabı "
                << "ve \"Banka Dosya Aktar\" işareti olan kişi bulunamadı).\n";
            return kFailed;
        }
        QString path = o.out;
        // Without --out, the folder under BANYOL is prepared for the month, and the name is built
        // from the month, unit, merge flag, file kind, KMUSNO and record type.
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
        // The summary is always printed; the per-person detail only when someone was left out.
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
