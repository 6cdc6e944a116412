#include "app/payroll/tfrmekbord.h"

#include "app/cash/accountinglink.h"
#include "app/payroll/frozengrid.h"
#include "app/payroll/windowparts.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/period.h"
#include "core/rounding.h"
#include "data/dataerror.h"
#include "data/payrollstore.h"
#include "reports/preview.h"
#include "reports/specialsheets.h"
#include "reports/storedmonth.h"

#include <QAbstractItemView>
#include <QApplication>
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
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace bordro::app {
namespace {

using payroll::SpecialKind;
using data::SpecialCardField;
using data::SpecialLine;
using data::SpecialMode;
using Column = GridColumn<int>;

QVariant money(Currency amount) { return QVariant::fromValue(amount); }

// The count and fee headings of a fee unit's grid.
std::pair<QString, QString> countAndFeeOf(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::council: return {QStringLiteral("Ay"), QStringLiteral("Ücreti")};
    case SpecialKind::mayorDeputy: return {QStringLiteral("Gün Say"), QStringLiteral("Gün.Ücreti")};
    default: return {QStringLiteral("Sayı"), QStringLiteral("Ücreti")};
    }
}

// Whether a unit's grid takes the civil-servant mark (a committee member who is a civil servant is
// paid half the fee).
bool takesMark(SpecialKind kind) { return kind == SpecialKind::committee || kind == SpecialKind::council2; }

// The page layout of the special sheets, for the print dialog shown before the sheet exists.
reports::PageSetup sheetSetup() {
    reports::StoredMonth none;
    none.special = true;
    none.unit = 0;
    none.unitKind = QStringLiteral("M");
    return reports::SpecialSheet(none).pageSetup();
}

// The sheet of the stored rows of the unit's month (TQRMVEKBOR for a civil-servant deputy unit,
// TQREKBOR otherwise) to the preview or the printer. Throws DataError or ReportError when the rows
// cannot be read or the sheet cannot be made.
void printStoredSheet(const data::Session& session, const data::SpecialPeriod& period, const data::SpecialUnit& unit,
                      reports::Printer& printer, bool preview, QWidget* parent) {
    reports::StoredMonth month;
    {
        BusyCursor cursor;
        month = reports::readSpecialMonth(session, period.year, period.month, unit.BKOD);
    }
    const reports::SpecialSheet sheet(month);
    printer.print(sheet, preview, parent);
}

}  // namespace

QString TFRMEKBORD::windowName(SpecialMode mode) { return QStringLiteral("TFRMEKBORD%1").arg(int(mode)); }

TFRMEKBORD::TFRMEKBORD(const WindowContext& context, SpecialMode mode, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker), mode_(mode) {
    setObjectName(windowName(mode));
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    // The period: the working year and half-year (whose rates and fees are paid) and the month of
    // today's date, in which the rows are stored.
    period_.year = context_.run.workingYear.toInt();
    period_.month = context_.today.month();
    period_.halfYear = context_.run.halfYear.isEmpty() ? QChar(halfYearOf(period_.month)) : context_.run.halfYear.at(0);
    options_.dayCount = 30;
    buildWindow();
    fillUnits();
    // The opening: the list of the first unit, and the missing rates said once. The window opens
    // whatever the rates; the amounts are then computed from zeros.
    compute(true);
}

TFRMEKBORD::~TFRMEKBORD() {
    // The helpers of the grid go first, while the grid they follow is whole.
    delete totals_;
    delete frozen_;
}

QSize TFRMEKBORD::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

