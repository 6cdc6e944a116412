// The few file calls that differ between operating systems, behind one small interface. Each
// function returns 0 on success or the system's error number (errno values; the Windows half
// maps its errors onto the same numbers through the C runtime). The portable logic — where the
// temporary file goes, what is checked, what a failure says — lives in core/file_write.cpp.
//
// POSIX half: file_platform_posix.cpp (mkstemp, write, fchmod, fsync, rename, fsync of the folder).
// Windows half: file_platform_windows.cpp. There a new file is made with _wsopen_s(_O_EXCL), the
// data is forced to disk with _commit, the rename is MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH) and a folder needs no separate sync. Windows has no owner/group/other
// modes: a file in the user's own folder is already closed to other ordinary users, so the mode
// calls only keep or clear the read-only attribute.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bordro::platform {

// Creates a new, empty file in `folder` whose name starts with `prefix` and is unique, open for
// writing, readable and writable by its owner only. `created` receives its path.
int createTemporaryFile(const std::filesystem::path& folder, const std::string& prefix,
                        std::filesystem::path& created, int& handle);

// Writes every byte, continuing after partial writes and interruptions.
int writeAll(int handle, const char* data, std::size_t size);

// Gives the open file the permission bits `mode` (for example 0600), whatever the umask.
int setFileMode(int handle, unsigned mode);

// Forces the file's data to the disk.
int syncFile(int handle);

// Closes the handle; a delayed write error may show up here.
int closeFile(int handle);

// Puts `from` in the place of `to` in one step (replacing an existing file).
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives `from` the name `to` in one step only when `to` does not exist (EEXIST otherwise; nothing
// changes). Both names are in the same folder.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Forces a folder's entries (a rename into it) to the disk; 0 where the system needs nothing.
int syncFolder(const std::filesystem::path& folder);

// The permission bits of an existing file into `mode`; an error number when it cannot be read.
int fileMode(const std::filesystem::path& path, unsigned& mode);

// The permission bits a new ordinary file gets under the current umask (0666 less the umask).
unsigned defaultFileMode();

// Standard output: flushes the C library's buffer, writes `size` bytes to it and, when it is a
// file, forces them to the disk. 0 when everything arrived.
int writeStandardOutput(const char* data, std::size_t size);

}  // namespace bordro::platform
