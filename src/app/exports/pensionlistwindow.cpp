#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "core/amount_format.h"
#include "data/dataerror.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using exports::PensionListRow;

QString amount(Currency a) { return amountText(a); }
QString number(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

QTableWidget* makeGrid(QWidget* parent) {
    auto* grid = new QTableWidget(0, 0, parent);
    grid->setObjectName("GRID");
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

}  // namespace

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
    folder_ = context_.settings ? context_.settings->load(context_.today, programFolder).EMKYOL
                                : QDir(programFolder).filePath("EMKES");

    auto* choices = new QGroupBox(this);
    month_ = new QComboBox(choices);
    month_->setObjectName("CBAY");
    for (int m = 1; m <= 12; ++m) month_->addItem(exports::pensionMonthText(m));
    month_->setCurrentIndex(qBound(0, context_.run.month - 1, 11));
    insurance_ = new QComboBox(choices);
    insurance_->setObjectName("CBSIGORTA");
    insurance_->addItems({exports::insuranceKindText(exports::kPensionFund), exports::insuranceKindText(exports::kSocialInsurance)});
    kind_ = new QComboBox(choices);
    kind_->setObjectName("CBMAASTUR");
    kind_->addItems({QStringLiteral("Maaş"), QStringLiteral("Fark"), QStringLiteral("Enflasyon Farkı"),
                     QStringLiteral("Fark Toplam")});
    auto* orderBox = new QGroupBox(QStringLiteral("Sıralama"), choices);
    order_ = new QButtonGroup(orderBox);
    auto* orderLayout = new QHBoxLayout(orderBox);
    const QString orders[] = {QStringLiteral("T.C.Kimlik No"), QStringLiteral("Em.Sicil No")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(orders[i], orderBox);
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

    grid_ = makeGrid(this);
    auto* edit = new QAction(QStringLiteral("Personel Düzenle"), grid_);
    grid_->addAction(edit);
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
    r.kind = static_cast<exports::PensionPayKind>(qMax(0, kind_->currentIndex()));
    r.order = order_->checkedId() == 1 ? exports::PensionOrder::PensionNumber : exports::PensionOrder::IdentityNumber;
    return r;
}

QString TFRMEKLIST::filePath() const { return path_->text(); }

void TFRMEKLIST::SORGULA() {
    const exports::PensionListRequest r = request();
    try {
        rows_ = exports::readPensionList(*context_.session, r);
    } catch (const data::DataError& e) {
        rows_.clear();
        context_.asker->error(this, e.message(), e.detail());
    }
    path_->setText(QDir(folder_).filePath(exports::pensionFileName(r.year, r.month, r.insurance, r.kind)));
    fillGrid();
}

void TFRMEKLIST::fillGrid() {
    const bool social = request().insurance == exports::kSocialInsurance;
    QStringList heads{QStringLiteral("T.C.K No"), QStringLiteral("Emekli Sicil"), QStringLiteral("Adı Soyadı"),
                      QStringLiteral("K.Yıl"),    QStringLiteral("Hizmet"),       QStringLiteral("Terfi"),
                      QStringLiteral("E.D/K"),    QStringLiteral("Em.Ek.G."),     QStringLiteral("M.D/K"),
                      QStringLiteral("M.Ek.G.")};
    if (social)
        heads << QStringLiteral("PEKFARK") << QStringLiteral("Kes.%11") << QStringLiteral("Kes.%9")
              << QStringLiteral("Kes (%7.5)") << QStringLiteral("Kes (%5)");
    else
        heads << QStringLiteral("Kes.%16") << QStringLiteral("Kes.%20");
    heads << QStringLiteral("Artış%100") << QStringLiteral("GSS Prim") << QStringLiteral("Hiz.Borç.")
          << QStringLiteral("Para Cezası");
    const QSignalBlocker block(grid_);
    grid_->clear();
    grid_->setColumnCount(int(heads.size()));
    grid_->setHorizontalHeaderLabels(heads);
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const PensionListRow& r = rows_[std::size_t(i)];
        QStringList cells{r.TCKNO,
                          r.EMSNO,
                          r.ADSOY(),
                          number(r.KIDEM),
                          exports::serviceText(r.KGT, context_.today),
                          r.TERTAR.isValid() ? r.TERTAR.toString("MM.dd") : QString(),
                          number(r.MDER) + "/" + number(r.MKAD),
                          number(r.MEGOS),
                          number(r.DER) + "/" + number(r.KAD),
                          number(r.EGOS)};
        if (social)
            cells << amount(r.PEKFARK) << amount(r.MYOI) << amount(r.MYOP) << amount(r.GSSI) << amount(r.GSSP);
        else
            cells << amount(r.EMKESM) << amount(r.EMKESD);
        cells << amount(r.ARTIS) << amount(r.DVVIADE) << amount(r.HIZBOR) << amount(r.PCEZA);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Seniority, grades, indicators and amounts on the right; numbers, names, dates left.
            if (c == 3 || c == 6 || c == 7 || c == 8 || c == 9 || c >= 10) item->setTextAlignment(kNumberAlignment);
            grid_->setItem(i, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    if (!rows_.empty()) grid_->selectRow(0);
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
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(rows_.size())) return;
    const int person = rows_[std::size_t(row)].PKAYNO;
    const exports::PensionListRequest r = request();
    WindowRequest open{QStringLiteral("TFRMEKPERDUZ"),
                       {{"PKAYNO", person}, {"YIL", r.year}, {"AY", r.month}},
                       {}};
    WindowContext child = context_;
    child.parent = this;
    openWindow(child, open);
    // The list again, on the person's row (found by the pension number, which may have changed).
    SORGULA();
    QString number;
    try {
        number = exports::readPensionIdentity(*context_.session, person, r.year, r.month).EMSNO;
    } catch (const data::DataError&) {
    }
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[std::size_t(i)].EMSNO == number) grid_->selectRow(i);
}