void TFRMEKBORD::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    // The unit, the period and the day count.
    auto* header = new QGridLayout;
    auto* unitCaption = new QLabel(QStringLiteral("&Birim"), this);
    header->addWidget(unitCaption, 0, 0);
    unitList_ = new QComboBox(this);
    unitList_->setObjectName("ComboBox1");
    unitList_->setPlaceholderText(QStringLiteral("Birim Seç"));
    unitList_->setMinimumWidth(300);
    unitCaption->setBuddy(unitList_);
    header->addWidget(unitList_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Maaş Dönemi"), this), 1, 0);
    period_label_ = new QLabel(QStringLiteral("15 %1 %2").arg(monthNameOf(period_.month)).arg(period_.year), this);
    period_label_->setObjectName("DONEM");
    header->addWidget(period_label_, 1, 1);
    auto* dayCaption = new QLabel(QStringLiteral("&Gün"), this);
    days_ = new QLineEdit(QString::number(options_.dayCount), this);
    days_->setObjectName("EDGUN");
    days_->setAlignment(kNumberAlignment);
    days_->setMaximumWidth(50);
    dayCaption->setBuddy(days_);
    header->addWidget(dayCaption, 0, 2);
    header->addWidget(days_, 0, 3);
    // Only the mayor's deputy's fee divides by the day count.
    days_->setEnabled(mode_ == SpecialMode::mayorDeputy);
    header->setColumnStretch(4, 1);
    outer->addLayout(header);
    connect(days_, &QLineEdit::editingFinished, this, [this] { takeDays(); });
    connect(unitList_, &QComboBox::activated, this, [this](int) { compute(true); });

    // The persons with their computed amounts, the totals under them and the refused persons.
    model_ = new RowsModel<int>({}, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setResizeContentsPrecision(200);
    frozen_ = new FrozenColumns(grid_, 2);
    outer->addWidget(grid_, 1);
    totals_ = new TotalsRow(grid_, 2, this);
    outer->addWidget(totals_);
    refusals_ = new QLabel(this);
    refusals_->setObjectName("HATALAR");
    refusals_->setWordWrap(true);
    refusals_->setStyleSheet(QStringLiteral("color: #a00000;"));
    refusals_->hide();
    outer->addWidget(refusals_);

    // The buttons.
    auto* buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const QString& caption, const QString& name, bool enabled) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        if (!enabled) b->setToolTip(QStringLiteral("Bu pencere henüz kullanılamıyor."));
        buttons->addWidget(b);
        return b;
    };
    connect(addButton(QStringLiteral("&Bordro Yazdır"), "SBBOR", true), &QPushButton::clicked, this,
            &TFRMEKBORD::BORDROYAZ);
    // The cash window is opened by name; until it is built the button stays disabled.
    connect(addButton(QStringLiteral("&Nakit Yazdır"), "SBKES", windowAvailable("TFRMNAKIT")), &QPushButton::clicked,
            this, &TFRMEKBORD::NAKIT);
    connect(addButton(QStringLiteral("Maaş İ&cmali"), "SBICM", windowAvailable("TFRMMICMAL")), &QPushButton::clicked,
            this, &TFRMEKBORD::ICMAL);
    buttons->addStretch();
    connect(addButton(QStringLiteral("Çı&kış"), "SBCIK", true), &QPushButton::clicked, this, &TFRMEKBORD::closeWindow);
    outer->addLayout(buttons);

    resize(kPreferredSize);
}

