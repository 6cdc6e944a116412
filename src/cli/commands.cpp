/*
 * Dispatches the `bordro` command line. `run` checks the first argument and hands each command
 * that has options of its own to that command's runner. `init` and `upgrade`, and a line that
 * starts with options, are parsed here through CommandLine, a wrapper over QCommandLineParser that
 * reports errors in Turkish and returns kUsage. `init` and `upgrade` share Invocation and
 * runDatabaseCommand, which turns a thrown DataError into kFailed. The helpers defined here are
 * used by every command: existingDatabaseName, openCheckedDatabase and openCommandDatabase open a
 * database only at an accepted schema version; yearOption, monthOption and unitOption check the
 * common values; noteEndRequests notes end signals; UnitTotalsTable sums per unit; failed reports
 * exceptions.
 */
#include "cli/commands.h"

#include "cli/archivecmd.h"
#include "cli/backupcmd.h"
#include "cli/bankfilecmd.h"
#include "cli/compute.h"
#include "cli/differencecmd.h"
#include "cli/listcmd.h"
#include "cli/paymentordercmd.h"
#include "cli/pensionfilecmd.h"
#include "cli/pensionrecordscmd.h"
#include "cli/printcmd.h"
#include "cli/rateservicecmd.h"
#include "cli/repaircmd.h"
#include "cli/runcmd.h"
#include "cli/specialcmd.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/password.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/upgrade.h"
#include "reports/report.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

