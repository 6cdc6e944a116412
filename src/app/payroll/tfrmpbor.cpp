#include "app/payroll/tfrmpbor.h"

#include "app/payroll/runsheet.h"
#include "app/payroll/statement.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "payroll/hesapla.h"
#include "reports/detailedsheet.h"
#include "reports/report.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// The bottom row of both windows: navigator, "Maaş Fişi Yazdır", "ESC Çıkış".
QHBoxLayout* bottomRow(QDialog* dialog, RecordNavigator* navigator, const std::function<void()>& print) {
    auto* row = new QHBoxLayout;
    row->addWidget(navigator);
    row->addStretch();
    auto* printButton = new QPushButton(QStringLiteral("Maaş Fişi Yazdır"), dialog);
    QObject::connect(printButton, &QPushButton::clicked, dialog, print);
    row->addWidget(printButton);
    auto* exit = new QPushButton(QStringLiteral("ESC Çıkış"), dialog);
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
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* statement = new PayrollStatement(scroll);
    scroll->setWidget(statement);
    layout->addWidget(scroll, 1);
    return statement;
}

bool previewOn(const WindowContext& context) {
    return context.run.institution.ONIZ == QLatin1String("E");
}

}  // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const char* const captions[] = {"|◀", "◀", "▶", "▶|"};
    const char* const tips[] = {"İlk kayıt", "Önceki kayıt", "Sonraki kayıt", "Son kayıt"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setFixedWidth(40);
        row->addWidget(b);
        buttons_[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] {
            int target = index_;
            switch (i) {
            case 0: target = 0; break;
            case 1: target = index_ - 1; break;
            case 2: target = index_ + 1; break;
            default: target = count_ - 1; break;
            }
            if (target < 0 || target >= count_ || target == index_) return;
            emit moved(target);
        });
    }
}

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
    layout->addLayout(bottomRow(this, navigator_, [this] { FISYAZ(); }));
    connect(navigator_, &RecordNavigator::moved, this, &TFRMPBOR1::setCurrentIndex);
    resize(1100, 640);
    MAASGOSTER();
}

void TFRMPBOR1::setCurrentIndex(int index) {
    if (index < 0 || index >= int(run_.lines.size())) return;
    index_ = index;
    MAASGOSTER();
}

void TFRMPBOR1::MAASGOSTER() {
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
    const int person = current.input.card.PKAYNO;
    const int unit = current.input.card.BKOD;
    try {
        const reports::StoredMonth month = monthOfRun(
            *context_.session, run_,
            [person, unit](const data::RunLine& l) { return l.input.card.PKAYNO == person && l.input.card.BKOD == unit; },
            signatoryUnit_);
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
        rates_ = data::loadRateContext(*context_.session, {context_.run.workingYear, context_.run.month});
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    if (rates_.ratesMissing)
        context_.asker->inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
    computeCurrentCard();
}

void TFRMPBOR::setCurrentIndex(int index) {
    if (index < 0 || index >= int(cards_.size())) return;
    index_ = index;
    computeCurrentCard();
}

void TFRMPBOR::computeCurrentCard() {
    navigator_->setPosition(index_, int(cards_.size()));
    computed_ = {};
    if (index_ < 0 || index_ >= int(cards_.size())) return;
    const CardKey key = cards_[std::size_t(index_)];
    const data::RunPeriod period{context_.run.workingYear, context_.run.month};
    // Only this person's card and history are read: stepping through a unit reads one card a step.
    const data::RunScope scope{key.BKOD, key.PKAYNO};
    try {
        data::ScopeInputs in = data::loadScopeInputs(*context_.session, period, scope);
        for (data::RunCard& card : in.cards) {
            if (card.card.PKAYNO != key.PKAYNO) continue;
            data::RunLine line;
            line.input = std::move(card);
            line.input.archive[3] = period.year;
            line.result = payroll::calculateCard(line.input.card, rates_, in.history.of(key.PKAYNO, key.BKOD));
            computed_.lines.push_back(std::move(line));
            break;
        }
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    if (computed_.lines.empty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Kişinin bu birimde bordroya girecek kartı yok."));
        return;
    }
    computed_.period = period;
    computed_.scope = scope;
    computed_.rates = rates_;
    for (std::size_t n = 0; n < 10; ++n)
        if (rates_.kinds[n].inUse()) computed_.earningsNames[n] = QString::fromStdString(rates_.kinds[n].ADI).left(15);
    for (std::size_t n = 0; n < 5; ++n)
        if (rates_.deductionInUse[n]) computed_.deductionNames[n] = QString::fromStdString(rates_.deductionName[n]).left(15);

    const data::RunLine& line = computed_.lines.front();
    StatementInput in;
    in.person = &line.input;
    in.result = &line.result;
    in.rates = &rates_;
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
        month.activeEarnings.clear();
        for (int n = 1; n <= 10; ++n)
            if (r.KAZTUT[std::size_t(n - 1)] > Currency())
                month.activeEarnings.push_back({n, QString::fromStdString(rates_.kinds[std::size_t(n - 1)].ADI)});
        month.activeDeductions.clear();
        for (int n = 1; n <= 5; ++n)
            if (rates_.deductionInUse[std::size_t(n - 1)])
                month.activeDeductions.push_back({n, QString::fromStdString(rates_.deductionName[std::size_t(n - 1)])});
        const reports::DetailedSheet sheet(month, reports::DetailedMode::CallerRows);
        printer_(sheet, previewOn(context_), this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("Maaş fişi yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

}  // namespace bordro::app
