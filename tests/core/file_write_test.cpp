// Files written whole or not at all: the bytes, the mode, what is refused, and a write that
// fails half-way (a size limit) leaving the earlier file and no temporary file behind.
#include "core/file_write.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace bordro {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path)
{
    // Binary mode returns the bytes unchanged, so an earlier file's \r\n compares exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned modeOf(const fs::path& path)
{
    struct stat st {};
    // Keeps only the permission and special bits. A path that cannot be stat'ed yields 0, which
    // matches no mode these tests expect.
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode) & 07777u : 0u;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    // directory_iterator lists neither '.' nor '..', so the count is exactly the entries present,
    // including any leftover temporary file.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Returns the FileWriteError message, or an empty string when the write succeeds. Other exception
// types pass through and fail the test.
std::string messageOf(const fs::path& target, std::string_view bytes, FileAccess access = FileAccess::OwnerOnly)
{
    try {
        writeFileWhole(target, bytes, access);
    } catch (const FileWriteError& error) {
        return error.what();
    }
    return {};
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id and the test name so separate runs and tests
        // never share files. Anything left there from an earlier run is removed first.
        directory_ = fs::temp_directory_path() /
                     ("bordro-file-write-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        // Pinning the umask to 022 makes a new Shared file's expected 0644 independent of the
        // environment. The previous umask is kept and restored in TearDown.
        umask_ = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(umask_);
        fs::remove_all(directory_);
    }

    fs::path directory_;
    mode_t umask_ = 022;
};

TEST_F(FileWriteTest, ModesOfNewAndReplacedFiles)
{
    struct Case {
        const char* name;
        FileAccess access;
        unsigned existing;  // 0: no earlier file
        unsigned expected;
    };
    // OwnerOnly forces 0600 on a new file or on one others could read, but keeps a stricter
    // earlier mode such as 0400. Shared takes a new file's mode from the umask and otherwise keeps
    // the earlier mode.
    const Case cases[] = {
        {"new private file", FileAccess::OwnerOnly, 0, 0600},
        {"private over a file all may read", FileAccess::OwnerOnly, 0644, 0600},
        {"private over a read-only file", FileAccess::OwnerOnly, 0400, 0400},
        {"new shared file under umask 022", FileAccess::Shared, 0, 0644},
        {"shared keeps the earlier mode", FileAccess::Shared, 0640, 0640},
    };
    for (const Case& c : cases) {
        const fs::path target = directory_ / c.name;
        if (c.existing != 0) {
            // The earlier file is written and its mode set before writeFileWhole runs, so the
            // result shows which mode the replacement ends up with.
            std::ofstream(target) << "eski";
            ASSERT_EQ(::chmod(target.c_str(), c.existing), 0);
        }
        writeFileWhole(target, "yeni içerik", c.access);
        EXPECT_EQ(readBytes(target), "yeni içerik") << c.name;
        EXPECT_EQ(modeOf(target), c.expected) << c.name;
    }
    // Only the targets: no temporary file is left beside them.
    EXPECT_EQ(namesIn(directory_).size(), std::size(cases));
}

TEST_F(FileWriteTest, ANewPrivateFileIsOwnerOnlyUnderAnyUmask)
{
    ::umask(0);
    writeFileWhole(directory_ / "a.txt", "x");
    EXPECT_EQ(modeOf(directory_ / "a.txt"), 0600u);
    ::umask(0277);  // not even the owner may write
    writeFileWhole(directory_ / "b.txt", "x");
    EXPECT_EQ(modeOf(directory_ / "b.txt"), 0600u);
}

TEST_F(FileWriteTest, PathsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre)
{
    const fs::path fifo = directory_ / "kanal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = directory_ / "klasor";
    fs::create_directory(folder);
    // A device node of the test's own (like /dev/null), so that a fault replaces it and not the
    // system's; a named pipe where device nodes may not be made.
    const fs::path device = directory_ / "aygit";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
    const fs::path linkToDevice = directory_ / "aygit-baglantisi";
    fs::create_symlink(device, linkToDevice);
    for (const fs::path& target : {device, fifo, folder, linkToDevice}) {
        // Each refusal must contain both expected phrases. The link is refused because it points
        // to a device or pipe, not because it is a link.
        const std::string said = messageOf(target, "kişisel veri");
        EXPECT_NE(said.find("normal bir dosya değil"), std::string::npos) << target << ": " << said;
        EXPECT_NE(said.find("Başka bir dosya adı seçiniz."), std::string::npos) << said;
    }
    // After the refusals each path keeps its kind, and the folder holds only these four entries.
    EXPECT_TRUE(fs::is_character_file(device) || fs::is_fifo(device));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_symlink(linkToDevice));
    EXPECT_EQ(namesIn(directory_).size(), 4u);
}

TEST_F(FileWriteTest, ALinkIsKeptAndTheFileItPointsToReplaced)
{
    const fs::path real = directory_ / "gercek.txt";
    std::ofstream(real) << "eski";
    const fs::path link = directory_ / "baglanti.txt";
    fs::create_symlink(real, link);
    // Writing through a link keeps the link in place and puts the new bytes into the file it
    // points to.
    writeFileWhole(link, "yeni");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "yeni");
}

TEST_F(FileWriteTest, AFailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    const fs::path target = directory_ / "banka.txt";
    const std::string earlier = "eski ve sağlam dosya\r\n";
    writeFileWhole(target, earlier);

    // A file size limit lets the first bytes through and fails the rest with EFBIG, as a disk
    // that fills up half-way does. SIGXFSZ is ignored so that the write fails instead.
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored before the limit is lowered. Both are restored right after the write, so
    // the checks that follow run under the usual limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes is far past the 4096-byte limit, so the write fails part way through.
    const std::string said = messageOf(target, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // The message names the target path, not a temporary name, and ends with fileErrorReason's
    // text for EFBIG.
    EXPECT_EQ(said, "Dosya yazılamadı: " + target.string() + " (dosya boyutu sınırı aşıldı)");
    EXPECT_EQ(readBytes(target), earlier);
    EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"banka.txt"});

    // A missing folder gives the ENOENT reason.
    EXPECT_EQ(messageOf(directory_ / "yok" / "dosya.txt", "a"),
              "Dosya yazılamadı: " + (directory_ / "yok" / "dosya.txt").string() + " (klasör yok)");
}

TEST(FileErrorReason, CommonReasonsInTurkishTheRestInTheSystemsWords)
{
    struct Case {
        int error;
        const char* reason;
    };
    // EACCES and EPERM share one reason.
    for (const Case& c : {Case{ENOSPC, "diskte yer yok"}, Case{EDQUOT, "disk kotası doldu"},
                          Case{EFBIG, "dosya boyutu sınırı aşıldı"}, Case{EACCES, "yazma izni yok"},
                          Case{EPERM, "yazma izni yok"}, Case{EROFS, "disk salt okunur"},
                          Case{ENOENT, "klasör yok"}, Case{EIO, "disk okuma/yazma hatası"}})
        EXPECT_EQ(fileErrorReason(c.error), c.reason) << c.error;
    // An error number outside the list still gets a non-empty reason.
    EXPECT_FALSE(fileErrorReason(EMLINK).empty());
}

}  // namespace
}  // namespace bordro
