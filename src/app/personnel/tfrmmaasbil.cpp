/*
 * Shows one stored payroll row, read by key when the dialog is built, on two stacked pages: its
 * earning and deduction amounts as line edits, and its card values and rates as labels. The
 * "Değiştir" context action makes the amount fields editable. KAYIT parses the fields whose text
 * changed, writes them with data::updateStoredRow (with an audit stamp when the institution keeps
 * one) and makes them the new baseline, while IPTAL returns every field to that baseline. Each
 * field's "loaded" property holds the baseline text. Two computed labels, net paid and total child
 * aid, are recomputed on every field edit, and the payslip is read again from storage and printed
 * through printer_.
 */
#include "app/personnel/tfrmmaasbil.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "app/shell/formscroll.h"
#include "data/dataerror.h"
#include "reports/archive.h"
#include "reports/preview.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// The most a page of the window asks for; the name, the buttons and the frame take the rest of a
// 1366×768 screen.
constexpr int kPageHeight = 520;

// Pairs a stored column name with its form label; the arrays below give the fixed rows of each
// form in order.
struct Labelled {
    const char* column;
    const char* label;
};

const Labelled kEarnings[] = {
    {"AYTUT", "Aylık Tutar"},     {"EGOSTUT", "Ek Gösterge"},    {"TABAY", "Taban Aylık"},
    {"KIDAY", "Kıdem Aylığı"},    {"YANOD", "Yan Ödeme"},        {"OZHIZTAZ", "Özel Hiz.Taz."},
    {"EKODTUT", "Ek Ödeme"},      {"FAZMES", "Fazla Mesai"},     {"LOJTAZ", "Lojman Tazm."},
    {"EKTAZ", "Ek Tazminat"},     {"DILTAZ", "Dil Tazminatı"},   {"DIGTAZ", "Diğer Tazm."},
    {"AILEYRD", "Aile Yardımı"},  {"COCYRD", "Çocuk Yrd. (0-6)"}, {"COCYRD1", "Çocuk Yrd. (6+)"},
    {"ARTIS", "Artış"},           {"TERFAR", "Terfi Farkı"},
};
const Labelled kDeductions[] = {
    {"EMKESM", "Emekli Kes.(Memur)"}, {"EMKESD", "Emekli Kes.(Devlet)"}, {"GSSI", "G.S.S. (İşçi)"},
    {"GSSP", "G.S.S. (İşveren)"},     {"MYOI", "M.Y.O. (İşçi)"},         {"MYOP", "M.Y.O. (İşveren)"},
    {"VERMAT", "Vergi Matrahı"},      {"GELVER", "Gelir Vergisi"},       {"DAMVER", "Damga Vergisi"},
    {"VIADE", "Asgari Geçim İnd."},   {"INDIRIM", "İndirim"},            {"OZIN", "Özel Sigorta"},
    {"HIZBOR", "Hizmet Borçlanması"}, {"ICRA", "İcra"},                  {"KIRA", "Lojman Kirası"},
    {"PCEZA", "Para Cezası"},         {"SEN1", "Sendika 1"},             {"SEN2", "Sendika 2"},
    {"SEN3", "Sendika 3"},            {"KEFALET", "Kefalet"},            {"BES", "Bireysel Emeklilik"},
};
const Labelled kArchive[] = {
    {"DER", "Derece"},       {"KAD", "Kademe"},        {"GOS", "Gösterge"},   {"EGOS", "Ek Gösterge"},
    {"KIDEM", "Kıdem Yılı"}, {"MHAL", "Medeni Hali"},  {"ESI", "Eşi"},        {"COC1", "Çocuk 0-6"},
    {"COC2", "Çocuk 6+"},    {"YOP", "Yan Ödeme P."},  {"OHT", "Özel Hiz.%"}, {"EKOD", "Ek Ödeme P."},
    {"RAPOR", "Rapor Günü"}, {"KGUN", "Kıstel Gün"},   {"GSSTUR", "Sigorta Türü"},
};
const Labelled kRates[] = {{"KATSAYI", "Katsayı"}, {"YOD", "Yan Öd.Kat."}, {"TAK", "Taban Ayl.Kat."}, {"EYMG", "E.Y.M.G."}};

