// TFRMNAKIT: the payment order window ("NAKİT (Otomatik)"), modal, in one of the order's modes
// (1 monthly payroll, 2 difference, 3..7 special payrolls, 8 every unit, 9 inflation difference).
//
// Opening links the accounting database when it is not linked yet (a failure is told and the
// order is built without it: the lines then carry their economic code from the account), builds
// the order of the stored payroll rows (data::buildPaymentOrder) and writes the lines as the
// user's work rows. A refused definition or a database error is told and the window does not
// open (built() is false): a half-built order is never shown, printed or transferred.
//
// The officer may change the reason for issue, the payee and the attachments of the header, and
// the amounts and the texts of the lines; every edit of a line rewrites the work rows, and
// "Yeniden Hesapla" (the lines' context menu) rebuilds the totals from the lines. "Yazdır" prints
// the form (TQRPNAK) of what is shown, "Muhasebeye Aktar" transfers it as a voucher into the
// accounting database. Closing the window deletes the user's work rows. Nothing of the header is
// stored.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"

#include <QDialog>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/paymentorder.h"
#endif

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

template <class Row>
class RowsModel;

class TFRMNAKIT : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("NAKİT (Otomatik)");

    // What the caller opens the window with (the arguments MODE, AY, AYADI, BKOD, PKOD).
    struct Arguments {
        int mode = 1;
        int month = 1;
        QString monthName;
        int unit = 0;
        std::optional<int> person;  // mode 1 "Tek Kişi": the person's PKOD in the unit
    };

    TFRMNAKIT(const WindowContext& context, const Arguments& arguments, QWidget* parent = nullptr);
    ~TFRMNAKIT() override;

    static constexpr QSize kPreferredSize{1200, 640};
    QSize sizeHint() const override;

    // Whether the order was built; false: the reason was told and the window is not to be shown.
    bool built() const { return built_; }

    // The print dialog and the printing of the form (the program uses reports::dialogPrinter;
    // tests put in their own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    // "Yeniden Hesapla": the totals rebuilt from the lines as edited.
    void recalculate();
    // "Yazdır": the print dialog (cancelling it prints nothing), then the form in the preview
    // (ONIZ 'E') or on the printer.
    void YAZDIR();
    // "Muhasebeye Aktar": the checks and confirmations, then the transfer; the journal number shown.
    void AKTAR();
    // Takes a typed text for a line's cell (Borç, Alacak, Açıklama), rewrites the work rows; false
    // when the text was refused (its message shown).
    bool editLine(int row, int column, const QString& typed);

    const data::PaymentOrder& order() const { return order_; }
    const std::vector<data::PaymentOrderLine>& lines() const;
    const data::PaymentOrderTotals& totals() const { return totals_; }

    // The controls, for the officer's hand and the tests.
    QTableView* grid() const { return grid_; }
    QDateEdit* dateField() const { return date_; }
    QLineEdit* reasonField() const { return reason_; }
    QComboBox* payeeList() const { return payee_; }
    QPlainTextEdit* attachmentsField() const { return attachments_; }
    // The text of a box of the window by its caption: "Birimi", "Hesap Ayı", "Nakit Türü",
    // "Yevmiye Numarası", the five totals, " Birimi" (the accounting unit).
    QString boxText(const QString& caption) const;
    QPushButton* button(const QString& caption) const;

public slots:
    void done(int result) override;

private:
    void buildWindow();
    void buildOrder();
    void showTotals();
    void writeLines();
    data::VoucherHeader voucherHeader() const;
    std::optional<int> chosenPayee() const;
    data::AccountingLink* link() const;

    WindowContext context_;
    Asker& asker_;
    Arguments arguments_;
    std::shared_ptr<reports::Printer> printer_;
    data::PaymentOrder order_;
    data::PaymentOrderTotals totals_;
    std::vector<data::Payee> payees_;
    QString institutionName_;
    bool built_ = false;
    bool cleared_ = false;

    QLineEdit* unitBox_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* monthBox_ = nullptr;
    QLineEdit* kindBox_ = nullptr;
    QLineEdit* journalBox_ = nullptr;
    QLineEdit* accrual_ = nullptr;
    QLineEdit* debit_ = nullptr;
    QLineEdit* credit_ = nullptr;
    QLineEdit* deduction_ = nullptr;
    QLineEdit* cheque_ = nullptr;
    QPlainTextEdit* attachments_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QComboBox* payee_ = nullptr;
    QLineEdit* accountingUnit_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<data::PaymentOrderLine>* model_ = nullptr;
};

}  // namespace bordro::app
