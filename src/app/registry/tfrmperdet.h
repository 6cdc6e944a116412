// TFRMPERDET ("PERSONEL DETAY BİLGİLERİ"): the active personnel of one regular unit or of all
// ("TÜMÜ") with the amounts of the latest stored monthly payroll of the working year, and its
// export to a spreadsheet file (.xlsx).
#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/registry.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

class TFRMPERDET : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PERSONEL DETAY BİLGİLERİ");
    static inline const QString kDone = QStringLiteral("Dosya oluşturma işlemi tamamlandı...");
    static inline const QString kFailed = QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı...");

    // BKOD: the unit chosen first (0 or an unlisted unit: "TÜMÜ"). Throws data::DataError.
    TFRMPERDET(const WindowContext& context, int BKOD, QWidget* parent = nullptr);

    // Chooses a unit by code (0: "TÜMÜ") and lists it; false when the unit is not offered.
    bool chooseUnit(int BKOD);
    int chosenUnit() const;
    // The export to the path of "Dosya Yolu"; true when the file was written.
    bool AKTAR();
    // Called with the chosen unit whenever the choice changes (the shared current unit).
    void onUnitChosen(std::function<void(int)> callback) { unitChosen_ = std::move(callback); }

    int month() const { return month_; }
    QString periodText() const;
    const std::vector<data::PersonnelDetailRow>& rows() const { return rows_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* pathEdit() const { return path_; }
    QComboBox* unitList() const { return units_; }

private:
    struct Line;
    void LISTELE();

    WindowContext context_;
    std::vector<data::PersonnelDetailRow> rows_;
    int month_ = 0;
    std::function<void(int)> unitChosen_;

    QComboBox* units_ = nullptr;
    QLabel* period_ = nullptr;
    QLabel* count_ = nullptr;
    RowsModel<Line>* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* path_ = nullptr;
};

}  // namespace bordro::app
