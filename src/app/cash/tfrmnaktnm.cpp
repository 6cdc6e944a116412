/*
 * Builds and runs the modal window that edits the cash definitions of one unit and one kind for
 * the working year: a header of text fields and two accounting lists, and a grid of account lines.
 * open() reads the header and lines into header_ and storedLines_, setLines() pairs each line with
 * its cached budget line and fills the RowsModel, and the widgets write back into header_ or the
 * model rows as the user edits. hasChanges() compares what the window holds with the copies taken
 * at the last read or store, so switching kinds and closing can ask before dropping edits. KAYIT()
 * hands header and lines to storeCashDefinitions and closes; copyPreviousYear() is the one action
 * that writes to the database straight away.
 */
#include "app/cash/tfrmnaktnm.h"

#include "app/cash/accountinglink.h"
#include "app/shell/asker.h"
#include "app/shell/codedelegate.h"
#include "app/shell/rowsmodel.h"
#include "data/dataerror.h"
#include "data/session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {

namespace {

// Asked by dropChanges() before a kind switch or a close throws away unstored edits.
const QString kDropChanges = QStringLiteral("DİKKAT! Kaydedilmemiş Değişiklikler Silinecektir. Onaylıyormusunuz....");

// Only these five fields count as a change of the header, so a difference in any other field, such
// as the stored flag, never makes hasChanges() true.
bool sameHeader(const data::CashHeader& a, const data::CashHeader& b) {
    return a.KURAD == b.KURAD && a.SAYAD == b.SAYAD && a.CKOD == b.CKOD && a.BKOD5 == b.BKOD5 && a.EKLER == b.EKLER;
}

// "Hesap Şekli": 'A' one line per person, anything else one line.
const data::CodeChoices& lineForms() {
    // Built once on first use; the order gives the order of the "Hesap Şekli" choices in the cell
    // editor.
    static const data::CodeChoices forms = {{QStringLiteral("T"), QStringLiteral("Toplam")},
                                            {QStringLiteral("A"), QStringLiteral("Ayrı Ayrı")}};
    return forms;
}

}  // namespace

