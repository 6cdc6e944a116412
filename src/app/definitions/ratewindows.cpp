/*
 * Provides two dialogs that edit one row of rates for a year and a half-year period, on the shared
 * base RatePeriodWindow. The base holds a four-digit year field, a period combo whose items map to
 * "1", "2" and "3", a map from column name to numeric line edit filled by addField, and row_, the
 * record of the period shown. Each subclass's openPeriod reads row_ and marks it Insert or Edit;
 * showRow copies row_ into the fields, and collect copies the fields back before a store. download
 * fetches values from the rate service when it is configured. TFRMKANTAN stores the legal rates on
 * Kayıt and Çıkış and can copy the previous period; TFRMVERTAN stores the tax rates on closing and
 * shows the lower bracket limits derived from the upper ones.
 */
#include "app/definitions/ratewindows.h"

#include "app/definitions/common.h"
#include "app/shell/asker.h"
#include "core/words.h"
#include "data/dataerror.h"
#include "data/ratefile.h"
#include "rateservice/rateclient.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace bordro::app {
namespace {

// Shown after an incomplete download in both dialogs.
const QString kConnectionFailed = QStringLiteral("Bağlantı hatası oluştu.");
const QString kNotConfigured =
    QStringLiteral("DİKKAT! Oran servisi tanımlanmamış; oranları elle giriniz. (Ayarlar: ORANSUNUCU, ORANPORT)");

// Both members point to string literals in the callers' initializer lists, so they stay valid for
// the program's run. label is UTF-8 and column is Latin-1.
struct Labelled {
    const char* column;
    const char* label;
};

// add is expected to be addField, so each edit made here is also registered in fields_ under its
// column and takes part in showRow and collect.
QGroupBox* group(QWidget* parent, const QString& title, std::initializer_list<Labelled> fields,
                 const std::function<QLineEdit*(QWidget*, const QString&)>& add) {
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    for (const Labelled& f : fields) form->addRow(QString::fromUtf8(f.label), add(box, QString::fromLatin1(f.column)));
    return box;
}

}  // namespace

// ---- The period both windows open ---------------------------------------------------------

RatePeriodWindow::RatePeriodWindow(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    year_ = new QLineEdit(this);
    year_->setObjectName("EDYIL");
    // Accepts at most four digits; unfilled positions show as "_" and are dropped from text().
    year_->setInputMask(QStringLiteral("0000;_"));
    year_->setMaximumWidth(70);
    periods_ = new QComboBox(this);
    periods_->setObjectName("CBDON");
    periods_->addItems({QStringLiteral("OCAK/HAZİRAN"), QStringLiteral("TEMMUZ/ARALIK"), QStringLiteral("ENFLASYON FARKI")});
    year_->setText(context.run.workingYear);
    const int half = context.run.halfYear.toInt();
    // halfYear 1..3 selects the matching item; any other value, including an empty one (toInt
    // gives 0), selects the first.
    periods_->setCurrentIndex(half >= 1 && half <= 3 ? half - 1 : 0);
    // Leaving the year field opens the year typed; passing through it without a change keeps the
    // row and what was typed into it.
    connect(year_, &QLineEdit::editingFinished, this, [this] {
        if (year() != row_.value("YIL").toString()) openPeriod();
    });
    // Choosing a period re-reads at once; field edits not yet stored are replaced by the stored
    // row of the new period.
    connect(periods_, &QComboBox::activated, this, [this] { openPeriod(); });
}

// Moves year_ and periods_ into a new bar widget, so each subclass calls this only once.
QWidget* RatePeriodWindow::periodBar() {
    auto* bar = new QWidget(this);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Yıl"), bar));
    l->addWidget(year_);
    l->addWidget(periods_);
    l->addStretch();
    return bar;
}

QLineEdit* RatePeriodWindow::addField(QWidget* parent, const QString& column) {
    // The column name is the key in fields_, so registering a column twice keeps only the last
    // edit for showRow and collect.
    QLineEdit* edit = definitions::numberEdit(parent, column);
    fields_.insert(column, edit);
    return edit;
}

