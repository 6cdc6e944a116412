// TFRMMATRAH ("Gelir Vergisi, Damga Vergisi, Emekli Kesenek Matrahları"): one person's stored
// rows of the working year with their tax and contribution bases, and the totals of the income-tax
// base and of the income tax below them. "Düzelt" (or a double click) corrects the income-tax base
// and the minimum-wage base of the current row; "Ekle" ("Maaş", "Fark", "İkramiye", "Mesai") enters
// a row that carries only the two bases, counted in the cumulative base of the later months. Every
// store is one transaction with its audit row (the data layer writes both). The rows are read again
// whenever the window becomes the active one. Leaving the window while a group is open stores the
// row being edited; when that cannot be stored, the window asks whether to leave without it.
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/archive.h"

#include <optional>
#include <vector>
#endif

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace bordro::app {

class AmountField;
template <class Row>
class RowsModel;

class TFRMMATRAH : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Gelir Vergisi, Damga Vergisi, Emekli Kesenek Matrahları");

    // The person `PKAYNO` of card `PKOD` in unit `BKOD` (the unit and card of the rows "Ekle" enters).
    TFRMMATRAH(const WindowContext& context, int PKAYNO, int BKOD, int PKOD, QWidget* parent = nullptr);
    ~TFRMMATRAH() override;

    // Reads the person's rows of the working year again and recomputes the totals.
    void load();
    // "Düzelt": the correction group over the current row (nothing without one).
    void DUZELT();
    // "Ekle" → '1' "Maaş", '2' "Fark", '3' "İkramiye", '4' "Mesai": the entry group for that kind.
    void EKLE(QChar kind);
    // The groups' "Kayıt": true when the row was stored (the group is hidden then).
    bool saveCorrection();
    bool saveEntry();
    // The groups' "İptal".
    void cancelGroups();
    // "ESC-Çıkış", Esc and the frame: stores the row still being edited first.
    void reject() override;

    QTableView* grid() const { return grid_; }
    const std::vector<data::TaxBaseRow>& rows() const;
    QString totalBaseText() const;  // the sum of VERMAT as shown
    QString totalTaxText() const;   // the sum of GELVER as shown
    QMenu* addMenu() const { return addMenu_; }
    QGroupBox* correctionGroup() const { return correction_; }
    QGroupBox* entryGroup() const { return entry_; }
    QComboBox* entryMonth() const { return month_; }
    AmountField* entryBase() const { return entryBase_; }
    AmountField* entryMinimumWage() const { return entryMinimum_; }
    AmountField* correctedBase() const { return correctedBase_; }
    AmountField* correctedMinimumWage() const { return correctedMinimum_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void ALTTOPLAM();
    void showGroup(QGroupBox* group);
    bool entryTouched() const;
    data::AuditStamp stamp() const;

    WindowContext context_;
    int PKAYNO_, BKOD_, PKOD_;
    RowsModel<data::TaxBaseRow>* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* totalBase_ = nullptr;
    QLabel* totalTax_ = nullptr;
    QPushButton* correct_ = nullptr;
    QPushButton* add_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QGroupBox* correction_ = nullptr;
    AmountField* correctedBase_ = nullptr;
    AmountField* correctedMinimum_ = nullptr;
    std::optional<data::TaxBaseRow> corrected_;  // the row the correction group edits
    QGroupBox* entry_ = nullptr;
    QComboBox* month_ = nullptr;
    AmountField* entryBase_ = nullptr;
    AmountField* entryMinimum_ = nullptr;
    QChar entryKind_ = u'1';
    bool leaving_ = false;
    bool canAdd_ = false;  // the person holds a card of the unit (the rows "Ekle" enters need one)
};

}  // namespace bordro::app