void TFRMEKLIST::showEvent(QShowEvent* event) {
    SORGULA();
    QDialog::showEvent(event);
}

TFRMEKPERDUZ::TFRMEKPERDUZ(const WindowContext& context, int person, const QString& year, int month, QWidget* parent)
    : QDialog(parent), context_(context), year_(year), month_(month) {
    setObjectName("TFRMEKPERDUZ");
    setWindowTitle(QStringLiteral("PERSONEL BİLGİLERİ"));
    try {
        before_ = exports::readPensionIdentity(*context_.session, person, year, month);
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
    emsno_->setMaxLength(15);
    tckno_ = new QLineEdit(before_.TCKNO, this);
    tckno_->setObjectName("EDTCKNO");
    tckno_->setMaxLength(11);
    gsstur_ = new QComboBox(this);
    gsstur_->setObjectName("CBGSSTUR");
    gsstur_->addItem(QStringLiteral("Emekli Sandığı"), QStringLiteral("E"));
    gsstur_->addItem(QStringLiteral("5510 S.K."), QStringLiteral("5"));
    gsstur_->addItem(QStringLiteral("Yok"), QStringLiteral("Y"));
    gsstur_->setCurrentIndex(qMax(0, gsstur_->findData(before_.GSSTUR)));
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
    if (before_.PKAYNO == 0) {
        reject();
        return;
    }
    exports::PensionIdentity after = before_;
    after.EMSNO = emsno_->text().trimmed();
    after.TCKNO = tckno_->text().trimmed();
    after.GSSTUR = gsstur_->currentData().toString();
    const QString dateText = tertar_->text().trimmed();
    after.TERTAR = dateText.isEmpty() ? QDate() : QDate::fromString(dateText, "dd.MM.yyyy");
    if (!dateText.isEmpty() && !after.TERTAR.isValid()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Terfi tarihi gg.aa.yyyy biçiminde olmalıdır."));
        return;
    }
    try {
        exports::storePensionIdentity(*context_.session, before_, after, year_, month_);
    } catch (const exports::PensionNumberTaken&) {
        context_.asker->inform(this, exports::kPensionNumberTaken);
        return;
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    accept();
}

}  // namespace bordro::app
