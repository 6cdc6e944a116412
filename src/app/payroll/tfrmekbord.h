// TFRMEKBORD: the special payroll window ("ENCÜMEN / MECLİS BORDROSU"), a child window of the main
// window's workspace, in one of three modes (the argument MODE):
//   1 "Başkan Vekalet Bordrosu": the mayor's deputy units (MTUR 'V'), paid by the day from the
//     mayor's pay divided by the day field "EDGUN";
//   2 "Encümen-Meclis Bordrosu": the council ('M'), committee ('E') and second council ('O') units,
//     paid per meeting or month;
//   3 "Memur Vekalet Bordrosu": the civil-servant deputy units ('K'), paid from the stood-for post's
//     indicators for the days of the deputyship.
// Each mode is a window of its own (object name "TFRMEKBORD1".."TFRMEKBORD3"), so the three buttons
// open three windows side by side.
//
// The window lists the chosen unit's cards with the amounts the engine computes
// (data::computeSpecial) and a totals line. The count, "Diğer", "Yemek Kes.", "Kişi Borcu" and, on
// committee and second council units, the civil-servant mark are typed in the grid: each typed
// value is written to the person's card at once (one transaction per value) and the unit is
// computed again. "Bordro Yazdır" checks the month, asks for the printer, stores the month's rows of
// the unit's payroll kind in one transaction and prints the sheet of the stored rows.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/specialpayroll.h"
#include "payroll/special.h"
#endif

#include <memory>
#include <vector>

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

class FrozenColumns;
class TotalsRow;
template <class Row>
class RowsModel;

class TFRMEKBORD : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("ENCÜMEN / MECLİS BORDROSU");

    TFRMEKBORD(const WindowContext& context, data::SpecialMode mode, QWidget* parent = nullptr);
    ~TFRMEKBORD() override;

    // The object name of a mode's window: "TFRMEKBORD1", "TFRMEKBORD2" or "TFRMEKBORD3".
    static QString windowName(data::SpecialMode mode);

    static constexpr QSize kPreferredSize{1180, 620};
    QSize sizeHint() const override;

    // The print dialog and the printing of the sheet (the program uses reports::dialogPrinter;
    // tests put in their own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    data::SpecialMode mode() const { return mode_; }
    const data::SpecialPeriod& period() const { return period_; }
    const payroll::SpecialOptions& options() const { return options_; }
    const data::SpecialRun& run() const { return run_; }
    // The units offered, in the chooser's order.
    const std::vector<data::SpecialUnit>& units() const { return units_; }
    // The chosen unit; null when the mode has no unit.
    const data::SpecialUnit* currentUnit() const;

    // Chooses a unit by its code and computes its list; false when it is not offered.
    bool chooseUnit(int BKOD);
    // Computes the chosen unit's list again with the cards and rates as they stand.
    void HESAPLA();
    // Writes a typed value of the grid row `row` to the person's card and computes the unit again;
    // a refused value shows its message, changes nothing and gives false. The grid's editors call
    // this once the editor has closed.
    bool editCard(int row, data::SpecialCardField field, const QString& typed);
    // "Bordro Yazdır": the month check, the print dialog (cancelling it stores nothing), the store of
    // the month's rows of the unit's payroll kind, then the sheet of the stored rows.
    void BORDROYAZ();
    // "Maaş İcmali": the summary window (TFRMMICMAL) in mode 2 for the unit.
    void ICMAL();
    // "Nakit Yazdır": the cash window (TFRMNAKIT) in mode 4 ('E'), 5 ('M', 'O') or 7 ('V', 'K').
    void NAKIT();

    // The controls, for the officer's hand and the tests.
    QComboBox* unitList() const { return unitList_; }
    QLineEdit* dayField() const { return days_; }
    QTableView* grid() const { return grid_; }
    QTableView* totalsRow() const;
    // The period line ("15 EYLÜL 2024") and the line naming the refused persons.
    QString periodText() const;
    QString refusalText() const;
    // The button whose caption, without its '&' mnemonic, is `caption`.
    QPushButton* button(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const data::Session& session() const { return *context_.session; }
    void buildWindow();
    void fillUnits();
    // Takes the typed day count; one that is not a number, or 0 or less, is refused with the
    // engine's message, the field shows its earlier value and false is returned.
    bool takeDays();
    // Computes the chosen unit with `options_`; false (the error shown, the list emptied) on
    // failure. `warnRates`: say once that the legal rates are missing.
    bool compute(bool warnRates);
    // Writes the values typed in the grid and not yet written, in the order typed, then computes
    // the unit again; stops at the first refused value (its message shown) and gives false.
    bool takeTypedValues();
    void fillGrid();
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    data::SpecialMode mode_;
    std::shared_ptr<reports::Printer> printer_;
    data::SpecialPeriod period_;
    payroll::SpecialOptions options_;
    std::vector<data::SpecialUnit> units_;
    data::SpecialRun run_;
    // A value typed in the grid, keyed by the card: written once the grid's editor has closed, or
    // before a store.
    struct TypedValue {
        int PKAYNO = 0, BKOD = 0, PKOD = 0;
        data::SpecialCardField field;
        QString text;
    };
    std::vector<TypedValue> pending_;
    bool fitted_ = false;

    QComboBox* unitList_ = nullptr;
    QLabel* period_label_ = nullptr;
    QLineEdit* days_ = nullptr;
    QLabel* refusals_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<int>* model_ = nullptr;  // rows: indexes into run_.lines
    FrozenColumns* frozen_ = nullptr;
    TotalsRow* totals_ = nullptr;
};

}  // namespace bordro::app