// Mode 8 starts on the kind 'B', any other mode on '1'; kindIndex_ stays 0 either way, so
// showHeader() selects the first kind in the list.
TFRMNAKTNM::TFRMNAKTNM(const WindowContext& context, int mode, int BKOD, QWidget* parent)
    : QDialog(parent ? parent : context.parent), context_(context), mode_(mode), BKOD_(BKOD),
      NAKTUR_(mode == 8 ? QStringLiteral("B") : QStringLiteral("1")) {
    setObjectName(QStringLiteral("TFRMNAKTNM"));
    setWindowTitle(kCaption);

    // ---- Top row: kind, title, unit code
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("kinds"));
    // Entry i of the list stands for the kind i + 1, as chooseKind() maps it.
    for (const char* name : data::kCashKindNames)
        kinds_->addItem(QString::fromUtf8(name));
    KURAD_ = new QLineEdit(this);
    KURAD_->setObjectName(QStringLiteral("KURAD"));
    KURAD_->setMaxLength(30);
    unitCode_ = new QLabel(QString::number(BKOD_), this);
    unitCode_->setObjectName(QStringLiteral("BKOD"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nakit Türü"), this));
    top->addWidget(kinds_);
    top->addWidget(KURAD_, 1);
    top->addWidget(unitCode_);

    // ---- "Kurum Nakit Bilgileri"
    auto* info = new QGroupBox(QStringLiteral("Kurum Nakit Bilgileri"), this);
    SAYAD_ = new QLineEdit(info);
    SAYAD_->setObjectName(QStringLiteral("SAYAD"));
    SAYAD_->setMaxLength(30);
    payees_ = new QComboBox(info);
    payees_->setObjectName(QStringLiteral("payees"));
    units_ = new QComboBox(info);
    units_->setObjectName(QStringLiteral("units"));
    BKOD5_ = new QLabel(info);
    BKOD5_->setObjectName(QStringLiteral("BKOD5"));
    BKOD5_->setMinimumWidth(30);
    EKLER_ = new QLineEdit(info);
    EKLER_->setObjectName(QStringLiteral("EKLER"));
    EKLER_->setMaxLength(100);
    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(new QLabel(QStringLiteral(" Veriliş Nedeni"), info), 0, 0);
    infoLayout->addWidget(SAYAD_, 0, 1, 1, 2);
    infoLayout->addWidget(new QLabel(QStringLiteral(" İlgili"), info), 1, 0);
    infoLayout->addWidget(payees_, 1, 1, 1, 2);
    infoLayout->addWidget(new QLabel(QStringLiteral(" Birimi"), info), 2, 0);
    infoLayout->addWidget(units_, 2, 1);
    infoLayout->addWidget(BKOD5_, 2, 2);
    infoLayout->addWidget(new QLabel(QStringLiteral("Ekler"), info), 3, 0);
    infoLayout->addWidget(EKLER_, 3, 1, 1, 2);
    infoLayout->setColumnStretch(1, 1);

    // ---- "Bütçe Kodları": the lines
    auto* codes = new QGroupBox(QStringLiteral("Bütçe Kodları"), this);
    // Wraps a getter of a row into the column reader the model wants, turning its QString into a
    // QVariant.
    const auto text = [](auto get) {
        return [get](const CashLineRow& r) { return QVariant(get(r)); };
    };
    // Reads one code field from the row's budget line; a row without a budget line shows an empty
    // cell.
    const auto budgetText = [](QString data::BudgetLine::*field) {
        return [field](const CashLineRow& r) { return QVariant(r.budget ? (*r.budget).*field : QString()); };
    };
    std::vector<GridColumn<CashLineRow>> columns = {
        {QStringLiteral("Hesap Kodu"), CellKind::Text, text([](const CashLineRow& r) { return r.line.HKOD; }),
         [this](int row, const QString& typed) {
             // The code is trimmed and refused above 15 characters; it is written to the line
             // before the name lookup, so a failed lookup still keeps the new code.
             const QString code = typed.trimmed();
             if (code.size() > 15)
                 return false;
             data::CashLine& l = model_->row(row).line;
             l.HKOD = code;
             // The account's name becomes the description; a failed lookup leaves it as it is.
             if (!code.isEmpty() && context_.accounting && context_.accounting->isConnected()) {
                 try {
                     if (const auto name = data::readAccountName(*context_.accounting, code, context_.run.workingYear))
                         l.ACIK = name->left(60);
                 } catch (const data::DataError&) {
                 }
             }
             // The account code's cell changing does not move the current cell, so the formula box
             // is refreshed here by hand.
             showFormula();
             return true;
         }},
        {QStringLiteral("Kurumsal K."), CellKind::Text, budgetText(&data::BudgetLine::KKOD)},
        {QStringLiteral("Fonksiyonel"), CellKind::Text, budgetText(&data::BudgetLine::FKOD)},
        {QStringLiteral("F.Tipi"), CellKind::Text, budgetText(&data::BudgetLine::FTIP)},
        {QStringLiteral("Ekonomik K."), CellKind::Text, budgetText(&data::BudgetLine::EKOD)},
        {QStringLiteral("Tür"), CellKind::Text, text([](const CashLineRow& r) { return r.line.TUR; }),
         [this](int row, const QString& typed) {
             // Accepts only B or A after trimming and upper-casing, so " b " is stored as "B".
             const QString v = typed.trimmed().toUpper();
             if (v != u"B" && v != u"A")
                 return false;
             model_->row(row).line.TUR = v;
             return true;
         }},
        {QStringLiteral("Dur"), CellKind::Text, text([](const CashLineRow& r) { return r.line.DUR; }),
         [this](int row, const QString& typed) {
             // An empty class is allowed as well as T, K and C, which lets the user clear the
             // cell.
             const QString v = typed.trimmed().toUpper();
             if (!v.isEmpty() && v != u"T" && v != u"K" && v != u"C")
                 return false;
             model_->row(row).line.DUR = v;
             return true;
         }},
        {QStringLiteral("Açıklama"), CellKind::Text, text([](const CashLineRow& r) { return r.line.ACIK; }),
         [this](int row, const QString& typed) {
             // The description is kept untrimmed and refused above 60 characters, the same limit
             // the account-name and budget-line descriptions are cut to.
             if (typed.size() > 60)
                 return false;
             model_->row(row).line.ACIK = typed;
             return true;
         }},
        {QStringLiteral("Hesap"), CellKind::Text,
         text([](const CashLineRow& r) { return r.line.HESAP.isEmpty() ? QString() : QStringLiteral("X"); })},
        {QStringLiteral("Hesap Şekli"), CellKind::Code,
         text([](const CashLineRow& r) { return r.line.HESAPDUR == u"A" ? QStringLiteral("A") : QStringLiteral("T"); }),
         [this](int row, const QString& code) {
             // Only the two codes of lineForms() are stored.
             if (code != u"A" && code != u"T")
                 return false;
             model_->row(row).line.HESAPDUR = code;  // the first letter of the choice
             return true;
         },
         lineForms()},
    };
    // The columns must stay in the order of the Column enum, because the delegate, the widths and
    // the double-click handler address them by those indices.
    model_ = new RowsModel<CashLineRow>(std::move(columns), this);
    grid_ = new QTableView(codes);
    grid_->setObjectName(QStringLiteral("lines"));
    grid_->setModel(model_);
    // Single cells are selected, so the current index tells both the row acted on and the column
    // double-clicked.
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    // Column cHESAPDUR is edited through a choice list of lineForms() instead of free text.
    grid_->setItemDelegateForColumn(cHESAPDUR, new CodeDelegate(lineForms(), grid_));
    // One width per column, in Column order; the array must keep kColumnCount entries.
    const int widths[kColumnCount] = {120, 95, 80, 45, 85, 35, 35, 260, 45, 80};
    for (int c = 0; c < kColumnCount; ++c)
        grid_->setColumnWidth(c, widths[c]);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    menu_ = new QMenu(this);
    // Each ready-made entry replaces every row of the grid, after its own confirmation when rows
    // exist.
    menu_->addAction(QStringLiteral("Memur Maaşı"), this, [this] { readyMade(data::ReadyMadeSet::civilServants); });
    menu_->addAction(QStringLiteral("Başkan"), this, [this] { readyMade(data::ReadyMadeSet::mayor); });
    menu_->addAction(QStringLiteral("Encümen/Meclis"), this, [this] { readyMade(data::ReadyMadeSet::council); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Önceki Yıldan Getir"), this, &TFRMNAKTNM::copyPreviousYear);

    formula_ = new QPlainTextEdit(codes);
    formula_->setObjectName(QStringLiteral("formula"));
    formula_->setReadOnly(true);
    formula_->setMaximumHeight(60);
    add_ = new QPushButton(QStringLiteral("Ekle"), codes);
    // Insert adds a line from anywhere in the window, the same as clicking "Ekle".
    add_->setShortcut(QKeySequence(Qt::Key_Insert));
    add_->setToolTip(QStringLiteral("Satır ekler (Insert)"));
    delete_ = new QPushButton(QStringLiteral("Sil"), codes);
    delete_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    delete_->setToolTip(QStringLiteral("Satırı siler (Ctrl+Del)"));
    save_ = new QPushButton(QStringLiteral("Kayıt"), codes);
    exit_ = new QPushButton(QStringLiteral("ESC-Çıkış"), codes);
    // With auto-default off, Enter typed in a field or in the grid does not press any of these
    // buttons.
    for (QPushButton* b : {add_, delete_, save_, exit_})
        b->setAutoDefault(false);

    auto* legends = new QVBoxLayout;
    legends->addWidget(new QLabel(QStringLiteral("Tür: B-Borç   A-Alacak"), codes));
    legends->addWidget(new QLabel(QStringLiteral("Dur:  T-Tahakkuk   K-Kesinti   C-Öden.Çek"), codes));
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(legends);
    bottom->addWidget(formula_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(exit_);
    auto* codesLayout = new QVBoxLayout(codes);
    codesLayout->addWidget(grid_, 1);
    codesLayout->addLayout(bottom);
    codesLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(info);
    layout->addWidget(codes, 1);
    resize(1000, 660);

    // ---- The accounting lists; an unreachable accounting database leaves them empty.
    if (linked(true)) {
        try {
            payeeRows_ = data::readPayees(*context_.accounting);
        } catch (const data::DataError&) {
        }
        try {
            unitRows_ = data::readAccountingUnits(*context_.accounting, context_.run.workingYear);
        } catch (const data::DataError&) {
        }
    }
    // Each item carries its code as item data, which showHeader() looks up with findData().
    for (const data::Payee& p : payeeRows_)
        payees_->addItem(p.CARI, p.CKOD);
    for (const data::AccountingUnit& u : unitRows_)
        units_->addItem(u.BIRIM, u.BKOD);

    // activated fires only on user choices, so the setCurrentIndex() calls in showHeader() and
    // chooseKind() do not come back here.
    connect(kinds_, &QComboBox::activated, this, &TFRMNAKTNM::chooseKind);
    // textEdited, unlike textChanged, is not raised by the setText() calls of showHeader(), so
    // showing a header never counts as editing it.
    connect(KURAD_, &QLineEdit::textEdited, this, [this](const QString& t) { header_.KURAD = t; });
    connect(SAYAD_, &QLineEdit::textEdited, this, [this](const QString& t) { header_.SAYAD = t; });
    connect(EKLER_, &QLineEdit::textEdited, this, [this](const QString& t) { header_.EKLER = t; });
    connect(payees_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            header_.CKOD = payees_->itemData(index).toInt();
    });
    connect(units_, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        // The unit code is kept as text and also shown next to the list.
        header_.BKOD5 = units_->itemData(index).toString();
        BKOD5_->setText(header_.BKOD5);
    });
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
    // Other columns are edited in place by the DoubleClicked edit trigger; these two have no cell
    // editor and open a window instead.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == cKKOD)
            chooseBudgetLine();
        else if (index.column() == cHESAP)
            editFormula();
    });
    // Any change of a row's data or a full reset can change the formula of the current line.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { showFormula(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showFormula(); });
    connect(add_, &QPushButton::clicked, this, &TFRMNAKTNM::addLine);
    connect(delete_, &QPushButton::clicked, this, &TFRMNAKTNM::deleteLine);
    connect(save_, &QPushButton::clicked, this, &TFRMNAKTNM::KAYIT);
    connect(exit_, &QPushButton::clicked, this, &TFRMNAKTNM::reject);

    // Reads the first kind, which fills the header and the grid before the window is shown.
    open();
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showFormula(); });
}

