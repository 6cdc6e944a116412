/*
 * Builds the windows that show one person's payroll statement and print it as a slip. TFRMPBOR1
 * steps through the lines of a month run it is given. TFRMPBOR reads the rate context once, then
 * reads and calculates one card for each step through its list of card keys. TFRMPBOR2 calculates
 * a deputy's salary for a typed day count. The first two share a scrolled PayrollStatement and a
 * bottom row whose RecordNavigator emits moved, which reaches setCurrentIndex and re-shows the
 * statement. Data errors are reported through the context's asker and are not passed on.
 */
#include "app/payroll/tfrmpbor.h"

#include "app/payroll/runsheet.h"
#include "app/payroll/statement.h"
#include "app/shell/numberfields.h"
#include "core/period.h"
#include "data/codelists.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "payroll/hesapla.h"
#include "reports/detailedsheet.h"
#include "reports/report.h"
#include "reports/specialsheets.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <stdexcept>

namespace bordro::app {
namespace {

// The bottom row of both windows: navigator, "Maaş Fişi Yazdır", "ESC Çıkış".
QHBoxLayout* bottomRow(QDialog* dialog, RecordNavigator* navigator, const std::function<void()>& print) {
    auto* row = new QHBoxLayout;
    row->addWidget(navigator);
    row->addStretch();
    auto* printButton = new QPushButton(QStringLiteral("Maaş Fişi Yazdır"), dialog);
    // The dialog is the connection's context, so the callback, which captures the window, is
    // dropped once the window is destroyed.
    QObject::connect(printButton, &QPushButton::clicked, dialog, print);
    row->addWidget(printButton);
    auto* exit = new QPushButton(QStringLiteral("ESC Çıkış"), dialog);
    // Escape clicks this button, and the click rejects the dialog, so Escape closes the window the
    // same way the button does.
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(exit, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(exit);
    return row;
}

// The statement in a scroll area: the lines shown change from person to person, and the window
// keeps its size (fitting a 1366 × 768 screen) instead of growing with them.
PayrollStatement* scrolledStatement(QDialog* dialog, QVBoxLayout* layout) {
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName("STATEMENT_SCROLL");
    // With a resizable widget the statement takes the area's width, and a scroll bar appears only
    // when its lines are taller than the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* statement = new PayrollStatement(scroll);
    scroll->setWidget(statement);
    // Stretch 1 gives the scroll area all spare height, while the bottom row added after it keeps
    // its natural height.
    layout->addWidget(scroll, 1);
    return statement;
}

bool previewOn(const WindowContext& context) {
    // The preview flag passed to the printer is on only when ONIZ is exactly "E"; every other
    // value turns it off.
    return context.run.institution.ONIZ == QLatin1String("E");
}

}  // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Index 0..3 means first, previous, next, last, the same order that buttons_ keeps and that
    // setPosition enables.
    const char* const captions[] = {"|◀", "◀", "▶", "▶|"};
    const char* const tips[] = {"İlk kayıt", "Önceki kayıt", "Sonraki kayıt", "Son kayıt"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setFixedWidth(40);
        row->addWidget(b);
        buttons_[std::size_t(i)] = b;
        // i is captured by value, so each button keeps its own role; index_ and count_ are read at
        // click time, as setPosition last left them.
        connect(b, &QPushButton::clicked, this, [this, i] {
            int target = index_;
            switch (i) {
            case 0: target = 0; break;
            case 1: target = index_ - 1; break;
            case 2: target = index_ + 1; break;
            default: target = count_ - 1; break;
            }
            // Steps outside 0..count_-1 or onto the current record emit nothing. For example,
            // "first" on index 0 gives 0 == index_, and "last" with count_ 0 gives -1, which is
            // dropped.
            if (target < 0 || target >= count_ || target == index_) return;
            emit moved(target);
        });
    }
}

// First and previous are enabled only when index > 0, next and last only when index + 1 < count.
// For example, index 2 of 3 enables only the first two, and count 0 disables all four.
void RecordNavigator::setPosition(int index, int count) {
    index_ = index;
    count_ = count;
    buttons_[0]->setEnabled(index > 0);
    buttons_[1]->setEnabled(index > 0);
    buttons_[2]->setEnabled(index + 1 < count);
    buttons_[3]->setEnabled(index + 1 < count);
}

// --- TFRMPBOR1 ---

TFRMPBOR1::TFRMPBOR1(const WindowContext& context, const data::MonthRun& run, int index, int signatoryUnit,
                     ReportPrinter printer, QWidget* parent)
    : QDialog(parent), context_(context), run_(run), index_(index), signatoryUnit_(signatoryUnit),
      printer_(std::move(printer)) {
    setObjectName("TFRMPBOR1");
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    statement_ = scrolledStatement(this, layout);
    navigator_ = new RecordNavigator(this);
    // The callback prints whichever line index_ points to when it is clicked, not the line shown
    // at construction.
    layout->addLayout(bottomRow(this, navigator_, [this] { FISYAZ(); }));
    connect(navigator_, &RecordNavigator::moved, this, &TFRMPBOR1::setCurrentIndex);
    resize(1100, 640);
    // Shows the starting line; an out-of-range index still sets the navigator but leaves the
    // statement empty.
    MAASGOSTER();
}

void TFRMPBOR1::setCurrentIndex(int index) {
    // Out-of-range indexes are ignored here as well as in the navigator, so callers other than the
    // navigator cannot move past the run.
    if (index < 0 || index >= int(run_.lines.size())) return;
    index_ = index;
    MAASGOSTER();
}

void TFRMPBOR1::MAASGOSTER() {
    // The navigator is updated before the range check, so its buttons match the run's size even
    // when the index is invalid.
    navigator_->setPosition(index_, int(run_.lines.size()));
    if (index_ < 0 || index_ >= int(run_.lines.size())) return;
    const data::RunLine& line = run_.lines[std::size_t(index_)];
    StatementInput in;
    in.person = &line.input;
    in.result = &line.result;
    in.rates = &run_.rates;
    // The extra earnings again, kind 1's fixed amount as it stands (not turned into a gross).
    in.earnings = payroll::KAZDEGERAL(line.input.card, run_.rates, run_.rates.fixedAmount[0]);
    statement_->MAASGOSTER(in);
}

void TFRMPBOR1::FISYAZ() {
    if (index_ < 0 || index_ >= int(run_.lines.size())) return;
    const data::RunLine& current = run_.lines[std::size_t(index_)];
    // Person and unit are copied, so the filter lambda holds plain values rather than a reference
    // into the run's lines.
    const int person = current.input.card.PKAYNO;
    const int unit = current.input.card.BKOD;
    try {
        const reports::StoredMonth month = monthOfRun(
            *context_.session, run_,
            [person, unit](const data::RunLine& l) { return l.input.card.PKAYNO == person && l.input.card.BKOD == unit; },
            signatoryUnit_);
        // The month built from the run holds only this person's line in this unit, so the
        // OnePerson sheet prints a single slip.
        const reports::DetailedSheet sheet(month, reports::DetailedMode::OnePerson, person);
        printer_(sheet, previewOn(context_), this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("Maaş fişi yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// --- TFRMPBOR ---

TFRMPBOR::TFRMPBOR(const WindowContext& context, std::vector<CardKey> cards, int current, ReportPrinter printer,
                   QWidget* parent)
    : QDialog(parent), context_(context), cards_(std::move(cards)), index_(current), printer_(std::move(printer)) {
    setObjectName("TFRMPBOR");
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    statement_ = scrolledStatement(this, layout);
    navigator_ = new RecordNavigator(this);
    layout->addLayout(bottomRow(this, navigator_, [this] { FISYAZ(); }));
    connect(navigator_, &RecordNavigator::moved, this, &TFRMPBOR::setCurrentIndex);
    resize(1100, 640);

    // The rate context of the working year and the month, read once when the window opens.
    try {
        // If reading fails, the error is shown and the window goes on with rates_ as it was before
        // the call.
        rates_ = data::loadRateContext(*context_.session, {context_.run.workingYear, context_.run.month});
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // The missing-rates warning is only informational; the window still opens and calculates.
    if (rates_.ratesMissing)
        context_.asker->inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
    // Calculates and shows the starting card; the statement is empty until this call.
    computeCurrentCard();
}

void TFRMPBOR::setCurrentIndex(int index) {
    if (index < 0 || index >= int(cards_.size())) return;
    index_ = index;
    computeCurrentCard();
}

void TFRMPBOR::computeCurrentCard() {
    navigator_->setPosition(index_, int(cards_.size()));
    // computed_ is cleared first, so a failed read or a missing card leaves FISYAZ with nothing to
    // print.
    computed_ = {};
    if (index_ < 0 || index_ >= int(cards_.size())) return;
    const CardKey key = cards_[std::size_t(index_)];
    const data::RunPeriod period{context_.run.workingYear, context_.run.month};
    // Only this person's card and history are read: stepping through a unit reads one card a step.
    const data::RunScope scope{key.BKOD, key.PKAYNO};
    try {
        data::ScopeInputs in = data::loadScopeInputs(*context_.session, period, scope);
        // The inputs may hold several cards; only the first one whose PKAYNO matches the key is
        // calculated, and break stops there.
        for (data::RunCard& card : in.cards) {
            if (card.card.PKAYNO != key.PKAYNO) continue;
            data::RunLine line;
            line.input = std::move(card);
            line.input.archive[3] = period.year;
            // The result uses the window's rate context and only this person's history in this
            // unit.
            line.result = payroll::calculateCard(line.input.card, rates_, in.history.of(key.PKAYNO, key.BKOD));
            computed_.lines.push_back(std::move(line));
            break;
        }
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // No matching card: the person is told, and printing stays off because computed_ has no lines.
    if (computed_.lines.empty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Kişinin bu birimde bordroya girecek kartı yok."));
        return;
    }
    // Period, scope, rates and names are filled only once a line exists, so monthOfRun always
    // receives a complete run.
    computed_.period = period;
    computed_.scope = scope;
    computed_.rates = rates_;
    // Names of the 10 earnings kinds and 5 deduction kinds in use, cut to 15 characters. Kinds not
    // in use keep whatever computed_ was reset to.
    for (std::size_t n = 0; n < 10; ++n)
        if (rates_.kinds[n].inUse()) computed_.earningsNames[n] = QString::fromStdString(rates_.kinds[n].ADI).left(15);
    for (std::size_t n = 0; n < 5; ++n)
        if (rates_.deductionInUse[n]) computed_.deductionNames[n] = QString::fromStdString(rates_.deductionName[n]).left(15);

    const data::RunLine& line = computed_.lines.front();
    StatementInput in;
    in.person = &line.input;
    in.result = &line.result;
    in.rates = &rates_;
    // Unlike TFRMPBOR1, the earnings shown are the calculated result's own KAZTUT.
    in.earnings = line.result.KAZTUT;
    statement_->MAASGOSTER(in);
}

void TFRMPBOR::FISYAZ() {
    if (computed_.lines.empty()) return;
    try {
        reports::StoredMonth month = monthOfRun(*context_.session, computed_);
        // The sheet's rows captioned from the window: extra earnings with an amount, deduction
        // kinds in use.
        const payroll::PayrollResult& r = computed_.lines.front().result;
        // Earnings rows are rebuilt with 1-based kind numbers, listing a kind only when its amount
        // is above zero. For example, KAZTUT[2] > 0 lists kind 3 under rates_.kinds[2].ADI, with
        // the name not cut.
        month.activeEarnings.clear();
        for (int n = 1; n <= 10; ++n)
            if (r.KAZTUT[std::size_t(n - 1)] > Currency())
                month.activeEarnings.push_back({n, QString::fromStdString(rates_.kinds[std::size_t(n - 1)].ADI)});
        // Deduction rows are listed for every kind in use, whatever its amount.
        month.activeDeductions.clear();
        for (int n = 1; n <= 5; ++n)
            if (rates_.deductionInUse[std::size_t(n - 1)])
                month.activeDeductions.push_back({n, QString::fromStdString(rates_.deductionName[std::size_t(n - 1)])});
        // CallerRows takes its rows from the lists just built instead of from the month's
        // defaults.
        const reports::DetailedSheet sheet(month, reports::DetailedMode::CallerRows);
        printer_(sheet, previewOn(context_), this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("Maaş fişi yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// --- TFRMPBOR2, the deputy salary ---

namespace {

// key names a SpecialResult member (see amountOf); caption is the label shown beside its value.
struct SalaryLine {
    const char* key;
    const char* caption;
};
// The statement's groups: the earnings and the gross, the taxes with their bases, the deductions.
const SalaryLine kEarnings[] = {
    {"AYTUT", "Gösterge Tutarı"},       {"EGOSTUT", "Ek Gösterge Tutarı"},
    {"OZHIZTAZ", "Özel Hizmet Tazminatı"}, {"EKTAZ", "Ek Tazminat"},
    {"YANOD", "Yan Ödeme"},             {"MYOI", "M.Y.O. İşveren H. (%11)"},
    {"GSSI", "G.S.S. İşveren H. (%7.5)"}, {"GELTOP", "GELİR TOPLAMI"},
};
const SalaryLine kTaxes[] = {
    {"VERMAT", "Gelir Vergisi Matrahı"}, {"GELVER", "Gelir Vergisi"},
    {"DVMAT", "Damga Vergisi Matrahı"},  {"DAMVER", "Damga Vergisi"},
};
// GELVER, DAMVER, MYOI and GSSI appear in more than one group. The constructor prefixes the keys
// with T_ or K_ so that each label has its own key.
const SalaryLine kDeductions[] = {
    {"GELVER", "Gelir Vergisi"},          {"DAMVER", "Damga Vergisi"},
    {"MYOI", "M.Y.O. İşveren H. (%11)"}, {"GSSI", "G.S.S. İşveren H. (%7.5)"},
    {"MYOP", "M.Y.O. Personel H. (%9)"}, {"GSSP", "G.S.S. Personel H. (%5)"},
    {"KESTOP", "KESİNTİ TOPLAMI"},
};

// The member map is built once, on the first call. An unknown key gives a zero Currency, so a
// wrong key shows 0 rather than failing.
Currency amountOf(const payroll::SpecialResult& r, const QString& key) {
    static const QHash<QString, Currency payroll::SpecialResult::*> members = {
        {"AYTUT", &payroll::SpecialResult::AYTUT},   {"EGOSTUT", &payroll::SpecialResult::EGOSTUT},
        {"OZHIZTAZ", &payroll::SpecialResult::OZHIZTAZ}, {"EKTAZ", &payroll::SpecialResult::EKTAZ},
        {"YANOD", &payroll::SpecialResult::YANOD},   {"MYOI", &payroll::SpecialResult::MYOI},
        {"GSSI", &payroll::SpecialResult::GSSI},     {"MYOP", &payroll::SpecialResult::MYOP},
        {"GSSP", &payroll::SpecialResult::GSSP},     {"GELTOP", &payroll::SpecialResult::GELTOP},
        {"VERMAT", &payroll::SpecialResult::VERMAT}, {"GELVER", &payroll::SpecialResult::GELVER},
        {"DVMAT", &payroll::SpecialResult::DVMAT},   {"DAMVER", &payroll::SpecialResult::DAMVER},
        {"KESTOP", &payroll::SpecialResult::KESTOP}, {"MAAS", &payroll::SpecialResult::MAAS},
    };
    const auto member = members.value(key, nullptr);
    return member ? r.*member : Currency();
}

// The day count typed: a whole number 1..31, else nothing.
std::optional<int> daysOf(const QString& text) {
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    if (!ok || days < 1 || days > 31) return std::nullopt;
    return days;
}

}  // namespace

TFRMPBOR2::TFRMPBOR2(const WindowContext& context, int PKAYNO, int BKOD, ReportPrinter printer, QWidget* parent)
    : QDialog(parent), context_(context), PKAYNO_(PKAYNO), BKOD_(BKOD), printer_(std::move(printer)) {
    setObjectName("TFRMPBOR");  // the window TFRMPBOR, in its deputy mode
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);

    // The head: the deputy, the unit, the days.
    name_ = new QLabel(this);
    name_->setObjectName("ADSOY");
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    head_ = new QLabel(this);
    head_->setObjectName("HEAD");
    layout->addWidget(name_);
    layout->addWidget(head_);
    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(new QLabel(QStringLiteral("Gün"), this));
    days_ = new QLineEdit(this);
    days_->setObjectName("EGUN");
    // Two characters still allow values such as 0 or 45; daysOf rejects them when the salary is
    // calculated.
    days_->setMaxLength(2);
    days_->setFixedWidth(60);
    days_->setAlignment(Qt::AlignRight);
    daysRow->addWidget(days_);
    auto* compute = new QPushButton(QStringLiteral("Hesapla"), this);
    compute->setObjectName("HESAPLA");
    connect(compute, &QPushButton::clicked, this, &TFRMPBOR2::VEKHESAPLA);
    daysRow->addWidget(compute);
    daysRow->addStretch();
    layout->addLayout(daysRow);

    // The statement: three groups side by side, the net under them.
    auto* groups = new QHBoxLayout;
    // For each line the group adds a right-aligned zero label named prefix + key and registers it
    // in values_ for showSalary to fill.
    const auto group = [this, groups](const QString& title, const auto& lines, const char* prefix) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        for (const SalaryLine& l : lines) {
            auto* value = new QLabel(amountText(Currency()), box);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(110);
            // Earnings use no prefix, so "MYOI" shows the earnings value and "K_MYOI" the
            // deduction value of the same member.
            const QString key = QLatin1String(prefix) + QLatin1String(l.key);
            value->setObjectName(key);
            values_.insert(key, value);
            form->addRow(QString::fromUtf8(l.caption), value);
        }
        groups->addWidget(box);
    };
    group(QStringLiteral("H A K E D İ Ş L E R"), kEarnings, "");
    group(QStringLiteral("V E R G İ L E R"), kTaxes, "T_");
    group(QStringLiteral("K E S İ N T İ L E R"), kDeductions, "K_");
    layout->addLayout(groups);
    auto* netRow = new QHBoxLayout;
    netRow->addStretch();
    auto* netCaption = new QLabel(QStringLiteral("NET MAAŞ TUTARI"), this);
    netCaption->setFont(bold);
    netRow->addWidget(netCaption);
    auto* net = new QLabel(amountText(Currency()), this);
    net->setObjectName("MAAS");
    net->setFont(bold);
    net->setMinimumWidth(120);
    net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The net is registered under MAAS with no prefix, so showSalary fills it like the other
    // values.
    values_.insert(QStringLiteral("MAAS"), net);
    netRow->addWidget(net);
    layout->addLayout(netRow);
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    print_ = new QPushButton(QStringLiteral("Maaş Fişi Yazdır"), this);
    print_->setObjectName("FISYAZ");
    connect(print_, &QPushButton::clicked, this, &TFRMPBOR2::FISYAZ);
    bottom->addWidget(print_);
    auto* exit = new QPushButton(QStringLiteral("ESC Çıkış"), this);
    exit->setObjectName("CIKIS");
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    // Enter in the days field computes.
    compute->setDefault(true);

    // The unit and the card's days, then the salary for them.
    int days = 0;
    // Reads, in order: the missing-rates warning, the unit, then the day count and name from this
    // person's card. If several cards match, the last one wins.
    try {
        if (data::loadSpecialRates(*context_.session, period()).ratesMissing)
            context_.asker->inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
        unit_ = data::loadSpecialUnit(*context_.session, BKOD_);
        for (const data::SpecialCardRow& card : data::loadSpecialCards(*context_.session, BKOD_))
            if (card.card.PKAYNO == PKAYNO_) {
                days = card.card.OTURUM;
                name_->setText(card.ADSOY);
            }
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("Vekalet bilgileri okunamadı."), QString::fromUtf8(e.what()));
    }
    const QString periodText = QString::fromStdString(payrollPeriodLabel(period().year, period().month));
    head_->setText(unit_ ? QStringLiteral("Birimi: %1    Dönem: %2").arg(unit_->BIRIM, periodText) : QString());
    // 30 days is used when no card was found or the card's OTURUM is outside 1..31.
    days_->setText(QString::number(days >= 1 && days <= 31 ? days : 30));
    // Zeros are shown and printing is disabled before the first calculation.
    showSalary(nullptr);
    resize(1000, 480);
    // Calculates once with the days just filled in, so the window opens with a salary shown when
    // the inputs allow it.
    VEKHESAPLA();
}

data::SpecialPeriod TFRMPBOR2::period() const {
    data::SpecialPeriod p;
    // QString::toInt gives 0 for a non-numeric working year.
    p.year = context_.run.workingYear.toInt();
    p.month = context_.run.month;
    const QString half = context_.run.halfYear.trimmed();
    // A half year given as "1" or "2" is used as it stands; anything else is taken from the month
    // through halfYearOf.
    p.halfYear = half == QLatin1String("1") || half == QLatin1String("2") ? half.at(0)
                                                                          : QChar::fromLatin1(halfYearOf(p.month));
    return p;
}

QString TFRMPBOR2::shown(const QString& key) const {
    const QLabel* label = values_.value(key, nullptr);
    return label ? label->text() : QString();
}

// Every registered label is set. The T_ and K_ prefixes are stripped first, so K_GELVER shows the
// GELVER member.
void TFRMPBOR2::showSalary(const data::SpecialLine* line) {
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1String("T_")) || key.startsWith(QLatin1String("K_"))) key = key.mid(2);
        it.value()->setText(amountText(line ? amountOf(line->result, key) : Currency()));
    }
    // Printing is enabled exactly when a salary is shown.
    print_->setEnabled(line != nullptr);
    // The name and head are replaced only for a line with a name; otherwise the texts set at
    // construction remain.
    if (line && !line->input.ADSOY.isEmpty()) {
        name_->setText(line->input.ADSOY);
        if (unit_) {
            QString who = line->input.UNVAN;
            if (!line->input.EMSNO.isEmpty()) who += QStringLiteral("    Emekli Sicil No: ") + line->input.EMSNO;
            const char GSSTUR = line->input.card.GSSTUR;
            // The insurance kind is added only when the card has a code, and the code is read
            // through the insurance-kind list.
            if (GSSTUR != payroll::kNoCode)
                who += QStringLiteral("    Sigorta Türü: ") +
                       data::textOfCode(data::insuranceKinds(), QString(QChar::fromLatin1(GSSTUR)));
            const QString periodText = QString::fromStdString(payrollPeriodLabel(period().year, period().month));
            head_->setText(
                QStringLiteral("Birimi: %1    Dönem: %2    %3").arg(unit_->BIRIM, periodText, who.trimmed()));
        }
    }
}

void TFRMPBOR2::VEKHESAPLA() {
    // The previous salary is cleared first, so a refused day count, an error or a refusal leaves
    // zeros shown and printing disabled.
    computed_.reset();
    showSalary(nullptr);
    const std::optional<int> days = daysOf(days_->text());
    if (!days) {
        context_.asker->inform(this, kDaysRefused);
        days_->setFocus();
        return;
    }
    try {
        computed_ = data::computeDeputySalary(*context_.session, period(), BKOD_, PKAYNO_, *days);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    } catch (const std::invalid_argument& e) {
        context_.asker->inform(this, QString::fromUtf8(e.what()));
        return;
    }
    // A calculation can come back with a refusal text instead of a usable salary; it is shown and
    // the result is dropped.
    if (!computed_->refusal.isEmpty()) {
        const QString reason = computed_->refusal;
        computed_.reset();
        context_.asker->inform(this, reason);
        return;
    }
    showSalary(&*computed_);
}

void TFRMPBOR2::FISYAZ() {
    if (!computed_) return;
    // The slip is built only from the last successful calculation, so the days printed are the
    // result's OTURUM, not the field's current text.
    reports::DeputySalarySlip slip;
    slip.unitName = unit_ ? unit_->BIRIM : QString();
    slip.period = QString::fromStdString(payrollPeriodLabel(period().year, period().month));
    slip.ADSOY = computed_->input.ADSOY;
    slip.days = computed_->result.OTURUM;
    slip.result = computed_->result;
    // The six signatory fields come from the unit, followed by one empty entry; without a unit the
    // slip keeps its default signatories.
    if (unit_) slip.signatories = {unit_->TAS, unit_->TUN, unit_->SAS, unit_->SUN, unit_->IAS, unit_->IUN, {}};
    try {
        const reports::DeputySalarySheet sheet(slip);
        // The deputy slip is always previewed, whatever ONIZ says.
        printer_(sheet, true, this);
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("Maaş fişi yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

}  // namespace bordro::app
