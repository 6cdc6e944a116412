// A device node of the test's own for "a path that is not a regular file": a character device
// like /dev/null (1,3) made in the test's temporary folder, or a named pipe where the test may
// not make device nodes. A fault that writes over such a path then replaces this node, never
// the system's /dev/null.
#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace bordro::testing {

// Makes the node at `path`; false when neither could be made.
inline bool makeDeviceNode(const std::string& path) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// True while `path` is still a device or a named pipe (not replaced by a regular file).
inline bool isDeviceNode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace bordro::testing
