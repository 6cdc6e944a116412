// Text files for outside parties (bank, pension authority): Windows-1254 bytes,
// every line ended by CR LF, the last one included.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace bordro {

// The lines (UTF-8) encoded in Windows-1254, each followed by "\r\n".
// Throws UnmappableCharacter (with the line number) or InvalidUtf8 from
// core/cp1254.h, and std::invalid_argument for a line that itself contains a
// CR or LF, which would break the file's one-record-per-line layout.
std::string encodeCp1254Lines(std::span<const std::string> lines);

// Writes encodeCp1254Lines(lines) to `path` through writeFileWhole (core/file_write.h),
// readable by the owner only. The whole text is encoded before anything is written.
// Throws FileWriteError (a std::runtime_error) when writing fails.
void writeCp1254File(const std::filesystem::path& path, std::span<const std::string> lines);

}  // namespace bordro
