// A store that fails for a reason of the database, the connection or the machine says so and names
// no person; and `run --store` asked to end (SIGTERM) reports the month's real state: stored with
// exit code 0, or not stored with the previous month intact.
#include "fbserver.h"
#include "testsupport.h"

#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <ibase.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

// kYear and kMonth are the current year and month, fixed once at static initialisation, so every
// store command and every query in this file names the same month for the whole run.
const QString kYear = QString::number(QDate::currentDate().year());
const int kMonth = QDate::currentDate().month();

// fbCauseOf gets hand-built status vectors: isc_arg_* tags, each followed by its value and ended
// by isc_arg_end. The cases expect codes after the first one to decide the cause: a write error
// carrying unix ENOSPC or EDQUOT is DiskFull, while one carrying EIO is Storage.
TEST(StoreFailureCause, IsReadFromTheErrorNumbersOfTheStatusVector) {
    // String arguments in a status vector are pointers stored as ISC_STATUS, and static storage
    // keeps this one valid for every case.
    static const char file[] = "/data/BORDRO.GDB";
    const auto text = reinterpret_cast<ISC_STATUS>(file);
    struct Case {
        const char* name;
        std::vector<ISC_STATUS> status;
        FbCause cause;
    };
    // In the cstring case the argument takes two slots, its length 5 and then the pointer, so
    // isc_att_shutdown after it is reached only when both slots are stepped over.
    const Case cases[] = {
        {"a write that found the disk full",
         {isc_arg_gds, isc_io_error, isc_arg_string, text, isc_arg_string, text, isc_arg_gds, isc_io_write_err,
          isc_arg_unix, ENOSPC, isc_arg_end},
         FbCause::DiskFull},
        {"a write over the user's disk quota",
         {isc_arg_gds, isc_io_error, isc_arg_string, text, isc_arg_string, text, isc_arg_gds, isc_io_write_err,
          isc_arg_unix, EDQUOT, isc_arg_end},
         FbCause::DiskFull},
        {"temporary space exhausted", {isc_arg_gds, isc_out_of_temp_space, isc_arg_end}, FbCause::DiskFull},
        {"a read error of the disk",
         {isc_arg_gds, isc_io_error, isc_arg_string, text, isc_arg_string, text, isc_arg_gds, isc_io_read_err,
          isc_arg_unix, EIO, isc_arg_end},
         FbCause::Storage},
        {"a damaged database", {isc_arg_gds, isc_db_corrupt, isc_arg_string, text, isc_arg_end}, FbCause::Storage},
        {"the server gone mid-statement",
         {isc_arg_gds, isc_network_error, isc_arg_string, text, isc_arg_gds, isc_net_read_err, isc_arg_unix,
          ECONNRESET, isc_arg_end},
         FbCause::Connection},
        {"a lost connection", {isc_arg_gds, isc_lost_db_connection, isc_arg_end}, FbCause::Connection},
        {"the database shut down", {isc_arg_gds, isc_shutdown, isc_arg_string, text, isc_arg_end}, FbCause::Shutdown},
        {"this connection shut down, after a text of the engine's own",
         {isc_arg_gds, isc_random, isc_arg_cstring, 5, text, isc_arg_gds, isc_att_shutdown, isc_arg_end},
         FbCause::Shutdown},
        {"a lock conflict on an update",
         {isc_arg_gds, isc_lock_conflict, isc_arg_gds, isc_update_conflict, isc_arg_end},
         FbCause::Conflict},
        {"a deadlock", {isc_arg_gds, isc_deadlock, isc_arg_end}, FbCause::Conflict},
        {"a text longer than its column",
         {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_string_truncation, isc_arg_gds, isc_trunc_limits,
          isc_arg_number, 15, isc_arg_number, 20, isc_arg_end},
         FbCause::Statement},
        {"an exception of a trigger",
         {isc_arg_gds, isc_except, isc_arg_number, 1, isc_arg_gds, isc_random, isc_arg_string, text, isc_arg_end},
         FbCause::Statement},
    };
    // c.name goes into the failure message, naming which vector produced the wrong cause.
    for (const Case& c : cases) EXPECT_EQ(fbCauseOf(c.status.data()), c.cause) << c.name;
}

