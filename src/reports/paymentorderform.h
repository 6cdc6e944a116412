// The payment order form TQRPNAK ("ÖDEME EMRİ BELGESİ", "B.B.M.Y. Örnek 32"), A4 portrait: the
// institution and unit boxes, the payee, 30 line rows (the order's lines, then empty rows), the
// totals, the amounts in words, the signature blocks and the boxes left for hand entry.
#pragma once

#include "data/paymentorder.h"
#include "data/paymentorderprint.h"
#include "reports/report.h"

#include <QDate>
#include <QString>

#include <vector>

namespace bordro::reports {

// What the form prints besides the lines.
struct PaymentOrderPrint {
    QString institutionName;  // "Kurum Adı"
    int year = 0;             // "Bütçe Yılı"
    QDate date;               // "Tarihi" and the signature dates
    QString unitName;         // "Birim Adı": the accounting unit of the header
    QString payeeName, payeeTaxNumber, payeeTaxOffice;  // CARI, TCKNO, VERDA
    QString reason, attachments;                        // SAYAD, EKLER
    QString preparerTitle, preparerName;                // TUN, TAS
    QString spendingOfficerName, spendingOfficerTitle;  // IAS, IUN
    QString accountingOfficerName, accountingOfficerTitle;  // SAS, SUN
};

// The form's values from what the data layer read, the working year, the order's date and the
// header's reason for issue and attachments as the window shows them.
PaymentOrderPrint paymentOrderPrint(const data::PaymentOrderPrintValues& values, int year, const QDate& date,
                                    const QString& reason, const QString& attachments);

// The number of line rows the form prints.
inline constexpr int kPaymentOrderRows = 30;

// An amount in words as the form prints it: YAZIYACEVIR of the amount rounded to kuruş
// ("BinİkiyüzOtuzDört.TL ElliAltı.KR"); a negative amount reads "Eksi " + the words of its size; an
// amount beyond twelve digits of lira gives an empty text.
QString amountInWords(Currency amount);

class PaymentOrderForm : public Report {
public:
    // Lines beyond 30 continue on further pages of 30 rows each; the totals print on the last page.
    PaymentOrderForm(const PaymentOrderPrint& print, const std::vector<data::PaymentOrderLine>& lines,
                     const data::PaymentOrderTotals& totals);
    ~PaymentOrderForm() override;

    QString title() const override { return QStringLiteral("ÖDEME EMRİ BELGESİ"); }
    PageSetup pageSetup() const override;
    Band pageHeader(int page) const override;
    Band pageFooter(int page, int pageCount) const override;
    qsizetype detailCount() const override;
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype index) const override;
    int detailsPerPage() const override;

    // TOPLAM: the sums of the printed line amounts, each line rounded to kuruş as it prints. They
    // are what the form prints beside "TOPLAM" and in words under it, so the form always adds up
    // even when the totals given (the window's, after edits) differ; the boxes "Bütçe Gideri
    // Tahakkuk Toplamı", "Kesinti Toplamı", "Ödenmesi Gereken" and "Yalnız :" print the totals given
    // (debit, deduction, cheque).
    Currency printedDebit() const;
    Currency printedCredit() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace bordro::reports
