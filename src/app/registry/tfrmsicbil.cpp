/*
 * Edits one personnel registry row: either a new one (Add, record number 0) or an existing one
 * read by its record number (Change). The form is generated from two FieldSpec tables. Each spec
 * yields a line edit or a combo box, stored by column name in edits_ or lookups_, and these maps
 * are the only link between widgets and row columns. loadRow copies row_ into the widgets. KAYIT
 * validates the fields, builds a column-to-value map and stores it with an audit entry before
 * accepting. NVISORGULA queries the identity service and, once TFRMNONAY is confirmed, copies the
 * answer into the fields.
 */
#include "app/registry/tfrmsicbil.h"
#include "app/shell/numberfields.h"

#include "app/registry/common.h"
#include "app/registry/identityquery.h"
#include "app/registry/tfrmnonay.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/registry.h"
#include "data/settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bordro::app {

namespace {

// column is both the widget's object name and the key used in row_, edits_, lookups_ and the
// stored value map.
struct FieldSpec {
    const char* column;
    const char* label;
    int width;  // text width; 0 for a date, -1 for a number, -2 for a lookup
};

// The editor's fields in its order (two columns of the form).
const FieldSpec kLeft[] = {
    {"ADI", "Adı", 25},          {"SOYADI", "Soyadı", 25},           {"TCKNO", "T.C.Kimlik No", 11},
    {"EMSNO", "Emekli Sicil No", 15}, {"BABA", "Baba Adı", 15},       {"ANA", "Ana Adı", 15},
    {"DYER", "Doğum Yeri", 20},  {"DTAR", "Doğum Tarihi", 0},        {"CINS", "Cinsiyeti", -2},
    {"ILKOD", "İli", -2},        {"ILCEKOD", "İlçesi", -2},          {"ADRES", "İkametgah Adresi", 40},
    {"OGRDUR", "Öğrenim Durumu", -2}, {"GKUR", "Geldiği Kurum", 25},  {"KGT", "İşe Gir.Tar (Kıdem)", 0},
    {"TERTAR", "Terfi Tarihi", 0},
};
// "Gün" labels two fields, but they are told apart by their columns, FHGUN and IHGUN.
const FieldSpec kRight[] = {
    {"TEL1", "İş Telefonu", 15},       {"TEL2", "Ev Telefonu", 15},          {"BHN", "Banka Hesap No", 26},
    {"INO", "IBAN No", 30},            {"MBKOD", "Banka Dosya Aktar", -2},   {"SSN", "İl Sicil No", 15},
    {"PERNO", "Personel No", 15},      {"ISN", "Sendika Üye No", 15},        {"KSN", "Kurum Sicil No", 15},
    {"VERNO", "Vergi Numarası", 15},   {"CKOD", "Muhasebe Cari Kodu", -1},   {"FHAY", "Fiili Hiz.Zam.Sür. Ay", 2},
    {"FHGUN", "Gün", 2},               {"FHTUT", "Fiili Hiz.Zam.Tutarı", -1}, {"IHAY", "İtibari Hiz.Zam.Sür. Ay", 2},
    {"IHGUN", "Gün", 2},               {"IHTUT", "İtibari Hiz.Zam. Tutarı", -1},
};

// These three columns are parsed as dates in KAYIT, replacing their raw text in the value map.
const char* const kDateColumns[] = {"DTAR", "KGT", "TERTAR"};

// Any column other than DTAR and KGT is labelled as the promotion date. This holds because only
// the kDateColumns are passed here.
QString dateLabel(const QString& column) {
    if (column == QLatin1String("DTAR")) return QStringLiteral("Doğum Tarihi");
    if (column == QLatin1String("KGT")) return QStringLiteral("İşe Giriş Tarihi");
    return QStringLiteral("Terfi Tarihi");
}

}  // namespace

