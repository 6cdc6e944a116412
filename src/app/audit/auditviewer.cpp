/*
 * The audit viewer shows a side panel of filters and sort choices, a grid of audit rows, and a
 * read-only memo with the current row's description. Each filter edit, each sort click and each
 * showing of the window calls SORGULA. SORGULA builds a data::AuditFilter from the widgets, reads
 * the rows through the session, selects the first row and lets showMemo fill the memo. The user
 * and section lists are filled once, at construction, and each starts with "TÜMÜ", which sets no
 * condition. A close is accepted only after leaving_ has been set by "ESC-Çıkış" or Esc, so a
 * close from the frame is ignored.
 */
#include "app/audit/auditviewer.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kAll = QStringLiteral("TÜMÜ");
}  // namespace

void DateFilterEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // Clearing the text emits textChanged with an empty string, and the constructor's handler
    // turns that into a new query; the base class still receives the event afterwards.
    clear();
    QLineEdit::mouseDoubleClickEvent(event);
}

TFRMIZLEM::TFRMIZLEM(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker) {
    const QDate today = context.today;
    setObjectName("TFRMIZLEM");
    setWindowTitle(QStringLiteral("KULLANICI  İZLEME"));
    // With no close button on the frame, the window can only be left through the exit button or
    // Esc, which closeEvent relies on.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* filters = new QGroupBox(QStringLiteral("Filtre Özellikleri"), this);
    // Starting on the context's date means the first query is limited to that day's rows.
    date_ = new DateFilterEdit(today.toString(kDateFormat), filters);
    date_->setObjectName("EDTARIH");
    date_->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    onwards_ = new QCheckBox(QStringLiteral("Devam"), filters);
    user_ = new QComboBox(filters);
    kind_ = new QComboBox(filters);
    kind_->addItems({kAll, QStringLiteral("Yeni kayıt"), QStringLiteral("Değişiklik"), QStringLiteral("Silme")});
    section_ = new QComboBox(filters);
    text_ = new QLineEdit(filters);
    text_->setObjectName("EDACIK");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date_);
    dateRow->addWidget(onwards_);
    auto* form = new QFormLayout(filters);
    form->addRow(QStringLiteral(" Tarih"), dateRow);
    form->addRow(QStringLiteral(" Kullanıcı"), user_);
    form->addRow(QStringLiteral(" İşlem Türü"), kind_);
    form->addRow(QStringLiteral(" Program Böl."), section_);
    form->addRow(QStringLiteral(" Açıklama"), text_);

    auto* orderBox = new QGroupBox(QStringLiteral("Sıralama"), this);
    order_ = new QButtonGroup(orderBox);
    auto* orderLayout = new QVBoxLayout(orderBox);
    const QString orders[] = {QStringLiteral("Tarih"), QStringLiteral("Kullanıcı"), QStringLiteral("Kayıt No")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(orders[i], orderBox);
        order_->addButton(radio, i);
        orderLayout->addWidget(radio);
    }
    // Button ids 0 to 2 become data::AuditOrder values by a plain cast in currentFilter, so their
    // order here fixes the sort each radio button asks for.
    order_->button(0)->setChecked(true);

    auto* listBox = new QGroupBox(QStringLiteral("KULLANICI İŞLEM LİSTESİ"), this);
    using Row = data::AuditRow;
    model_ = new RowsModel<Row>(
        {{QStringLiteral("Tarih"), CellKind::Text, [](const Row& r) { return r.TARIH.toString(kDateFormat); }},
         {QStringLiteral("Saat"), CellKind::Text, [](const Row& r) { return r.SAAT.toString(QStringLiteral("HH:mm:ss")); }},
         {QStringLiteral("İşlem Türü"), CellKind::Text, [](const Row& r) { return data::auditKindText(r.TUR); }},
         {QStringLiteral("Bölümü"), CellKind::Text, [](const Row& r) { return r.BOLUM; }},
         {QStringLiteral("Kullanıcı"), CellKind::Text, [](const Row& r) { return r.USR; }},
         {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Row& r) { return r.ADSOY; }},
         {QStringLiteral("Kayıt No"), CellKind::Number, [](const Row& r) { return integerText(r.KAYNO1, false); }}},
        this);
    grid_ = new QTableView(listBox);
    grid_->setModel(model_);
    grid_->setObjectName("GRID");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    memo_ = new QPlainTextEdit(listBox);
    memo_->setObjectName("MEMO");
    memo_->setReadOnly(true);
    memo_->setMaximumHeight(70);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(grid_, 1);
    listLayout->addWidget(memo_);

    auto* print = new QPushButton(QStringLiteral("F7- Yazdır"), this);
    print->setShortcut(Qt::Key_F7);
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    // With auto-default off, Return in the date field runs the query without also pressing one of
    // these buttons.
    for (QPushButton* b : {print, exit}) b->setAutoDefault(false);
    auto* side = new QVBoxLayout;
    side->addWidget(filters);
    side->addWidget(orderBox);
    side->addStretch();
    side->addWidget(print);
    side->addWidget(exit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(listBox, 1);
    layout->addLayout(side);
    resize(1000, 560);

    auto* printAction = new QAction(QStringLiteral("YAZDIR"), this);
    addAction(printAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(print, &QPushButton::clicked, this, &TFRMIZLEM::print);
    connect(printAction, &QAction::triggered, this, &TFRMIZLEM::print);
    connect(exit, &QPushButton::clicked, this, [this] {
        leaving_ = true;
        QDialog::reject();
    });
    connect(date_, &QLineEdit::returnPressed, this, &TFRMIZLEM::SORGULA);
    connect(date_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only an emptied field queries at once; a typed date is queried on Return, so a
        // half-typed date never runs a query.
        if (text.isEmpty()) SORGULA();  // emptied by a double-click
    });
    connect(onwards_, &QCheckBox::toggled, this, &TFRMIZLEM::SORGULA);
    for (QComboBox* box : {user_, kind_, section_})
        connect(box, &QComboBox::currentIndexChanged, this, &TFRMIZLEM::SORGULA);
    connect(text_, &QLineEdit::textChanged, this, &TFRMIZLEM::SORGULA);
    connect(order_, &QButtonGroup::idClicked, this, &TFRMIZLEM::SORGULA);
    // Moving the current row refreshes the memo; SORGULA blocks this signal while it replaces the
    // rows and calls showMemo itself.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFRMIZLEM::showMemo);
    // The lists are filled here, but the first query waits for showEvent.
    fillLists();
}

