/*
 * A dialog that builds, edits, prints and transfers a payment order. The constructor builds the
 * controls with buildWindow, then the order with buildOrder. buildOrder writes the lines as the
 * user's work rows, fills the header, payees and unit names, and sets built_ only after the build
 * and the write succeed. Edits to Borç, Alacak and Açıklama go through editLine, which changes the
 * row and rewrites all work rows. Totals change only in recalculate. YAZDIR and AKTAR do nothing
 * unless built_ is set. done, or else the destructor, deletes the work rows, and cleared_ keeps
 * this from happening twice.
 */
#include "app/cash/tfrmnakit.h"

#include "app/cash/accountinglink.h"
#include "app/payroll/windowparts.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "data/accounting.h"
#include "data/dataerror.h"
#include "data/paymentorderprint.h"
#include "reports/paymentorderform.h"
#include "reports/preview.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

// The grid's columns in order; the editable ones are Borç, Alacak and Açıklama. The code parts
// come from the accounting budget line the voucher points at, so they are not typed here.
enum Column { cHNO, cK1, cK2, cK3, cK4, cF1, cF2, cF3, cF4, cFT, cE1, cE2, cE3, cE4, cBORC, cALACAK, cACIK, cCount };

// Gives the detail text that goes with an error's message in the asker's error calls.
QString errorDetail(const data::DataError& e) { return e.detail(); }

// The caption becomes the box's object name, which boxText later uses to find it. A width of 0
// leaves the width free.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name, int width = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    if (width > 0) box->setFixedWidth(width);
    return box;
}

}  // namespace

TFRMNAKIT::TFRMNAKIT(const WindowContext& context, const Arguments& arguments, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker), arguments_(arguments) {
    setObjectName(QStringLiteral("TFRMNAKIT"));
    setWindowTitle(kCaption);
    setModal(true);
    // The print dialog used by YAZDIR. setPrinter can replace it after construction.
    printer_ = reports::dialogPrinter();
    // buildWindow must run first, because buildOrder writes into the controls it creates.
    buildWindow();
    buildOrder();
}

TFRMNAKIT::~TFRMNAKIT() {
    // A window destroyed without being closed (its owner went away) still leaves no work rows.
    if (built_ && !cleared_) {
        try {
            data::clearWorkRows(*context_.session, context_.run.userNo);
        } catch (const data::DataError&) {
            // Nothing to tell anyone any more; the next order of the user empties them anyway.
        }
    }
}

QSize TFRMNAKIT::sizeHint() const { return kPreferredSize; }

const std::vector<data::PaymentOrderLine>& TFRMNAKIT::lines() const { return model_->rows(); }

// Returns nullptr when there is no link or it is not connected. Callers pass this to data
// functions, which then work without the accounting database.
data::AccountingLink* TFRMNAKIT::link() const {
    data::AccountingLink* l = context_.accounting.get();
    return l && l->isConnected() ? l : nullptr;
}

