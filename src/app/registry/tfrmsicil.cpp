/*
 * Shows the registry list: the rows read for the current order go into a RowsModel, and
 * RegistryOrderModel sorts them for the grid by the chosen column with a Turkish collator. The
 * cursor is tracked by record number rather than by shown row, through recordAt and locate. This
 * keeps the same person selected across a re-sort, a search jump or a re-read after the editor
 * stores a row. Add and change open TFRMSICBIL modally. In choice mode, F5 or a double click
 * records the current person in chosen_ and accepts the dialog.
 */
#include "app/registry/tfrmsicil.h"

#include "app/registry/tfrmsicbil.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {

namespace {

// The grid's columns: the record number, then the texts of the registry row.
std::vector<GridColumn<data::RegistryListRow>> listColumns() {
    using Row = data::RegistryListRow;
    // The position of each column here is what kNameColumn (1) and kPensionNumberColumn (2) point
    // at, so moving or inserting a column must move those constants with it.
    std::vector<GridColumn<Row>> columns{
        {QStringLiteral("Kayıt No"), CellKind::Number, [](const Row& r) { return QVariant(QString::number(r.PKAYNO)); }},
        {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Row& r) { return QVariant(r.ADSOY); }},
        {QStringLiteral("Emekli Sicil No"), CellKind::Text, [](const Row& r) { return QVariant(r.EMSNO); }},
        {QStringLiteral("T.C.Kimlik No"), CellKind::Text, [](const Row& r) { return QVariant(r.TCKNO); }},
        {QStringLiteral("Baba Adı"), CellKind::Text, [](const Row& r) { return QVariant(r.BABA); }},
    };
    return columns;
}

// Indexes into listColumns, used both for sorting and as the column that search matches against.
constexpr int kNameColumn = 1;
constexpr int kPensionNumberColumn = 2;

}  // namespace

RegistryOrderModel::RegistryOrderModel(QObject* parent)
    : QSortFilterProxyModel(parent), collator_(QLocale(QLocale::Turkish, QLocale::Turkey)) {}

// The proxy hands lessThan source-model indexes, so left.row() and right.row() are rows of model_,
// not shown rows.
bool RegistryOrderModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int order = collator_.compare(left.data().toString(), right.data().toString());
    if (order != 0) return order < 0;
    // Equal texts keep the order of the record numbers.
    const auto* rows = static_cast<const RowsModel<data::RegistryListRow>*>(sourceModel());
    // The static_cast relies on the source model always being the RowsModel<RegistryListRow> set
    // in the constructor. Two people with the same name, record numbers 12 and 40, therefore show
    // 12 first.
    return rows->row(left.row()).PKAYNO < rows->row(right.row()).PKAYNO;
}

TFRMSICIL::TFRMSICIL(const WindowContext& context, bool choiceMode, QWidget* parent)
    : QDialog(parent), context_(context), choiceMode_(choiceMode) {
    setObjectName(QStringLiteral("TFRMSICIL"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* sort = new QGroupBox(QStringLiteral("Sıralama"), this);
    auto* sortLayout = new QHBoxLayout(sort);
    byNumber_ = new QRadioButton(QStringLiteral("Sicil No"), sort);
    byName_ = new QRadioButton(QStringLiteral("Adı Soyadı"), sort);
    // Matches the default order_ (Name) and the initial sort on kNameColumn. The toggled
    // connection is made later, so this does not call setOrder.
    byName_->setChecked(true);
    sortLayout->addWidget(byNumber_);
    sortLayout->addWidget(byName_);
    top->addWidget(sort);
    top->addWidget(new QLabel(QStringLiteral("Ara"), this));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(search_, 1);
    count_ = new QLabel(this);
    top->addWidget(count_);
    layout->addLayout(top);

    model_ = new RowsModel<data::RegistryListRow>(listColumns(), this);
    orderModel_ = new RegistryOrderModel(this);
    orderModel_->setSourceModel(model_);
    // Sorting is set before any rows exist; the proxy keeps re-sorting when the source rows are
    // replaced by requery.
    orderModel_->sort(kNameColumn);
    grid_ = new QTableView(this);
    grid_->setModel(orderModel_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Column 1 is the name column.
    grid_->setColumnWidth(1, 240);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("F2-Ekle"), this);
    change_ = new QPushButton(QStringLiteral("F4-Değiştir"), this);
    choose_ = new QPushButton(QStringLiteral("F5-Seç"), this);
    close_ = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    // Hiding the button is not enough on its own, so the F5 shortcut and the double click also
    // test choiceMode_.
    choose_->setVisible(choiceMode_);
    for (QPushButton* b : {add_, change_, choose_, close_}) {
        // With no auto-default button, Enter in the search box does not press one of these
        // buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &TFRMSICIL::EKLE);
    connect(change_, &QPushButton::clicked, this, &TFRMSICIL::DEGISTIR);
    connect(choose_, &QPushButton::clicked, this, &TFRMSICIL::SEC);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, &TFRMSICIL::EKLE);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &TFRMSICIL::DEGISTIR);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        if (choiceMode_) SEC();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (choiceMode_)
            SEC();
        else
            DEGISTIR();
    });
    // Only byNumber_ is connected. Checking byName_ unchecks it in their shared group box, and its
    // toggled(false) selects the name order.
    connect(byNumber_, &QRadioButton::toggled, this, [this](bool on) {
        setOrder(on ? data::RegistryOrder::PensionNumber : data::RegistryOrder::Name);
    });
    connect(search_, &QLineEdit::textChanged, this, &TFRMSICIL::search);

    // 0 means no person to find, so the first shown row is selected. A DataError from the read
    // leaves the constructor.
    requery(0);
}

