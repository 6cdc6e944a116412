/*
 * Shows one person's stored payroll months of a year, opened for one unit. The constructor reads
 * the unit's persons once and starts at the requested person. showPerson, showByName and
 * showPersonOfEveryUnit set person_, index_ and unitListed_. LISTELE turns those and the year and
 * month fields into a query, reads the stored rows and maps them by column name into the grid's
 * lines. The navigator steps through the unit's persons; a person found through the search window
 * is listed over every unit until the navigator moves again. LISTEYAZDIR prints the list of the
 * same query.
 */
#include "app/archive/tfrmeskibil.h"

#include "app/shell/asker.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/period.h"
#include "data/cards.h"
#include "data/dataerror.h"
#include "data/session.h"
#include "reports/archive.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

// Pairs a stored column name with the grid header shown for it.
struct AmountColumn {
    const char* column;
    const char* header;
};
// The amounts of the grid, in PastMonthLine::amounts order.
constexpr AmountColumn kAmounts[] = {
    {"AYTUT", "Aylık Tut."},  {"EGOSTUT", "Ek.G.Tut"}, {"AILEYRD", "Aile Yrd."},   {"COCYRD", "Çoc.Yrd."},
    {"TABAY", "Taban Ayl."},  {"KIDAY", "Kıdem Ayl."}, {"YANOD", "Yan Ödm."},     {"OZHIZTAZ", "Öz.Hiz.T."},
    {"KAZ1", "Kazanç 1"},     {"KAZ2", "Kazanç 2"},    {"KAZ3", "Kazanç 3"},      {"KAZ4", "Kazanç 4"},
    {"KAZ5", "Kazanç 5"},     {"KAZ6", "Kazanç 6"},    {"ARTIS", "%100 Artış"},   {"ICRA", "İcra"},
    {"KIRA", "Kira"},         {"HIZBOR", "Hiz.Borç."}, {"OZELKES", "Özel Kes."},  {"MAAS", "Net Ödenen"},
    {"VIADE", "A.G.İ."},
};
// Keeps this table and PastMonthLine::amounts the same length, so adding an amount to one without
// the other does not compile.
static_assert(std::size(kAmounts) == std::tuple_size_v<decltype(PastMonthLine::amounts)>);

// TUR "1" shows as Maaş and "2" as Fark; any other value, the empty text of a NULL included, shows
// as Diğer.
QString kindText(const QString& TUR) {
    if (TUR == QLatin1String("1")) return QStringLiteral("Maaş");
    if (TUR == QLatin1String("2")) return QStringLiteral("Fark");
    return QStringLiteral("Diğer");
}

// Only 1..12 have a name; an AY of 0, which a NULL or missing column gives, shows empty.
QString monthText(int AY) {
    return AY >= 1 && AY <= 12 ? QString::fromUtf8(monthName(AY).data(), qsizetype(monthName(AY).size())) : QString();
}

// A snapshot value as text: an empty text for NULL, whole numbers without decimals.
QString plainText(const QVariant& v) {
    if (v.isNull()) return {};
    // Floating values go through rateText with two places; every other type shows its own text,
    // trimmed of stored padding.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return rateText(v.toDouble(), 2);
    return v.toString().trimmed();
}

