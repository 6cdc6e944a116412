// The printed documents of the pension contributions: the yearly summary sheet TQREMKES (one line
// group per person, twelve months, carried-forward and page totals) and the monthly summary and
// payment notice form TQRPEMAYIC (with the total in words).
#pragma once

#include "exports/pensionrecords.h"
#include "reports/report.h"

#include <vector>

namespace bordro::exports {

class YearlyPensionSheet : public reports::Report {
public:
    YearlyPensionSheet(YearlySheetHeader header, std::vector<YearlySheetLine> lines);

    reports::PageSetup pageSetup() const override { return {QPageLayout::Landscape, QMarginsF(10, 8, 10, 8)}; }
    QString title() const override;
    reports::Band pageHeader(int page) const override;
    reports::Band pageFooter(int page, int pageCount) const override;
    qsizetype detailCount() const override { return qsizetype(lines_.size()); }
    reports::Band detail(qsizetype index) const override;
    double detailHeight(qsizetype) const override;
    int detailsPerPage() const override { return kPersonsPerPage; }

    static constexpr int kPersonsPerPage = 4;

    // Per month (0..11) and for the year (index 12): the sum of the three lines of the persons
    // before `end` (employee + employer + service debt).
    std::array<Currency, 13> sumsBefore(qsizetype end) const;

private:
    reports::Band totalsRow(const QString& caption, const std::array<Currency, 13>& sums, double top) const;

    YearlySheetHeader header_;
    std::vector<YearlySheetLine> lines_;
};

// What the notice form prints besides the sums.
struct NoticeFormValues {
    QString paymentDate;      // "Ödeme Tarihi" as typed
    QString institution;      // the institution's name
    QString bank;             // "Banka / Şube": the bank box
    QString district;         // and the branch (district) box
    QString period;           // month name + " " + working year
    QString issueDate;        // "Düzenleme Tarihi"
    QString correspondentNo;  // "Muhabir No"
    QString officerName;      // "Yetkili Adı Soyadı"
    QString officerTitle;     // "Ünvanı"
    NoticeSums sums;
};

// The amount as the system writes it for the words: digits, and the decimals after a comma only
// when there are any ("1250", "1234,56").
std::string currencyText(Currency amount);
// "Genel Toplam" in words: YAZIYACEVIR of the total; empty for a negative total.
QString totalInWords(Currency total);

class PensionNoticeForm : public reports::Report {
public:
    explicit PensionNoticeForm(NoticeFormValues values) : values_(std::move(values)) {}

    reports::PageSetup pageSetup() const override { return {QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)}; }
    QString title() const override { return QStringLiteral("EMEKLİ KESİNTİLERİ İCMAL VE İHBAR FİŞİ"); }
    reports::Band pageHeader(int page) const override;
    qsizetype detailCount() const override { return 8; }
    reports::Band detail(qsizetype index) const override;
    std::optional<reports::Band> summary() const override;

private:
    NoticeFormValues values_;
};

}  // namespace bordro::exports
