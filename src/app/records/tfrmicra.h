// The garnishments (`ICRA`) and service debts (`HIZBOR`) of one person: the rows, the total of
// every record, what the stored payrolls already deducted and what remains. The rows are edited in
// the window and stored together by "Kayıt" in one transaction; "İptal" leaves the data as it was,
// and so does "Çıkış", which asks first when something typed would be lost.
#pragma once

#include "app/shell/windows.h"
#include "data/debts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace bordro::app {

class TFRMICRA : public QDialog {
    Q_OBJECT
public:
    // `PKAYNO` the person; `ADSOY` and `EMSNO` shown above the rows (read from SICIL when empty).
    TFRMICRA(const WindowContext& context, int PKAYNO, QString ADSOY = {}, QString EMSNO = {},
             data::DebtKind kind = data::DebtKind::Garnishment);

    // The three totals as shown ("#,0.00"); the deducted one is empty while nothing was deducted.
    QString totalText() const;
    QString deductedText() const;
    QString remainingText() const;
    QTableWidget* grid() const { return grid_; }

    void KAYIT();        // "Kayıt": checks and stores every row, then closes
    void SIL();          // "Sil": takes the current row out and recounts
    void YENI();         // a new running row for the person
    void setShowAll(bool all);  // "Tümü"
    // The navigator: -2 first, -1 previous, 1 next, 2 last of the rows shown.
    void move(int step);
    // "Çıkış", Esc and the frame: closes without storing, after asking when rows were changed.
    void reject() override;

private:
    struct Row {
        int HARNO = 0;   // 0: not stored yet
        bool removed = false;
    };
    void load();
    void addRow(int HARNO, const QString& BASTAR, const QString& ACIK, const QString& TUTAR, const QString& KESTUT,
                const QString& DUR);
    void ALTTOPLAM();
    void applyFilter();
    QString durOf(int row) const;
    bool rowIsBlank(int row) const;

    WindowContext context_;
    int PKAYNO_;
    data::DebtKind kind_;
    QTableWidget* grid_ = nullptr;
    QCheckBox* all_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* deducted_ = nullptr;
    QLabel* remaining_ = nullptr;
    std::vector<Row> rows_;        // parallel to the grid's rows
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
