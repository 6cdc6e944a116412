/*
 * Builds the payroll-lists window and runs its reads: a left column of list buttons, one tab per
 * list with that list's own choices, then a grid and a totals row below. Every read goes through
 * listAgain, which takes filter() from the controls, asks data::readPayrollList for the tab on
 * display, keeps the result in table_ and hands it to showTable. showTable fills the grid model
 * with pointers into table_ and sets the totals. The flag filling_ holds back reads while
 * fillChoices refills the controls. Printing and the spreadsheet export first read the list's
 * header for table_'s list and filter, then pass table_ and that header on.
 */
#include "app/payroll/tfrmliste.h"

#include "app/payroll/frozengrid.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "exports/listexport.h"
#include "exports/outputfile.h"
#include "reports/payrolllistreports.h"
#include "reports/preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using Row = const data::ListRow*;
using Column = GridColumn<Row>;

// The busy cursor for the length of a read.
// The tab captions, in the order of the lists (the buttons and the headings come from the data
// layer, which the reports and the command line share).
const char* const kTabCaptions[] = {
    "Personel Listesi",  "Em.Kes.Listesi", "Em. Kes % 12",    "Sendika Listesi", "Özel Kesinti Listesi",
    "İcra Listesi",      "Kira Listesi",   "Vergi Kesintileri", "Kefalet Listesi", "Banka Listesi",
    "B.E.S",             "A.G.İ.Listesi",  "Emanet Listesi",
};
// kTabCaptions and data::kPayrollLists share one index (tab, button SB<n> and fallback caption),
// so adding a list without a caption stops the build here.
static_assert(std::size(kTabCaptions) == std::size(data::kPayrollLists));

// Turns the core helper's month name into a QString, read as UTF-8.
QString monthNameOf(int month) { return QString::fromUtf8(std::string(monthName(month))); }
// Qt numbers the weekday Monday 1 to Sunday 7, and dayName is handed Sunday as 1: Sunday 7 % 7 + 1
// = 1, Monday 1 % 7 + 1 = 2, Saturday 6 % 7 + 1 = 7.
QString weekdayNameOf(const QDate& date) { return QString::fromUtf8(std::string(dayName(date.dayOfWeek() % 7 + 1))); }

// A caption without its mnemonic marker: "&Yazdır" → "Yazdır".
QString withoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

// A list cell as the grid's value: texts and dates as they are, whole numbers as numbers, amounts
// as Currency (shown "1.234,56"), rates with two decimals ("15,00").
QVariant cellValue(const data::ListCell& cell) {
    // An empty cell (monostate) becomes an empty QVariant, so the grid shows nothing there rather
    // than a zero.
    return std::visit(
        [](const auto& value) -> QVariant {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) return QVariant();
            else if constexpr (std::is_same_v<T, Currency>) return QVariant::fromValue(value);
            else if constexpr (std::is_same_v<T, double>) return QVariant(decimalText(value, 2, 2));
            else return QVariant(value);
        },
        cell);
}

// Rates are laid out as numbers even though cellValue gives them as text. The text kind, and any
// kind not listed, falls out of the switch to Text.
CellKind gridKindOf(data::CellKind kind) {
    switch (kind) {
    case data::CellKind::integer:
    case data::CellKind::rate: return CellKind::Number;
    case data::CellKind::amount: return CellKind::Amount;
    case data::CellKind::date: return CellKind::Date;
    case data::CellKind::text: break;
    }
    return CellKind::Text;
}

// Builds one grid column per table column. The value lambda keeps the column index by value and
// gives an empty value for a row that has fewer cells than the table has columns.
std::vector<Column> gridColumns(const data::ListTable& table) {
    std::vector<Column> columns;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        Column c;
        c.header = table.columns[i].heading;
        c.kind = gridKindOf(table.columns[i].kind);
        c.value = [i](const Row& row) { return i < row->cells.size() ? cellValue(row->cells[i]) : QVariant(); };
        columns.push_back(std::move(c));
    }
    return columns;
}

