// TFRMMICMAL: the summary payroll window ("MAAŞ İCMAL BORDROSU"), a modal window opened by the
// "Maaş İcmali" buttons of the payroll windows. It shows the month's stored rows of a payroll
// summed for a unit or for the whole institution ("TÜMÜ") and prints them:
//   mode 1, the monthly payroll (kind '1'), mode 3 the difference payroll ('2') and mode 4 the
//   inflation-difference payroll ('8'), over the regular units: three panels, "HAKEDİŞLER",
//   "KESİNTİLER" and the head count with the period's rates; printed as TQRICMAL
//   (reports::SummaryReport);
//   mode 2, the council, committee and deputy payrolls (every kind of the units whose kind is not
//   'N'): one panel; printed as TQRICMAL1 (reports::SpecialSummary).
// The panels show the lines of the report, in its order, from the report's own totals, so that the
// screen and the paper agree and each panel adds up to its total as the paper does.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"

#include <QDialog>
#include <QVariant>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace bordro::reports {
class Printer;
class Report;
class SpecialSummary;
class SummaryReport;
struct StoredMonth;
}  // namespace bordro::reports

namespace bordro::app {

// One line of a panel: a caption and its value (a Currency, or a text for rates and counts).
struct SummaryLine {
    QString caption;
    QVariant value;
    bool total = false;
};

class TFRMMICMAL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("MAAŞ İCMAL BORDROSU");
    static inline const QString kRatesMissing = QStringLiteral("Dikkat Kanuni Oranları Kontrol Etmelisiniz");

    // What the opening window passes (the registration's arguments MODE, BKOD, PKAYNO).
    struct Opening {
        int mode = 1;    // 1 monthly, 2 council/committee/deputy, 3 difference, 4 inflation difference
        int unit = 0;    // the opening window's unit; 0 "TÜMÜ"
        int person = 0;  // mode 1 in "Tek Kişi": the person (PKAYNO); the unit list is disabled
    };

    TFRMMICMAL(const WindowContext& context, const Opening& opening, QWidget* parent = nullptr);
    ~TFRMMICMAL() override;

    static constexpr QSize kPreferredSize{1000, 640};
    QSize sizeHint() const override;

    // The print dialog and the preview (the program uses reports::dialogPrinter; tests their own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    int mode() const { return opening_.mode; }
    // The payroll kind summed: '1', '2', '8'; null in mode 2 (every kind).
    QChar payrollKind() const;
    // Chooses "TÜMÜ" (0) or a listed unit and recomputes; false when the unit is not listed.
    bool chooseUnit(int BKOD);
    int currentUnit() const;
    // Reads the stored rows of the chosen unit and fills the panels (every value 0 when it fails).
    void HESAPLA();
    // "Yazdır": the print dialog (cancelled: nothing), then the preview of the summary.
    void YAZDIR();

    // What the window shows, for the tests: the panels' lines in order (modes 1, 3, 4: earnings,
    // deductions, counts and rates; mode 2: the one panel), and the report being shown.
    const std::vector<SummaryLine>& panel(int index) const;
    int panelCount() const { return int(models_.size()); }
    QTableView* panelView(int index) const { return views_.at(std::size_t(index)); }
    QComboBox* unitList() const { return units_; }
    QPushButton* button(const QString& caption) const;
    const reports::Report* report() const;
    const reports::SummaryReport* summaryReport() const { return summary_.get(); }
    const reports::SpecialSummary* specialSummary() const { return special_.get(); }

private:
    void buildWindow();
    void fillUnits();
    void fillPanels();
    const data::Session& session() const { return *context_.session; }

    WindowContext context_;
    Asker& asker_;
    Opening opening_;
    std::shared_ptr<reports::Printer> printer_;
    QComboBox* units_ = nullptr;
    QLabel* period_ = nullptr;
    std::vector<RowsModel<SummaryLine>*> models_;
    std::vector<QTableView*> views_;
    // The report shown; it reads the month it was made of, which it must not outlive.
    std::unique_ptr<reports::StoredMonth> month_;
    std::unique_ptr<reports::SummaryReport> summary_;
    std::unique_ptr<reports::SpecialSummary> special_;
};

}  // namespace bordro::app
