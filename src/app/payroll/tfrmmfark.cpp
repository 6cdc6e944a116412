#include "app/payroll/tfrmmfark.h"

#include "app/payroll/frozengrid.h"
#include "app/payroll/windowparts.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/period.h"
#include "core/rounding.h"
#include "data/dataerror.h"
#include "data/payrollstore.h"
#include "reports/differencesheet.h"
#include "reports/preview.h"
#include "reports/storedmonth.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace bordro::app {
namespace {

using payroll::DifferenceForm;
using Line = const data::DifferenceLine*;
using Column = GridColumn<Line>;

// The Turkish weekday name of a date; the calendar counts Sunday as day 1.
QString weekdayNameOf(const QDate& date) { return QString::fromUtf8(std::string(dayName(date.dayOfWeek() % 7 + 1))); }

QVariant money(Currency amount) { return QVariant::fromValue(amount); }

// The grid's columns: who the person is, the indicators the difference is computed from, and the
// computed amounts (the columns the run stores).
std::vector<Column> columnsOf(DifferenceForm form) {
    using R = payroll::DifferenceResult;
    std::vector<Column> columns;
    const auto column = [&columns](const QString& header, CellKind kind, std::function<QVariant(const Line&)> value) {
        Column c;
        c.header = header;
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
    };
    column(QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Line& l) { return QVariant(l->input.ADSOY); });
    column(QStringLiteral("Birim"), CellKind::Text, [](const Line& l) { return QVariant(l->input.BIRIM); });
    column(QStringLiteral("Görevi"), CellKind::Text, [](const Line& l) { return QVariant(l->input.UNVAN); });
    column(QStringLiteral("D/K"), CellKind::Text,
           [](const Line& l) { return QVariant(QStringLiteral("%1/%2").arg(l->input.DER).arg(l->input.KAD)); });
    column(QStringLiteral("Gösterge"), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.GOS); });
    column(QStringLiteral("Ek Gös."), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.EGOS); });
    column(QStringLiteral("Em. Gös."), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.MGOS); });
    column(QStringLiteral("Kıd. Yılı"), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.KIDEM); });
    column(QStringLiteral("Yan Öd. P."), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.YOP); });
    column(QStringLiteral("Öz.Hiz.%"), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.OHT); });
    column(QStringLiteral("Ek Öd.%"), CellKind::Number, [](const Line& l) { return QVariant(l->input.card.EKOD); });
    const auto amount = [&columns](const char* header, Currency R::*field) {
        Column c;
        c.header = QString::fromUtf8(header);
        c.kind = CellKind::Amount;
        c.value = [field](const Line& l) { return money(l->result.*field); };
        columns.push_back(std::move(c));
    };
    amount("Aylık Tutar", &R::AYTUT);
    amount("Ek Gös. Tutarı", &R::EGOSTUT);
    amount("Taban Aylığı", &R::TABAY);
    amount("Kıdem Aylığı", &R::KIDAY);
    amount("Yan Ödeme", &R::YANOD);
    amount("Aile Çocuk Yardımı", &R::AILECOC);
    amount("Özel Hiz. Tazminatı", &R::OZHIZTAZ);
    amount("Ek Ödeme", &R::EKODTUT);
    amount("Em.Kes.(D)", &R::EMKESD);
    amount("Em.Kes.(M)", &R::EMKESM);
    if (form == DifferenceForm::inflation) amount("GSS%12", &R::GSS12);
    amount("MYO (İşveren)", &R::MYOI);
    amount("MYO (Çalışan)", &R::MYOP);
    amount("GSS (İşveren)", &R::GSSI);
    amount("GSS (Çalışan)", &R::GSSP);
    amount("Tahakkuk Toplamı", &R::GELTOP);
    amount("Gelir Vergisi", &R::GELVER);
    amount("Damga Vergisi", &R::DAMVER);
    amount("Kesinti Toplamı", &R::KESTOP);
    if (form == DifferenceForm::inflation) amount("Geç Ödeme Farkı", &R::EKFARK);
    amount("Maaş Toplamı", &R::MAAS);
    amount("Emanete Alınan", &R::ACIKKES);
    amount("Net Ele Geçen", &R::NET);
    return columns;
}

