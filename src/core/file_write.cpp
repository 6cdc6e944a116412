/*
 * Writes a file whole or not at all: the target is checked, a link is followed to the file it
 * points to, and the new mode is chosen from the existing file or the umask. The data then goes
 * into a temporary file beside the target, which is given its mode, synced, closed and renamed
 * over the target, in that order. TemporaryFile is the one guard shared by these steps: fail
 * throws from whichever step broke, and the guard's destructor closes and removes the temporary
 * file unless the rename has already happened.
 */
#include "core/file_write.h"

#include "core/file_platform.h"

#include <cerrno>
#include <system_error>

namespace bordro {

// The UTF-8 bytes are copied one by one into a std::string, so a name with Turkish letters reads
// the same in every message, whatever the platform's own path encoding.
std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Error numbers without a Turkish text fall through to the C library's message, which is in the
// system's language rather than Turkish.
std::string fileErrorReason(int systemError) {
    switch (systemError) {
    case ENOSPC: return "diskte yer yok";
#ifdef EDQUOT
    case EDQUOT: return "disk kotası doldu";
#endif
    case EFBIG: return "dosya boyutu sınırı aşıldı";
    case EACCES:
    case EPERM: return "yazma izni yok";
    case EROFS: return "disk salt okunur";
    case ENOENT: return "klasör yok";
    case ENOTDIR: return "yolun bir parçası klasör değil";
    case EISDIR: return "bu ad bir klasörün";
    case ENAMETOOLONG: return "yol çok uzun";
    case EIO: return "disk okuma/yazma hatası";
    default: return std::generic_category().message(systemError);
    }
}

namespace {

// The message always names the path the caller asked for, even when the bytes went to the file a
// link points to.
[[noreturn]] void fail(const std::filesystem::path& target, int systemError) {
    throw FileWriteError("Dosya yazılamadı: " + pathText(target) + " (" + fileErrorReason(systemError) + ")",
                         systemError);
}

// Removes the temporary file unless it has taken the target's place.
class TemporaryFile {
public:
    // Runs while fail's exception unwinds, so every failing step leaves no handle open; a close
    // error here is ignored because an error is already being reported.
    ~TemporaryFile() {
        if (handle >= 0) platform::closeFile(handle);
        // placed becomes true only after the rename succeeds; from then on the path is the
        // target's name, and removing it would delete the new file.
        if (!path.empty() && !placed) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    std::filesystem::path path;
    int handle = -1;
    bool placed = false;
};

}  // namespace

// status follows links, so a link to a device or folder is refused too; a path that cannot be read
// at all counts as not existing and passes.
void requireRegularTarget(const std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileWriteError("Dosya yazılamadı: " + pathText(target) +
                                 " normal bir dosya değil (bir aygıt, klasör ya da kanal); üzerine yazılmadı. "
                                 "Başka bir dosya adı seçiniz.",
                             0);
}

void writeFileWhole(const std::filesystem::path& target, std::string_view bytes, FileAccess access) {
    requireRegularTarget(target);
    // A link stays a link: the file it points to is the one replaced.
    std::filesystem::path place = target;
    std::error_code error;
    // symlink_status does not follow the link; weakly_canonical resolves it, so the temporary file
    // is made in the linked file's folder and the rename replaces that file while the link stays.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        place = std::filesystem::weakly_canonical(target, error);
        if (error) fail(target, error.value());
    }

    unsigned existingMode = 0;
    // A mode that can be read doubles as proof that a file is being replaced; any error counts as
    // a new file.
    const bool replacing = platform::fileMode(place, existingMode) == 0;
    unsigned mode = 0;
    // OwnerOnly masks an existing mode with 0600: 0644 becomes 0600 and 0400 stays 0400. Shared
    // masks with 0777, dropping only setuid, setgid and sticky bits; a new Shared file under umask
    // 022 gets 0644.
    if (access == FileAccess::OwnerOnly) mode = replacing ? (existingMode & 0600u) : 0600u;
    else mode = replacing ? (existingMode & 0777u) : platform::defaultFileMode();

    std::filesystem::path folder = place.parent_path();
    // A bare file name has an empty parent, so the current folder is used to keep the temporary
    // file beside the target.
    if (folder.empty()) folder = ".";
    TemporaryFile temporary;
    // For "rapor.pdf" the prefix is ".rapor.pdf.", so the temporary file gets a dot-prefixed name
    // in the same folder.
    const std::string prefix = "." + pathText(place.filename()) + ".";
    if (const int e = platform::createTemporaryFile(folder, prefix, temporary.path, temporary.handle)) fail(target, e);
    if (const int e = platform::writeAll(temporary.handle, bytes.data(), bytes.size())) fail(target, e);
    if (const int e = platform::setFileMode(temporary.handle, mode)) fail(target, e);
    if (const int e = platform::syncFile(temporary.handle)) fail(target, e);
    // The handle is cleared before closing so the destructor never closes it a second time, even
    // when the close itself reports an error.
    const int handle = temporary.handle;
    temporary.handle = -1;
    if (const int e = platform::closeFile(handle)) fail(target, e);
    // The rename comes only after the write, mode, sync and close have all succeeded, so a failure
    // before it leaves the earlier file untouched.
    if (const int e = platform::replaceFile(temporary.path, place)) fail(target, e);
    temporary.placed = true;
    // The new file is in place; syncing the folder makes the rename itself survive a power cut.
    // A folder that cannot be synced leaves the file written, so that is not reported as a failure.
    platform::syncFolder(folder);
}

void writeStandardOutputWhole(std::string_view bytes) {
    if (const int e = platform::writeStandardOutput(bytes.data(), bytes.size()))
        throw FileWriteError("Sonuç standart çıktıya yazılamadı (" + fileErrorReason(e) + ")", e);
}

}  // namespace bordro
