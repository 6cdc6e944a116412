/*
 * Shows the month's stored payroll summary for one unit or for all units in a dialog, in four
 * modes: 1 monthly, 2 special payrolls, 3 difference, 4 inflation difference. The constructor
 * normalises the opening, builds the panels and unit list, then computes once. HESAPLA reads the
 * stored month of the mode's kind, keeps only one person's rows when the opening names one, and
 * falls back to an all-zero month when reading fails. It then builds one report over that month.
 * fillPanels turns the report's totals into caption and amount lines: one panel in mode 2, three
 * otherwise. YAZDIR hands the held report to the printer.
 */
#include "app/payroll/tfrmmicmal.h"

#include "app/shell/numberfields.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "reports/preview.h"
#include "reports/specialsummary.h"
#include "reports/summaryreport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

namespace bordro::app {
namespace {

// The window's captions of the summary's lines where the window names a line otherwise than the
// paper (the same amount under both).
QString windowCaption(const QString& printed, bool special) {
    // Used for the regular summary. Captions not found here are shown as printed; for example "Yan
    // Ödeme Tutarı" shows as "Yan Ödeme", while "Net Maaş" would pass through unchanged.
    static const std::map<QString, QString> kMonthly = {
        {QStringLiteral("Taban Aylığı Tutarı"), QStringLiteral("Taban Aylığı")},
        {QStringLiteral("Kıdem Aylığı Tutarı"), QStringLiteral("Kıdem Aylığı")},
        {QStringLiteral("Yan Ödeme Tutarı"), QStringLiteral("Yan Ödeme")},
        {QStringLiteral("Fazla Mesai Tutarı"), QStringLiteral("Fazla Mesai")},
        {QStringLiteral("Aile Yardımı Tutarı"), QStringLiteral("Aile Yardımı")},
        {QStringLiteral("% 100 Artış (Memur)"), QStringLiteral("%100 Artış (Memur)")},
        {QStringLiteral("% 100 Artış (Devlet)"), QStringLiteral("%100 Artış (Devlet)")},
        {QStringLiteral("Özel Hizmet Tazminatı"), QStringLiteral("Özel Hizmet Tazmianı")},
        {QStringLiteral("Ek Tazminat Tutarı"), QStringLiteral("Ek Tazminat")},
        {QStringLiteral("M.Y.O.İşv. His. (%11)"), QStringLiteral("M.Y.O.İşveren His. (%11)")},
        {QStringLiteral("G.S.S. İşv. His. (%7.5)"), QStringLiteral("G.S.S. İşveren His. (%7.5)")},
        {QStringLiteral("S.G.K. Kesintisi % 12"), QStringLiteral("S.G. Kes % 12")},
        {QStringLiteral("Gelir vergisi Tutarı"), QStringLiteral("Gelir Vergisi Tutarı")},
        {QStringLiteral("Damga Vergisi Tutarı"), QStringLiteral("Damga Vergisi")},
        {QStringLiteral("Emekli Keseneği (Memur)"), QStringLiteral("Emekli Kes. % 16")},
        {QStringLiteral("Emekli Keseneği (Devlet)"), QStringLiteral("Emekli Kes. % 20")},
        {QStringLiteral("Hizmet Borçlanması"), QStringLiteral("Borçlanma")},
        {QStringLiteral("Kira Kesintisi"), QStringLiteral("Lojman Kirası")},
        {QStringLiteral("S.G. Kesintisi % 12"), QStringLiteral("S.G. Kes % 12")},
        {QStringLiteral("% 100 Artış Tutarı"), QStringLiteral("%100 Artış")},
        {QStringLiteral("Kefalet Kesintisi Tutarı"), QStringLiteral("Kefalet")},
        {QStringLiteral("M.Y.O.Per. His. (%9)"), QStringLiteral("M.Y.O.Personel His. (%9)")},
        {QStringLiteral("G.S.S. Per. His. (%5)"), QStringLiteral("G.S.S. Personel His. (%5)")},
        {QStringLiteral("B.E.S. Tutarı"), QStringLiteral("B.E.S.Kesintisi")},
        {QStringLiteral("Açığa Alınan Personel Emaneti"), QStringLiteral("Açığa Alınan Kesintisi")},
    };
    // Used for the special summary. Some keys also appear in the monthly map with a different
    // window caption, so the same printed line can read differently in the two modes.
    static const std::map<QString, QString> kSpecial = {
        {QStringLiteral("Ek Gösterge Tutarı"), QStringLiteral("Ek Gösterge Toplamı")},
        {QStringLiteral("Özel Hizmet Tazminatı"), QStringLiteral("Ö.H.T.Tutarı")},
        {QStringLiteral("Gelir vergisi Tutarı"), QStringLiteral("Gelir Vergisi ")},
        {QStringLiteral("Damga Vergisi Tutarı"), QStringLiteral("Damga Vergisi")},
        {QStringLiteral("M.Y.O.İşv. His. (%11)"), QStringLiteral("M.Y.O.İşveren His. (%11)")},
        {QStringLiteral("G.S.S. İşv. His. (%7.5)"), QStringLiteral("G.S.S. İşveren His. (%7.5)")},
        {QStringLiteral("M.Y.O.Per. His. (%9)"), QStringLiteral("M.Y.O.Personel His. (%9)")},
        {QStringLiteral("G.S.S. Per. His. (%5)"), QStringLiteral("G.S.S. Personel His. (%5)")},
    };
    // The `special` flag picks the map; both maps are built once, on the first call.
    const auto& map = special ? kSpecial : kMonthly;
    const auto found = map.find(printed);
    return found == map.end() ? printed : found->second;
}

// Formats the third panel's rates with two decimals.
QString twoDecimals(double value) { return decimalText(value, 2, 2, true); }

}  // namespace

TFRMMICMAL::TFRMMICMAL(const WindowContext& context, const Opening& opening, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker), opening_(opening) {
    // An out-of-range mode falls back to the monthly summary. For example, mode 7 becomes 1 and
    // reads kind '1', so payrollKind and the panel layout only ever see 1 to 4.
    if (opening_.mode < 1 || opening_.mode > 4) opening_.mode = 1;
    if (opening_.mode != 1) opening_.person = 0;  // the one-person scope is the monthly window's
    setObjectName("TFRMMICMAL");
    setWindowTitle(kCaption);
    // Set before anything can print, so YAZDIR always has a printer to dereference.
    printer_ = reports::dialogPrinter();
    // buildWindow must run first: it creates units_ and period_, which fillUnits and HESAPLA use.
    buildWindow();
    // The unit list is filled with signals blocked, so choosing the opening unit does not compute;
    // the explicit HESAPLA below computes exactly once.
    fillUnits();
    HESAPLA();
    // A period without its legal rates: the officer is told, the window still opens.
    if (opening_.mode == 1 && month_ && month_->rates.KATSAYI == 0) asker_.inform(this, kRatesMissing);
}

TFRMMICMAL::~TFRMMICMAL() = default;

// Tall enough for the panels' lines without scrolling on a 1366×768 screen; they scroll in less.
QSize TFRMMICMAL::sizeHint() const { return QDialog::sizeHint().expandedTo(kPreferredSize).boundedTo(kPreferredSize); }

// Maps the mode to the stored payroll kind: mode 3 gives '2', mode 4 gives '8', and modes 1 or
// anything else give '1'.
QChar TFRMMICMAL::payrollKind() const {
    switch (opening_.mode) {
    // The special summary reads through readSpecialMonth, which takes no kind, so a null QChar is
    // returned; it only ends up in the fallback month.
    case 2: return {};
    case 3: return u'2';
    case 4: return u'8';
    default: return u'1';
    }
}

void TFRMMICMAL::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Birimi"), this));
    units_ = new QComboBox(this);
    units_->setObjectName("ComboBox1");
    units_->setMinimumWidth(260);
    header->addWidget(units_);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Maaş Dönemi :"), this));
    period_ = new QLabel(this);
    period_->setObjectName("Label1");
    header->addWidget(period_);
    header->addStretch(1);
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    connect(print, &QPushButton::clicked, this, &TFRMMICMAL::YAZDIR);
    header->addWidget(print);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(exit);
    outer->addLayout(header);