// The page layout of the form's sheet, for the print dialog shown before the sheet exists.
reports::PageSetup sheetSetup(DifferenceForm form) {
    const reports::StoredMonth none;
    return reports::DifferenceSheet(none, form, {}).pageSetup();
}

}  // namespace

QString TFRMMFARK::windowName(DifferenceForm form) {
    return form == DifferenceForm::inflation ? QStringLiteral("TFRMMFARK1") : QStringLiteral("TFRMMFARK");
}

TFRMMFARK::TFRMMFARK(const WindowContext& context, DifferenceForm form, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker), form_(form) {
    setObjectName(windowName(form));
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    // The period: the working year and half-year (whose rates are the new ones) and the month of
    // today's date, in which the rows are stored.
    period_.year = context_.run.workingYear.toInt();
    period_.month = context_.today.month();
    period_.halfYear = context_.run.halfYear.isEmpty() ? QChar(halfYearOf(period_.month)) : context_.run.halfYear.at(0);
    options_.monthDays = 30;
    options_.differenceDays = inflation() ? 30 : 14;
    options_.pension = false;
    options_.insurance = false;
    options_.lateInterestPercent = 0;
    buildWindow();
    fillUnits();
    // The opening: the list of the preselected unit, and the missing rates said once. The window
    // opens whatever the rates; the differences are then computed from zeros.
    if (compute()) {
        if (run_.rates.currentMissing) asker_.inform(this, QString::fromUtf8(payroll::kCurrentRatesMissing));
        if (run_.rates.previousMissing) asker_.inform(this, QString::fromUtf8(payroll::kPreviousRatesMissing));
    }
}

TFRMMFARK::~TFRMMFARK() {
    // The helpers of the grid go first, while the grid they follow is whole.
    delete totals_;
    delete frozen_;
}

QSize TFRMMFARK::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