void TFRMEKBORD::fillUnits() {
    unitList_->clear();
    units_.clear();
    try {
        units_ = data::loadSpecialUnits(session(), mode_);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    for (const data::SpecialUnit& u : units_) unitList_->addItem(u.BIRIM, u.BKOD);
    // The first unit is chosen; with none the chooser shows "Birim Seç".
    unitList_->setCurrentIndex(units_.empty() ? -1 : 0);
}

const data::SpecialUnit* TFRMEKBORD::currentUnit() const {
    const int index = unitList_->currentIndex();
    if (index < 0 || index >= int(units_.size())) return nullptr;
    return &units_[std::size_t(index)];
}

bool TFRMEKBORD::chooseUnit(int BKOD) {
    const int index = unitList_->findData(BKOD);
    if (index < 0) return false;
    unitList_->setCurrentIndex(index);
    compute(true);
    return true;
}

void TFRMEKBORD::HESAPLA() { compute(false); }

bool TFRMEKBORD::compute(bool warnRates) {
    const data::SpecialUnit* unit = currentUnit();
    if (!unit) {
        run_ = {};
        run_.period = period_;
        fillGrid();
        return true;
    }
    // The work runs under the busy cursor without handing control to the event loop: a click
    // handled in the middle would act on a list or a store half done.
    QString message, detail;
    try {
        BusyCursor cursor;
        run_ = data::computeSpecial(session(), period_, *unit, options_);
    } catch (const data::DataError& e) {
        message = e.message();
        detail = e.detail();
    } catch (const std::invalid_argument& e) {
        message = QString::fromUtf8(e.what());
    }
    if (!message.isEmpty()) {
        run_ = {};
        run_.period = period_;
        run_.unit = *unit;
        fillGrid();
        asker_.error(this, message, detail);
        return false;
    }
    fillGrid();
    if (warnRates && run_.rates.ratesMissing)
        asker_.inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
    return true;
}

void TFRMEKBORD::fillGrid() {
    const data::SpecialUnit* unit = currentUnit();
    const SpecialKind kind = unit ? unit->kind : (mode_ == SpecialMode::deputy        ? SpecialKind::deputy
                                                  : mode_ == SpecialMode::mayorDeputy ? SpecialKind::mayorDeputy
                                                                                      : SpecialKind::council);
    // Every value reads the line of the row's index in the run shown; a row beyond the run (never
    // shown: the rows are set with the run) reads as empty.
    const auto lineOf = [this](int index) -> const SpecialLine* {
        return index >= 0 && index < int(run_.lines.size()) ? &run_.lines[std::size_t(index)] : nullptr;
    };
    std::vector<Column> columns;
    const auto column = [&columns](const QString& header, CellKind kind, std::function<QVariant(const int&)> value) {
        Column c;
        c.header = header;
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
        return columns.size() - 1;
    };
    // A column of the computed result.
    const auto amount = [&column, lineOf](const QString& header, Currency payroll::SpecialResult::*field) {
        return column(header, CellKind::Amount, [lineOf, field](const int& i) {
            const SpecialLine* l = lineOf(i);
            return l ? money(l->result.*field) : QVariant();
        });
    };
    // A typed column: shows the card's value; a typed value is written once the editor has closed
    // (not while the grid is still inside its edit), after which the list is computed again.
    const auto typed = [this](std::size_t at, std::vector<Column>& all, SpecialCardField field) {
        all[at].edit = [this, field](int row, const QString& text) {
            if (row < 0 || row >= int(run_.lines.size())) return false;
            const data::SpecialCardRow& card = run_.lines[std::size_t(row)].input;
            pending_.push_back({card.card.PKAYNO, card.card.BKOD, card.PKOD, field, text});
            QTimer::singleShot(0, this, [this] { takeTypedValues(); });
            return false;
        };
    };
    column(QStringLiteral("S.No"), CellKind::Number, [](const int& i) { return QVariant(i + 1); });
    column(QStringLiteral("Adı ve Soyadı"), CellKind::Text, [lineOf](const int& i) {
        const SpecialLine* l = lineOf(i);
        return l ? QVariant(l->input.ADSOY) : QVariant();
    });
    const auto count = [lineOf](const int& i) {
        const SpecialLine* l = lineOf(i);
        return l ? QVariant(l->input.card.OTURUM) : QVariant();
    };
    const auto cardAmount = [lineOf](Currency payroll::SpecialCard::*field) {
        return [lineOf, field](const int& i) {
            const SpecialLine* l = lineOf(i);
            return l ? money(l->input.card.*field) : QVariant();
        };
    };
    using R = payroll::SpecialResult;
    // The fee per count is a rate, not an amount paid: the totals line leaves it out.
    std::size_t notSummed = std::size_t(-1);
    if (kind == SpecialKind::deputy) {
        typed(column(QStringLiteral("Gün"), CellKind::Number, count), columns, SpecialCardField::OTURUM);
        amount(QStringLiteral("Gös.Tutarı"), &R::AYTUT);
        amount(QStringLiteral("Ek Gos.Tut."), &R::EGOSTUT);
        amount(QStringLiteral("OHT.Tut."), &R::OZHIZTAZ);
        amount(QStringLiteral("Ektaz.Tut."), &R::EKTAZ);
        amount(QStringLiteral("Yanöd.Tut."), &R::YANOD);
        amount(QStringLiteral("Gelir Toplamı"), &R::GELTOP);
        amount(QStringLiteral("Gel.Ver."), &R::GELVER);
        amount(QStringLiteral("Dam.Ver."), &R::DAMVER);
        amount(QStringLiteral("Kes. Top."), &R::KESTOP);
        amount(QStringLiteral("Net Maaş"), &R::MAAS);
    } else {
        const auto [countHeader, feeHeader] = countAndFeeOf(kind);
        column(QStringLiteral("Görevi"), CellKind::Text, [lineOf](const int& i) {
            const SpecialLine* l = lineOf(i);
            return l ? QVariant(l->input.UNVAN) : QVariant();
        });
        const std::size_t mark = column(QStringLiteral("Memur"), CellKind::Text, [lineOf](const int& i) {
            const SpecialLine* l = lineOf(i);
            return l && l->input.card.MEMUR == 'M' ? QVariant(QStringLiteral("M")) : QVariant(QString());
        });
        if (takesMark(kind)) typed(mark, columns, SpecialCardField::MEMUR);
        typed(column(countHeader, CellKind::Number, count), columns, SpecialCardField::OTURUM);
        notSummed = amount(feeHeader, &R::OTRUCR);
        typed(column(QStringLiteral("Diğer"), CellKind::Amount, cardAmount(&payroll::SpecialCard::KAZ1)), columns,
              SpecialCardField::KAZ1);
        amount(QStringLiteral("Gelir Toplamı"), &R::GELTOP);
        amount(QStringLiteral("Gel.Vergisi"), &R::GELVER);
        amount(QStringLiteral("Dam.Vergisi"), &R::DAMVER);
        amount(QStringLiteral("İcra"), &R::ICRA);
        typed(column(QStringLiteral("Yemek Kes."), CellKind::Amount, cardAmount(&payroll::SpecialCard::KES1)),
              columns, SpecialCardField::KES1);
        typed(column(QStringLiteral("Kişi Borcu"), CellKind::Amount, cardAmount(&payroll::SpecialCard::KES2)),
              columns, SpecialCardField::KES2);
        amount(QStringLiteral("Kesinti Top."), &R::KESTOP);
        amount(QStringLiteral("Net Maaş"), &R::MAAS);
    }

    std::vector<int> rows;
    rows.reserve(run_.lines.size());
    for (int i = 0; i < int(run_.lines.size()); ++i) rows.push_back(i);
    // The typed amount columns take their texts through the Turkish amount editor.
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (QAbstractItemDelegate* old = grid_->itemDelegateForColumn(c)) {
            grid_->setItemDelegateForColumn(c, nullptr);
            old->deleteLater();
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].edit && columns[c].kind == CellKind::Amount)
            grid_->setItemDelegateForColumn(int(c), new NumberDelegate(NumberDelegate::Kind::Amount, 2, grid_, &asker_));
    const std::vector<Column> shown = columns;
    model_->setColumnsAndRows(std::move(columns), std::move(rows));

    // The refused persons: their reasons under the grid (their amounts are zero).
    QStringList refused;
    for (const SpecialLine& line : run_.lines)
        if (!line.refusal.isEmpty()) refused << line.input.ADSOY + ": " + line.refusal;
    refusals_->setText(refused.join('\n'));
    refusals_->setVisible(!refused.isEmpty());

    // The totals line: the sum of each amount column as its cells show it (to the kuruş), so that
    // the line always equals the sum of the rows above it.
    auto [texts, amounts] = columnTotals(shown, model_->rows(), notSummed);
    if (texts.size() > 1) texts[1] = QStringLiteral("TOPLAM (%1 kişi)").arg(model_->rowCount());
    totals_->setTexts(texts, amounts);

    // Every column as wide as its caption, its widest cell and its total.
    fitted_ = fitColumnsWhenShown(*this, *grid_, *totals_, texts);
    frozen_->update();
}