    auto* panels = new QHBoxLayout;
    // Mode 2 gets one untitled panel; the other modes get earnings, deductions and an untitled
    // third panel for the count and rates.
    const QStringList titles = opening_.mode == 2
                                   ? QStringList{QString()}
                                   : QStringList{QStringLiteral("HAKEDİŞLER"), QStringLiteral("KESİNTİLER"), QString()};
    for (int i = 0; i < titles.size(); ++i) {
        auto* group = new QGroupBox(titles[i], this);
        auto* layout = new QVBoxLayout(group);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* model = new RowsModel<SummaryLine>(
            {{QStringLiteral("Açıklama"), CellKind::Text, [](const SummaryLine& l) { return QVariant(l.caption); }, {}, {}},
             {QStringLiteral("Tutar"), CellKind::Amount, [](const SummaryLine& l) { return l.value; }, {}, {}}},
            this);
        QTableView* view = makeListView(group, QStringLiteral("Panel%1").arg(i + 1));
        view->setModel(model);
        view->horizontalHeader()->setVisible(false);
        view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setShowGrid(false);
        layout->addWidget(view);
        // Stretch factors 3, 3 and 2 make the rates panel narrower than the two amount panels.
        panels->addWidget(group, i == 2 ? 2 : 3);
        models_.push_back(model);
        views_.push_back(view);
    }
    if (opening_.mode == 2) panels->addStretch(3);  // the one panel half the window's width
    outer->addLayout(panels, 1);
    // Connected after the list is built; from here on, each change of unit recomputes the summary.
    connect(units_, &QComboBox::currentIndexChanged, this, [this] { HESAPLA(); });
}

