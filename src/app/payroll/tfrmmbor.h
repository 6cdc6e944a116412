// TFRMMBOR: the monthly payroll window ("MAAŞ BORDROLARI"), a child window of the main window's
// workspace. It lists the payroll cards of one regular unit or of all of them ("Tümü"), of every
// person or of one ("Tek Kişi"), computes every listed person's month with the rates of the
// period, shows the cards in the person grid and the computed month in the result grid, edits the
// current card in place ("Düzenle" / "Kayıt"), stores the month (BORDROYAZ) and prints the sheets,
// payslips and the summary; its other buttons open the windows of the other subsystems by name.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/payrollinputs.h"
#include "data/session.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;
class QTableView;

namespace bordro::reports {
class Printer;
class Report;
struct StoredMonth;
}

namespace bordro::app {

class FrozenColumns;
class RunLinesModel;
class TotalsRow;

// Prints a report in one step: the print dialog, then preview or printer. Returns false when
// cancelled. The program uses reports::printWithDialog; tests put in their own.
using ReportPrinter = std::function<bool(const reports::Report& report, bool preview, QWidget* parent)>;

class TFRMMBOR : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("MAAŞ BORDROLARI");
    static inline const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");
    static inline const QString kChooseUnitMessage = QStringLiteral("Dikkat Birim Seçiniz..");
    // "Geçmiş Bord." and "Matrahlar" without a person in the grid.
    static inline const QString kChoosePersonMessage = QStringLiteral("DİKKAT! Önce listeden bir personel seçiniz.");
    static inline const QString kChildrenMessage = QStringLiteral("Personel İşlemlerinden Yapmalısınız.");

    // The checks of the start of a month, run by every refresh (SORGULA) right after the list is
    // read: `promotions` when the setting FORM is 'E' (due promotions open the promotions window;
    // stale increases are cleared), `childrenAges` when BORTEK is 'E' (it returns true when a child
    // has passed an allowance age; the window then shows kChildrenMessage). Both are empty until
    // the subsystems that own those checks set them.
    struct MonthStartChecks {
        std::function<void(const WindowContext& context, QWidget* window)> promotions;
        std::function<bool(const WindowContext& context)> childrenAges;
    };
    static MonthStartChecks& monthStartChecks();

    explicit TFRMMBOR(const WindowContext& context, QWidget* parent = nullptr);
    ~TFRMMBOR() override;

    // The size the window asks for: what its layout wants, at most kPreferredSize; the grids and
    // the card pages scroll within whatever the workspace gives.
    static constexpr QSize kPreferredSize{1100, 640};
    QSize sizeHint() const override;

    // The print dialog and the printing of every document of the window (the program uses
    // reports::dialogPrinter; tests put in their own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    // SORGULA: recomputes the listed persons with the period's rates and the cards' current
    // values, keeping the current person when he or she is still listed.
    void SORGULA();
    // "Bordro Hesapla" (and a double click on the result grid): refresh, then the statement of
    // the current person (TFRMPBOR1), modal.
    void BORDROHESAPLA();
    // "Toplu Yaz" / "Detay Yaz": the print dialog, then the store step (BORDROYAZ: its questions,
    // then the month stored; nothing with "Tek Kişi"), then the collective or the detailed sheet.
    // Cancelling the print dialog stores nothing. A stored month prints from its stored rows; when
    // the store step stored nothing (a "Hayır", a refusing check, "Tek Kişi") the sheet of the
    // computed lines still prints; a "Hayır" to the journal question or a failed store ends it.
    void TOPLUYAZ();
    void DETAYYAZ();
    // "Kayıtlı Bordroyu Yazdır" → "Toplu Yaz" / "Detay Yaz": the sheet of the month as it is
    // stored (in "Tek Kişi" of the listed person), without storing anything.
    void KAYITLIYAZ(bool detailed);
    // "Fiş Yazdır": payslips of the list. "Maaş İcmali": the summary window TFRMMICMAL in its
    // monthly mode (MODE 1) on the window's unit (BKOD), in "Tek Kişi" of the person (PKAYNO).
    void FISYAZ();
    void ICMALYAZ();
    // "Düzenle" / "Kayıt".
    void DUZENLE();

    // Chooses "Tümü" (0) or a unit by its code and refreshes; false when the unit is not listed.
    bool chooseUnit(int BKOD);
    // RG2: "Tümü" (false) or "Tek Kişi" (true) for the current person.
    void chooseScope(bool singlePerson);
    // Makes the person's card current; false when it is not listed.
    bool choosePerson(int PKAYNO, int BKOD);

