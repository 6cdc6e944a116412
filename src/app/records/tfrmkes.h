// Deduction lists and payment settings: `TFRMKES` ("BORDRO KESİNTİLERİ"), the five recurring
// special deductions of every card of a unit in one grid, editable only with right 3;
// `TFRMKES1` ("YILLIK KESİNTİ LİSTESİ"), one person's deductions month by month; `TFRMODE` and
// `TFRMODEAKT` ("MAAŞ ÖDEME BİLGİLERİ"), whether stored payroll rows were paid.
#pragma once

#include "app/shell/windows.h"
#include "core/currency.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace bordro::app {

// The titles of the five special deductions: the MEMKES rows by record number; the design titles
// "Kesinti 1" .. "Kesinti 5" stand where there are fewer rows.
std::array<QString, 5> deductionTitles(const QSqlDatabase& db);

class TFRMKES : public QDialog {
    Q_OBJECT
public:
    TFRMKES(const WindowContext& context, int BKOD);
    QTableWidget* grid() const { return grid_; }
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
    QTableWidget* grid_ = nullptr;
    std::array<QLabel*, 6> sums_{};
};

class TFRMKES1 : public QDialog {
    Q_OBJECT
public:
    TFRMKES1(const WindowContext& context, int PKAYNO, int BKOD, QString ADSOY = {});
    QTableWidget* grid() const { return grid_; }
    QStringList totalTexts() const;  // "Toplamlar": KES1..KES5, ICRA, KIRA

private:
    QTableWidget* grid_ = nullptr;
    std::array<QLabel*, 7> totals_{};
};

// The key of a stored payroll row (MEMMAAS) as the archive window hands it over.
struct StoredRowKey {
    int PKAYNO = 0;
    int BKOD = 0;
    QString YIL;
    int AY = 0;
    QString TUR;
    static StoredRowKey from(const QVariantMap& arguments);
};

// The ledger date as the payment columns keep it: a day number counted from 30 December 1899.
double ledgerDateNumber(const QDate& date);
QDate ledgerDate(const QVariant& number);

class TFRMODE : public QDialog {
    Q_OBJECT
public:
    TFRMODE(const WindowContext& context, const StoredRowKey& key);
    QComboBox* state() const { return state_; }
    QLineEdit* number() const { return number_; }
    QLineEdit* date() const { return date_; }
    bool KAYIT();  // "Kayıt"

private:
    WindowContext context_;
    StoredRowKey key_;
    QComboBox* state_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* date_ = nullptr;
};

class TFRMODEAKT : public QDialog {
    Q_OBJECT
public:
    TFRMODEAKT(const WindowContext& context, std::vector<StoredRowKey> rows);
    QComboBox* state() const { return state_; }
    QLineEdit* number() const { return number_; }
    QLineEdit* date() const { return date_; }
    bool AKTAR();  // "Aktar"

private:
    WindowContext context_;
    std::vector<StoredRowKey> rows_;
    QComboBox* state_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* date_ = nullptr;
};

}  // namespace bordro::app
