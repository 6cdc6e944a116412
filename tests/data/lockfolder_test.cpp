// The lock folder the embedded engines of every copy of the program share: created sticky, refused
// while someone else could delete the engine's lock files in it, and the engine's own FIREBIRD_LOCK
// honoured.
#include "testsupport.h"

#include "data/lockfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Only the permission bits, sticky and set-id bits included, are returned, with the file type
// masked off; a failed stat is reported as a test failure and leaves the zeroed buffer, so the
// mode reads as 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// A folder with exactly `mode` (mkdir's mode passes through the umask) and one lock file in it.
void makeLockFolder(const QString& path, mode_t mode) {
    // The folder is made 0700, and chmod then sets the exact bits, sticky and setgid included,
    // unchanged by the umask.
    ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    // A file in the folder lets the callers check that a refused or accepted folder keeps what it
    // holds.
    QFile lockFile(path + "/fb_lock_x");
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
}

// None of the three levels exists beforehand; an empty string from prepareSharedLockFolder means
// the folder is accepted, and 01777 is the sticky bit with read, write and search for everyone.
TEST(LockFolder, AMissingFolderIsCreatedWithItsParentsStickyAndOpenToEveryUser) {
    ScratchDir scratch;
    const QString path = scratch.path("makine/ortak/kilit");
    EXPECT_EQ(data::prepareSharedLockFolder(path), "");
    EXPECT_EQ(modeOf(path), mode_t(01777));
    EXPECT_EQ(data::prepareSharedLockFolder(path), "") << "the folder it made is accepted on the next start";
}

TEST(LockFolder, AnExistingFolderIsUsedOnlyWhenNobodyElseCanDeleteItsFiles) {
    struct Case {
        mode_t mode;
        bool refused;
    };
    // Every refused mode lets the group or others write without the sticky bit, e.g. 0775 has
    // group write (020) but no 01000. Accepted modes either have the sticky bit (01777, 01770,
    // 03770 with setgid as well) or give write to the owner only (0755, 0700).
    const Case cases[] = {
        {0777, true},  {0775, true},   {0770, true},   {0757, true},   {0773, true},
        {01777, false}, {01770, false}, {0755, false}, {0700, false}, {03770, false},
    };
    ScratchDir scratch;
    for (const Case& c : cases) {
        // The folder is named after its mode in octal, so 01770 gives kilit-1770 and every case
        // gets a folder of its own.
        const QString path = scratch.path(QStringLiteral("kilit-%1").arg(unsigned(c.mode), 0, 8));
        makeLockFolder(path, c.mode);
        const QString refusal = data::prepareSharedLockFolder(path);
        SCOPED_TRACE(path.toStdString());
        if (c.refused) {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("DİKKAT! Firebird kilit klasörü %1 yapışkan bit olmadan "
                                                          "başka kullanıcılara yazma izni veriyor")
                                               .arg(path)))
                << refusal.toStdString();
            // The message quotes the mode in octal with a leading zero, e.g. (izinler 0775).
            EXPECT_TRUE(refusal.contains(QStringLiteral("(izinler 0%1)").arg(unsigned(c.mode), 0, 8)));
            EXPECT_TRUE(refusal.endsWith("chmod +t " + path)) << refusal.toStdString();
        } else {
            EXPECT_EQ(refusal, "");
        }
        EXPECT_EQ(modeOf(path), c.mode) << "an existing folder is checked, never changed";
        EXPECT_TRUE(QFileInfo::exists(path + "/fb_lock_x"));
    }
}

// A plain file, closed and empty, stands where the lock folder is named.
TEST(LockFolder, AFileWhereTheFolderShouldBeIsRefused) {
    ScratchDir scratch;
    const QString path = scratch.path("kilit");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(data::prepareSharedLockFolder(path),
              QStringLiteral("DİKKAT! Firebird kilit klasörü olarak verilen %1 bir klasör değil. BORDRO_FIREBIRD_LOCK "
                             "ile bir klasör gösteriniz ya da bu dosyayı kaldırınız.")
                  .arg(path));
}

