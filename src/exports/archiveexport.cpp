#include "exports/archiveexport.h"

#include <stdexcept>

namespace bordro::exports {

namespace {

[[noreturn]] void notReady() { throw std::runtime_error("Bu işlem henüz hazır değil."); }

}  // namespace

std::vector<ArchiveExportColumn> archiveExportColumns(const reports::ArchiveList&) { notReady(); }
void writeArchiveXlsx(const reports::ArchiveList&, const QString&) { notReady(); }
QByteArray archiveCsv(const reports::ArchiveList&) { notReady(); }
void writeArchiveCsv(const reports::ArchiveList&, const QString&) { notReady(); }

}  // namespace bordro::exports