void TFRMEKBORD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!fitted_) fillGrid();
}

bool TFRMEKBORD::takeDays() {
    const QString typed = days_->text().trimmed();
    if (typed == QString::number(options_.dayCount)) return true;
    // A text that is not a whole number is refused as a count of no days is.
    bool isNumber = false;
    const int days = typed.toInt(&isNumber);
    payroll::SpecialOptions candidate = options_;
    candidate.dayCount = isNumber ? days : 0;
    if (const char* why = payroll::invalidSpecialOptions(candidate); why && *why) {
        // The field shows its earlier value before the message, so that leaving it again while the
        // message is up finds nothing new.
        days_->setText(QString::number(options_.dayCount));
        asker_.inform(this, QString::fromUtf8(why));
        return false;
    }
    options_ = candidate;
    days_->setText(QString::number(days));
    compute(true);
    return true;
}

bool TFRMEKBORD::editCard(int row, SpecialCardField field, const QString& typed) {
    if (row < 0 || row >= int(run_.lines.size())) return false;
    const data::SpecialCardRow& card = run_.lines[std::size_t(row)].input;
    pending_.push_back({card.card.PKAYNO, card.card.BKOD, card.PKOD, field, typed});
    return takeTypedValues();
}

bool TFRMEKBORD::takeTypedValues() {
    if (pending_.empty()) return true;
    const std::vector<TypedValue> typed = std::move(pending_);
    pending_.clear();
    bool taken = true;
    for (const TypedValue& t : typed) {
        // The typed text goes to the card as typed: the data layer reads it as Turkish text (an
        // emptied cell is no count, no amount, no mark) and refuses what the card cannot hold.
        try {
            data::writeSpecialCardValue(session(), t.PKAYNO, t.BKOD, t.PKOD, t.field, t.text.trimmed());
        } catch (const data::DataError& e) {
            asker_.error(this, e.message(), e.detail());
            taken = false;
            break;
        }
    }
    // The unit again, with the card as stored; the same cell stays current.
    const QModelIndex current = grid_->currentIndex();
    compute(false);
    if (current.isValid() && current.row() < model_->rowCount())
        grid_->setCurrentIndex(model_->index(current.row(), current.column()));
    return taken;
}