void RatePeriodWindow::setPeriod(const QString& year, const QString& period) {
    year_->setText(year);
    const int p = period.toInt();
    // Same mapping as in the constructor: a period outside 1..3 selects the first item. Unlike the
    // year field, this always re-reads.
    periods_->setCurrentIndex(p >= 1 && p <= 3 ? p - 1 : 0);
    openPeriod();
}

QString RatePeriodWindow::year() const { return year_->text().trimmed(); }
// Item index 0..2 becomes "1".."3", the DON value of the row.
QString RatePeriodWindow::period() const { return QString::number(periods_->currentIndex() + 1); }

void RatePeriodWindow::showRow() {
    // A column that row_ lacks is shown from an invalid QVariant, as numberText renders it.
    for (auto it = fields_.begin(); it != fields_.end(); ++it) it.value()->setText(definitions::numberText(row_.value(it.key())));
}

void RatePeriodWindow::collect() {
    // Only registered columns are written; columns of row_ without a field, such as YIL, DON or
    // KAYNO, keep their values.
    for (auto it = fields_.begin(); it != fields_.end(); ++it) row_[it.key()] = definitions::numberValue(it.value()->text());
}

// Gives the row as it would be stored, without changing row_.
data::Record RatePeriodWindow::currentRow() const {
    data::Record r = row_;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) r[it.key()] = definitions::numberValue(it.value()->text());
    return r;
}

RatePeriodWindow::Download RatePeriodWindow::download(bool legal) {
    Download result;
    const rateservice::ServiceAddress address = rateservice::serviceAddress(context_.settings);
    // With no address, the user is told to enter the rates by hand and asked stays false, so
    // callers change nothing.
    if (!address.configured()) {
        context_.asker->inform(this, kNotConfigured);
        return result;
    }
    result.asked = true;
    // fetch runs on this thread, so the wait cursor stays until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const rateservice::Answer answer =
        rateservice::fetch(address, legal ? rateservice::Request::LegalRates : rateservice::Request::TaxRates, year(),
                           period());
    QApplication::restoreOverrideCursor();
    // Failures are logged with host and port; the user-facing message is left to the caller.
    if (!answer.complete) qInfo("rate service %s:%d: %s", qPrintable(address.host), address.port, qPrintable(answer.failure));
    // Values are passed on even when the answer is incomplete, and callers decide whether to use
    // them.
    result.values = answer.values;
    result.complete = answer.complete;
    return result;
}

// ---- TFRMKANTAN ----------------------------------------------------------------------------

