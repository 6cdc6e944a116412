/*
 * A window for browsing stored payroll rows: its choices of year, kind, month, unit and person
 * make one filter, and each change reads the matching rows into list_ and shows them in a grid. A
 * second page charts the year's monthly totals under the same filter; it is read only when shown
 * or when it is saved or printed. Buttons and menus act on list_ or its current row: opening
 * detail, payment and search windows, printing collective, detailed and single-person sheets,
 * deleting a month, and writing an Excel file. Nothing is read until the first show calls prepare.
 * While boxes are refilled by code, filling_ keeps their change signals from reading the list. The
 * grid's model holds pointers into list_.rows, so it must be emptied before list_ is replaced.
 */
#include "app/archive/tfrmarsiv.h"

#include "app/archive/yearchart.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "data/dataerror.h"
#include "exports/archiveexport.h"
#include "exports/outputfile.h"
#include "reports/detailedsheet.h"
#include "reports/preview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QHash>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace bordro::app {
namespace {

using Row = const reports::Row*;
using Column = GridColumn<Row>;

// Used both as the caption of each "all" item, whose data 0 filter() reads as "no restriction",
// and as the caption of the passive-units check box.
const QString kAll = QStringLiteral("Tümü");
const QString kChooseMonthAndUnit = QStringLiteral("DİKKAT! Silmek için bir ay ve bir birim seçiniz.");
const QString kConfirmDelete =
    QStringLiteral("DİKKAT! Belirtilen aya ait Bordro bilgilerinin tamamı silinecektir Onaylıyormusunuz");
const QString kNotTheLastMonth = QStringLiteral(
    "DİKKAT! Belirtilen ay son ay olmadığından silme işlemini yapmamalısınız. Devam etmek istermisiniz..");
const QString kEmptyList = QStringLiteral("Listede kayıt bulunmuyor.");

// Built once on the first call; month m is at index m - 1.
const QStringList& monthNames() {
    static const QStringList names = {"Ocak",   "Şubat",  "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    return names;
}

// A caption without its mnemonic marker: "&Sil" → "Sil".
QString withoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

// A column of the grid showing the row's field `field`.
Column column(const QString& header, CellKind kind, const QString& field) {
    // The value lambda captures the field name by copy, so the column keeps working after the
    // caller's string is gone. The kind picks the typed accessor: amount for Amount, integer for
    // Number, text for every other kind.
    Column c;
    c.header = header;
    c.kind = kind;
    if (kind == CellKind::Amount) c.value = [field](const Row& row) { return QVariant::fromValue(row->amount(field)); };
    else if (kind == CellKind::Number) c.value = [field](const Row& row) { return QVariant(row->integer(field)); };
    else c.value = [field](const Row& row) { return QVariant(row->text(field)); };
    return c;
}

// Kept as plain C strings so the tables below are static arrays. gridColumns converts headers with
// fromUtf8, since they hold Turkish letters, and fields with fromLatin1.
struct Shown {
    const char* header;
    CellKind kind;
    const char* field;
};

// The columns before the additional earnings: who, when, and what the row paid.
const Shown kLeading[] = {
    {"Dönem", CellKind::Text, "DON"},
    {"Maaş Türü", CellKind::Text, "TURAD"},
    {"Birim", CellKind::Text, "BIRIM"},
    {"Em.Sicil No", CellKind::Text, "EMSNO"},
    {"Adı Soyadı", CellKind::Text, "ADSOY"},
    {"Görevi", CellKind::Text, "UNVAN"},
    {"D/K", CellKind::Text, "DK"},
    {"Gös.", CellKind::Number, "GOS"},
    {"Ek Gös.", CellKind::Number, "EGOS"},
    {"Kıd.", CellKind::Number, "KIDEM"},
    {"Çoc.", CellKind::Number, "TOPCOC"},
    {"Aylık Tut.", CellKind::Amount, "TOPAYTUT"},
    {"Taban A.", CellKind::Amount, "TABAY"},
    {"Kıdem A.", CellKind::Amount, "KIDAY"},
    {"Yan Öd.", CellKind::Amount, "YANOD"},
    {"Öz.Hiz.T.", CellKind::Amount, "OZHIZTAZ"},
    {"Taz.Top.", CellKind::Amount, "TOPTAZ"},
    {"Aile+Çocuk", CellKind::Amount, "ACOCYRD"},
    {"Faz.Mes", CellKind::Amount, "FAZMES"},
    {"Terfi F.", CellKind::Amount, "TERFAR"},
    {"%100 Artış", CellKind::Amount, "ARTIS"},
    {"Ek.Ö.(3+4)", CellKind::Amount, "KAZTOP1"},
    {"Ek.Ö.(5+6)", CellKind::Amount, "KAZTOP2"},
};
// Between the additional earnings and the special deductions: the gross, the taxes and the
// regular deductions.
const Shown kMiddle[] = {
    {"Gelir Toplamı", CellKind::Amount, "GELTOP"},
    {"Ver.Mat.", CellKind::Amount, "VERMAT"},
    {"Top.Ver.Mat.", CellKind::Amount, "TGVMAT"},
    {"G.Ver.", CellKind::Amount, "GELVER"},
    {"D.Ver.", CellKind::Amount, "DAMVER"},
    {"Em.Kes.", CellKind::Amount, "EMKES"},
    {"Em.Kes(M)", CellKind::Amount, "EMKESM"},
    {"Em.Kes(D)", CellKind::Amount, "EMKESD"},
    {"MYO%11", CellKind::Amount, "MYOI"},
    {"MYO%9", CellKind::Amount, "MYOP"},
    {"GSS%7.5", CellKind::Amount, "GSSI"},
    {"GSS%5", CellKind::Amount, "GSSP"},
    {"GSS%12", CellKind::Amount, "DVVIADE"},
    {"İcra Kes.", CellKind::Amount, "ICRA"},
    {"Kira", CellKind::Amount, "KIRA"},
    {"Kefalet", CellKind::Amount, "KEFALET"},
    {"Sendika", CellKind::Amount, "SENTUT"},
    {"Öz.Kes.B.", CellKind::Amount, "OZKESB"},
    {"%100 Ar.", CellKind::Amount, "ARTIS2"},
};
// After the special deductions: the totals and what was paid.
const Shown kTrailing[] = {
    {"Kesinti T.", CellKind::Amount, "KESTOP"},
    {"As.G.İn", CellKind::Amount, "VIADE"},
    {"Maaş", CellKind::Amount, "MAAS"},
    {"Emanet", CellKind::Amount, "ACIKKES"},
    {"NET MAAŞ", CellKind::Amount, "NET"},
    {"Ödeme", CellKind::Text, "ODEAD"},
};

// The caption of an earnings or deductions column: the names the rows that carry an amount in it
// stored, each once, in list order (a list of several months may span a renaming).
QString storedCaption(const std::vector<reports::Row>& rows, const QString& field, int n,
                      QString (*captionOf)(const reports::Row&, int)) {
    // A row with a zero amount in `field` adds no name. Rows captioned "A", "A", "B" give "A / B".
    // When no row carries an amount, the result is empty, and gridColumns then leaves the column
    // out.
    QStringList names;
    for (const reports::Row& row : rows) {
        if (row.amount(field).isZero()) continue;
        const QString name = captionOf(row, n);
        if (!names.contains(name)) names << name;
    }
    return names.join(QStringLiteral(" / "));
}

// The grid's columns for `list`: the fixed ones, and the additional earnings KAZ1..KAZ10 and
// special deductions KES1..KES5 that carry an amount in some listed row.
std::vector<Column> gridColumns(const reports::ArchiveList& list) {
    // The column order is kLeading, KAZ1..KAZ10, kMiddle, KES1..KES5, kTrailing, matching the
    // comments on the three tables.
    std::vector<Column> columns;
    // A generic lambda (auto parameter), so the one helper takes the three arrays although they
    // differ in size.
    const auto add = [&columns](const auto& shown) {
        for (const Shown& s : shown) columns.push_back(column(QString::fromUtf8(s.header), s.kind, QString::fromLatin1(s.field)));
    };
    // n serves both as the field's suffix (KAZ3) and as the number passed to the caption function
    // for that stored heading.
    const auto addOccurring = [&](const char* prefix, int count, QString (*captionOf)(const reports::Row&, int)) {
        for (int n = 1; n <= count; ++n) {
            const QString field = QString::fromLatin1(prefix) + QString::number(n);
            const QString caption = storedCaption(list.rows, field, n, captionOf);
            if (!caption.isEmpty()) columns.push_back(column(caption, CellKind::Amount, field));
        }
    };
    add(kLeading);
    addOccurring("KAZ", 10, &reports::storedEarningCaption);
    add(kMiddle);
    addOccurring("KES", 5, &reports::storedDeductionCaption);
    add(kTrailing);
    return columns;
}

// The person list, read when the officer first reaches for it (opens it or moves into it): the
// persons of a unit are read over every stored year, which on a large archive takes seconds that
// the list of a month should not wait for.
class PersonBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set by the window to read the person list. When it is empty, the box behaves as a plain
    // QComboBox.
    std::function<void()> beforeUse;

protected:
    // The read runs before the base call, so the popup opens already filled.
    void showPopup() override {
        if (beforeUse) beforeUse();
        QComboBox::showPopup();
    }
    // Focus triggers the read as well, because the officer can reach the box with Tab and change
    // it with the arrow keys without ever opening the popup.
    void focusInEvent(QFocusEvent* event) override {
        if (beforeUse) beforeUse();
        QComboBox::focusInEvent(event);
    }
};

// The names of the person list: a name that two persons share gets the person's number, so that
// the officer can tell them apart.
std::vector<std::pair<QString, int>> personItems(const std::vector<data::ArchivePerson>& persons) {
    // The names are counted in one pass and the items built in a second, so every person sharing a
    // name gets a number, the first included. Two "Ali Kaya" rows with PKAYNO 12 and 40 become
    // "Ali Kaya (12)" and "Ali Kaya (40)"; a unique name stays bare. Input order is kept.
    QHash<QString, int> seen;
    for (const data::ArchivePerson& p : persons) ++seen[p.ADSOY];
    std::vector<std::pair<QString, int>> items;
    for (const data::ArchivePerson& p : persons)
        items.emplace_back(seen.value(p.ADSOY) > 1 ? QStringLiteral("%1 (%2)").arg(p.ADSOY).arg(p.PKAYNO) : p.ADSOY,
                           p.PKAYNO);
    return items;
}

}  // namespace