void TFRMMFARK::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    // The unit, the date line and the rate differences.
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Birim Adı"), this), 0, 0);
    units_ = new QComboBox(this);
    units_->setObjectName("ComboBox1");
    units_->setMinimumWidth(260);
    header->addWidget(units_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Tarih"), this), 1, 0);
    date_ = new QLabel(this);
    date_->setObjectName("TARIH");
    const QDate today = context_.today;
    if (inflation())
        date_->setText(QStringLiteral("%1/%2 %3 %4")
                           .arg(today.month())
                           .arg(monthNameOf(today.month()))
                           .arg(today.year())
                           .arg(weekdayNameOf(today)));
    else
        date_->setText(QStringLiteral("%1 %2 %3 %4")
                           .arg(today.day())
                           .arg(monthNameOf(today.month()))
                           .arg(today.year())
                           .arg(weekdayNameOf(today)));
    header->addWidget(date_, 1, 1);
    const QStringList rateCaptions = {QStringLiteral("Katsayı Farkı"), QStringLiteral("Yan.Ö.K.Farkı"),
                                      QStringLiteral("Kıd.A.K.Farkı"), QStringLiteral("Tab.A.K.Farkı")};
    for (int i = 0; i < rateCaptions.size(); ++i) {
        auto* value = new QLabel(this);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(new QLabel(QStringLiteral(" ") + rateCaptions[i], this), i % 2, 2 + (i / 2) * 2);
        header->addWidget(value, i % 2, 3 + (i / 2) * 2);
        rateLabels_ << qMakePair(rateCaptions[i], value);
    }
    header->setColumnStretch(6, 1);
    outer->addLayout(header);

    // The days, the interest and the ticks.
    auto* choices = new QHBoxLayout;
    auto dayField = [this, choices](const QString& caption, const QString& name, int days) {
        auto* label = new QLabel(caption, this);
        auto* field = new QLineEdit(QString::number(days), this);
        field->setObjectName(name);
        field->setAlignment(kNumberAlignment);
        field->setMaximumWidth(50);
        label->setBuddy(field);
        choices->addWidget(label);
        choices->addWidget(field);
        return field;
    };
    monthDays_ = dayField(QStringLiteral("&Ay Günü"), "Edit1", options_.monthDays);
    differenceDays_ = dayField(QStringLiteral("&Fark Günü"), "Edit2", options_.differenceDays);
    connect(monthDays_, &QLineEdit::editingFinished, this, [this] { takeDays(monthDays_, true); });
    connect(differenceDays_, &QLineEdit::editingFinished, this, [this] { takeDays(differenceDays_, false); });
    if (inflation()) {
        auto* label = new QLabel(QStringLiteral("Geç Ödeme F.%"), this);
        interest_ = new DecimalField(this, 2);
        interest_->setObjectName("Edit3");
        interest_->setAsker(&asker_);
        interest_->setValue(0);
        interest_->setMaximumWidth(70);
        label->setBuddy(interest_);
        choices->addWidget(label);
        choices->addWidget(interest_);
        connect(interest_, &NumberField::valueEdited, this, [this] { takeInterest(); });
    }
    pension_ = new QCheckBox(QStringLiteral("&Emekli Keseneği Hesapla"), this);
    pension_->setObjectName("CBOX1");
    insurance_ = new QCheckBox(QStringLiteral("&GSS Hesapla"), this);
    insurance_->setObjectName("cbox2");
    choices->addSpacing(12);
    choices->addWidget(pension_);
    choices->addWidget(insurance_);
    connect(pension_, &QCheckBox::toggled, this, [this](bool on) {
        options_.pension = on;
        HESAPLA();
    });
    connect(insurance_, &QCheckBox::toggled, this, [this](bool on) {
        options_.insurance = on;
        HESAPLA();
    });
    if (inflation()) {
        // "Ek Kazanç" changes no figure; like every tick it computes the list again.
        extra_ = new QCheckBox(QStringLiteral("Ek Ka&zanç"), this);
        extra_->setObjectName("CBOX3");
        choices->addWidget(extra_);
        connect(extra_, &QCheckBox::toggled, this, [this] { HESAPLA(); });
        auto* compute = new QPushButton(QStringLiteral("&Hesapla"), this);
        compute->setObjectName("SBHES");
        choices->addWidget(compute);
        connect(compute, &QPushButton::clicked, this, [this] {
            // The typed days and interest count, as when a field is left.
            if (takeDays(monthDays_, true) && takeDays(differenceDays_, false) && takeInterest()) HESAPLA();
        });
    }
    choices->addStretch();
    outer->addLayout(choices);

    // The persons with their computed differences, and the totals under them.
    model_ = new RowsModel<Line>(columnsOf(form_), this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setResizeContentsPrecision(200);
    frozen_ = new FrozenColumns(grid_, 1);
    outer->addWidget(grid_, 1);
    totals_ = new TotalsRow(grid_, 1, this);
    outer->addWidget(totals_);

    // The buttons.
    auto* buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const QString& caption, const QString& name, bool enabled) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setEnabled(enabled);
        if (!enabled) b->setToolTip(kNotYetAvailable);
        buttons->addWidget(b);
        return b;
    };
    connect(addButton(QStringLiteral("&Bordro Yazdır"), "SBBOR", true), &QPushButton::clicked, this,
            &TFRMMFARK::BORDROYAZ);
    // The cash window is opened by name; until it is built the button stays disabled.
    connect(addButton(QStringLiteral("&Nakit Yazdır"), "SBKES", windowAvailable("TFRMNAKIT")), &QPushButton::clicked,
            this, &TFRMMFARK::NAKIT);
    connect(addButton(QStringLiteral("Maaş İ&cmali"), "SBICM", windowAvailable("TFRMMICMAL")), &QPushButton::clicked,
            this, &TFRMMFARK::ICMAL);
    if (!inflation()) {
        // "Birleşik Nakit Yazdır" has no action.
        QPushButton* joint = addButton(QStringLiteral("Bi&rleşik Nakit Yazdır"), "SBKESICM", false);
        joint->setToolTip(QString());
    }
    buttons->addStretch();
    connect(addButton(QStringLiteral("Çı&kış"), "SBCIK", true), &QPushButton::clicked, this, &TFRMMFARK::closeWindow);
    outer->addLayout(buttons);

    connect(units_, &QComboBox::activated, this, [this](int) { HESAPLA(); });
    resize(kPreferredSize);
}

