/*
 * Implements two commands. "run" computes a month's officer payroll for one unit or all regular
 * units and can store it. "sample" creates a new database filled with a sample institution and can
 * add a sample accounting database beside it. runMonth reads its options through runCommandLine
 * and readRun, and doRun opens the database, checks the year and unit, computes with computeMonth,
 * prints unit totals and, with --store, passes the run to BORDROYAZ with a CommandLineDialog
 * answering its questions. runSample refuses to overwrite existing files and builds the database
 * through createNewDatabase. Both turn a DataError into printError and kFailed.
 */
#include "cli/runcmd.h"

#include "cli/commands.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/accounting.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/password.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/samplecash.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <unistd.h>

#include <map>

namespace bordro::cli {
namespace {

using namespace bordro::data;

const char* const kRunUsage =
    "Kullanım: bordro run --year YIL --month AY [--unit BKOD] [--store] [--yes] [--db YOL]\n"
    "\n"
    "Ayın memur maaş bordrosunu bir birim (--unit) ya da bütün düzenli birimler için hesaplar ve\n"
    "birim toplamlarını yazar. --store ile bordroyu kaydeder (önceki kayıtların denetimleriyle);\n"
    "kayıt soruları --yes verilmezse \"Hayır\" ile cevaplanır. YIL çalışma yılıdır.\n";

const char* const kSampleUsage =
    "Kullanım: bordro sample [--db YOL] [--keep-existing] [--with-accounting]\n"
    "\n"
    "Örnek bir kurumla (ÖRNEK VERİ) dolu yeni bir veritabanı oluşturur: dönemin oranları, üç birim,\n"
    "kazanç ve kesinti türleri, iki sendika, altmış kişi. Var olan dosyanın üzerine yazmaz;\n"
    "--keep-existing ile dosya varsa bir şey yapmadan başarıyla biter.\n"
    "--with-accounting ile ana veritabanının klasörüne çalışma yılının örnek muhasebe veritabanını\n"
    "(DFTX<yıl>.GDB) da oluşturur ve ödeme emrinin hemen çalışması için birimlerin nakit tanımlarını\n"
    "ana veritabanına yazar (tanım yoksa). --keep-existing ile eksik olan muhasebe veritabanı eklenir.\n";

// Zero in year or month means the option was not given, which readRun rejects. A unit of zero
// means every regular unit.
struct RunOptions {
    int year = 0;
    int month = 0;
    int unit = 0;
    bool store = false;
    bool yes = false;
    QString db;
};

// An explicit --db wins; otherwise the name is built from the server and path in the saved user
// settings.
QString databaseNameFrom(const QString& option, SettingsStore& store) {
    if (!option.isEmpty()) return option;
    const UserSettings settings = store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    return databaseName(settings.SRV, settings.YOL);
}

// The command line's answers: a question is answered No unless --yes was given; both the
// question and the answer are written to standard error, so a script's log shows them.
class CommandLineDialog : public StoreDialog {
public:
    CommandLineDialog(bool yes, QTextStream& err) : yes_(yes), err_(err) {}
    // Flushing after each question makes the question and its fixed answer reach the log before
    // any later output, even if the store goes on afterwards.
    bool ask(const QString& question) override {
        err_ << question.trimmed() << "\n" << (yes_ ? "Evet (--yes)\n" : "Hayır (--yes verilmedi)\n");
        err_.flush();
        return yes_;
    }
    void tell(const QString& message) override {
        err_ << message.trimmed() << "\n";
        err_.flush();
    }

private:
    bool yes_;
    QTextStream& err_;
};

QString amount(Currency value) { return QString::fromStdString(formatAmount(value)); }

// Rows are added per card unit code and unit name, so UnitTotalsTable prints one line of earnings,
// deductions and net per unit. The header always shows the 15th of the month and "Tümü" when the
// scope covers all units.
void printTotals(const MonthRun& run, QTextStream& out) {
    UnitTotalsTable totals;
    for (const RunLine& line : run.lines)
        totals.add(line.input.card.BKOD, line.input.BIRIM, line.result.GELTOP, line.result.KESTOP, line.result.NET);
    out << "Dönem: 15 " << QString::fromUtf8(std::string(monthName(run.period.month))) << " " << run.period.year
        << "   Birim: " << (run.scope.all() ? QStringLiteral("Tümü") : QString::number(run.scope.unit)) << "\n";
    totals.print(out);
}

int doRun(const RunOptions& o, QTextStream& out, QTextStream& err) {
    SettingsStore settings;
    const UserSettings user = settings.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    Database database(QStringLiteral("bordro-run"));
    if (const int code = openCommandDatabase(database, o.db, settings, user, err); code != kOk) return code;
    const auto db = database.db();
    // Only a storing run registers for end requests; endRequested() is checked before the store
    // and during it through request.cancelled.
    if (o.store) noteEndRequests();
    const Institution institution = readInstitution(db);
    // The working year is stored as text, so the comparison is made on text. For example, --year
    // 2024 against CYIL "2025" stops here before any computation.
    if (institution.CYIL != QString::number(o.year)) {
        err << "bordro: DİKKAT! --year " << o.year << " çalışma yılı ile aynı değil (çalışma yılı: "
            << institution.CYIL << ").\n";
        return kFailed;
    }
    // Unit 0 stands for all units and skips this check.
    if (o.unit != 0 && !isRunnableUnit(db, o.unit)) {
        err << "bordro: DİKKAT! " << o.unit << " kodlu etkin bir memur birimi yok.\n";
        return kFailed;
    }

    // Progress is shown only when standard error is a terminal and at least 1000 persons are
    // computed. Each update starts with "\r" so it overwrites the same line, and the last one
    // (done == total) ends it with a newline.
    const bool terminal = isatty(STDERR_FILENO);
    auto progress = [&](std::size_t done, std::size_t total) {
        if (!terminal || total < 1000) return;
        err << "\rHesaplanıyor: " << done << "/" << total << (done == total ? "\n" : "");
        err.flush();
    };
    const MonthRun run = computeMonth(db, {QString::number(o.year), o.month}, {o.unit}, progress);
    // Both warnings go to standard error, but the totals are still printed and a computation
    // without --store still returns kOk.
    if (run.rates.ratesMissing) err << QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)) << "\n";
    if (run.lines.empty()) err << "Bordrosu hesaplanacak kişi yok.\n";
    printTotals(run, out);
    out.flush();
    if (!o.store) return kOk;

