// Reading inputs the program does not control (a file named on the command line, standard input,
// a device or a pipe) in pieces of bounded size, keeping no more than a stated limit, so that an
// endless or mistaken input ("/dev/zero", a disk image) is refused before it fills the memory.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace bordro::data {

struct BoundedRead {
    QByteArray bytes;        // everything read, when the input ended within the limit
    bool tooLarge = false;   // the input holds more than the limit; `bytes` is then empty
    QString error;           // the system's reason when reading failed; `bytes` is then empty
};

// Reads `device` (a file, standard input, a pipe or a device, open for reading) to its end. A regular file larger than `limit` is refused
// from its size without being read; anything else is read in pieces of 64 KiB and refused as soon
// as more than `limit` bytes have arrived, so no more than `limit` bytes (plus one piece) are
// ever held.
BoundedRead readAtMost(QIODevice& device, qint64 limit);

// The limit as a person reads it: "256 MiB", "4 MiB", "900 bayt".
QString sizeLimitText(qint64 limit);

}  // namespace bordro::data