void TFRMMFARK::fillUnits() {
    units_->clear();
    units_->addItem(inflation() ? QStringLiteral("TÜMÜ") : QStringLiteral("Tümü"), 0);
    try {
        for (const data::DifferenceUnit& u : data::loadDifferenceUnits(session())) units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // The application's current unit, else "Tümü".
    const int preselected = units_->findData(context_.run.institution.MBKOD);
    units_->setCurrentIndex(preselected > 0 ? preselected : 0);
}

int TFRMMFARK::currentUnit() const { return units_->currentData().toInt(); }

bool TFRMMFARK::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    HESAPLA();
    return true;
}

void TFRMMFARK::HESAPLA() { compute(); }

bool TFRMMFARK::compute() {
    // The work runs under the busy cursor without handing control to the event loop: a click or
    // a shut-down request handled in the middle would act on a list or a store half done.
    try {
        BusyCursor cursor;
        run_ = data::computeDifference(session(), form_, period_, currentUnit(), options_);
    } catch (const data::DataError& e) {
        run_ = {};
        run_.form = form_;
        fillGrid();
        showRates();
        asker_.error(this, e.message(), e.detail());
        return false;
    }
    fillGrid();
    showRates();
    return true;
}

void TFRMMFARK::showRates() {
    const payroll::DifferenceRates& r = run_.rates;
    const QString values[] = {decimalText(r.dKATSAYI, 7), decimalText(r.dYOD, 7), app::rateText(r.current.KAK, 7),
                              app::rateText(r.dTAK, 7)};
    for (int i = 0; i < rateLabels_.size(); ++i) rateLabels_[i].second->setText(values[i]);
}

void TFRMMFARK::fillGrid() {
    std::vector<Line> rows;
    rows.reserve(run_.lines.size());
    for (const data::DifferenceLine& line : run_.lines) rows.push_back(&line);
    model_->setRows(std::move(rows));

    // The totals line: the sum of each amount column as its cells show it (to the kuruş), so that
    // the line always equals the sum of the rows above it.
    auto [texts, amounts] = columnTotals(columnsOf(form_), model_->rows());
    if (!texts.isEmpty()) texts[0] = QStringLiteral("TOPLAM (%1 kişi)").arg(model_->rowCount());
    totals_->setTexts(texts, amounts);

    // Every column as wide as its caption, its widest cell (of the first rows) and its total.
    fitted_ = fitColumnsWhenShown(*this, *grid_, *totals_, texts);
    frozen_->update();
}

void TFRMMFARK::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!fitted_) fillGrid();
}

bool TFRMMFARK::takeDays(QLineEdit* field, bool monthDays) {
    const int shown = monthDays ? options_.monthDays : options_.differenceDays;
    const QString typed = field->text().trimmed();
    if (typed == QString::number(shown)) return true;
    // The field shows its earlier value before the message, so that leaving it again while the
    // message is up finds nothing new.
    const auto refuse = [this, field, shown](const QString& message) {
        field->setText(QString::number(shown));
        asker_.inform(this, message);
        return false;
    };
    bool isNumber = false;
    const int days = typed.toInt(&isNumber);
    if (!isNumber) return refuse(kDaysNotNumber);
    payroll::DifferenceOptions candidate = options_;
    (monthDays ? candidate.monthDays : candidate.differenceDays) = days;
    if (const char* why = payroll::invalidDifferenceOptions(candidate); why && *why)
        return refuse(QString::fromUtf8(why));
    options_ = candidate;
    field->setText(QString::number(days));
    HESAPLA();
    return true;
}