// The save dialog and the file opener are held as function members, set here to the Qt ones.
// Database reads wait for prepare on the first show.
TFRMARSIV::TFRMARSIV(const WindowContext& context, std::optional<int> unit, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker), startUnit_(unit) {
    setObjectName("TFRMARSIV");
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    chooseSaveFile_ = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    openFile_ = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    buildWindow();
}

TFRMARSIV::~TFRMARSIV() {
    // The model points into the list: it lets go first.
    model_->setRows({});
}

// The hint is the layout's own size, capped at kPreferredSize in width and in height separately.
QSize TFRMARSIV::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

void TFRMARSIV::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    // The choices: year, kind and month on the first line, unit and person on the second.
    auto* choices = new QGridLayout;
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    const auto comboBox = [this](const char* name, int characters) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(characters);
        return box;
    };
    // The validator accepts 0 to 4 digits so a year can be typed through partial states. The
    // four-digit rule is enforced in yearEntered and listAgain.
    year_ = new QLineEdit(this);
    year_->setObjectName("EDYIL");
    year_->setMaxLength(4);
    year_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), year_));
    // Wide enough for five zeros plus a margin, so four digits fit inside the frame.
    year_->setFixedWidth(year_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    kinds_ = comboBox("CBTUR", 24);
    // Every element of kArchiveKinds but the last becomes an item. The item's data is the kind's
    // one-character code as a QString, which filter() and chooseKind read back.
    for (std::size_t i = 0; i < std::size(data::kArchiveKinds) - 1; ++i)
        kinds_->addItem(reports::archiveKindName(QChar::fromLatin1(data::kArchiveKinds[i])),
                        QString(QChar::fromLatin1(data::kArchiveKinds[i])));
    // Item index equals month number: index 0 is kAll with data 0 and index m is month m. prepare
    // and chooseMonth rely on this when they set the index directly.
    months_ = comboBox("CBAY", 8);
    months_->addItem(kAll, 0);
    for (int m = 1; m <= 12; ++m) months_->addItem(monthNames()[m - 1], m);
    units_ = comboBox("CBBIRIM", 28);
    passive_ = new QCheckBox(kAll, this);
    passive_->setObjectName("CHTUMU");
    passive_->setToolTip(QStringLiteral("Kapatılmış (pasif) birimleri de listeler."));
    auto* persons = new PersonBox(this);
    persons->setObjectName("CBADSOY");
    persons->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    persons->setMinimumContentsLength(28);
    // The person box starts with only kAll. The unit's persons are read through this hook on first
    // use.
    persons->beforeUse = [this] { ensurePersons(); };
    persons_ = persons;

    choices->addWidget(label(QStringLiteral("Hesap Yılı"), year_), 0, 0);
    choices->addWidget(year_, 0, 1);
    choices->addWidget(label(QStringLiteral("Maaş Türü"), kinds_), 0, 2);
    choices->addWidget(kinds_, 0, 3);
    choices->addWidget(label(QStringLiteral("Maaş Ayı"), months_), 0, 4);
    choices->addWidget(months_, 0, 5);
    choices->addWidget(label(QStringLiteral("Birim"), units_), 1, 0);
    auto* unitLine = new QHBoxLayout;
    unitLine->addWidget(units_, 1);
    unitLine->addWidget(passive_);
    choices->addLayout(unitLine, 1, 1, 1, 3);
    choices->addWidget(label(QStringLiteral("Adı Soyadı"), persons_), 1, 4);
    choices->addWidget(persons_, 1, 5);
    choices->setColumnStretch(6, 1);
    outer->addLayout(choices);

    // The pages: the list and the year's chart.
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    auto* listPage = new QWidget(pages_);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(2, 2, 2, 2);
    // Starts empty. showList gives it columns and pointers into list_.rows.
    model_ = new RowsModel<Row>({}, this);
    grid_ = makeListView(listPage, "DBGrid1");
    grid_->setModel(model_);
    grid_->horizontalHeader()->setStretchLastSection(false);
    // The columns take the width of their first few hundred rows: a year of every unit lists tens
    // of thousands, and measuring them all would hold up every change of a choice.
    grid_->horizontalHeader()->setResizeContentsPrecision(300);
    // The grid's two actions become its right-click menu.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* payment = new QAction(QStringLiteral("Ödeme Bilgileri"), grid_);
    payment->setObjectName("ODEMEBILGILERI");
    auto* allPayments = new QAction(QStringLiteral("Tüm Ödeme"), grid_);
    allPayments->setObjectName("TUMODEME");
    grid_->addAction(payment);
    grid_->addAction(allPayments);
    connect(payment, &QAction::triggered, this, &TFRMARSIV::ODEMEBILGILERI);
    connect(allPayments, &QAction::triggered, this, &TFRMARSIV::TUMODEME);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) { DETAYBILGILER(); });
    listLayout->addWidget(grid_, 1);
    count_ = new QLabel(listPage);
    count_->setObjectName("LBSAY");
    listLayout->addWidget(count_);
    pages_->addTab(listPage, QStringLiteral("Liste"));
    chart_ = new YearChart(pages_);
    pages_->addTab(chart_, QStringLiteral("Yıllık Grafik"));
    outer->addWidget(pages_, 1);
    // Changing to the chart page redraws it only when a choice has changed since its last read.
    // The prepared_ check stops a read before the choices are filled in.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (pages_->currentWidget() == chart_ && chartStale_ && prepared_) chartAgain();
    });
    connect(chart_->saveButton(), &QPushButton::clicked, this, &TFRMARSIV::PNGKAYDET);
    connect(chart_->printButton(), &QPushButton::clicked, this, &TFRMARSIV::GRAFIKYAZDIR);

    // The buttons.
    auto* buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* details = addButton(QStringLiteral("Detay Bilgiler"), "SBDETAY");
    QPushButton* print = addButton(QStringLiteral("Bordro Yazdır"), "SBYAZ");
    auto* printMenu = new QMenu(print);
    printMenu->setObjectName("YAZMENU");
    connect(printMenu->addAction(QStringLiteral("Toplu Yaz")), &QAction::triggered, this, &TFRMARSIV::TOPLUYAZ);
    connect(printMenu->addAction(QStringLiteral("Detay Yaz")), &QAction::triggered, this, &TFRMARSIV::DETAYYAZ);
    connect(printMenu->addAction(QStringLiteral("Tek Yaz")), &QAction::triggered, this, &TFRMARSIV::TEKYAZ);
    print->setMenu(printMenu);
    QPushButton* find = addButton(QStringLiteral("Bul"), "SBBUL");
    QPushButton* remove = addButton(QStringLiteral("Sil"), "SBSIL");
    QPushButton* summary = addButton(QStringLiteral("İcmal"), "SBICMAL");
    summary->setEnabled(false);
    QPushButton* file = addButton(QStringLiteral("Dosya Oluşturma"), "SBDOSYA");
    buttons->addStretch();
    QPushButton* exit = addButton(QStringLiteral("Çıkış"), "SBCIK");
    outer->addLayout(buttons);
    connect(details, &QPushButton::clicked, this, &TFRMARSIV::DETAYBILGILER);
    connect(find, &QPushButton::clicked, this, &TFRMARSIV::BUL);
    connect(remove, &QPushButton::clicked, this, &TFRMARSIV::SIL);
    connect(file, &QPushButton::clicked, this, &TFRMARSIV::DOSYAOLUSTUR);
    connect(exit, &QPushButton::clicked, this, &TFRMARSIV::closeWindow);

    // Every change of a choice reads the list again; the year when Enter is pressed.
    connect(year_, &QLineEdit::returnPressed, this, &TFRMARSIV::yearEntered);
    // Refilling a box by code emits currentIndexChanged for each step. The filling_ guard keeps
    // those steps from reading the list each time.
    for (QComboBox* box : {kinds_, months_, persons_})
        connect(box, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!filling_) listAgain();
        });
    // The person list is reset or reread for the new unit before the list is read, so the filter
    // does not pair the new unit with a person who has no rows there.
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (filling_) return;
        unitChanged();
        listAgain();
    });
    // The units are refilled keeping the current unit's code. If that unit is no longer listed (a
    // passive one once passives are hidden), the choice falls back to kAll.
    connect(passive_, &QCheckBox::toggled, this, [this](bool) {
        if (filling_) return;
        fillUnits(units_->currentData().toInt());
        unitChanged();
        listAgain();
    });
    resize(kPreferredSize);
}