// Any column not matched above returns EYMG, so an entry in kRates with an unknown name would show
// the EYMG rate.
std::optional<double> rateOf(const data::StoredRates& rates, const char* column) {
    const QLatin1String c(column);
    if (c == QLatin1String("KATSAYI")) return rates.KATSAYI;
    if (c == QLatin1String("YOD")) return rates.YOD;
    if (c == QLatin1String("TAK")) return rates.TAK;
    return rates.EYMG;
}

// A typed amount ("1.234,56", "1234,56", "1234.56"); an empty field is zero. Nothing, with the
// reason in `refusal`, for a text that is not an amount.
std::optional<Currency> amountOf(const QString& text, QString* refusal = nullptr) {
    // A field that is empty or only spaces counts as zero, not as an error.
    if (text.trimmed().isEmpty()) return Currency();
    const auto reading = readAmountText(text);
    if (reading) return *reading.value;
    if (refusal) *refusal = QString::fromStdString(reading.error);
    return std::nullopt;
}

}  // namespace

TFRMMAASBIL::TFRMMAASBIL(const WindowContext& context, const data::StoredRowKey& key, QWidget* parent)
    : QDialog(parent), context_(context), key_(key) {
    setObjectName("TFRMMAASBIL");
    setWindowTitle(kCaption);
    // The printing call is kept in a member, and printPayslip calls through it.
    printer_ = [](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::printWithDialog(report, preview, parent);
    };
    try {
        // On a read error row_ stays empty, and the dialog is still built: empty fields, payslip
        // and change disabled, and the not-found notice shown after the error message.
        row_ = data::readStoredRow(*context_.session, key_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    build();
    resize(sizeHint());  // the pages at their height (the toolkit would start at two thirds of the screen)
    if (!row_) context_.asker->inform(this, QStringLiteral("DİKKAT! Bu döneme ait bordro kaydı bulunamadı."));
}

void TFRMMAASBIL::addValue(const QString& column, QFormLayout* form, const QString& label) {
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(column);
    // Every field starts read-only; setEditing switches all of them together.
    edit->setReadOnly(true);
    edit->setAlignment(kNumberAlignment);
    // A NULL amount shows an empty field.
    if (row_ && row_->amounts.contains(column)) edit->setText(amountText(row_->amounts.value(column)));
    // The text first shown becomes the baseline that KAYIT compares against and IPTAL restores.
    edit->setProperty("loaded", edit->text());
    form->addRow(label, edit);
    fields_.insert(column, edit);
}

void TFRMMAASBIL::build() {
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Adı Soyadı"), new QLabel(row_ ? row_->ADSOY : QString(), this));
    head->addRow(QStringLiteral("Emekli Sicil No"), new QLabel(row_ ? row_->EMSNO : QString(), this));
    head->addRow(QStringLiteral("Dönem"), new QLabel(QStringLiteral("%1 / %2").arg(key_.AY).arg(key_.YIL), this));
    layout->addLayout(head);

    pages_ = new QStackedWidget(this);
    auto* payPage = new QWidget(pages_);
    auto* payLayout = new QHBoxLayout(payPage);
    auto* earnings = new QGroupBox(QStringLiteral("HAKEDİŞ BİLGİLERİ"), payPage);
    auto* earnForm = new QFormLayout(earnings);
    for (const Labelled& l : kEarnings) addValue(l.column, earnForm, QString::fromUtf8(l.label));
    // Extra earnings: only those paid, captioned with the stored kind name, without gaps.
    for (int n = 1; n <= 10; ++n) {
        // An extra kind with a zero amount is skipped. With KAZ2 and KAZ5 paid, the form shows two
        // rows in that order, captioned from KAZA2 and KAZA5.
        if (!row_ || row_->amounts.value(QStringLiteral("KAZ%1").arg(n)).isZero()) continue;
        const QString caption = row_->captions.value(QStringLiteral("KAZA%1").arg(n));
        earningCaptions_ << caption;
        addValue(QStringLiteral("KAZ%1").arg(n), earnForm, caption);
    }
    addValue("GELTOP", earnForm, QStringLiteral("GELİR TOPLAMI"));
    // A label, not a field, so it is never editable or saved; refreshComputed fills it.
    auto* tcoc = new QLabel(this);
    tcoc->setObjectName("TCOCYRD");
    computed_.insert("TCOCYRD", tcoc);
    earnForm->addRow(QStringLiteral("Toplam Çocuk Yrd."), tcoc);
    payLayout->addWidget(earnings);

    auto* deductions = new QGroupBox(QStringLiteral("KESİNTİ BİLGİLERİ"), payPage);
    auto* dedForm = new QFormLayout(deductions);
    for (const Labelled& l : kDeductions) addValue(l.column, dedForm, QString::fromUtf8(l.label));
    for (int n = 1; n <= 5; ++n) {
        // The same for the five extra deductions, captioned from KESA1 to KESA5.
        if (!row_ || row_->amounts.value(QStringLiteral("KES%1").arg(n)).isZero()) continue;
        const QString caption = row_->captions.value(QStringLiteral("KESA%1").arg(n));
        deductionCaptions_ << caption;
        addValue(QStringLiteral("KES%1").arg(n), dedForm, caption);
    }
    addValue("KESTOP", dedForm, QStringLiteral("KESİNTİ TOPLAMI"));
    // MAAS and ACIKKES are the two fields that NET is computed from.
    addValue("MAAS", dedForm, QStringLiteral("Ödenecek Tutar"));
    addValue("ACIKKES", dedForm, QStringLiteral("Emanete Alınan"));
    auto* net = new QLabel(this);
    net->setObjectName("NET");
    computed_.insert("NET", net);
    dedForm->addRow(QStringLiteral("NET ÖDENEN"), net);
    payLayout->addWidget(deductions);
    // Both pages scroll when taller than a 1366×768 screen leaves room for (the deductions with
    // their extra kinds run to some thirty rows).
    pages_->addWidget(new FormScrollArea(payPage, kPageHeight, pages_));

    auto* cardPage = new QGroupBox(QStringLiteral("Maaş Bilgileri"), pages_);
    auto* cardForm = new QFormLayout(cardPage);
    for (const Labelled& l : kArchive) {
        // The archive values are shown as trimmed text and cannot be edited.
        auto* value = new QLabel(row_ ? row_->archive.value(l.column).toString().trimmed() : QString(), cardPage);
        value->setObjectName(QStringLiteral("A_") + l.column);
        cardForm->addRow(QString::fromUtf8(l.label), value);
    }
    for (const Labelled& l : kRates) {
        // Rates are shown only when the row has them; otherwise each rate label stays empty.
        const std::optional<double> rate = row_ && row_->rates ? rateOf(*row_->rates, l.column) : std::nullopt;
        auto* value = new QLabel(rate ? rateText(*rate, 7) : QString(), cardPage);
        value->setAlignment(kNumberAlignment);
        cardForm->addRow(QString::fromUtf8(l.label), value);
    }
    pages_->addWidget(new FormScrollArea(cardPage, kPageHeight, pages_));
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    switch_ = new QPushButton(QStringLiteral("Maaş Bilgileri"), this);
    payslip_ = new QPushButton(QStringLiteral("Maaş Fişi Yazdır"), this);
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    for (QPushButton* b : {switch_, payslip_, save_, cancel_, exit}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(switch_, &QPushButton::clicked, this, [this] {
        // The button's caption always names the page it will switch to.
        const bool toCard = pages_->currentIndex() == 0;
        pages_->setCurrentIndex(toCard ? 1 : 0);
        switch_->setText(toCard ? QStringLiteral("Bordro Bilgileri") : QStringLiteral("Maaş Bilgileri"));
    });
    connect(payslip_, &QPushButton::clicked, this, &TFRMMAASBIL::printPayslip);
    connect(save_, &QPushButton::clicked, this, &TFRMMAASBIL::KAYIT);
    connect(cancel_, &QPushButton::clicked, this, &TFRMMAASBIL::IPTAL);
    connect(exit, &QPushButton::clicked, this, [this] {
        // The exit button does nothing while editing, so the user has to save or cancel first.
        if (!editing_) accept();
    });

    setContextMenuPolicy(Qt::ActionsContextMenu);
    change_ = new QAction(QStringLiteral("Değiştir"), this);
    addAction(change_);
    connect(change_, &QAction::triggered, this, &TFRMMAASBIL::DEGISTIR);
    // Every field edit, including IPTAL's restore, recomputes the two computed labels.
    for (QLineEdit* e : fields_) connect(e, &QLineEdit::textChanged, this, &TFRMMAASBIL::refreshComputed);
    // Without a stored row there is nothing to print or change.
    payslip_->setEnabled(row_.has_value());
    change_->setEnabled(row_.has_value());
    setEditing(false);
    refreshComputed();
}

QString TFRMMAASBIL::shownValue(const QString& name) const {
    // Computed labels are looked up before fields; an unknown name gives an empty text.
    if (computed_.contains(name)) return computed_.value(name)->text();
    if (fields_.contains(name)) return fields_.value(name)->text();
    return {};
}

void TFRMMAASBIL::refreshComputed() {
    // Computed in amounts, so that the net is the exact difference of what the fields show.
    bool ok = true;
    auto value = [&](const char* column) {
        // A column with no field counts as zero. Text that cannot be read as an amount clears ok,
        // which stays cleared for the later calls.
        const std::optional<Currency> v = fields_.contains(column) ? amountOf(fields_.value(column)->text()) : Currency();
        ok = ok && v.has_value();
        return v.value_or(Currency());
    };
    // For example, MAAS 1500 and ACIKKES 200 give NET 1300. If any of the four fields cannot be
    // read, both labels are emptied, not only the one that uses it.
    const Currency net = value("MAAS") - value("ACIKKES");
    const Currency children = value("COCYRD") + value("COCYRD1");
    computed_.value("NET")->setText(ok ? amountText(net) : QString());
    computed_.value("TCOCYRD")->setText(ok ? amountText(children) : QString());
}

void TFRMMAASBIL::setEditing(bool on) {
    editing_ = on;
    for (QLineEdit* e : fields_) e->setReadOnly(!on);
    save_->setVisible(on);
    cancel_->setVisible(on);
    // The change action is available only while viewing a row that was read.
    change_->setEnabled(!on && row_.has_value());
}

void TFRMMAASBIL::DEGISTIR() {
    // Without a row, or while already editing, nothing happens.
    if (!row_ || editing_) return;
    setEditing(true);
}

void TFRMMAASBIL::KAYIT() {
    if (!editing_ || !row_) return;
    // The amounts typed, as amounts; only the fields whose text changed are taken.
    QMap<QString, Currency> corrected;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        QLineEdit* e = it.value();
        if (e->text() == e->property("loaded").toString()) continue;
        QString refusal;
        const std::optional<Currency> v = amountOf(e->text(), &refusal);
        // The first field that cannot be read stops the save: it gets focus, nothing is written,
        // and editing stays on.
        if (!v) {
            context_.asker->inform(this, QStringLiteral("DİKKAT! Geçerli bir tutar girmelisiniz. %1").arg(refusal));
            e->setFocus();
            return;
        }
        corrected.insert(it.key(), *v);
    }
    std::optional<data::AuditStamp> stamp;
    // The stamp uses the context's date with the current clock time.
    if (context_.run.institution.auditOn())
        stamp = data::AuditStamp{context_.user, QDateTime(context_.today, QTime::currentTime())};
    try {
        // Both the row as read and the corrected amounts are passed. On failure the typed texts
        // stay in the fields and editing stays on, so the user can retry or cancel.
        data::updateStoredRow(*context_.session, key_, *row_, corrected, stamp);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // row_ is brought in line with what was just stored.
    for (auto it = corrected.begin(); it != corrected.end(); ++it) row_->amounts.insert(it.key(), it.value());
    // The baseline moves to the texts now shown, so a later cancel returns to the saved values,
    // not the first ones.
    for (QLineEdit* e : fields_) e->setProperty("loaded", e->text());
    setEditing(false);
}

void TFRMMAASBIL::IPTAL() {
    // Setting the texts also fires textChanged, which recomputes the labels.
    for (QLineEdit* e : fields_) e->setText(e->property("loaded").toString());
    setEditing(false);
}

void TFRMMAASBIL::printPayslip() {
    // Printing is refused while editing, so the slip never differs from the unsaved fields.
    if (!row_ || editing_) return;
    // The payslip of the stored row as it is stored, whatever its payroll kind.
    try {
        // The slip is read again from storage by key, so after a save it shows the corrected
        // amounts.
        std::optional<reports::ArchivePayslipData> data = reports::readArchivePayslip(*context_.session, key_);
        if (!data) {
            context_.asker->inform(this, QStringLiteral("DİKKAT! Bu döneme ait bordro kaydı bulunamadı."));
            return;
        }
        const reports::ArchivePayslip slip(std::move(*data));
        // Preview is used when the institution's ONIZ is "E"; otherwise the report is printed
        // directly.
        printer_(slip, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        // Any other exception from building or printing the slip is shown as a plain notice with
        // its text.
        context_.asker->inform(this, QString::fromStdString(e.what()));
    }
}

}  // namespace bordro::app
