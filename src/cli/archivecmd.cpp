/*
 * Implements the two archive subcommands, list and delete, and runArchive, which picks one by its
 * first argument. Each runner builds a CommandLine with its own options and reads them into a
 * request struct through readList or readDelete; these return an error text instead of throwing.
 * Only after that does the runner open the database from the stored settings. list reads the
 * filtered rows, closes the database, writes the xlsx or csv file and prints the per-row
 * kuruş-rounded totals. delete counts the rows of the named month, prints the window's questions
 * with the answer --yes gives, and deletes and stamps the audit record only when --yes is set.
 */
#include "cli/archivecmd.h"

#include "cli/commands.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "core/rounding.h"
#include "data/archive.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/session.h"
#include "data/settings.h"
#include "exports/archiveexport.h"
#include "exports/outputfile.h"
#include "reports/archive.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <exception>
#include <string>

namespace bordro::cli {
namespace {

// Shared by list and delete: printed whole on --help and after an unknown or missing subcommand,
// and handed to each CommandLine for its own usage errors.
const char* const kArchiveUsage =
    "Kullanım: bordro archive list --year YIL [--kind TÜR] [--month AY] [--unit BKOD] [--person PKAYNO]\n"
    "                              (--xlsx DOSYA | --csv DOSYA) [--db YOL]\n"
    "       bordro archive delete --year YIL --kind TÜR --month AY --unit BKOD [--yes] [--db YOL]\n"
    "\n"
    "Önceki dönem bordroları (Maaş Arşiv Bilgileri penceresi).\n"
    "list: kaydedilmiş bordro satırlarını pencerenin süzgeçleriyle Excel (.xlsx) ya da CSV dosyasına\n"
    "yazar; satır sayısını ve gelir, kesinti ve net toplamlarını gösterir. --month verilmezse yılın\n"
    "bütün ayları, --unit verilmezse bütün birimler, --person verilmezse bütün kişiler listelenir.\n"
    "delete: bir birimin bir aydaki bir türdeki bordrosunu (MEMMAAS, MEMARSIV ve EMKES satırları)\n"
    "tek seferde siler ve denetim kaydı yazar. Sorular --yes verilmezse \"Hayır\" ile cevaplanır ve\n"
    "hiçbir şey silinmez.\n"
    "TÜR: 1 Maaş Bordrosu, 2 Fark Bordrosu, 3 Ek Bordro, 4 Encümen Bordrosu, 5 Meclis Bordrosu,\n"
    "6 Olağanüstü Meclis, 7 Başkan Vekalet Bordrosu, 8 Enflasyon Farkı Bordrosu (list'te verilmezse 1).\n"
    "CSV: UTF-8, ilk satır sütun başlıkları, alanlar ';' ile ayrılır, tutarlar ondalık virgüllüdür.\n";

// Printed by answered before every delete that has rows to remove.
const QString kDeleteQuestion =
    QStringLiteral("DİKKAT! Belirtilen aya ait Bordro bilgilerinin tamamı silinecektir Onaylıyormusunuz");
// Printed only when the month after the one being deleted already has stored rows.
const QString kNotLastMonthQuestion = QStringLiteral(
    "DİKKAT! Belirtilen ay son ay olmadığından silme işlemini yapmamalısınız. Devam etmek istermisiniz..");

QString amountText(Currency amount) { return QString::fromStdString(formatAmount(amount)); }
QString monthText(int month) { return QString::fromUtf8(std::string(monthName(month))); }

// The help text differs per subcommand because list falls back to kind 1 and delete has no
// default, so the caller passes it.
CommandOption kindHelp(const char* text) {
    return {QStringLiteral("kind"), QStringLiteral("TÜR"), QString::fromUtf8(text)};
}
CommandOption personHelp() {
    return {QStringLiteral("person"), QStringLiteral("PKAYNO"),
            QStringLiteral("Yalnızca bu kişi (personel kayıt numarası; verilmezse bütün kişiler).")};
}

// The value of --kind: one of '1'..'8'; an error text otherwise.
QString kindOption(const CommandLine& line, QChar& kind) {
    // When --kind is absent, kind is left as it was, so the filter's own default stands; an empty
    // return means no error.
    if (!line.isSet("kind")) return {};
    const QString value = line.value("kind").trimmed();
    // Exactly one character after trimming, found in data::kArchiveKinds; "12" or "1a" fail on
    // length alone. The message quotes the untrimmed value so the user sees what was typed.
    if (value.size() != 1 || !QByteArray(data::kArchiveKinds).contains(char(value.front().unicode())))
        return QStringLiteral("--kind 1 ile 8 arasında bir bordro türü ister: %1").arg(line.value("kind"));
    kind = value.front();
    return {};
}

QString personOption(const CommandLine& line, std::optional<int>& person) {
    // Unset leaves person empty, which lists every person.
    if (!line.isSet("person")) return {};
    bool ok = false;
    const int value = line.value("person").trimmed().toInt(&ok);
    // Text that does not parse, zero and negative numbers are all refused, e.g. "abc", "0" and
    // "-4".
    if (!ok || value <= 0)
        return QStringLiteral("--person bir personel kayıt numarası (PKAYNO) ister: %1").arg(line.value("person"));
    person = value;
    return {};
}


// --- list ---

struct ListRequest {
    data::ArchiveFilter filter;
    QString xlsx, csv, db;
    // readList guarantees that exactly one of xlsx and csv is set, so this returns the path
    // actually written.
    QString file() const { return xlsx.isEmpty() ? csv : xlsx; }
};

QString readList(const CommandLine& line, ListRequest& r) {
    int month = 0;
    // All five readers run before the loop, since the initializer list is built first; the first
    // non-empty error is returned in the order year, kind, month, unit, person.
    for (const QString& error : {yearOption(line, r.filter.year), kindOption(line, r.filter.kind),
                                 monthOption(line, month), unitOption(line, r.filter.unit),
                                 personOption(line, r.filter.person)})
        if (!error.isEmpty()) return error;
    // A month still at 0 was not given, so filter.month stays empty and every month of the year is
    // listed.
    if (month > 0) r.filter.month = month;
    // A year still at 0 after yearOption means no usable --year was given.
    if (r.filter.year == 0) return QStringLiteral("--year verilmedi.");
    r.xlsx = line.value("xlsx");
    r.csv = line.value("csv");
    r.db = line.value("db");
    // Exactly one output must be named: neither is an error, and so is both.
    if (r.xlsx.isEmpty() && r.csv.isEmpty())
        return QStringLiteral("Yazılacak dosya verilmedi: --xlsx ya da --csv veriniz.");
    if (!r.xlsx.isEmpty() && !r.csv.isEmpty()) return QStringLiteral("--xlsx ve --csv seçeneklerinden yalnız birini veriniz.");
    return {};
}

int runList(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kArchiveUsage,
                     {yearHelp(), kindHelp("Bordro türü 1..8 (verilmezse 1, Maaş Bordrosu)."),
                      {"month", "AY", "Ay (1-12); verilmezse yılın bütün ayları."},
                      {"unit", "BKOD", "Yalnızca bu birim (verilmezse bütün birimler)."}, personHelp(),
                      {"xlsx", "DOSYA", "Listeyi bu Excel dosyasına yazar."},
                      {"csv", "DOSYA", "Listeyi bu CSV dosyasına yazar."}, databaseHelp()},
                     QStringLiteral("bordro archive list: "));
    // A set optional means parsing already ended the command (help or a parse error) and carries
    // its exit code.
    if (const auto code = line.parse(args, out, err)) return *code;
    ListRequest r;
    if (const QString error = readList(line, r); !error.isEmpty()) return line.usageError(error, err);
    reports::ArchiveList list;
    try {
        // Refused before the database is read: a path that is a folder or a device.
        exports::requireRegularOutput(r.file());
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-archive"));
        if (const int code = openCommandDatabase(database, r.db, store, settings, err); code != kOk) return code;
        const data::Session session(database.db());
        list = reports::readArchiveList(session, r.filter);
        // Closed before the file is written; the export works from list alone.
        database.close();
    } catch (const exports::OutputFileError& e) {
        err << "bordro: " << exports::kArchiveExportFailed << "\n" << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    } catch (const std::exception& e) {
        return failed(e, err);
    }
    // This block catches only OutputFileError; any other exception leaves runList.
    try {
        if (!r.xlsx.isEmpty()) exports::writeArchiveXlsx(list, r.xlsx);
        else exports::writeArchiveCsv(list, r.csv);
    } catch (const exports::OutputFileError& e) {
        err << "bordro: " << exports::kArchiveExportFailed << "\n" << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }

