#include "core/text_file.h"

#include "core/cp1254.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace bordro {

namespace {

// The path as UTF-8 text, for messages.
std::string pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string encodeCp1254Lines(std::span<const std::string> lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument(std::to_string(i + 1) + ". satır satır sonu karakteri içeriyor");
        bytes += detail::utf8ToCp1254(line, i + 1);
        bytes += "\r\n";
    }
    return bytes;
}

void writeCp1254File(const std::filesystem::path& path, std::span<const std::string> lines)
{
    const std::string bytes = encodeCp1254Lines(lines);

    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const auto fail = [&path](const std::string& reason) {
        throw std::runtime_error("Dosya yazılamadı: " + pathText(path) + " (" + reason + ")");
    };

    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            fail("açılamadı");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            fail("yazma hatası");
        }
    }

    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail(error.message());
    }
}

}  // namespace bordro
