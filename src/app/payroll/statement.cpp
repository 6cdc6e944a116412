/*
 * Builds and fills a one-person pay statement: a head of five labelled values, then earnings,
 * deductions and taxes boxes of caption/value label pairs. The constructor makes each pair through
 * addLine, keyed in lines_ by a line key; head values are keyed in head_ by their caption.
 * MAASGOSTER resets every line and sets amounts from the three line tables, then from the totals,
 * extra kinds and deduction kinds. It then hides lines by the person's state. shownLines, text,
 * caption and headText read the labels back, so they reflect the last MAASGOSTER call.
 */
#include "app/payroll/statement.h"
#include "app/shell/numberfields.h"

#include "core/amount_format.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace bordro::app {
namespace {

using payroll::PayrollResult;

// Salary lines: shown only for a personnel kind other than 'D'.
const QStringList kSalaryLines = {"H:AYTUT", "H:EGOSTUT", "H:TABAY", "H:KIDAY", "H:YANOD"};
// Pension indicator lines: shown only when not zero.
const QStringList kPensionIndicatorLines = {"H:EKAYTUT", "H:EKEGOSTUT"};
// What a person on unpaid leave shows.
const QStringList kUnpaidLeaveLines = {"H:GECICI", "K:GECICI", "H:GELTOP", "K:KESTOP"};

// One statement line: its key (also the value label's object name), its caption, and how its
// amount is taken from a result.
struct StatementLine {
    const char* key;
    const char* caption;
    std::function<Currency(const PayrollResult&)> amount;
};

// Makes a getter lambda for the named PayrollResult field; it is undefined once the tables below
// are built.
#define FIELD(f) [](const PayrollResult& r) { return r.f; }

// The order here is the row order of the earnings box; the ten extra earnings and GELİR TOPLAMI
// follow these rows.
const std::vector<StatementLine>& earningLines() {
    static const std::vector<StatementLine> lines = {
        {"H:AYTUT", "Aylık Tutar", FIELD(AYTUT)},
        {"H:EGOSTUT", "Ek Gösterge Tutarı", FIELD(EGOSTUT)},
        {"H:EKAYTUT", "Emekli Aylık Tutarı", FIELD(EKAYTUT)},
        {"H:EKEGOSTUT", "Emekli Ek Göst. Tutarı", FIELD(EKEGOSTUT)},
        {"H:TABAY", "Taban Aylığı", FIELD(TABAY)},
        {"H:KIDAY", "Kıdem Aylığı", FIELD(KIDAY)},
        {"H:YANOD", "Yan Ödeme", FIELD(YANOD)},
        {"H:OHTTUT", "Özel Hizmet Tazminatı", FIELD(OHTTUT)},
        {"H:EKODTUT", "Ek Ödeme", FIELD(EKODTUT)},
        {"H:LOJTAZ", "Lojman Tazminatı", FIELD(LOJTAZ)},
        {"H:EKTAZTUT", "Ek Tazminat", FIELD(EKTAZTUT)},
        {"H:DILTAZ", "Dil Tazminatı", FIELD(DILTAZ)},
        {"H:DIGTAZTUT", "Diğer Tazminat", FIELD(DIGTAZTUT)},
        {"H:FMESTUT", "Fazla Mesai", FIELD(FMESTUT)},
        {"H:YEMEK", "Yemek Bedeli", FIELD(YEMEK)},
        {"H:AILEYRD", "Aile Yardımı", FIELD(AILEYRD)},
        {"H:TCOCYRD", "Çocuk Yardımı", FIELD(TCOCYRD)},
        {"H:TERFI", "Terfi Farkı", FIELD(TERFI)},
        {"H:ARTIS1", "% 100 Artış", FIELD(ARTIS1)},
        {"H:EMKESD", "Emekli Kes. (Devlet) %20", FIELD(EMKESD)},
        {"H:MYOI", "M.Y.O. İşveren H. (%11)", FIELD(MYOI)},
        {"H:GSSI", "G.S.S. İşveren H. (%7.5)", FIELD(GSSI)},
        {"H:GECICI", "G.S.S. (%12)", FIELD(GECICI)},
    };
    return lines;
}

// The EMKTOP and SIGTOP lines are sums of other fields, not stored results.
const std::vector<StatementLine>& deductionLines() {
    static const std::vector<StatementLine> lines = {
        {"K:EMKESM", "Emekli Kes. (Memur) %16", FIELD(EMKESM)},
        {"K:EMKESD", "Emekli Kes. (Devlet) %20", FIELD(EMKESD)},
        {"K:EMKTOP", "Toplam Emekli Kes. (%36)", [](const PayrollResult& r) { return r.EMKESM + r.EMKESD; }},
        {"K:MYOP", "M.Y.O. Personel H. (%9)", FIELD(MYOP)},
        {"K:MYOI", "M.Y.O. İşveren H. (%11)", FIELD(MYOI)},
        {"K:GSSP", "G.S.S. Personel H. (%5)", FIELD(GSSP)},
        {"K:GSSI", "G.S.S. İşveren H. (%7.5)", FIELD(GSSI)},
        {"K:SIGTOP", "Top. Sigorta Kes(%32.5)", [](const PayrollResult& r) { return r.MYOP + r.MYOI + r.GSSP + r.GSSI; }},
        {"K:GECICI", "G.S.S. (%12)", FIELD(GECICI)},
        {"K:ARTIS2", "% 100 Artış", FIELD(ARTIS2)},
        {"K:KEFTUT", "Kefalet Kesintisi", FIELD(KEFTUT)},
        {"K:SENTUT", "Sendika Aidatı", FIELD(SENTUT)},
        {"K:ICRA", "İcra Kesintisi", FIELD(ICRA)},
        {"K:HIZBOR", "Hizmet Borçlanması", FIELD(HIZBOR)},
        {"K:KIRA", "Lojman Kirası", FIELD(KIRA)},
        {"K:PCEZA", "Para Cezası", FIELD(PCEZA)},
        {"K:BESTUT", "Bireysel Emeklilik", FIELD(BESTUT)},
    };
    return lines;
}

// Each "V:" entry takes a new row; the "VK:" entry after it goes into the same row's "Kesilen"
// columns, so the order of pairs matters.
const std::vector<StatementLine>& taxLines() {
    static const std::vector<StatementLine> lines = {
        {"V:GVMAT", "Gelir Vergisi Matrahı", FIELD(GVMAT)},
        {"V:GELVER", "Gelir Vergisi", FIELD(GELVER)},
        {"VK:GELVERK", "", FIELD(GELVERK)},
        {"V:DVMAT", "Damga Vergisi Matrahı", FIELD(DVMAT)},
        {"V:DAMVER", "Damga Vergisi", FIELD(DAMVER)},
        {"VK:DAMVERK", "", FIELD(DAMVERK)},
        {"V:ASGIND", "Asgari Geçim İndirimi", FIELD(ASGIND)},
    };
    return lines;
}

#undef FIELD

// kNoCode reads the same as 'E'; any other unknown code is shown as its own character.
QString insuranceText(char code) {
    switch (code) {
    case 'E': case payroll::kNoCode: return QStringLiteral("EMEKLİ SANDIĞI");
    case '5': return QStringLiteral("5510 S.K.");
    case 'Y': return QStringLiteral("YOK");
    case 'V': return QStringLiteral("VEKALET");
    default: return QString(QChar::fromLatin1(code));
    }
}

}  // namespace

