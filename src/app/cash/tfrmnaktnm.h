// TFRMNAKTNM ("NAKİT TANIMLARI (Otomatik)"): the cash definitions of one unit for the working year:
// the header of the kind (title, reason for issue, payee, accounting unit, attachments) and its
// account lines with their budget lines, sides, classes and formulas. The grid's context menu fills
// in a ready-made line set or copies the previous year's lines; the budget line of a line is chosen
// in TFRMBUTBUL (double-click on "Kurumsal K."), its formula built in TFRMNAKHESO (double-click on
// "Hesap"). Lines are added with "Ekle" (Insert) and removed with "Sil" (Ctrl+Del).
//
// Everything the window changes is stored by "Kayıt" in one transaction (header and lines
// together), after which the window closes; "ESC-Çıkış" with unstored changes asks before dropping
// them, and so does choosing another kind. "Önceki Yıldan Getir" is the exception: it replaces the
// stored lines at once, after its own confirmation.
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/accounting.h"
#include "data/cashdefinitions.h"

#include <map>
#include <optional>
#include <vector>
#endif

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;

// A line of the grid: the stored line and the codes of its budget line, when it has one.
struct CashLineRow {
    data::CashLine line;
    std::optional<data::BudgetLine> budget;
};

class TFRMNAKTNM : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("NAKİT TANIMLARI (Otomatik)");
    // Grid columns.
    enum Column { cHKOD, cKKOD, cFKOD, cFTIP, cEKOD, cTUR, cDUR, cACIK, cHESAP, cHESAPDUR, kColumnCount };

    // `mode` 1 opens the kind '1' ("Maaş Bordrosu"), 8 the merged kind 'B'; `BKOD` is the unit.
    TFRMNAKTNM(const WindowContext& context, int mode, int BKOD, QWidget* parent = nullptr);
    ~TFRMNAKTNM() override;

    // The kind shown ('1'..'7' or 'B').
    const QString& kind() const { return NAKTUR_; }
    // "Nakit Türü": shows kind `index` + 1 (asks first when there are unstored changes).
    void chooseKind(int index);

    // The header and the lines as the window holds them now.
    const data::CashHeader& header() const { return header_; }
    std::vector<data::CashLine> lines() const;
    bool hasChanges() const;

    // The context menu's entries.
    void readyMade(data::ReadyMadeSet set);  // "Memur Maaşı", "Başkan", "Encümen/Meclis"
    void copyPreviousYear();                 // "Önceki Yıldan Getir"
    // Double-click on "Kurumsal K." / "Hesap" of the current line.
    void chooseBudgetLine();
    void editFormula();
    // "Ekle" (Insert) and "Sil" (Ctrl+Del).
    void addLine();
    void deleteLine();
    // "Kayıt": stores header and lines and closes; false (the window stays) when the store failed.
    bool KAYIT();
    // "ESC-Çıkış" (and Esc, and the frame).
    void reject() override;

    QComboBox* kindList() const { return kinds_; }
    QLineEdit* titleBox() const { return KURAD_; }
    QLabel* unitCode() const { return unitCode_; }
    QLineEdit* reasonBox() const { return SAYAD_; }
    QComboBox* payeeList() const { return payees_; }
    QComboBox* unitList() const { return units_; }
    QLabel* unitListCode() const { return BKOD5_; }
    QLineEdit* attachmentsBox() const { return EKLER_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* formulaBox() const { return formula_; }
    QMenu* contextMenu() const { return menu_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    const RowsModel<CashLineRow>& model() const { return *model_; }
    // Types `text` into cell (row, column) of the grid as the user would.
    bool typeInto(int row, int column, const QString& text);

private:
    void open();  // reads header and lines of the kind shown
    void showHeader();
    void setLines(const std::vector<data::CashLine>& lines);
    std::optional<data::BudgetLine> budgetLine(int BKAYNO);
    void showFormula();
    bool linked(bool quiet);
    bool dropChanges();

    WindowContext context_;
    int mode_;
    int BKOD_;
    QString NAKTUR_;
    int kindIndex_ = 0;
    data::CashHeader header_;
    data::CashHeader storedHeader_;
    std::vector<data::CashLine> storedLines_;
    std::vector<data::Payee> payeeRows_;
    std::vector<data::AccountingUnit> unitRows_;
    std::map<int, std::optional<data::BudgetLine>> budgetCache_;

    QComboBox* kinds_ = nullptr;
    QLineEdit* KURAD_ = nullptr;
    QLabel* unitCode_ = nullptr;
    QLineEdit* SAYAD_ = nullptr;
    QComboBox* payees_ = nullptr;
    QComboBox* units_ = nullptr;
    QLabel* BKOD5_ = nullptr;
    QLineEdit* EKLER_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<CashLineRow>* model_ = nullptr;
    QPlainTextEdit* formula_ = nullptr;
    QMenu* menu_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace bordro::app
