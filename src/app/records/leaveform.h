// The printed leave approval form (`TQRIZIN`) of one leave: the request of the person, the
// opinion of the unit's officer and the approval ("OLUR"), on one A4 page.
#pragma once

#include "reports/report.h"

#include <QDate>
#include <QString>

namespace bordro::app {

struct LeaveFormData {
    QString KURUM;        // institution name
    QString ADSOY;        // "Adı ve Soyadı"
    QString GOREV;        // title ("Görevi")
    QString EMSNO;        // pension number ("Sicil Numarası")
    QString OTAR, OSAY;   // approval date and number
    QString SEBEP;        // kind of leave as text
    QString MIKTAR;       // days
    QString BASTAR, BITTAR;
    QString ADRES, TEL, NOT;
    QString YET1, UNV1;   // unit officer and title ("Birim Müdürü")
    QString YET, UNV;     // approving officer and title ("OLUR")
    QDate today;
};

class TQRIZIN final : public reports::Report {
public:
    explicit TQRIZIN(LeaveFormData data) : data_(std::move(data)) {}
    reports::PageSetup pageSetup() const override;
    QString title() const override { return QStringLiteral("İZİN FORMU"); }
    qsizetype detailCount() const override { return 1; }
    reports::Band detail(qsizetype index) const override;

private:
    LeaveFormData data_;
};

}  // namespace bordro::app