PayrollStatement::PayrollStatement(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    const QStringList heads = {"Adı Soyadı", "Görev Ünvanı", "Emekli Sicil No", "Sigorta Türü", "Birimi"};
    for (int i = 0; i < heads.size(); ++i) {
        // Five heads fill a three-wide grid: i/3 is the row, (i%3)*2 the caption column; e.g. i=4
        // goes to row 1, column 2, with its value at column 3.
        head->addWidget(new QLabel(heads[i] + QStringLiteral(" :"), this), i / 3, (i % 3) * 2);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("HEAD_%1").arg(i));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        head->addWidget(value, i / 3, (i % 3) * 2 + 1);
        // head_ is keyed by the caption text, so MAASGOSTER and headText must use these exact
        // strings.
        head_.insert(heads[i], value);
    }
    outer->addLayout(head);

    auto* columns = new QHBoxLayout;
    auto* earnings = new QGroupBox(QStringLiteral("H A K E D İ Ş L E R"), this);
    auto* eg = new QGridLayout(earnings);
    int row = 0;
    for (const StatementLine& l : earningLines()) addLine(eg, row++, 0, l.key, QString::fromUtf8(l.caption));
    // Ten extra earnings rows start with empty captions; MAASGOSTER names them from the rate
    // kinds.
    for (int n = 1; n <= 10; ++n) addLine(eg, row++, 0, QStringLiteral("H:KAZ%1TUT").arg(n), QString());
    addLine(eg, row++, 0, "H:GELTOP", QStringLiteral("GELİR TOPLAMI"));
    // The stretch row below the last line keeps the lines packed at the top; deductions and taxes
    // do the same.
    eg->setRowStretch(row, 1);
    columns->addWidget(earnings);

    auto* deductions = new QGroupBox(QStringLiteral("K E S İ N T İ L E R"), this);
    auto* dg = new QGridLayout(deductions);
    row = 0;
    for (const StatementLine& l : deductionLines()) addLine(dg, row++, 0, l.key, QString::fromUtf8(l.caption));
    for (int n = 1; n <= 5; ++n) addLine(dg, row++, 0, QStringLiteral("K:KES%1TUT").arg(n), QString());
    addLine(dg, row++, 0, "K:ACIKKES", QStringLiteral("Emanete Alınan"));
    addLine(dg, row++, 0, "K:KESTOP", QStringLiteral("KESİNTİ TOPLAMI"));
    dg->setRowStretch(row, 1);
    columns->addWidget(deductions);

    auto* taxes = new QGroupBox(QStringLiteral("VERGİLER"), this);
    auto* tg = new QGridLayout(taxes);
    tg->addWidget(new QLabel(QStringLiteral("Hesaplanan"), taxes), 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Kesilen"), taxes), 0, 3);
    // Row 0 holds the "Hesaplanan" and "Kesilen" headings, so tax lines start at row 1.
    row = 1;
    for (const StatementLine& l : taxLines()) {
        const QString key = QString::fromLatin1(l.key);
        // `row` was already advanced past the V line, so row - 1 is its row: GVMAT takes row 1,
        // GELVER row 2, and GELVERK then sits at row 2, columns 2–3.
        if (key.startsWith(QLatin1String("VK:"))) addLine(tg, row - 1, 2, key, QString());
        else addLine(tg, row++, 0, key, QString::fromUtf8(l.caption));
    }
    addLine(tg, row++, 0, "NET", QStringLiteral("NET MAAŞ TUTARI"));
    tg->setRowStretch(row, 1);
    columns->addWidget(taxes);
    outer->addLayout(columns, 1);
}