// Columns are looked up by name once, so the snapshot may hold them in any order or lack some. A
// missing column gives index -1, and get turns that, or a row shorter than the header, into a null
// QVariant. Such a field then becomes 0, empty text or a default Currency.
std::vector<PastMonthLine> linesOf(const data::StoredRows& rows) {
    const auto at = [&rows](const char* name) { return int(rows.columns.indexOf(QLatin1String(name))); };
    const auto get = [](const std::vector<QVariant>& values, int index) {
        return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : QVariant();
    };
    const int ay = at("AY"), tur = at("TUR"), bkod = at("BKOD"), der = at("DER"), kad = at("KAD"), gos = at("GOS"),
              egos = at("EGOS"), rapor = at("RAPOR");
    std::array<int, std::size(kAmounts)> amountAt{};
    for (size_t i = 0; i < std::size(kAmounts); ++i) amountAt[i] = at(kAmounts[i].column);
    std::vector<PastMonthLine> lines;
    lines.reserve(rows.values.size());
    for (const std::vector<QVariant>& values : rows.values) {
        PastMonthLine line;
        line.AY = get(values, ay).toInt();
        line.TUR = get(values, tur).toString().trimmed();
        line.BKOD = get(values, bkod).toInt();
        line.DER = plainText(get(values, der));
        line.KAD = plainText(get(values, kad));
        line.GOS = plainText(get(values, gos));
        line.EGOS = plainText(get(values, egos));
        line.RAPOR = plainText(get(values, rapor));
        for (size_t i = 0; i < std::size(kAmounts); ++i) {
            const QVariant v = get(values, amountAt[i]);
            // A NULL amount becomes a default-constructed Currency; any other value is converted
            // through double.
            line.amounts[i] = v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Builds six fixed columns (Ay, Tür, D/K, Göst, Rap, Ek.Göst) and then one Amount column per
// kAmounts entry. Each amount lambda captures its own i, so grid column 6+i shows amounts[i]; for
// example, column 25 is "Net Ödenen" (i = 19).
std::vector<GridColumn<PastMonthLine>> gridColumns() {
    using L = PastMonthLine;
    std::vector<GridColumn<L>> columns;
    const auto column = [&columns](const QString& header, CellKind kind, std::function<QVariant(const L&)> value) {
        GridColumn<L> c;
        c.header = header;
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
    };
    column(QStringLiteral("Ay"), CellKind::Text, [](const L& l) { return monthText(l.AY); });
    column(QStringLiteral("Tür"), CellKind::Text, [](const L& l) { return kindText(l.TUR); });
    column(QStringLiteral("D/K"), CellKind::Text, [](const L& l) {
        // DER "3" and KAD "5" give "3/5". When both are empty the cell stays empty instead of
        // showing a lone slash.
        return l.DER.isEmpty() && l.KAD.isEmpty() ? QString() : l.DER + QLatin1Char('/') + l.KAD;
    });
    column(QStringLiteral("Göst"), CellKind::Number, [](const L& l) { return l.GOS; });
    column(QStringLiteral("Rap"), CellKind::Number, [](const L& l) { return l.RAPOR; });
    column(QStringLiteral("Ek.Göst"), CellKind::Number, [](const L& l) { return l.EGOS; });
    for (size_t i = 0; i < std::size(kAmounts); ++i)
        column(QString::fromUtf8(kAmounts[i].header), CellKind::Amount,
               [i](const L& l) { return QVariant::fromValue(l.amounts[i]); });
    return columns;
}

}  // namespace

TFRMESKIBIL::TFRMESKIBIL(const WindowContext& context, int PKAYNO, int BKOD, QWidget* parent)
    : QDialog(parent ? parent : context.parent), context_(context), unit_(BKOD), person_(PKAYNO) {
    setObjectName("TFRMESKIBIL");
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();

    // The person block with its navigator.
    auto* block = new QGridLayout;
    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    adi_ = field("ADI");
    soyadi_ = field("SOYADI");
    emsno_ = field("EMSNO");
    unvan_ = field("UNVAN");
    block->addWidget(new QLabel(QStringLiteral("Adı"), this), 0, 0);
    block->addWidget(adi_, 0, 1);
    block->addWidget(new QLabel(QStringLiteral("Soyadı"), this), 0, 2);
    block->addWidget(soyadi_, 0, 3);
    block->addWidget(new QLabel(QStringLiteral("Emekli Sicil Numarası"), this), 1, 0);
    block->addWidget(emsno_, 1, 1);
    block->addWidget(new QLabel(QStringLiteral("Görev Ünvanı"), this), 1, 2);
    block->addWidget(unvan_, 1, 3);
    auto* navigator = new QHBoxLayout;
    // The steps -2 and 2 jump to the first and last person, while -1 and 1 move by one. step+2
    // gives the object names NAV0, NAV1, NAV3 and NAV4.
    const std::pair<const char*, int> moves[] = {{"|<", -2}, {"<", -1}, {">", 1}, {">|", 2}};
    for (const auto& [caption, step] : moves) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QStringLiteral("NAV%1").arg(step + 2));
        b->setAutoDefault(false);
        b->setMaximumWidth(36);
        navigator->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, step = step] { move(step); });
    }
    auto* search = new QPushButton(QStringLiteral("Personel Getir"), this);
    search->setObjectName("PERGETIR");
    search->setAutoDefault(false);
    // The search button works only where the TFRMPERARA1 window can be opened.
    search->setEnabled(windowAvailable("TFRMPERARA1"));
    navigator->addWidget(search);
    navigator->addStretch();
    block->addLayout(navigator, 2, 0, 1, 4);
    block->setColumnStretch(1, 1);
    block->setColumnStretch(3, 1);

    // The year and the first month.
    auto* choice = new QHBoxLayout;
    year_ = new QLineEdit(context_.run.workingYear, this);
    year_->setObjectName("YIL");
    // With the validator and four characters at most, partial input such as "20" is not
    // acceptable. QLineEdit then emits no editingFinished, and query() refuses the year.
    year_->setValidator(new QIntValidator(1900, 2999, year_));
    year_->setMaxLength(4);
    year_->setMaximumWidth(70);
    month_ = new QLineEdit(this);
    month_->setObjectName("AY");
    // Empty (every month) or 1..12; an empty field is a finished entry too, so Enter lists again.
    month_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^(|[1-9]|1[0-2])$")), month_));
    month_->setMaxLength(2);
    month_->setMaximumWidth(50);
    choice->addWidget(new QLabel(QStringLiteral(" Yılı"), this));
    choice->addWidget(year_);
    choice->addWidget(new QLabel(QStringLiteral(" Ayı"), this));
    choice->addWidget(month_);
    choice->addStretch();

    model_ = new RowsModel<PastMonthLine>(gridColumns(), this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Liste Yazdır"), this);
    print->setObjectName("YAZDIR");
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    exit->setObjectName("CIKIS");
    exit->setShortcut(Qt::Key_Escape);
    // Without auto-default buttons, Enter in the year or month field finishes that entry instead
    // of pressing a button.
    for (QPushButton* b : {print, exit}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(block);
    layout->addLayout(choice);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(1200, 600);

    connect(search, &QPushButton::clicked, this, &TFRMESKIBIL::PERSONELGETIR);
    connect(print, &QPushButton::clicked, this, &TFRMESKIBIL::LISTEYAZDIR);
    connect(exit, &QPushButton::clicked, this, &TFRMESKIBIL::reject);
    // Enter (or leaving the field) lists again; a year that is not four digits does not finish.
    connect(year_, &QLineEdit::editingFinished, this, &TFRMESKIBIL::LISTELE);
    connect(month_, &QLineEdit::editingFinished, this, &TFRMESKIBIL::LISTELE);

    // A failed read is reported and leaves persons_ empty, so the person is then shown by name
    // only.
    try {
        persons_ = data::readUnitPersons(*context_.session, unit_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    int start = -1;
    // When several cards match PKAYNO, the last one is taken. PKAYNO 0 with a non-empty list
    // starts at the first person.
    for (size_t i = 0; i < persons_.size(); ++i)
        if (persons_[i].PKAYNO == PKAYNO) start = int(i);
    if (start < 0 && PKAYNO == 0 && !persons_.empty()) start = 0;
    if (start >= 0) {
        showPerson(start);
    } else {
        // The person of the opening window holds no card of the unit any more: shown by name, the
        // unit's rows listed.
        showByName(PKAYNO);
        LISTELE();
    }
}

TFRMESKIBIL::~TFRMESKIBIL() = default;

const std::vector<PastMonthLine>& TFRMESKIBIL::lines() const { return model_->rows(); }

QString TFRMESKIBIL::personText(const QString& field) const {
    if (field == QLatin1String("ADI")) return adi_->text();
    if (field == QLatin1String("SOYADI")) return soyadi_->text();
    if (field == QLatin1String("EMSNO")) return emsno_->text();
    if (field == QLatin1String("UNVAN")) return unvan_->text();
    return {};
}

void TFRMESKIBIL::showPerson(int index) {
    // An index outside the list is ignored. Choosing from the unit's list restricts the query to
    // the unit again before listing.
    if (index < 0 || size_t(index) >= persons_.size()) return;
    index_ = index;
    const data::UnitPerson& p = persons_[size_t(index)];
    person_ = p.PKAYNO;
    unitListed_ = true;
    adi_->setText(p.ADI.trimmed());
    soyadi_->setText(p.SOYADI.trimmed());
    emsno_->setText(p.EMSNO.trimmed());
    unvan_->setText(p.UNVAN.trimmed());
    LISTELE();
}

// Does nothing when the unit has no persons.
void TFRMESKIBIL::move(int step) {
    if (persons_.empty()) return;
    const int last = int(persons_.size()) - 1;
    int to = index_;
    switch (step) {
    case -2: to = 0; break;
    case 2: to = last; break;
    // index_ -1 (a person shown by name who holds no card of the unit) sends any single step to
    // the first person. With five persons and index_ 3, a step of 1 goes to 4, and a further step
    // of 1 stays at 4 because of the clamp.
    default: to = index_ < 0 ? 0 : std::clamp(index_ + step, 0, last); break;
    }
    showPerson(to);
}

void TFRMESKIBIL::PERSONELGETIR() {
    WindowContext context = context_;
    context.parent = this;
    int chosen = 0;
    // chosen stays 0 unless the search window's result carries a PKAYNO, so closing it without a
    // choice changes nothing.
    openWindow(context, WindowRequest{QStringLiteral("TFRMPERARA1"), {{"BKOD", unit_}},
                                      [&chosen](const QVariantMap& r) { chosen = r.value("PKAYNO").toInt(); }});
    if (chosen != 0) showPersonOfEveryUnit(chosen);
}

void TFRMESKIBIL::showPersonOfEveryUnit(int PKAYNO) {
    showByName(PKAYNO);
    // Clearing unitListed_ drops the unit from query(), so the person's months of every unit are
    // listed.
    unitListed_ = false;
    LISTELE();
}

// Sets index_ to the person's matching card, if the unit has one, so the navigator goes on from
// there. The title comes only from the unit's list and stays empty otherwise. The name fields come
// from readCardPerson and are empty when that read fails or finds no card.
void TFRMESKIBIL::showByName(int PKAYNO) {
    person_ = PKAYNO;
    index_ = -1;
    QString title;
    for (size_t i = 0; i < persons_.size(); ++i) {
        if (persons_[i].PKAYNO != PKAYNO) continue;
        index_ = int(i);  // the navigator goes on from the person chosen when the unit has them
        title = persons_[i].UNVAN.trimmed();
    }
    std::optional<data::CardPerson> person;
    try {
        person = data::readCardPerson(*context_.session, PKAYNO);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    adi_->setText(person ? person->ADI.trimmed() : QString());
    soyadi_->setText(person ? person->SOYADI.trimmed() : QString());
    emsno_->setText(person ? person->EMSNO.trimmed() : QString());
    unvan_->setText(title);
}

std::optional<data::PersonYearQuery> TFRMESKIBIL::query() {
    // Declines to query, and tells the officer, when the year is not an acceptable four-digit
    // entry. The constructor's listing checks this too.
    if (!year_->hasAcceptableInput()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Yılı dört rakamla giriniz."));
        return std::nullopt;
    }
    data::PersonYearQuery q;
    q.person = person_;
    q.year = year_->text().toInt();
    // The unit is part of the query only while listing from the unit's persons.
    if (unitListed_) q.unit = unit_;
    // An empty month lists every month; a month outside 1..12 cannot be typed.
    if (!month_->text().isEmpty() && month_->hasAcceptableInput()) q.fromMonth = month_->text().toInt();
    return q;
}

void TFRMESKIBIL::LISTELE() {
    std::vector<PastMonthLine> lines;
    // With no person (0), or with a year that query() refuses, nothing is read and the grid is
    // emptied. A failed read also empties the grid after the error is reported.
    const std::optional<data::PersonYearQuery> q = person_ != 0 ? query() : std::nullopt;
    if (q) {
        try {
            lines = linesOf(data::readPersonYear(*context_.session, *q));
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    model_->setRows(std::move(lines));
    // Puts the grid on the first listed month, if there is one.
    if (model_->rowCount() > 0) selectRow(grid_, 0);
}

void TFRMESKIBIL::LISTEYAZDIR() {
    // Uses the same query as the grid, so no person or an unacceptable year prints nothing.
    const std::optional<data::PersonYearQuery> q = person_ != 0 ? query() : std::nullopt;
    if (!q) return;
    try {
        const reports::PersonYear year = reports::readPersonYearList(*context_.session, *q);
        const reports::PersonYearList report(year);
        // The list is always previewed; the print dialog first (cancelled: nothing printed).
        reports::chooseAndPrint(*printer_, report, true, this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        context_.asker->error(this, QStringLiteral("DİKKAT! Liste yazdırılamadı."), QString::fromStdString(e.what()));
    }
}

}  // namespace bordro::app
