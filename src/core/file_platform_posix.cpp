// POSIX half of core/file_platform.h.
#include "core/file_platform.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>
#include <unistd.h>

namespace bordro::platform {

int createTemporaryFile(const std::filesystem::path& folder, const std::string& prefix,
                        std::filesystem::path& created, int& handle) {
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp makes the file with mode 0600 and O_EXCL, so nobody else can have it open.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    created = std::filesystem::path(name.data());
    handle = fd;
    return 0;
}

int writeAll(int handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(handle, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

int setFileMode(int handle, unsigned mode) { return ::fchmod(handle, mode_t(mode)) == 0 ? 0 : errno; }

int syncFile(int handle) {
    while (::fsync(handle) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

int closeFile(int handle) {
    // After close(2) fails the descriptor is gone all the same (Linux); it is not retried.
    return ::close(handle) == 0 ? 0 : errno;
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // File systems without the one-step form: a hard link never replaces an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

int syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int result = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // Some file systems cannot sync a folder; the rename itself has happened.
        if (errno != EINVAL && errno != ENOTSUP) result = errno;
        break;
    }
    ::close(fd);
    return result;
}

int fileMode(const std::filesystem::path& path, unsigned& mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    mode = unsigned(st.st_mode) & 07777u;
    return 0;
}

unsigned defaultFileMode() {
    // umask(2) can only be read by setting it; it is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

int writeStandardOutput(const char* data, std::size_t size) {
    if (std::fflush(stdout) != 0) return errno ? errno : EIO;
    if (const int error = writeAll(STDOUT_FILENO, data, size)) return error;
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode)) return syncFile(STDOUT_FILENO);
    return 0;
}

}  // namespace bordro::platform
