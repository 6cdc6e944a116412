#pragma once

#include <QString>

namespace bordro::data {

// The embedded engines of every copy of the program on a machine coordinate through lock files in
// one shared folder. A process that can delete those files while another copy works lets a third
// copy start beside it without seeing it, and the two then write the same database pages: the
// database is corrupted. So the folder is used only when nobody but its owner and the owner of
// each lock file can delete them:
//   - it is a folder (a symbolic link is followed to the folder it names);
//   - it belongs to the user running the program or to root;
//   - when it is writable by its group or by everyone, it has the sticky bit (then only a file's
//     owner, the folder's owner and root can delete a file in it).
// A missing folder is created (with its parents) as 01777: shared by every user, sticky.
// An existing folder is never changed, only checked.
//
// Returns an empty text when the folder can be used, else a Turkish message that names the folder
// and says what to do. The rule's calls are POSIX-only; they live in lockfolder_posix.cpp.
QString prepareSharedLockFolder(const QString& path);

}  // namespace bordro::data