void TFRMMICMAL::fillUnits() {
    // Without the blocker, clear() and each addItem would fire HESAPLA on a half-filled list.
    const QSignalBlocker block(units_);
    units_->clear();
    // Data 0 stands for all units: currentUnit returns it, and HESAPLA turns it into no unit
    // filter.
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        // Modes 1, 3, 4: the active regular units; mode 2: the active units of the special payrolls.
        for (const data::UnitCode& u : session().codeLists().units()) {
            if (u.AKTIF != QLatin1String("A")) continue;
            // A unit is skipped when "MTUR is N" equals "mode is 2". So mode 2 keeps only units
            // whose MTUR is not "N", and modes 1, 3 and 4 keep only MTUR "N" units. Inactive units
            // were already dropped above.
            if ((u.MTUR == QLatin1String("N")) == (opening_.mode == 2)) continue;
            units_->addItem(u.BIRIM, u.BKOD);
        }
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // An opening unit that is not listed (or 0) selects "TÜMÜ".
    const int at = units_->findData(opening_.unit);
    units_->setCurrentIndex(at < 0 ? 0 : at);
    // "Tek Kişi": the summary of the one person, the unit fixed.
    units_->setEnabled(opening_.person == 0);
}

bool TFRMMICMAL::chooseUnit(int BKOD) {
    const int at = units_->findData(BKOD);
    if (at < 0) return false;
    // Setting the index that is already current emits no change signal, so the summary is computed
    // directly here.
    if (at == units_->currentIndex()) HESAPLA();
    else units_->setCurrentIndex(at);  // recomputes
    return true;
}

int TFRMMICMAL::currentUnit() const { return units_->currentData().toInt(); }

void TFRMMICMAL::HESAPLA() {
    // QString::toInt yields 0 for text that is not a number.
    const int year = context_.run.workingYear.toInt();
    const int month = context_.run.month;
    // The period line reads "15", then the month's name, then the working year.
    period_->setText(QStringLiteral("15 %1 %2").arg(QString::fromUtf8(std::string(monthName(month))), context_.run.workingYear));
    // The report goes before the month it reads.
    summary_.reset();
    special_.reset();
    month_.reset();
    // Left empty for "TÜMÜ", so the readers take every unit.
    std::optional<int> unit;
    if (currentUnit() != 0) unit = currentUnit();
    try {
        auto read = std::make_unique<reports::StoredMonth>(
            opening_.mode == 2 ? reports::readSpecialMonth(session(), year, month, unit)
                               : reports::readStoredMonth(session(), year, month, unit, payrollKind()));
        // One-person scope: every row whose PKAYNO differs from the opening's person is dropped,
        // so the report built below sees only that person.
        if (opening_.person != 0)
            std::erase_if(read->persons,
                          [this](const reports::Row& row) { return row.integer("PKAYNO") != opening_.person; });
        month_ = std::move(read);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    } catch (const reports::ReportError& e) {
        asker_.error(this, e.message(), {});
    }
    // The fallback keeps the summary drawable: zero amounts and default rates, under the chosen
    // unit's name and the working period.
    if (!month_) {
        // Nothing read: every value 0, the header of the chosen unit.
        month_ = std::make_unique<reports::StoredMonth>();
        month_->kind = payrollKind();
        month_->special = opening_.mode == 2;
        month_->year = year;
        month_->month = month;
        month_->unit = unit;
        month_->unitName = units_->currentText();
    }
    // After HESAPLA exactly one of special_ and summary_ is set, and fillPanels and report()
    // branch on special_.
    if (opening_.mode == 2) special_ = std::make_unique<reports::SpecialSummary>(*month_);
    else summary_ = std::make_unique<reports::SummaryReport>(*month_);
    fillPanels();
}