TFRMNAKTNM::~TFRMNAKTNM() = default;

bool TFRMNAKTNM::linked(bool quiet) {
    // False without an accounting link; otherwise MUHIBASEAC decides, with `quiet` passed on to
    // it.
    return context_.accounting && MUHIBASEAC(context_, this, false, quiet);
}

// On a read error the window reports it and starts from an empty header keyed to the unit and
// kind, so a later store writes a new definition.
void TFRMNAKTNM::open() {
    try {
        header_ = data::readCashHeader(*context_.session, BKOD_, NAKTUR_);
        storedLines_ = data::readCashLines(*context_.session, BKOD_, NAKTUR_, context_.run.workingYear);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        header_ = {};
        header_.BKOD = BKOD_;
        header_.NAKTUR = NAKTUR_;
        storedLines_.clear();
    }
    // Taken after the read so a freshly opened kind has no changes.
    storedHeader_ = header_;
    showHeader();
    setLines(storedLines_);
}

void TFRMNAKTNM::showHeader() {
    kinds_->setCurrentIndex(kindIndex_);
    KURAD_->setText(header_.KURAD);
    SAYAD_->setText(header_.SAYAD);
    EKLER_->setText(header_.EKLER);
    // -1 clears the selection when the header has no payee or its code is missing from the list.
    payees_->setCurrentIndex(header_.CKOD ? payees_->findData(*header_.CKOD) : -1);
    units_->setCurrentIndex(header_.BKOD5.isEmpty() ? -1 : units_->findData(header_.BKOD5));
    BKOD5_->setText(header_.BKOD5);
}

