/*
 * Implements the print command and the factory of the command application object. readPrint checks
 * the options and sends archive reports to readArchiveOptions. runPrint then loads settings, opens
 * the database and dispatches. Archive reports go to printArchive, tax-refund to printTaxRefund
 * and special to printSpecialSheet. The remaining reports read a stored month, the special units'
 * month for kinds 4..7, or difference rows with their rate differences, and build one of the sheet
 * classes from it. On each successful path all data is read and the database closed before the PDF
 * is laid out and written, and a one-line summary with row and page counts goes to `out`. PDF
 * writing needs a QGuiApplication, which makeCommandApplication creates for print, list and
 * payment-order.
 */
#include "cli/printcmd.h"

#include "cli/commands.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/settings.h"
#include "reports/archive.h"
#include "reports/collectivesheet.h"
#include "reports/detailedsheet.h"
#include "reports/differencesheet.h"
#include "reports/payslips.h"
#include "reports/specialsheets.h"
#include "reports/specialsummary.h"
#include "reports/summaryreport.h"
#include "reports/taxrefundsheet.h"

#include "core/period.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace bordro::cli {
namespace {

const char* const kPrintUsage =
    "Kullanım: bordro print --report collective|detailed|summary|payslips|difference|inflation|tax-refund\n"
    "                       --year YIL --month AY [--unit BKOD] [--kind 1|2|4|5|6|7|8] --pdf DOSYA\n"
    "                       [--db YOL]\n"
    "          bordro print --report special --unit BKOD --year YIL --month AY --pdf DOSYA [--db YOL]\n"
    "\n"
    "Kaydedilmiş bir ayın toplu ya da ayrıntılı bordrosunu, icmalini ya da maaş fişlerini, fark\n"
    "bordrosunu ya da enflasyon farkı bordrosunu PDF dosyasına yazar. İcmal (summary) --kind ile fark\n"
    "(2), enflasyon farkı (8) ya da meclis, encümen ve vekalet (4..7) bordrolarının icmali olur.\n"
    "special, bir meclis, encümen ya da vekalet biriminin kaydedilmiş bordrosunu yazar.\n"
    "tax-refund, yılın aylık bordrolarının asgari geçim indirimi bordrosudur (Ocak'tan --month ayına).\n"
    "\n"
    "          bordro print --report archive-collective|archive-detailed --year YIL --kind TÜR [--month AY]\n"
    "                       [--unit BKOD] [--person PKAYNO] --pdf DOSYA [--db YOL]\n"
    "          bordro print --report archive-payslip --year YIL --kind TÜR --month AY --unit BKOD\n"
    "                       --person PKAYNO --pdf DOSYA [--db YOL]\n"
    "          bordro print --report person-year --year YIL --person PKAYNO [--unit BKOD] [--month İLKAY]\n"
    "                       --pdf DOSYA [--db YOL]\n"
    "\n"
    "Arşivdeki (önceki dönem) bordroları yazar: archive-collective toplu bordroyu, archive-detailed\n"
    "ayrıntılı bordroyu, archive-payslip bir kişinin kayıtlı bordro satırını, person-year bir kişinin\n"
    "yıl içindeki bordrolarının listesini. --kind 1..8: 1 maaş, 2 fark, 3 ek, 4 encümen, 5 meclis,\n"
    "6 olağanüstü meclis, 7 başkan vekalet, 8 enflasyon farkı bordrosu.\n";

// Filled by readPrint and readArchiveOptions; `month` 0 means not given, and `unit` and `person`
// are empty when their options are absent.
struct PrintOptions {
    QString report;
    int year = 0;
    int month = 0;
    std::optional<int> unit;
    QChar kind = u'1';  // --kind: the payroll kind of the summary and of the archive's reports
    std::optional<int> person;  // --person: PKAYNO, the archive's reports
    QString pdf;
    QString db;
};

// person-year counts as an archive report so that it shares the archive's option checks and
// dispatch.
bool isArchiveReport(const QString& report) {
    return report == QLatin1String("archive-collective") || report == QLatin1String("archive-detailed") ||
           report == QLatin1String("archive-payslip") || report == QLatin1String("person-year");
}

// The options of the archive's reports: --kind 1..8 (not person-year), --person, and what each
// report requires.
QString readArchiveOptions(const CommandLine& line, PrintOptions& o) {
    // --person is parsed first; it must be a positive integer, so "0" or "abc" is refused.
    if (line.isSet("person")) {
        bool ok = false;
        const int person = line.value("person").trimmed().toInt(&ok);
        if (!ok || person <= 0)
            return QStringLiteral("--person bir kişi numarası (PKAYNO) ister: %1").arg(line.value("person"));
        o.person = person;
    }
    // The year is checked here because archive reports return from readPrint before its own year
    // check.
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    const bool personYear = o.report == QLatin1String("person-year");
    if (personYear) {
        // person-year lists every kind of the year, so --kind is refused and `o.kind` keeps its
        // default.
        if (line.isSet("kind")) return QStringLiteral("--report person-year --kind almaz: yılın bütün bordroları listelenir.");
    } else {
        if (!line.isSet("kind")) return QStringLiteral("--kind verilmedi (1..8).");
        const QString kind = line.value("kind").trimmed();
        // Exactly one character from '1' to '8': "10" fails the size check and "9" the range
        // check.
        if (kind.size() != 1 || kind.at(0) < u'1' || kind.at(0) > u'8')
            return QStringLiteral("Geçersiz bordro türü: %1 (1..8).").arg(line.value("kind"));
        o.kind = kind.at(0);
    }
    // The payslip is found by a full key, so month, unit and person are all required; printArchive
    // relies on them being set.
    if (o.report == QLatin1String("archive-payslip")) {
        if (o.month == 0) return QStringLiteral("--month verilmedi.");
        if (!o.unit) return QStringLiteral("--unit verilmedi.");
        if (!o.person) return QStringLiteral("--person verilmedi.");
    }
    if (personYear && !o.person) return QStringLiteral("--person verilmedi.");
    if (o.pdf.isEmpty()) return QStringLiteral("--pdf verilmedi.");
    return {};
}

// The values of the options read by `line`; an error text for anything missing or malformed.
QString readPrint(const CommandLine& line, PrintOptions& o) {
    // Plain values are taken first; the format checks of year, month and unit follow, before the
    // report name is checked.
    o.report = line.value("report");
    o.pdf = line.value("pdf");
    o.db = line.value("db");
    for (const QString& error : {yearOption(line, o.year), monthOption(line, o.month), unitOption(line, o.unit)})
        if (!error.isEmpty()) return error;
    static const QStringList kReports{"collective", "detailed", "summary", "payslips", "difference", "inflation",
                                      "tax-refund", "special"};
    if (o.report.isEmpty()) return QStringLiteral("--report verilmedi.");
    // The report must be one of the monthly reports or an archive report; the message lists every
    // accepted name.
    if (!kReports.contains(o.report) && !isArchiveReport(o.report))
        return QStringLiteral("Bilinmeyen belge: %1 (collective, detailed, summary, payslips, difference, "
                              "inflation, tax-refund, special, archive-collective, archive-detailed, "
                              "archive-payslip ya da person-year).")
            .arg(o.report);
    // Archive reports return here, so the --person refusal and the restricted kind list below
    // apply only to the monthly reports.
    if (isArchiveReport(o.report)) return readArchiveOptions(line, o);
    if (line.isSet("person")) return QStringLiteral("--person yalnız arşiv belgeleriyle kullanılır.");
    // A special sheet belongs to one unit, so --unit is required.
    if (o.report == QLatin1String("special") && !o.unit)
        return QStringLiteral("--report special bir birim ister: --unit BKOD.");
    if (o.year == 0) return QStringLiteral("--year verilmedi.");
    if (o.month == 0) return QStringLiteral("--month verilmedi.");
    if (o.pdf.isEmpty()) return QStringLiteral("--pdf verilmedi.");
    // The monthly kinds exclude 3. A kind other than 1 is accepted only with summary: `--report
    // collective --kind 1` passes, while `--report collective --kind 2` is refused.
    if (line.isSet("kind")) {
        static const QStringList kKinds{"1", "2", "4", "5", "6", "7", "8"};
        const QString kind = line.value("kind").trimmed();
        if (!kKinds.contains(kind))
            return QStringLiteral("Geçersiz bordro türü: %1 (1, 2, 4, 5, 6, 7 ya da 8).").arg(line.value("kind"));
        if (o.report != QLatin1String("summary") && kind != QLatin1String("1"))
            return QStringLiteral("--kind yalnız --report summary ile kullanılır.");
        o.kind = kind.at(0);
    }
    return {};
}

// The sheet of one special unit's stored month: TQRMVEKBOR for a civil-servant deputy unit,
// TQREKBOR for the others. A unit that is not special is refused (ReportError).
int printSpecialSheet(const reports::StoredMonth& month, const PrintOptions& o, QTextStream& out, QTextStream& err) {
    const reports::SpecialSheet sheet(month);
    const QString period = QStringLiteral("%1 %2").arg(QString::fromUtf8(monthName(o.month).data())).arg(o.year);
    // No detail lines means the unit's month was not stored; the command refuses and names the
    // command that stores it.
    if (sheet.detailCount() == 0) {
        err << "bordro: DİKKAT! " << period << " için " << month.unitName
            << " biriminin kayıtlı bordrosu yok; önce bordro hesaplanıp kaydedilmelidir (bordro special --store).\n";
        return kFailed;
    }
    // A stored row whose totals are not the sums of its printed columns is printed as stored; the
    // officer is told whose.
    for (const qsizetype index : sheet.unbalancedLines())
        err << "bordro: DİKKAT! " << sheet.line(index).text("ADSOY")
            << " satırının toplamları basılan sütunlarının toplamına eşit değil; kayıtlı tutarlar basıldı.\n";
    reports::writePdf(sheet, o.pdf);
    out << sheet.title() << " yazıldı: " << o.pdf << " (" << period << ", " << month.unitName << ", "
        << sheet.detailCount() << " kişi, " << reports::layoutPages(sheet).size() << " sayfa)\n";
    return kOk;
}

// The tax-refund sheet of the month: the same list as the window's (every unit, or --unit). A
// month without allowance rows prints a sheet whose totals are 0; a unit whose monthly payrolls of
// the year paid no allowance is refused.
int printTaxRefund(const data::Session& session, data::Database& database, const PrintOptions& o, QTextStream& out,
                   QTextStream& err) {
    // The unit name shown when no --unit is given.
    QString unitName = QStringLiteral("TÜMÜ");
    if (o.unit) {
        // The unit must appear among the year's units with allowance payments; an unknown code is
        // refused before the list is loaded.
        const std::vector<data::TaxRefundUnit> units = data::loadTaxRefundUnits(session, o.year);
        const auto unit = std::find_if(units.begin(), units.end(), [&o](const auto& u) { return u.BKOD == *o.unit; });
        if (unit == units.end()) {
            err << "bordro: DİKKAT! " << o.year << " yılında " << *o.unit
                << " kodlu birimin asgari geçim indirimi ödenmiş aylık bordrosu yok. Birim kodunu kontrol ediniz.\n";
            return kFailed;
        }
        // Falls back to the unit code when the unit has no name.
        unitName = unit->BIRIM.isEmpty() ? QString::number(unit->BKOD) : unit->BIRIM;
    }
    // Without --unit the list covers every unit; the database is closed right after, before the
    // warning and the PDF.
    const data::TaxRefundList list = data::loadTaxRefundList(session, o.year, o.month, o.unit);
    database.close();
    // A warning about the year's rates is printed but does not stop the sheet.
    if (const QString warning = list.rates.warning(o.year); !warning.isEmpty()) err << "bordro: " << warning << "\n";
    const reports::TaxRefundSheet sheet(list);
    reports::writePdf(sheet, o.pdf);
    const QString period = QStringLiteral("%1 %2").arg(QString::fromUtf8(monthName(o.month).data())).arg(o.year);
    out << sheet.title() << " yazıldı: " << o.pdf << " (" << period << ", " << unitName << ", " << list.lines.size()
        << " kişi, " << reports::layoutPages(sheet).size() << " sayfa)\n";
    return kOk;
}

// The archive's reports: the listed stored rows of a year and kind (of one month, unit or person
// when given) on the collective or the detailed sheet, the payslip of one stored row, and one
// person's year; through the same report classes as the archive window.
int printArchive(const data::Session& session, data::Database& database, const PrintOptions& o, QTextStream& out,
                 QTextStream& err) {
    // The period is "<month name> <year>" when --month is given and the bare year otherwise; for
    // person-year, --month is the first month listed.
    const QString period = o.month != 0 ? QStringLiteral("%1 %2").arg(QString::fromUtf8(monthName(o.month).data())).arg(o.year)
                                        : QString::number(o.year);
    if (o.report == QLatin1String("person-year")) {
        data::PersonYearQuery query;
        query.person = *o.person;
        query.year = o.year;
        query.unit = o.unit;
        // Without --month the query keeps its own starting month.
        if (o.month != 0) query.fromMonth = o.month;
        const reports::PersonYear year = reports::readPersonYearList(session, query);
        database.close();
        // No rows means the person has no stored payroll that year (in that unit, when --unit is
        // given).
        if (year.rows.empty()) {
            err << "bordro: DİKKAT! " << *o.person << " numaralı kişinin " << o.year << " yılında"
                << (o.unit ? QStringLiteral(" %1 kodlu birimde").arg(*o.unit) : QString())
                << " kayıtlı bordrosu yok. Kişi numarasını ve yılı kontrol ediniz.\n";
            return kFailed;
        }
        const reports::PersonYearList list(year);
        reports::writePdf(list, o.pdf);
        out << list.title() << " yazıldı: " << o.pdf << " (" << o.year << ", " << year.ADSOY << ", " << year.rows.size()
            << " bordro, " << reports::layoutPages(list).size() << " sayfa)\n";
        return kOk;
    }
    if (o.report == QLatin1String("archive-payslip")) {
        // The key is person, month, kind as text, year as text and unit; readArchiveOptions
        // guaranteed that person and unit are set.
        const data::StoredRowKey key{*o.person, o.month, QString(o.kind), QString::number(o.year), *o.unit};
        const std::optional<reports::ArchivePayslipData> data = reports::readArchivePayslip(session, key);
        database.close();
        // An empty result means no stored row matches the whole key.
        if (!data) {
            err << "bordro: DİKKAT! " << period << " için " << *o.unit << " kodlu birimde " << *o.person
                << " numaralı kişinin kayıtlı " << reports::archiveKindName(o.kind)
                << " satırı yok. Yılı, ayı, türü, birimi ve kişiyi kontrol ediniz.\n";
            return kFailed;
        }
        const reports::ArchivePayslip slip(*data);
        reports::writePdf(slip, o.pdf);
        out << slip.title() << " yazıldı: " << o.pdf << " (" << period << ", " << data->row.text("ADSOY") << ", "
            << reports::archiveKindName(o.kind) << ")\n";
        return kOk;
    }
    // Month, unit and person narrow the list only when given; year and kind always apply.
    data::ArchiveFilter filter;
    filter.year = o.year;
    filter.kind = o.kind;
    if (o.month != 0) filter.month = o.month;
    filter.unit = o.unit;
    filter.person = o.person;
    const reports::ArchiveList list = reports::readArchiveList(session, filter);
    // The database is closed before the message, which uses the unit text the list carries.
    if (list.rows.empty()) {
        database.close();
        err << "bordro: DİKKAT! " << period << " için"
            << (o.unit ? QStringLiteral(" %1 biriminin").arg(list.unitText) : QString())
            << (o.person ? QStringLiteral(" %1 numaralı kişinin").arg(*o.person) : QString()) << " kayıtlı "
            << reports::archiveKindName(o.kind) << " satırı yok. Yılı, ayı ve türü kontrol ediniz.\n";
        return kFailed;
    }
    std::unique_ptr<reports::Report> report;
    std::optional<reports::StoredMonth> month;
    // The detailed sheet still reads the captions from the session, so the database is closed only
    // after the report is built.
    if (o.report == QLatin1String("archive-detailed")) {
        // The captions of the additional earnings and deductions: the names the first row stored.
        month = reports::archiveDetailedMonth(session, list, 0);
        report = std::make_unique<reports::DetailedSheet>(*month, reports::DetailedMode::Archive);
    } else {
        report = std::make_unique<reports::ArchiveCollectiveSheet>(list);
    }
    database.close();
    reports::writePdf(*report, o.pdf);
    out << report->title() << " yazıldı: " << o.pdf << " (" << period << ", " << reports::archiveKindName(o.kind)
        << ", " << list.unitText << ", " << list.rows.size() << " satır, " << reports::layoutPages(*report).size()
        << " sayfa)\n";
    return kOk;
}

}  // namespace