TEST(LockFolder, AFolderOfAnotherUserIsRefusedEvenWhenSticky) {
    // Changing a folder's owner to another user needs root, so the test is skipped for anyone
    // else.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    ScratchDir scratch;
    const QString path = scratch.path("kilit");
    makeLockFolder(path, 01777);
    const QByteArray native = QFile::encodeName(path);
    // gid_t(-1) leaves the group as it is; only the owning user changes.
    ASSERT_EQ(::chown(native.constData(), 65534, gid_t(-1)), 0);
    const QString refusal = data::prepareSharedLockFolder(path);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("DİKKAT! Firebird kilit klasörü %1 başka bir kullanıcıya (").arg(path)))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("chown root %1 ve chmod 1777 %1").arg(path)));
    // Giving the same sticky folder back to root turns the refusal into acceptance, so ownership
    // alone decided the first result.
    ASSERT_EQ(::chown(native.constData(), 0, gid_t(-1)), 0);
    EXPECT_EQ(data::prepareSharedLockFolder(path), "") << "a root-owned sticky folder is the shared set-up";
}

// The environment a command is started with: its own lock folder settings and nothing inherited
// from the test process's engine.
std::vector<std::pair<QString, QString>> lockEnvironment(const QString& own, const QString& engine) {
    // Both variables are always set for the child, so neither is taken from the test process's
    // environment.
    return {{"BORDRO_FIREBIRD_LOCK", own}, {"FIREBIRD_LOCK", engine}};
}

TEST(LockFolder, ACommandRefusesAnOpenLockFolderBeforeTheEngineStarts) {
    ScratchDir scratch;
    const QString file = scratch.path("PERSONEL.GDB");
    // The database is created and closed at once, so the run command has a real file to open.
    openNewDatabase(file, "lock-refused").reset();
    const QString lock = scratch.path("kilit");
    ASSERT_EQ(::mkdir(QFile::encodeName(lock).constData(), 0700), 0);
    // The folder is world-writable without the sticky bit, the case the commands must refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0777), 0);

    // One command on an existing database and one that would create a database; both must stop at
    // the lock check.
    for (const QStringList& args :
         {QStringList{"run", "--year", "2024", "--month", "9", "--store", "--yes", "--db", file},
          QStringList{"init", "--db", scratch.path("YENI.GDB")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome refused = runBordroWith(args, lockEnvironment(lock, QString()));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_TRUE(refused.err.startsWith(
            QStringLiteral("bordro: DİKKAT! Firebird kilit klasörü %1 yapışkan bit olmadan").arg(lock)))
            << refused.err.toStdString();
        // An empty folder and an unchanged 0777 mode show the refusal happened before the engine
        // was started and that the folder was not repaired.
        EXPECT_TRUE(QDir(lock).isEmpty()) << "the engine never started, so it left no lock file";
        EXPECT_EQ(modeOf(lock), mode_t(0777));
    }
    // init stopped before it made its database.
    EXPECT_FALSE(QFileInfo::exists(scratch.path("YENI.GDB")));
}

TEST(LockFolder, FirebirdsOwnLockVariableIsUsedAndAConflictingPairRefused) {
    ScratchDir scratch;
    const QString engineLock = scratch.path("fb-kilit");

    // FIREBIRD_LOCK alone: the engine locks there, in a folder made sticky.
    const Outcome first = runBordroWith({"init", "--db", scratch.path("BIR.GDB")}, lockEnvironment(QString(), engineLock));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The folder did not exist, so it was created, and created sticky and open to everyone.
    EXPECT_EQ(modeOf(engineLock), mode_t(01777));
    EXPECT_FALSE(QDir(engineLock).isEmpty()) << "the engine's lock files are in the folder FIREBIRD_LOCK names";

    // Both, naming different folders: refused before anything is made.
    const QString own = scratch.path("bordro-kilit");
    const Outcome conflict = runBordroWith({"init", "--db", scratch.path("IKI.GDB")}, lockEnvironment(own, engineLock));
    EXPECT_EQ(conflict.exitCode, 1);
    EXPECT_EQ(conflict.err,
              QStringLiteral("bordro: DİKKAT! BORDRO_FIREBIRD_LOCK (%1) ile FIREBIRD_LOCK (%2) farklı kilit klasörleri "
                             "gösteriyor. Aynı veritabanını açan bütün programlar tek bir kilit klasörü "
                             "kullanmalıdır: ikisine aynı klasörü veriniz ya da birini kaldırınız.\n")
                  .arg(own, engineLock));
    // The refused pair leaves neither the folder BORDRO_FIREBIRD_LOCK names nor the database
    // behind.
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(scratch.path("IKI.GDB")));

    // Both naming one folder, however written: accepted.
    const Outcome same =
        runBordroWith({"init", "--db", scratch.path("IKI.GDB")}, lockEnvironment(engineLock + "/./", engineLock));
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
}

}  // namespace