void TFRMSICIL::requery(int locateOn) {
    // order_ is passed to the read, but the shown order still comes from the proxy's sort.
    model_->setRows(data::readRegistryList(*context_.session, order_));
    count_->setText(QString::number(model_->rowCount()) + QStringLiteral(" Kişi"));
    if (model_->rowCount() == 0) return;
    // When the person asked for is no longer listed, the cursor falls back to the first shown row.
    if (locateOn == 0 || !locate(locateOn)) grid_->selectRow(0);
}

// Maps a shown row through the proxy to the source row. With name order, shown row 0 may be source
// row 5. An out-of-range row gives an invalid index and so 0, which callers treat as no person.
int TFRMSICIL::recordAt(int shownRow) const {
    const QModelIndex source = orderModel_->mapToSource(orderModel_->index(shownRow, 0));
    return source.isValid() ? model_->row(source.row()).PKAYNO : 0;
}

int TFRMSICIL::currentRecord() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? recordAt(current.row()) : 0;
}

void TFRMSICIL::showRow(int shownRow) {
    grid_->selectRow(shownRow);
    grid_->scrollTo(orderModel_->index(shownRow, 0));
}

// A linear scan over the shown rows; the first match is selected and scrolled into view.
bool TFRMSICIL::locate(int PKAYNO) {
    for (int i = 0; i < orderModel_->rowCount(); ++i)
        if (recordAt(i) == PKAYNO) {
            showRow(i);
            return true;
        }
    return false;
}

void TFRMSICIL::setOrder(data::RegistryOrder order) {
    // Taken before sorting, because the shown row of the current person changes with the sort.
    const int current = currentRecord();
    order_ = order;
    {
        // The blockers stop the radios' toggled signals from calling setOrder again while their
        // state is set here.
        const QSignalBlocker a(byNumber_), b(byName_);
        byNumber_->setChecked(order == data::RegistryOrder::PensionNumber);
        byName_->setChecked(order == data::RegistryOrder::Name);
    }
    // The rows are sorted where they are shown; the cursor stays on the same person.
    orderModel_->sort(order == data::RegistryOrder::PensionNumber ? kPensionNumberColumn : kNameColumn);
    if (current == 0 || !locate(current)) {
        if (orderModel_->rowCount() > 0) showRow(0);
    }
}

// An empty text leaves the cursor where it is. Both sides are upper-cased the Turkish way, so
// typing "ali" becomes "ALİ" and finds "ALİ VELİ" in name order. When nothing matches, the cursor
// does not move.
void TFRMSICIL::search(const QString& text) {
    if (text.isEmpty()) return;
    const QLocale turkish(QLocale::Turkish);
    const QString wanted = turkish.toUpper(text);
    // The first person in the shown order whose ordering column starts with the text.
    const int column = order_ == data::RegistryOrder::PensionNumber ? kPensionNumberColumn : kNameColumn;
    for (int i = 0; i < orderModel_->rowCount(); ++i)
        if (turkish.toUpper(orderModel_->index(i, column).data().toString()).startsWith(wanted)) {
            showRow(i);
            return;
        }
}

// A DataError from opening the editor, or from re-reading the list afterwards, is shown here
// instead of leaving the window. A cancelled editor changes nothing in the list.
void TFRMSICIL::openEditor(int mode, int PKAYNO) {
    try {
        TFRMSICBIL editor(context_, static_cast<TFRMSICBIL::Mode>(mode), PKAYNO, this);
        editor.checkSeniority();
        if (editor.exec() != QDialog::Accepted) return;
        // The registration of TFRMSICIL reads this in browse mode to report the last stored
        // person.
        lastStored_ = editor.recordNumber();
        requery(lastStored_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMSICIL::EKLE() { openEditor(TFRMSICBIL::Add, 0); }

void TFRMSICIL::DEGISTIR() {
    const int current = currentRecord();
    // With no current row (an empty list), nothing opens.
    if (current != 0) openEditor(TFRMSICBIL::Change, current);
}

void TFRMSICIL::SEC() {
    if (!choiceMode_) return;
    const int current = currentRecord();
    if (current == 0) return;
    // Set before accept so the caller can read chosenRecord after exec returns.
    chosen_ = current;
    accept();
}

void TFRMSICIL::keyPressEvent(QKeyEvent* event) {
    // Registry rows are never deleted: the delete keys of the list do nothing.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    // All other keys keep the dialog's handling, including Escape, which rejects.
    QDialog::keyPressEvent(event);
}

}  // namespace bordro::app