TFRMKANTAN::TFRMKANTAN(const WindowContext& context, QWidget* parent) : RatePeriodWindow(context, parent) {
    setObjectName("TFRMKANTAN");
    setWindowTitle(QStringLiteral("KANUNİ ORANLAR"));
    // Forwards to addField so every edit that group creates is registered.
    auto add = [this](QWidget* p, const QString& c) { return addField(p, c); };
    QGroupBox* coefficients = group(this, QStringLiteral("Katsayılar"),
                                    {{"KATSAYI", "Katsayı"},
                                     {"YOD", "Yan Ödeme Katsayısı"},
                                     {"KAK", "Kıdem Aylığı Katsayısı"},
                                     {"TAK", "Taban Aylığı Katsayısı"},
                                     {"EYMG", "En Yüksek Memur Göst."},
                                     {"TAG", "Taban Aylığı Göstergesi"},
                                     {"BASKAN", "Başkan Göstergesi"}},
                                    add);
    QGroupBox* insurance = group(this, QStringLiteral("Sosyal Güvenlik Primi Oranları"),
                                 {{"EMKESM", "Emekli Keseneği (Memur)"},
                                  {"EMKESD", "Emekli Keseneği (Devlet)"},
                                  {"MYOI", "M.Y.O.İşveren"},
                                  {"MYOP", "M.Y.O.Personel"},
                                  {"GSSI", "G.S.S.İşveren"},
                                  {"GSSP", "G.S.S.Personel"},
                                  {"BES", "Bireysel Emeklilik Oranı"}},
                                 add);
    QGroupBox* extra = group(this, QStringLiteral("Emekli Keseneği Eki"),
                             {{"EGOSK", "1-Ek Gös. < 2200"},
                              {"EGOSB", "2-Ek Gös. > 2200"},
                              {"EGOSEB", "3-Ek Gös. > 3600"},
                              {"EGOS4", "4-Ek Gös. > 4800"},
                              {"EGOS5", "5-Ek Gös. > 6400"},
                              {"EGOS6", "6-Ek Gös. > 7600"},
                              {"EGOS7", "7-Ek Gös. > 8400"}},
                             add);
    QGroupBox* family = group(this, QStringLiteral("Aile Çocuk Yardımı"),
                              {{"AYRDP", "Aile Yardımı Puanı"},
                               {"CYRDP1", "Çocuk Yardımı (0-6 Yaş)"},
                               {"CYRDP2", "Çocuk Yardımı (6 Yaş Üzeri)"},
                               {"YEMEK", "Yemek Bedeli (Günlük)"}},
                              add);
    QGroupBox* other = group(this, QStringLiteral("Sakatlık ve Diğer Oranlar"),
                             {{"SAKDER1", "Sakatlık Derecesi 1"},
                              {"SAKDER2", "Sakatlık Derecesi 2"},
                              {"SAKDER3", "Sakatlık Derecesi 3"},
                              {"INDIRIM", "Vergi İndirimi"},
                              {"RPOR", "Rapor Oranı"},
                              {"SENDIKA", "Sendika Aidat Or.%"},
                              {"KEF", "Kefalet Oranı %"}},
                             add);
    update_ = definitions::plainButton(this, QStringLiteral("Güncelle"));
    auto* save = definitions::plainButton(this, QStringLiteral("Kayıt"));
    auto* exit = definitions::plainButton(this, QStringLiteral("Çıkış"));
    // Only a tooltip: the button stays enabled, and pressing it shows kNotConfigured through
    // download.
    if (!rateservice::serviceAddress(context.settings).configured()) update_->setToolTip(QStringLiteral("Oran servisi tanımlanmamış."));

    auto* grid = new QGridLayout;
    grid->addWidget(coefficients, 0, 0);
    grid->addWidget(insurance, 0, 1);
    grid->addWidget(extra, 0, 2);
    grid->addWidget(family, 1, 0);
    grid->addWidget(other, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update_);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(periodBar());
    layout->addLayout(grid);
    layout->addLayout(buttons);

    auto* copy = new QAction(QStringLiteral("Önceki Dönemden Aktar"), this);
    copy->setObjectName("AKTAR");
    addAction(copy);
    // Makes the copy action reachable from the window's right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &TFRMKANTAN::AKTAR);
    connect(update_, &QPushButton::clicked, this, &TFRMKANTAN::GUNCELLE);
    connect(save, &QPushButton::clicked, this, &TFRMKANTAN::KAYIT);
    // Çıkış stores and closes exactly like Kayıt; when storing fails, the window stays open.
    connect(exit, &QPushButton::clicked, this, &TFRMKANTAN::KAYIT);
    // Called here, not in the base constructor, because the fields must be registered first and a
    // virtual call from the base constructor would not reach this class.
    openPeriod();
}

void TFRMKANTAN::openPeriod() {
    try {
        row_ = data::readLegalRates(*context_.session, year(), period());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        // A failed read is treated as a period with no stored row.
        row_.clear();
    }
    // A row without KAYNO counts as not stored; the new row carries only YIL and DON, so its
    // fields show numberText of missing values.
    if (row_.value("KAYNO").isNull()) {
        row_ = data::Record{{"YIL", year()}, {"DON", period()}};
        state_ = RowState::Insert;
    } else {
        state_ = RowState::Edit;
    }
    showRow();
}

