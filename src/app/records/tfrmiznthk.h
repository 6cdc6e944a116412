// The yearly leave window `TFRMIZNTHK`: the entitlements of a year for one unit or every unit, and
// "Tümünü Aktar", which opens the working year's entitlements of a unit with the days carried over.
#pragma once

#include "app/shell/windows.h"
#include "data/leave.h"

#include <QDialog>

class QComboBox;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;

inline const QString kChooseUnitMessage = QStringLiteral("Birim Seçiniz");
inline const QString kCarryOverDoneMessage = QStringLiteral("Aktarma Tamamlandı");

class TFRMIZNTHK : public QDialog {
    Q_OBJECT
public:
    // `BKOD` the unit chosen at opening (0: "TÜMÜ").
    TFRMIZNTHK(const WindowContext& context, int BKOD);
    QComboBox* units() const { return units_; }
    QComboBox* years() const { return years_; }
    // Columns: year, name, days, days carried over.
    QTableView* grid() const { return grid_; }
    void AKTAR();  // "Tümünü Aktar"
    void refresh();

private:
    WindowContext context_;
    QComboBox* units_ = nullptr;
    QComboBox* years_ = nullptr;
    RowsModel<data::EntitlementRow>* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace bordro::app
