/*
 * Runs the list command. readList turns the command line into a ListOptions and checks how the
 * options combine; runList then reads either one payroll list with its filter or the union dues
 * between two dates. It builds the PDF report while the database is open, closes the database, and
 * writes the file through writeList. writeList chooses PDF, xlsx or CSV by which path is set, and
 * readList guarantees that exactly one is. Afterwards the command prints the file's title, the row
 * count and the total of each summed column. An empty list still ends with kOk but prints a
 * warning on err; data, report and output-file errors each end with kFailed.
 */
#include "cli/listcmd.h"

#include "cli/commands.h"

#include "core/amount_format.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/payrolllists.h"
#include "data/session.h"
#include "data/settings.h"
#include "exports/listexport.h"
#include "exports/outputfile.h"
#include "reports/payrolllistreports.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>

namespace bordro::cli {
namespace {

using data::PayrollList;

// The list names in this text are repeated in readList's unknown-list error and in runList's
// --name help, so a new list name has to be added in all three places.
const char* const kListUsage =
    "Kullanım: bordro list --name LİSTE --year YIL [--month AY] [--unit BKOD] [--union SENKOD]\n"
    "                      [--kind TÜR] [--with-differences] (--pdf DOSYA | --xlsx DOSYA | --csv DOSYA)\n"
    "                      [--db YOL]\n"
    "       bordro list --name union-period --from YYYY-AA-GG --to YYYY-AA-GG [--unit BKOD]\n"
    "                      (--pdf DOSYA | --xlsx DOSYA | --csv DOSYA) [--db YOL]\n"
    "\n"
    "Kaydedilmiş aylık bordrolardan bir maaş listesini (Bordro Listeleri penceresindeki listenin\n"
    "aynısını) yazdırılan raporu olarak PDF'e, Excel (.xlsx) dosyasına ya da CSV dosyasına yazar;\n"
    "satır sayısını ve toplamları gösterir.\n"
    "LİSTE: personnel, pension, pension12, union, special-deductions, garnishment, rent, tax,\n"
    "guarantee, bank, private-pension, allowance, safekeeping; union-period iki tarih arasındaki\n"
    "sendika aidatlarıdır. --month verilmezse yılın bütün ayları (TÜMÜ), --unit verilmezse bütün\n"
    "birimler listelenir.\n"
    "--kind: pension için normal ya da 5510, special-deductions için kesinti numarası 1..5, bank için\n"
    "all, civil-servants ya da others. --with-differences (Fark Ekle) tax ve bank listeleri içindir.\n"
    "CSV: UTF-8, ilk satır sütun başlıkları, alanlar ';' ile ayrılır, tutarlar ondalık virgüllüdür.\n";

// Parsed options. list and filter serve the ordinary lists; from and to serve only union-period.
// After readList succeeds, exactly one of pdf, xlsx and csv is non-empty.
struct ListOptions {
    QString name;
    bool unionPeriod = false;
    // For union-period this keeps its default and is not read; the union-period path uses
    // PayrollList::unionDues and TQRSENDET directly.
    PayrollList list = PayrollList::personnel;
    data::ListFilter filter;
    QDate from, to;
    QString pdf, xlsx, csv;
    QString db;
};

// Only the ISO form YYYY-MM-DD parses, after trimming. Any other text gives an invalid QDate, and
// readList reports it with the option's raw value.
QDate isoDate(const QString& text) { return QDate::fromString(text.trimmed(), Qt::ISODate); }

// The values of the options read by `line`; an error text for anything missing or malformed.
QString readList(const CommandLine& line, ListOptions& o) {
    o.name = line.value("name").trimmed();
    o.pdf = line.value("pdf");
    o.xlsx = line.value("xlsx");
    o.csv = line.value("csv");
    o.db = line.value("db");
    int month = 0;
    // The three shared readers run in this order and the first non-empty error is returned.
    // Without --month, month stays 0 and filter.month is left unset, which the usage text
    // describes as all months of the year.
    for (const QString& error : {yearOption(line, o.filter.year), monthOption(line, month), unitOption(line, o.filter.unit)})
        if (!error.isEmpty()) return error;
    if (month > 0) o.filter.month = month;
    if (o.name.isEmpty()) return QStringLiteral("--name verilmedi.");
    // union-period is not a PayrollList command name, so it is split off before listOfCommandName
    // could reject it as unknown.
    o.unionPeriod = o.name == QLatin1String("union-period");
    if (!o.unionPeriod) {
        const std::optional<PayrollList> list = data::listOfCommandName(o.name);
        if (!list)
            return QStringLiteral("Bilinmeyen liste: %1 (personnel, pension, pension12, union, special-deductions, "
                                  "garnishment, rent, tax, guarantee, bank, private-pension, allowance, safekeeping "
                                  "ya da union-period).")
                .arg(o.name);
        o.list = *list;
    }
    // Counts the non-empty paths. For example, --pdf a.pdf --csv b.csv counts 2 and is refused.
    // Later code can therefore pick the one path by testing pdf, then xlsx, then csv.
    const int outputs = int(!o.pdf.isEmpty()) + int(!o.xlsx.isEmpty()) + int(!o.csv.isEmpty());
    if (outputs == 0) return QStringLiteral("Yazılacak dosya verilmedi: --pdf, --xlsx ya da --csv veriniz.");
    if (outputs > 1) return QStringLiteral("--pdf, --xlsx ve --csv seçeneklerinden yalnız birini veriniz.");

    if (o.unionPeriod) {
        // Options that only shape a monthly list are refused, not silently ignored, for
        // union-period. --unit is still accepted and kept in filter.unit.
        for (const char* option : {"year", "month", "union", "kind", "with-differences"})
            if (line.isSet(QLatin1String(option)))
                return QStringLiteral("--%1 union-period ile kullanılmaz; tarih aralığını --from ve --to ile veriniz.")
                    .arg(QLatin1String(option));
        if (!line.isSet("from")) return QStringLiteral("--from verilmedi (başlangıç tarihi, YYYY-AA-GG).");
        if (!line.isSet("to")) return QStringLiteral("--to verilmedi (bitiş tarihi, YYYY-AA-GG).");
        o.from = isoDate(line.value("from"));
        o.to = isoDate(line.value("to"));
        if (!o.from.isValid()) return QStringLiteral("--from bir tarih ister (YYYY-AA-GG): %1").arg(line.value("from"));
        if (!o.to.isValid()) return QStringLiteral("--to bir tarih ister (YYYY-AA-GG): %1").arg(line.value("to"));
        // Equal dates pass, so a one-day range is allowed.
        if (o.from > o.to) return QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz.");
        return {};
    }

    // From here on the list is an ordinary one, where a date range has no meaning.
    if (line.isSet("from") || line.isSet("to")) return QStringLiteral("--from ve --to yalnız --name union-period ile kullanılır.");
    // A year of 0 is taken as no --year given; union-period returned earlier and does not need
    // one.
    if (o.filter.year == 0) return QStringLiteral("--year verilmedi.");
    if (line.isSet("union")) {
        if (o.list != PayrollList::unionDues) return QStringLiteral("--union yalnız --name union ile kullanılır.");
        bool ok = false;
        const int code = line.value("union").toInt(&ok);
        // Text that is not a number fails toInt, and zero or negative codes are refused, so only a
        // positive code reaches filter.unionCode.
        if (!ok || code <= 0) return QStringLiteral("--union bir sendika kodu (SENKOD) ister: %1").arg(line.value("union"));
        o.filter.unionCode = code;
    }
    if (line.isSet("with-differences")) {
        if (o.list != PayrollList::tax && o.list != PayrollList::bank)
            return QStringLiteral("--with-differences yalnız tax ve bank listeleriyle kullanılır.");
        o.filter.withDifferences = true;
    }
    // What --kind means depends on the list: an insurance kind for pension, a deduction number for
    // special-deductions, and a bank choice for bank. Every other list refuses it.
    if (line.isSet("kind")) {
        const QString kind = line.value("kind").trimmed();
        if (o.list == PayrollList::pension) {
            if (kind == "normal") o.filter.insurance = data::InsuranceKind::normal;
            else if (kind == "5510") o.filter.insurance = data::InsuranceKind::law5510;
            else return QStringLiteral("pension listesinin --kind değeri normal ya da 5510 olur: %1").arg(kind);
        } else if (o.list == PayrollList::specialDeductions) {
            bool ok = false;
            const int n = kind.toInt(&ok);
            // Numbers are checked against 1..5; for example, "6" or "two" gives the error below.
            if (!ok || n < 1 || n > 5)
                return QStringLiteral("special-deductions listesinin --kind değeri 1 ile 5 arasında bir kesinti numarasıdır: %1")
                    .arg(kind);
            o.filter.deductionKind = n;
        } else if (o.list == PayrollList::bank) {
            if (kind == "all") o.filter.bank = data::BankChoice::all;
            else if (kind == "civil-servants") o.filter.bank = data::BankChoice::civilServants;
            else if (kind == "others") o.filter.bank = data::BankChoice::others;
            else return QStringLiteral("bank listesinin --kind değeri all, civil-servants ya da others olur: %1").arg(kind);
        } else {
            return QStringLiteral("--kind yalnız pension, special-deductions ve bank listeleriyle kullanılır.");
        }
    }
    return {};
}

QString amountText(Currency amount) { return QString::fromStdString(formatAmount(amount)); }

// Writes the table where the options say: the report (made while the database is open: it names
// the units from the code lists) or the export. Returns the title the file was written under.
QString writeList(const ListOptions& o, const data::ListTable& table, const data::ListHeader& header,
                  std::unique_ptr<reports::PayrollListReport> report) {
    // A report exists only when --pdf was given, so a null pointer here means xlsx or csv output.
    if (report) {
        reports::writePdf(*report, o.pdf);
        return report->title();
    }
    if (!o.xlsx.isEmpty()) exports::writeListXlsx(table, header, o.xlsx);
    else exports::writeListCsv(table, o.csv);
    // Without a report the title still has to be found. It comes from the report kind the table
    // maps to, or from TQRSENDET for union-period, so the summary line reads the same for every
    // output type.
    return reports::titleOf(o.unionPeriod ? reports::ListReport::TQRSENDET
                                          : reports::listReportOf(table.list, table.filter, header));
}

}  // namespace

int runList(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kListUsage,
                     {{"name", "LİSTE", "Liste: personnel, pension, pension12, union, special-deductions, garnishment, "
                                        "rent, tax, guarantee, bank, private-pension, allowance, safekeeping ya da "
                                        "union-period."},
                      yearHelp(),
                      {"month", "AY", "Ay (1-12); verilmezse yılın bütün ayları."},
                      {"unit", "BKOD", "Yalnızca bu birim (verilmezse bütün birimler)."},
                      {"union", "SENKOD", "Sendika listesinde yalnız bu sendikanın üyeleri."},
                      {"kind", "TÜR", "pension: normal|5510; special-deductions: 1..5; bank: all|civil-servants|others."},
                      {"with-differences", {}, "Fark Ekle: vergi listesinde fark bordroları da, banka listesinde "
                                               "maaş farkı sütunu."},
                      {"from", "TARİH", "union-period: başlangıç tarihi (YYYY-AA-GG)."},
                      {"to", "TARİH", "union-period: bitiş tarihi (YYYY-AA-GG)."},
                      {"pdf", "DOSYA", "Listenin raporunu bu PDF dosyasına yazar."},
                      {"xlsx", "DOSYA", "Listeyi bu Excel dosyasına yazar."},
                      {"csv", "DOSYA", "Listeyi bu CSV dosyasına yazar."},
                      databaseHelp()},
                     QStringLiteral("bordro: "));
    // A returned code ends the command straight away; no code means the arguments were parsed and
    // work goes on.
    if (const auto code = line.parse(args, out, err)) return *code;
    ListOptions o;
    if (const QString error = readList(line, o); !error.isEmpty()) return line.usageError(error, err);
    // qobject_cast gives null when the running application is only a QCoreApplication. PDF output
    // is refused then, before any file or database is touched.
    if (!o.pdf.isEmpty() && !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "bordro: PDF yazmak için programın grafik kitaplığı başlatılmalıdır.\n";
        return kFailed;
    }
    try {
        // Refused before the database is read: a path that is a folder or a device.
        exports::requireRegularOutput(!o.pdf.isEmpty() ? o.pdf : !o.xlsx.isEmpty() ? o.xlsx : o.csv);
        data::SettingsStore store;
        // The settings and the store are passed to openCommandDatabase together with --db. Any
        // code other than kOk ends the command with that code.
        const data::UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
        data::Database database(QStringLiteral("bordro-list"));
        if (const int code = openCommandDatabase(database, o.db, store, settings, err); code != kOk) return code;
        const data::Session session(database.db());
        data::ListTable table;
        data::ListHeader header;
        if (o.unionPeriod) {
            data::ListFilter filter;
            // The header is read as the union list of the start date's year, so a range that spans
            // two years is headed with the first year.
            filter.year = o.from.year();
            filter.unit = o.filter.unit;
            header = data::readListHeader(session, PayrollList::unionDues, filter);
            table = reports::unionDuesTable(data::readUnionDuesPeriod(session, o.from, o.to, o.filter.unit));
            // The table built from the period rows gets the filter here, so writeList and the
            // report see the year and unit the header was read with.
            table.filter = filter;
            // Overwrites the header's period with the range itself, in the form dd.MM.yyyy -
            // dd.MM.yyyy.
            header.periodText = o.from.toString(u"dd.MM.yyyy") + QStringLiteral(" - ") + o.to.toString(u"dd.MM.yyyy");
        } else {
            table = data::readPayrollList(session, o.list, o.filter);
            header = data::readListHeader(session, o.list, o.filter);
        }
        std::unique_ptr<reports::PayrollListReport> report;
        // The report is made before the database closes, because it reads unit names through the
        // session. union-period uses TQRSENDET with the range set on it; the other lists let
        // makeListReport choose the report.
        if (!o.pdf.isEmpty() && o.unionPeriod) {
            report = std::make_unique<reports::PayrollListReport>(reports::ListReport::TQRSENDET, table, header);
            report->setPeriod(o.from, o.to);
        } else if (!o.pdf.isEmpty()) {
            report = reports::makeListReport(session, table, header);
        }
        // From here on only the table, the header and the report are used, so the file is written
        // after the database is closed.
        database.close();

        const QString title = writeList(o, table, header, std::move(report));
        const QString file = !o.pdf.isEmpty() ? o.pdf : !o.xlsx.isEmpty() ? o.xlsx : o.csv;
        out << title << " yazıldı: " << file << " (" << header.periodText << ", " << header.unitName << ", "
            << table.rows.size() << " satır)\n";
        // totals() is indexed like columns, so totals[c] belongs to columns[c]. Only summed
        // columns get a TOPLAM line.
        const std::vector<Currency> totals = table.totals();
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].summed)
                out << "TOPLAM " << table.columns[c].heading.trimmed() << ": " << amountText(totals[c]) << "\n";
        // A list with no rows is not an error. The file is still written, and the warning points
        // at an unsaved payroll or wrong unit or union codes.
        if (table.rows.empty())
            err << "bordro: DİKKAT! Listede satır yok; dönemin bordrosu kaydedilmiş mi, birim ve sendika kodları "
                   "doğru mu kontrol ediniz.\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        return kFailed;
    } catch (const reports::ReportError& e) {
        err << "bordro: " << e.message() << "\n";
        return kFailed;
    } catch (const exports::OutputFileError& e) {
        err << "bordro: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
}

}  // namespace bordro::cli