void TFRMNAKIT::buildWindow() {
    auto* layout = new QVBoxLayout(this);

    // The top row: the unit, the date, the month, the kind and the journal number.
    auto* top = new QHBoxLayout;
    auto addTop = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        // Setting the buddy lets the label's mnemonic focus the field next to it.
        label->setBuddy(field);
        top->addWidget(label);
        top->addWidget(field);
    };
    unitBox_ = readOnlyBox(this, QStringLiteral("Birimi"));
    unitBox_->setMinimumWidth(260);
    addTop(QStringLiteral("Birimi"), unitBox_);
    date_ = new QDateEdit(context_.today, this);
    date_->setObjectName(QStringLiteral("METAR"));
    date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date_->setCalendarPopup(true);
    addTop(QStringLiteral("Tarihi"), date_);
    monthBox_ = readOnlyBox(this, QStringLiteral("Hesap Ayı"), 110);
    monthBox_->setText(arguments_.monthName);
    addTop(QStringLiteral("Hesap Ayı"), monthBox_);
    kindBox_ = readOnlyBox(this, QStringLiteral("Nakit Türü"), 130);
    // The kind text is derived from the order's mode alone.
    kindBox_->setText(data::cashKindText(arguments_.mode));
    addTop(QStringLiteral("Nakit Türü"), kindBox_);
    journalBox_ = readOnlyBox(this, QStringLiteral("Yevmiye Numarası"), 90);
    addTop(QStringLiteral("Yevmiye Numarası"), journalBox_);
    top->addStretch();
    layout->addLayout(top);

    // KURUM NAKİT BİLGİLER: the five totals on the left, the header's texts on the right.
    auto* group = new QGroupBox(QStringLiteral("KURUM NAKİT BİLGİLER"), this);
    auto* groupLayout = new QHBoxLayout(group);
    auto* totalsForm = new QFormLayout;
    // Each total is a right-aligned, read-only, 130-pixel box whose object name is its caption.
    auto amountBox = [&](const QString& caption) {
        QLineEdit* box = readOnlyBox(group, caption, 130);
        box->setAlignment(kNumberAlignment);
        totalsForm->addRow(caption, box);
        return box;
    };
    accrual_ = amountBox(QStringLiteral("Tahakkuk Toplamı"));
    debit_ = amountBox(QStringLiteral("Borç Toplamı"));
    credit_ = amountBox(QStringLiteral("Alacak Toplamı"));
    deduction_ = amountBox(QStringLiteral("Kesinti Toplamı"));
    cheque_ = amountBox(QStringLiteral("Ödenecek Çekler"));
    groupLayout->addLayout(totalsForm);
    auto* ekler = new QVBoxLayout;
    ekler->addWidget(new QLabel(QStringLiteral("EKLER"), group));
    attachments_ = new QPlainTextEdit(group);
    attachments_->setObjectName(QStringLiteral("EKLER"));
    attachments_->setMaximumHeight(110);
    ekler->addWidget(attachments_);
    groupLayout->addLayout(ekler, 1);
    auto* header = new QFormLayout;
    reason_ = new QLineEdit(group);
    reason_->setObjectName(QStringLiteral("SAYAD"));
    header->addRow(QStringLiteral(" Veriliş Nedeni"), reason_);
    payee_ = new QComboBox(group);
    payee_->setObjectName(QStringLiteral("CARI"));
    payee_->setMinimumWidth(260);
    header->addRow(QStringLiteral(" İlgili"), payee_);
    accountingUnit_ = readOnlyBox(group, QStringLiteral(" Birimi"));
    header->addRow(QStringLiteral(" Birimi"), accountingUnit_);
    groupLayout->addLayout(header, 1);
    layout->addWidget(group);

    // HESAPLAR: the lines.
    auto* linesGroup = new QGroupBox(QStringLiteral("HESAPLAR"), this);
    auto* linesLayout = new QVBoxLayout(linesGroup);
    using Line = data::PaymentOrderLine;
    // Builds a text column from a pointer to a QString member of the line.
    auto text = [](QString header, QString Line::*field) {
        return GridColumn<Line>{std::move(header), CellKind::Text,
                                [field](const Line& l) { return QVariant(l.*field); }};
    };
    std::vector<GridColumn<Line>> columns = {
        text("H.No", &Line::HESNO), text("K-I", &Line::K1),   text("K-II", &Line::K2), text("K-III", &Line::K3),
        text("K-IV", &Line::K4),    text("F-I", &Line::F1),   text("F-II", &Line::F2), text("F-III", &Line::F3),
        text("F-IV", &Line::F4),    text("FT", &Line::FT),    text("E-I", &Line::E1),  text("E-II", &Line::E2),
        text("E-III", &Line::E3),   text("E-IV", &Line::E4),
        GridColumn<Line>{"Borç", CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l.BORC); }},
        GridColumn<Line>{"Alacak", CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l.ALACAK); }},
        text("Açıklama", &Line::ACIK),
    };
    // Only these three columns get an edit callback; editLine receives the Column value as its
    // column.
    for (int c : {int(cBORC), int(cALACAK), int(cACIK)})
        columns[std::size_t(c)].edit = [this, c](int row, const QString& typed) { return editLine(row, c, typed); };
    model_ = new RowsModel<Line>(std::move(columns), this);
    grid_ = new QTableView(linesGroup);
    grid_->setObjectName(QStringLiteral("HESAPLAR"));
    grid_->setModel(model_);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(cHNO, 120);
    // The thirteen code-part columns, K1 through E4, are 42 pixels each.
    for (int c = cK1; c <= cE4; ++c) grid_->setColumnWidth(c, 42);
    grid_->setColumnWidth(cBORC, 120);
    grid_->setColumnWidth(cALACAK, 120);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The amount columns use a two-decimal number editor, which reports problems through asker_.
    for (int c : {int(cBORC), int(cALACAK)})
        grid_->setItemDelegateForColumn(c, new NumberDelegate(NumberDelegate::Kind::Amount, 2, grid_, &asker_));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(grid_);
    // "Yeniden Hesapla" is reached only through the grid's context menu.
    QAction* again = menu->addAction(QStringLiteral("Yeniden Hesapla"));
    connect(again, &QAction::triggered, this, &TFRMNAKIT::recalculate);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });
    linesLayout->addWidget(grid_);
    layout->addWidget(linesGroup, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Any slot of this dialog can be wired here, so the button list stays in one place.
    auto addButton = [&](const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    addButton(QStringLiteral("Yazdır"), &TFRMNAKIT::YAZDIR);
    addButton(QStringLiteral("Muhasebeye Aktar"), &TFRMNAKIT::AKTAR);
    addButton(QStringLiteral("Çıkış"), &QDialog::reject);
    layout->addLayout(buttons);
    // Wide enough for the descriptions of the lines beside the seventeen columns.
    resize(std::max(sizeHint().width(), 1280), std::max(sizeHint().height(), 640));
}

void TFRMNAKIT::buildOrder() {
    // The accounting database is linked first when it is not: without it the order is still
    // built (the lines' economic codes then come from their accounts), as the officer was told.
    if (context_.accounting && !context_.accounting->isConnected()) MUHIBASEAC(context_, this, false);

    data::PaymentOrderRequest request;
    request.mode = arguments_.mode;
    request.year = context_.run.workingYear.toInt();
    request.month = arguments_.month;
    request.unit = arguments_.unit;
    // Only mode 1 narrows the order to one person; every other mode leaves person empty.
    if (arguments_.mode == 1) request.person = arguments_.person;
    request.ASUCISTISNA = context_.run.institution.ASUCISTISNA;
    const QSqlDatabase& db = *context_.session;
    try {
        // link() may be nullptr here, which buildPaymentOrder receives as "no accounting
        // database".
        order_ = data::buildPaymentOrder(db, link(), request);
        // If the build or the write throws, the error is shown and built_ stays false.
        data::writeWorkRows(db, context_.run.userNo, order_.lines);
    } catch (const data::DataError& e) {
        asker_.error(this, QStringLiteral("Ödeme emri hazırlanamadı: %1").arg(e.message()), errorDetail(e));
        return;
    }
    // Budget lines that could not be read: the officer sees which ones, the lines stand without
    // their institutional and functional codes.
    for (const QString& failed : order_.budgetLineErrors) asker_.inform(this, failed);

    // A separate copy of the totals: recalculate changes totals_ and leaves order_.totals as
    // built.
    totals_ = order_.totals;
    model_->setRows(order_.lines);
    // A positive journal number means the order was transferred before, which AKTAR asks about
    // again.
    if (order_.journalNumber > 0) journalBox_->setText(QString::number(order_.journalNumber));
    reason_->setText(order_.header.SAYAD);
    attachments_->setPlainText(order_.header.EKLER);

    // The payees and the accounting unit's name; a failure there leaves them empty.
    payee_->addItem(QString(), QVariant());
    if (data::AccountingLink* l = link()) {
        try {
            payees_ = data::readPayees(*l);
            for (const data::Payee& p : payees_) payee_->addItem(p.CARI, p.CKOD);
            // findData gives -1 for a payee that is not listed, and max(0, …) falls back to the
            // empty entry.
            if (order_.header.CKOD) payee_->setCurrentIndex(std::max(0, payee_->findData(*order_.header.CKOD)));
            if (const auto unit = data::readAccountingUnit(*l, order_.header.BKOD5, context_.run.workingYear))
                accountingUnit_->setText(unit->BIRIM);
        } catch (const data::DataError& e) {
            asker_.error(this, e.message(), errorDetail(e));
        }
    }
    try {
        // No link and no payee are passed: only the institution name is taken here for the top
        // box.
        const data::PaymentOrderPrintValues values = data::readPaymentOrderPrintValues(
            db, nullptr, arguments_.unit, order_.header.KURAD, order_.header.BKOD5, std::nullopt, context_.run.workingYear);
        institutionName_ = values.institutionName;
        unitBox_->setText(institutionName_);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), errorDetail(e));
    }
    showTotals();
    // Set even when the payee, unit or name reads above failed, since those only leave fields
    // empty.
    built_ = true;
}

