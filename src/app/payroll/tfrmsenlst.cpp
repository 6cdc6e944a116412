/*
 * Implements the union-dues window. The constructor builds the widgets and fills the unit list:
 * "Tümü" with data 0 first, then each unit code. LISTELE checks the two typed dates, reads the
 * period's rows and totals into list_, and shows them. YAZDIR prints whatever LISTELE last stored.
 * The grid holds pointers into list_.rows, so showList must run after every change to list_. from_
 * and to_ are set only by a successful read, and YAZDIR uses them as the mark that something is
 * listed.
 */
#include "app/payroll/tfrmsenlst.h"

#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "data/dataerror.h"
#include "reports/payrolllistreports.h"
#include "reports/preview.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using Row = const data::UnionDuesRow*;
using Column = GridColumn<Row>;

// The strict form that typedDate tries first.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

std::vector<Column> gridColumns() {
    std::vector<Column> columns;
    // Each column reads one field of the row through its pointer. The headers match the captions
    // of the total boxes built in buildWindow.
    const auto column = [&columns](const char* header, CellKind kind, std::function<QVariant(const Row&)> value) {
        Column c;
        c.header = QString::fromUtf8(header);
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
    };
    column("Adı ve Soyadı", CellKind::Text, [](const Row& r) { return QVariant(r->ADSOY); });
    column("T.C.Kimlik No", CellKind::Text, [](const Row& r) { return QVariant(r->TCKNO); });
    column("Sendika 1", CellKind::Amount, [](const Row& r) { return QVariant::fromValue(r->SEN1); });
    column("Sendika2", CellKind::Amount, [](const Row& r) { return QVariant::fromValue(r->SEN2); });
    column("Sendıka3", CellKind::Amount, [](const Row& r) { return QVariant::fromValue(r->SEN3); });
    column("Tarih", CellKind::Date, [](const Row& r) { return QVariant(r->TAR); });
    return columns;
}

QString withoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

// A typed date "gg.aa.yyyy" (the day and month may have one digit: "1.8.2024"); invalid when empty
// or not a date.
QDate typedDate(const QLineEdit* field) {
    const QString text = field->text().trimmed();
    const QDate date = QDate::fromString(text, kDateFormat);
    // "01.08.2024" passes the strict form. "1.8.2024" fails it and is parsed by the one-digit
    // form. Empty or malformed text fails both and gives an invalid date.
    return date.isValid() ? date : QDate::fromString(text, QStringLiteral("d.M.yyyy"));
}