void TFRMEKBORD::BORDROYAZ() {
    // What is typed but not yet taken counts; a refused value stops here.
    if (!takeTypedValues() || !takeDays()) return;
    const data::SpecialUnit* unit = currentUnit();
    // An empty list stores and prints nothing.
    if (!unit || run_.lines.empty()) return;
    // A later payroll of the kind in the unit's year may not be made again.
    if (!storeMonthAllowed(asker_, this, period_.month, [&] {
            return data::lastSpecialMonth(session(), period_.year, unit->BKOD, unit->kind);
        }))
        return;
    // The printer before the store: cancelling the print dialog leaves the stored rows as they were.
    if (!printer_->choose(sheetSetup(), this)) return;
    // Every stored row is computed with the rates and cards of the moment of storing.
    if (!compute(false)) return;
    if (run_.lines.empty()) return;
    data::SpecialStoreRequest request;
    request.auditOn = context_.run.institution.auditOn();
    request.user = context_.user;
    try {
        BusyCursor cursor;
        data::storeSpecial(session(), run_, request);
    } catch (const data::DataError& e) {
        // A refused person, a later payroll stored meanwhile, a failure of the database or the
        // connection: the message names the person or the cause; nothing was stored.
        asker_.error(this, e.message(), e.detail());
        return;
    }
    // The sheet of the rows as stored.
    try {
        printStoredSheet(session(), period_, *unit, *printer_, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        asker_.error(this, QStringLiteral("Bordro kaydedildi, ancak yazdırılamadı.") + "\n" + e.message(), e.detail());
    } catch (const reports::ReportError& e) {
        asker_.error(this, QStringLiteral("Bordro kaydedildi, ancak yazdırılamadı.") + "\n" + e.message(), {});
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro kaydedildi, ancak yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

void TFRMEKBORD::ICMAL() {
    const data::SpecialUnit* unit = currentUnit();
    WindowContext c = context_;
    c.parent = this;
    openWindow(c, {"TFRMMICMAL", {{"MODE", 2}, {"BKOD", unit ? unit->BKOD : 0}}, {}});
}

void TFRMEKBORD::NAKIT() {
    const data::SpecialUnit* unit = currentUnit();
    if (!unit) return;
    int mode = 7;
    if (unit->kind == SpecialKind::committee) mode = 4;
    else if (unit->kind == SpecialKind::council || unit->kind == SpecialKind::council2) mode = 5;
    WindowContext c = context_;
    c.parent = this;
    // The accounting database is linked first (quietly: the order window tells the officer when it
    // is still not linked).
    if (c.accounting) MUHIBASEAC(c, this, true, true);
    openWindow(c, {"TFRMNAKIT",
                   {{"MODE", mode}, {"AY", period_.month}, {"AYADI", monthNameOf(period_.month)}, {"BKOD", unit->BKOD}},
                   {}});
}

QTableView* TFRMEKBORD::totalsRow() const { return totals_->table(); }

QString TFRMEKBORD::periodText() const { return period_label_->text(); }

QString TFRMEKBORD::refusalText() const { return refusals_->text(); }

QPushButton* TFRMEKBORD::button(const QString& caption) const { return captionedButton(*this, caption); }

void TFRMEKBORD::closeWindow() { closeChildWindow(*this); }

}  // namespace bordro::app