// Chooses the application object from argv[1]: the commands that write PDFs get a QGuiApplication
// and all others a QCoreApplication.
std::unique_ptr<QCoreApplication> makeCommandApplication(int& argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "print") == 0 || std::strcmp(argv[1], "list") == 0 ||
                     std::strcmp(argv[1], "payment-order") == 0)) {
        // The offscreen platform is forced only when no platform is set and there is no X11 or
        // Wayland display, so an explicit choice or a session display is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (cron, ssh) Qt warns on standard error that it has no runtime folder and
        // takes /tmp/runtime-<user>; the command names that folder itself, made private as required.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // For example, uid 1000 with a temporary folder of /tmp gives /tmp/runtime-1000.
            const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
            ::mkdir(dir.constData(), 0700);
            struct stat info {};
            // The folder is used only if this user owns it and its mode is exactly 0700; otherwise
            // XDG_RUNTIME_DIR stays unset.
            if (::stat(dir.constData(), &info) == 0 && info.st_uid == getuid() && (info.st_mode & 0777) == 0700)
                qputenv("XDG_RUNTIME_DIR", dir);
        }
        // The environment is set before construction because the platform is chosen when
        // QGuiApplication is created.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runPrint(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kPrintUsage,
                     {{"report", "BELGE",
                       "collective (toplu), detailed (ayrıntılı), summary (icmal), payslips (fişler), difference "
                       "(fark bordrosu), inflation (enflasyon farkı bordrosu), tax-refund (asgari geçim "
                       "indirimi bordrosu), special (meclis, encümen ve vekalet bordrosu), archive-collective "
                       "(arşivden toplu bordro), archive-detailed (arşivden ayrıntılı bordro), archive-payslip "
                       "(arşivden bir kişinin bordrosu) ya da person-year (bir kişinin yıllık bordro listesi)."},
                      yearHelp(), monthHelp(), unitHelp(),
                      {"kind", "TÜR", "İcmalin bordro türü: 1 aylık (varsayılan), 2 fark, 8 enflasyon farkı, 4..7 "
                                      "meclis, encümen ve vekalet bordroları. Arşiv belgelerinde 1..8 (zorunlu)."},
                      {"person", "PKAYNO", "Arşiv belgelerinde yalnızca bu kişi (kişi numarası)."},
                      {"pdf", "DOSYA", "Yazılacak PDF dosyası."},
                      databaseHelp()},
                     QStringLiteral("bordro: "));
    // A returned code means the parser already finished the command (help or a parse error).
    if (const auto code = line.parse(args, out, err)) return *code;
    PrintOptions o;
    if (const QString error = readPrint(line, o); !error.isEmpty()) return line.usageError(error, err);
    // The PDF writers need the graphical application object; a QCoreApplication made for another
    // command name would not do.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "bordro: PDF yazmak için programın grafik kitaplığı başlatılmalıdır.\n";
        return kFailed;
    }
    try {
        data::SettingsStore store;
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-print"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;
        const data::Session session(database.db());
        // The archive, tax-refund and special reports take their own paths; everything below
        // handles the monthly sheets.
        if (isArchiveReport(o.report)) return printArchive(session, database, o, out, err);
        if (o.report == "tax-refund") return printTaxRefund(session, database, o, out, err);
        if (o.report == "special") {
            const reports::StoredMonth month = reports::readSpecialMonth(session, o.year, o.month, o.unit);
            database.close();
            return printSpecialSheet(month, o, out, err);
        }
        // Kinds 4..7 are the council, committee and deputy payrolls of the special units (TQRICMAL1);
        // the difference sheets print the rows of their own payroll kind and the period's rate
        // differences.
        const bool special = o.kind >= u'4' && o.kind <= u'7';
        // Set only for the difference and inflation sheets; it also selects the stored kind read
        // below.
        std::optional<payroll::DifferenceForm> form;
        if (o.report == "difference") form = payroll::DifferenceForm::difference;
        if (o.report == "inflation") form = payroll::DifferenceForm::inflation;
        // Difference sheets read the stored kind that belongs to their form; the other reports
        // read --kind, which defaults to 1.
        reports::StoredMonth month = special ? reports::readSpecialMonth(session, o.year, o.month, o.unit)
                                             : reports::readStoredMonth(session, o.year, o.month, o.unit,
                                                                        form ? reports::storedKindOf(*form) : o.kind);
        // Rate differences are read only for a difference form; the other sheets get an empty set.
        const reports::RateDifferences rates =
            form ? reports::readRateDifferences(session, *form, o.year, o.month) : reports::RateDifferences{};
        database.close();
        // The special month holds rows of every special kind; only the rows whose TUR equals
        // --kind stay, so kind '5' keeps the rows with TUR "5".
        if (special)
            std::erase_if(month.persons, [&o](const reports::Row& row) { return row.text("TUR") != QString(o.kind); });
        const QString period = QStringLiteral("%1 %2").arg(QString::fromUtf8(monthName(o.month).data())).arg(o.year);
        // Empty difference and inflation sheets get their own message, which names the command
        // that stores them.
        if (month.persons.empty() && form) {
            const bool inflation = *form == payroll::DifferenceForm::inflation;
            err << "bordro: DİKKAT! " << period << " için "
                << (o.unit ? month.unitName + " biriminin" : QStringLiteral("düzenli birimlerin")) << " kayıtlı "
                << (inflation ? "enflasyon farkı" : "fark") << " bordrosu yok; önce "
                << (inflation ? "enflasyon farkı" : "fark") << " bordrosu hesaplanıp kaydedilmelidir (bordro "
                << (inflation ? "inflation" : "difference") << " --store).\n";
            return kFailed;
        }
        if (month.persons.empty()) {
            if (special) {
                err << "bordro: DİKKAT! " << period << " için "
                    << (o.unit ? month.unitName + " biriminin" : QStringLiteral("özel birimlerin")) << " kayıtlı "
                    << o.kind << " türü bordrosu yok; önce bordro hesaplanıp kaydedilmelidir.\n";
                return kFailed;
            }
            // Kind 2 reads "fark bordrosu" with "bordro difference --store", kind 8 the inflation
            // wording, and anything else, such as kind 1, "maaş bordrosu" with "bordro run
            // --store".
            const QString what = o.kind == u'2'   ? QStringLiteral("fark bordrosu")
                                 : o.kind == u'8' ? QStringLiteral("enflasyon farkı bordrosu")
                                                  : QStringLiteral("maaş bordrosu");
            const QString how = o.kind == u'2'   ? QStringLiteral("bordro difference --store")
                                : o.kind == u'8' ? QStringLiteral("bordro inflation --store")
                                                 : QStringLiteral("bordro run --store");
            err << "bordro: DİKKAT! " << period << " için " << (o.unit ? month.unitName + " biriminin" : QStringLiteral("düzenli birimlerin"))
                << " kayıtlı " << what << " yok; önce " << (o.kind == u'1' ? "ay" : "bordro") << " hesaplanıp kaydedilmelidir (" << how << ").\n";
            return kFailed;
        }
        std::unique_ptr<reports::Report> report;
        // Order matters: the special summary must be matched before the plain summary, and the
        // form branch is reached only by difference and inflation, since the other names were
        // matched earlier.
        if (o.report == "collective") report = std::make_unique<reports::CollectiveSheet>(month);
        else if (o.report == "detailed") report = std::make_unique<reports::DetailedSheet>(month, reports::DetailedMode::Month);
        else if (o.report == "summary" && special) report = std::make_unique<reports::SpecialSummary>(month);
        else if (o.report == "summary") report = std::make_unique<reports::SummaryReport>(month);
        else if (form) {
            auto sheet = std::make_unique<reports::DifferenceSheet>(month, *form, rates);
            // A stored row whose totals are not the sums of its printed columns is printed as
            // stored; the officer is told whose.
            for (const qsizetype index : sheet->unbalancedLines())
                err << "bordro: DİKKAT! " << month.persons[std::size_t(index)].text("ADSOY")
                    << " satırının toplamları basılan sütunlarının toplamına eşit değil; kayıtlı tutarlar basıldı.\n";
            report = std::move(sheet);
        }
        else report = std::make_unique<reports::Payslips>(month);
        // The PDF is written from the already closed database's data; its layout is repeated for
        // the page count.
        reports::writePdf(*report, o.pdf);
        out << report->title() << " yazıldı: " << o.pdf << " (" << period << ", " << month.unitName << ", "
            << month.persons.size() << " kişi, " << reports::layoutPages(*report).size() << " sayfa)\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        return kFailed;
    } catch (const reports::ReportError& e) {
        err << "bordro: " << e.message() << "\n";
        return kFailed;
    }
}

}  // namespace bordro::cli