namespace bordro::cli {
namespace {

using namespace bordro::data;

// The general help. It is printed for --help and for the word `help`, and it follows every usage
// error of a line that has no command first. The exit codes listed at its end are the values of
// ExitCode.
const char* const kUsageText =
    "Kullanım: bordro [KOMUT] [SEÇENEKLER]\n"
    "\n"
    "Belediye memurlarının maaş bordrosu programı. Komut verilmezse program pencereleriyle açılır.\n"
    "\n"
    "Komutlar:\n"
    "  init [--db YOL] [--keep-existing]\n"
    "                       Yeni, boş bir veritabanı oluşturur (var olan dosyanın üzerine yazmaz;\n"
    "                       --keep-existing ile dosya varsa bir şey yapmadan başarıyla biter).\n"
    "  upgrade [--db YOL]   Veritabanını programın sürümüne günceller; her adımın sonucunu yazar.\n"
    "  run --year YIL --month AY [--unit BKOD] [--store] [--yes] [--db YOL]\n"
    "                       Ayın bordrosunu bir birim ya da bütün düzenli birimler için hesaplar ve\n"
    "                       birim toplamlarını yazar; --store ile kaydeder (kayıt soruları --yes\n"
    "                       verilmezse Hayır ile cevaplanır).\n"
    "  difference --year YIL --month AY [--unit BKOD] [--month-days 30] [--difference-days 14]\n"
    "        [--pension] [--insurance] [--store] [--yes] [--db YOL]\n"
    "                       Fark bordrosunu (yarıyılın oranları ile önceki yarıyılınkiler arasındaki\n"
    "                       fark) hesaplar ve birim toplamlarını yazar; --store ile kaydeder.\n"
    "  inflation --year YIL --month AY [--unit BKOD] [--month-days 30] [--difference-days 30]\n"
    "        [--late-interest YÜZDE] [--pension] [--insurance] [--store] [--yes] [--db YOL]\n"
    "                       Enflasyon farkı bordrosunu hesaplar ve birim toplamlarını yazar; --store\n"
    "                       ile kaydeder.\n"
    "  special --kind TÜR --unit BKOD --year YIL --month AY [--days 30] [--store] [--yes]\n"
    "        [--db YOL]\n"
    "                       Bir meclis, encümen ya da vekalet biriminin ayın bordrosunu hesaplar ve\n"
    "                       kişilerin satırlarını ve toplamları yazar; --store ile kaydeder (TÜR:\n"
    "                       council, committee, council2, mayor-deputy ya da deputy).\n"
    "  sample [--db YOL] [--keep-existing]\n"
    "                       Örnek bir kurumla (ÖRNEK VERİ) dolu yeni bir veritabanı oluşturur.\n"
    "  print --report collective|detailed|summary|payslips --year YIL --month AY [--unit BKOD]\n"
    "        --pdf DOSYA [--db YOL]\n"
    "                       Kaydedilmiş bir ayın toplu ya da ayrıntılı bordrosunu, icmalini ya da\n"
    "                       maaş fişlerini PDF dosyasına yazar (--unit yoksa bütün düzenli birimler).\n"
    "  list --name LİSTE --year YIL [--month AY] [--unit BKOD] [--union SENKOD] [--kind TÜR]\n"
    "        [--with-differences] (--pdf DOSYA | --xlsx DOSYA | --csv DOSYA) [--db YOL]\n"
    "                       Kaydedilmiş bordrolardan bir maaş listesini (personel, emekli kesenekleri,\n"
    "                       sendika, vergi, banka, ...) rapor, Excel ya da CSV olarak yazar; ayrıntı\n"
    "                       için bordro list --help.\n"
    "  archive list --year YIL [--kind TÜR] [--month AY] [--unit BKOD] [--person PKAYNO]\n"
    "        (--xlsx DOSYA | --csv DOSYA) [--db YOL]\n"
    "                       Önceki dönem bordrolarını (kaydedilmiş bordro satırlarını) Excel ya da\n"
    "                       CSV dosyasına yazar; satır sayısını ve toplamları gösterir.\n"
    "  archive delete --year YIL --kind TÜR --month AY --unit BKOD [--yes] [--db YOL]\n"
    "                       Bir birimin bir aydaki bir türdeki kaydedilmiş bordrosunu siler (sorular\n"
    "                       --yes verilmezse Hayır ile cevaplanır ve hiçbir şey silinmez).\n"
    "  payment-order --mode 1..9 --year YIL --month AY [--unit BKOD] [--person PKOD]\n"
    "        [--pdf DOSYA] [--transfer --yes] [--db YOL] [--accounting-db YOL]\n"
    "                       Kaydedilmiş bir bordronun ödeme emrini nakit tanımlarından hazırlar ve\n"
    "                       satırlarını ve toplamlarını yazar; --pdf ile belgeyi yazar, --transfer\n"
    "                       --yes ile muhasebe programına yevmiye fişi olarak aktarır.\n"
    "  pension-file --year YIL --month AY --insurance E|5 [--kind 1|2|8|2+8] [--out DOSYA]\n"
    "        [--db YOL]\n"
    "                       Ayın emekli kesenek dosyasını yazar (E: Emekli Sandığı, 5: 5510 S.Kanun;\n"
    "                       --kind 1 Maaş, 2 Fark, 8 Enflasyon Farkı, 2+8 Fark Toplam; --out yoksa\n"
    "                       ayarlardaki EMKYOL klasörüne, örneğin 2024Mart_Emekli.TXT adıyla).\n"
    "  pension-records --year YIL [--month AY] [--fill [--overwrite]] [--db YOL]\n"
    "                       Yılın (ya da ayın) emekli kesenek kayıtlarını kaydedilmiş aylık bordrolarla\n"
    "                       karşılaştırır; --fill ile boş ve eksik kayıtları bordrodan doldurur\n"
    "                       (elle girilmiş farklı kayıtlar yalnızca --overwrite ile değişir).\n"
    "  bank-file --year YIL --month AY [--unit BKOD] [--with-differences] [--out DOSYA] [--db YOL]\n"
    "                       Ayın banka maaş dosyasını kurumun banka dosya türünde yazar (ayrıca\n"
    "                       --staff, --description, --type, --payment-date, --merge, --iban).\n"
    "  repair [--db YOL] [--yes]\n"
    "                       Dosya kontrolü: artık olmayan bir birime ya da personele ait kayıtları\n"
    "                       ve eksik kayıtları sayılarıyla yazar; yalnızca --yes ile siler ve oluşturur.\n"
    "  backup --out DOSYA [--db YOL]\n"
    "                       Veritabanının yedeğini DOSYA'ya yazar (yalnızca sahibi okuyabilir).\n"
    "  restore --from DOSYA --db YOL\n"
    "                       Yedeği YOL adlı yeni bir veritabanı dosyasına geri yükler ve denetler;\n"
    "                       var olan bir dosyanın üzerine yazmaz.\n"
    "  check [--db YOL]     Veritabanının bütün sayfalarını denetler; sağlamsa 0, bozuksa 1 ile biter.\n"
    "  rate-service --port PORT --rates DOSYA [--bind ADRES]\n"
    "                       Oran dosyasındaki kanuni ve vergi oranlarını oran servisi olarak sunar\n"
    "                       (varsayılan adres 127.0.0.1; durdurulana kadar çalışır).\n"
    "  --help               Bu yardımı gösterir; bordro KOMUT --help komutun kendi yardımını.\n"
    "  --version            Program sürümünü gösterir.\n"
    "\n"
    "--db verilmezse veritabanı ayarlardan bulunur: SRV boşsa YOL klasöründeki PERSONEL.GDB\n"
    "(gömülü motorla açılır), SRV doluysa SRV:YOL/PERSONEL.GDB (Firebird sunucusu üzerinden).\n"
    "Sunucu şifresi: BORDRO_DB_PASSWORD ortam değişkeni ya da BORDRO_DB_PASSWORD_FILE dosyası.\n"
    "TEVRA kullanıcısının ilk şifresi (init): BORDRO_TEVRA_PASSWORD ortam değişkeni; yoksa ve\n"
    "komut bir uçbirimden çalışıyorsa sorulur. En az 1, en çok 5 karakterdir.\n"
    "\n"
    "Çıkış kodları: 0 başarılı, 1 hata, 2 hatalı kullanım, 3 veritabanı programdan yeni.\n";

// The usage of `init`, given to its CommandLine. help() adds the option list after it, and
// usageError prints it after an error line.
const char* const kInitUsage =
    "Kullanım: bordro init [--db YOL] [--keep-existing]\n"
    "\n"
    "Yeni, boş bir veritabanı oluşturur; var olan bir dosyanın üzerine yazmaz. TEVRA kullanıcısının\n"
    "ilk şifresi BORDRO_TEVRA_PASSWORD ortam değişkeninden alınır; yoksa ve komut bir uçbirimden\n"
    "çalışıyorsa sorulur. En az 1, en çok 5 karakterdir.\n";

// The usage of `upgrade`, used the same way as kInitUsage.
const char* const kUpgradeUsage =
    "Kullanım: bordro upgrade [--db YOL]\n"
    "\n"
    "Veritabanını programın sürümüne günceller; her adımın sonucunu yazar.\n";

// What `init` and `upgrade` need once parsing is done. It is built both when the command comes
// first and when options come before it; `command` is always "init" or "upgrade" by the time it is
// built.
struct Invocation {
    QString command;
    QString db;  // empty: from the settings
    // Only `init` may have this set; runDatabaseCommand refuses it for `upgrade` with kUsage.
    bool keepExisting = false;
};

// Its own missing-value text replaces the general "bir değer ister" text, through
// CommandLine::missingValueText.
CommandOption databaseOption() {
    return {QStringLiteral("db"), QStringLiteral("YOL"),
            QStringLiteral("Veritabanı (verilmezse ayarlardaki YOL klasöründeki PERSONEL.GDB)."),
            QStringLiteral("--db seçeneği bir veritabanı yolu ister.")};
}

// Hidden for `upgrade`, so the option still parses there but is left out of its help;
// runDatabaseCommand then refuses it.
CommandOption keepExistingOption(bool hidden) {
    return {QStringLiteral("keep-existing"), {},
            QStringLiteral("Veritabanı dosyası varsa bir şey yapmadan başarıyla biter."), {}, hidden};
}

// The folder of the running executable, given to SettingsStore::load together with today's date.
QString programFolder() { return QCoreApplication::applicationDirPath(); }

// The upgrade steps receive the settings' YIL and the half-year of today's month, as the single
// character halfYearOf returns.
UpgradeContext upgradeContext(const UserSettings& settings) {
    const QDate today = QDate::currentDate();
    return {settings.YIL, QString(QChar(halfYearOf(today.month())))};
}

// Step successes go to standard output as they happen; warnings and failures ("DİKKAT! ...") to
// standard error.
MessageSink messagePrinter(QTextStream& out, QTextStream& err) {
    // The lambda captures both streams by reference, so the sink is valid only while they live.
    // Each message is flushed at once so step results appear as the steps run.
    return [&out, &err](const QString& message) {
        QTextStream& stream = message.startsWith(QStringLiteral("DİKKAT!")) ? err : out;
        stream << message << "\n";
        stream.flush();
    };
}

// Reads one line from the terminal without echoing it.
QString readHiddenLine(QTextStream& prompt, const QString& text) {
    // The prompt goes to the stream passed in, which is standard error in initialTevraPassword, so
    // standard output carries only results.
    prompt << text;
    prompt.flush();
    termios saved{};
    // When standard input is not a terminal, tcgetattr fails and the line is read without touching
    // echo.
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        // Only ECHO is cleared; line editing stays, so getline still returns at Enter.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    // Echo is restored right after reading. The newline stands in for the Enter key, which was not
    // echoed.
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    prompt << "\n";
    prompt.flush();
    // The bytes are decoded with the local 8-bit encoding of the terminal.
    return QString::fromLocal8Bit(line);
}

// The initial password of the built-in user TEVRA: the setting BORDRO_TEVRA_PASSWORD, or asked
// twice on the terminal. Throws DataError when there is none or it does not fit the login field.
QString initialTevraPassword(QTextStream& err) {
    // An empty variable counts as unset, so the user is asked on the terminal instead.
    QString password = qEnvironmentVariable("BORDRO_TEVRA_PASSWORD");
    if (password.isEmpty()) {
        // Without a terminal nobody can be asked, so this throws before printing any prompt.
        if (!isatty(STDIN_FILENO))
            throw DataError(QStringLiteral("DİKKAT! TEVRA kullanıcısının ilk şifresi verilmedi: "
                                           "BORDRO_TEVRA_PASSWORD ortam değişkenini tanımlayınız "
                                           "ya da komutu bir uçbirimden çalıştırınız."));
        password = readHiddenLine(err, QStringLiteral("TEVRA kullanıcısının ilk şifresi (en çok %1 karakter): ")
                                           .arg(kTypedPasswordLength));
        // A second hidden entry must match the first exactly; otherwise this throws and nothing is
        // created.
        if (readHiddenLine(err, QStringLiteral("Şifre tekrarı: ")) != password)
            throw DataError(QStringLiteral("DİKKAT! Şifre ile tekrarı aynı değil."));
    }
    // The length check applies to both sources, and an empty typed line is refused here. size()
    // counts UTF-16 code units, not bytes.
    if (password.isEmpty() || password.size() > kTypedPasswordLength)
        throw DataError(QStringLiteral("DİKKAT! TEVRA kullanıcısının şifresi 1 ile %1 karakter arasında olmalıdır.")
                            .arg(kTypedPasswordLength));
    return password;
}

// Loads the settings and picks the database name, then either keeps an existing database (with
// --keep-existing) or creates a new one. A new database is created only after the existence check
// and the password.
int doInit(const Invocation& inv, QTextStream& out, QTextStream& err) {
    SettingsStore store;
    const UserSettings settings = store.load(QDate::currentDate(), programFolder());
    // An empty --db means the database the settings name, built from SRV and YOL.
    const QString name = inv.db.isEmpty() ? databaseName(settings.SRV, settings.YOL) : inv.db;
    // This runs only for local names, and before the existence tests below.
    if (isLocalDatabaseName(name)) removeAbandonedBuilds(name);
    // With --keep-existing an existing local file is opened only to check it.
    // OlderDatabase::Accepted lets an older schema pass, but a newer or unreadable one still
    // returns that code.
    if (inv.keepExisting && isLocalDatabaseName(name) && QFileInfo::exists(name)) {
        // The existing database is kept only when this program can work on it.
        Database database(QStringLiteral("bordro-init"));
        if (const int code = openCheckedDatabase(database, name, installationPassword(&store), err,
                                                 OlderDatabase::Accepted);
            code != kOk)
            return code;
        out << "Veritabanı zaten var: " << name << "\n";
        return kOk;
    }
    // The YOL folder is created only for the name taken from the settings with no server. A --db
    // path must already have its folder.
    if (inv.db.isEmpty() && settings.SRV.isEmpty()) QDir().mkpath(settings.YOL);
    // The keep-existing case has already returned. This refusal comes before initialTevraPassword,
    // so nobody is asked for a password first. Server names are not checked here.
    if (isLocalDatabaseName(name) && QFileInfo::exists(name))  // refused before asking for a password
        throw DataError(QStringLiteral("DİKKAT! Veritabanı dosyası zaten var, üzerine yazılmaz: %1").arg(name));
    NewDatabaseOptions options;
    options.tevraPassword = initialTevraPassword(err);
    createNewDatabase(name, installationPassword(&store), options);
    // Reports the program's schema version, the version a new database gets.
    out << "Veritabanı oluşturuldu: " << name << " (sürüm " << formatSchemaVersion(kProgramSchemaVersion)
        << ")\n";
    return kOk;
}

// Opens the database with no version check, because VERKONT reads the version itself. Each upgrade
// step is printed through messagePrinter as it runs.
int doUpgrade(const Invocation& inv, QTextStream& out, QTextStream& err) {
    SettingsStore store;
    const UserSettings settings = store.load(QDate::currentDate(), programFolder());
    const QString name = inv.db.isEmpty() ? databaseName(settings.SRV, settings.YOL) : inv.db;
    // Database::open throws DataError on a failed connection; runDatabaseCommand catches it.
    Database database(QStringLiteral("bordro-upgrade"));
    database.open(name, installationPassword(&store));
    const UpgradeReport report = VERKONT(database.db(), upgradeContext(settings), messagePrinter(out, err));
    // Maps each upgrade outcome to an exit code. Only DatabaseNewer gives kDatabaseNewer (3);
    // StepFailed and VersionUnreadable give kFailed.
    switch (report.outcome) {
    case UpgradeOutcome::UpToDate:
        out << "Veritabanı güncel (sürüm " << formatSchemaVersion(report.toVersion) << ").\n";
        return kOk;
    case UpgradeOutcome::Upgraded:
        out << "Veritabanı " << formatSchemaVersion(report.fromVersion) << " sürümünden "
            << formatSchemaVersion(report.toVersion) << " sürümüne güncellendi.\n";
        return kOk;
    // `toVersion` is the version reached before the failing step, so running the command again
    // resumes from there.
    case UpgradeOutcome::StepFailed:
        err << "Güncelleme durdu; veritabanı " << formatSchemaVersion(report.toVersion)
            << " sürümünde kaldı. Sorun giderildikten sonra komut yeniden çalıştırılabilir.\n"
            << "Veritabanının bildirdiği hata: " << report.failureDetail << "\n";
        return kFailed;
    case UpgradeOutcome::DatabaseNewer:
        err << "Veritabanı bu programdan yeni; programın yeni sürümünü kurunuz.\n";
        return kDatabaseNewer;
    case UpgradeOutcome::VersionUnreadable:
        return kFailed;
    }
    // Reached only for a value outside the listed outcomes.
    return kFailed;
}

int runDatabaseCommand(const Invocation& inv, QTextStream& out, QTextStream& err) {
    // Checked before the try block, so the settings are never loaded for this usage error.
    if (inv.keepExisting && inv.command != "init") {
        err << "bordro: --keep-existing yalnızca init komutuyla kullanılır.\n";
        return kUsage;
    }
    // Only DataError is caught here; any other exception passes up to the caller.
    try {
        if (inv.command == "init") return doInit(inv, out, err);
        return doUpgrade(inv, out, err);
    } catch (const DataError& e) {
        printError(e, err);
        return kFailed;
    }
}

}  // namespace

// Each listed command receives the arguments after its own name. Only `init` and `upgrade` are
// matched again when they follow options, so for example "bordro --db x run" is an unknown
// command.
int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Commands with options of their own parse them themselves.
    if (!args.isEmpty() && args.first() == "compute") return runCompute(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "run") return runMonth(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "sample") return runSample(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "difference") return runDifference(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "inflation") return runInflation(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "special") return runSpecial(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "print") return runPrint(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "list") return runList(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "archive") return runArchive(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "payment-order") return runPaymentOrder(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "pension-file") return runPensionFile(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "pension-records") return runPensionRecords(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "bank-file") return runBankFile(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "repair") return runRepairCommand(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "backup") return runBackup(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "restore") return runRestore(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "check") return runCheck(args.mid(1), out, err);
    if (!args.isEmpty() && args.first() == "rate-service") return runRateService(args.mid(1), out, err);