    // The totals of what the file holds: each row's amounts to the kuruş, as its cells show them.
    Currency gross, deductions, net;
    for (const reports::Row& row : list.rows) {
        gross += roundedToKurus(row.amount(QStringLiteral("GELTOP")));
        deductions += roundedToKurus(row.amount(QStringLiteral("KESTOP")));
        // Net per row is MAAS less ACIKKES, rounded once as a whole rather than each part on its
        // own.
        net += roundedToKurus(row.amount(QStringLiteral("MAAS")) - row.amount(QStringLiteral("ACIKKES")));
    }
    const data::ArchiveFilter& f = r.filter;
    // An unset month and an empty unit text both print as "Tümü".
    out << "Önceki dönem bordroları yazıldı: " << r.file() << " (" << f.year << " yılı, "
        << reports::archiveKindName(f.kind) << ", " << (f.month ? monthText(*f.month) : QStringLiteral("Tümü"))
        << ", " << (list.unitText.isEmpty() ? QStringLiteral("Tümü") : list.unitText) << ", " << list.rows.size()
        << " satır)\n"
        << "GELİR TOPLAMI: " << amountText(gross) << "\n"
        << "KESİNTİ TOPLAMI: " << amountText(deductions) << "\n"
        << "NET MAAŞ: " << amountText(net) << "\n"
        << exports::kArchiveExportDone << "\n";
    // An empty list is still written and still ends with kOk; only this warning on err tells the
    // user.
    if (list.rows.empty())
        err << "bordro: DİKKAT! Listede satır yok; yıl, tür, ay, birim ve kişi seçimini kontrol ediniz.\n";
    return kOk;
}

// --- delete ---

struct DeleteRequest {
    data::ArchiveMonth month;
    bool yes = false;
    QString db;
};

// unit is read into a local optional so its absence can be detected; zero in year or month means
// the option was not given.
QString readDelete(const CommandLine& line, DeleteRequest& r) {
    std::optional<int> unit;
    for (const QString& error : {yearOption(line, r.month.year), kindOption(line, r.month.kind),
                                 monthOption(line, r.month.month), unitOption(line, unit)})
        if (!error.isEmpty()) return error;
    // The window deletes nothing with "Tümü" as month or unit: here both must be named.
    if (r.month.year == 0 || !line.isSet("kind") || r.month.month == 0 || !unit)
        return QStringLiteral("--year, --kind, --month ve --unit verilmelidir: silinen, bir birimin bir aydaki bir "
                              "türdeki bordrosudur.");
    r.month.unit = *unit;
    r.yes = line.isSet("yes");
    r.db = line.value("db");
    return {};
}

// Prints a question of the window and the answer --yes gives.
bool answered(const QString& question, bool yes, QTextStream& err) {
    // Always prints the answer under the question and returns it unchanged, so the caller decides
    // by r.yes.
    err << question << "\n" << (yes ? "Evet (--yes)\n" : "Hayır (--yes verilmedi)\n");
    return yes;
}

int runDelete(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kArchiveUsage,
                     {yearHelp(), kindHelp("Bordro türü 1..8."), monthHelp(),
                      {"unit", "BKOD", "Bordrosu silinecek birimin kodu."},
                      {"yes", {}, "Silme sorularını Evet ile cevaplar."}, databaseHelp()},
                     QStringLiteral("bordro archive delete: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    DeleteRequest r;
    if (const QString error = readDelete(line, r); !error.isEmpty()) return line.usageError(error, err);
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-archive"));
        if (const int code = openCommandDatabase(database, r.db, store, settings, err); code != kOk) return code;
        const data::Session session(database.db());
        const data::ArchiveMonth& m = r.month;
        // The filter copies the month so the rows are counted with the same reader that list uses.
        data::ArchiveFilter filter;
        filter.year = m.year;
        filter.kind = m.kind;
        filter.month = m.month;
        filter.unit = m.unit;
        const std::size_t persons = data::readArchiveRows(session, filter).values.size();
        // An empty unit name leaves out the parenthesised part of the description.
        QString unitName = session.codeLists().unitName(m.unit);
        const QString what = QStringLiteral("%1 yılı %2 ayı, %3, %4 kodlu birim%5")
                                 .arg(QString::number(m.year), monthText(m.month), reports::archiveKindName(m.kind),
                                      QString::number(m.unit), unitName.isEmpty() ? QString() : " (" + unitName + ")");
        // With no stored rows, nothing is asked or deleted, and the exit is kFailed.
        if (persons == 0) {
            err << "bordro: DİKKAT! " << what << " için kaydedilmiş bordro yok; hiçbir şey silinmedi.\n";
            return kFailed;
        }
        out << "Silinecek bordro: " << what << ", " << persons << " satır.\n";
        // out and err are separate streams; flushing out first keeps the summary above the
        // questions that follow on err.
        out.flush();
        // Both questions of the window, each with the answer --yes gives; the second only when the
        // following month has rows, that is when the month is not the last one stored.
        answered(kDeleteQuestion, r.yes, err);
        // The second question is asked only when the following month has rows; when --yes is
        // absent both are still printed with "Hayır" and the command fails.
        if (data::followingMonthRows(session, m) > 0) answered(kNotLastMonthQuestion, r.yes, err);
        err.flush();
        if (!r.yes) {
            err << "Hiçbir kayıt silinmedi.\n";
            return kFailed;
        }
        // The audit stamp names the user from the settings and this command, with the current
        // time.
        const data::AuditStamp stamp{{settings.USR, QStringLiteral("bordro archive delete")},
                                     QDateTime::currentDateTime()};
        // The returned counts give the deleted rows per table, as printed on the next line.
        const data::DeletedMonth deleted = data::deleteArchiveMonth(session, m, stamp);
        out << "Silindi: MEMMAAS " << deleted.payrollRows << " satır, MEMARSIV " << deleted.snapshotRows
            << " satır, EMKES " << deleted.pensionRows << " satır.\n";
        return kOk;
    } catch (const std::exception& e) {
        return failed(e, err);
    }
}

}  // namespace

int runArchive(const QStringList& args, QTextStream& out, QTextStream& err) {
    // The subcommand is the first argument; the rest go to its runner without it, through
    // args.mid(1).
    const QString command = args.isEmpty() ? QString() : args.first();
    if (command == QLatin1String("list")) return runList(args.mid(1), out, err);
    if (command == QLatin1String("delete")) return runDelete(args.mid(1), out, err);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kArchiveUsage;
        return kOk;
    }
    // An empty or unknown subcommand prints the reason and then the full usage text to err, ending
    // with kUsage.
    err << "bordro archive: "
        << (command.isEmpty() ? QStringLiteral("list ya da delete verilmedi.")
                              : QStringLiteral("Bilinmeyen arşiv komutu: %1 (list ya da delete).").arg(command))
        << "\n\n"
        << kArchiveUsage;
    return kUsage;
}

}  // namespace bordro::cli