bool TFRMKANTAN::post() {
    collect();
    try {
        // The returned key is kept, so the next post of this period updates that row instead of
        // adding another.
        row_["KAYNO"] = data::storeLegalRates(*context_.session, row_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    state_ = RowState::Edit;
    return true;
}

void TFRMKANTAN::KAYIT() {
    if (post()) accept();
}

void TFRMKANTAN::AKTAR() {
    // The source is the period before the one shown, as previousRatePeriod computes it.
    const auto [sourceYear, sourcePeriod] = data::previousRatePeriod(year(), period());
    data::Record source;
    try {
        source = data::readLegalRates(*context_.session, sourceYear, sourcePeriod);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // Collected first so that columns not in the copy list keep what was typed.
    collect();
    // A source column that is null, for instance when the previous period has no row, is copied as
    // 0.0.
    for (const QString& c : data::copiedLegalRateColumns()) row_[c] = source.value(c).isNull() ? 0.0 : source.value(c).toDouble();
    showRow();
    // Stores at once; if that fails, post reports it and the copied values stay shown.
    post();
}

void TFRMKANTAN::GUNCELLE() {
    const Download d = download(true);
    if (!d.asked) return;
    collect();
    const QStringList& columns = data::legalRateServiceColumns();
    // Values map by position onto legalRateServiceColumns. Extra values are ignored, and a short
    // answer leaves the remaining columns as typed. Nothing is stored until Kayıt or Çıkış.
    for (size_t i = 0; i < d.values.size() && i < size_t(columns.size()); ++i) row_[columns[qsizetype(i)]] = d.values[i];
    showRow();
    // The values of a partial answer are already shown when the message appears.
    if (!d.complete) context_.asker->inform(this, kConnectionFailed);
}

// ---- TFRMVERTAN ----------------------------------------------------------------------------

TFRMVERTAN::TFRMVERTAN(const WindowContext& context, QWidget* parent) : RatePeriodWindow(context, parent) {
    setObjectName("TFRMVERTAN");
    setWindowTitle(QStringLiteral("VERGİ ORANLARI"));
    panel_ = new QWidget(this);
    panel_->setObjectName("PANEL");

    auto* brackets = new QGroupBox(QStringLiteral("Gelir Vergisi Dilimleri"), panel_);
    auto* b = new QGridLayout(brackets);
    b->addWidget(new QLabel(QStringLiteral("Alt Sınır"), brackets), 0, 1);
    b->addWidget(new QLabel(QStringLiteral("Üst Sınır"), brackets), 0, 2);
    b->addWidget(new QLabel(QStringLiteral("Vergi Oranı (%)"), brackets), 0, 3);
    // Builds four bracket rows, each with a lower-limit label, an upper-limit edit (UST1..UST4)
    // and a rate edit (OR1..OR4); the labels are not in fields_ and are never stored.
    for (int k = 1; k <= 4; ++k) {
        b->addWidget(new QLabel(QStringLiteral("%1. Dilim").arg(k), brackets), k, 0);
        lower_[k - 1] = new QLabel(brackets);
        lower_[k - 1]->setObjectName(QStringLiteral("ALT%1").arg(k));
        lower_[k - 1]->setFrameShape(QFrame::StyledPanel);
        lower_[k - 1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lower_[k - 1]->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        b->addWidget(lower_[k - 1], k, 1);
        QLineEdit* upper = addField(brackets, QStringLiteral("UST%1").arg(k));
        b->addWidget(upper, k, 2);
        b->addWidget(addField(brackets, QStringLiteral("OR%1").arg(k)), k, 3);
        // Only UST1..UST3 determine a following bracket's lower limit, so UST4 needs no
        // recalculation.
        if (k < 4) connect(upper, &QLineEdit::editingFinished, this, &TFRMVERTAN::showLowerLimits);
    }
    auto* stamp = new QFormLayout;
    stamp->addRow(QStringLiteral("Maaş Damga Vergisi (Binde)"), addField(panel_, "DVER"));

    auto add = [this](QWidget* p, const QString& c) { return addField(p, c); };
    QGroupBox* agi = group(panel_, QStringLiteral("Asgari Geçim İndirimi Oranları"),
                           {{"BEKOR", "Bekar"},
                            {"EV1OR", "Evli Kendisi"},
                            {"EV2OR", "Evli Eşi"},
                            {"COC1OR", "1. Çocuk"},
                            {"COC2OR", "2. Çocuk"},
                            {"COC3OR", "3. Çocuk"},
                            {"COC4OR", "4. Çocuk"},
                            {"COC5OR", "5. Çocuk"},
                            {"COC6OR", "Diğer Çocuk"},
                            {"AGIUST", "A.G.İ Üst Limit"},
                            {"ASUCR", "Asgari Ücret"},
                            {"BASKAN", "Başkan Ödeneği"},
                            {"ENCUMEN", "Encümen Otr.Ücr"},
                            {"MECLIS", "Meclis Otr.Ücreti"}},
                           add);
    auto* optionsBox = new QGroupBox(panel_);
    auto* o = new QFormLayout(optionsBox);
    const QStringList optionLabels = {QStringLiteral("Ek Kazanç Vergi Oranı"), QStringLiteral("Sözleşmeli Gelir Vergisi Oranı"),
                                      QStringLiteral("Encümen Meclis Vergisi Oranı"),
                                      QStringLiteral("Başkan Yardımcısı Vergi Oranı")};
    // The options bypass fields_: each combo writes its index, 0 or 1, straight into row_ when
    // chosen, so collect never touches these columns.
    for (int i = 0; i < kOptionColumns.size(); ++i) {
        auto* list = new QComboBox(optionsBox);
        list->setObjectName(kOptionColumns[i]);
        list->addItems({QStringLiteral("Vergi Matrahından"), QStringLiteral("1. Dilimden")});
        const QString column = kOptionColumns[i];
        connect(list, &QComboBox::activated, this, [this, column](int index) { row_[column] = index; });
        options_.insert(column, list);
        o->addRow(optionLabels[i], list);
    }
    update_ = definitions::plainButton(this, QStringLiteral("Oranları Güncelle"));
    auto* save = definitions::plainButton(this, QStringLiteral("Kayıt"));
    auto* exit = definitions::plainButton(this, QStringLiteral("Çıkış"));
    if (!rateservice::serviceAddress(context.settings).configured()) update_->setToolTip(QStringLiteral("Oran servisi tanımlanmamış."));

    auto* left = new QVBoxLayout;
    left->addWidget(brackets);
    left->addLayout(stamp);
    left->addWidget(optionsBox);
    left->addStretch();
    auto* columns = new QHBoxLayout(panel_);
    columns->addLayout(left);
    columns->addWidget(agi);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update_);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(periodBar());
    layout->addWidget(panel_);
    layout->addLayout(buttons);

    connect(update_, &QPushButton::clicked, this, &TFRMVERTAN::GUNCELLE);
    connect(save, &QPushButton::clicked, this, &TFRMVERTAN::KAYIT);
    connect(exit, &QPushButton::clicked, this, &TFRMVERTAN::CIKIS);
    // Without the change right nothing of the panel can be edited or pressed.
    const bool allowed = definitions::changeAllowed(context);
    // Çıkış stays enabled; reject then closes without storing because the panel is disabled.
    panel_->setEnabled(allowed);
    update_->setEnabled(allowed);
    save->setEnabled(allowed);
    openPeriod();
}

void TFRMVERTAN::openPeriod() {
    try {
        row_ = data::readTaxRates(*context_.session, year(), period());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        row_.clear();
    }
    // An empty read result, or a failed read, means the period has no stored row.
    if (row_.isEmpty()) {
        row_ = data::Record{{"YIL", year()}, {"DON", period()}};
        state_ = RowState::Insert;
    } else {
        state_ = RowState::Edit;
    }
    showRow();
    // The lower limits and options depend on values that showRow does not set, so they are
    // refreshed after it.
    showLowerLimits();
    showOptions();
}

void TFRMVERTAN::showLowerLimits() {
    // The first bracket always starts at 0.
    lower_[0]->setText(QString::fromStdString(NOKTALIHIZALA("0", 15)));
    for (int k = 1; k < 4; ++k) {
        const QVariant upper = definitions::numberValue(fields_.value(QStringLiteral("UST%1").arg(k))->text());
        // Each lower limit is the previous upper limit rounded plus one: UST1 110000 gives ALT2
        // 110001, and a blank UST1 gives 1.
        const qint64 next = qint64(std::llround(upper.isNull() ? 0.0 : upper.toDouble())) + 1;
        lower_[k]->setText(QString::fromStdString(NOKTALIHIZALA(std::to_string(next), 15)));
    }
}

void TFRMVERTAN::showOptions() {
    for (auto it = options_.begin(); it != options_.end(); ++it) {
        const QVariant v = row_.value(it.key());
        // A null option is -1. Any value other than 0 or 1 leaves the combo with no selection.
        const int index = v.isNull() ? -1 : v.toInt();
        it.value()->setCurrentIndex(index == 0 || index == 1 ? index : -1);
    }
}

// bracket is 1..4.
QString TFRMVERTAN::lowerLimit(int bracket) const { return lower_[bracket - 1]->text(); }

bool TFRMVERTAN::post() {
    collect();
    // The row is stored under the period shown, whatever YIL and DON it held before.
    row_["YIL"] = year();
    row_["DON"] = period();
    try {
        data::storeTaxRates(*context_.session, row_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    state_ = RowState::Edit;
    return true;
}

void TFRMVERTAN::KAYIT() {
    const QVariant first = definitions::numberValue(fields_.value("UST1")->text());
    // UST1 must be at least 1; otherwise the "Eksik Giriş" message is shown and nothing is stored.
    if (first.isNull() || first.toDouble() < 1) {
        context_.asker->inform(this, QStringLiteral("Dikkat!! Eksik Giriş."));
        return;
    }
    if (post()) {
        // Marks the row as stored, so a later reject does not store it again.
        stored_ = true;
        accept();
    }
}

void TFRMVERTAN::CIKIS() { reject(); }

// "Çıkış", Esc and the frame all close through here: closing stores the row of the period shown
// (without the change right there is nothing to store).
void TFRMVERTAN::reject() {
    // A failed store keeps the window open. Without the change right the panel is disabled and the
    // window closes without storing. After one successful close, stored_ skips storing.
    if (!stored_ && panel_->isEnabled() && !post()) return;
    stored_ = true;
    QDialog::reject();
}

void TFRMVERTAN::GUNCELLE() {
    const Download d = download(false);
    if (!d.asked) return;
    if (!d.complete) {
        // Nothing of a failed download is kept: the stored period is shown again.
        context_.asker->inform(this, kConnectionFailed);
        // The values typed before the download are replaced too, because the stored row is read
        // again.
        openPeriod();
        return;
    }
    // The service's columns replace those of the row; the others keep their values. Storing the
    // row replaces the period's stored row.
    collect();
    // Values map by position onto taxRateServiceColumns.
    const QStringList& columns = data::taxRateServiceColumns();
    for (size_t i = 0; i < d.values.size(); ++i) row_[columns[qsizetype(i)]] = d.values[i];
    row_["YIL"] = year();
    row_["DON"] = period();
    // Marks the downloaded row as new; it is stored only by Kayıt or on closing.
    state_ = RowState::Insert;
    showRow();
    showLowerLimits();
    // The downloaded upper limits and option indexes are shown through the same refresh as
    // openPeriod.
    showOptions();
}

}  // namespace bordro::app