// Results are cached per record number, including a line that was not found; a read error is not
// cached, so that number is tried again later. A number of 0 or below never reaches the database.
std::optional<data::BudgetLine> TFRMNAKTNM::budgetLine(int BKAYNO) {
    if (BKAYNO <= 0 || !context_.accounting || !context_.accounting->isConnected())
        return std::nullopt;
    const auto cached = budgetCache_.find(BKAYNO);
    if (cached != budgetCache_.end())
        return cached->second;
    std::optional<data::BudgetLine> line;
    try {
        line = data::readBudgetLine(*context_.accounting, BKAYNO, context_.run.workingYear);
    } catch (const data::DataError&) {
        return std::nullopt;  // shown without codes; looked up again next time
    }
    budgetCache_.emplace(BKAYNO, line);
    return line;
}

// Every line gets its budget codes through the cache, and the first line's account-code cell
// becomes current.
void TFRMNAKTNM::setLines(const std::vector<data::CashLine>& lines) {
    std::vector<CashLineRow> rows;
    rows.reserve(lines.size());
    for (const data::CashLine& l : lines)
        rows.push_back({l, budgetLine(l.BKAYNO)});
    model_->setRows(std::move(rows));
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, cHKOD));
    showFormula();
}

// Strips the budget-line codes, leaving the lines in grid order as they would be stored.
std::vector<data::CashLine> TFRMNAKTNM::lines() const {
    std::vector<data::CashLine> lines;
    lines.reserve(model_->rows().size());
    for (const CashLineRow& r : model_->rows())
        lines.push_back(r.line);
    return lines;
}

