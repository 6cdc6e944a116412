#pragma once

#include <QString>

namespace bordro::data {

// Where the embedded Firebird engine of this process takes its configuration from.
struct EngineDirs {
    QString root;  // private Firebird root: firebird.conf, firebird.msg, intl/
    QString lock;  // lock directory shared by every copy of the program on this machine
};

// Prepares the private Firebird root and the shared lock directory and points the client library
// at them (environment variables FIREBIRD and FIREBIRD_LOCK). Must run before the first call into
// fbclient, that is before the first QIBASE connection of the process; later calls return the
// directories chosen the first time.
//
// The private root runs the embedded engine as SuperClassic, so that several copies of the program
// on one machine can open the same local database file at once; they coordinate through the one
// lock directory. Defaults: root under the user's data folder, lock directory
// /tmp/bordro-firebird-lock; the environment variable BORDRO_FIREBIRD_ROOT overrides the root,
// BORDRO_FIREBIRD_LOCK (else the engine's own FIREBIRD_LOCK) the lock directory. Throws DataError
// with a Turkish message when the directories cannot be prepared, when BORDRO_FIREBIRD_LOCK and
// FIREBIRD_LOCK name different folders, or when someone else could delete the lock files (see
// lockfolder.h); the engine is then never started.
EngineDirs prepareEmbeddedEngine();

// Stops the embedded engine's threads and closes what the client library still holds, after
// every connection of the process is closed. Called once when the program ends; a process that
// never prepared the engine has nothing to stop.
void shutdownEmbeddedEngine();

}  // namespace bordro::data
