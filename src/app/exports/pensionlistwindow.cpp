/*
 * Lists the pension contributions of one month, insurance kind and pay kind, writes them to a
 * file, and edits one person's pension identity. In TFRMEKLIST, each choice change or show runs
 * SORGULA, which builds a request, reads the rows, sets the file path in folder_ and rebuilds the
 * grid's columns to fit the insurance kind. DosyaOlustur writes the file at the shown path and
 * records an audit row through writeAuditRow. PersonelDuzenle opens TFRMEKPERDUZ for the current
 * row, then queries again and reselects the person. TFRMEKPERDUZ stores the changed identity
 * fields, comparing them with the values it read.
 */
#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "core/amount_format.h"
#include "data/dataerror.h"
#include "data/pensioncontributions.h"
#include "data/settings.h"
#include "reports/preview.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using exports::PensionListRow;

// Helpers for the column text; a missing number becomes an empty cell.
QString amount(Currency a) { return amountText(a); }
QString number(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

using ListColumn = GridColumn<PensionListRow>;

// Wraps a text function as a column; number picks CellKind::Number instead of Text.
ListColumn textColumn(const char* head, std::function<QString(const PensionListRow&)> text, bool number = false) {
    return {QString::fromUtf8(head), number ? CellKind::Number : CellKind::Text,
            [text = std::move(text)](const PensionListRow& r) { return QVariant(text(r)); }};
}

// Unlike the bank list, the cell holds the formatted amount text, not the Currency value.
ListColumn amountColumn(const char* head, Currency PensionListRow::*member) {
    return {QString::fromUtf8(head), CellKind::Amount, [member](const PensionListRow& r) { return amount(r.*member); }};
}

}  // namespace

// With withDialog, the dialog's result is returned as is. Otherwise the report is previewed, or
// printed on a default QPrinter with the report's page layout, and the result is true.
bool printPensionReport(const reports::Report& report, bool preview, bool withDialog, QWidget* parent) {
    if (withDialog) return reports::printWithDialog(report, preview, parent);
    if (preview) {
        reports::previewReport(report, parent);
    } else {
        QPrinter printer;
        printer.setPageLayout(report.pageSetup().layout());
        reports::printReport(report, printer);
    }
    return true;
}

// A context.audit callback takes precedence and skips the institution's audit switch. Otherwise a
// row is inserted only when auditing is on, and a failure shows only "IZLKAY HATA", and only if
// there is an asker.
void writeAuditRow(const WindowContext& context, const data::AuditEntry& entry) {
    if (context.audit) {
        context.audit(entry);
        return;
    }
    if (!context.run.institution.auditOn()) return;
    try {
        data::insertAuditRow(*context.session, context.user, entry, QDateTime::currentDateTime());
    } catch (const data::DataError&) {
        if (context.asker) context.asker->inform(context.parent, QStringLiteral("IZLKAY HATA"));
    }
}

