// Windows half of core/file_platform.h (built only on Windows).
#include "core/file_platform.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace bordro::platform {

// Names each candidate from the process id and the tick count plus the attempt number; only a name
// clash moves on to the next attempt, and a hundred clashes give up with EEXIST.
int createTemporaryFile(const std::filesystem::path& folder, const std::string& prefix,
                        std::filesystem::path& created, int& handle) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            folder / (prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64() + attempt));
        int fd = -1;
        // _O_EXCL makes creation fail on any existing name, so an existing file is never opened;
        // _SH_DENYWR keeps other writers out while it is open.
        const errno_t error = _wsopen_s(&fd, candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                        _SH_DENYWR, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            created = candidate;
            handle = fd;
            return 0;
        }
        // Any failure other than a clash ends the search at once with that error number.
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int writeAll(int handle, const char* data, std::size_t size) {
    while (size > 0) {
        // _write takes an unsigned count and returns an int, so each call is held to 2^30 bytes; a
        // 3 GiB buffer goes out in three calls.
        const unsigned chunk = size > 0x40000000u ? 0x40000000u : unsigned(size);
        const int written = _write(handle, data, chunk);
        if (written < 0) return errno;
        // A write that moves nothing would loop forever, so it ends as EIO.
        if (written == 0) return EIO;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

// Only the owner's write bit means anything here: it is the read-only attribute.
int setFileMode(int handle, unsigned mode) {
    (void)handle;
    (void)mode;
    return 0;
}

int syncFile(int handle) { return _commit(handle) == 0 ? 0 : errno; }

int closeFile(int handle) { return _close(handle) == 0 ? 0 : errno; }

// Windows error codes become errno numbers so fileErrorReason can explain them; codes not listed
// become EIO.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    default: return EIO;
    }
}

int syncFolder(const std::filesystem::path&) { return 0; }

int fileMode(const std::filesystem::path& path, unsigned& mode) {
    struct _stat64 st {};
    if (_wstat64(path.c_str(), &st) != 0) return errno;
    // Only the write bit is read: a writable file reports 0600, a read-only one 0400.
    mode = (st.st_mode & _S_IWRITE) ? 0600u : 0400u;
    return 0;
}

unsigned defaultFileMode() { return 0600u; }

int writeStandardOutput(const char* data, std::size_t size) {
    if (std::fflush(stdout) != 0) return errno ? errno : EIO;
    if (const int error = writeAll(_fileno(stdout), data, size)) return error;
    struct _stat64 st {};
    // Only a regular file is committed; a console or pipe is left as written.
    if (_fstat64(_fileno(stdout), &st) == 0 && (st.st_mode & _S_IFREG)) return syncFile(_fileno(stdout));
    return 0;
}

}  // namespace bordro::platform
