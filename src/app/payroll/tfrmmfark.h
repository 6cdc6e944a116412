// TFRMMFARK and TFRMMFARK1: the difference payroll windows ("FARK BORDROLARI"), child windows of
// the main window's workspace. One class serves both forms:
//   - TFRMMFARK, the difference payroll (kind '2'): the rates of the working half-year against the
//     half-year before, for "Fark Günü" of "Ay Günü" (14 of 30 by default);
//   - TFRMMFARK1, the inflation difference payroll (kind '8'): the rates of the working half-year
//     against the rates before the inflation raise (half-year code '3'), by default for the whole
//     month, with a late-payment interest ("Geç Ödeme F.%").
// The window lists every person of one unit or of all units ("Tümü") with the difference the
// engine computes (payroll::differenceOf through data::computeDifference) and a totals line; every
// change of unit, days or ticks computes the list again. "Bordro Yazdır" checks the month, asks for
// the printer, stores the month's rows of the form's kind in one transaction and prints the sheet
// of the stored rows; "Maaş İcmali" opens the summary window in the form's mode.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/differencepayroll.h"
#include "payroll/difference.h"
#endif

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

class DecimalField;
class FrozenColumns;
class TotalsRow;
template <class Row>
class RowsModel;

class TFRMMFARK : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("FARK BORDROLARI");
    static inline const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");
    // A day field whose text is not a whole number.
    static inline const QString kDaysNotNumber = QStringLiteral("Gün sayısını tam sayı olarak yazınız.");
    // "Bordro Yazdır" with nobody listed.
    static inline const QString kNobodyListed =
        QStringLiteral("DİKKAT! Listede kimse yok; kaydedilecek fark bordrosu yok. Birim seçimini kontrol ediniz.");

    TFRMMFARK(const WindowContext& context, payroll::DifferenceForm form, QWidget* parent = nullptr);
    ~TFRMMFARK() override;

    // The object name of a form's window: "TFRMMFARK" or "TFRMMFARK1".
    static QString windowName(payroll::DifferenceForm form);

    static constexpr QSize kPreferredSize{1100, 640};
    QSize sizeHint() const override;

    // The print dialog and the printing of the sheet (the program uses reports::dialogPrinter;
    // tests put in their own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    payroll::DifferenceForm form() const { return form_; }
    const data::DifferencePeriod& period() const { return period_; }
    const payroll::DifferenceOptions& options() const { return options_; }
    const data::DifferenceRun& run() const { return run_; }

    // Computes the listed persons again with the unit, days and ticks shown ("Hesapla").
    void HESAPLA();
    // "Bordro Yazdır": the month checks, the print dialog (cancelling it stores nothing), the store
    // of the month's rows of the form's kind (the unit's, or every unit's for "Tümü"), then the
    // sheet of the stored rows to the preview or the printer.
    void BORDROYAZ();
    // "Maaş İcmali": the summary window (TFRMMICMAL) in mode 3 (difference) or 4 (inflation).
    void ICMAL();
    // "Nakit Yazdır": the cash window (TFRMNAKIT) in mode 2 (difference) or 9 (inflation).
    void NAKIT();

    // Chooses "Tümü" (0) or a unit by its code and computes again; false when it is not listed.
    bool chooseUnit(int BKOD);
    int currentUnit() const;

    // The controls, for the officer's hand and the tests.
    QComboBox* unitList() const { return units_; }
    QLineEdit* monthDaysField() const { return monthDays_; }
    QLineEdit* differenceDaysField() const { return differenceDays_; }
    DecimalField* interestField() const { return interest_; }  // null on the difference form
    QCheckBox* pensionBox() const { return pension_; }
    QCheckBox* insuranceBox() const { return insurance_; }
    QCheckBox* extraBox() const { return extra_; }            // null on the difference form
    QTableView* grid() const { return grid_; }
    QTableView* totalsRow() const;
    // The button whose caption, without its '&' mnemonic, is `caption`.
    QPushButton* button(const QString& caption) const;
    // The date line, and the value shown beside a rate caption ("Katsayı Farkı", ...).
    QString dateText() const;
    QString rateText(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const data::Session& session() const { return *context_.session; }
    bool inflation() const { return form_ == payroll::DifferenceForm::inflation; }
    void buildWindow();
    void fillUnits();
    void showRates();
    // Takes the typed days of a field (the interest of its field); a text that is not a whole
    // number or a value the run cannot use is refused with the message, the field shows its
    // earlier value again, nothing is computed and false is returned.
    bool takeDays(QLineEdit* field, bool monthDays);
    bool takeInterest();
    // Computes the list with `options_`; false (the error shown, the list emptied) on failure.
    bool compute();
    void fillGrid();
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    payroll::DifferenceForm form_;
    std::shared_ptr<reports::Printer> printer_;
    data::DifferencePeriod period_;
    payroll::DifferenceOptions options_;
    data::DifferenceRun run_;
    bool fitted_ = false;

    QComboBox* units_ = nullptr;
    QLabel* date_ = nullptr;
    QList<QPair<QString, QLabel*>> rateLabels_;
    QLineEdit* monthDays_ = nullptr;
    QLineEdit* differenceDays_ = nullptr;
    DecimalField* interest_ = nullptr;
    QCheckBox* pension_ = nullptr;
    QCheckBox* insurance_ = nullptr;
    QCheckBox* extra_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<const data::DifferenceLine*>* model_ = nullptr;
    FrozenColumns* frozen_ = nullptr;
    TotalsRow* totals_ = nullptr;
};

}  // namespace bordro::app
