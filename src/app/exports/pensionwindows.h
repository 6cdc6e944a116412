// The windows of the pension contributions: the month's contribution list and transfer file
// (TFRMEKLIST) with its correction window (TFRMEKPERDUZ), the yearly records and their summary
// sheet (TFRMEMKES), the monthly notice form (TFRMEKIHR) and the merging of units (TFRMEKBIR).
#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "exports/pensionfile.h"
#include "data/pensionpersons.h"
#include "exports/pensionreports.h"
#include "reports/report.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

class RecordGridModel;

// Hands a report to the printer. `withDialog`: the print dialog first (false when it is
// cancelled); `preview`: the preview instead of the printer. Tests put in their own.
using PensionReportPrinter =
    std::function<bool(const reports::Report& report, bool preview, bool withDialog, QWidget* parent)>;
bool printPensionReport(const reports::Report& report, bool preview, bool withDialog, QWidget* parent);

// Writes the audit row of a window: through the main window when it is there, else directly when
// the institution's audit trail is on.
void writeAuditRow(const WindowContext& context, const data::AuditEntry& entry);

// The note a records window shows when stored payrolls have contributions that the yearly records
// lack (empty when nothing is missing).
QString recordFillNote(const exports::PensionRecordPlan& plan);

// "Bordrodan Doldur": fills the yearly records of the working year (or of one month) from the
// stored payrolls after asking; typed records with other amounts are replaced only when the second
// question is answered Yes. True when records were written.
bool fillRecordsFromPayroll(const WindowContext& context, QWidget* parent, std::optional<int> month);

// TFRMEKLIST, "EMEKLİ KESENEĞİ ": the month's contribution list of one insurance kind and the
// transfer file written from it.
class TFRMEKLIST : public QDialog {
    Q_OBJECT
public:
    TFRMEKLIST(const WindowContext& context, QWidget* parent = nullptr);

    void SORGULA();
    void DosyaOlustur();           // "Dosya Oluştur": EMKESAKTAR or GSSAKTAR
    void PersonelDuzenle();        // pop-up "Personel Düzenle" on the selected row

    exports::PensionListRequest request() const;
    QString filePath() const;
    const std::vector<exports::PensionListRow>& rows() const { return list_->rows(); }

    QComboBox* monthBox() const { return month_; }
    QComboBox* insuranceBox() const { return insurance_; }
    QComboBox* kindBox() const { return kind_; }
    QButtonGroup* orderGroup() const { return order_; }
    QLineEdit* pathEdit() const { return path_; }
    QTableView* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid(std::vector<exports::PensionListRow> rows);

    WindowContext context_;
    QComboBox* month_;
    QComboBox* insurance_;
    QComboBox* kind_;
    QButtonGroup* order_;
    QLineEdit* path_;
    QTableView* grid_;
    RowsModel<exports::PensionListRow>* list_;
    QString folder_;
};

// TFRMEKPERDUZ, "PERSONEL BİLGİLERİ": corrects one person's pension identifiers for the year and
// month of the list.
class TFRMEKPERDUZ : public QDialog {
    Q_OBJECT
public:
    TFRMEKPERDUZ(const WindowContext& context, int person, const QString& year, int month, QWidget* parent = nullptr);

    void Kayit();  // "Kayıt"
    const data::PensionIdentity& shown() const { return before_; }

    QLineEdit* pensionNumberEdit() const { return emsno_; }
    QLineEdit* identityNumberEdit() const { return tckno_; }
    QComboBox* insuranceBox() const { return gsstur_; }
    QLineEdit* promotionDateEdit() const { return tertar_; }

private:
    WindowContext context_;
    QString year_;
    int month_;
    data::PensionIdentity before_;
    QLineEdit* emsno_;
    QLineEdit* tckno_;
    QComboBox* gsstur_;
    QLineEdit* tertar_;
};

// TFRMEMKES, "EMEKLİ KESENEKLERİ": the yearly records (EMKES) of the unit's persons and the
// yearly summary sheet TQREMKES.
class TFRMEMKES : public QDialog {
    Q_OBJECT
public:
    TFRMEMKES(const WindowContext& context, QWidget* parent = nullptr);

    void setPrinter(PensionReportPrinter printer) { printer_ = std::move(printer); }
    void YillikIcmalYazdir();   // "Yıllık İcmal Yazdır"
    void TekYazdir();           // "Tek Yazdır"
    void BordrodanDoldur();     // "Bordrodan Doldur": the year's records from the stored payrolls
    void chooseUnit(int index);

