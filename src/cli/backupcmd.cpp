/*
 * Implements the backup, restore and check commands. Each one parses its options, turns a missing
 * required option into a usage error and reports a data::DataError as its message plus a closing
 * line, with kFailed. check normally starts this program again as a child with the hidden
 * --in-this-process option. The child validates the database in checkHere, and the parent, in
 * checkInChild, reads the child's output. This lets the parent still print a verdict when the
 * engine stops the child on a damaged file.
 */
#include "cli/backupcmd.h"

#include "cli/commands.h"
#include "core/number_text.h"

#include "data/backup.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>

#include <algorithm>

namespace bordro::cli {
namespace {

const char* const kBackupUsage =
    "Kullanım: bordro backup --out DOSYA [--db YOL]\n"
    "\n"
    "Veritabanının yedeğini DOSYA'ya yazar (Firebird yedek biçimi). Dosya önce geçici bir adla\n"
    "yazılır, yalnızca sahibi okuyabilir; yedek tamamlanınca DOSYA adını alır (aynı adlı eski bir\n"
    "yedek varsa onun yerine geçer).\n";

const char* const kRestoreUsage =
    "Kullanım: bordro restore --from DOSYA --db YOL\n"
    "\n"
    "DOSYA'daki yedeği YOL adlı yeni bir veritabanı dosyasına geri yükler. Var olan bir dosyanın\n"
    "üzerine asla yazmaz: geri yükleme geçici bir dosyaya yapılır, denetlenir ve ancak sağlamsa\n"
    "YOL adını alır. Programın bu veritabanını kullanması için ayarlardaki YOL değiştirilmelidir.\n";

const char* const kCheckUsage =
    "Kullanım: bordro check [--db YOL]\n"
    "\n"
    "Veritabanının bütün sayfalarını, kayıtlarını ve indekslerini denetler. Veritabanı başka bir\n"
    "bağlantıda açıksa yalnızca tablolar ve indeksler denetlenir ve bu yazılır. Çıkış kodu 0: hata\n"
    "bulunmadı; 1: bozuk ya da denetlenemedi.\n";

// The settings are loaded for today's date, with the application's folder.
data::UserSettings loadSettings(data::SettingsStore& store) {
    return store.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
}

// Bytes to megabytes with one decimal before formatting; for example, 1 572 864 bytes is 1.5 MB.
QString sizeText(qint64 bytes) {
    return QString::fromStdString(formatDecimal(double(bytes) / (1024.0 * 1024.0), 1, 1, true)) + " MB";
}

}  // namespace

int runBackup(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kBackupUsage, {{"out", "DOSYA", "Yazılacak yedek dosyası."}, databaseHelp()},
                     QStringLiteral("bordro backup: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    // --out has no default: without it nothing is read or written.
    if (line.value("out").isEmpty()) return line.usageError(QStringLiteral("--out ile yedek dosyasının adını veriniz."), err);
    try {
        data::SettingsStore store;
        const data::UserSettings settings = loadSettings(store);
        // An empty name ends the command with kFailed; err is handed to existingDatabaseName for
        // its own message.
        const QString name = existingDatabaseName(line.value("db"), settings, err);
        if (name.isEmpty()) return kFailed;
        // The backup is written with the installation password from the store; the returned size
        // is what gets printed.
        const qint64 size = data::backupDatabase(name, data::installationPassword(&store), line.value("out"));
        out << "Yedek alındı: " << line.value("out") << " (" << sizeText(size) << ")\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        err << "Yedek dosyası yazılmadı.\n";
        return kFailed;
    }
}

int runRestore(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kRestoreUsage,
                     {{"from", "DOSYA", "Geri yüklenecek yedek dosyası."},
                      {"db", "YOL", "Oluşturulacak yeni veritabanı dosyası."}},
                     QStringLiteral("bordro restore: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    // Both paths are required; restore never falls back to the database path in the settings.
    if (line.value("from").isEmpty() || line.value("db").isEmpty())
        return line.usageError(QStringLiteral("--from ile yedek dosyasını, --db ile oluşturulacak yeni veritabanı "
                                              "dosyasını veriniz."),
                               err);
    try {
        data::SettingsStore store;
        // Here the settings store is used only for the installation password.
        data::restoreDatabase(line.value("from"), line.value("db"), data::installationPassword(&store));
        out << "Yedek geri yüklendi ve denetlendi: " << line.value("db") << "\n"
            << "Programın bu veritabanını kullanması için ayarlardaki YOL klasörünü değiştiriniz.\n";
        return kOk;
    } catch (const data::DataError& e) {
        printError(e, err);
        err << "Geri yükleme yapılmadı; hiçbir dosya değiştirilmedi.\n";
        return kFailed;
    }
}

namespace {

// checkInChild uses endsWith on this text to recognise the child's failure verdict, so the two
// must stay identical.
const char* const kCheckAdvice =
    "Veritabanını kullanmayınız; son sağlam yedeği yeni bir dosyaya geri yükleyiniz (bordro restore) ve "
    "ayarlardaki YOL'u o dosyaya çeviriniz.\n";

// The validation itself, in this process.
int checkHere(const QString& name, const data::SettingsStore& store, QTextStream& out, QTextStream& err) {
    const data::CheckReport report = data::checkDatabase(name, data::installationPassword(&store));
    // The partial case is tested first: a partial check that found nothing still succeeds, with a
    // notice that a full check needs everyone out of the program.
    if (report.sound && report.partial) {
        out << "Tablolarda ve indekslerde hata bulunmadı: " << name << "\n"
            << "Veritabanı başka bir bağlantıda açık olduğu için tam denetim yapılamadı; tam denetim için herkes "
               "programı kapattıktan sonra komutu yeniden çalıştırınız.\n";
        return kOk;
    }
    if (report.sound) {
        out << "Veritabanı sağlam: " << name << "\n";
        return kOk;
    }
    // Anything not sound prints the report lines and the advice, and exits with kFailed.
    err << "DİKKAT! Veritabanı bozuk ya da denetlenemedi: " << name << "\n";
    for (const QString& line : report.lines) err << line << "\n";
    err << kCheckAdvice;
    return kFailed;
}

// The validation in a child process of this program: a damaged file can make the engine stop the
// process reading it, and then this one still says what happened.
int checkInChild(const QString& name, QTextStream& out, QTextStream& err) {
    QProcess child;
    // The child is this same executable, running check on the resolved name with the hidden
    // option, so it takes the checkHere branch.
    child.start(QCoreApplication::applicationFilePath(), {"check", "--db", name, "--in-this-process"});
    const bool started = child.waitForStarted();
    // waitForFinished(-1) waits with no timeout, however long the validation takes.
    const bool finished = started && child.waitForFinished(-1);
    const QString childOut = QString::fromUtf8(child.readAllStandardOutput());
    const QString childErr = QString::fromUtf8(child.readAllStandardError());
    // The child's verdict stands once it is written whole, however the child ended afterwards (a
    // process can still fail while it shuts down; the validation was over by then).
    const bool soundVerdict = childOut.startsWith(QStringLiteral("Veritabanı sağlam: ")) ||
                              childOut.startsWith(QStringLiteral("Tablolarda ve indekslerde hata bulunmadı: "));
    // The trailing newline is required so that output cut off mid-write does not count as a
    // verdict.
    if (soundVerdict && childOut.endsWith(QLatin1Char('\n'))) {
        out << childOut;
        return kOk;
    }
    // A failure verdict counts only on a normal exit with kFailed and err ending in the advice or
    // in runCheck's own "Veritabanı denetlenemedi." line; anything else falls through to the
    // no-verdict report.
    const bool answered = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == kFailed &&
                          (childErr.endsWith(kCheckAdvice) || childErr.endsWith(QStringLiteral("Veritabanı denetlenemedi.\n")));
    if (answered) {
        out << childOut;
        err << childErr;
        return kFailed;
    }
    // The child gave no verdict: it was stopped inside the engine (a damaged file can do that), or
    // it could not run at all. Say which, with what it wrote, so the cause is not guessed at.
    if (!started) {
        err << "DİKKAT! Veritabanı denetlenemedi: " << name << "\n"
            << "Denetim programı başlatılamadı (" << child.errorString() << ").\n";
        return kFailed;
    }
    err << "DİKKAT! Veritabanı bozuk ya da denetlenemedi: " << name << "\n"
        << "Veritabanı motoru denetim sırasında durdu; dosya büyük olasılıkla bozuk.\n";
    // A crash and an exit code that came without a verdict are reported apart.
    if (child.exitStatus() == QProcess::CrashExit)
        err << "(Denetim süreci bir sinyalle sona erdi.)\n";
    else
        err << "(Denetim süreci " << child.exitCode() << " çıkış koduyla, sonucunu yazmadan sona erdi.)\n";
    const QStringList lines = childErr.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the last five non-empty lines of the child's err are echoed; with 8 lines, those with
    // index 3 to 7 are printed.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 5); i < lines.size(); ++i) err << "  " << lines[i] << "\n";
    err << kCheckAdvice;
    return kFailed;
}

}  // namespace

int runCheck(const QStringList& args, QTextStream& out, QTextStream& err) {
    // --in-this-process: the child that does the check (the parent watches it).
    CommandLine line(kCheckUsage, {databaseHelp(), {"in-this-process", {}, {}, {}, true}}, QStringLiteral("bordro check: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    const bool here = line.isSet("in-this-process");
    try {
        data::SettingsStore store;
        const data::UserSettings settings = loadSettings(store);
        const QString name = existingDatabaseName(line.value("db"), settings, err);
        if (name.isEmpty()) return kFailed;
        // Both paths get a name already resolved here, so the child gets an explicit --db.
        return here ? checkHere(name, store, out, err) : checkInChild(name, out, err);
    } catch (const data::DataError& e) {
        // Settings or name resolution failing in either process ends here with kFailed.
        printError(e, err);
        err << "Veritabanı denetlenemedi.\n";
        return kFailed;
    }
}

}  // namespace bordro::cli
