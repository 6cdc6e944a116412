#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro pension-file --year Y --month M --insurance E|5 [--kind 1|2|8|2+8] [--out FILE]
// [--db PATH]`: writes the month's pension contribution transfer file, the same bytes the
// contribution file window writes. `args` are the arguments after "pension-file".
int runPensionFile(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