// Add forces PKAYNO_ to 0 whatever number is passed, and storeRegistryRow later receives that 0.
TFRMSICBIL::TFRMSICBIL(const WindowContext& context, Mode mode, int PKAYNO, QWidget* parent)
    : QDialog(parent), context_(context), mode_(mode), PKAYNO_(mode == Add ? 0 : PKAYNO) {
    setObjectName(QStringLiteral("TFRMSICBIL"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(900, 560);
    // Widgets are built before the row is read, so loadRow finds every field. In Add mode row_
    // stays empty and loadRow clears everything. A missing row in Change mode throws out of the
    // constructor.
    buildWindow();
    if (mode_ == Change) {
        row_ = data::readRegistryRow(*context_.session, PKAYNO_);
        if (row_.isEmpty())
            throw data::DataError(QStringLiteral("DİKKAT! Sicil kaydı bulunamadı (Kayıt No: %1).").arg(PKAYNO_));
    }
    loadRow();
}

void TFRMSICBIL::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto addColumn = [&](const FieldSpec* begin, const FieldSpec* end) {
        auto* group = new QGroupBox(this);
        auto* form = new QFormLayout(group);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (const FieldSpec* f = begin; f != end; ++f) {
            const QString column = QString::fromLatin1(f->column);
            QWidget* widget = nullptr;
            // Width -2 makes a combo box. Width 0 makes a date edit with a placeholder and at most
            // 10 characters. Width -1 makes an edit with no length limit, and a positive width is
            // the edit's maximum length.
            if (f->width == -2) {
                auto* box = new QComboBox(group);
                box->setObjectName(column);
                lookups_.insert(column, box);
                widget = box;
            } else {
                auto* edit = new QLineEdit(group);
                edit->setObjectName(column);
                if (f->width > 0) edit->setMaxLength(f->width);
                if (f->width == 0) {
                    edit->setPlaceholderText(QStringLiteral("GG.AA.YYYY"));
                    edit->setMaxLength(10);
                }
                edits_.insert(column, edit);
                widget = edit;
            }
            // The KGT row also carries the seniority label, which updateSeniority refreshes on
            // every text change.
            if (column == QLatin1String("KGT")) {
                auto* line = new QHBoxLayout;
                line->addWidget(widget, 1);
                line->addWidget(new QLabel(QStringLiteral("Kıd.Yılı"), group));
                seniority_ = new QLabel(group);
                seniority_->setObjectName(QStringLiteral("KIDYILI"));
                seniority_->setMinimumWidth(30);
                seniority_->setFrameShape(QFrame::StyledPanel);
                line->addWidget(seniority_);
                form->addRow(QStringLiteral(" %1 ").arg(QString::fromUtf8(f->label)), line);
            } else {
                form->addRow(QStringLiteral(" %1 ").arg(QString::fromUtf8(f->label)), widget);
            }
        }
        columns->addWidget(group);
        return form;
    };
    QFormLayout* left = addColumn(std::begin(kLeft), std::end(kLeft));
    addColumn(std::begin(kRight), std::end(kRight));
    recordNo_ = new QLabel(this);
    recordNo_->setObjectName(QStringLiteral("PKAYNO"));
    // The record number is not a column in the tables, so its row is inserted at the top of the
    // left form after generation.
    left->insertRow(0, QStringLiteral(" Kayıt No "), recordNo_);

    // A name missing from lookups_ would give a null pointer here. These keys must match FieldSpec
    // entries with width -2.
    auto* cins = lookups_.value("CINS");
    // Each combo starts with an empty item holding an invalid QVariant. selectCode falls back to
    // it, and KAYIT stores that invalid value for an unchosen lookup.
    cins->addItem(QString(), QVariant());
    cins->addItem(QStringLiteral("Erkek"), QStringLiteral("E"));
    cins->addItem(QStringLiteral("Kadın"), QStringLiteral("K"));
    auto* bank = lookups_.value("MBKOD");
    bank->addItem(QString(), QVariant());
    bank->addItem(QStringLiteral("Evet"), QStringLiteral("E"));
    bank->addItem(QStringLiteral("Hayır"), QStringLiteral("H"));
    auto* il = lookups_.value("ILKOD");
    il->addItem(QString(), QVariant());
    for (const data::CodeText& p : data::provinces(*context_.session)) il->addItem(p.text, p.code);
    auto* education = lookups_.value("OGRDUR");
    education->addItem(QString(), QVariant());
    for (const data::CodeText& e : data::educationLevels(*context_.session)) education->addItem(e.text, e.code);
    lookups_.value("ILCEKOD")->addItem(QString(), QVariant());
    // The district chosen before the change is remembered, the list is refilled for the new
    // province, and the district is selected again by code. When the new list lacks that code, the
    // empty item is chosen. The empty province item gives 0, leaving only the empty district.
    connect(il, &QComboBox::currentIndexChanged, this, [this, il] {
        const QVariant chosen = lookups_.value("ILCEKOD")->currentData();
        fillDistricts(il->currentData().isValid() ? il->currentData().toInt() : 0);
        selectCode(lookups_.value("ILCEKOD"), chosen);
    });
    connect(edits_.value("KGT"), &QLineEdit::textChanged, this, &TFRMSICBIL::updateSeniority);

    auto* buttons = new QHBoxLayout;
    query_ = new QPushButton(QStringLiteral("NVI"), this);
    query_->setToolTip(QStringLiteral("Kimlik bilgilerini sorgula"));
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    buttons->addWidget(query_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(query_, &QPushButton::clicked, this, &TFRMSICBIL::NVISORGULA);
    connect(save_, &QPushButton::clicked, this, &TFRMSICBIL::KAYIT);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRMSICBIL::fillDistricts(int ILKOD) {
    QComboBox* box = lookups_.value("ILCEKOD");
    // Signals are blocked while the district box is cleared and refilled, so these intermediate
    // states emit no currentIndexChanged.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QString(), QVariant());
    if (ILKOD == 0) return;
    for (const data::CodeText& d : data::districts(*context_.session, ILKOD)) box->addItem(d.text, d.code);
}

// Index 0, the empty item, is the default. Items from 1 are compared as text against the trimmed
// code, so code 34 matches item data "34". If several items match, the last one wins. A null,
// invalid or blank code selects the empty item.
void TFRMSICBIL::selectCode(QComboBox* box, const QVariant& code) {
    int index = 0;
    if (code.isValid() && !code.isNull() && !code.toString().trimmed().isEmpty()) {
        for (int i = 1; i < box->count(); ++i)
            if (box->itemData(i).toString() == code.toString().trimmed()) index = i;
    }
    box->setCurrentIndex(index);
}

void TFRMSICBIL::loadRow() {
    recordNo_->setText(mode_ == Add ? QString() : integerText(PKAYNO_, false));
    // Each edit is filled from row_ under its column name. An absent column gives an invalid
    // QVariant and clears the field. Dates go through dateText, Currency through amountText, and
    // anything else through toString.
    for (auto it = edits_.begin(); it != edits_.end(); ++it) {
        const QVariant v = row_.value(it.key());
        if (v.isNull() || !v.isValid()) {
            it.value()->clear();
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            it.value()->setText(registry::dateText(v.toDate()));
        } else if (v.metaType() == QMetaType::fromType<Currency>()) {
            it.value()->setText(amountText(v.value<Currency>()));
        } else {
            it.value()->setText(v.toString());
        }
    }
    selectCode(lookups_.value("CINS"), row_.value("CINS"));
    selectCode(lookups_.value("MBKOD"), row_.value("MBKOD"));
    selectCode(lookups_.value("OGRDUR"), row_.value("OGRDUR"));
    // Selecting the province fires its currentIndexChanged handler, which refills the districts.
    // The explicit fillDistricts covers a province index that did not change and so emitted
    // nothing. For the empty item, currentData converts to 0 and leaves only the empty district.
    selectCode(lookups_.value("ILKOD"), row_.value("ILKOD"));
    fillDistricts(lookups_.value("ILKOD")->currentData().toInt());
    selectCode(lookups_.value("ILCEKOD"), row_.value("ILCEKOD"));
    // setText on KGT only emits textChanged when the text differs, so the label is refreshed
    // explicitly here.
    updateSeniority();
}

void TFRMSICBIL::updateSeniority() {
    bool ok = true;
    // Text that gives no date leaves the seniority label empty.
    const std::optional<QDate> kgt = registry::parseTypedDate(edits_.value("KGT")->text(), ok);
    seniority_->setText(kgt ? data::seniorityYearsText(*kgt, context_.today) : QString());
}

QString TFRMSICBIL::seniorityText() const { return seniority_->text(); }

// Only Change mode compares. The warning appears when the years derived from the stored KGT differ
// from the seniority on the payroll card. The years text is converted with toInt, so non-numeric
// text compares as 0.
void TFRMSICBIL::checkSeniority() {
    if (mode_ != Change) return;
    const QDate kgt = row_.value("KGT").toDate();
    if (!kgt.isValid()) return;
    try {
        const std::optional<int> kidem = data::cardSeniority(*context_.session, PKAYNO_);
        if (!kidem) return;  // a person without a payroll card has no seniority to compare
        if (data::seniorityYearsText(kgt, context_.today).toInt() != *kidem)
            context_.asker->inform(this, kSeniorityWarning);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

// Always returns false, so each validation in KAYIT can return refuse(...) directly.
bool TFRMSICBIL::refuse(const QString& message, QWidget* focus) {
    context_.asker->inform(this, message);
    if (focus) focus->setFocus();
    return false;
}

// Checks run in this order: name, surname, a valid TCKNO, then a non-empty EMSNO. The first
// failure stops the save and moves focus to its field.
bool TFRMSICBIL::KAYIT() {
    auto text = [&](const char* column) { return edits_.value(column)->text().trimmed(); };
    if (text("ADI").isEmpty()) return refuse(QStringLiteral("DİKKAT!! Adı Giriniz"), edits_.value("ADI"));
    if (text("SOYADI").isEmpty()) return refuse(QStringLiteral("DİKKAT!! Soyadı Giriniz"), edits_.value("SOYADI"));
    const data::IdentityNumberCheck tc = data::checkIdentityNumber(text("TCKNO"));
    if (tc != data::IdentityNumberCheck::Valid) return refuse(data::identityNumberMessage(tc), edits_.value("TCKNO"));
    if (text("EMSNO").isEmpty())
        return refuse(QStringLiteral("DİKKAT!! Emekli Sicil Numarasını Giriniz"), edits_.value("EMSNO"));

    QVariantMap values;
    // Every edit first goes in as trimmed text. The date, CKOD and amount columns then overwrite
    // their entries under the same key with typed values.
    for (auto it = edits_.begin(); it != edits_.end(); ++it) values.insert(it.key(), it.value()->text().trimmed());
    for (const char* column : kDateColumns) {
        bool ok = true;
        const std::optional<QDate> date = registry::parseTypedDate(text(column), ok);
        // ok false refuses the save. Text that parses to no date stores a null QVariant in place
        // of the text.
        if (!ok)
            return refuse(QStringLiteral("DİKKAT!! %1 geçersiz: \"%2\". Tarihi GG.AA.YYYY biçiminde giriniz.")
                              .arg(dateLabel(column), text(column)),
                          edits_.value(column));
        values.insert(column, date ? QVariant(*date) : QVariant());
    }
    if (!text("CKOD").isEmpty()) {
        bool ok = false;
        const int code = text("CKOD").toInt(&ok);
        // Values outside 0..32767 are refused: "40000" fails, "0" passes. An empty CKOD keeps the
        // empty text from the loop above.
        if (!ok || code < 0 || code > 32767)
            return refuse(QStringLiteral("DİKKAT!! Muhasebe Cari Kodu 0 ile 32767 arasında bir sayı olmalıdır."),
                          edits_.value("CKOD"));
        values.insert("CKOD", code);
    }
    for (const char* column : {"FHTUT", "IHTUT"}) {
        // An empty amount keeps its empty text. Otherwise the value must parse, and the parser's
        // error text is appended to the refusal.
        if (text(column).isEmpty()) continue;
        const auto amount = readAmountText(text(column));
        if (!amount)
            return refuse(QStringLiteral("DİKKAT!! Hizmet zammı tutarı bir sayı olmalıdır. %1")
                              .arg(QString::fromStdString(amount.error)),
                          edits_.value(column));
        values.insert(column, QVariant::fromValue(*amount.value));
    }
    // Lookups store their combo item data, which is the code, or an invalid QVariant for the empty
    // item.
    for (auto it = lookups_.begin(); it != lookups_.end(); ++it) values.insert(it.key(), it.value()->currentData());

    // The audit kind is 'Y' for an added row and 'D' for a changed one.
    const QChar kind = mode_ == Add ? QLatin1Char('Y') : QLatin1Char('D');
    try {
        // storeRegistryRow returns the record number into PKAYNO_. The callback receives the
        // number, so an added row's audit entry carries its new number.
        PKAYNO_ = data::storeRegistryRow(*context_.session, PKAYNO_, values, [&](int number) {
            data::AuditEntry entry;
            entry.section = QStringLiteral("SICBIL");
            entry.kind = kind;
            entry.record1 = number;
            entry.description = QStringLiteral("TCK NO: ") + text("TCKNO") + QStringLiteral("ADI: ") + text("ADI") +
                                QLatin1Char(' ') + text("SOYADI");
            registry::writeAuditRow(context_, entry);
        });
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    // The dialog is accepted only after a successful store. On a DataError it stays open with the
    // typed values intact.
    accept();
    return true;
}

// The login is read first. An empty user name means the session has no query rights, and nothing
// else is checked.
void TFRMSICBIL::NVISORGULA() {
    data::IdentityServiceLogin login;
    try {
        login = data::identityServiceLogin(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    if (login.user.isEmpty()) {
        context_.asker->inform(this, QStringLiteral("Dikkat! NVI Giriş yetkiniz Yoktur."));
        return;
    }
    QLineEdit* tcEdit = edits_.value("TCKNO");
    const QString number = tcEdit->text().trimmed();
    if (number.isEmpty()) {
        refuse(QStringLiteral("Dikkat! TC Kimlik Numarası Girmelisiniz."), tcEdit);
        return;
    }
    // Length and check digits get separate messages; the check-digit test runs only on
    // 11-character input.
    if (number.size() != 11) {
        refuse(QStringLiteral("Dikkat! TC Kimlik Numarası Hatalı"), tcEdit);
        return;
    }
    if (data::checkIdentityNumber(number) != data::IdentityNumberCheck::Valid) {
        refuse(QStringLiteral("Dikkat! TC Kimlik Numarası Hatalı: kontrol haneleri tutmuyor."), tcEdit);
        return;
    }
    // Settings may be absent. A blank NVIYOL falls back to the program's folder, and a blank
    // NVIPROGRAM falls back to kIdentityProgramName.
    QString folder = context_.settings ? context_.settings->value(QStringLiteral("NVIYOL")).trimmed() : QString();
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    QString program = context_.settings ? context_.settings->value(QStringLiteral("NVIPROGRAM")).trimmed() : QString();
    if (program.isEmpty()) program = registry::kIdentityProgramName;

    const registry::IdentityQueryOutcome outcome = registry::runIdentityQuery(this, folder, program, login, number);
    // Cancelled returns silently and Message shows its text. Any other state shows the answer for
    // confirmation.
    if (outcome.state == registry::IdentityQueryOutcome::State::Cancelled) return;
    if (outcome.state == registry::IdentityQueryOutcome::State::Message) {
        context_.asker->inform(this, outcome.message);
        return;
    }
    TFRMNONAY confirm(outcome.answer, this);
    // The fields change only when the answer is accepted; declining leaves the form as typed.
    if (confirm.exec() == QDialog::Accepted) copyAnswer(outcome.answer);
}

void TFRMSICBIL::copyAnswer(const data::IdentityAnswer& a) {
    edits_.value("TCKNO")->setText(a.TCKNO);
    edits_.value("ADI")->setText(a.ADI);
    edits_.value("SOYADI")->setText(a.SOYADI);
    edits_.value("BABA")->setText(a.BABA);
    edits_.value("ANA")->setText(a.ANA);
    edits_.value("DTAR")->setText(registry::dateText(a.DTAR));
    edits_.value("DYER")->setText(a.DYER);
    bool ok = false;
    // A non-numeric ILCEKODU leaves both the province and district combos unchanged. So does a
    // district whose province is not found.
    const int district = a.ILCEKODU.toInt(&ok);
    if (ok) {
        // The district list follows the province: the district's own province is chosen first.
        try {
            if (const std::optional<int> province = data::provinceOfDistrict(*context_.session, district)) {
                // Selecting the province fires its handler, which refills the district list before
                // the district is selected. If that province was already chosen, its districts are
                // already listed.
                selectCode(lookups_.value("ILKOD"), *province);
                selectCode(lookups_.value("ILCEKOD"), district);
            }
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    // Without an address from the service the typed address is kept.
    if (a.addressFound) edits_.value("ADRES")->setText(data::identityAnswerAddress(a));
}

}  // namespace bordro::app