    // `init` and `upgrade` take only --db and --keep-existing, so they are parsed here and not in
    // a runner of their own.
    if (!args.isEmpty() && (args.first() == "init" || args.first() == "upgrade")) {
        const bool init = args.first() == "init";
        // upgrade knows --keep-existing only to say that it belongs to init.
        CommandLine line(init ? kInitUsage : kUpgradeUsage, {databaseOption(), keepExistingOption(!init)},
                         QStringLiteral("bordro: "));
        // A returned code means the help was printed (kOk) or a usage error was printed (kUsage).
        if (const auto code = line.parse(args.mid(1), out, err)) return *code;
        return runDatabaseCommand({args.first(), line.value("db"), line.isSet("keep-existing")}, out, err);
    }

    // No command first: the general help, the version, or options written before the command.
    CommandLine line(kUsageText,
                     {databaseOption(), keepExistingOption(false),
                      {QStringLiteral("version"), {}, QStringLiteral("Program sürümünü gösterir.")}},
                     QStringLiteral("bordro: "), true);
    // setHelp makes --help print kUsageText itself, without an added option list.
    line.setHelp(kUsageText);  // the general help, not a command's
    // The word `help` is matched before parsing, because it is not an option.
    if (!args.isEmpty() && args.first() == "help") {
        out << kUsageText;
        return kOk;
    }
    if (const auto code = line.parse(args, out, err)) return *code;
    const QStringList positional = line.positionalArguments();
    // Only one command may follow the options. For example, "bordro --db x init y" reports
    // "Bilinmeyen seçenek: y".
    if (positional.size() > 1) return line.usageError(QStringLiteral("Bilinmeyen seçenek: %1").arg(positional[1]), err);
    const QString command = positional.isEmpty() ? QString() : positional.first();
    // --version is answered only when no command is given; together with a command it is a usage
    // error.
    if (command.isEmpty() && line.isSet("version")) {
        out << "bordro " << formatSchemaVersion(kProgramSchemaVersion) << "\n";
        return kOk;
    }
    if (line.isSet("version")) return line.usageError(QStringLiteral("Bilinmeyen seçenek: --version"), err);
    // Only `init` and `upgrade` may come after options. Every other command name is an unknown
    // command in this position.
    if (!command.isEmpty() && command != "init" && command != "upgrade")
        return line.usageError(QStringLiteral("bilinmeyen komut: %1").arg(command), err);
    // Options were given but no command followed them.
    if (command.isEmpty()) {
        // Options without a command: the windows take no options.
        return line.usageError(QStringLiteral("komut verilmedi; seçenekler bir komutla birlikte kullanılır."), err);
    }
    return runDatabaseCommand({command, line.value("db"), line.isSet("keep-existing")}, out, err);
}