    // A close request that arrived during the computation stops here, before any question is asked
    // or any row is written.
    if (endRequested()) {
        err << "bordro: DİKKAT! Programı kapatma isteği geldi; ayın bordrosu kaydedilmedi, önceki kayıtlar olduğu "
               "gibi duruyor.\n";
        return kFailed;
    }
    CommandLineDialog dialog(o.yes, err);
    StoreRequest request;
    request.auditOn = institution.auditOn();
    request.user = {user.USR, QStringLiteral("bordro run")};
    // BORDROYAZ can poll this while storing, so a close request that arrives mid-store can still
    // cancel it.
    request.cancelled = [] { return endRequested(); };
    if (terminal && run.lines.size() >= 1000) err << "Kaydediliyor...\n";
    const StoreOutcome outcome = BORDROYAZ(db, run, dialog, request);
    switch (outcome.verdict) {
    case StoreVerdict::Store:
        // The rows were stored but reading back their totals failed. This still returns kOk
        // because the payroll itself was saved.
        if (!outcome.totalsError.isEmpty()) {
            out << "Bordro kaydedildi: " << outcome.storedPersons << " kişi.\n";
            out.flush();
            err << "Kayıtlı toplamlar okunamadı; bordro kaydedildi, toplamları \"bordro print\" ile görebilirsiniz.\n"
                << outcome.totalsError << "\n";
            return kOk;
        }
        // The totals shown are those read back from storage (MAAS as net pay, KESTOP as
        // deductions), not the computed run.
        out << "Bordro kaydedildi: " << outcome.storedPersons << " kişi. Kayıtlı net ödeme: "
            << amount(outcome.totals.value("MAAS")) << ", kesintiler: " << amount(outcome.totals.value("KESTOP"))
            << "\n";
        return kOk;
    case StoreVerdict::NotStored:
    // A refused question and a cancelled store both end in kFailed with the same message.
    case StoreVerdict::Aborted:
        err << "Bordro kaydedilmedi.\n";
        return kFailed;
    }
    // This is reached only by a verdict value outside the cases handled above.
    return kFailed;
}

CommandLine runCommandLine() {
    const QString db = QStringLiteral("Veritabanı (verilmezse ayarlardaki).");
    return CommandLine(kRunUsage,
                       {{"year", "YIL", "Çalışma yılı."},
                        {"month", "AY", "Bordro ayı (1-12)."},
                        {"unit", "BKOD", "Yalnızca bu birim (verilmezse bütün düzenli birimler)."},
                        {"store", {}, "Hesaplanan bordroyu kaydeder."},
                        {"yes", {}, "Kayıt sorularını Evet ile cevaplar (yalnızca --store ile)."},
                        {"db", "YOL", db, "--db seçeneği bir veritabanı yolu ister."}},
                       QStringLiteral("bordro run: "));
}