// Lines are compared in order, so moving, adding or deleting any line counts as a change.
bool TFRMNAKTNM::hasChanges() const { return !sameHeader(header_, storedHeader_) || lines() != storedLines_; }

// Asks only when something would be lost; true means the caller may go on.
bool TFRMNAKTNM::dropChanges() { return !hasChanges() || context_.asker->confirm(this, kDropChanges); }

void TFRMNAKTNM::showFormula() {
    const int row = currentRow(grid_);
    // The current row can be -1 or past the end after rows are reset, so out-of-range rows show an
    // empty box.
    formula_->setPlainText(row >= 0 && row < model_->rowCount() ? model_->row(row).line.HESAP : QString());
}

bool TFRMNAKTNM::typeInto(int row, int column, const QString& text) {
    return model_->setData(model_->index(row, column), text, Qt::EditRole);
}

void TFRMNAKTNM::chooseKind(int index) {
    if (index < 0 || index >= kinds_->count())
        return;
    // On refusal the list goes back to the kind still shown, since the user's pick already moved
    // it.
    if (!dropChanges()) {
        kinds_->setCurrentIndex(kindIndex_);
        return;
    }
    kindIndex_ = index;
    // Entry index 2, for example, gives the kind "3", and open() reads that kind.
    NAKTUR_ = QString::number(index + 1);
    open();
}

void TFRMNAKTNM::readyMade(data::ReadyMadeSet set) {
    // The ready-made lines replace the grid but are not stored until "Kayıt".
    if (model_->rowCount() > 0 &&
        !context_.asker->confirm(
            this, QStringLiteral("DİKKAT! Hesap Tanımlarında Bilgi Mevcuttur.\rBu Kayıtlar Silinecek. Onaylıyormusunuz....")))
        return;
    // The set's reason is filled in only when the user has not written one.
    if (header_.SAYAD.isEmpty()) {
        header_.SAYAD = data::readyMadeReason(set);
        SAYAD_->setText(header_.SAYAD);
    }
    // The appropriation lines follow the accounting settings (FISOH).
    const bool withAppropriation = linked(true) && context_.accounting->setup().FISOH == u"E";
    setLines(data::readyMadeLines(set, withAppropriation, BKOD_, NAKTUR_, context_.run.workingYear));
}