// Only local names are checked for existence; a server name is returned unchecked. The empty
// return tells callers that the reason is already on `err`.
QString existingDatabaseName(const QString& option, const data::UserSettings& settings, QTextStream& err) {
    const QString name = option.isEmpty() ? data::databaseName(settings.SRV, settings.YOL) : option;
    if (data::isLocalDatabaseName(name) && !QFileInfo::exists(name)) {
        err << "bordro: DİKKAT! Veritabanı dosyası yok: " << name << "\n";
        return {};
    }
    return name;
}

// Database::open may throw before any check. After it opens, the schema version decides whether
// the database stays open.
int openCheckedDatabase(data::Database& database, const QString& name, const QString& password, QTextStream& err,
                        OlderDatabase older) {
    database.open(name, password);
    const data::SchemaVersionCheck check = data::checkSchemaVersion(database.db());
    const QString program = data::formatSchemaVersion(data::kProgramSchemaVersion);
    switch (check.state) {
    case data::SchemaVersionState::Current:
        return kOk;
    case data::SchemaVersionState::Older:
        // An accepted older database is left open, with nothing written.
        if (older == OlderDatabase::Accepted) return kOk;
        database.close();
        err << "bordro: DİKKAT! Veritabanı eski bir sürümde (" << data::formatSchemaVersion(check.version)
            << "); bu program " << program << " sürümüyle çalışır. Önce veritabanını güncelleyiniz: bordro upgrade --db "
            << name << "\n";
        return kFailed;
    case data::SchemaVersionState::Newer:
        database.close();
        err << "bordro: " << data::databaseNewerMessage() << "\n"
            << "Veritabanı " << data::formatSchemaVersion(check.version) << " sürümünde, bu program " << program
            << " sürümünde; programın yeni sürümünü kurunuz. Veritabanında hiçbir şey değiştirilmedi.\n";
        return kDatabaseNewer;
    case data::SchemaVersionState::Unreadable:
        // An unreadable version falls through to the shared closing and message below.
        break;
    }
    database.close();
    err << "bordro: " << data::versionUnreadableMessage(check.raw) << "\n";
    return kFailed;
}

