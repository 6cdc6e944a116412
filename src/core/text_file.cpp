/*
 * Encodes UTF-8 lines as Windows-1254 with CR LF after each line, and writes the result for the
 * owner only; the whole text is encoded before writing, so a bad line throws first.
 */
#include "core/text_file.h"

#include "core/cp1254.h"
#include "core/file_write.h"

#include <stdexcept>
#include <system_error>

namespace bordro {

std::string encodeCp1254Lines(std::span<const std::string> lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument(std::to_string(i + 1) + ". satır satır sonu karakteri içeriyor");
        // The 1-based line number goes into any encoding error message.
        bytes += detail::utf8ToCp1254(line, i + 1);
        bytes += "\r\n";
    }
    return bytes;
}

void writeCp1254File(const std::filesystem::path& path, std::span<const std::string> lines)
{
    writeFileWhole(path, encodeCp1254Lines(lines), FileAccess::OwnerOnly);
}

}  // namespace bordro