    int currentUnit() const;
    bool singlePerson() const { return singlePerson_; }
    bool editing() const { return editing_; }
    const data::MonthRun& run() const { return run_; }
    // The current line of the list, or nullptr when the list is empty.
    const data::RunLine* currentLine() const;
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // The result grid ("Maaşlar") and the person grid ("Bordro Bilgileri"): views over models of
    // the computed lines, one row per line of run() in the same order.
    QTableView* grid() const { return resultGrid_; }
    QTableView* personGrid() const { return personGrid_; }
    // The view of the grids' columns that stay in view while scrolling sideways: the person's
    // name on "Maaşlar" (and the number and name in the person grid).
    QTableView* frozenNames() const;
    QTableView* frozenPersonColumns() const;
    // The totals row under the result grid: "TOPLAM" and the sums of the amount columns. It and
    // the result grid's column widths are made when the "Maaşlar" page shows.
    QTableView* totalsRow() const;
    QComboBox* unitList() const { return units_; }
    QAction* collectiveAction() const { return collective_; }
    QAction* detailedAction() const { return detailed_; }
    QAction* storedCollectiveAction() const { return storedCollective_; }
    QAction* storedDetailedAction() const { return storedDetailed_; }
    QPushButton* button(const QString& caption) const;
    // The card editor's control of a column (the first one when two show the same column).
    QWidget* cardControl(const QString& column) const;
    // The caption shown for an extra earnings kind (1..10) or special deduction kind (1..5) line
    // of the card editor; empty when the line is hidden.
    QString earningsCaption(int kind) const;
    QString deductionCaption(int kind) const;
    QString headerText(const QString& caption) const;  // the value shown next to a header caption
    QTabWidget* cardPages() const { return cardPages_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Prints a document of the stored month made by `make`; `failure` heads an unexpected error.
    void printStoredMonth(const QString& failure,
                          const std::function<std::unique_ptr<reports::Report>(const reports::StoredMonth&)>& make);
    struct Control {
        QWidget* widget = nullptr;
        int kind = 0;  // data::CardColumnKind
    };

    const data::Session& session() const { return *context_.session; }
    // The session's code lists; null (the error shown) when they cannot be read.
    const data::CodeLists* codeLists();
    void buildWindow();
    QWidget* buildCardEditor();
    void COMBODOLDUR();
    void KAZANCDUZENLE();
    void KESDUZENLE();
    void readUnitSignatories();
    void runMonthStartChecks();
    void fillGrids();
    void fillTotals();
    // Fits the result grid's columns to its rows and totals, once per filling.
    void fitResultGrid();
    void loadCard();
    void lockEditor(bool locked);
    QVariantMap editedChanges() const;
    void openOther(const QString& name, bool unitWindow, bool refresh);
    // What the store step came to: the month stored, nothing stored (the computed lines may
    // still be printed), or the whole print ended (a "Hayır" to the journal question, an error).
    enum class StoreResult { Stored, NotStored, Ended };
    StoreResult store();
    void printSheet(bool detailed);
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    std::shared_ptr<reports::Printer> printer_;
    data::MonthRun run_;
    int current_ = -1;
    bool singlePerson_ = false;
    int rememberedPerson_ = 0;
    bool editing_ = false;
    bool filling_ = false;
    bool resultFitted_ = false;
    QVariantMap shown_;  // the editor's values as loaded, to find what the user changed

    QComboBox* units_ = nullptr;
    QLabel* period_ = nullptr;
    QList<QPair<QString, QLabel*>> rateLabels_;
    QRadioButton* all_ = nullptr;
    QRadioButton* one_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* personGrid_ = nullptr;
    QTableView* resultGrid_ = nullptr;
    RunLinesModel* personModel_ = nullptr;
    RunLinesModel* resultModel_ = nullptr;
    FrozenColumns* frozenPersons_ = nullptr;
    FrozenColumns* frozenResults_ = nullptr;
    TotalsRow* totals_ = nullptr;
    QTabWidget* cardPages_ = nullptr;
    QPushButton* edit_ = nullptr;
    QList<QPushButton*> buttonColumn_;
    QAction* collective_ = nullptr;
    QAction* detailed_ = nullptr;
    QAction* storedCollective_ = nullptr;
    QAction* storedDetailed_ = nullptr;
    QLabel* garnishment_ = nullptr;
    std::multimap<QString, Control> controls_;
    std::array<QLabel*, 10> earningsLabels_{};
    std::array<QWidget*, 10> earningsAmount_{};
    std::array<QWidget*, 10> earningsFixed_{};
    std::array<QLabel*, 5> deductionLabels_{};
    std::array<QWidget*, 5> deductionAmount_{};
    std::array<QString, 10> earningsNames_;
    std::array<QString, 5> deductionNames_;
};

}  // namespace bordro::app