void TFRMNAKIT::showTotals() {
    accrual_->setText(amountText(totals_.accrual));
    debit_->setText(amountText(totals_.debit));
    credit_->setText(amountText(totals_.credit));
    deduction_->setText(amountText(totals_.deduction));
    cheque_->setText(amountText(totals_.cheque));
}

void TFRMNAKIT::writeLines() {
    try {
        // The whole grid is written each time, not only the changed row.
        data::writeWorkRows(*context_.session, context_.run.userNo, model_->rows());
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), errorDetail(e));
    }
}

bool TFRMNAKIT::editLine(int row, int column, const QString& typed) {
    // A false return tells the grid that the typed text was refused.
    if (row < 0 || row >= model_->rowCount()) return false;
    data::PaymentOrderLine& line = model_->row(row);
    if (column == cBORC || column == cALACAK) {
        // An emptied cell is 0, as the form prints a 0 as an empty cell.
        Currency amount;
        if (!typed.trimmed().isEmpty()) {
            const NumberReading<Currency> reading = readAmountText(typed);
            // An unreadable amount is told and refused, and the row keeps its old value.
            if (!reading) {
                asker_.inform(this, QString::fromStdString(reading.error));
                return false;
            }
            amount = *reading.value;
        }
        (column == cBORC ? line.BORC : line.ALACAK) = amount;
    } else if (column == cACIK) {
        // Trimmed and cut to 50 characters; for example "  Avans  " becomes "Avans".
        line.ACIK = typed.trimmed().left(50);
    } else {
        return false;
    }
    // The view is refreshed before the rewrite. A failed write is told, but the edit is kept and
    // reported as accepted.
    model_->rowChanged(row);
    writeLines();
    return true;
}

