// TFRMMBOR: the monthly payroll window ("MAAŞ BORDROLARI"), a child window of the main window's
// workspace. It lists the payroll cards of one regular unit or of all of them ("Tümü"), computes
// every listed person's month with the rates of the period, stores the month (BORDROYAZ) and
// prints the collective sheet of the stored month ("Bordro Yazdır" → "Toplu Yaz").
//
// This first version shows the computed month read-only; the card editor, the single-person scope
// and the buttons that open windows of later versions are present and disabled.
#pragma once

#include "app/shell/asker.h"
#include "data/audit.h"
#include "data/institution.h"
#include "data/payrollinputs.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace bordro::reports {
class Report;
}

namespace bordro::app {

// What the window takes from the main window when it is opened.
struct MonthlyPayrollContext {
    QString workingYear;          // CYIL
    int month = 1;                // the month being run: the computer's month at start-up
    QDate today = QDate::currentDate();
    data::Institution institution;
    data::AuditUser user;
};

// Prints a report: the print dialog, then preview or printer. Returns false when cancelled.
// The program uses reports::printWithDialog; tests put in their own.
using ReportPrinter = std::function<bool(const reports::Report& report, bool preview, QWidget* parent)>;

class TFRMMBOR : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("MAAŞ BORDROLARI");
    static inline const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");

    TFRMMBOR(QSqlDatabase db, Asker& asker, const MonthlyPayrollContext& context, QWidget* parent = nullptr);
    ~TFRMMBOR() override;

    void setPrinter(ReportPrinter printer) { printer_ = std::move(printer); }

    // SORGULA: recomputes the listed persons with the period's rates and the cards' current values.
    void SORGULA();
    // "Toplu Yaz": stores the month (BORDROYAZ, its questions through the Asker), then prints the
    // collective sheet of the stored month.
    void TOPLUYAZ();
    // Chooses "Tümü" (0) or a unit by its code and refreshes; false when the unit is not listed.
    bool chooseUnit(int BKOD);

    int currentUnit() const;
    const data::MonthRun& run() const { return run_; }
    QTableWidget* grid() const { return grid_; }
    QComboBox* unitList() const { return units_; }
    QAction* collectiveAction() const { return collective_; }
    QString headerText(const QString& caption) const;  // the value shown next to a header caption

private:
    void buildWindow();
    void COMBODOLDUR();
    void fillGrid();
    void closeWindow();

    QSqlDatabase db_;
    Asker& asker_;
    MonthlyPayrollContext context_;
    ReportPrinter printer_;
    data::MonthRun run_;

    QComboBox* units_ = nullptr;
    QLabel* period_ = nullptr;
    QList<QPair<QString, QLabel*>> rateLabels_;
    QTableWidget* grid_ = nullptr;
    QAction* collective_ = nullptr;
};

}  // namespace bordro::app