// Value labels start at "0"; NET and every key ending in "TOP" (GELTOP, KESTOP, EMKTOP, SIGTOP)
// are bold in both caption and value.
void PayrollStatement::addLine(QGridLayout* grid, int row, int column, const QString& key, const QString& caption) {
    Line line;
    line.caption = new QLabel(caption, this);
    line.value = new QLabel(QStringLiteral("0"), this);
    line.value->setAlignment(kNumberAlignment);
    line.value->setMinimumWidth(90);
    line.value->setObjectName(key);
    if (key == QLatin1String("NET") || key.endsWith(QLatin1String("TOP"))) {
        QFont bold = line.value->font();
        bold.setBold(true);
        line.value->setFont(bold);
        line.caption->setFont(bold);
    }
    grid->addWidget(line.caption, row, column);
    grid->addWidget(line.value, row, column + 1);
    lines_.insert(key, line);
}

// in.person, in.result and in.rates are dereferenced without checks, so all three must be set.
void PayrollStatement::MAASGOSTER(const StatementInput& in) {
    const data::RunCard& p = *in.person;
    const PayrollResult& r = *in.result;
    head_.value("Adı Soyadı")->setText(p.ADSOY);
    head_.value("Görev Ünvanı")->setText(p.UNVAN);
    head_.value("Emekli Sicil No")->setText(p.EMSNO);
    head_.value("Sigorta Türü")->setText(insuranceText(p.card.GSSTUR));
    head_.value("Birimi")->setText(QStringLiteral("%1 %2").arg(p.card.BKOD).arg(p.BIRIM));

    // Each call first makes every line zero and visible, so lines hidden for the previous person
    // show again.
    for (Line& l : lines_) {
        l.value->setText(amountText(Currency()));
        l.caption->setVisible(true);
        l.value->setVisible(true);
    }
    // `set` skips keys that have no line.
    const auto set = [this](const QString& key, Currency amount) {
        if (lines_.contains(key)) lines_[key].value->setText(amountText(amount));
    };
    for (const StatementLine& l : earningLines()) set(l.key, l.amount(r));
    for (const StatementLine& l : deductionLines()) set(l.key, l.amount(r));
    for (const StatementLine& l : taxLines()) set(l.key, l.amount(r));
    // "Kesilen": the taxes deducted, after the minimum-wage exemption where it applied (its base
    // DVMAT1 is then the minimum wage).
    const bool exemption = !r.DVMAT1.isZero();
    set("VK:GELVERK", exemption ? r.GELVERK : r.GELVER);
    set("VK:DAMVERK", exemption ? r.DAMVERK : r.DAMVER);
    set("H:GELTOP", r.GELTOP);
    set("K:KESTOP", r.KESTOP);
    set("K:ACIKKES", r.ACIKKES);
    set("NET", r.NET);
    // Extra earning n uses kind n-1; its row shows only when that kind is present and in use.
    for (int n = 1; n <= 10; ++n) {
        const QString key = QStringLiteral("H:KAZ%1TUT").arg(n);
        const payroll::EarningsKind& kind = in.rates->kinds[std::size_t(n - 1)];
        lines_[key].caption->setText(QString::fromStdString(kind.ADI));
        set(key, in.earnings[std::size_t(n - 1)]);
        const bool inUse = kind.present && kind.inUse();
        lines_[key].caption->setVisible(inUse);
        lines_[key].value->setVisible(inUse);
    }
    // Deduction n takes its name and in-use flag from the rates at n-1.
    for (int n = 1; n <= 5; ++n) {
        const QString key = QStringLiteral("K:KES%1TUT").arg(n);
        lines_[key].caption->setText(QString::fromStdString(in.rates->deductionName[std::size_t(n - 1)]));
        set(key, r.KESTUT[std::size_t(n - 1)]);
        const bool inUse = in.rates->deductionInUse[std::size_t(n - 1)];
        lines_[key].caption->setVisible(inUse);
        lines_[key].value->setVisible(inUse);
    }
    const auto hide = [this](const QString& key) {
        lines_[key].caption->setVisible(false);
        lines_[key].value->setVisible(false);
    };
    // Unpaid leave shows only its four lines and returns early, so the rules below never apply to
    // it.
    if (p.card.DURUM == payroll::kDurumUnpaidLeave) {
        for (auto it = lines_.begin(); it != lines_.end(); ++it)
            if (!kUnpaidLeaveLines.contains(it.key())) hide(it.key());
        return;
    }
    // Personnel kind 'D' never shows the salary lines.
    if (p.card.PERTUR == 'D')
        for (const QString& key : kSalaryLines) hide(key);
    // These lines and Emanete Alınan hide when their amount is zero.
    if (r.EKAYTUT.isZero()) hide("H:EKAYTUT");
    if (r.EKEGOSTUT.isZero()) hide("H:EKEGOSTUT");
    if (r.ACIKKES.isZero()) hide("K:ACIKKES");
}

// isHidden reflects only explicit hiding, so the list is right even before the widget is shown.
QStringList PayrollStatement::shownLines() const {
    QStringList keys;
    for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
        if (!it->value->isHidden()) keys << it.key();
    return keys;
}

// An unknown key gives an empty string, not "0".
QString PayrollStatement::text(const QString& key) const {
    return lines_.contains(key) ? lines_.value(key).value->text() : QString();
}

QString PayrollStatement::caption(const QString& key) const {
    return lines_.contains(key) ? lines_.value(key).caption->text() : QString();
}

QString PayrollStatement::headText(const QString& caption) const {
    return head_.contains(caption) ? head_.value(caption)->text() : QString();
}

}  // namespace bordro::app