void TFRMNAKTNM::copyPreviousYear() {
    const QString& year = context_.run.workingYear;
    // Years are compared as text, which orders four-digit years like numbers, so "2020" and
    // earlier stop here.
    if (year < QLatin1String("2021") ||
        !context_.asker->confirm(this, QStringLiteral("DİKKAT! Mevcut Tanımlar Silinecektir.\rOnaylıyormusunuz....")))
        return;
    // Without a reachable accounting database the copy runs with no link.
    const data::AccountingLink* link = linked(true) ? context_.accounting.get() : nullptr;
    try {
        // Written to the database at once; the copied lines become storedLines_, so they do not
        // count as unstored changes while the header's own edits still do.
        data::copyCashLinesFromPreviousYear(*context_.session, link, BKOD_, NAKTUR_, year);
        storedLines_ = data::readCashLines(*context_.session, BKOD_, NAKTUR_, year);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    setLines(storedLines_);
    context_.asker->inform(this, QStringLiteral("Tamam"));
}

void TFRMNAKTNM::chooseBudgetLine() {
    const int row = currentRow(grid_);
    if (row < 0 || row >= model_->rowCount())
        return;
    // The budget lines offered depend on the accounting unit chosen in the header.
    if (header_.BKOD5.isEmpty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Birimi Seçiniz.."));
        return;
    }
    if (!linked(false))
        return;
    // A budget prefix "46" and unit "01", for example, list the institutional code "46.01".
    const QString KKOD = context_.accounting->budgetPrefix() + u'.' + header_.BKOD5;
    openWindow(context_, {QStringLiteral("TFRMBUTBUL"),
                          {{QStringLiteral("MODE"), 1}, {QStringLiteral("KKOD"), KKOD}},
                          [this, row](const QVariantMap& chosen) {
                              // The row may no longer exist when the result arrives, and an empty
                              // result means nothing was chosen.
                              if (!chosen.contains(QStringLiteral("KAYNO")) || row >= model_->rowCount())
                                  return;
                              CashLineRow& r = model_->row(row);
                              r.line.BKAYNO = chosen.value(QStringLiteral("KAYNO")).toInt();
                              r.line.ACIK = chosen.value(QStringLiteral("ACIK")).toString().left(60);
                              // Dropped from the cache so the chosen line's codes are read afresh.
                              budgetCache_.erase(r.line.BKAYNO);
                              r.budget = budgetLine(r.line.BKAYNO);
                              model_->rowChanged(row);
                          }});
}

void TFRMNAKTNM::editFormula() {
    const int row = currentRow(grid_);
    if (row < 0 || row >= model_->rowCount())
        return;
    // The builder starts from the line's current formula and returns the new one only after
    // "Kayıt".
    openWindow(context_, {QStringLiteral("TFRMNAKHESO"),
                          {{QStringLiteral("HESAP"), model_->row(row).line.HESAP}},
                          [this, row](const QVariantMap& result) {
                              if (!result.contains(QStringLiteral("HESAP")) || row >= model_->rowCount())
                                  return;
                              model_->row(row).line.HESAP = result.value(QStringLiteral("HESAP")).toString();
                              model_->rowChanged(row);
                          }});
}

void TFRMNAKTNM::addLine() {
    data::CashLine l;
    l.BKOD = BKOD_;
    l.NAKTUR = NAKTUR_;
    l.YIL = context_.run.workingYear;
    // The new line belongs to the unit, kind and year shown and has no budget line yet; its index
    // is returned so it can be selected.
    const int row = model_->appendRow({l, std::nullopt});
    grid_->setCurrentIndex(model_->index(row, cHKOD));
    grid_->setFocus();
    showFormula();
}

void TFRMNAKTNM::deleteLine() {
    const int row = currentRow(grid_);
    if (row < 0 || row >= model_->rowCount())
        return;
    // Rows are copied, one removed and the model reset, which also clears the current index.
    std::vector<CashLineRow> rows = model_->rows();
    rows.erase(rows.begin() + row);
    model_->setRows(std::move(rows));
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), cHKOD));
    showFormula();
}

bool TFRMNAKTNM::KAYIT() {
    // A cell still being typed into is taken first.
    if (QWidget* editor = QApplication::focusWidget(); editor && grid_->isAncestorOf(editor) && editor != grid_)
        grid_->setFocus();
    try {
        // The lines come back as stored and become the new baseline.
        storedLines_ = data::storeCashDefinitions(*context_.session, header_, lines(), context_.run.workingYear);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    // The header now exists in the database, and the copies below make hasChanges() false.
    header_.stored = true;
    storedHeader_ = header_;
    setLines(storedLines_);
    // The base accept is called so closing after a store does not ask about changes.
    QDialog::accept();
    return true;
}

// Also reached by Esc and the frame's close; declining keeps the window open with its edits.
void TFRMNAKTNM::reject() {
    if (!dropChanges())
        return;
    QDialog::reject();
}

}  // namespace bordro::app