// The values of the options read by `line`; an error text when one is out of range or missing.
QString readRun(const CommandLine& line, RunOptions& o) {
    // An option that is not set leaves its target at zero and counts as valid. A value that is not
    // a number or is out of range fails. For example, "--month 13" fails and yields "--month 1 ile
    // 12 arasında bir sayı ister.".
    auto number = [&](const QString& name, int low, int high, int& target) {
        if (!line.isSet(name)) return true;
        bool ok = false;
        const int n = line.value(name).toInt(&ok);
        if (!ok || n < low || n > high) return false;
        target = n;
        return true;
    };
    // The reference member lets the loop below write each parsed value straight into `o`.
    struct Range {
        const char* name;
        int low, high;
        int& target;
    };
    for (const Range& r : {Range{"year", 1900, 2999, o.year}, Range{"month", 1, 12, o.month},
                           Range{"unit", 1, 32767, o.unit}}) {
        if (!number(QString::fromLatin1(r.name), r.low, r.high, r.target))
            return QStringLiteral("--%1 %2 ile %3 arasında bir sayı ister.").arg(QString::fromLatin1(r.name)).arg(r.low).arg(r.high);
    }
    o.db = line.value("db");
    o.store = line.isSet("store");
    o.yes = line.isSet("yes");
    // Missing options show up only here, because number() leaves them at 0, and 0 lies outside
    // every accepted range, so it cannot come from the user.
    if (o.year == 0 || o.month == 0) return QStringLiteral("--year ve --month verilmelidir.");
    if (o.yes && !o.store) return QStringLiteral("--yes yalnızca --store ile kullanılır.");
    return {};
}

// A random first password of the sample's built-in user when none is configured.
QString randomPassword() {
    // The alphabet leaves out I, O, Q, W, X, 0 and 1. Each of the kTypedPasswordLength characters
    // is drawn independently from the system random generator.
    const QString letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVYZ23456789");
    QString password;
    for (int i = 0; i < kTypedPasswordLength; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(static_cast<int>(letters.size())));
    return password;
}


// The sample's accounting database: the working year's file (one file per year) in the main
// database's folder.
QString sampleAccountingName(const QString& mainName, const QString& year) {
    // The folder is always the main database's absolute folder, whatever the saved accounting
    // settings say.
    return accountingDatabaseName({QString(), QFileInfo(mainName).absolutePath(), QStringLiteral("1")}, year);
}

// Creates the sample accounting database beside the main one (when `keepExisting`, only when it is
// missing), links it and stores the sample's cash definitions when the main database has none.
int addSampleAccounting(const QSqlDatabase& mainDb, const QString& mainName, const QString& year, bool keepExisting,
                        const SettingsStore& settings, QTextStream& out, QTextStream& err) {
    const QString name = sampleAccountingName(mainName, year);
    const QString password = accountingPassword(&settings);
    removeAbandonedBuilds(name);
    // An existing accounting file is never overwritten. With keepExisting it is reused, and the
    // cash definitions are still checked below.
    if (QFileInfo::exists(name)) {
        if (!keepExisting) {
            err << "bordro: DİKKAT! Muhasebe veritabanı dosyası zaten var, üzerine yazılmaz: " << name << "\n";
            return kFailed;
        }
        out << "Muhasebe veritabanı zaten var: " << name << "\n";
    } else {
        createAccountingDatabase(name, password, year);
        out << "Örnek muhasebe veritabanı oluşturuldu: " << name << "\n"
            << "Varsayılan muhasebe ayarlarıyla (ana veritabanının klasörü, her yıl ayrı dosya) program bu "
               "dosyayı kullanır.\n";
    }
    // The link opens the same file with the same password used to create it, so the sample's cash
    // definitions can be checked against the accounting data.
    AccountingLink link(QStringLiteral("bordro-sample-muhasebe"));
    link.setTarget({name, password, u'1'});
    link.MUHIBASEAC();
    // A count of zero means no rows were added because the main database already has cash
    // definitions.
    const int lines = fillSampleCashDefinitions(mainDb, link, year);
    if (lines > 0) out << "Nakit tanımları eklendi: " << lines << " satır.\n";
    else out << "Nakit tanımları zaten var; eklenmedi.\n";
    return kOk;
}

}  // namespace

