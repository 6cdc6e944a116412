// TFRMLISTE: the payroll lists ("BORDRO LİSTELERİ"), a child window of the main window's workspace.
// After a month is stored the pay office hands out its lists: the staff list, the pension and
// insurance deductions, the 12 % list, the union dues, the special deductions, the garnishments,
// the rents, the taxes, the guarantees, the bank list, the private pension, the minimum living
// allowance and the safekeeping list. Each list is a tab, chosen by its button in the left column;
// the tab shows the list's rows as data::readPayrollList gives them, with a totals row that is the
// table's own totals, and prints and exports that same table. The window only reads.
//
// The shared filters are the unit ("TÜMÜ" or one active unit) and the month ("TÜMÜ" or one month
// of the working year); some tabs have a choice of their own (the insurance kind, the union, the
// deduction kind, "Fark Ekle", the bank choice). Showing a tab reads its list; changing a filter
// or the tab's choice reads the tab on display again.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/payrolllists.h"
#endif

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

class TotalsRow;
template <class Row>
class RowsModel;

class TFRMLISTE : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("BORDRO LİSTELERİ");

    // Picks the file to save: caption, suggested name, filter. Empty when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                                  const QString& filter)>;

    // `unit`: the unit chosen first (none, 0 or a unit not offered: "TÜMÜ").
    TFRMLISTE(const WindowContext& context, std::optional<int> unit, QWidget* parent = nullptr);
    ~TFRMLISTE() override;

    static constexpr QSize kPreferredSize{1200, 660};
    QSize sizeHint() const override;

    // The print dialog and the preview (the program uses reports::dialogPrinter; tests put in their
    // own) and the Save dialog of "Excel'e Aktar" (the file dialog unless replaced).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }
    void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    // Chooses the unit (0: "TÜMÜ") and reads the tab on display again; false when not offered.
    bool chooseUnit(int BKOD);
    // Chooses the month (1..12; 0: "TÜMÜ") and reads the tab on display again.
    void chooseMonth(int month);
    // Shows the tab of `list` (as its button does) and reads it.
    void showList(data::PayrollList list);
    int currentUnit() const;   // 0: "TÜMÜ"
    int currentMonth() const;  // 0: "TÜMÜ"
    data::PayrollList currentList() const;

    // "Yazdır": the print dialog, then the report of the tab on display.
    void YAZDIR();
    // "Excel'e Aktar": the Save dialog, then the spreadsheet of the tab on display.
    void EXCELEAKTAR();

    // The list on display as read last (empty after a failed read).
    const data::ListTable& table() const { return table_; }
    // The filter the tab on display reads with.
    data::ListFilter filter() const;

    QComboBox* unitList() const { return units_; }
    QComboBox* monthList() const { return months_; }
    QComboBox* insuranceList() const { return insurance_; }
    QComboBox* unionList() const { return unions_; }
    QComboBox* deductionList() const { return deductions_; }
    QComboBox* bankList() const { return bank_; }
    // "Fark Ekle" of the tax tab and of the bank tab.
    QCheckBox* taxDifferences() const { return taxDifferences_; }
    QCheckBox* bankDifferences() const { return bankDifferences_; }
    QLabel* heading() const { return heading_; }
    QLabel* periodLabel() const { return period_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableView* grid() const { return grid_; }
    QTableView* totalsRow() const;
    // The button whose caption, without its '&' mnemonic, is `caption`.
    QPushButton* button(const QString& caption) const;

private:
    // The printed header of the list on display; nothing (the officer told why) when it cannot be read.
    std::optional<data::ListHeader> readHeader();
    const data::Session& session() const { return *context_.session; }
    void buildWindow();
    QWidget* buildChoicePage(data::PayrollList list);
    void fillChoices(std::optional<int> unit);
    void updatePeriod();
    // Reads the tab on display; on a failed read the list is emptied and the error shown.
    void listAgain();
    void showTable();
    void openUnionDetail();
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    int year_ = 0;
    bool filling_ = false;
    std::shared_ptr<reports::Printer> printer_;
    SaveFileChooser chooseSaveFile_;
    data::ListTable table_;

    QLabel* heading_ = nullptr;
    QLabel* period_ = nullptr;
    QComboBox* units_ = nullptr;
    QComboBox* months_ = nullptr;
    QComboBox* insurance_ = nullptr;
    QComboBox* unions_ = nullptr;
    QComboBox* deductions_ = nullptr;
    QComboBox* bank_ = nullptr;
    QCheckBox* taxDifferences_ = nullptr;
    QCheckBox* bankDifferences_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<const data::ListRow*>* model_ = nullptr;
    TotalsRow* totals_ = nullptr;
};

}  // namespace bordro::app
