// TFRMGOSTAN ("GÖSTERGE TANIMLARI") edits the indicator table (GOSTAN), the extra indicators by
// class, sub-class and grade (EKGOSTAN) and the unit allowances per grade (ELOHT). TFRMGOS is the
// picker that writes a grade, step and indicator (and the extra indicator) into a payroll card or
// a promotion row.
#pragma once

#include "app/shell/windows.h"
#include "data/definitions.h"

#include <QDialog>

class QComboBox;
class QTabWidget;
class QTableView;

namespace bordro::app {

class RecordModel;

class TFRMGOSTAN : public QDialog {
    Q_OBJECT
public:
    explicit TFRMGOSTAN(const WindowContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    RecordModel* indicators() const { return indicators_; }
    RecordModel* extras() const { return extras_; }
    RecordModel* allowances() const { return allowances_; }
    QComboBox* classList() const { return classes_; }
    QComboBox* unitList() const { return units_; }
    QTableView* extraGrid() const { return extraGrid_; }
    void chooseClass(int index);  // selects a class of the "Ek Gösterge" tab
    void chooseUnit(int index);   // selects a unit of the "Birim Tazminatları" tab
    void addExtra();              // a new extra-indicator row (of the current class when posted)
    void addAllowance();
    bool postAll();
    // "Çıkış" (and Esc): posts the rows being edited and closes.
    void reject() override;

private:
    void readExtras();
    void readAllowances();

    WindowContext context_;
    QTabWidget* tabs_;
    RecordModel* indicators_;
    RecordModel* extras_;
    RecordModel* allowances_;
    QComboBox* classes_;
    QComboBox* units_;
    QTableView* indicatorGrid_;
    QTableView* extraGrid_;
    QTableView* allowanceGrid_;
    int currentClass_ = 0;
};

// The picker. Arguments (WindowRequest::arguments), keyed by the MEMBORBIL columns of the row that
// opens it:
//   MODE      1 the card's salary grade, 2 the card's pension grade, 3 a promotion row
//   GOS, EGOS the row's current indicator and extra indicator
//   SNFKOD, SNFALTKOD  the row's service class and sub-class (for the extra indicator)
//   YENI      true while the card is being added (mode 1: the unit allowances are copied)
//   BKOD      the unit whose allowances apply (default: the active unit MBKOD of the settings)
//   DER, CGOS, KIDEM   mode 3: the promotion row's grade, current indicator and seniority
// `done` receives only the columns to write into the row:
//   mode 1: KAD, DER, GOS, TFA, GF (and EGOS, LTAZ, OHT from the unit allowances of a new card;
//           EGOS and GF again when the extra indicator is confirmed)
//   mode 2: MKAD, MDER, MGOS (and MEGOS when the extra indicator is confirmed)
//   mode 3: KAD, DER, GOS, TFA, KIDEM, MDER, MKAD, MGOS, GF (and EGOS, MEGOS with GF when the
//           extra indicator is confirmed)
// A pick that changes nothing (an empty step, a lowering refused) keeps the picker open.
class TFRMGOS : public QDialog {
    Q_OBJECT
public:
    TFRMGOS(const WindowContext& context, const QVariantMap& arguments, QWidget* parent = nullptr);

    // Double-click on a cell: `grade` row and `step` 1..12. True when a result was made (the
    // picker then closes).
    bool pick(int gradeRow, int step);
    QTableView* grid() const { return grid_; }
    const QVariantMap& result() const { return result_; }

private:
    WindowContext context_;
    QVariantMap arguments_;
    QVariantMap result_;
    QTableView* grid_;
    RecordModel* model_;
    QList<data::Record> rows_;
};

}  // namespace bordro::app
