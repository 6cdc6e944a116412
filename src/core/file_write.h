// Files written whole or not at all. Every file the program hands to someone (bank and pension
// files, PDF reports, spreadsheets) is written through writeFileWhole: a temporary file beside
// the target, every write checked, the data synced, then renamed into place. On any failure the
// temporary file is removed, an earlier file at the target stays as it was, and the error says
// the system's reason in Turkish ("diskte yer yok", "yazma izni yok", ...).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bordro {

// Who may read the written file.
enum class FileAccess {
    OwnerOnly,  // personal data: mode 0600 whatever the umask; a replaced file's mode is never widened
    Shared,     // the umask decides for a new file; a replaced file keeps its mode
};

// A file could not be written. what() is the Turkish message naming the file and the reason;
// systemError() is the error number behind it (0 for a refusal that is not the system's).
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::string& message, int systemError = 0) : std::runtime_error(message), error_(systemError) {}
    int systemError() const { return error_; }

private:
    int error_;
};

// The reason behind a system error number, in Turkish for the common ones and in the system's
// own words for the rest.
std::string fileErrorReason(int systemError);

// Throws FileWriteError ("... normal bir dosya değil ...") when `target` exists and is not a
// regular file (a device, a folder, a named pipe): such a path is never written over.
void requireRegularTarget(const std::filesystem::path& target);

// Writes `bytes` to `target` as described above. A target that is a symbolic link is written at
// the place the link points to. Throws FileWriteError.
void writeFileWhole(const std::filesystem::path& target, std::string_view bytes,
                    FileAccess access = FileAccess::OwnerOnly);

// Writes `bytes` to standard output and, when it is a file, syncs them. Throws FileWriteError
// ("Sonuç standart çıktıya yazılamadı (diskte yer yok)") when not every byte arrived.
void writeStandardOutputWhole(std::string_view bytes);

// The path as UTF-8 text, for messages.
std::string pathText(const std::filesystem::path& path);

}  // namespace bordro