    std::optional<int> unit() const;
    const std::vector<exports::YearlyPerson>& persons() const { return personList_->rows(); }
    const std::vector<exports::PensionRecord>& records() const { return records_; }

    QComboBox* unitBox() const { return unit_; }
    // The unit's persons, and the selected person's records with one empty line for a new record.
    // A record is stored when one of its cells is edited (setData on the record grid's model).
    QTableView* personGrid() const { return persons_grid_; }
    QTableView* recordGrid() const { return records_grid_; }
    QLabel* dateLabel() const { return date_; }
    QLabel* noteLabel() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNote();
    void showRecords();
    void recordEdited(int row);
    const exports::YearlyPerson* selectedPerson() const;
    void print(const std::vector<exports::YearlyPerson>& persons, bool withDialog);

    WindowContext context_;
    PensionReportPrinter printer_ = printPensionReport;
    QComboBox* unit_;
    QLabel* date_;
    QLabel* note_;
    QTableView* persons_grid_;
    QTableView* records_grid_;
    RowsModel<exports::YearlyPerson>* personList_;
    RecordGridModel* recordModel_;
    std::vector<exports::PensionUnit> units_;
    std::vector<exports::PensionRecord> records_;
    bool prepared_ = false;
    bool filling_ = false;
};

// TFRMEKIHR, "Emekli Kesenekleri İcmal ve İhbar Fişi": the month's sums of a unit (or of every
// unit, "TÜMÜ") and the notice form TQRPEMAYIC.
class TFRMEKIHR : public QDialog {
    Q_OBJECT
public:
    TFRMEKIHR(const WindowContext& context, QWidget* parent = nullptr);

    void setPrinter(PensionReportPrinter printer) { printer_ = std::move(printer); }
    void SORGULA();
    void Yazdir();  // "Yazdır"
    void BordrodanDoldur();  // "Bordrodan Doldur": the month's records from the stored payrolls
    exports::NoticeFormValues formValues() const;
    const data::NoticeSums& sums() const { return sums_; }

    QComboBox* unitBox() const { return unit_; }
    QLineEdit* paymentDateEdit() const { return paymentDate_; }
    // The amount boxes in the order of the panel: "%16 Em. Kes.", "%25 Artış", "%100 Artış",
    // "Kurum Karşılıkları", "Hizmet Borçlanması", "% 12 Tedavi Kes", "TOPLAM".
    const std::vector<QLineEdit*>& amountBoxes() const { return amounts_; }
    QLineEdit* bankEdit() const { return bank_; }
    QLineEdit* districtEdit() const { return district_; }
    QLineEdit* issueDateEdit() const { return issueDate_; }
    QLineEdit* correspondentEdit() const { return correspondent_; }
    QLineEdit* officerNameEdit() const { return officerName_; }
    QLineEdit* officerTitleEdit() const { return officerTitle_; }
    QLabel* noteLabel() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<int> unit() const;

    WindowContext context_;
    PensionReportPrinter printer_ = printPensionReport;
    std::vector<exports::PensionUnit> units_;
    data::NoticeSums sums_;
    QComboBox* unit_;
    QLineEdit* paymentDate_;
    std::vector<QLineEdit*> amounts_;
    QLineEdit* bank_;
    QLineEdit* district_;
    QLineEdit* issueDate_;
    QLineEdit* correspondent_;
    QLineEdit* officerName_;
    QLineEdit* officerTitle_;
    QLabel* note_;
};

// TFRMEKBIR, "EMEKLİ KESENEKLERİ KURUM BİRLEŞTİRME İŞLEMLERİ": the units whose contributions belong
// together with the unit the window was opened for.
class TFRMEKBIR : public QDialog {
    Q_OBJECT
public:
    TFRMEKBIR(const WindowContext& context, int unit, QWidget* parent = nullptr);

    void Ekle();    // adds the unit selected on the left
    void Cikar();   // removes the merged unit selected on the right
    void refresh();

    QLabel* unitLabel() const { return name_; }
    QTableView* candidateGrid() const { return candidates_; }
    QTableView* mergedGrid() const { return merged_; }

private:
    WindowContext context_;
    int unit_;
    QLabel* name_;
    QTableView* candidates_;
    QTableView* merged_;
    RowsModel<exports::PensionUnit>* candidateList_;
    RowsModel<exports::PensionUnit>* mergedList_;
};

// Registers TFRMEKLIST, TFRMEKPERDUZ, TFRMEMKES, TFRMEKIHR and TFRMEKBIR.
void registerPensionWindows();

}  // namespace bordro::app
