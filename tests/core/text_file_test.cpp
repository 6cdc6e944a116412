/*
 * Tests writing text lines as CP1254 bytes, each ended by CR LF. Each Turkish letter must become
 * its single CP1254 byte. A character with no CP1254 byte throws UnmappableCharacter naming its
 * line and character. Writing to a file replaces the old content only when encoding succeeds, and
 * leaves no extra file behind.
 */
#include "core/text_file.h"

#include "core/cp1254.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace bordro {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode so the CR LF pairs come back unchanged.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // A random suffix keeps separate runs from sharing the folder.
        directory_ = fs::temp_directory_path() / ("bordro-core-test-" + std::to_string(random()));
        fs::create_directories(directory_);
    }

    void TearDown() override
    {
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    fs::path directory_;
};

TEST(TextFileLines, EveryLineEndsWithCrLf)
{
    // No lines give no bytes, while one empty line still gets its CR LF.
    EXPECT_EQ(encodeCp1254Lines(std::vector<std::string>{}), "");
    EXPECT_EQ(encodeCp1254Lines(std::vector<std::string>{""}), "\r\n");
    EXPECT_EQ(encodeCp1254Lines(std::vector<std::string>{"AYŞE;1234.5;", "İĞDE"}),
              "AY\xDE"
              "E;1234.5;\r\n\xDD\xD0"
              "DE\r\n");
}

TEST(TextFileLines, ErrorsNameTheLine)
{
    try {
        encodeCp1254Lines(std::vector<std::string>{"ilk", "ikinci", "x₺y"});
        FAIL() << "₺ written";
    } catch (const UnmappableCharacter& error) {
        // Line and character positions are 1-based and count characters, not bytes: ₺ is the
        // second character of "x₺y".
        EXPECT_EQ(error.line(), 3u);
        EXPECT_EQ(error.position(), 2u);
        EXPECT_NE(std::string(error.what()).find("3. satır, 2. karakter"), std::string::npos) << error.what();
    }
    // A line may not hold its own line break, whether CR LF or LF alone.
    EXPECT_THROW(encodeCp1254Lines(std::vector<std::string>{"a\r\nb"}), std::invalid_argument);
    EXPECT_THROW(encodeCp1254Lines(std::vector<std::string>{"a\nb"}), std::invalid_argument);
}

TEST_F(TextFileTest, WritesTheBytes)
{
    const fs::path path = directory_ / "MEM_OCAK.TXT";
    writeCp1254File(path, std::vector<std::string>{"ŞUBAT", "Ödeme"});
    EXPECT_EQ(readBytes(path), "\xDEUBAT\r\n\xD6"
                               "deme\r\n");

    // Writing again replaces the file.
    writeCp1254File(path, std::vector<std::string>{"1"});
    EXPECT_EQ(readBytes(path), "1\r\n");
}

TEST_F(TextFileTest, AnEncodingErrorLeavesTheOldFileAlone)
{
    const fs::path path = directory_ / "EMKES.TXT";
    writeCp1254File(path, std::vector<std::string>{"eski"});
    // The second line cannot be encoded, so the whole write is refused.
    EXPECT_THROW(writeCp1254File(path, std::vector<std::string>{"yeni", "5₺"}), UnmappableCharacter);
    EXPECT_EQ(readBytes(path), "eski\r\n");
    // Only the old file remains; the failed write leaves no other file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

// The folder is not created on demand; a missing folder throws runtime_error.
TEST_F(TextFileTest, AMissingFolderIsAnError)
{
    EXPECT_THROW(writeCp1254File(directory_ / "yok" / "dosya.txt", std::vector<std::string>{"a"}),
                 std::runtime_error);
}

}  // namespace
}  // namespace bordro
