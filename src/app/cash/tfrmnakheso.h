// TFRMNAKHESO ("NAKİT HESABI DEĞİŞKENLERİ"): the formula builder of a cash-definition line. The
// names an order can evaluate stand in a six-column list; a double-click appends "+" and the name
// to the formula in "HESAP" (or makes it the formula when that is empty); a minus sign is typed by
// hand. "Kayıt" hands the formula back, "İptal" (or Esc) leaves it as it was. No close box.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

struct FormulaNameRow;
template <class Row>
class RowsModel;

class TFRMNAKHESO : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("NAKİT HESABI DEĞİŞKENLERİ");
    static constexpr int kColumns = 6;

    explicit TFRMNAKHESO(const QString& formula, QWidget* parent = nullptr);
    ~TFRMNAKHESO() override;

    // The formula as it stands in "HESAP".
    QString formula() const;
    // A double-click on the name in cell (row, column) of the list.
    void addName(int row, int column);

    QLineEdit* formulaBox() const { return formula_; }
    QTableView* names() const { return names_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* formula_ = nullptr;
    QTableView* names_ = nullptr;
    RowsModel<FormulaNameRow>* model_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace bordro::app