int runMonth(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line = runCommandLine();
    if (const auto code = line.parse(args, out, err)) return *code;
    RunOptions options;
    // Option errors go through usageError before any database is opened.
    if (const QString error = readRun(line, options); !error.isEmpty()) return line.usageError(error, err);
    try {
        return doRun(options, out, err);
    } catch (const DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

int runSample(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kSampleUsage,
                     {{"db", "YOL", "Oluşturulacak veritabanı (verilmezse ayarlardaki)."},
                      {"keep-existing", {}, "Veritabanı dosyası varsa bir şey yapmadan başarıyla biter."},
                      {"with-accounting", {}, "Yanına örnek muhasebe veritabanını ve nakit tanımlarını da ekler."}},
                     QStringLiteral("bordro sample: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    const QString db = line.value("db");
    const bool keepExisting = line.isSet("keep-existing");
    const bool withAccounting = line.isSet("with-accounting");
    try {
        SettingsStore settings;
        const QString name = databaseNameFrom(db, settings);
        // The accounting check comes before any file is touched, so a refused run leaves nothing
        // behind.
        if (withAccounting && !isLocalDatabaseName(name)) {
            err << "bordro: DİKKAT! Örnek muhasebe veritabanı yalnızca yerel bir ana veritabanının yanına "
                   "oluşturulur: "
                << name << "\n";
            return kFailed;
        }
        if (isLocalDatabaseName(name)) removeAbandonedBuilds(name);
        // An existing database is kept only if openCheckedDatabase accepts it (older versions
        // included). Otherwise its failure code is returned rather than reporting the file as
        // kept.
        if (keepExisting && isLocalDatabaseName(name) && QFileInfo::exists(name)) {
            // The existing database is kept only when this program can work on it.
            Database existing(QStringLiteral("bordro-sample"));
            if (const int code = openCheckedDatabase(existing, name, installationPassword(&settings), err,
                                                     OlderDatabase::Accepted);
                code != kOk)
                return code;
            out << "Veritabanı zaten var: " << name << "\n";
            // With an existing database, the accounting file is made for that database's own
            // working year, not the current year.
            if (withAccounting) return addSampleAccounting(existing.db(), name, readInstitution(existing.db()).CYIL,
                                                           true, settings, out, err);
            return kOk;
        }
        // Existence checks apply only to local names; a name that is not local goes straight to
        // creation.
        if (isLocalDatabaseName(name) && QFileInfo::exists(name)) {
            err << "bordro: DİKKAT! Veritabanı dosyası zaten var, üzerine yazılmaz: " << name << "\n";
            return kFailed;
        }
        if (isLocalDatabaseName(name)) QDir().mkpath(QFileInfo(name).absolutePath());
        NewDatabaseOptions options;
        options.tevraPassword = qEnvironmentVariable("BORDRO_TEVRA_PASSWORD");
        // The environment password is used only when it is non-empty and at most
        // kTypedPasswordLength characters long. A longer value is replaced by a random password.
        const bool generated = options.tevraPassword.isEmpty() || options.tevraPassword.size() > kTypedPasswordLength;
        if (generated) options.tevraPassword = randomPassword();
        const QString password = installationPassword(&settings);
        SampleOptions sample;
        // The sample's year is the current year from the creation options, and its rates and
        // accounting file follow it.
        sample.year = QString::number(options.today.year());
        if (withAccounting) {
            // Refused before anything is written: a new main database is not paired with an
            // accounting database of another origin.
            const QString accounting = sampleAccountingName(name, sample.year);
            if (QFileInfo::exists(accounting)) {
                err << "bordro: DİKKAT! Muhasebe veritabanı dosyası zaten var, üzerine yazılmaz: " << accounting << "\n";
                return kFailed;
            }
        }
        // The sample rows go in before the file is put in place: a run stopped part-way leaves
        // no database that looks complete but holds half an institution.
        createNewDatabase(name, password, options,
                          [&sample](const auto& newDb) { fillSampleInstitution(newDb, sample); });
        out << "Örnek veritabanı oluşturuldu: " << name << "\n"
            << kSampleInstitutionName << ": 3 birim ile meclis, encümen ve vekalet birimleri, " << sample.persons << " kişi, " << sample.year
            << " yılının oranları. Bütün rakamlar örnek veridir.\n";
        // Only a generated password is printed; one supplied through the environment is never
        // echoed.
        if (generated) out << "TEVRA kullanıcısının ilk şifresi: " << options.tevraPassword << "\n";
        if (withAccounting) {
            // The new database is opened again to add the accounting file. keepExisting is false
            // here because the file's absence was checked before creation.
            Database created(QStringLiteral("bordro-sample"));
            created.open(name, password);
            return addSampleAccounting(created.db(), name, sample.year, false, settings, out, err);
        }
        return kOk;
    } catch (const DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

}  // namespace bordro::cli