// The first show does the first reads, so constructing the window touches no database.
void TFRMARSIV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!prepared_) prepare();
}

// The year, kind and month are set with filling_ up, so they do not each read the list. prepared_
// is set first so that the listAgain at the end, and any ensurePersons, may act. The clamp keeps
// today's month within indexes 1..12.
void TFRMARSIV::prepare() {
    if (prepared_) return;
    prepared_ = true;
    filling_ = true;
    shownYear_ = context_.run.workingYear.toInt();
    year_->setText(context_.run.workingYear);
    kinds_->setCurrentIndex(0);
    months_->setCurrentIndex(std::clamp(context_.today.month(), 1, 12));
    filling_ = false;
    // The window's start unit, else the institution's MBKOD. fillUnits chooses kAll when that code
    // is not listed.
    fillUnits(startUnit_.value_or(context_.run.institution.MBKOD));
    unitChanged();
    listAgain();
}

// On a read failure the error is shown and the box keeps only kAll.
void TFRMARSIV::fillUnits(std::optional<int> keep) {
    filling_ = true;
    units_->clear();
    units_->addItem(kAll, 0);
    try {
        BusyCursor cursor;
        for (const data::ArchiveUnit& u : data::readArchiveUnits(session(), passive_->isChecked()))
            units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // An absent or 0 `keep` gives index 0. findData gives -1 for a code no longer listed, and max
    // turns that into 0 (kAll).
    const int at = keep && *keep != 0 ? units_->findData(*keep) : 0;
    units_->setCurrentIndex(std::max(at, 0));
    filling_ = false;
}

// With no person chosen, the box falls back to kAll and is marked unread, so the slow read waits
// until the officer reaches for the box.
void TFRMARSIV::unitChanged() {
    // A person chosen stays when he or she has rows in the unit: the list is needed now to know.
    if (const int chosen = persons_->currentData().toInt(); chosen != 0) {
        fillPersons(chosen);
        return;
    }
    filling_ = true;
    persons_->clear();
    persons_->addItem(kAll, 0);
    persons_->setCurrentIndex(0);
    filling_ = false;
    personsRead_ = false;
}

// Reads at most once per reset of the box, and never before prepare.
void TFRMARSIV::ensurePersons() {
    if (!personsRead_ && prepared_) fillPersons(persons_->currentData().toInt());
}

// personsRead_ is set before the read, so a failed read is not retried on every focus. A unit of 0
// passes nullopt, meaning persons of every unit.
void TFRMARSIV::fillPersons(std::optional<int> keep) {
    personsRead_ = true;
    filling_ = true;
    persons_->clear();
    persons_->addItem(kAll, 0);
    const int unit = units_->currentData().toInt();
    try {
        // A unit's persons are read over every stored year: a wait the officer should see.
        BusyCursor cursor;
        for (const auto& [name, PKAYNO] :
             personItems(data::readArchivePersons(session(), unit != 0 ? std::optional<int>(unit) : std::nullopt)))
            persons_->addItem(name, PKAYNO);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // The same fallback as in fillUnits: a person not found in the new list leaves the box on
    // kAll.
    const int at = keep && *keep != 0 ? persons_->findData(*keep) : 0;
    persons_->setCurrentIndex(std::max(at, 0));
    filling_ = false;
}

// Only four-digit years are taken. The year then goes through yearEntered, as if typed and
// confirmed with Enter.
bool TFRMARSIV::chooseYear(int year) {
    if (year < 1000 || year > 9999) return false;
    year_->setText(QString::number(year));
    yearEntered();
    return true;
}

// Returns false for a kind the box does not offer.
bool TFRMARSIV::chooseKind(QChar kind) {
    const int at = kinds_->findData(QString(kind));
    if (at < 0) return false;
    kinds_->setCurrentIndex(at);  // reads the list through currentIndexChanged when it changed
    return true;
}

// Months outside 0..12 are ignored; 0 chooses kAll.
void TFRMARSIV::chooseMonth(int month) {
    if (month >= 0 && month <= 12) months_->setCurrentIndex(month);
}

// Finds only units in the box, so a passive unit can be chosen only after showPassiveUnits(true).
bool TFRMARSIV::chooseUnit(int BKOD) {
    const int at = units_->findData(BKOD);
    if (at < 0) return false;
    units_->setCurrentIndex(at);
    return true;
}

// setChecked emits toggled only when the state changes. That refills the units and reads the list
// again.
void TFRMARSIV::showPassiveUnits(bool shown) { passive_->setChecked(shown); }

// The box may still hold only kAll, so the persons are read first.
bool TFRMARSIV::choosePerson(int PKAYNO) {
    ensurePersons();
    const int at = persons_->findData(PKAYNO);
    if (at < 0) return false;
    persons_->setCurrentIndex(at);
    return true;
}

// The validator lets only digits through, so four characters always convert. Anything shorter,
// e.g. "202", is refused and the field goes back to the year listed.
void TFRMARSIV::yearEntered() {
    const QString typed = year_->text().trimmed();
    if (typed.size() != 4) {
        asker_.inform(this, QStringLiteral("Hesap yılını dört rakamla yazınız (örneğin %1).").arg(context_.run.workingYear));
        year_->setText(QString::number(shownYear_));
        return;
    }
    shownYear_ = typed.toInt();
    listAgain();
}

// A choice with data 0 leaves its part of the filter unset. With no kind item chosen, the kind
// defaults to '1'.
data::ArchiveFilter TFRMARSIV::filter() const {
    data::ArchiveFilter f;
    f.year = shownYear_;
    const QString kind = kinds_->currentData().toString();
    f.kind = kind.isEmpty() ? QChar(u'1') : kind.at(0);
    if (const int m = months_->currentData().toInt(); m != 0) f.month = m;
    if (const int u = units_->currentData().toInt(); u != 0) f.unit = u;
    if (const int p = persons_->currentData().toInt(); p != 0) f.person = p;
    return f;
}

void TFRMARSIV::listAgain() {
    if (!prepared_) return;
    // The list is of the year in the field: a year typed without Enter counts from the next change
    // of a choice on; a year of fewer digits gives way to the year listed.
    if (const QString typed = year_->text().trimmed(); typed.size() == 4) shownYear_ = typed.toInt();
    else year_->setText(QString::number(shownYear_));
    // The chart follows the same choices, whether the list could be read or not.
    chartStale_ = true;
    // The chart is redrawn now only when its page is visible. Otherwise chartStale_ defers it to a
    // change of page, or to a save or print.
    if (pages_->currentWidget() == chart_) chartAgain();
    // The row on display stays current when it is listed again (after its payment state changed).
    const int before = currentIndex();
    // The current row is found again by its six key fields, since its index may change when the
    // list is read again.
    const QVariantMap key = before >= 0 ? keyOf(before) : QVariantMap();
    const data::ArchiveFilter f = filter();
    // The wait cursor from the read until the grid is filled: a whole year of every unit is more
    // than a hundred thousand rows. A message is shown with the usual cursor.
    std::optional<BusyCursor> cursor(std::in_place);
    try {
        // The read goes into a local first, so list_ stays as it was if the read throws. The model
        // lets go of its pointers before list_ is replaced.
        reports::ArchiveList read = reports::readArchiveList(session(), f);
        model_->setRows({});
        list_ = std::move(read);
    } catch (const std::exception& e) {
        // A database failure (DataError) or a report's (an unknown unit): the list is emptied and
        // the officer told why.
        model_->setRows({});
        // The empty list keeps the filter that was asked for, so list_.filter still describes the
        // choices.
        list_ = reports::ArchiveList{};
        list_.filter = f;
        showList();
        // The wait cursor ends before the message box is shown.
        cursor.reset();
        if (const auto* dataError = dynamic_cast<const data::DataError*>(&e))
            asker_.error(this, dataError->message(), dataError->detail());
        else
            asker_.error(this, QStringLiteral("Arşiv listesi okunamadı."), QString::fromUtf8(e.what()));
        return;
    }
    showList();
    int at = -1;
    // Stops at the first row whose key matches.
    for (int i = 0; !key.isEmpty() && at < 0 && i < int(list_.rows.size()); ++i)
        if (keyOf(i) == key) at = i;
    // With no match, the old index is kept, clamped to the new list. Index 250 in a list of 100
    // rows becomes 99, no current row (-1) becomes row 0, and an empty list gives -1.
    setCurrentIndex(at >= 0 ? at : std::min(std::max(before, 0), int(list_.rows.size()) - 1));
}

// The columns are rebuilt for each list, since the KAZ and KES columns depend on which rows carry
// amounts. The model stores pointers into list_.rows, which stay valid until list_ is changed.
void TFRMARSIV::showList() {
    std::vector<Row> rows;
    rows.reserve(list_.rows.size());
    for (const reports::Row& row : list_.rows) rows.push_back(&row);
    model_->setColumnsAndRows(gridColumns(list_), std::move(rows));
    grid_->resizeColumnsToContents();
    count_->setText(QStringLiteral("Kayıt sayısı: %1").arg(integerText(qint64(list_.rows.size()))));
}

int TFRMARSIV::currentIndex() const { return currentRow(grid_); }

void TFRMARSIV::setCurrentIndex(int index) { selectRow(grid_, index); }

// list_.rows.at throws std::out_of_range for an index outside the list.
QVariantMap TFRMARSIV::keyOf(int index) const {
    const reports::Row& row = list_.rows.at(size_t(index));
    return {{"PKAYNO", row.integer("PKAYNO")}, {"AY", row.integer("AY")},   {"TUR", row.text("TUR")},
            {"YIL", row.text("YIL")},          {"BKOD", row.integer("BKOD")}, {"PKOD", row.integer("PKOD")}};
}

// A copy of this window's context, with this window as the parent of the one opened.
WindowContext TFRMARSIV::childContext() {
    WindowContext c = context_;
    c.parent = this;
    return c;
}

// No window opens when there is no current row or the row's PKAYNO is 0.
void TFRMARSIV::DETAYBILGILER() {
    const int at = currentIndex();
    if (at < 0 || list_.rows.at(size_t(at)).integer("PKAYNO") == 0) return;
    openWindow(childContext(), {QStringLiteral("TFRMMAASBIL"), keyOf(at), {}});
}

// The search window's callback writes the chosen PKAYNO into `chosen`. If it is still 0 after
// openWindow, nothing is searched. Otherwise the first listed row of that person becomes current
// and is scrolled into view.
void TFRMARSIV::BUL() {
    int chosen = 0;
    openWindow(childContext(), {QStringLiteral("TFRMPERARA"), {}, [&chosen](const QVariantMap& r) {
                                    chosen = r.value("PKAYNO").toInt();
                                }});
    if (chosen == 0) return;
    for (int i = 0; i < int(list_.rows.size()); ++i) {
        if (list_.rows[size_t(i)].integer("PKAYNO") == chosen) {
            setCurrentIndex(i);
            grid_->scrollTo(model_->index(i, 0));
            return;
        }
    }
    asker_.inform(this, QStringLiteral("Seçilen kişinin bu listede kaydı bulunmuyor."));
}

// The list is read again after the payment window, so changed payment state shows; listAgain keeps
// the same row current through its key.
void TFRMARSIV::ODEMEBILGILERI() {
    const int at = currentIndex();
    if (at < 0) return;
    openWindow(childContext(), {QStringLiteral("TFRMODE"), keyOf(at), {}});
    listAgain();
}

// The child window gets every listed row's key under "ROWS", in list order.
void TFRMARSIV::TUMODEME() {
    if (list_.rows.empty()) {
        asker_.inform(this, kEmptyList);
        return;
    }
    QVariantList rows;
    for (int i = 0; i < int(list_.rows.size()); ++i) rows << keyOf(i);
    openWindow(childContext(), {QStringLiteral("TFRMODEAKT"), {{"ROWS", rows}}, {}});
    listAgain();
}

// Nothing is printed when the printer choice is cancelled. A print failure is shown as an error
// rather than thrown to the caller.
void TFRMARSIV::printReport(const reports::Report& report) {
    if (!printer_->choose(report.pageSetup(), this)) return;
    try {
        printer_->print(report, true, this);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// Building the sheet can throw as well, so it sits inside the try.
void TFRMARSIV::TOPLUYAZ() {
    if (list_.rows.empty()) {
        asker_.inform(this, kEmptyList);
        return;
    }
    try {
        const reports::ArchiveCollectiveSheet sheet(list_);
        printReport(sheet);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// Two steps with their own error handling. Reading the month shows a DataError with its own
// message and detail, and any other failure with a general one. Building and printing the sheet
// follow only after a successful read. `current` is an index into `list`.
void TFRMARSIV::printDetailed(const reports::ArchiveList& list, qsizetype current) {
    reports::StoredMonth month;
    try {
        BusyCursor cursor;
        month = reports::archiveDetailedMonth(session(), list, current);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
        return;
    }
    try {
        const reports::DetailedSheet sheet(month, reports::DetailedMode::Archive);
        printReport(sheet);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// With no current row, the sheet is printed from the first row.
void TFRMARSIV::DETAYYAZ() {
    if (list_.rows.empty()) {
        asker_.inform(this, kEmptyList);
        return;
    }
    printDetailed(list_, std::max(currentIndex(), 0));
}

// Only that person's rows are kept, and `current` is the current row's index among them. Rows for
// persons A, B, A, C with the third row current give one.rows = [A, A] and current = 1.
void TFRMARSIV::TEKYAZ() {
    const int at = currentIndex();
    if (at < 0) {
        asker_.inform(this, kEmptyList);
        return;
    }
    // The list cut down to the current row's person (every listed month of that person), the
    // captions of the current row.
    reports::ArchiveList one = list_;  // the header, rates and stored columns of the list
    one.rows.clear();
    one.filter.person = list_.rows[size_t(at)].integer("PKAYNO");
    qsizetype current = 0;
    for (int i = 0; i < int(list_.rows.size()); ++i) {
        if (list_.rows[size_t(i)].integer("PKAYNO") != *one.filter.person) continue;
        if (i == at) current = qsizetype(one.rows.size());
        one.rows.push_back(list_.rows[size_t(i)]);
    }
    printDetailed(one, current);
}

// Deletion needs one month and one unit, so kAll in either is refused. When later months have
// rows, a second confirmation is asked, and declining it deletes nothing.
void TFRMARSIV::SIL() {
    const data::ArchiveFilter f = filter();
    if (!f.month || !f.unit) {
        asker_.inform(this, kChooseMonthAndUnit);
        return;
    }
    if (!asker_.confirm(this, kConfirmDelete)) return;
    const data::ArchiveMonth month{f.year, f.kind, *f.month, *f.unit};
    data::DeletedMonth deleted;
    try {
        if (data::followingMonthRows(session(), month) > 0 && !asker_.confirm(this, kNotTheLastMonth)) return;
        BusyCursor cursor;
        deleted = data::deleteArchiveMonth(session(), month,
                                           data::AuditStamp{context_.user, QDateTime(context_.today, QTime::currentTime())});
    } catch (const data::DataError& e) {
        asker_.error(this, QStringLiteral("Bordro bilgileri silinemedi; hiçbir kayıt silinmedi."), e.fullText());
        return;
    }
    // deleted.payrollRows is the count shown to the officer.
    asker_.inform(this, QStringLiteral("Bordro bilgileri silindi (%1 kayıt).").arg(deleted.payrollRows));
    // A person whose only rows were these leaves the person list.
    unitChanged();
    listAgain();
}

// Suggests e.g. "arsiv-2024-1.xlsx" from the listed year and kind. The extension is added only
// when missing, compared without case, so "a.XLSX" is kept as it is.
void TFRMARSIV::DOSYAOLUSTUR() {
    if (list_.rows.empty()) {
        asker_.inform(this, kEmptyList);
        return;
    }
    const QString suggested = QStringLiteral("arsiv-%1-%2.xlsx").arg(list_.filter.year).arg(list_.filter.kind);
    QString file = chooseSaveFile_(this, QStringLiteral("Dosya Oluşturma"), suggested,
                                   QStringLiteral("Excel Dosyası (*.xlsx)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file += QStringLiteral(".xlsx");
    try {
        BusyCursor cursor;
        exports::writeArchiveXlsx(list_, file);
    } catch (const data::DataError& e) {
        asker_.error(this, exports::kArchiveExportFailed, e.fullText());
        return;
    } catch (const std::exception& e) {
        asker_.error(this, exports::kArchiveExportFailed, QString::fromUtf8(e.what()));
        return;
    }
    asker_.inform(this, exports::kArchiveExportDone);
    const QString shown = QDir::toNativeSeparators(file);
    // Offered only after a successful write. When the file cannot be opened, the officer is told
    // where it is.
    if (asker_.confirm(this, QStringLiteral("Oluşturulan dosya hesap tablosu programıyla açılsın mı?\n%1").arg(shown)) &&
        !openFile_(file))
        asker_.inform(this, QStringLiteral("Dosya açılamadı; hesap tablosu programından açınız:\n%1").arg(shown));
}

// For kind text "K", with all units and no person, the title is "K — Tüm Birimler — <year> Yılı
// Aylık Toplamları". A chosen person's name is added after the unit.
QString TFRMARSIV::chartTitle() const {
    QStringList parts;
    parts << kinds_->currentText();
    parts << (units_->currentData().toInt() != 0 ? units_->currentText() : QStringLiteral("Tüm Birimler"));
    if (persons_->currentData().toInt() != 0) parts << persons_->currentText();
    return QStringLiteral("%1 — %2 Yılı Aylık Toplamları").arg(parts.join(QStringLiteral(" — "))).arg(shownYear_);
}

// chartStale_ is cleared before the read, so a failed read is not retried until the next change of
// choice. On failure the chart is emptied and keeps the title.
void TFRMARSIV::chartAgain() {
    const data::ArchiveFilter f = filter();
    data::YearTotalsQuery query;
    query.year = f.year;
    query.kind = f.kind;
    query.unit = f.unit;
    query.person = f.person;
    chartStale_ = false;
    try {
        BusyCursor cursor;
        chart_->setTotals(data::readYearTotals(session(), query), chartTitle());
    } catch (const data::DataError& e) {
        chart_->setTotals({}, chartTitle());
        asker_.error(this, e.message(), e.detail());
    }
}

// The chart is brought up to date even when its page was never shown, so the image matches the
// current choices.
void TFRMARSIV::PNGKAYDET() {
    if (chartStale_) chartAgain();
    QString file = chooseSaveFile_(this, QStringLiteral("PNG Kaydet"),
                                   QStringLiteral("grafik-%1-%2.png").arg(shownYear_).arg(filter().kind),
                                   QStringLiteral("PNG Resmi (*.png)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) file += QStringLiteral(".png");
    try {
        BusyCursor cursor;
        chart_->savePng(file);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Grafik kaydedilemedi."), QString::fromUtf8(e.what()));
        return;
    }
    asker_.inform(this, QStringLiteral("Grafik kaydedildi: %1").arg(QDir::toNativeSeparators(file)));
}

// Same as PNGKAYDET: a stale chart is read again before its page is made.
void TFRMARSIV::GRAFIKYAZDIR() {
    if (chartStale_) chartAgain();
    const std::unique_ptr<reports::Report> page = chart_->report();
    if (!printer_->choose(page->pageSetup(), this)) return;
    try {
        printer_->print(*page, true, this);
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Grafik yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// Compares captions with every '&' removed, so "Sil" finds "&Sil". Returns the first match, or
// nullptr when there is none.
QPushButton* TFRMARSIV::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (withoutMnemonic(b->text()) == caption) return b;
    return nullptr;
}

// Inside an MDI area the subwindow frame is closed; otherwise the widget closes itself.
void TFRMARSIV::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

}  // namespace bordro::app