void TFRMIZLEM::fillLists() {
    QStringList users, sections;
    try {
        // If either read fails, the error is shown and both boxes keep only "TÜMÜ", so no user or
        // section condition can be chosen.
        users = data::auditUserNames(*context_.session);
        sections = data::auditSections(*context_.session);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    for (auto [box, values] : {std::pair{user_, users}, std::pair{section_, sections}}) {
        // Without the blocker, clearing and refilling each box would fire currentIndexChanged and
        // run SORGULA for every step.
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(kAll);
        box->addItems(values);
    }
}

data::AuditFilter TFRMIZLEM::currentFilter() const {
    data::AuditFilter f;
    // The format is strict, so text that does not match the two-digit day and month form gives an
    // invalid date and no date condition.
    const QDate date = QDate::fromString(date_->text().trimmed(), kDateFormat);
    if (date.isValid()) f.date = date;  // an empty or unreadable date sets no condition
    f.onwards = onwards_->isChecked();
    // Index 0 is "TÜMÜ", so only a real choice adds a condition; the same holds for the kind and
    // section boxes.
    if (user_->currentIndex() > 0) f.user = user_->currentText();
    // The kind is the label's first letter, so "Yeni kayıt", "Değişiklik" and "Silme" give 'Y',
    // 'D' and 'S'.
    if (kind_->currentIndex() > 0) f.kind = kind_->currentText().at(0);
    if (section_->currentIndex() > 0) f.section = section_->currentText();
    f.text = text_->text();
    f.order = static_cast<data::AuditOrder>(qMax(0, order_->checkedId()));
    return f;
}

void TFRMIZLEM::SORGULA() {
    // When the read fails, the rows stay empty, so after the error the grid is cleared rather than
    // showing stale rows.
    std::vector<data::AuditRow> rows;
    try {
        rows = data::readAuditRows(*context_.session, currentFilter());
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    {
        // Blocking the selection model keeps setRows and selectRow from calling showMemo in
        // between; it runs once below, after the first row has become current.
        const QSignalBlocker block(grid_->selectionModel());
        model_->setRows(std::move(rows));
        if (model_->rowCount() > 0) grid_->selectRow(0);
    }
    showMemo();
}

void TFRMIZLEM::showMemo() {
    // An empty result has no valid current index, and the memo is then emptied.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    memo_->setPlainText(row >= 0 && row < model_->rowCount() ? model_->row(row).ACIK : QString());
}

void TFRMIZLEM::print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.exec();  // choosing the printer is all this window offers
}

void TFRMIZLEM::showEvent(QShowEvent* event) {
    // Resetting leaving_ here means a window shown again must be left again through exit or Esc;
    // each showing also rereads the rows.
    leaving_ = false;
    SORGULA();
    QDialog::showEvent(event);
}

void TFRMIZLEM::closeEvent(QCloseEvent* event) {
    if (leaving_) event->accept();
    else event->ignore();
}

void TFRMIZLEM::reject() {
    // Esc is the "ESC-Çıkış" key.
    leaving_ = true;
    QDialog::reject();
}

}  // namespace bordro::app