void TFRMMICMAL::fillPanels() {
    // One vector per model, in panel order: one in mode 2, three otherwise.
    std::vector<std::vector<SummaryLine>> lines(models_.size());
    if (special_) {
        const reports::Row& t = special_->totals();
        std::vector<SummaryLine>& panel = lines[0];
        for (const auto& l : special_->earningLines())
            panel.push_back({windowCaption(l.caption, true), QVariant::fromValue(t.amount(l.field))});
        panel.push_back({QStringLiteral("Gelirler Toplamı"), QVariant::fromValue(t.amount("GELTOP")), true});
        for (const auto& l : special_->deductionLines())
            panel.push_back({windowCaption(l.caption, true), QVariant::fromValue(t.amount(l.field))});
        panel.push_back({QStringLiteral("Kesintiler Toplamı"), QVariant::fromValue(t.amount("KESTOP")), true});
        // The computed pay and the withheld amount are listed only when something is withheld;
        // otherwise only the net follows the totals.
        if (!t.amount("ACIKKES").isZero()) {
            panel.push_back({QStringLiteral("Hesaplanan Maaş"), QVariant::fromValue(t.amount("MAAS"))});
            panel.push_back({QStringLiteral("Açığa Alınan Kesintisi"), QVariant::fromValue(t.amount("ACIKKES"))});
        }
        panel.push_back({QStringLiteral("Net Maaş"), QVariant::fromValue(t.amount("NET")), true});
        panel.push_back({QStringLiteral("Personel Sayısı"), integerText(t.integer("SAY"))});
    } else {
        const reports::Row& t = summary_->totals();
        for (const auto& l : summary_->earningLines())
            lines[0].push_back({windowCaption(l.caption, false), QVariant::fromValue(t.amount(l.field))});
        lines[0].push_back({QStringLiteral("Gelirler Toplamı"), QVariant::fromValue(t.amount("GELTOP")), true});
        for (const auto& l : summary_->deductionLines())
            lines[1].push_back({windowCaption(l.caption, false), QVariant::fromValue(t.amount(l.field))});
        lines[1].push_back({QStringLiteral("Kesintiler Toplamı"), QVariant::fromValue(t.amount("KESTOP")), true});
        // The pay: the totals' difference with what is paid besides them, then less what is withheld.
        for (const auto& l : summary_->besidesLines()) {
            if (l.field == QLatin1String("ACIKKES"))
                lines[1].push_back({QStringLiteral("Hesaplanan Maaş"), QVariant::fromValue(t.amount("MAAS")), true});
            lines[1].push_back({windowCaption(l.caption, false), QVariant::fromValue(t.amount(l.field))});
        }
        lines[1].push_back({QStringLiteral("Net Ele Geçen"), QVariant::fromValue(t.amount("NET")), true});
        // After the fallback these are default-constructed rates; the constructor's warning checks
        // the same KATSAYI.
        const reports::PeriodRates& r = month_->rates;
        lines[2] = {
            {QStringLiteral("Personel Sayısı"), integerText(t.integer("SAY"))},
            {QStringLiteral("Emekli Kes. Topamı"), QVariant::fromValue(t.amount("EMKESTOP"))},
            {QStringLiteral("Katsayı"), rateText(r.KATSAYI, 6)},
            {QStringLiteral("Kıdem Ay.K."), twoDecimals(r.KAK)},
            {QStringLiteral("En.Y.M.G"), twoDecimals(r.EYMG)},
            {QStringLiteral("Çocuk Y.P"), twoDecimals(r.CYRDP1)},
            {QStringLiteral("Yan Öd. K."), twoDecimals(r.YOD)},
            {QStringLiteral("Taban A.K."), twoDecimals(r.TAK)},
            {QStringLiteral("Aile Y.P."), twoDecimals(r.AYRDP)},
        };
    }
    // Each vector is moved into the model with the same index, so panel(i) returns what was built
    // for lines[i].
    for (std::size_t i = 0; i < models_.size(); ++i) models_[i]->setRows(std::move(lines[i]));
}

// at() throws std::out_of_range for an index past the built panels, e.g. 1 in mode 2.
const std::vector<SummaryLine>& TFRMMICMAL::panel(int index) const { return models_.at(std::size_t(index))->rows(); }

// Compares the full button text exactly; the buttons here have no '&' mnemonic.
QPushButton* TFRMMICMAL::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Returns the special summary in mode 2 and the regular summary otherwise.
const reports::Report* TFRMMICMAL::report() const {
    if (special_) return special_.get();
    return summary_.get();
}

void TFRMMICMAL::YAZDIR() {
    const reports::Report* shown = report();
    // Returns quietly when no report is held.
    if (!shown) return;
    // The summary is always previewed; printing is done from the preview.
    try {
        reports::chooseAndPrint(*printer_, *shown, true, this);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Maaş icmali yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

}  // namespace bordro::app
