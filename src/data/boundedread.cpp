#include "data/boundedread.h"

#include <QIODevice>

#include <vector>

namespace bordro::data {
namespace {

constexpr qint64 kPieceSize = 64 * 1024;
constexpr qint64 kBlockSize = 1024 * 1024;

}  // namespace

BoundedRead readAtMost(QIODevice& device, qint64 limit) {
    BoundedRead result;
    if (!device.isSequential() && device.size() > limit) {
        result.tooLarge = true;
        return result;
    }
    // What arrives is gathered in blocks of 1 MiB, kept apart and joined once at the end: a single
    // growing buffer would hold its old and its new copy at once at every step, up to twice the
    // limit before a refusal.
    std::vector<QByteArray> blocks;
    QByteArray block;
    block.reserve(kBlockSize);
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = device.read(piece.data(), kPieceSize);
        if (n < 0) {
            result.error = device.errorString();
            return result;
        }
        if (n == 0) break;  // a file, pipe or device read with blocking reads: its end
        total += n;
        if (total > limit) {
            result.tooLarge = true;
            return result;
        }
        block.append(piece.constData(), n);
        if (block.size() >= kBlockSize) {
            blocks.push_back(std::move(block));
            block = QByteArray();
            block.reserve(kBlockSize);
        }
    }
    if (blocks.empty()) {
        result.bytes = std::move(block);
        return result;
    }
    result.bytes.reserve(total);
    for (const QByteArray& b : blocks) result.bytes.append(b);
    result.bytes.append(block);
    return result;
}

QString sizeLimitText(qint64 limit) {
    constexpr qint64 kMiB = 1024 * 1024;
    if (limit >= kMiB && limit % kMiB == 0) return QStringLiteral("%1 MiB").arg(limit / kMiB);
    if (limit >= 1024 && limit % 1024 == 0) return QStringLiteral("%1 KiB").arg(limit / 1024);
    return QStringLiteral("%1 bayt").arg(limit);
}

}  // namespace bordro::data
