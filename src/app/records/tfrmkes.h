// Deduction lists and payment settings: `TFRMKES` ("BORDRO KESİNTİLERİ"), the five recurring
// special deductions of every card of a unit in one grid, editable only with right 3;
// `TFRMKES1` ("YILLIK KESİNTİ LİSTESİ"), one person's deductions month by month; `TFRMODE` and
// `TFRMODEAKT` ("MAAŞ ÖDEME BİLGİLERİ"), whether stored payroll rows were paid.
#pragma once

#include "app/shell/windows.h"
#include "core/currency.h"
#include "data/deductions.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace bordro::data {
class CodeLists;
}

namespace bordro::app {

template <class Row>
class RowsModel;

// The titles of the five special deductions: the deduction kinds (MEMKES) by record number; the
// design titles "Kesinti 1" .. "Kesinti 5" stand where there are fewer kinds.
std::array<QString, 5> deductionTitles(const data::CodeLists& codes);

class TFRMKES : public QDialog {
    Q_OBJECT
public:
    TFRMKES(const WindowContext& context, int BKOD);
    ~TFRMKES() override;
    // Columns: P.Kod, name, pension number, the five deductions (3..7), their total (8).
    QTableView* grid() const { return grid_; }
    // The card of a grid row.
    const data::CardDeductions& card(int row) const;
    bool editable() const { return editable_; }
    // "ALT TOPLAM": the five sums and their total, as shown.
    QStringList subtotalTexts() const;
    // Writes a typed amount of deduction n (1..5) of a grid row to its card; false when refused.
    bool setAmount(int row, int n, const QString& typed);

private:
    void load();
    void ALTTOPLAM();
    WindowContext context_;
    int BKOD_;
    bool editable_ = true;
    RowsModel<data::CardDeductions>* model_ = nullptr;
    QTableView* grid_ = nullptr;
    std::array<QLabel*, 6> sums_{};
};

class TFRMKES1 : public QDialog {
    Q_OBJECT
public:
    TFRMKES1(const WindowContext& context, int PKAYNO, int BKOD, QString ADSOY = {});
    // Columns: year, month name, KES1..KES5, ICRA, KIRA.
    QTableView* grid() const { return grid_; }
    QStringList totalTexts() const;  // "Toplamlar": KES1..KES5, ICRA, KIRA

private:
    QTableView* grid_ = nullptr;
    std::array<QLabel*, 7> totals_{};
};

class TFRMODE : public QDialog {
    Q_OBJECT
public:
    TFRMODE(const WindowContext& context, const data::StoredRowKey& key);
    QComboBox* state() const { return state_; }
    QLineEdit* number() const { return number_; }
    QLineEdit* date() const { return date_; }
    bool KAYIT();  // "Kayıt"

private:
    WindowContext context_;
    data::StoredRowKey key_;
    QComboBox* state_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* date_ = nullptr;
};

class TFRMODEAKT : public QDialog {
    Q_OBJECT
public:
    TFRMODEAKT(const WindowContext& context, std::vector<data::StoredRowKey> rows);
    QComboBox* state() const { return state_; }
    QLineEdit* number() const { return number_; }
    QLineEdit* date() const { return date_; }
    bool AKTAR();  // "Aktar"

private:
    WindowContext context_;
    std::vector<data::StoredRowKey> rows_;
    QComboBox* state_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* date_ = nullptr;
};

}  // namespace bordro::app