// Reads this month's TUR '1' rows of MEMMAAS in the stored columns and returns each row's values
// joined by '|'. Ordering by BKOD and PKAYNO makes two reads of unchanged data compare equal, so a
// list taken before a store and one taken after it show whether any row changed.
QStringList storedMonth(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db,
                          "SELECT " + storedColumns().join(',') +
                              " FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='1' ORDER BY BKOD, PKAYNO",
                          {kYear, kMonth});
    QStringList rows;
    // The column count is read once from the result's record, and each row then yields that many
    // values.
    const int columns = q.record().count();
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i) values << q.value(i).toString();
        rows << values.join('|');
    }
    return rows;
}

// Counts the archive rows of the same year, month and TUR. The tests compare this count with the
// stored rows to check that MEMMAAS and MEMARSIV stayed in step.
int archiveRows(const QSqlDatabase& db) {
    return scalar(db, "SELECT COUNT(*) FROM MEMARSIV WHERE YIL=? AND AY=? AND TUR='1'", {kYear, kMonth}).toInt();
}

// Answers yes to every question and drops every message, so BORDROYAZ can store in-process without
// a user.
class YesDialog : public StoreDialog {
public:
    bool ask(const QString&) override { return true; }
    void tell(const QString&) override {}
};

// Arguments for the bordro executable to store the current month unattended; `database` may be a
// file path or a server database name.
QStringList storeCommand(const QString& database) {
    return {"run", "--year", kYear, "--month", QString::number(kMonth), "--store", "--yes", "--db", database};
}

// A month stored once and then changed, so that a new store would replace every row.
void prepareStoredMonth(const QSqlDatabase& db, int persons) {
    // Fills the institution for kYear with `persons` persons, passing the remaining figure through
    // unchanged.
    fillSampleInstitution(db, {kYear, persons, 5});
    YesDialog yes;
    // Stores the computed month once, so that MEMMAAS and MEMARSIV already hold a complete month
    // before any interrupted store.
    BORDROYAZ(db, computeMonth(db, {kYear, kMonth}, {0}), yes, StoreRequest{});
    // Adding 7 to every MESAI makes the next computed month differ from the stored one, so a
    // partly replaced month would show up in storedMonth.
    execSql(db, "UPDATE MEMBORBIL SET MESAI=MESAI+7");
}

// One way of cutting a running store off. ownServer is set only where the server itself is killed,
// so that the shared server stays up for the other cases.
struct Interruption {
    const char* name;
    bool ownServer;  // the server is killed: a server of the test's own
    // What the message must say of the cause.
    const char* cause;
    // Ends the store's connection: `server`, the database's name and the store's attachment.
    std::function<void(FirebirdServer&, const QString&, qint64)> interrupt;
};

// Runs gfix as SYSDBA with the server's password, the given arguments and the database name last.
// It asserts that gfix ends within 60 s with exit code 0, printing its output otherwise; these
// ASSERTs return only from this helper.
void runGfix(FirebirdServer& server, const QStringList& args, const QString& name) {
    QProcess gfix;
    gfix.start("gfix", QStringList{"-user", "SYSDBA", "-password", server.password()} + args + QStringList{name});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString() << gfix.readAllStandardOutput().toStdString();
}

