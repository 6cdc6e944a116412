// TFRMASGIND: the tax-refund window ("VERGİ İADE BORDROSU"), a child window of the main window's
// workspace. It lists, for a month of the working year, every person whose monthly payroll paid the
// minimum living allowance, with the allowance rate, the yearly base and the yearly allowance
// (data::loadTaxRefundList), for one unit or every unit ("TÜMÜ"), and prints the sheet TQRASGIND
// through the print dialog and the preview. It only reads.
//
// The window keeps its own unit and month: opening it with a unit (BKOD) chooses that unit, and
// choosing a unit here changes no other window. Every opening reads the rates, the units and the
// list again.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/taxrefund.h"
#endif

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

template <class Row>
class RowsModel;

class TFRMASGIND : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("VERGİ İADE BORDROSU");

    // `unit`: the unit chosen first (none or 0: "TÜMÜ"); a unit without allowance rows in the year
    // is not offered, and "TÜMÜ" is chosen then.
    TFRMASGIND(const WindowContext& context, std::optional<int> unit, QWidget* parent = nullptr);
    ~TFRMASGIND() override;

    static constexpr QSize kPreferredSize{1000, 600};
    QSize sizeHint() const override;

    // The print dialog and the preview (the program uses reports::dialogPrinter; tests put in their
    // own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    // Reads the rates, the units and the list again, choosing `unit` (none or 0: "TÜMÜ") and
    // today's month.
    void load(std::optional<int> unit);
    // Chooses a unit by code (0: "TÜMÜ") and lists it; false when it is not offered.
    bool chooseUnit(int BKOD);
    // Chooses a month 1..12 and lists it.
    void chooseMonth(int month);
    int currentUnit() const;  // 0: "TÜMÜ"
    int currentMonth() const;
    // "Yazdır": the print dialog, then the preview of the sheet of the list shown.
    void YAZDIR();

    const data::TaxRefundList& list() const { return list_; }
    QComboBox* unitList() const { return units_; }
    QComboBox* monthList() const { return months_; }
    QLineEdit* minimumWageField() const { return minimumWage_; }
    QLabel* ratesWarning() const { return warning_; }
    QTableView* grid() const { return grid_; }
    // The button whose caption, without its '&' mnemonic, is `caption`.
    QPushButton* button(const QString& caption) const;

private:
    const data::Session& session() const { return *context_.session; }
    void buildWindow();
    // Lists the chosen unit and month; on a failed read the list is emptied and the error shown.
    void listAgain();
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    int year_ = 0;
    std::shared_ptr<reports::Printer> printer_;
    data::TaxRefundList list_;

    QComboBox* units_ = nullptr;
    QComboBox* months_ = nullptr;
    QLineEdit* minimumWage_ = nullptr;
    QLabel* warning_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<const data::TaxRefundLine*>* model_ = nullptr;
};

}  // namespace bordro::app
