#pragma once

#include <QString>

namespace bordro::data {

// The few file-system calls the backup needs that have no portable Qt form; one implementation per
// platform.

// Forces what was written to the open file descriptor `fd` onto the disk. False on failure.
bool syncToDisk(int fd);

// Gives the finished file `from` the name `to` in one step, failing (and changing nothing) when
// `to` already exists. Both names are in the same folder. False on failure.
bool renameWithoutReplacing(const QString& from, const QString& to);

// Gives the finished file `from` the name `to` in one step, replacing an earlier `to`.
bool renameReplacing(const QString& from, const QString& to);

// Forces a folder's entries (a rename into it) onto the disk. False on failure.
bool syncFolder(const QString& folder);

}  // namespace bordro::data