TEST(StoreFailure, AShutDownOrLostConnectionNamesItsCauseAndNoPerson) {
    // The store is held in the middle of its rows: a trigger makes one person's insert wait for a
    // row the test keeps locked. Then the database is shut down, the store's connection is
    // deleted, or the server is killed. The command names that cause, blames no person, and the
    // previous month stays whole.
    const Interruption cases[] = {
        {"database shut down (gfix -shut full -force 0)", false, "veritabanı bağlantısı kapatıldı",
         [](FirebirdServer& server, const QString& name, qint64) {
             // A full shutdown with force 0 ends every attachment at once, the store's included.
             runGfix(server, {"-shut", "full", "-force", "0"}, name);
         }},
        {"the store's attachment deleted", false, "veritabanı bağlantısı kapatıldı",
         [](FirebirdServer& server, const QString& name, qint64 attachment) {
             // A separate attachment deletes the store's row from MON$ATTACHMENTS, which makes the
             // server end that attachment; the id comes from the watch loop below.
             Database admin("failure-admin");
             admin.open(name, server.password());
             execSql(admin.db(), "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=?", {attachment});
         }},
        {"server killed", true, "sunucusuyla bağlantı koptu",
         [](FirebirdServer& server, const QString&, qint64) { server.kill(); }},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FirebirdServer> own;
        // Only the kill case starts a server of its own; the other cases use the shared
        // environment server.
        if (c.ownServer) own = std::make_unique<FirebirdServer>();
        FirebirdServer& server = own ? *own : FirebirdServerEnvironment::server();
        // &c - cases is the case's index, so the third case works in "kesinti2". Each case thus
        // gets its own database, and a shut-down or broken database does not reach the next case.
        const QString folder = server.dataFolder() + "/kesinti" + QString::number(&c - cases);
        QDir().mkpath(folder);
        const QString name = databaseName(server.address(), folder);
        createNewDatabase(name, server.password(), {QDate::currentDate(), {}});
        QStringList before;
        {
            Database setup("failure-setup");
            setup.open(name, server.password());
            // Sixty persons, stored once and then changed.
            prepareStoredMonth(setup.db(), 60);
            before = storedMonth(setup.db());
            // Before the store the archive holds one row per stored row, so the same equality
            // afterwards shows that the archive was left alone too.
            ASSERT_EQ(before.size(), archiveRows(setup.db()));
            execSql(setup.db(), "CREATE TABLE KILIT (N INTEGER)");
            execSql(setup.db(), "INSERT INTO KILIT VALUES (0)");
            // A person past the first block of rows.
            const int held = scalar(setup.db(), "SELECT MAX(PKAYNO) FROM MEMBORBIL").toInt();
            // The trigger runs for the insert of the person with the largest PKAYNO and updates
            // the single KILIT row. While the holder keeps that row updated and uncommitted, the
            // store's transaction stops there, with the rows before that person already written in
            // it.
            execSql(setup.db(), QStringLiteral("CREATE TRIGGER KILIT_BEKLE FOR MEMMAAS BEFORE INSERT AS BEGIN "
                                               "IF (NEW.PKAYNO = %1) THEN UPDATE KILIT SET N=N+1; END")
                                    .arg(held));
        }
        // The holder's transaction stays open until the store has ended, keeping the KILIT row
        // locked.
        auto holder = std::make_unique<Database>("failure-holder");
        holder->open(name, server.password());
        ASSERT_TRUE(holder->db().transaction());
        execSql(holder->db(), "UPDATE KILIT SET N=N+1");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads the server password from BORDRO_DB_PASSWORD, because --db names a server
        // database.
        env.insert("BORDRO_DB_PASSWORD", server.password());
        QProcess store;
        store.setProcessEnvironment(env);
        store.start(bordroExecutable(), storeCommand(name));
        ASSERT_TRUE(store.waitForStarted());

        // The store's insert waits on the lock: the same statement active in several looks.
        qint64 attachment = 0;
        {
            Database watch("failure-watch");
            watch.open(name, server.password());
            QElapsedTimer waited;
            waited.start();
            int seen = 0;
            qint64 statement = -1;
            // Polls every 100 ms, for up to 120 s and while the store still runs, for an active
            // statement (MON$STATE=1) of another attachment that is the store's insert or an
            // EXECUTE BLOCK.
            while (seen < 3 && waited.elapsed() < 120000 && store.state() == QProcess::Running) {
                QThread::msleep(100);
                QSqlQuery q = execSql(watch.db(),
                                      "SELECT MON$STATEMENT_ID, MON$ATTACHMENT_ID FROM MON$STATEMENTS WHERE "
                                      "MON$STATE=1 AND (MON$SQL_TEXT STARTING WITH 'EXECUTE BLOCK' OR "
                                      "MON$SQL_TEXT STARTING WITH 'INSERT INTO MEMMAAS') AND "
                                      "MON$ATTACHMENT_ID<>CURRENT_CONNECTION");
                // seen counts consecutive polls that find the same statement id; any other result
                // restarts the count. The first sighting only records the id, so seen reaches 3 on
                // the fourth poll in a row, meaning the store is waiting rather than passing
                // through.
                if (q.next() && q.value(0).toLongLong() == statement) {
                    ++seen;
                } else {
                    seen = 0;
                    // When no row is found, q.isValid() is false, so statement becomes -1 and
                    // attachment 0.
                    statement = q.isValid() ? q.value(0).toLongLong() : -1;
                    attachment = q.isValid() ? q.value(1).toLongLong() : 0;
                }
            }
            // This ASSERT returns from the whole test, so the remaining cases do not run; the
            // store's error output is printed.
            ASSERT_EQ(seen, 3) << "the store did not reach the held person: "
                               << store.readAllStandardError().toStdString();
        }
        // The attachment is the one seen with the waiting statement in the last poll.
        c.interrupt(server, name, attachment);
        ASSERT_TRUE(store.waitForFinished(120000));
        // The lock is released only after the store has ended, so the held insert can never finish
        // and commit the new month.
        holder.reset();

        const QString err = QString::fromUtf8(store.readAllStandardError());
        EXPECT_EQ(store.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 means the command itself reported the failure and was not
        // killed or crashed.
        EXPECT_EQ(store.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.cause))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Ayın bordrosu kaydedilmedi; yapılan değişiklikler geri alındı, "
                                                "önceki kayıtlar olduğu gibi duruyor.")))
            << err.toStdString();
        // Texts that would blame a person or another workstation must be absent, because the cause
        // here is the connection.
        EXPECT_FALSE(err.contains(QStringLiteral("kişisinin"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("başka bir iş istasyonunda"))) << err.toStdString();

        // A fully shut-down database must be brought back online before the check can open it.
        if (QString(c.name).startsWith("database shut down")) runGfix(server, {"-online", "normal"}, name);
        // The killed server's file is read by the embedded engine.
        const QString check = own ? folder + "/" + databaseFileName() : name;
        Database after("failure-check");
        after.open(check, server.password());
        // The month read after the failure must equal the one read before, row for row, with the
        // archive count unchanged.
        EXPECT_EQ(storedMonth(after.db()), before);
        EXPECT_EQ(archiveRows(after.db()), before.size());
    }
}