TFRMEKLIST::TFRMEKLIST(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMEKLIST");
    setWindowTitle(QStringLiteral("EMEKLİ KESENEĞİ "));
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Read once here; SORGULA builds every file path from it. Without settings, the folder is
    // EMKES under the program folder.
    folder_ = context_.settings ? context_.settings->load(context_.today, programFolder).EMKYOL
                                : QDir(programFolder).filePath("EMKES");

    auto* choices = new QGroupBox(this);
    month_ = new QComboBox(choices);
    month_->setObjectName("CBAY");
    for (int m = 1; m <= 12; ++m) month_->addItem(exports::pensionMonthText(m));
    // Converts the run's month to an index, bounded to 0–11.
    month_->setCurrentIndex(qBound(0, context_.run.month - 1, 11));
    insurance_ = new QComboBox(choices);
    insurance_->setObjectName("CBSIGORTA");
    // request() takes the first character of the shown text as the insurance code and compares it
    // with these constants.
    insurance_->addItems({exports::insuranceKindText(exports::kPensionFund), exports::insuranceKindText(exports::kSocialInsurance)});
    kind_ = new QComboBox(choices);
    kind_->setObjectName("CBMAASTUR");
    // request() casts the index straight to PensionPayKind, so this order must follow the enum.
    kind_->addItems({QStringLiteral("Maaş"), QStringLiteral("Fark"), QStringLiteral("Enflasyon Farkı"),
                     QStringLiteral("Fark Toplam")});
    auto* orderBox = new QGroupBox(QStringLiteral("Sıralama"), choices);
    order_ = new QButtonGroup(orderBox);
    auto* orderLayout = new QHBoxLayout(orderBox);
    const QString orders[] = {QStringLiteral("T.C.Kimlik No"), QStringLiteral("Em.Sicil No")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(orders[i], orderBox);
        // Ids 0 and 1; request() treats 1 as ordering by pension number and anything else as
        // identity number.
        order_->addButton(radio, i);
        orderLayout->addWidget(radio);
    }
    order_->button(0)->setChecked(true);
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral(" İlgili Ay"), month_);
    form->addRow(QStringLiteral(" Memur Sigorta Türü"), insurance_);
    form->addRow(QStringLiteral("Maaş Türü"), kind_);
    form->addRow(orderBox);

    auto* pathBox = new QGroupBox(QStringLiteral(" Dosya Yolu "), this);
    path_ = new QLineEdit(pathBox);
    path_->setObjectName("EDYOL");
    path_->setReadOnly(true);
    (new QVBoxLayout(pathBox))->addWidget(path_);

    list_ = new RowsModel<PensionListRow>({}, this);
    grid_ = makeListView(this, QStringLiteral("GRID"));
    grid_->setModel(list_);
    auto* edit = new QAction(QStringLiteral("Personel Düzenle"), grid_);
    grid_->addAction(edit);
    // A right click shows the grid's actions; PersonelDuzenle acts on the current row, not on the
    // clicked one.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* create = new QPushButton(QStringLiteral("Dosya Oluştur"), this);
    create->setObjectName("BTDOSYA");
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    for (QPushButton* b : {create, exit}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(choices);
    auto* side = new QVBoxLayout;
    side->addWidget(pathBox);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(create);
    buttons->addWidget(exit);
    side->addLayout(buttons);
    top->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(1150, 600);

    // The constructor runs no query; showEvent runs the first one.
    connect(month_, &QComboBox::currentIndexChanged, this, &TFRMEKLIST::SORGULA);
    connect(insurance_, &QComboBox::currentIndexChanged, this, &TFRMEKLIST::SORGULA);
    connect(kind_, &QComboBox::currentIndexChanged, this, &TFRMEKLIST::SORGULA);
    connect(order_, &QButtonGroup::idClicked, this, &TFRMEKLIST::SORGULA);
    connect(create, &QPushButton::clicked, this, &TFRMEKLIST::DosyaOlustur);
    connect(edit, &QAction::triggered, this, &TFRMEKLIST::PersonelDuzenle);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

exports::PensionListRequest TFRMEKLIST::request() const {
    exports::PensionListRequest r;
    r.year = context_.run.workingYear;
    r.month = month_->currentIndex() + 1;
    r.insurance = insurance_->currentText().at(0);
    // qMax turns the -1 index of an empty combo into 0.
    r.kind = static_cast<exports::PensionPayKind>(qMax(0, kind_->currentIndex()));
    r.order = order_->checkedId() == 1 ? exports::PensionOrder::PensionNumber : exports::PensionOrder::IdentityNumber;
    return r;
}

QString TFRMEKLIST::filePath() const { return path_->text(); }

void TFRMEKLIST::SORGULA() {
    const exports::PensionListRequest r = request();
    std::vector<PensionListRow> rows;
    try {
        rows = data::readPensionList(*context_.session, r);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // The path is set even when the read failed.
    path_->setText(QDir(folder_).filePath(exports::pensionFileName(r.year, r.month, r.insurance, r.kind)));
    fillGrid(std::move(rows));
}

void TFRMEKLIST::fillGrid(std::vector<exports::PensionListRow> rows) {
    // The contribution columns depend on the insurance kind, so the column set is rebuilt on every
    // fill.
    const bool social = request().insurance == exports::kSocialInsurance;
    // Captured by value for the service text of each row.
    const QDate today = context_.today;
    // Seniority, grades, indicators and amounts on the right; numbers, names, dates left.
    std::vector<ListColumn> columns{
        textColumn("T.C.K No", [](const PensionListRow& r) { return r.TCKNO; }),
        textColumn("Emekli Sicil", [](const PensionListRow& r) { return r.EMSNO; }),
        textColumn("Adı Soyadı", [](const PensionListRow& r) { return r.ADSOY(); }),
        textColumn("K.Yıl", [](const PensionListRow& r) { return number(r.KIDEM); }, true),
        textColumn("Hizmet", [today](const PensionListRow& r) { return exports::serviceText(r.KGT, today); }),
        textColumn("Terfi", [](const PensionListRow& r) { return r.TERTAR.isValid() ? r.TERTAR.toString("MM.dd") : QString(); }),
        textColumn("E.D/K", [](const PensionListRow& r) { return number(r.MDER) + "/" + number(r.MKAD); }, true),
        textColumn("Em.Ek.G.", [](const PensionListRow& r) { return number(r.MEGOS); }, true),
        textColumn("M.D/K", [](const PensionListRow& r) { return number(r.DER) + "/" + number(r.KAD); }, true),
        textColumn("M.Ek.G.", [](const PensionListRow& r) { return number(r.EGOS); }, true),
    };
    if (social) {
        columns.push_back(amountColumn("PEKFARK", &PensionListRow::PEKFARK));
        columns.push_back(amountColumn("Kes.%11", &PensionListRow::MYOI));
        columns.push_back(amountColumn("Kes.%9", &PensionListRow::MYOP));
        columns.push_back(amountColumn("Kes (%7.5)", &PensionListRow::GSSI));
        columns.push_back(amountColumn("Kes (%5)", &PensionListRow::GSSP));
    } else {
        columns.push_back(amountColumn("Kes.%16", &PensionListRow::EMKESM));
        columns.push_back(amountColumn("Kes.%20", &PensionListRow::EMKESD));
    }
    columns.push_back(amountColumn("Artış%100", &PensionListRow::ARTIS));
    columns.push_back(amountColumn("GSS Prim", &PensionListRow::DVVIADE));
    columns.push_back(amountColumn("Hiz.Borç.", &PensionListRow::HIZBOR));
    columns.push_back(amountColumn("Para Cezası", &PensionListRow::PCEZA));
    // Columns and rows are replaced together, so the model never pairs old columns with new rows.
    list_->setColumnsAndRows(std::move(columns), std::move(rows));
    grid_->resizeColumnsToContents();
    // Selects the first row, so "Personel Düzenle" has a current row at once.
    if (list_->rowCount() > 0) grid_->selectRow(0);
}

void TFRMEKLIST::DosyaOlustur() {
    const exports::PensionListRequest r = request();
    const QString path = filePath();
    try {
        exports::writePensionFile(*context_.session, r, path, context_.today);
    } catch (const exports::PensionFileError& e) {
        context_.asker->error(this, e.message(), e.detail());
        // The pension-fund run records the attempt also when it failed.
        if (r.insurance == exports::kPensionFund)
            writeAuditRow(context_, exports::pensionAuditEntry(r.year, context_.run.month, r.insurance));
        return;
    }
    context_.asker->inform(this, exports::kPensionFileDone);
    writeAuditRow(context_, exports::pensionAuditEntry(r.year, context_.run.month, r.insurance));
}

void TFRMEKLIST::PersonelDuzenle() {
    const int row = currentRow(grid_);
    // Nothing happens without a valid current row.
    if (row < 0 || row >= int(rows().size())) return;
    const int person = rows()[std::size_t(row)].PKAYNO;
    const exports::PensionListRequest r = request();
    WindowRequest open{QStringLiteral("TFRMEKPERDUZ"),
                       {{"PKAYNO", person}, {"YIL", r.year}, {"AY", r.month}},
                       {}};
    // A copy of the context with this dialog as parent; context_ itself is not changed.
    WindowContext child = context_;
    child.parent = this;
    openWindow(child, open);
    // The list again, on the person's row (found by the pension number, which may have changed).
    SORGULA();
    QString number;
    try {
        number = data::readPensionIdentity(*context_.session, person, r.year, r.month).EMSNO;
    } catch (const data::DataError&) {
    }
    // The loop does not break: if several rows match, the last one stays selected.
    for (int i = 0; i < int(rows().size()); ++i)
        if (rows()[std::size_t(i)].EMSNO == number) grid_->selectRow(i);
}

// The list is re-read each time the dialog is shown.
void TFRMEKLIST::showEvent(QShowEvent* event) {
    SORGULA();
    QDialog::showEvent(event);
}

TFRMEKPERDUZ::TFRMEKPERDUZ(const WindowContext& context, int person, const QString& year, int month, QWidget* parent)
    : QDialog(parent), context_(context), year_(year), month_(month) {
    setObjectName("TFRMEKPERDUZ");
    setWindowTitle(QStringLiteral("PERSONEL BİLGİLERİ"));
    try {
        // If the read fails, the error is parented to parent, and before_ keeps its default
        // values, which Kayit checks through PKAYNO.
        before_ = data::readPensionIdentity(*context_.session, person, year, month);
    } catch (const data::DataError& e) {
        context_.asker->error(parent, e.message(), e.detail());
    }
    auto* form = new QFormLayout;
    auto shown = [&](const QString& caption, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFrameShape(QFrame::StyledPanel);
        form->addRow(caption, label);
    };
    shown(QStringLiteral("Adı"), before_.ADI);
    shown(QStringLiteral("Soyadı"), before_.SOYADI);
    shown(QStringLiteral("Çalıştığı Birimi"), before_.BIRIM);
    emsno_ = new QLineEdit(before_.EMSNO, this);
    emsno_->setObjectName("EDEMSNO");
    // 15 characters for the pension number and 11 for the identity number.
    emsno_->setMaxLength(15);
    tckno_ = new QLineEdit(before_.TCKNO, this);
    tckno_->setObjectName("EDTCKNO");
    tckno_->setMaxLength(11);
    gsstur_ = new QComboBox(this);
    gsstur_->setObjectName("CBGSSTUR");
    gsstur_->addItem(QStringLiteral("Emekli Sandığı"), QStringLiteral("E"));
    gsstur_->addItem(QStringLiteral("5510 S.K."), QStringLiteral("5"));
    gsstur_->addItem(QStringLiteral("Yok"), QStringLiteral("Y"));
    // findData gives -1 for an unknown code; qMax then shows the first item.
    gsstur_->setCurrentIndex(qMax(0, gsstur_->findData(before_.GSSTUR)));
    // An invalid date shows an empty field, which Kayit stores back as an invalid date.
    tertar_ = new QLineEdit(before_.TERTAR.isValid() ? before_.TERTAR.toString("dd.MM.yyyy") : QString(), this);
    tertar_->setObjectName("EDTERTAR");
    tertar_->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    form->addRow(QStringLiteral("Emekli Sicil No"), emsno_);
    form->addRow(QStringLiteral("T.C.Kimlik No"), tckno_);
    form->addRow(QStringLiteral("Sigorta Türü"), gsstur_);
    form->addRow(QStringLiteral("Terfi Tarihi"), tertar_);
    auto* save = new QPushButton(QStringLiteral("Kayıt"), this);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    for (QPushButton* b : {save, cancel}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TFRMEKPERDUZ::Kayit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRMEKPERDUZ::Kayit() {
    // PKAYNO 0 means no person was read; the dialog closes as cancelled without storing.
    if (before_.PKAYNO == 0) {
        reject();
        return;
    }
    data::PensionIdentity after = before_;
    after.EMSNO = emsno_->text().trimmed();
    after.TCKNO = tckno_->text().trimmed();
    after.GSSTUR = gsstur_->currentData().toString();
    const QString dateText = tertar_->text().trimmed();
    // Empty text clears the date. Other text must parse as dd.MM.yyyy; text that does not, such as
    // a day past the month's end, gives an invalid date and the warning below.
    after.TERTAR = dateText.isEmpty() ? QDate() : QDate::fromString(dateText, "dd.MM.yyyy");
    if (!dateText.isEmpty() && !after.TERTAR.isValid()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Terfi tarihi gg.aa.yyyy biçiminde olmalıdır."));
        return;
    }
    try {
        // Both versions are passed, so the store can compare old and new. PensionNumberTaken is
        // caught before DataError, so it gets its own message.
        data::storePensionIdentity(*context_.session, before_, after, year_, month_);
    } catch (const data::PensionNumberTaken&) {
        context_.asker->inform(this, data::kPensionNumberTaken);
        return;
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // Accepted only after a successful store, so the caller can rely on an accepted dialog meaning
    // saved data.
    accept();
}

}  // namespace bordro::app