// Uses the default OlderDatabase::Refused, so payroll commands never work on a schema that has not
// been upgraded.
int openCommandDatabase(data::Database& database, const QString& option, const data::SettingsStore& store,
                        const data::UserSettings& settings, QTextStream& err) {
    const QString name = existingDatabaseName(option, settings, err);
    if (name.isEmpty()) return kFailed;
    return openCheckedDatabase(database, name, data::installationPassword(&store), err);
}

namespace {

// The option name an argument gives: "--db=x" and "-db" name "db"; empty for a non-option.
QString writtenName(const QString& arg) {
    // "-", "--" and plain words are not options. For example, "--db=x" gives "db", "-db" gives
    // "db", and "-h" gives "h".
    if (!arg.startsWith('-') || arg == "-" || arg == "--") return {};
    // Everything after the first '=' is dropped; "--db" with no '=' returns "db" whole.
    return arg.mid(arg.startsWith("--") ? 2 : 1).section('=', 0, 0);
}

}  // namespace

// Every command gets a help option appended after its own, so it is always the last line of
// help().
CommandLine::CommandLine(QString usage, QList<CommandOption> options, QString errorPrefix, bool positional)
    : usage_(std::move(usage)), options_(std::move(options)), errorPrefix_(std::move(errorPrefix)),
      positional_(positional) {
    options_.append({QStringLiteral("help"), {}, QStringLiteral("Bu yardımı gösterir.")});
    // "-name" is read as "--name", never as a row of one-letter options.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandOption& o : options_) {
        QStringList names{o.name};
        // Only help gets the short name "h"; option() maps "h" back to it.
        if (o.name == "help") names.prepend(QStringLiteral("h"));
        QCommandLineOption option(names, o.description, o.valueName);
        // A hidden option still parses; it is only left out of QCommandLineParser's own help text.
        if (o.hidden) option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
}

