// The small definition tables: TFRMBIRKES ("DİĞER TANIMLAR": titles, special deduction kinds and
// the ten extra earnings kinds with their editor TFRMHTURG), TFRMSEN (unions) and TFRMBESFIRMA
// (private-pension firms). New keys are the highest key plus 1; unions are shared with the sibling
// program, so this window lists and writes only TUR='M' rows while the key is unique over all.
#pragma once

#include "app/shell/windows.h"
#include "data/definitions.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace bordro::app {

class RecordModel;

class TFRMBIRKES : public QDialog {
    Q_OBJECT
public:
    explicit TFRMBIRKES(const WindowContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    RecordModel* titles() const { return titles_; }
    RecordModel* deductions() const { return deductions_; }
    RecordModel* earnings() const { return earnings_; }
    QTableView* titleGrid() const { return titleGrid_; }
    QTableView* deductionGrid() const { return deductionGrid_; }
    QTableView* earningsGrid() const { return earningsGrid_; }

    void addTitle();      // a new row in the titles grid
    void addDeduction();  // a new row in the deductions grid; refused when five kinds exist
    void EKLE();          // "EKLE" of the earnings list
    void SEYYANEN();      // "Seyanen Zam" on the selected earnings kind
    void editEarnings(int row);  // double-click: TFRMHTURG on the kind, then the list again
    void reloadEarnings();
    bool postAll();

protected:
    void reject() override;

private:
    WindowContext context_;
    QTabWidget* tabs_;
    RecordModel* titles_;
    RecordModel* deductions_;
    RecordModel* earnings_;
    QTableView* titleGrid_;
    QTableView* deductionGrid_;
    QTableView* earningsGrid_;
};

// The editor of one earnings kind ("BİLGİ GİRİŞİ").
class TFRMHTURG : public QDialog {
    Q_OBJECT
public:
    TFRMHTURG(const data::Session& session, class Asker& asker, int hno, QWidget* parent = nullptr);
    void KAYIT();
    QComboBox* list(const QString& column) const { return lists_.value(column); }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* amountEdit() const { return amount_; }
    bool amountShown() const;
    bool baseShown() const;
    const data::Record& row() const { return row_; }

private:
    void showFields();
    const data::Session& session_;
    Asker& asker_;
    data::Record row_;
    QLineEdit* name_;
    QLineEdit* amount_;
    QLabel* amountLabel_;
    QLabel* baseLabel_;
    QMap<QString, QComboBox*> lists_;
};

class TFRMSEN : public QDialog {
    Q_OBJECT
public:
    // The computation bases of the dues as the payroll computes them: 'D' takes a percent of the
    // salary base the setting "Sendika Kesintisi" chooses (base pay among them), any other code a
    // per-thousand of the stamp-tax base.
    static inline const QList<QPair<QString, QString>> kBases = {{"D", "Taban Aylığından"},
                                                                  {"T", "Damga Vergisi Matrahından"}};

    explicit TFRMSEN(const WindowContext& context, QWidget* parent = nullptr);
    void EKLE();   // "Ekle" / "Kaydet"
    void IPTAL();  // "İptal"
    void selectRow(int row);
    RecordModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QComboBox* baseList() const { return base_; }
    QComboBox* activeList() const { return active_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "ESC Çıkış": posts the union being edited and closes.
    void reject() override;

private:
    void reload(int keep);
    void showCurrent();
    void takeFields();
    int currentRow() const;

    WindowContext context_;
    RecordModel* model_;
    QTableView* grid_;
    QMap<QString, QLineEdit*> fields_;
    QComboBox* base_;
    QComboBox* active_;
    QPushButton* add_;
    QPushButton* cancel_;
    bool adding_ = false;
    bool showing_ = false;
};

class TFRMBESFIRMA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMBESFIRMA(const WindowContext& context, QWidget* parent = nullptr);
    void addFirm();
    RecordModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    // "Çıkış": posts the row being edited and closes.
    void reject() override;

private:
    WindowContext context_;
    RecordModel* model_;
    QTableView* grid_;
};

}  // namespace bordro::app
