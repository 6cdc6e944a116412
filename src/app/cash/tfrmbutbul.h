// TFRMBUTBUL ("GİDER BÜTÇESİ LİSTESİ"): the personnel expense lines of the institution's budget
// (economic code "01..." or "02...") of the working year and of one institutional code, read from
// the accounting database, filtered by an economic code chosen by its description. In its choosing
// mode a double-click on a line hands the line back and closes the window. The window closes only
// by "ESC-Çıkış" (or Esc) and by that double-click; the frame cannot close it.
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/accounting.h"

#include <optional>
#include <vector>
#endif

#include <QDialog>

class QComboBox;
class QLabel;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;

class TFRMBUTBUL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("GİDER BÜTÇESİ LİSTESİ");

    // `mode` 1 chooses a line (the hint above the grid is shown), 0 only lists. `KKOD` is the
    // institutional code the lines are listed for (the budget prefix, a dot and the accounting unit).
    TFRMBUTBUL(const WindowContext& context, int mode, const QString& KKOD, QWidget* parent = nullptr);
    ~TFRMBUTBUL() override;

    // The line a double-click chose; nothing after "ESC-Çıkış".
    const std::optional<data::BudgetLine>& chosen() const { return chosen_; }
    // Lists the lines again for the economic code chosen in " Ekonomik Kod".
    void listLines();
    // A double-click on model row `row`: hands it back and closes (choosing mode only).
    void choose(int row);
    // "ESC-Çıkış".
    void ESCCIKIS();
    void reject() override;  // Esc: as "ESC-Çıkış"

    QComboBox* economicCodes() const { return codes_; }
    QTableView* grid() const { return grid_; }
    QLabel* hint() const { return hint_; }
    const std::vector<data::BudgetLine>& lines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowContext context_;
    int mode_;
    QString KKOD_;
    std::vector<data::EconomicCode> economicCodes_;
    std::optional<data::BudgetLine> chosen_;
    bool mayClose_ = false;
    QComboBox* codes_ = nullptr;
    QLabel* hint_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<data::BudgetLine>* model_ = nullptr;
};

}  // namespace bordro::app