// A linear search, since a command has only a few options. It returns nullptr for names the
// command does not have, including an empty name.
const CommandOption* CommandLine::option(const QString& name) const {
    for (const CommandOption& o : options_)
        if (o.name == name || (name == "h" && o.name == "help")) return &o;
    return nullptr;
}

// The option's own missingValue text is used when it has one, otherwise the general text with the
// written name.
QString CommandLine::missingValueText(const QString& name) const {
    const CommandOption* o = option(name);
    if (o && !o->missingValue.isEmpty()) return o->missingValue;
    return QStringLiteral("--%1 seçeneği bir değer ister.").arg(name);
}

// The parser says what went wrong in English; the command says it in Turkish, naming the
// argument as it was written.
QString CommandLine::parseError(const QStringList& args) const {
    // The parser treats everything after "--" as positional, so the scans stop there.
    const qsizetype end = args.contains("--") ? args.indexOf("--") : args.size();
    const QStringList unknown = parser_.unknownOptionNames();
    // For an unknown option, the first argument written with that name is echoed as typed. For
    // example, "--yse" gives "Bilinmeyen seçenek: --yse".
    if (!unknown.isEmpty()) {
        for (qsizetype i = 0; i < end; ++i)
            if (writtenName(args[i]) == unknown.first()) return QStringLiteral("Bilinmeyen seçenek: %1").arg(args[i]);
        return QStringLiteral("Bilinmeyen seçenek: --%1").arg(unknown.first());
    }
    for (qsizetype i = 0; i < end; ++i) {
        const CommandOption* o = option(writtenName(args[i]));
        if (!o) continue;
        // A flag written with '=' is reported as an unknown option, exactly as typed.
        if (o->valueName.isEmpty() && args[i].contains('='))  // a flag given a value: "--yes=1"
            return QStringLiteral("Bilinmeyen seçenek: %1").arg(args[i]);
        // A value option without '=' takes the next argument as its value. If it is the last
        // argument, the missing-value text is returned.
        if (!o->valueName.isEmpty() && !args[i].contains('=')) {
            if (i + 1 >= args.size()) return missingValueText(o->name);
            // The next argument is skipped even when it starts with '-', just as the parser takes
            // it as the value.
            ++i;  // the value, whatever it looks like
        }
    }
    // When nothing here explains the failure, the parser's own English text is passed on.
    return QStringLiteral("Seçenekler okunamadı: %1").arg(parser_.errorText());
}