// Gives the list's position in kPayrollLists, which is also its tab index. A list that is not
// found gives 0, the first tab.
int indexOf(data::PayrollList list) {
    for (std::size_t i = 0; i < std::size(data::kPayrollLists); ++i)
        if (data::kPayrollLists[i] == list) return int(i);
    return 0;
}

// The suggested file name of a list's spreadsheet: the command line's name of the list.
QString fileNameOf(data::PayrollList list) {
    // When the data layer has no command name for the list, the suggestion becomes
    // "liste-<year>.xlsx".
    try {
        return data::commandNameOf(list);
    } catch (const data::DataError&) {
        return QStringLiteral("liste");
    }
}

// The report of the list on display, through the print dialog: previewed when the setting ONIZ
// is 'E' and always for the bank list's first form, else straight to the printer.
void printPayrollList(reports::Printer& printer, const data::ListTable& table, const data::ListHeader& header,
                      QWidget* parent, Asker& asker) {
    const reports::PayrollListReport report(table, header);
    // A cancelled print dialog returns false, and then nothing is printed.
    if (!printer.choose(report.pageSetup(), parent)) return;
    // Errors from printing are caught here and shown to the officer, so they do not leave the
    // button's slot.
    try {
        printer.print(report, header.preview || reports::alwaysPreviewed(report.report()), parent);
    } catch (const std::exception& e) {
        asker.error(parent, QStringLiteral("Liste yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// The spreadsheet of the list on display, written whole under `file` or not at all.
void exportPayrollList(const QString& file, const data::ListTable& table, const data::ListHeader& header,
                       QWidget* parent, Asker& asker) {
    // Both catches show the same message. The success note is reached only when writeListXlsx
    // returned without throwing.
    try {
        exports::writeListXlsx(table, header, file);
    } catch (const exports::OutputFileError& e) {
        asker.error(parent, QStringLiteral("Liste Excel dosyasına aktarılamadı."), QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        asker.error(parent, QStringLiteral("Liste Excel dosyasına aktarılamadı."), QString::fromUtf8(e.what()));
        return;
    }
    asker.inform(parent, QStringLiteral("Liste Excel dosyasına aktarıldı: %1").arg(QDir::toNativeSeparators(file)));
}

}  // namespace

// The printer and the file chooser get their defaults here; setPrinter and setSaveFileChooser can
// replace them later. A working year that is not a number leaves year_ at 0 (QString::toInt).
TFRMLISTE::TFRMLISTE(const WindowContext& context, std::optional<int> unit, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker) {
    setObjectName("TFRMLISTE");
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    chooseSaveFile_ = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    year_ = context_.run.workingYear.toInt();
    // buildWindow must run before fillChoices, because it creates the unit, union and deduction
    // combo boxes that fillChoices clears and fills.
    buildWindow();
    fillChoices(unit);
    // The staff list is shown at opening.
    listAgain();
}

TFRMLISTE::~TFRMLISTE() {
    // The totals row follows the grid: it goes first, while the grid is whole.
    delete totals_;
}

// Caps the natural size at kPreferredSize in each dimension separately, so the hint is never wider
// than 1200 or taller than 660.
QSize TFRMLISTE::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

void TFRMLISTE::buildWindow() {
    auto* outer = new QHBoxLayout(this);

    // The left button column: one button per list, then print, export and exit.
    auto* column = new QVBoxLayout;
    // Buttons are named SB1 to SB13 from the list's index. Their caption comes from the data
    // layer, and the tab caption is kept when the data layer throws.
    for (std::size_t i = 0; i < std::size(data::kPayrollLists); ++i) {
        const data::PayrollList list = data::kPayrollLists[i];
        QString caption = QString::fromUtf8(kTabCaptions[i]);
        try {
            caption = data::buttonCaptionOf(list);
        } catch (const data::DataError&) {
        }
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("SB%1").arg(i + 1));
        column->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, list] { showList(list); });
    }
    column->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Yazdır"), this);
    print->setObjectName("SBYAZ");
    auto* excel = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    excel->setObjectName("SBEXCEL");
    auto* exit = new QPushButton(QStringLiteral("Çı&kış"), this);
    exit->setObjectName("SBCIK");
    column->addWidget(print);
    column->addWidget(excel);
    column->addWidget(exit);
    outer->addLayout(column);
    connect(print, &QPushButton::clicked, this, &TFRMLISTE::YAZDIR);
    connect(excel, &QPushButton::clicked, this, &TFRMLISTE::EXCELEAKTAR);
    connect(exit, &QPushButton::clicked, this, &TFRMLISTE::closeWindow);

    auto* right = new QVBoxLayout;
    // The panel "LİSTE" with the heading of the list on display.
    auto* panel = new QFrame(this);
    panel->setObjectName("LISTE");
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QHBoxLayout(panel);
    heading_ = new QLabel(panel);
    heading_->setObjectName("LBBASLIK");
    QFont bold = heading_->font();
    bold.setBold(true);
    // The heading is bold and 1.3 times the label's usual point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading_->setFont(bold);
    heading_->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(heading_);
    right->addWidget(panel);

    // The shared filters and the period.
    auto* header = new QGridLayout;
    auto* unitLabel = new QLabel(QStringLiteral("&Birim"), this);
    units_ = new QComboBox(this);
    units_->setObjectName("CBBIRIM");
    units_->setMinimumWidth(260);
    unitLabel->setBuddy(units_);
    header->addWidget(unitLabel, 0, 0);
    header->addWidget(units_, 0, 1);
    auto* monthLabel = new QLabel(QStringLiteral("&Ay"), this);
    months_ = new QComboBox(this);
    months_->setObjectName("CBAY");
    months_->addItem(QStringLiteral("TÜMÜ"), 0);
    // Index 0 is "TÜMÜ" with data 0, and index m holds month m. fillChoices and chooseMonth depend
    // on index and month being the same number.
    for (int m = 1; m <= 12; ++m) months_->addItem(monthNameOf(m), m);
    monthLabel->setBuddy(months_);
    header->addWidget(monthLabel, 0, 2);
    header->addWidget(months_, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Maaş Dönemi"), this), 0, 4);
    period_ = new QLabel(this);
    period_->setObjectName("LBDONEM");
    period_->setFrameShape(QFrame::Panel);
    period_->setFrameShadow(QFrame::Sunken);
    header->addWidget(period_, 0, 5);
    header->setColumnStretch(6, 1);
    right->addLayout(header);

    // The tabs with each list's own choice.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl1");
    tabs_->setUsesScrollButtons(true);
    for (std::size_t i = 0; i < std::size(data::kPayrollLists); ++i)
        tabs_->addTab(buildChoicePage(data::kPayrollLists[i]), QString::fromUtf8(kTabCaptions[i]));
    tabs_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    right->addWidget(tabs_);

    // The model's rows are pointers into table_.rows. Each place that replaces table_ calls
    // showTable afterwards, which hands the model the new rows.
    model_ = new RowsModel<Row>({}, this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    // The grid is only for reading; no cell can be edited.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(false);
    right->addWidget(grid_, 1);
    totals_ = new TotalsRow(grid_, 0, this);
    right->addWidget(totals_);
    outer->addLayout(right, 1);

    // activated is emitted only for the user's own choice, not for setCurrentIndex, so filling the
    // combos or choosing through chooseUnit does not read a list twice.
    connect(units_, &QComboBox::activated, this, [this](int) { listAgain(); });
    connect(months_, &QComboBox::activated, this, [this](int) {
        updatePeriod();
        listAgain();
    });
    // currentChanged is also emitted for programmatic tab changes. The filling_ guard stops the
    // tab reset in fillChoices from reading, and showList relies on this signal to read a newly
    // shown tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        if (!filling_) listAgain();
    });
    resize(kPreferredSize);
}

// Sets insurance_, unions_, deductions_, bank_, taxDifferences_ and bankDifferences_ only for
// their own lists. fillChoices and filter() use these pointers without checking them, so those
// lists' pages have to be built.
QWidget* TFRMLISTE::buildChoicePage(data::PayrollList list) {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    const auto addChoice = [&](const QString& caption, const char* name) {
        auto* label = new QLabel(caption, page);
        auto* box = new QComboBox(page);
        box->setObjectName(name);
        box->setMinimumWidth(200);
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
        connect(box, &QComboBox::activated, this, [this](int) { listAgain(); });
        return box;
    };
    const auto addDifferences = [&](const char* name) {
        auto* box = new QCheckBox(QStringLiteral("Fark Ekle"), page);
        box->setObjectName(name);
        layout->addWidget(box);
        // toggled also fires for setChecked from code, so this read is held back while the choices
        // are being filled.
        connect(box, &QCheckBox::toggled, this, [this](bool) {
            if (!filling_) listAgain();
        });
        return box;
    };
    switch (list) {
    case data::PayrollList::pension:
        insurance_ = addChoice(QStringLiteral("Sigorta Türü"), "CBSIGORTA");
        insurance_->addItem(QStringLiteral("Normal"), int(data::InsuranceKind::normal));
        insurance_->addItem(QStringLiteral("5510 S.K."), int(data::InsuranceKind::law5510));
        break;
    case data::PayrollList::unionDues: {
        unions_ = addChoice(QStringLiteral("Sendika  Adı"), "CBSENDIKA");
        auto* detail = new QPushButton(QStringLiteral("Detay Liste"), page);
        detail->setObjectName("SBDETAY");
        layout->addWidget(detail);
        connect(detail, &QPushButton::clicked, this, &TFRMLISTE::openUnionDetail);
        break;
    }
    case data::PayrollList::specialDeductions:
        deductions_ = addChoice(QStringLiteral("Kesinti"), "CBKESINTI");
        break;
    case data::PayrollList::tax:
        taxDifferences_ = addDifferences("CHFARKV");
        break;
    case data::PayrollList::bank:
        bank_ = addChoice(QStringLiteral("Personel"), "CBBANKA");
        bank_->addItem(QStringLiteral("Tümü"), int(data::BankChoice::all));
        bank_->addItem(QStringLiteral("Memur"), int(data::BankChoice::civilServants));
        bank_->addItem(QStringLiteral("Diğer Personel"), int(data::BankChoice::others));
        bankDifferences_ = addDifferences("CHFARKB");
        break;
    default:
        layout->addWidget(new QLabel(QStringLiteral(" "), page));
        break;
    }
    layout->addStretch();
    return page;
}

// Every combo starts with "TÜMÜ" carrying 0, which filter() treats as no restriction. On a
// DataError the message is shown, but the "TÜMÜ" items stay, so the window still opens with them.
void TFRMLISTE::fillChoices(std::optional<int> unit) {
    filling_ = true;
    units_->clear();
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    unions_->clear();
    unions_->addItem(QStringLiteral("TÜMÜ"), 0);
    deductions_->clear();
    deductions_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        const data::CodeLists& codes = session().codeLists();
        // Only units whose AKTIF is "A" are offered.
        for (const data::UnitCode& u : codes.units())
            if (u.AKTIF == QLatin1String("A")) units_->addItem(u.BIRIM, u.BKOD);
        std::vector<data::UnionCode> unions = codes.unions();
        // stable_sort orders unions by name and keeps code-list order among unions with equal
        // names.
        std::stable_sort(unions.begin(), unions.end(),
                         [](const data::UnionCode& a, const data::UnionCode& b) { return a.SENDIKA < b.SENDIKA; });
        for (const data::UnionCode& u : unions) unions_->addItem(u.SENDIKA, u.SENKOD);
        // Only deduction kinds numbered 1 to 5 that have a non-blank name are offered.
        for (const data::DeductionKindCode& k : codes.deductionKinds())
            if (k.HARNO >= 1 && k.HARNO <= 5 && !k.KESADI.trimmed().isEmpty()) deductions_->addItem(k.KESADI, k.HARNO);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // No unit, or unit 0, gives index 0. A unit that is not offered makes findData return -1,
    // which the next line also turns into 0 ("TÜMÜ"). For example, asking for unit 7 when it is
    // not offered gives -1 and so "TÜMÜ".
    const int chosen = unit && *unit != 0 ? units_->findData(*unit) : 0;
    units_->setCurrentIndex(chosen > 0 ? chosen : 0);
    // Because the item index equals the month number, today's month is chosen; a ninth-month today
    // selects index 9.
    months_->setCurrentIndex(context_.today.month());
    tabs_->setCurrentIndex(0);
    filling_ = false;
    updatePeriod();
}

// The day and weekday are always today's, while the month is the chosen item's text (possibly
// "TÜMÜ") and the year is the working year.
void TFRMLISTE::updatePeriod() {
    const QDate today = context_.today;
    period_->setText(QStringLiteral("%1 %2 %3 %4")
                         .arg(today.day())
                         .arg(months_->currentText())
                         .arg(year_)
                         .arg(weekdayNameOf(today)));
}

int TFRMLISTE::currentUnit() const { return units_->currentData().toInt(); }
int TFRMLISTE::currentMonth() const { return months_->currentData().toInt(); }
data::PayrollList TFRMLISTE::currentList() const {
    const int i = tabs_->currentIndex();
    // An index outside the lists, such as -1 when there are no tabs, falls back to the staff list.
    return i >= 0 && i < int(std::size(data::kPayrollLists)) ? data::kPayrollLists[i] : data::PayrollList::personnel;
}

// A choice of 0 ("TÜMÜ") leaves that field of the filter at its default. The insurance kind and
// the bank choice are always copied from their combos.
data::ListFilter TFRMLISTE::filter() const {
    data::ListFilter f;
    f.year = year_;
    if (currentMonth() != 0) f.month = currentMonth();
    if (currentUnit() != 0) f.unit = currentUnit();
    if (unions_->currentData().toInt() != 0) f.unionCode = unions_->currentData().toInt();
    if (deductions_->currentData().toInt() != 0) f.deductionKind = deductions_->currentData().toInt();
    f.insurance = data::InsuranceKind(insurance_->currentData().toInt());
    f.bank = data::BankChoice(bank_->currentData().toInt());
    const data::PayrollList list = currentList();
    // Only the tick of the tab on display counts. For example, a ticked tax box while the bank tab
    // is shown gives false unless the bank box is ticked too.
    f.withDifferences = (list == data::PayrollList::tax && taxDifferences_->isChecked()) ||
                        (list == data::PayrollList::bank && bankDifferences_->isChecked());
    return f;
}

bool TFRMLISTE::chooseUnit(int BKOD) {
    // 0 finds the "TÜMÜ" item. setCurrentIndex emits no activated signal, so the list is read
    // again explicitly.
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    listAgain();
    return true;
}

void TFRMLISTE::chooseMonth(int month) {
    // A month outside 0 to 12 is ignored without a read; otherwise the index is the month itself.
    if (month < 0 || month > 12) return;
    months_->setCurrentIndex(month);
    updatePeriod();
    listAgain();
}

void TFRMLISTE::showList(data::PayrollList list) {
    const int index = indexOf(list);
    // Setting the index the tab already has emits no currentChanged, so the list is read directly
    // here.
    if (tabs_->currentIndex() == index) listAgain();
    else tabs_->setCurrentIndex(index);  // reads the list through currentChanged
}

void TFRMLISTE::listAgain() {
    const data::PayrollList list = currentList();
    QString heading = QString::fromUtf8(kTabCaptions[indexOf(list)]);
    try {
        // The data layer's heading takes precedence, and the tab caption stays when the data layer
        // throws.
        heading = data::headingOf(list);
    } catch (const data::DataError&) {
    }
    heading_->setText(heading);
    const data::ListFilter f = filter();
    try {
        BusyCursor cursor;
        table_ = data::readPayrollList(session(), list, f);
    } catch (const data::DataError& e) {
        // The emptied table keeps its list and filter, so readHeader, printing and the export
        // still refer to the tab on display. The grid is cleared before the message is shown.
        table_ = {};
        table_.list = list;
        table_.filter = f;
        showTable();
        asker_.error(this, e.message(), e.detail());
        return;
    }
    showTable();
}

void TFRMLISTE::showTable() {
    std::vector<Row> rows;
    rows.reserve(table_.rows.size());
    for (const data::ListRow& row : table_.rows) rows.push_back(&row);
    model_->setColumnsAndRows(gridColumns(table_), std::move(rows));

    // The totals row: the table's own totals under their columns, the count of rows first.
    const std::vector<Currency> sums = table_.totals();
    QStringList texts;
    QList<bool> amounts;
    for (std::size_t c = 0; c < table_.columns.size(); ++c) {
        const bool summed = table_.columns[c].summed;
        texts << (summed && c < sums.size() ? amountText(sums[c]) : QString());
        amounts << summed;
    }
    // When the first column is not summed, it shows the row count instead, for example "TOPLAM (42
    // satır)" for 42 rows.
    if (!texts.isEmpty() && !amounts[0]) texts[0] = QStringLiteral("TOPLAM (%1 satır)").arg(table_.rows.size());
    totals_->setTexts(texts, amounts);
    grid_->resizeColumnsToContents();
    // Every column at least as wide as its total.
    const QFontMetrics metrics(totals_->table()->font());
    // Widens each column to its total's text plus 16 pixels, using the totals row's font. For
    // example, a column 80 wide with a total text 90 wide becomes 106.
    for (int c = 0; c < texts.size(); ++c) {
        const int wanted = metrics.horizontalAdvance(texts[c]) + 16;
        if (grid_->columnWidth(c) < wanted) grid_->setColumnWidth(c, wanted);
    }
}

QTableView* TFRMLISTE::totalsRow() const { return totals_->table(); }

// Reads with table_'s list and filter, that is, as last read, not from the controls as they stand
// now.
std::optional<data::ListHeader> TFRMLISTE::readHeader() {
    try {
        BusyCursor cursor;
        return data::readListHeader(session(), table_.list, table_.filter);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return std::nullopt;
    }
}

void TFRMLISTE::YAZDIR() {
    // Nothing is printed when the header cannot be read; readHeader has already shown why.
    if (const std::optional<data::ListHeader> header = readHeader())
        printPayrollList(*printer_, table_, *header, this, asker_);
}

void TFRMLISTE::EXCELEAKTAR() {
    // Suggests "<command name>-<working year>.xlsx".
    const QString suggested = QStringLiteral("%1-%2.xlsx").arg(fileNameOf(table_.list), QString::number(year_));
    QString file = chooseSaveFile_(this, QStringLiteral("Excel'e Aktar"), suggested,
                                   QStringLiteral("Excel Dosyası (*.xlsx)"));
    // An empty name means the dialog was cancelled. The header is read only after a file has been
    // chosen.
    if (file.isEmpty()) return;
    // The extension is added when missing and kept in any case: "rapor" becomes "rapor.xlsx",
    // while "RAPOR.XLSX" stays as it is.
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file += QStringLiteral(".xlsx");
    if (const std::optional<data::ListHeader> header = readHeader())
        exportPayrollList(file, table_, *header, this, asker_);
}

void TFRMLISTE::openUnionDetail() {
    WindowContext c = context_;
    c.parent = this;
    QVariantMap args;
    // BKOD is passed only when a single unit is chosen; with "TÜMÜ" the window opens without it.
    if (currentUnit() != 0) args.insert("BKOD", currentUnit());
    openWindow(c, {QStringLiteral("TFRMSENLST"), args, {}});
}

QPushButton* TFRMLISTE::button(const QString& caption) const {
    // Searches every push button in the window, including those on the tab pages such as "Detay
    // Liste", and returns the first whose caption matches.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (withoutMnemonic(b->text()) == caption) return b;
    return nullptr;
}

void TFRMLISTE::closeWindow() {
    // Inside the workspace, the frame window is closed; a window shown on its own closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

}  // namespace bordro::app
