#include "reports/archive.h"

#include <stdexcept>

namespace bordro::reports {

namespace {

[[noreturn]] void notReady() { throw std::runtime_error("Bu işlem henüz hazır değil."); }

}  // namespace

const QStringList& archiveKindNames() {
    static const QStringList names{
        QStringLiteral("Maaş Bordrosu"),     QStringLiteral("Fark Bordrosu"),
        QStringLiteral("Ek Bordro"),         QStringLiteral("Encümen Bordrosu"),
        QStringLiteral("Meclis Bordrosu"),   QStringLiteral("Olağanüstü Meclis"),
        QStringLiteral("Başkan Vekalet Bordrosu"), QStringLiteral("Enflasyon Farkı Bordrosu")};
    return names;
}

QString archiveKindName(QChar kind) {
    const int i = kind.unicode() - u'1';
    return i >= 0 && i < archiveKindNames().size() ? archiveKindNames().at(i) : QString();
}

QString paymentStateText(const QString& ODE) {
    if (ODE.startsWith(u'1')) return QStringLiteral("Ödendi");
    if (ODE.startsWith(u'2')) return QStringLiteral("Ödenmedi");
    return {};
}

ArchiveList readArchiveList(const data::Session&, const data::ArchiveFilter&) { notReady(); }
void addArchiveFields(Row&, const data::CodeLists*) { notReady(); }
QString storedEarningCaption(const Row&, int) { notReady(); }
QString storedDeductionCaption(const Row&, int) { notReady(); }

ArchiveCollectiveSheet::ArchiveCollectiveSheet(const ArchiveList& list) : list_(list) { notReady(); }
PageSetup ArchiveCollectiveSheet::pageSetup() const { notReady(); }
Band ArchiveCollectiveSheet::pageHeader(int) const { notReady(); }
Band ArchiveCollectiveSheet::detail(qsizetype) const { notReady(); }
std::optional<Band> ArchiveCollectiveSheet::summary() const { notReady(); }

StoredMonth archiveDetailedMonth(const data::Session&, const ArchiveList&, qsizetype) { notReady(); }

std::optional<ArchivePayslipData> readArchivePayslip(const data::Session&, const data::StoredRowKey&) { notReady(); }
ArchivePayslip::ArchivePayslip(ArchivePayslipData data) : data_(std::move(data)) { notReady(); }
PageSetup ArchivePayslip::pageSetup() const { notReady(); }
Band ArchivePayslip::detail(qsizetype) const { notReady(); }

PersonYear readPersonYearList(const data::Session&, const data::PersonYearQuery&) { notReady(); }
PersonYearList::PersonYearList(const PersonYear& year) : year_(year) { notReady(); }
PageSetup PersonYearList::pageSetup() const { notReady(); }
Band PersonYearList::pageHeader(int) const { notReady(); }
Band PersonYearList::detail(qsizetype) const { notReady(); }
std::optional<Band> PersonYearList::summary() const { notReady(); }

}  // namespace bordro::reports
