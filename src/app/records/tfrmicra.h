// The garnishments (`ICRA`) and service debts (`HIZBOR`) of one person: the rows, the total of
// every record, what the stored payrolls already deducted and what remains. The rows are edited in
// the window and stored together by "Kayıt" in one transaction; "İptal" leaves the data as it was,
// and so does "Çıkış", which asks first when something typed would be lost.
#pragma once

#include "app/shell/windows.h"
#include "data/debts.h"

#include <QDialog>

class QAbstractItemModel;

class QCheckBox;
class QLabel;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;
class RowFilter;

// One row of the debt window as typed: the texts of the cells until "Kayıt" checks and stores them.
struct DebtLine {
    int HARNO = 0;  // 0: not stored yet
    QString BASTAR, ACIK, TUTAR, KESTUT;
    QString DUR = QStringLiteral("D");  // 'D' running, 'T' completed
    bool removed = false;               // taken out by "Sil"
};

class TFRMICRA : public QDialog {
    Q_OBJECT
public:
    // `PKAYNO` the person; `ADSOY` and `EMSNO` shown above the rows (read from SICIL when empty).
    TFRMICRA(const WindowContext& context, int PKAYNO, QString ADSOY = {}, QString EMSNO = {},
             data::DebtKind kind = data::DebtKind::Garnishment);
    ~TFRMICRA() override;

    // The three totals as shown ("#,0.00"); the deducted one is empty while nothing was deducted.
    QString totalText() const;
    QString deductedText() const;
    QString remainingText() const;
    // The view shows the rows of model() that are not taken out and, unless "Tümü" is ticked, running.
    // Columns: start date, text, amount, monthly deduction, state ("Devam Ediyor" / "Tamamlandı").
    QTableView* grid() const { return grid_; }
    QAbstractItemModel* model() const;
    int currentRow() const;  // the row of model() that is current, -1 when none

    void KAYIT();        // "Kayıt": checks and stores every row, then closes
    void SIL();          // "Sil": takes the current row out and recounts
    void YENI();         // a new running row for the person
    void setShowAll(bool all);  // "Tümü"
    // The navigator: -2 first, -1 previous, 1 next, 2 last of the rows shown.
    void move(int step);
    // "Çıkış", Esc and the frame: closes without storing, after asking when rows were changed.
    void reject() override;

private:
    void load();
    void ALTTOPLAM();
    void applyFilter();
    bool edit(int row, int column, const QString& typed);

    WindowContext context_;
    int PKAYNO_;
    data::DebtKind kind_;
    RowsModel<DebtLine>* model_ = nullptr;
    RowFilter* shown_ = nullptr;
    QTableView* grid_ = nullptr;
    QCheckBox* all_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* deducted_ = nullptr;
    QLabel* remaining_ = nullptr;
    int forcedRow_ = -1;           // a row shown whatever the filter says (one "Kayıt" refused)
    std::vector<int> removed_;     // stored rows taken out
    Currency deductedAmount_;
    bool changed_ = false;         // something typed, changed or taken out since the opening
};

// The service debts: the same window over `HIZBOR`.
class TFRMHIZBOR : public TFRMICRA {
    Q_OBJECT
public:
    TFRMHIZBOR(const WindowContext& context, int PKAYNO, QString ADSOY = {}, QString EMSNO = {})
        : TFRMICRA(context, PKAYNO, std::move(ADSOY), std::move(EMSNO), data::DebtKind::ServiceDebt) {}
};

inline const QString kDebtAmountMessage = QStringLiteral("DİKKAT.. Tutar Giriniz");
inline const QString kDebtLeaveQuestion =
    QStringLiteral("Kaydedilmemiş değişiklikler var. Kaydetmeden çıkılsın mı?");

}  // namespace bordro::app