// The detail list of the union dues (TQRSENDET) with the unit's signatories, through the print
// dialog, always previewed.
void printUnionDues(reports::Printer& printer, const data::Session& session, const data::UnionDuesPeriod& list,
                    const QDate& from, const QDate& to, std::optional<int> unit, QWidget* parent, Asker& asker) {
    data::ListFilter filter;
    // The report header is read for the start date's year, or the current year when the start date
    // is invalid.
    filter.year = from.isValid() ? from.year() : QDate::currentDate().year();
    filter.unit = unit;
    data::ListHeader header;
    try {
        header = data::readListHeader(session, data::PayrollList::unionDues, filter);
    } catch (const data::DataError& e) {
        // When the header cannot be read, the error is shown and nothing is printed.
        asker.error(parent, e.message(), e.detail());
        return;
    }
    const std::unique_ptr<reports::PayrollListReport> report = reports::unionDuesReport(list, header, from, to);
    // Cancelling the print dialog prints nothing.
    if (!printer.choose(report->pageSetup(), parent)) return;
    try {
        printer.print(*report, true, parent);
    } catch (const std::exception& e) {
        // Any std::exception thrown while printing is shown with a fixed message and its what()
        // text.
        asker.error(parent, QStringLiteral("Sendika listesi yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

}  // namespace

TFRMSENLST::TFRMSENLST(const WindowContext& context, std::optional<int> unit, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker) {
    setObjectName("TFRMSENLST");
    setWindowTitle(kCaption);
    // The default printer goes through the print dialog; setPrinter can replace it.
    printer_ = reports::dialogPrinter();
    buildWindow();
    // Data 0 marks "Tümü", which LISTELE and YAZDIR turn into no unit filter.
    units_->addItem(QStringLiteral("Tümü"), 0);
    try {
        for (const data::UnitCode& u : session().codeLists().units()) units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        // If the units cannot be read, only "Tümü" stays in the list and the window still opens.
        asker_.error(this, e.message(), e.detail());
    }
    // With no unit or unit 0, chosen is 0. A unit missing from the list makes findData return -1,
    // and the next line turns that into 0, which selects "Tümü".
    const int chosen = unit && *unit != 0 ? units_->findData(*unit) : 0;
    units_->setCurrentIndex(chosen > 0 ? chosen : 0);
}

TFRMSENLST::~TFRMSENLST() = default;

QSize TFRMSENLST::sizeHint() const { return QDialog::sizeHint().boundedTo(kPreferredSize); }

void TFRMSENLST::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    auto* unitLabel = new QLabel(QStringLiteral("&Birimi"), this);
    units_ = new QComboBox(this);
    units_->setObjectName("CBBIRIM");
    units_->setMinimumWidth(260);
    unitLabel->setBuddy(units_);
    header->addWidget(unitLabel, 0, 0);
    header->addWidget(units_, 0, 1, 1, 3);
    const auto dateField = [this](const char* name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
        // Ten characters fit "gg.aa.yyyy".
        field->setMaxLength(10);
        field->setMaximumWidth(110);
        return field;
    };
    start_ = dateField("EDTAR1");
    end_ = dateField("EDTAR2");
    auto* startLabel = new QLabel(QStringLiteral("Başlangıç Tarihi"), this);
    startLabel->setBuddy(start_);
    auto* endLabel = new QLabel(QStringLiteral("Bitiş Tarihi"), this);
    endLabel->setBuddy(end_);
    header->addWidget(startLabel, 1, 0);
    header->addWidget(start_, 1, 1);
    header->addWidget(endLabel, 1, 2);
    header->addWidget(end_, 1, 3);
    header->setColumnStretch(4, 1);
    outer->addLayout(header);

    // The model's rows are pointers into list_.rows, set by showList.
    model_ = new RowsModel<Row>(gridColumns(), this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(grid_, 1);

    // The three total boxes under the dues columns.
    auto* sums = new QHBoxLayout;
    sums->addStretch();
    const char* const captions[] = {"Sendika 1", "Sendika2", "Sendıka3"};
    // The boxes are named EDTOP1..EDTOP3 in the same order as SEN1..SEN3. showList fills them by
    // that index.
    for (int i = 0; i < 3; ++i) {
        totals_[i] = new QLineEdit(this);
        totals_[i]->setObjectName(QStringLiteral("EDTOP%1").arg(i + 1));
        totals_[i]->setReadOnly(true);
        totals_[i]->setAlignment(kNumberAlignment);
        totals_[i]->setMaximumWidth(140);
        sums->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        sums->addWidget(totals_[i]);
    }
    outer->addLayout(sums);

    auto* buttons = new QHBoxLayout;
    auto* list = new QPushButton(QStringLiteral("&Listele"), this);
    list->setObjectName("SBLIS");
    auto* print = new QPushButton(QStringLiteral("&Yazdır"), this);
    print->setObjectName("SBYAZ");
    auto* exit = new QPushButton(QStringLiteral("Çı&kış"), this);
    exit->setObjectName("SBCIK");
    buttons->addWidget(list);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    // No button becomes the dialog's default, so Enter in a date field presses none of them.
    list->setAutoDefault(false);
    print->setAutoDefault(false);
    exit->setAutoDefault(false);
    // LISTELE returns a bool, so it is wrapped in a lambda for the clicked signal.
    connect(list, &QPushButton::clicked, this, [this] { LISTELE(); });
    connect(print, &QPushButton::clicked, this, &TFRMSENLST::YAZDIR);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(kPreferredSize);
}

int TFRMSENLST::currentUnit() const { return units_->currentData().toInt(); }

// Passing 0 selects "Tümü". A code not offered leaves the current choice unchanged and returns
// false.
bool TFRMSENLST::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    return true;
}

bool TFRMSENLST::LISTELE() {
    const QDate from = typedDate(start_);
    // The start date, the end date and their order are checked in that sequence. Each refusal
    // focuses the field concerned and leaves list_, from_ and to_ as they were.
    if (!from.isValid()) {
        asker_.inform(this, kStartMissing);
        start_->setFocus();
        return false;
    }
    const QDate to = typedDate(end_);
    if (!to.isValid()) {
        asker_.inform(this, kEndMissing);
        end_->setFocus();
        return false;
    }
    // Equal dates pass, and the list covers that one day.
    if (from > to) {
        asker_.inform(this, kStartAfterEnd);
        start_->setFocus();
        return false;
    }
    std::optional<int> unit;
    // Unit 0 ("Tümü") stays nullopt, which reads every unit.
    if (currentUnit() != 0) unit = currentUnit();
    try {
        // The busy cursor is scoped to the try block, so it is restored before any error dialog
        // opens.
        BusyCursor cursor;
        list_ = data::readUnionDuesPeriod(session(), from, to, unit);
    } catch (const data::DataError& e) {
        // After a failed read the list and its dates are cleared and the empty list is shown, so
        // YAZDIR then answers kListFirst.
        list_ = {};
        from_ = to_ = QDate();
        showList();
        asker_.error(this, e.message(), e.detail());
        return false;
    }
    // The dates are kept only after a successful read, and they are what YAZDIR prints with.
    from_ = from;
    to_ = to;
    showList();
    return true;
}

void TFRMSENLST::showList() {
    // The old row pointers are replaced here. The totals come from the period's own sums rather
    // than being added up from the grid.
    std::vector<Row> rows;
    rows.reserve(list_.rows.size());
    for (const data::UnionDuesRow& row : list_.rows) rows.push_back(&row);
    model_->setRows(std::move(rows));
    totals_[0]->setText(amountText(list_.SEN1));
    totals_[1]->setText(amountText(list_.SEN2));
    totals_[2]->setText(amountText(list_.SEN3));
    grid_->resizeColumnsToContents();
}

void TFRMSENLST::YAZDIR() {
    // from_ stays invalid until a LISTELE succeeds, or again after a failed one.
    if (!from_.isValid()) {
        asker_.inform(this, kListFirst);
        return;
    }
    std::optional<int> unit;
    if (currentUnit() != 0) unit = currentUnit();
    printUnionDues(*printer_, session(), list_, from_, to_, unit, this, asker_);
}

// Captions are compared without '&', so "Çıkış" finds "Çı&kış". Returns null when no button
// matches.
QPushButton* TFRMSENLST::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (withoutMnemonic(b->text()) == caption) return b;
    return nullptr;
}

}  // namespace bordro::app