void TFRMNAKIT::recalculate() {
    // The accrual total comes from the current totals, not from the lines.
    totals_ = data::recalculatedTotals(model_->rows(), totals_.accrual);
    showTotals();
}

std::optional<int> TFRMNAKIT::chosenPayee() const {
    const QVariant v = payee_->currentData();
    // The empty first entry gives no payee.
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

// Taken from the controls at transfer time, so the header edits reach the voucher; BKOD5 comes
// from the built order.
data::VoucherHeader TFRMNAKIT::voucherHeader() const {
    data::VoucherHeader h;
    h.date = date_->date();
    h.BKOD5 = order_.header.BKOD5;
    h.CKOD = chosenPayee();
    h.SAYAD = reason_->text().trimmed();
    h.EKLER = attachments_->toPlainText().trimmed();
    return h;
}

void TFRMNAKIT::YAZDIR() {
    if (!built_) return;
    data::PaymentOrderPrintValues values;
    try {
        // Read again at print time, with the link and the payee chosen now, so the form shows the
        // current choice.
        values = data::readPaymentOrderPrintValues(*context_.session, link(), arguments_.unit, order_.header.KURAD,
                                                   order_.header.BKOD5, chosenPayee(), context_.run.workingYear);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), errorDetail(e));
        return;
    }
    const reports::PaymentOrderPrint print = reports::paymentOrderPrint(
        values, context_.run.workingYear.toInt(), date_->date(), reason_->text().trimmed(),
        attachments_->toPlainText().trimmed());
    try {
        const reports::PaymentOrderForm form(print, model_->rows(), totals_);
        // A false from choose means the dialog was cancelled, and nothing is printed.
        if (!printer_->choose(form.pageSetup(), this)) return;
        // ONIZ "E" sends the form to the preview rather than the printer.
        printer_->print(form, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const reports::ReportError& e) {
        asker_.error(this, QStringLiteral("Ödeme emri yazdırılamadı."), e.message());
    }
}