bool TFRMMFARK::takeInterest() {
    if (!interest_) return true;
    // A typed text that is not a number is refused by the field itself.
    if (!interest_->commit()) return false;
    if (interest_->value() == options_.lateInterestPercent) return true;
    payroll::DifferenceOptions candidate = options_;
    candidate.lateInterestPercent = interest_->value();
    if (const char* why = payroll::invalidDifferenceOptions(candidate); why && *why) {
        interest_->setValue(options_.lateInterestPercent);
        asker_.inform(this, QString::fromUtf8(why));
        return false;
    }
    options_ = candidate;
    HESAPLA();
    return true;
}

void TFRMMFARK::BORDROYAZ() {
    // What is typed but not yet taken counts; a refused value stops here.
    if (!takeDays(monthDays_, true) || !takeDays(differenceDays_, false) || !takeInterest()) return;
    if (period_.month != 1 && period_.month != 7) asker_.inform(this, data::kNotDifferenceMonthMessage);
    // A later payroll of the kind in the unit's year (in any unit for "Tümü") may not be made again.
    if (!storeMonthAllowed(asker_, this, period_.month, [&] {
            return data::lastDifferenceMonth(session(), form_, period_.year, currentUnit());
        }))
        return;
    // A list without persons stores nothing (the rows stored before would stay and print).
    if (run_.lines.empty()) {
        asker_.inform(this, kNobodyListed);
        return;
    }
    // The printer before the store: cancelling the print dialog leaves the stored rows as they were.
    if (!printer_->choose(sheetSetup(form_), this)) return;
    // Every stored row is computed with the rates and cards of the moment of storing.
    if (!compute()) return;
    if (run_.lines.empty()) {
        asker_.inform(this, kNobodyListed);
        return;
    }
    data::DifferenceStoreRequest request;
    request.auditOn = context_.run.institution.auditOn();
    request.user = context_.user;
    try {
        BusyCursor cursor;
        data::storeDifference(session(), run_, request);
    } catch (const data::DataError& e) {
        // A refused person, a later payroll stored meanwhile, a concurrent store, a failure of the
        // database or the connection: the message names the person or the cause and says whether
        // anything was stored (nothing, except when the connection ended during the commit).
        asker_.error(this, e.message(), e.detail());
        return;
    }
    // The sheet of the rows as stored.
    try {
        std::optional<int> unit;
        if (currentUnit() != 0) unit = currentUnit();
        reports::StoredMonth month;
        {
            BusyCursor cursor;
            month = reports::readStoredMonth(session(), period_.year, period_.month, unit,
                                             QChar(payroll::payrollKindOf(form_)));
        }
        const reports::DifferenceSheet sheet(month, form_, reports::rateDifferencesOf(run_.rates));
        printer_->print(sheet, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        asker_.error(this, QStringLiteral("Fark bordrosu kaydedildi, ancak yazdırılamadı.") + "\n" + e.message(),
                     e.detail());
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Fark bordrosu kaydedildi, ancak yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

void TFRMMFARK::ICMAL() {
    WindowContext c = context_;
    c.parent = this;
    openWindow(c, {"TFRMMICMAL", {{"MODE", inflation() ? 4 : 3}, {"BKOD", currentUnit()}}, {}});
}

void TFRMMFARK::NAKIT() {
    WindowContext c = context_;
    c.parent = this;
    openWindow(c, {"TFRMNAKIT",
                   {{"MODE", inflation() ? 9 : 2},
                    {"AY", period_.month},
                    {"AYADI", monthNameOf(period_.month)},
                    {"BKOD", currentUnit()}},
                   {}});
}

QTableView* TFRMMFARK::totalsRow() const { return totals_->table(); }

QPushButton* TFRMMFARK::button(const QString& caption) const { return captionedButton(*this, caption); }

QString TFRMMFARK::dateText() const { return date_->text(); }

QString TFRMMFARK::rateText(const QString& caption) const {
    for (const auto& [c, label] : rateLabels_)
        if (c == caption) return label->text();
    return {};
}

void TFRMMFARK::closeWindow() { closeChildWindow(*this); }

}  // namespace bordro::app
