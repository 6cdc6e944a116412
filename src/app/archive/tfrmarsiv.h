// TFRMARSIV: the archive of stored payrolls ("ÖNCEKİ DÖNEM BORDROLARI"), a child window of the
// main window's workspace. The officer chooses a year, a payroll kind, a month ("Tümü": every
// month), a unit ("Tümü": every unit; the box "Tümü" beside it adds the passive units) and a
// person ("Tümü": everyone); every change reads the list again (reports::readArchiveList). The
// grid shows the stored rows with the list's derived values and the payment state; the columns of
// the additional earnings and special deductions that occur carry the names the rows stored, so a
// past month keeps its own names after the kinds were renamed.
//
// From the list the officer opens a row's stored values (TFRMMAASBIL), its payment state (TFRMODE)
// or that of every listed row (TFRMODEAKT), finds a person (TFRMPERARA), prints the collective
// sheet or the detailed sheet (of the list, or of the current row's person only), deletes one
// stored month of one unit (after two questions; the deletion leaves an audit row), and writes the
// list to a spreadsheet. The page "Yıllık Grafik" charts the year's monthly totals of the chosen
// kind and unit (and person), and saves or prints the chart.
//
// The window prepares itself (lists and the first reading) when it is shown the first time. The
// person list is read when the officer first opens it or moves into it after the unit changed (a
// unit's persons are read over every stored year, which takes seconds on a large archive).
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "reports/archive.h"
#endif

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

template <class Row>
class RowsModel;
class YearChart;

class TFRMARSIV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("ÖNCEKİ DÖNEM BORDROLARI");

    // Picks the file to save: caption, suggested name, filter. Empty when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                                  const QString& filter)>;
    // Opens a written file with the desktop's program for it; false when that failed.
    using FileOpener = std::function<bool(const QString& path)>;

    // `unit`: the unit chosen first; none: the institution's active unit ("Tümü" when it is not offered).
    explicit TFRMARSIV(const WindowContext& context, std::optional<int> unit = std::nullopt, QWidget* parent = nullptr);
    ~TFRMARSIV() override;

    static constexpr QSize kPreferredSize{1200, 660};
    QSize sizeHint() const override;

    // The print dialog and the preview (reports::dialogPrinter unless replaced), the Save dialog and
    // the opening of a written spreadsheet (the desktop's unless replaced).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }
    void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    void setFileOpener(FileOpener opener) { openFile_ = std::move(opener); }

    // Fills the choices and reads the list; done once, when the window is first shown.
    void prepare();
    bool isPrepared() const { return prepared_; }

    // The choices, as the officer makes them; each reads the list again.
    bool chooseYear(int year);
    bool chooseKind(QChar kind);
    void chooseMonth(int month);   // 1..12; 0: "Tümü"
    bool chooseUnit(int BKOD);     // 0: "Tümü"; false when not offered
    void showPassiveUnits(bool shown);
    bool choosePerson(int PKAYNO); // 0: "Tümü"; false when not offered (the list is read first)
    // The filter the list is read with.
    data::ArchiveFilter filter() const;

    // Reads the list again (and the chart, when its page is on display).
    void listAgain();
    // Reads the chart of the chosen year, kind, unit and person.
    void chartAgain();

    const reports::ArchiveList& list() const { return list_; }
    // The list row of the grid's current row; -1 when none.
    int currentIndex() const;
    void setCurrentIndex(int index);

    // The buttons and the list's pop-up.
    void DETAYBILGILER();   // "Detay Bilgiler" / double click: TFRMMAASBIL of the current row
    void BUL();             // "Bul": TFRMPERARA, then the chosen person's first row
    void ODEMEBILGILERI();  // "Ödeme Bilgileri": TFRMODE of the current row, then the list again
    void TUMODEME();        // "Tüm Ödeme": TFRMODEAKT of the listed rows, then the list again
    void TOPLUYAZ();        // "Toplu Yaz": the collective sheet of the list
    void DETAYYAZ();        // "Detay Yaz": the detailed sheet of the list
    void TEKYAZ();          // "Tek Yaz": the detailed sheet of the current row's person
    void SIL();             // "Sil": deletes the chosen month of the chosen unit
    void DOSYAOLUSTUR();    // "Dosya Oluşturma": the list as a spreadsheet
    void PNGKAYDET();       // "PNG Kaydet": the chart as a picture
    void GRAFIKYAZDIR();    // "Grafiği Yazdır": the chart on paper

    QLineEdit* yearField() const { return year_; }
    QComboBox* kindList() const { return kinds_; }
    QComboBox* monthList() const { return months_; }
    QComboBox* unitList() const { return units_; }
    QCheckBox* passiveUnits() const { return passive_; }
    QComboBox* personList() const { return persons_; }
    QTabWidget* pages() const { return pages_; }
    QTableView* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }
    YearChart* yearChart() const { return chart_; }
    // The button whose caption, without its '&' mnemonic, is `caption`.
    QPushButton* button(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const data::Session& session() const { return *context_.session; }
    void buildWindow();
    void fillUnits(std::optional<int> keep);
    void fillPersons(std::optional<int> keep);
    // After the unit changed: the person list is read again now when a person is chosen, else
    // when it is next used.
    void unitChanged();
    void ensurePersons();
    void showList();
    void yearEntered();
    // Prints `report` through the print dialog, previewed.
    void printReport(const reports::Report& report);
    // The detailed sheet of `list`, its captions from row `current`.
    void printDetailed(const reports::ArchiveList& list, qsizetype current);
    // The key of list row `index` as the windows hand it on.
    QVariantMap keyOf(int index) const;
    QString chartTitle() const;
    WindowContext childContext();
    void closeWindow();

    WindowContext context_;
    Asker& asker_;
    std::optional<int> startUnit_;
    bool prepared_ = false;
    bool filling_ = false;
    bool chartStale_ = true;
    bool personsRead_ = false;  // the person list holds the unit's persons
    int shownYear_ = 0;
    std::shared_ptr<reports::Printer> printer_;
    SaveFileChooser chooseSaveFile_;
    FileOpener openFile_;
    reports::ArchiveList list_;

    QLineEdit* year_ = nullptr;
    QComboBox* kinds_ = nullptr;
    QComboBox* months_ = nullptr;
    QComboBox* units_ = nullptr;
    QCheckBox* passive_ = nullptr;
    QComboBox* persons_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    RowsModel<const reports::Row*>* model_ = nullptr;
    QLabel* count_ = nullptr;
    YearChart* chart_ = nullptr;
};

}  // namespace bordro::app