void TFRMNAKIT::AKTAR() {
    if (!built_) return;
    // A zero accrual total is told as "no salary done" and stops the transfer.
    if (totals_.accrual.isZero()) {
        asker_.inform(this, QStringLiteral("DİKKAT Maaş Yapılmamış.."));
        return;
    }
    if (!asker_.confirm(this, QStringLiteral("DİKKAT! Hesaplanan değerler muhasebe programına aktarılacaktır. "
                                             "Onaylıyormusunuz")))
        return;
    // A journal number already set asks for a second confirmation before transferring again.
    if (order_.journalNumber > 0 &&
        !asker_.confirm(this, QStringLiteral("DİKKAT! Bu Bordro için Muhasebeye Aktarma Yapılmıştır. Onaylıyormusunuz")))
        return;
    // MUHIBASEAC shows its own message when it fails. Without a link object it is never called, so
    // the message is shown here.
    if (!context_.accounting || !MUHIBASEAC(context_, this, false)) {
        if (!context_.accounting)
            asker_.inform(this, QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı"));
        return;
    }
    data::TransferResult result;
    try {
        // The transfer uses the lines and totals as edited in the window, not as first built.
        result = data::transferPaymentOrder(*context_.session, *context_.accounting, order_, model_->rows(), totals_,
                                            voucherHeader());
    } catch (const data::DataError& e) {
        asker_.error(this,
                     QStringLiteral("Muhasebeye aktarılamadı: %1 Muhasebe fişi yazılmadı, bordroya yevmiye "
                                    "numarası işlenmedi.")
                         .arg(e.message()),
                     errorDetail(e));
        return;
    }
    // Kept in the order, so a second "Muhasebeye Aktar" asks the repeat question.
    order_.journalNumber = result.journalNumber;
    journalBox_->setText(QString::number(result.journalNumber));
    asker_.inform(this, QStringLiteral("Muhasebeye aktarıldı. Yevmiye No: %1, %2 fiş satırı yazıldı%3; %4 bordro "
                                       "satırına yevmiye numarası işlendi.")
                            .arg(result.journalNumber)
                            .arg(result.linesWritten)
                            .arg(result.rewritten ? QStringLiteral(" (önceki fiş yenilendi)") : QString())
                            .arg(result.payrollRowsStamped));
}

void TFRMNAKIT::done(int result) {
    // Every way of finishing the dialog passes here. cleared_ is set only after a successful
    // clear, so a failure is left for the destructor to try again.
    if (built_ && !cleared_) {
        try {
            data::clearWorkRows(*context_.session, context_.run.userNo);
            cleared_ = true;
        } catch (const data::DataError& e) {
            asker_.error(this, e.message(), errorDetail(e));
        }
    }
    QDialog::done(result);
}

QString TFRMNAKIT::boxText(const QString& caption) const {
    // " Birimi" with its leading space means the accounting unit box; other captions are matched
    // to object names set by readOnlyBox.
    if (caption == QLatin1String(" Birimi")) return accountingUnit_->text();
    const auto* box = findChild<QLineEdit*>(caption);
    // An unknown caption gives an empty string.
    return box ? box->text() : QString();
}

QPushButton* TFRMNAKIT::button(const QString& caption) const { return captionedButton(*this, caption); }

}  // namespace bordro::app