// A small file system of the test's own (tmpfs), unmounted when the test ends; not made where the
// test may not mount.
class SmallFileSystem {
public:
    // Mounts a tmpfs of the given size on the temporary directory. Without the privilege to mount,
    // the call fails, mounted_ stays false, and the directory is an ordinary temporary one.
    explicit SmallFileSystem(int megabytes) {
        mounted_ = ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0,
                           QStringLiteral("size=%1m").arg(megabytes).toLatin1().constData()) == 0;
    }
    ~SmallFileSystem() {
        // MNT_DETACH unmounts even while files are still open. The body runs before dir_ is
        // destroyed, so QTemporaryDir then removes an ordinary directory.
        if (mounted_) ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Bytes free to an unprivileged writer: f_bavail blocks times f_frsize, for example 100 × 4096
    // = 409600. It returns 0 when statvfs fails, which ends the filler loop at once.
    qint64 freeBytes() const {
        struct statvfs s {};
        if (::statvfs(dir_.path().toLocal8Bit().constData(), &s) != 0) return 0;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
    }

private:
    // dir_ is declared first, so it exists before the constructor body mounts onto its path.
    QTemporaryDir dir_;
    bool mounted_ = false;
};

TEST(StoreFailure, AFullDiskNamesTheDiskAndKeepsThePreviousMonth) {
    SmallFileSystem disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "no permission to mount a small file system here";
    const QString file = disk.path("DOLU.GDB");
    QStringList before;
    {
        auto db = openNewDatabase(file, "full-setup");
        // Three thousand persons make the database, and the new month's row versions, large on a
        // 64 MB file system.
        prepareStoredMonth(db->db(), 3000);
        before = storedMonth(db->db());
    }
    std::printf("[ full disk ] database %lld bytes, %lld bytes free\n", QFileInfo(file).size(), disk.freeBytes());
    // All but a few pages of the file system taken: the new month's row versions need more.
    {
        QFile filler(disk.path("dolgu"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 16, 'x');
        // Writes 64 KiB blocks until no more than three blocks (196608 bytes) stay free, or until
        // a write comes up short.
        while (disk.freeBytes() > 3 * block.size())
            if (filler.write(block) != block.size()) break;
        filler.close();
    }
    // The store runs as a child process against the database file on the nearly full file system.
    const Outcome full = runBordro(storeCommand(file));
    EXPECT_EQ(full.exitCode, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("Veritabanının bulunduğu diskte yer kalmadı."))) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("Diskte yer açtıktan sonra kaydı yeniden yapınız.")));
    EXPECT_FALSE(full.err.contains(QStringLiteral("kişisinin"))) << full.err.toStdString();
    EXPECT_FALSE(full.out.contains(QStringLiteral("Bordro kaydedildi")));

    // Deleting the filler frees the space again, so the check can open the database.
    ASSERT_TRUE(QFile::remove(disk.path("dolgu")));
    Database after("full-check");
    after.open(file, {});
    EXPECT_TRUE(storedMonth(after.db()) == before) << "the previous month changed";
    EXPECT_EQ(archiveRows(after.db()), before.size());
}

