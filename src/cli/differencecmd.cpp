/*
 * Runs the difference payroll and the inflation difference payroll commands, which share one path
 * and differ only in the form they pass. runForm builds the form's command line, fills a Request
 * through readRequest, then hands it to doDifference. doDifference opens the database, checks the
 * year and unit, computes the run, and prints the unit totals on `out` with its warnings on `err`.
 * Only with --store does it go on to check the last stored month, ask before replacing and write
 * the rows; a DataError from any of this becomes an exit code through commandFailed.
 */
#include "cli/differencecmd.h"

#include "cli/commands.h"
#include "cli/storesteps.h"

#include "core/amount_format.h"
#include "core/number_text.h"
#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/differencepayroll.h"
#include "data/institution.h"
#include "data/payrollstore.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDate>

#include <csignal>
#include <unistd.h>

#include <map>

namespace bordro::cli {
namespace {

using namespace bordro::data;
using payroll::DifferenceForm;

const char* const kDifferenceUsage =
    "Kullanım: bordro difference --year YIL --month AY [--unit BKOD] [--month-days 30]\n"
    "          [--difference-days 14] [--pension] [--insurance] [--store] [--yes] [--db YOL]\n"
    "\n"
    "Fark bordrosunu (bordro türü 2) bir birim (--unit) ya da bütün düzenli birimler için hesaplar\n"
    "ve birim toplamlarını yazar: ayın yarıyılının kanuni oranları ile bir önceki yarıyılın oranları\n"
    "arasındaki fark, Fark Günü / Ay Günü oranında. --store ile ayın fark bordrosunu kaydeder (önceki\n"
    "fark kayıtlarının yerine); kayıt soruları --yes verilmezse \"Hayır\" ile cevaplanır.\n"
    "YIL çalışma yılı, AY bordro ayıdır (1-6 birinci, 7-12 ikinci yarıyılın oranlarıyla).\n";

// Unlike the difference usage, this one lists --late-interest and a Fark Günü default of 30; both
// differences are carried out in commandLine and readRequest.
const char* const kInflationUsage =
    "Kullanım: bordro inflation --year YIL --month AY [--unit BKOD] [--month-days 30]\n"
    "          [--difference-days 30] [--late-interest YÜZDE] [--pension] [--insurance] [--store]\n"
    "          [--yes] [--db YOL]\n"
    "\n"
    "Enflasyon farkı bordrosunu (bordro türü 8) bir birim (--unit) ya da bütün düzenli birimler için\n"
    "hesaplar ve birim toplamlarını yazar: ayın yarıyılının kanuni oranları ile aynı yılın enflasyon\n"
    "artışından önceki oranları (dönem kodu 3) arasındaki fark. --late-interest net farka eklenen\n"
    "geç ödeme faizinin yüzdesidir (5 ya da 2,5). --store ile ayın enflasyon farkı bordrosunu\n"
    "kaydeder (önceki kayıtların yerine); kayıt soruları --yes verilmezse \"Hayır\" ile cevaplanır.\n"
    "YIL çalışma yılı, AY bordro ayıdır (1-6 birinci, 7-12 ikinci yarıyılın oranlarıyla).\n";

// What readRequest fills from the options and doDifference acts on; the form picks the usage text,
// the defaults and the stored kind.
struct Request {
    DifferenceForm form = DifferenceForm::difference;
    int year = 0;
    int month = 0;
    int unit = 0;  // 0: every unit ("Tümü")
    // For the inflation form readRequest sets differenceDays to 30 before the options are read;
    // the difference form keeps the default this type gives.
    payroll::DifferenceOptions options;
    bool store = false;
    bool yes = false;
    QString db;
};

// The same name goes into the database connection name, the message prefix of the command line and
// the audit user text of a store.
const char* commandName(DifferenceForm form) {
    return form == DifferenceForm::difference ? "difference" : "inflation";
}

QString payrollName(DifferenceForm form) {
    return form == DifferenceForm::difference ? QStringLiteral("Fark bordrosu") : QStringLiteral("Enflasyon farkı bordrosu");
}

QString amount(Currency value) { return QString::fromStdString(formatAmount(value)); }

QString monthText(int month) { return QString::fromUtf8(std::string(monthName(month))); }

// The question before a store that replaces the month's stored rows of the kind.
QString replaceQuestion(DifferenceForm form, int month) {
    const QString kind = form == DifferenceForm::difference ? QStringLiteral("FARK BORDROSU")
                                                            : QStringLiteral("ENFLASYON FARKI BORDROSU");
    return QStringLiteral("D İ K K A T %1 AYI %2 YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR").arg(monthText(month), kind);
}

// The unit totals: one line per unit in code order, then the total of those lines.
void printTotals(const DifferenceRun& run, QTextStream& out) {
    UnitTotalsTable totals;
    for (const DifferenceLine& line : run.lines)
        totals.add(line.input.card.BKOD, line.input.BIRIM, line.result.GELTOP, line.result.KESTOP, line.result.NET);
    // The header shows the period as day 15 of the month, and "Tümü" when no unit was given.
    out << payrollName(run.form) << "   Dönem: 15 " << monthText(run.period.month) << " " << run.period.year
        << "   Birim: " << (run.unit == 0 ? QStringLiteral("Tümü") : QString::number(run.unit))
        << "   Ay Günü: " << run.options.monthDays << "   Fark Günü: " << run.options.differenceDays << "\n";
    totals.print(out);
}

// Returns the exit code; every path that prints an error to `err` returns kFailed or a usage
// error, and kOk only after the totals are printed.
int doDifference(const Request& r, const CommandLine& line, QTextStream& out, QTextStream& err) {
    SettingsStore settings;
    const UserSettings user = settings.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    Database database(QStringLiteral("bordro-%1").arg(QLatin1String(commandName(r.form))));
    if (const int code = openCommandDatabase(database, r.db, settings, user, err); code != kOk) return code;
    const auto db = database.db();
    // End requests are noted only for a store, so that endRequestedBeforeStore and the store's
    // cancelled callback can see an interrupt during the computation.
    if (r.store) noteEndRequests();
    const Institution institution = readInstitution(db);
    if (notWorkingYear(institution, r.year, err)) return kFailed;
    // The unit is checked before anything is computed: `known` becomes true if any listed unit has
    // the requested BKOD, and an unknown code is a usage error.
    if (r.unit != 0) {
        bool known = false;
        for (const DifferenceUnit& u : loadDifferenceUnits(db)) known = known || u.BKOD == r.unit;
        if (!known)
            return line.usageError(QStringLiteral("DİKKAT! %1 kodlu etkin bir memur birimi yok; --unit düzenli ve etkin "
                                                  "bir birimin kodunu (BKOD) ister.")
                                       .arg(r.unit),
                                   err);
    }

    // The half-year code comes from the month, so the same year and month always select the same
    // pair of rate periods.
    const DifferencePeriod period{r.year, QChar(QLatin1Char(halfYearOf(r.month))), r.month};
    const bool terminal = isatty(STDERR_FILENO);
    // Progress is drawn only on a terminal and only for runs of 1000 cards or more; "\r" rewrites
    // the same line and the newline comes when done reaches total.
    auto progress = [&](std::size_t done, std::size_t total) {
        if (!terminal || total < 1000) return;
        err << "\rHesaplanıyor: " << done << "/" << total << (done == total ? "\n" : "");
        err.flush();
    };
    const DifferenceRun run = computeDifference(db, r.form, period, r.unit, r.options, progress);
    if (run.rates.currentMissing) err << QString::fromUtf8(payroll::kCurrentRatesMissing) << "\n";
    if (run.rates.previousMissing) err << QString::fromUtf8(payroll::kPreviousRatesMissing) << "\n";
    // A month other than January or July only warns; the payroll is still computed and may be
    // stored.
    if (r.month != 1 && r.month != 7) err << kNotDifferenceMonthMessage << "\n";
    if (run.lines.empty()) err << "Bordrosu hesaplanacak kişi yok.\n";
    // `err` is flushed before the totals so that the warnings appear above them when both streams
    // go to the same terminal.
    err.flush();
    printTotals(run, out);
    out.flush();
    if (!r.store) return kOk;

    // An empty run is refused before the stored months are looked at, so nothing is deleted for
    // it.
    if (nothingToStore(run.lines.empty(), err)) return kFailed;
    // A later month's payroll of the kind in the unit (in any unit for "Tümü") cannot be redone
    // for an earlier month; the month's own rows are replaced only when the officer says so.
    const std::optional<int> last = lastDifferenceMonth(db, r.form, r.year, r.unit);
    // With March stored last, a request for January is refused, one for March asks to replace, and
    // one for April stores without a question.
    if (last && r.month < *last) {
        err << "bordro: " << kEarlierMonthMessage << "\n"
            << "(" << r.year << " yılında " << monthText(*last) << " ayının " << payrollName(r.form).toLower()
            << " kayıtlı.) Bordro kaydedilmedi.\n";
        return kFailed;
    }
    if (last && r.month == *last && !replaceConfirmed(replaceQuestion(r.form, r.month), r.yes, err)) return kFailed;
    if (endRequestedBeforeStore(err)) return kFailed;
    DifferenceStoreRequest request;
    request.auditOn = institution.auditOn();
    request.user = {user.USR, QStringLiteral("bordro %1").arg(QLatin1String(commandName(r.form)))};
    request.cancelled = [] { return endRequested(); };
    if (terminal && run.lines.size() >= 1000) err << "Kaydediliyor...\n";
    // The count printed is the one storeDifference returns, while the net below is summed over
    // every computed line.
    const int stored = storeDifference(db, run, request);
    Currency net;
    for (const DifferenceLine& l : run.lines) net += l.result.NET;
    out << payrollName(r.form) << " kaydedildi: " << stored << " kişi. Net ödeme: " << amount(net) << "\n";
    return kOk;
}

// The option list keeps one order, and --late-interest is appended right after --difference-days
// only for the inflation form, so the help lists it there.
CommandLine commandLine(DifferenceForm form) {
    const bool inflation = form == DifferenceForm::inflation;
    QList<CommandOption> options{
        {"year", "YIL", "Çalışma yılı."},
        {"month", "AY", "Bordro ayı (1-12); oranların yarıyılı bu aydan bulunur."},
        {"unit", "BKOD", "Yalnızca bu birim (verilmezse bütün düzenli birimler)."},
        {"month-days", "GÜN", "Ay Günü (varsayılan 30)."},
        {"difference-days", "GÜN", inflation ? "Fark Günü (varsayılan 30, bütün ay)." : "Fark Günü (varsayılan 14)."},
    };
    if (inflation) options.append({"late-interest", "YÜZDE", "Geç ödeme faizi yüzdesi (5 ya da 2,5; varsayılan 0)."});
    options.append({{"pension", {}, "Emekli keseneği hesaplar (Emekli Keseneği Hesapla)."},
                    {"insurance", {}, "5510 sigortalıların primlerini hesaplar (GSS Hesapla)."},
                    {"store", {}, "Hesaplanan bordroyu kaydeder."},
                    {"yes", {}, "Kayıt sorularını Evet ile cevaplar (yalnızca --store ile)."},
                    {"db", "YOL", "Veritabanı (verilmezse ayarlardaki).", "--db seçeneği bir veritabanı yolu ister."}});
    return CommandLine(inflation ? kInflationUsage : kDifferenceUsage, options,
                       QStringLiteral("bordro %1: ").arg(QLatin1String(commandName(form))));
}

// The values of the options read by `line`; an error text when one is missing or cannot be used.
QString readRequest(const CommandLine& line, Request& r) {
    // Year, month and unit are read first; a year or month left at 0 means the option was not
    // given, and an absent unit becomes 0 for every unit.
    if (QString e = yearOption(line, r.year); !e.isEmpty()) return e;
    if (QString e = monthOption(line, r.month); !e.isEmpty()) return e;
    std::optional<int> unit;
    if (QString e = unitOption(line, unit); !e.isEmpty()) return e;
    r.unit = unit.value_or(0);
    if (r.year == 0 || r.month == 0) return QStringLiteral("--year ve --month verilmelidir.");
    // Set before the days are read, so an explicit --difference-days still overrides the inflation
    // default of 30.
    if (r.form == DifferenceForm::inflation) r.options.differenceDays = 30;
    // Accepts any whole number after trimming, zero and negatives included; the message shows the
    // value as typed, and whether the days make sense is left to invalidDifferenceOptions.
    auto days = [&](const char* name, int& target) -> QString {
        const QString option = QString::fromLatin1(name);
        if (!line.isSet(option)) return {};
        const QString value = line.value(option).trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok) return QStringLiteral("--%1 bir gün sayısı ister: %2").arg(option, line.value(option));
        target = n;
        return {};
    };
    if (QString e = days("month-days", r.options.monthDays); !e.isEmpty()) return e;
    if (QString e = days("difference-days", r.options.differenceDays); !e.isEmpty()) return e;
    if (r.form == DifferenceForm::inflation && line.isSet("late-interest")) {
        const QString value = line.value("late-interest");
        const NumberReading<double> percent = readDecimal(value.toStdString(), 4);
        // Both ends are allowed, so 0 and 100 pass; a text that readDecimal cannot read fails the
        // same way as one out of range.
        if (!percent || *percent.value < 0 || *percent.value > 100)
            return QStringLiteral("--late-interest 0 ile 100 arasında bir yüzde ister (örnek: 5 ya da 2,5): %1").arg(value);
        r.options.lateInterestPercent = *percent.value;
    }
    r.options.pension = line.isSet("pension");
    r.options.insurance = line.isSet("insurance");
    // A null pointer and an empty text both mean the options are usable.
    if (const char* invalid = payroll::invalidDifferenceOptions(r.options); invalid && *invalid)
        return QString::fromUtf8(invalid);
    r.db = line.value("db");
    r.store = line.isSet("store");
    r.yes = line.isSet("yes");
    // --yes answers the store's questions, so without --store it is refused rather than ignored.
    if (r.yes && !r.store) return QStringLiteral("--yes yalnızca --store ile kullanılır.");
    return {};
}

int runForm(DifferenceForm form, const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line = commandLine(form);
    // parse returns a code when it has already handled the arguments itself (help or a bad
    // option), and that code is the command's result.
    if (const auto code = line.parse(args, out, err)) return *code;
    Request request;
    request.form = form;
    if (const QString error = readRequest(line, request); !error.isEmpty()) return line.usageError(error, err);
    try {
        return doDifference(request, line, out, err);
    } catch (const DataError& e) {
        return commandFailed(e, request.store, err);
    }
}

}  // namespace

int runDifference(const QStringList& args, QTextStream& out, QTextStream& err) {
    return runForm(DifferenceForm::difference, args, out, err);
}

int runInflation(const QStringList& args, QTextStream& out, QTextStream& err) {
    return runForm(DifferenceForm::inflation, args, out, err);
}

}  // namespace bordro::cli