// The parser expects the program name as its first argument, so "bordro" is put in front. Help is
// checked even when parsing failed, so --help wins over other errors on the line.
std::optional<int> CommandLine::parse(const QStringList& args, QTextStream& out, QTextStream& err) {
    const bool parsed = parser_.parse(QStringList{QStringLiteral("bordro")} + args);
    if (parser_.isSet(QStringLiteral("help"))) {
        out << help();
        return kOk;
    }
    if (!parsed) return usageError(parseError(args), err);
    // A line that refuses positional arguments reports the first stray word as an unknown option.
    if (!positional_ && !parser_.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Bilinmeyen seçenek: %1").arg(parser_.positionalArguments().first()), err);
    // An empty value such as "--db=" parses as an empty string, which is refused here as a missing
    // value.
    for (const CommandOption& o : options_)
        if (!o.valueName.isEmpty() && parser_.values(o.name).contains(QString()))  // "--db="
            return usageError(missingValueText(o.name), err);
    return std::nullopt;
}

// The usage always follows the error line, so the user sees the right syntax with the error.
int CommandLine::usageError(const QString& error, QTextStream& err) const {
    err << errorPrefix_ << error << "\n" << usage_;
    return kUsage;
}

// Builds the usage followed by one line per visible option. Text set with setHelp replaces all of
// this.
QString CommandLine::help() const {
    if (!help_.isEmpty()) return help_;
    QList<std::pair<QString, QString>> lines;
    qsizetype width = 0;
    for (const CommandOption& o : options_) {
        if (o.hidden) continue;
        QString left = (o.name == "help" ? QStringLiteral("-h, --") : QStringLiteral("--")) + o.name;
        if (!o.valueName.isEmpty()) left += ' ' + o.valueName;
        // The widest left column sets the alignment. For example, if "--db YOL" (8 characters) is
        // the widest, every description starts after 2 + 8 + 2 characters.
        width = std::max(width, left.size());
        lines.append({left, o.description});
    }
    QString text = usage_ + QStringLiteral("\nSeçenekler:\n");
    for (const auto& [left, description] : lines)
        text += QStringLiteral("  ") + left.leftJustified(width + 2) + description + '\n';
    return text;
}

// `year` is left unchanged when the option is absent, so callers set its default first. The
// four-digit check is done by parseYearText.
QString yearOption(const CommandLine& line, int& year) {
    if (!line.isSet("year")) return {};
    const QString value = line.value("year");
    const std::optional<int> parsed = parseYearText(value.toStdString());
    if (!parsed) return QStringLiteral("--year dört haneli bir yıl ister: %1").arg(value);
    year = *parsed;
    return {};
}

// toInt refuses text such as "3a". A value outside 1 to 12, such as "13", returns the error text
// and leaves `month` as it was.
QString monthOption(const CommandLine& line, int& month) {
    if (!line.isSet("month")) return {};
    const QString value = line.value("month");
    bool ok = false;
    const int parsed = value.toInt(&ok);
    if (!ok || parsed < 1 || parsed > 12) return QStringLiteral("--month 1 ile 12 arasında bir ay ister: %1").arg(value);
    month = parsed;
    return {};
}

// Zero and negative codes are refused; `unit` stays empty when the option is absent.
QString unitOption(const CommandLine& line, std::optional<int>& unit) {
    if (!line.isSet("unit")) return {};
    const QString value = line.value("unit");
    bool ok = false;
    const int parsed = value.toInt(&ok);
    if (!ok || parsed <= 0) return QStringLiteral("--unit bir birim kodu (BKOD) ister: %1").arg(value);
    unit = parsed;
    return {};
}

// The help line of --year; yearOption checks the value.
CommandOption yearHelp() { return {QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("Yıl (dört haneli).")}; }

// The help line of --month; monthOption checks the value.
CommandOption monthHelp() { return {QStringLiteral("month"), QStringLiteral("AY"), QStringLiteral("Ay (1-12).")}; }

// The help line of --unit, whose absence means all regular units.
CommandOption unitHelp() {
    return {QStringLiteral("unit"), QStringLiteral("BKOD"),
            QStringLiteral("Yalnızca bu birim (verilmezse bütün düzenli birimler).")};
}

// A shorter --db help line for commands other than init and upgrade.
CommandOption databaseHelp() {
    return {QStringLiteral("db"), QStringLiteral("YOL"), QStringLiteral("Veritabanı (verilmezse ayarlardaki).")};
}

namespace {
// Set only by the handler and read by endRequested. volatile sig_atomic_t is the type a signal
// handler may safely write.
volatile sig_atomic_t endRequest = 0;
// The handler only records the request and returns, so the process is not ended by these signals.
extern "C" void noteEndRequest(int) { endRequest = 1; }
}  // namespace

// Replaces the default action of the three signals for the rest of the process. Callers must poll
// endRequested() to notice a request.
void noteEndRequests() {
    struct sigaction action {};
    action.sa_handler = noteEndRequest;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal are resumed instead of failing, so
    // database I/O goes on.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}

bool endRequested() { return endRequest != 0; }

// Adds one person. units_[BKOD] creates the unit's sum on first use, and each call overwrites the
// unit's name, so the last name given is kept. The same amounts are also added to all_.
void UnitTotalsTable::add(int BKOD, const QString& unitName, Currency gross, Currency deductions, Currency net) {
    Sum& unit = units_[BKOD];
    unit.name = unitName;
    for (Sum* t : {&unit, &all_}) {
        ++t->persons;
        t->gross += gross;
        t->deductions += deductions;
        t->net += net;
    }
}

// Prints one fixed-width row per unit, then the total row. Names are cut to 30 characters, and the
// three amount columns are 18 characters wide.
void UnitTotalsTable::print(QTextStream& out) const {
    const auto amount = [](Currency value) { return QString::fromStdString(formatAmount(value)); };
    const auto line = [&](const QString& code, const Sum& s) {
        out << code.rightJustified(5) << "  " << s.name.left(30).leftJustified(30) << QString::number(s.persons).rightJustified(6)
            << amount(s.gross).rightJustified(18) << amount(s.deductions).rightJustified(18)
            << amount(s.net).rightJustified(18) << "\n";
    };
    out << QStringLiteral("BKOD").rightJustified(5) << "  " << QStringLiteral("BİRİM").leftJustified(30)
        << QStringLiteral("KİŞİ").rightJustified(6) << QStringLiteral("KAZANÇLAR").rightJustified(18)
        << QStringLiteral("KESİNTİLER").rightJustified(18) << QStringLiteral("NET ÖDEME").rightJustified(18) << "\n";
    // std::map keeps the keys ascending, so units print in code order.
    for (const auto& [code, s] : units_) line(QString::number(code), s);
    // The total row leaves the code column blank and uses the name "TOPLAM" set in the
    // constructor.
    line(QString(), all_);
}

// DataError is printed with its detail line. ReportError is printed with its message only. Any
// other exception prints what(), decoded as UTF-8. The result is always kFailed.
int failed(const std::exception& e, QTextStream& err) {
    if (const auto* data = dynamic_cast<const data::DataError*>(&e)) {
        printError(*data, err);
    } else if (const auto* report = dynamic_cast<const reports::ReportError*>(&e)) {
        err << "bordro: " << report->message() << "\n";
    } else {
        err << "bordro: " << QString::fromUtf8(e.what()) << "\n";
    }
    return kFailed;
}

}  // namespace bordro::cli