TEST(StoreFailure, AnEndRequestAroundTheCommitNeverReportsAStoredMonthAsFailed) {
    // SIGTERM at moments spread over a whole `run --store`, denser towards its end: the command
    // either exits 0 with the new month stored, or exits non-zero with the previous month whole.
    ScratchDir scratch;
    const QString file = scratch.path("SIGTERM.GDB");
    {
        auto db = openNewDatabase(file, "sigterm-setup");
        // Two hundred persons keep each run short enough for fourteen signalled runs plus one
        // timed run.
        prepareStoredMonth(db->db(), 200);
    }
    // How long a whole run takes here, measured as the signalled runs are started.
    QElapsedTimer timer;
    {
        QProcess first;
        first.start(bordroExecutable(), storeCommand(file));
        ASSERT_TRUE(first.waitForStarted());
        // The timer starts once the process has started, so fullRun measures only the run itself.
        // This run must exit 0; its own store replaces the changed month.
        timer.start();
        ASSERT_TRUE(first.waitForFinished(180000));
        ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    }
    int fullRun = static_cast<int>(timer.elapsed());

    // The signal moves towards the commit: later after a run that did not store, earlier after one
    // that did, in shrinking steps, so that most signals land just before or just after it.
    int stored = 0, notStored = 0;
    // The first signal comes halfway through the run, and each later signal moves by a quarter of
    // the run, shrinking from there.
    double delay = fullRun * 0.5, step = fullRun * 0.25;
    for (int attempt = 0; attempt < 14; ++attempt) {
        QStringList before;
        {
            Database db("sigterm-check");
            db.open(file, {});
            // Setting MESAI to attempt+20 (20 on the first attempt) makes every attempt's month
            // differ from the one stored before it.
            execSql(db.db(), "UPDATE MEMBORBIL SET MESAI=?", {static_cast<double>(attempt + 20)});
            before = storedMonth(db.db());
        }
        QProcess p;
        p.start(bordroExecutable(), storeCommand(file));
        ASSERT_TRUE(p.waitForStarted());
        // A run that ends before the delay gets no signal and is judged like any other run.
        if (!p.waitForFinished(static_cast<int>(delay))) {
            // On Unix, terminate() sends SIGTERM.
            p.terminate();  // SIGTERM
            ASSERT_TRUE(p.waitForFinished(120000));
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        SCOPED_TRACE(QStringLiteral("signal after %1 ms (whole run %2 ms), exit %3 %4\n%5")
                         .arg(delay)
                         .arg(fullRun)
                         .arg(p.exitStatus() == QProcess::NormalExit ? "code" : "by signal")
                         .arg(p.exitCode())
                         .arg(err)
                         .toStdString());
        Database db("sigterm-check");
        db.open(file, {});
        const QStringList after = storedMonth(db.db());
        // Whatever happened, the archive must match the stored rows one for one.
        EXPECT_EQ(archiveRows(db.db()), after.size());
        const bool exitedOk = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        std::printf("[ sigterm ] after %d ms: %s\n", static_cast<int>(delay),
                    exitedOk ? "stored, exit 0"
                             : qPrintable(QStringLiteral("not stored, %1 %2")
                                              .arg(p.exitStatus() == QProcess::NormalExit ? "exit" : "signal")
                                              .arg(p.exitCode())));
        // A successful exit moves the next signal earlier, and a failure moves it later. This
        // bisection draws the signals towards the commit.
        if (exitedOk) {
            EXPECT_TRUE(after != before) << "exit 0 without the new month";
            EXPECT_EQ(after.size(), before.size());
            EXPECT_TRUE(out.contains(QStringLiteral("Bordro kaydedildi: "))) << out.toStdString();
            ++stored;
            delay -= step;
        } else {
            EXPECT_TRUE(after == before) << "the month was stored but the command reported a failure";
            EXPECT_FALSE(out.contains(QStringLiteral("Bordro kaydedildi")));
            ++notStored;
            delay += step;
        }
        // Each step shrinks by 0.7 but never goes below 3 ms; with fullRun 2000 the steps run 500,
        // 350, 245 and so on.
        step = std::max(step * 0.7, 3.0);
    }
    std::printf("[ sigterm ] whole run %d ms: %d runs stored and exited 0, %d ended without storing\n", fullRun,
                stored, notStored);
}

}  // namespace
