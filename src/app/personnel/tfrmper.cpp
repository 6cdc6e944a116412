/*
 * Runs the personnel card window: a chooser of open units, the unit's card list with a search box,
 * and an editor for the selected card that switches between browsing, adding and changing.
 * Choosing a unit rereads the list, moving the list cursor reads the card and its registry person,
 * and showCard copies both into the Field objects while recording each field's loaded text. KAYIT
 * stores only the fields whose shown text differs from that loaded text. The earning and deduction
 * rows are rebuilt from the kinds in use. The panel buttons open the record windows for the person
 * under the cursor, and start-of-month checks run once per construction.
 */
#include "app/personnel/tfrmper.h"
#include "app/shell/numberfields.h"
#include "app/records/monthchecks.h"
#include "app/registry/tfrmcoc.h"

#include "app/personnel/personneldialogs.h"
#include "app/personnel/personnelmodels.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// A function-local static shared by every window; the defaults are built on the first call, and
// setStartOfMonthChecks replaces them for windows constructed afterwards, since the constructor is
// the only caller of runStartOfMonthChecks.
StartOfMonthChecks& startChecks() {
    static StartOfMonthChecks checks = defaultStartOfMonthChecks();
    return checks;
}

// Background of the button panel while browsing; setState switches it to the application's button
// colour while a card is edited.
const QColor kBrowseColour(0xA6, 0xCA, 0xF0);  // sky blue

// A fixed list of the card as choice items.
std::vector<CardChoice> choicesOf(const data::CodeChoices& list) {
    std::vector<CardChoice> items;
    for (const data::CodeChoice& c : list) items.push_back({c.code, c.text});
    return items;
}
// The yes/no choice list shared by the fixed yes/no fields and the yes/no earning rows.
std::vector<CardChoice> yesNo() { return choicesOf(data::yesNo()); }

// The text a stored value shows in a line edit: numbers the Turkish way ("1.234,56"), FLOAT
// columns as the single-precision number they hold (0,10 and not 0,100000001), others as read.
QString valueText(const QVariant& v) {
    // A null column shows as an empty text, which matches a cleared loaded text, so an untouched
    // empty field is never written back by KAYIT.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        double d = v.toDouble();
        // Only values that are exactly a float take this path: 0.1f read as 0.10000000149011612
        // equals float(d), prints as "0.1" with seven significant digits and is reparsed as 0.1. A
        // double such as 0.1 is not exactly a float and is left unchanged.
        if (double(float(d)) == d) d = QString::number(float(d), 'g', 7).toDouble();  // C-format round trip
        return decimalText(d, 4, 2, true);
    }
    // Dates use the day.month.year form, and booleans become the "E"/"H" codes.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("E") : QStringLiteral("H");
    return v.toString().trimmed();
}

// One entry of the button panel: its object name, caption and the registered window it opens.
struct PanelButton {
    const char* objectName;
    const char* caption;
    const char* window;  // null: a window of this folder
    bool needsUnit;      // refused on the chooser's first unit ("Dikkat Birim Seçiniz..")
};

// Ten buttons, placed by buildPanel five to a row. Only SBHGIR has no window and opens the
// quick-entry dialog, and only SBKES is refused without a unit.
const PanelButton kPanel[] = {
    {"SBBOR", "Bordro Hesapla", "TFRMPBOR", false},  {"SBESK", "Geçmiş Bord.", "TFRMESKIBIL", false},
    {"SBMAT", "Matrahlar", "TFRMMATRAH", false},     {"SBHGIR", "Hızlı Giriş", nullptr, false},
    {"SBDET", "İzin Bilgileri", "TFRMIZIN", false},  {"SBICRA", "İcra Bilgileri", "TFRMICRA", false},
    {"SBKES", "Kesintiler", "TFRMKES", true},        {"SBKESICM", "Kes.İcmali", "TFRMKES1", false},
    {"SBTER", "Terfiler", "TFRMTERFI", false},       {"SBCOC", "Çocuk Listesi", "TFRMCOC", false},
};

}  // namespace

// Windows already constructed keep the checks they ran, because the checks are only consulted in
// the constructor.
void setStartOfMonthChecks(StartOfMonthChecks checks) { startChecks() = std::move(checks); }

// childrenChanged reports true only when COCKONTROL returns 1; that result makes
// runStartOfMonthChecks open the children window.
StartOfMonthChecks defaultStartOfMonthChecks() {
    StartOfMonthChecks checks;
    checks.promotions = [](const WindowContext& context, int BKOD) { runPromotionChecks(context, BKOD); };
    checks.childrenChanged = [](const WindowContext& context, int BKOD) { return COCKONTROL(context, BKOD) == 1; };
    return checks;
}

// The order matters. columns_ must be known before KAYIT filters on it, buildWindow must create
// pages_, the list and the row layouts before fillUnits calls unitChanged, and the checks run
// after the list is filled so currentPerson is the first listed person. A BKOD of 0 falls back to
// the institution's MBKOD.
TFRMPER::TFRMPER(const WindowContext& context, int BKOD, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("TFRMPER");
    setWindowTitle(kCaption);
    move(10, 10);
    columns_ = data::cardColumns(*context_.session);
    unit_ = BKOD != 0 ? BKOD : context_.run.institution.MBKOD;
    buildWindow();
    fillUnits();
    setState(State::Browsing);
    runStartOfMonthChecks();
    pages_->setCurrentIndex(0);
}

TFRMPER::~TFRMPER() = default;

// ---------------------------------------------------------------------------------------------
// Building the window

void TFRMPER::buildWindow() {
    auto* outer = new QHBoxLayout(this);

    // Left: unit chooser, "Tümü", search box and the card list.
    auto* left = new QVBoxLayout;
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(QStringLiteral("Birim"), this));
    units_ = new QComboBox(this);
    units_->setObjectName("ComboBox1");
    units_->setMinimumWidth(220);
    unitRow->addWidget(units_, 1);
    all_ = new QCheckBox(QStringLiteral("Tümü"), this);
    unitRow->addWidget(all_);
    left->addLayout(unitRow);
    search_ = new QLineEdit(this);
    search_->setObjectName("EDARA");
    search_->setPlaceholderText(QStringLiteral("Kod veya ad ile ara"));
    left->addWidget(search_);
    // The proxy sorts by kSortRole with locale-aware comparison, and every row index used by the
    // window (search, requery, selectPerson) is a proxy index in display order.
    listModel_ = new CardListModel(this);
    listProxy_ = new QSortFilterProxyModel(this);
    listProxy_->setSourceModel(listModel_);
    listProxy_->setSortRole(kSortRole);
    listProxy_->setSortLocaleAware(true);
    list_ = new QTableView(this);
    list_->setObjectName("DBGrid1");
    list_->setModel(listProxy_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    // The list comes in code order; a click on a heading sorts by that column.
    list_->sortByColumn(0, Qt::AscendingOrder);
    list_->setSortingEnabled(true);
    // With ActionsContextMenu, the two actions added to the list below become its right-click
    // menu.
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    list_->setMinimumWidth(330);
    transfer_ = new QAction(QStringLiteral("Başka Birime Aktar."), list_);
    transfer_->setObjectName("BakaBirimeAktar1");
    registryEdit_ = new QAction(QStringLiteral("Sicil Düzenle"), list_);
    registryEdit_->setObjectName("SicilDzenle1");
    list_->addAction(transfer_);
    list_->addAction(registryEdit_);
    left->addWidget(list_, 1);
    outer->addLayout(left);

    // Right: the card, the edit buttons and the button panel.
    auto* right = new QVBoxLayout;
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // buildCard creates pages_, earningRows_ and deductionRows_, so it must run before the
    // connections at the end of this method.
    scroll->setWidget(buildCard());
    right->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Ekle"), this);
    add_->setObjectName("SpeedButton8");
    change_ = new QPushButton(QStringLiteral("Değiş"), this);
    change_->setObjectName("SpeedButton9");
    delete_ = new QPushButton(QStringLiteral("Sil"), this);
    delete_->setObjectName("SpeedButton10");
    buttons->addWidget(add_);
    buttons->addWidget(change_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    right->addLayout(buttons);

    panel_ = new QWidget(this);
    panel_->setObjectName("Panel1");
    panel_->setAutoFillBackground(true);
    buildPanel(panel_);
    right->addWidget(panel_);
    outer->addLayout(right, 1);

    // activated fires only for a user's choice; fillUnits and chooseUnit set the index in code and
    // call unitChanged themselves.
    connect(units_, &QComboBox::activated, this, [this] { unitChanged(); });
    connect(all_, &QCheckBox::toggled, this, [this] { requery(currentPerson()); });
    connect(search_, &QLineEdit::textChanged, this, &TFRMPER::search);
    // Signals are blocked while requery refills the list, so each user move loads exactly one
    // card; while editing the list is disabled anyway.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (state_ == State::Browsing) loadCard();
    });
    // The same two buttons act as Ekle/Değiş while browsing and as Kayıt/İptal while editing;
    // setState swaps their captions to match.
    connect(add_, &QPushButton::clicked, this, [this] { state_ == State::Browsing ? EKLE() : KAYIT(); });
    connect(change_, &QPushButton::clicked, this, [this] { state_ == State::Browsing ? DEGIS() : IPTAL(); });
    connect(delete_, &QPushButton::clicked, this, &TFRMPER::SIL);
    connect(transfer_, &QAction::triggered, this, &TFRMPER::transferCard);
    connect(registryEdit_, &QAction::triggered, this, &TFRMPER::editRegistry);
    // Opening the second tab ("Kesintiler") rechecks the deduction kinds; KESBASLIK returns at
    // once when they are unchanged.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) KESBASLIK();
    });
}

// The Field is owned by fields_ through a unique_ptr, so the returned reference stays valid as the
// vector grows. The event filter gives Enter its focus-moving behaviour, and registry fields are
// read-only from the start.
TFRMPER::Field& TFRMPER::addEdit(QFormLayout* form, const QString& label, const QString& column, bool registry) {
    auto f = std::make_unique<Field>();
    f->column = column;
    f->label = label;
    f->registry = registry;
    f->edit = new QLineEdit(form->parentWidget());
    f->edit->setObjectName(column);
    f->edit->installEventFilter(this);
    if (registry) f->edit->setReadOnly(true);
    form->addRow(label, f->edit);
    fields_.push_back(std::move(f));
    return *fields_.back();
}

// Item 0 is an empty entry with null data meaning "no value"; showCard reuses it to show a stored
// code the list does not offer.
TFRMPER::Field& TFRMPER::addChoice(QFormLayout* form, const QString& label, const QString& column,
                                   const std::vector<CardChoice>& items) {
    auto f = std::make_unique<Field>();
    f->column = column;
    f->label = label;
    f->combo = new QComboBox(form->parentWidget());
    f->combo->setObjectName(column);
    f->combo->installEventFilter(this);
    f->combo->addItem(QString(), QVariant());
    for (const CardChoice& item : items) f->combo->addItem(item.text, item.key);
    form->addRow(label, f->combo);
    fields_.push_back(std::move(f));
    return *fields_.back();
}

QWidget* TFRMPER::buildCard() {
    const data::CodeLists& lists = context_.session->codeLists();
    std::vector<CardChoice> titles, unions, firms, classes;
    for (const data::TitleCode& t : lists.titles()) titles.push_back({t.UKOD, t.UNVAN});
    for (const data::UnionCode& u : lists.unions()) unions.push_back({u.SENKOD, u.SENDIKA});
    for (const data::PensionFirmCode& p : lists.pensionFirms()) firms.push_back({p.FKOD, p.FIRMA});
    // A failed read of the service classes is reported and the card is built with an empty class
    // list rather than aborting the window.
    try {
        for (const data::ServiceClass& c : data::readServiceClasses(*context_.session))
            classes.push_back({c.SNFKOD, c.SINIF});
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    cardArea_ = new QWidget;
    auto* layout = new QVBoxLayout(cardArea_);

    registryGroup_ = new QGroupBox(QStringLiteral("Sicil Bilgileri"), cardArea_);
    auto* regGrid = new QHBoxLayout(registryGroup_);
    auto* regLeft = new QFormLayout;
    auto* regRight = new QFormLayout;
    // The hosts get their layouts before any field is added, so form->parentWidget() in addEdit
    // and addChoice returns the host.
    auto* regLeftHost = new QWidget(registryGroup_);
    auto* regRightHost = new QWidget(registryGroup_);
    regLeftHost->setLayout(regLeft);
    regRightHost->setLayout(regRight);
    regGrid->addWidget(regLeftHost);
    regGrid->addWidget(regRightHost);
    addEdit(regLeft, QStringLiteral("Personel Kodu"), "PKOD");
    addEdit(regLeft, QStringLiteral("Kayıt No"), "PKAYNO", true);
    addEdit(regLeft, QStringLiteral("Adı Soyadı"), "ADSOY", true);
    addEdit(regLeft, QStringLiteral("Baba Adı"), "BABA", true);
    addChoice(regLeft, QStringLiteral("Görev Ünvanı"), "UKOD", titles);
    addEdit(regLeft, QStringLiteral("Emekli Sicil No"), "EMSICNO", true);
    addEdit(regLeft, QStringLiteral("T.C.K. No"), "TCKNO", true);
    addChoice(regRight, QStringLiteral("Sigorta Türü"), "GSSTUR", choicesOf(data::insuranceKinds()));
    // SENKOD is added twice, here and on the deductions page as SENKOD2. Both Fields carry the
    // column SENKOD, so showCard, setFieldText and KAYIT handle both, and in KAYIT the later
    // field's value is inserted last.
    addChoice(regRight, QStringLiteral("Sendikası"), "SENKOD", unions);
    addChoice(regRight, QStringLiteral("Hizmet Sınıfı"), "SNFKOD", classes);
    // Starts with no items; fillSubClasses fills it from the service class chosen above.
    addChoice(regRight, QStringLiteral("Hizmet Alt Sınıfı"), "SNFALTKOD", {});
    addChoice(regRight, QStringLiteral("Hesap Durumu"), "DURUM", choicesOf(data::cardStates()));
    addChoice(regRight, QStringLiteral("Maaş Türü"), "PERTUR", choicesOf(data::personnelKinds()));
    layout->addWidget(registryGroup_);

    pages_ = new QTabWidget(cardArea_);
    layout->addWidget(pages_, 1);

    // "Gelirler"
    auto* income = new QWidget(pages_);
    auto* incomeLayout = new QGridLayout(income);
    auto* salary = new QGroupBox(QStringLiteral("Maaş Bilgileri"), income);
    auto* salaryForm = new QFormLayout(salary);
    // A grade is a row "Der./Kad." with the picker button, then its indicators.
    auto gradeRow = [&](const QString& label, const QString& der, const QString& kad, QPushButton*& picker,
                        const char* pickerName) {
        auto* row = new QWidget(salary);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        for (const QString& column : {der, kad}) {
            auto f = std::make_unique<Field>();
            f->column = column;
            f->label = label;
            f->edit = new QLineEdit(row);
            f->edit->setObjectName(column);
            f->edit->installEventFilter(this);
            f->edit->setMaximumWidth(60);
            h->addWidget(f->edit);
            fields_.push_back(std::move(f));
        }
        picker = new QPushButton(QStringLiteral("..."), row);
        picker->setObjectName(QString::fromLatin1(pickerName));
        picker->setToolTip(QStringLiteral("Gösterge tablosundan seç"));
        picker->setMaximumWidth(36);
        h->addWidget(picker);
        h->addStretch(1);
        salaryForm->addRow(label, row);
    };
    // A label-only row used as a heading between the salary grade and the pension grade fields.
    salaryForm->addRow(new QLabel(QStringLiteral("MAAŞ"), salary));
    gradeRow(QStringLiteral("Der./Kad."), "DER", "KAD", salaryGrade_, "SBGOS");
    addEdit(salaryForm, QStringLiteral("Gösterge"), "GOS");
    addEdit(salaryForm, QStringLiteral("Ek Gösterge"), "EGOS");
    salaryForm->addRow(new QLabel(QStringLiteral("EMEKLİ & GGS"), salary));
    gradeRow(QStringLiteral("Der./Kad."), "MDER", "MKAD", pensionGrade_, "SBMGOS");
    addEdit(salaryForm, QStringLiteral("Gösterge"), "MGOS");
    addEdit(salaryForm, QStringLiteral("Ek Gösterge"), "MEGOS");
    addEdit(salaryForm, QStringLiteral("Kıdem Yılı"), "KIDEM");
    // The marital and spouse states as TNM lists them (an office may have its own wording).
    const data::CodeLists& tnm = context_.session->codeLists();
    addChoice(salaryForm, QStringLiteral("Medeni hali"), "MHAL", choicesOf(tnm.maritalChoices()));
    addChoice(salaryForm, QStringLiteral("Eşi Çalışıyor"), "ESI", choicesOf(tnm.spouseChoices()));
    addEdit(salaryForm, QStringLiteral("Çocuk Sayısı 0-6 Yaş"), "COC1");
    addEdit(salaryForm, QStringLiteral("6 Yaş Ü."), "COC2");
    addEdit(salaryForm, QStringLiteral("A.G.İ Çoc.Say."), "DIGCOC");
    addChoice(salaryForm, QStringLiteral("A.G.I."), "AGI", yesNo());
    addChoice(salaryForm, QStringLiteral("Aile Çocuk Yrd."), "ACOCYRD", yesNo());
    // The salary group spans both grid rows of the first column; the other two groups are stacked
    // in the second column.
    incomeLayout->addWidget(salary, 0, 0, 2, 1);

    auto* other = new QGroupBox(QStringLiteral("Artış ve Diğer Bilgiler"), income);
    auto* otherForm = new QFormLayout(other);
    addEdit(otherForm, QStringLiteral("Rapor Günü"), "RAPOR");
    addEdit(otherForm, QStringLiteral("Göst. Farkı"), "GF");
    addEdit(otherForm, QStringLiteral("Kıdem Artışı"), "KIDART");
    addEdit(otherForm, QStringLiteral("Terfi Fark Ayı"), "TFA");
    addEdit(otherForm, QStringLiteral("Kıstel Yevmiye"), "KGUN");
    addChoice(otherForm, QStringLiteral("Kıstel Em. Kes."), "KISTEMKES", yesNo());
    addChoice(otherForm, QStringLiteral("İlk Giriş Aidatı"), "YIG", yesNo());
    addChoice(otherForm, QStringLiteral("Vekil Memur"), "VEKIL", yesNo());
    incomeLayout->addWidget(other, 0, 1);

    earningsGroup_ = new QGroupBox(QStringLiteral("Kazanç / Tazminat / Ek Ödm."), income);
    auto* earnForm = new QFormLayout(earningsGroup_);
    addEdit(earnForm, QStringLiteral("Yan Ödeme P."), "YOP");
    addEdit(earnForm, QStringLiteral("Özel Hiz.Taz.%"), "OHT");
    addEdit(earnForm, QStringLiteral("Lojman Tazm."), "LTAZ");
    addEdit(earnForm, QStringLiteral("Ek Tazminat"), "EKTAZ");
    addEdit(earnForm, QStringLiteral("Ek Ödeme Puanı"), "EKOD");
    addEdit(earnForm, QStringLiteral("Diğer Tazm."), "DIGTAZ");
    addEdit(earnForm, QStringLiteral("Fazla Mesai Tut."), "MESAI");
    auto* rowsHost = new QWidget(earningsGroup_);
    // An empty form that KAZANCDUZENLE fills with one row per earning kind in use.
    earningRows_ = new QFormLayout(rowsHost);
    earningRows_->setContentsMargins(0, 0, 0, 0);
    earnForm->addRow(rowsHost);
    incomeLayout->addWidget(earningsGroup_, 1, 1);
    pages_->addTab(income, QStringLiteral("Gelirler"));

    // "Kesintiler"
    auto* deductions = new QWidget(pages_);
    auto* dedLayout = new QGridLayout(deductions);
    auto* special = new QGroupBox(QStringLiteral("Özel Kesintiler"), deductions);
    // Filled by KESBASLIK with one row per deduction kind in use.
    deductionRows_ = new QFormLayout(special);
    dedLayout->addWidget(special, 0, 0);
    auto* dedGroup = new QGroupBox(QStringLiteral("Kesintiler"), deductions);
    auto* dedForm = new QFormLayout(dedGroup);
    addEdit(dedForm, QStringLiteral("Para Cezası"), "PCEZA");
    addChoice(dedForm, QStringLiteral("Kefalet Kesintisi"), "KEFALET", yesNo());
    addEdit(dedForm, QStringLiteral("Lojman Kirası"), "KIRA");
    addChoice(dedForm, QStringLiteral("Sendikaya Tabi"), "SENDIKA", yesNo());
    Field& unionName = addChoice(dedForm, QStringLiteral("Sendika Adı"), "SENKOD", unions);
    unionName.combo->setObjectName("SENKOD2");
    addChoice(dedForm, QStringLiteral("Bireysel Emeklilik"), "BES", yesNo());
    addChoice(dedForm, QStringLiteral("BES Firma Adı"), "BESKOD", firms);
    addEdit(dedForm, QStringLiteral("BES Oranı"), "BESORAN");
    dedLayout->addWidget(dedGroup, 0, 1);
    auto* reliefs = new QGroupBox(QStringLiteral("İndirimler"), deductions);
    auto* reliefForm = new QFormLayout(reliefs);
    addEdit(reliefForm, QStringLiteral("Hizmet Borçlanması"), "HIZBOR");
    addEdit(reliefForm, QStringLiteral("Özel Sigorta Tutarı"), "OZIN");
    addEdit(reliefForm, QStringLiteral("Sakatlık Derecesi"), "SAKDER");
    dedLayout->addWidget(reliefs, 1, 1);
    pages_->addTab(deductions, QStringLiteral("Kesintiler"));

    // The two union lists show the one SENKOD of the card.
    std::vector<Field*> unionFields = fieldsOf("SENKOD");
    for (Field* f : unionFields)
        connect(f->combo, &QComboBox::activated, this, [this, f] {
            for (Field* g : fieldsOf("SENKOD"))
                if (g != f) g->combo->setCurrentIndex(f->combo->currentIndex());
        });
    // A user's choice of service class refills the sub-class list; showCard calls fillSubClasses
    // itself for loaded cards.
    connect(fieldsOf("SNFKOD").front()->combo, &QComboBox::activated, this, [this] { fillSubClasses(); });
    connect(fieldsOf("MHAL").front()->combo, &QComboBox::activated, this, [this] { maritalStateChanged(); });
    connect(salaryGrade_, &QPushButton::clicked, this, [this] { openGradePicker(false); });
    connect(pensionGrade_, &QPushButton::clicked, this, [this] { openGradePicker(true); });
    return cardArea_;
}

// A button whose window is not available is disabled with kNotYetAvailable as its tooltip and the
// "unavailable" property set, and gets no click handler.
void TFRMPER::buildPanel(QWidget* host) {
    auto* grid = new QGridLayout(host);
    int i = 0;
    for (const PanelButton& b : kPanel) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), host);
        button->setObjectName(QString::fromLatin1(b.objectName));
        grid->addWidget(button, i / 5, i % 5);
        ++i;
        panelButtons_ << button;
        const QString window = b.window ? QString::fromLatin1(b.window) : QString();
        if (window.isEmpty()) {
            connect(button, &QPushButton::clicked, this, &TFRMPER::quickEntry);
        } else if (!windowAvailable(window)) {
            button->setEnabled(false);
            button->setToolTip(kNotYetAvailable);
            button->setProperty("unavailable", true);
        } else {
            // needsUnit is copied into the lambda because b refers to the static table entry only
            // during the loop.
            const bool needsUnit = b.needsUnit;
            connect(button, &QPushButton::clicked, this, [this, window, needsUnit] { openRecordWindow(window, needsUnit); });
        }
    }
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), host);
    exit->setObjectName("SBCIK");
    // "Çıkış" sits in a sixth column spanning both panel rows.
    grid->addWidget(exit, 0, 5, 2, 1);
    panelButtons_ << exit;
    connect(exit, &QPushButton::clicked, this, &TFRMPER::closeWindow);
}

// ---------------------------------------------------------------------------------------------
// Units, list and card

void TFRMPER::fillUnits() {
    // Only open units are listed. If the requested unit_ is not among them, the chooser is left
    // with no current item and unit_ becomes 0, so requery reads no list.
    units_->clear();
    for (const data::UnitCode& u : context_.session->codeLists().units())
        if (u.open()) units_->addItem(u.BIRIM, u.BKOD);
    const int index = units_->findData(unit_);
    units_->setCurrentIndex(index);
    if (index < 0) unit_ = 0;
    unitChanged();
}

// Refused while a card is edited or when the unit is not offered by the chooser; on success the
// list and rows are refreshed as for a user's choice.
bool TFRMPER::chooseUnit(int BKOD) {
    if (state_ != State::Browsing) return false;
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    unitChanged();
    return true;
}

// unitKind_ is the first character of the unit's MTUR, and empty when the unit is unknown. requery
// loads the first card, then KAZANCDUZENLE rebuilds the kind rows and shows that card again in the
// new rows.
void TFRMPER::unitChanged() {
    unit_ = units_->currentIndex() < 0 ? 0 : units_->currentData().toInt();
    const data::UnitCode* unit = context_.session->codeLists().unit(unit_);
    unitKind_ = unit ? unit->MTUR.left(1) : QString();
    // The special units' people are paid by the special payrolls: no earning or deduction pages.
    const bool special = QStringList{"M", "E", "Y", "V"}.contains(unitKind_);
    pages_->setVisible(!special);
    requery();
    KAZANCDUZENLE();
}

// A unit of 0 or a failed read leaves the list empty. The selection goes to keepPerson's row when
// it is listed, else to the first row: keeping person 17 at display row 3 selects row 3, and an
// absent 17 selects row 0. An empty list clears the current index, so loadCard shows an empty
// card.
void TFRMPER::requery(std::optional<int> keepPerson) {
    std::vector<data::CardListRow> rows;
    try {
        if (unit_ != 0) rows = data::readCardList(*context_.session, unit_, all_->isChecked());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    {
        // The blocker keeps every interim selection change from reading a card; loadCard runs once
        // after the block ends.
        QSignalBlocker block(list_->selectionModel());
        listModel_->setRows(std::move(rows));
        list_->resizeColumnToContents(0);
        list_->resizeColumnToContents(1);
        int row = listProxy_->rowCount() > 0 ? 0 : -1;
        if (keepPerson)
            for (int r = 0; r < listProxy_->rowCount(); ++r)
                if (listProxy_->index(r, 0).data(kKeyRole).toInt() == *keepPerson) row = r;
        list_->setCurrentIndex(row < 0 ? QModelIndex() : listProxy_->index(row, 0));
    }
    loadCard();
}

// Returns 0 when the list has no current row; the key is read from column 0 under kKeyRole.
int TFRMPER::currentPerson() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0).data(kKeyRole).toInt() : 0;
}

// The people in display order, as handed to the payroll window.
QList<int> TFRMPER::listedPersons() const {
    QList<int> people;
    for (int r = 0; r < listProxy_->rowCount(); ++r) people << listProxy_->index(r, 0).data(kKeyRole).toInt();
    return people;
}

// Moving the cursor fires currentRowChanged, which loads the card while browsing. Returns false
// when the person is not listed.
bool TFRMPER::selectPerson(int PKAYNO) {
    for (int r = 0; r < listProxy_->rowCount(); ++r)
        if (listProxy_->index(r, 0).data(kKeyRole).toInt() == PKAYNO) {
            list_->setCurrentIndex(listProxy_->index(r, 0));
            return true;
        }
    return false;
}

// An empty or blank text leaves the cursor where it is. An integer text is matched as a prefix of
// the column 0 text, so "12" finds "12" or "120"; any other text is matched anywhere in column 2
// after Turkish upper-casing, so "i" finds "İ". The first hit in display order is selected.
void TFRMPER::search(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return;
    bool isCode = false;
    wanted.toInt(&isCode);
    const QLocale turkish(QLocale::Turkish);
    for (int r = 0; r < listProxy_->rowCount(); ++r) {
        const bool hit = isCode ? listProxy_->index(r, 0).data().toString().startsWith(wanted)
                                : turkish.toUpper(listProxy_->index(r, 2).data().toString()).contains(turkish.toUpper(wanted));
        if (hit) {
            list_->setCurrentIndex(listProxy_->index(r, 0));
            return;
        }
    }
}

// Clearing rowFields_ also drops the deduction Fields, so KESBASLIK then finds none present and
// rebuilds the deduction rows from card_. removeRow deletes the old row widgets. If the kinds
// cannot be read, no earning rows are shown.
void TFRMPER::KAZANCDUZENLE() {
    // The rows are rebuilt: the kinds in use may have changed since the last time.
    rowFields_.clear();
    while (earningRows_->rowCount() > 0) earningRows_->removeRow(0);
    std::vector<data::KindRow> rows;
    try {
        rows = data::earningRows(context_.session->codeLists());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    for (const data::KindRow& k : rows) {
        auto f = std::make_unique<Field>();
        f->label = k.caption;
        // Yes/no kinds become KAZS<number> choice lists and the others KAZ<number> edits: kind
        // number 3 is either "KAZS3" or "KAZ3".
        if (k.yesNo) {
            f->column = QStringLiteral("KAZS%1").arg(k.number);
            f->combo = new QComboBox(earningsGroup_);
            f->combo->addItem(QString(), QVariant());
            for (const CardChoice& item : yesNo()) f->combo->addItem(item.text, item.key);
            f->combo->setObjectName(f->column);
            f->combo->installEventFilter(this);
            earningRows_->addRow(k.caption, f->combo);
        } else {
            f->column = QStringLiteral("KAZ%1").arg(k.number);
            f->edit = new QLineEdit(earningsGroup_);
            f->edit->setObjectName(f->column);
            f->edit->installEventFilter(this);
            earningRows_->addRow(k.caption, f->edit);
        }
        rowFields_.push_back(std::move(f));
    }
    // The new widgets are empty and editable until showCard fills them from card_ and setState
    // reapplies the read-only and enabled rules of the current state.
    KESBASLIK();
    showCard(card_, person_);
    setState(state_);
}

// Wanted and present are compared as ordered "column|caption" lists, so a changed caption or order
// also triggers a rebuild. Typed texts are kept by column, and f->loaded still comes from card_,
// so a kept typed value still counts as changed in KAYIT. Because setState is not called, each
// field's read-only flag is set here. A read error leaves the rows as they were.
void TFRMPER::KESBASLIK() {
    // Deduction rows are rebuilt only when the kinds changed; their fields keep the values shown.
    std::vector<data::KindRow> rows;
    try {
        rows = data::deductionRows(context_.session->codeLists());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    QStringList wanted;
    for (const data::KindRow& k : rows) wanted << QStringLiteral("KES%1").arg(k.number) + "|" + k.caption;
    QStringList present;
    for (const auto& f : rowFields_)
        if (f->column.startsWith("KES")) present << f->column + "|" + f->label;
    if (wanted == present) return;
    QVariantMap shown;
    for (auto it = rowFields_.begin(); it != rowFields_.end();) {
        if ((*it)->column.startsWith("KES")) {
            // Deduction Fields are always line edits, so edit is set for every KES column.
            shown.insert((*it)->column, (*it)->edit->text());
            it = rowFields_.erase(it);
        } else {
            ++it;
        }
    }
    while (deductionRows_->rowCount() > 0) deductionRows_->removeRow(0);
    for (const data::KindRow& k : rows) {
        auto f = std::make_unique<Field>();
        f->label = k.caption;
        f->column = QStringLiteral("KES%1").arg(k.number);
        f->edit = new QLineEdit(deductionRows_->parentWidget());
        f->edit->setObjectName(f->column);
        f->edit->installEventFilter(this);
        f->edit->setText(shown.value(f->column, valueText(card_.value(f->column))).toString());
        f->loaded = valueText(card_.value(f->column));
        f->edit->setReadOnly(state_ == State::Browsing);
        deductionRows_->addRow(k.caption, f->edit);
        rowFields_.push_back(std::move(f));
    }
}

// addRow with a text creates a QLabel in the label role; rows without a label widget are skipped.
QStringList TFRMPER::earningCaptions() const {
    QStringList captions;
    for (int r = 0; r < earningRows_->rowCount(); ++r)
        if (auto* label = qobject_cast<QLabel*>(earningRows_->itemAt(r, QFormLayout::LabelRole)->widget()))
            captions << label->text();
    return captions;
}

QStringList TFRMPER::deductionCaptions() const {
    QStringList captions;
    for (int r = 0; r < deductionRows_->rowCount(); ++r)
        if (auto* label = qobject_cast<QLabel*>(deductionRows_->itemAt(r, QFormLayout::LabelRole)->widget()))
            captions << label->text();
    return captions;
}

// Fixed fields come first, then the kind rows. A column can have several Fields (SENKOD) or none,
// and callers that use front() rely on SNFKOD and MHAL existing.
std::vector<TFRMPER::Field*> TFRMPER::fieldsOf(const QString& column) {
    std::vector<Field*> found;
    for (auto& f : fields_)
        if (f->column == column) found.push_back(f.get());
    for (auto& f : rowFields_)
        if (f->column == column) found.push_back(f.get());
    return found;
}

// Returns the widget of the first Field with the column, or null when no Field has it.
QWidget* TFRMPER::field(const QString& column) const {
    for (const auto* list : {&fields_, &rowFields_})
        for (const auto& f : *list)
            if (f->column == column) return f->edit ? static_cast<QWidget*>(f->edit) : f->combo;
    return nullptr;
}

// Edits take the text as is. Choice lists are matched by item data, then by display text, and an
// empty text selects item 0. A choice list with no match returns false at once, leaving earlier
// Fields of the column already set. activated is emitted so the union copy, sub-class refill and
// marital handlers run as for a user's choice.
bool TFRMPER::setFieldText(const QString& column, const QString& text) {
    bool done = false;
    for (Field* f : fieldsOf(column)) {
        if (f->edit) {
            f->edit->setText(text);
            done = true;
        } else {
            int index = f->combo->findData(text);
            if (index < 0) index = f->combo->findText(text);
            if (text.isEmpty()) index = 0;
            if (index < 0) return false;
            f->combo->setCurrentIndex(index);
            emit f->combo->activated(index);
            done = true;
        }
    }
    return done;
}

// The shown text of the first Field with the column, or empty when no Field has it.
QString TFRMPER::fieldText(const QString& column) const {
    for (const auto* list : {&fields_, &rowFields_})
        for (const auto& f : *list)
            if (f->column == column) return shownText(*f);
    return {};
}

// Choice lists report their item data, never the display text, so item 0 gives "" unless showCard
// stored an unlisted code in it.
QString TFRMPER::shownText(const Field& f) const {
    if (f.edit) return f.edit->text();
    return f.combo->currentIndex() < 0 ? QString() : valueText(f.combo->currentData());
}

// Converting can throw DataError; KAYIT catches it, shows the message and saves nothing.
QVariant TFRMPER::fieldValue(const Field& f) const {
    return data::cardValueFromText(*context_.session, f.column, shownText(f), f.label);
}

// On a read error the message is shown and whatever was read before the error is kept, so a card
// can be shown without its registry person. Delete and transfer need a card while browsing;
// change_ also stays enabled while editing because it then acts as "İptal".
void TFRMPER::loadCard() {
    const int person = currentPerson();
    QVariantMap card;
    std::optional<data::CardPerson> who;
    if (person != 0) {
        try {
            card = data::readCard(*context_.session, person, unit_);
            who = data::readCardPerson(*context_.session, person);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    card_ = card;
    person_ = who;
    showCard(card_, person_);
    delete_->setEnabled(state_ == State::Browsing && !card_.isEmpty());
    change_->setEnabled(state_ != State::Browsing || !card_.isEmpty());
    transfer_->setEnabled(state_ == State::Browsing && !card_.isEmpty());
}

// Each shown text also becomes f.loaded, so a later KAYIT sees untouched fields as unchanged. The
// registry columns come from the person and every other column from the card.
void TFRMPER::showCard(const QVariantMap& card, const std::optional<data::CardPerson>& person) {
    auto show = [](Field& f, const QString& text) {
        f.loaded = text;
        if (f.edit) {
            f.edit->setText(text);
        } else {
            // Item 0's data is cleared before searching, so an unlisted code stored in it by the
            // previous card cannot be matched again as if it were listed.
            f.combo->setItemData(0, QVariant());
            const int index = text.isEmpty() ? 0 : f.combo->findData(text);
            f.combo->setCurrentIndex(index < 0 ? 0 : index);
            // A stored code the list does not offer (DURUM 'D') is shown by its display text and
            // kept: saving the card without touching the list does not clear it.
            const bool unlisted = index < 0 && !text.isEmpty();
            // For DURUM 'D', item 0 shows cardFieldText("DURUM", "D") and holds "D"; shownText
            // then returns "D", which equals the loaded text, so KAYIT leaves DURUM alone.
            f.combo->setItemText(0, unlisted ? data::cardFieldText(f.column, text) : QString());
            f.combo->setItemData(0, unlisted ? QVariant(text) : QVariant());
        }
    };
    for (const auto* list : {&fields_, &rowFields_}) {
        for (const auto& f : *list) {
            // SNFALTKOD is set only after fillSubClasses has built its list for the SNFKOD just
            // shown; otherwise its code could not be found.
            if (f->column == "SNFALTKOD") continue;
            QString text;
            if (f->column == "ADSOY") text = person ? person->ADSOY() : QString();
            else if (f->column == "BABA") text = person ? person->BABA : QString();
            else if (f->column == "EMSICNO") text = person ? person->EMSNO : QString();
            else if (f->column == "TCKNO") text = person ? person->TCKNO : QString();
            else text = valueText(card.value(f->column));
            show(*f, text);
        }
    }
    fillSubClasses();
    for (Field* f : fieldsOf("SNFALTKOD")) show(*f, valueText(card.value("SNFALTKOD")));
}

// Each sub-class list is rebuilt for the selected class; item 0 of the class list means no class,
// so the list is left empty. The previous choice is restored when it is still offered, else item 0
// is selected. clear() also drops any unlisted code showCard kept in item 0. A read error leaves
// only the empty item.
void TFRMPER::fillSubClasses() {
    Field* cls = fieldsOf("SNFKOD").front();
    for (Field* sub : fieldsOf("SNFALTKOD")) {
        const QVariant keep = sub->combo->currentData();
        sub->combo->clear();
        sub->combo->addItem(QString(), QVariant());
        if (cls->combo->currentIndex() > 0) {
            try {
                for (const data::ServiceSubClass& item :
                     data::readServiceSubClasses(*context_.session, cls->combo->currentData().toInt()))
                    sub->combo->addItem(item.ACIK, item.ALTKOD);
            } catch (const data::DataError& e) {
                context_.asker->error(this, e.message(), e.detail());
            }
        }
        const int index = sub->combo->findData(keep);
        sub->combo->setCurrentIndex(index < 0 ? 0 : index);
    }
}

// Married: the spouse's work state applies; single or divorced: it is cleared and locked. The
// child counts are left alone: they come from the children window and the person may have
// children in any marital state.
void TFRMPER::maritalStateChanged() {
    // Ignored while browsing, where the choice lists are disabled anyway; only code "1" counts as
    // married.
    if (state_ == State::Browsing) return;
    const QString code = shownText(*fieldsOf("MHAL").front());
    for (Field* spouse : fieldsOf("ESI")) {
        if (code == QLatin1String("1")) {
            spouse->combo->setEnabled(true);
        } else {
            spouse->combo->setCurrentIndex(0);
            spouse->combo->setEnabled(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// States and the edit buttons

void TFRMPER::setState(State state) {
    // Applies the state to every Field, fixed and row alike. Line edits are read-only while
    // browsing, for registry columns and for KIDART in every state.
    state_ = state;
    const bool editing = state != State::Browsing;
    for (const auto* list : {&fields_, &rowFields_}) {
        for (const auto& f : *list) {
            if (f->edit) {
                bool readOnly = !editing || f->registry || f->column == "KIDART";
                // The pension number is typed only while a new card is added.
                if (f->column == "EMSICNO") readOnly = state != State::Adding;
                f->edit->setReadOnly(readOnly);
            } else {
                f->combo->setEnabled(editing && f->column != "KIDART");
            }
        }
    }
    if (editing) {
        // An empty marital state leaves the spouse list usable; any code other than "1" locks it.
        const QString code = shownText(*fieldsOf("MHAL").front());
        for (Field* spouse : fieldsOf("ESI"))
            spouse->combo->setEnabled(code.isEmpty() || code == QLatin1String("1"));
    }
    add_->setText(editing ? QStringLiteral("Kayıt") : QStringLiteral("Ekle"));
    change_->setText(editing ? QStringLiteral("İptal") : QStringLiteral("Değiş"));
    // In the browsing state "Ekle" needs the registry chooser window, because EKLE opens it.
    const bool registryReady = windowAvailable("TFRMSICIL");
    add_->setEnabled(editing || registryReady);
    add_->setToolTip(editing || registryReady ? QString() : kNotYetAvailable);
    change_->setEnabled(editing || !card_.isEmpty());
    delete_->setEnabled(!editing && !card_.isEmpty());
    // The list, unit chooser, "Tümü", search box and panel are disabled while editing, so the card
    // being edited cannot be replaced from the list.
    list_->setEnabled(!editing);
    units_->setEnabled(!editing);
    all_->setEnabled(!editing);
    search_->setEnabled(!editing);
    panel_->setEnabled(!editing);
    transfer_->setEnabled(!editing && !card_.isEmpty());
    registryEdit_->setEnabled(!editing && !card_.isEmpty() && windowAvailable("TFRMSICBIL"));
    salaryGrade_->setEnabled(editing && windowAvailable("TFRMGOS"));
    pensionGrade_->setEnabled(editing && windowAvailable("TFRMGOS"));
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, editing ? QApplication::palette().color(QPalette::Button) : kBrowseColour);
    panel_->setPalette(palette);
}

// Opens the registry window in selection mode for this unit; a returned PKAYNO of 0 means nothing
// was chosen.
void TFRMPER::EKLE() {
    if (unit_ == 0) {
        context_.asker->inform(this, kChooseUnit);
        return;
    }
    WindowContext context = context_;
    context.parent = this;
    openWindow(context, WindowRequest{QStringLiteral("TFRMSICIL"),
                                      {{"MODE", QStringLiteral("SECIM")}, {"BKOD", unit_}},
                                      [this](const QVariantMap& chosen) {
                                          if (chosen.value("PKAYNO").toInt() != 0) addCardFor(chosen.value("PKAYNO").toInt());
                                      }});
}

// Refused while editing or without a unit. A person who already has a card in this unit gets
// kCardExistsMessage, and a missing registry row gets its own message; a read error is shown and
// nothing changes.
void TFRMPER::addCardFor(int PKAYNO) {
    if (state_ != State::Browsing) return;
    if (unit_ == 0) {
        context_.asker->inform(this, kChooseUnit);
        return;
    }
    std::optional<data::CardPerson> person;
    try {
        if (data::cardCount(*context_.session, PKAYNO, unit_) > 0) {
            context_.asker->inform(this, data::kCardExistsMessage);
            return;
        }
        person = data::readCardPerson(*context_.session, PKAYNO);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    if (!person) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Seçilen sicil kaydı bulunamadı."));
        return;
    }
    // card_ is cleared so KAYIT builds the new card from scratch; the fresh map only seeds PKAYNO,
    // BKOD and DURUM 'E' for display.
    card_.clear();
    person_ = person;
    QVariantMap fresh{{"PKAYNO", PKAYNO}, {"BKOD", unit_}, {"DURUM", QStringLiteral("E")}};
    showCard(fresh, person_);
    // Everything typed counts as new: the loaded texts are those of an empty card.
    for (const auto* list : {&fields_, &rowFields_})
        for (const auto& f : *list)
            if (!f->registry && f->column != "EMSICNO") f->loaded.clear();
    setState(State::Adding);
    // Reapplies the page visibility of the current unit's kind for the new card.
    pages_->setVisible(!QStringList{"M", "E", "Y", "V"}.contains(unitKind_));
    if (QWidget* w = field("PKOD")) w->setFocus();
}

void TFRMPER::DEGIS() {
    if (card_.isEmpty()) return;
    setState(State::Changing);
    if (QWidget* w = field("PKOD")) w->setFocus();
}

// Leaving the changing state reselects the same person; selectPerson's row signal loads the card
// now that the state is browsing. loadCard then rereads the stored card in every case, discarding
// all typed texts. The second setState reapplies the button rules to the reloaded card_.
void TFRMPER::IPTAL() {
    const int person = state_ == State::Changing ? currentPerson() : 0;
    setState(State::Browsing);
    if (person != 0) selectPerson(person);
    loadCard();
    setState(State::Browsing);
}

// ADSOY is filled from the registry person and is read-only, so that check fails only when the
// person has no name.
void TFRMPER::KAYIT() {
    // The checks, in order, with the focus on the first field that fails.
    struct Required {
        const char* column;
        QString message;
    };
    const Required required[] = {
        {"PKOD", QStringLiteral("DİKKAT! Personel Kodunu Girmelisiniz .")},
        {"ADSOY", QStringLiteral("DİKKAT! Personel Adını Girmelisiniz .")},
        {"GSSTUR", QStringLiteral("DİKKAT! Sigorta Türünü Girmelisiniz .")},
    };
    for (const Required& r : required) {
        if (fieldText(QString::fromLatin1(r.column)).trimmed().isEmpty()) {
            context_.asker->inform(this, r.message);
            if (QWidget* w = field(QString::fromLatin1(r.column))) w->setFocus();
            return;
        }
    }
    // The typed values: only the fields whose text differs from what was loaded are taken.
    QVariantMap after = state_ == State::Adding ? QVariantMap{{"PKAYNO", person_->PKAYNO}, {"BKOD", unit_}} : card_;
    if (state_ == State::Adding) after.insert("DURUM", QStringLiteral("E"));
    std::optional<QString> pensionNumber;
    try {
        for (const auto* list : {&fields_, &rowFields_}) {
            for (const auto& f : *list) {
                // EMSICNO is never part of the card. In the adding state a pension number whose
                // trimmed text differs from the registry value is passed to insertCard separately;
                // the untrimmed text is what gets passed.
                if (f->column == "EMSICNO") {
                    if (state_ == State::Adding && f->edit->text().trimmed() != f->loaded) pensionNumber = f->edit->text();
                    continue;
                }
                if (f->registry) continue;
                // Fields whose column the card table lacks are skipped. Unchanged fields are
                // skipped too, except DURUM, which is always taken in the adding state.
                if (!columns_.contains(f->column)) continue;
                if (shownText(*f) == f->loaded && !(state_ == State::Adding && f->column == "DURUM")) continue;
                after.insert(f->column, fieldValue(*f));
            }
        }
    } catch (const data::DataError& e) {
        // A conversion error is shown and the editor stays in its state with everything typed.
        context_.asker->inform(this, e.message());
        return;
    }
    const int person = person_ ? person_->PKAYNO : 0;
    const QString name = person_ ? person_->ADSOY() : QString();
    try {
        if (state_ == State::Adding) {
            data::insertCard(*context_.session, after, pensionNumber, name, unitName(), auditStamp());
        } else {
            data::updateCard(*context_.session, card_, after, name, unitName(), auditStamp());
        }
    } catch (const data::DataError& e) {
        // The card stays in the editor as typed and the database as it was.
        context_.asker->error(this, QStringLiteral("Kart kaydedilemedi. ") + e.message(), e.detail());
        return;
    }
    // After a save, requery reloads the saved person's card and the second setState reapplies the
    // button rules to the new card_.
    setState(State::Browsing);
    requery(person);
    setState(State::Browsing);
}

// Only a shown card is deleted, and only after confirmation; the list then reloads with the cursor
// on its first row.
void TFRMPER::SIL() {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    if (!context_.asker->confirm(this, kDeleteQuestion)) return;
    try {
        data::deleteCard(*context_.session, card_, person_ ? person_->ADSOY() : QString(), unitName(), auditStamp());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    requery();
    setState(State::Browsing);
}

std::optional<data::AuditStamp> TFRMPER::auditStamp() const {
    // No stamp when the institution has auditing off; otherwise the stamp uses the run's date with
    // the current clock time.
    if (!context_.run.institution.auditOn()) return std::nullopt;
    return data::AuditStamp{context_.user, QDateTime(context_.today, QTime::currentTime())};
}

// Empty when the chooser has no current unit.
QString TFRMPER::unitName() const { return units_->currentIndex() < 0 ? QString() : units_->currentText(); }

// ---------------------------------------------------------------------------------------------
// Other windows

void TFRMPER::transferCard() {
    // The dialog may move the card to another unit, so the list is reread without keeping the
    // person and the cursor goes to the first row.
    if (state_ != State::Browsing || card_.isEmpty()) return;
    TFRMKURDEG dialog(context_, card_.value("PKAYNO").toInt(), card_.value("PKOD").toInt(), unit_, unitName(),
                      person_ ? person_->ADSOY() : QString(), this);
    dialog.exec();
    requery();
    setState(State::Browsing);
}

void TFRMPER::quickEntry() {
    // The list is reread after the modal dialog, keeping the person under the cursor when still
    // listed.
    TFRMPERGIR dialog(context_, this);
    dialog.exec();
    requery(currentPerson());
    setState(State::Browsing);
}

// Does nothing without a shown card. The list is reread right after the window is opened and again
// when it reports back, both times keeping the person.
void TFRMPER::editRegistry() {
    if (card_.isEmpty()) return;
    const int person = currentPerson();
    WindowContext context = context_;
    context.parent = this;
    openWindow(context, WindowRequest{QStringLiteral("TFRMSICBIL"),
                                      {{"MODE", QStringLiteral("DEGIS")}, {"PKAYNO", person}, {"BKOD", unit_}},
                                      [this, person](const QVariantMap&) { requery(person); }});
    requery(person);
}

void TFRMPER::openRecordWindow(const QString& name, bool needsUnit) {
    // Refused when the chooser has no current unit.
    if (needsUnit && units_->currentIndex() < 0) {
        context_.asker->inform(this, QStringLiteral("Dikkat Birim Seçiniz.."));
        return;
    }
    const int person = currentPerson();
    // The past months and the bases are those of one person: the one under the cursor.
    if (person == 0 && (name == QLatin1String("TFRMESKIBIL") || name == QLatin1String("TFRMMATRAH"))) {
        context_.asker->inform(this, kChoosePersonMessage);
        return;
    }
    QVariantMap arguments{{"PKAYNO", person}, {"BKOD", unit_}};
    if (!card_.isEmpty()) arguments.insert("PKOD", card_.value("PKOD"));
    if (person_) {
        arguments.insert("ADSOY", person_->ADSOY());
        arguments.insert("EMSNO", person_->EMSNO);
    }
    // The payroll window gets mode 1 and every listed person in display order.
    if (name == QLatin1String("TFRMPBOR")) {
        arguments.insert("MODE", 1);
        QVariantList people;
        for (int person : listedPersons()) people << person;
        arguments.insert("PKAYNOLIST", people);
    }
    WindowContext context = context_;
    context.parent = this;
    openWindow(context, WindowRequest{name, arguments, {}});
    // Promotions and children may have changed the cards.
    if (name == QLatin1String("TFRMTERFI") || name == QLatin1String("TFRMCOC")) requery(person);
}

// Ignored while browsing. The pension picker uses the M-prefixed columns. For the salary grade,
// gos is "GOS", so the GOS key is set twice with the same text.
void TFRMPER::openGradePicker(bool pension) {
    if (state_ == State::Browsing) return;
    const QString der = pension ? "MDER" : "DER", kad = pension ? "MKAD" : "KAD", gos = pension ? "MGOS" : "GOS",
                  egos = pension ? "MEGOS" : "EGOS";
    // The picker's mode 1 works on the salary grade, mode 2 on the pension grade; GOS and EGOS are
    // the current indicator and extra indicator of that grade.
    QVariantMap arguments{{der, fieldText(der)},
                          {kad, fieldText(kad)},
                          {gos, fieldText(gos)},
                          {"MODE", pension ? 2 : 1},
                          {"GOS", fieldText(gos)},
                          {"EGOS", fieldText(egos)},
                          {"SNFKOD", fieldText("SNFKOD")},
                          {"SNFALTKOD", fieldText("SNFALTKOD")},
                          {"YENI", state_ == State::Adding},
                          {"BKOD", unit_}};
    WindowContext context = context_;
    context.parent = this;
    // Values arriving after editing ended are dropped. Only keys that are card columns are
    // applied, through valueText so they look like loaded values, and setFieldText then runs the
    // choice handlers.
    openWindow(context, WindowRequest{QStringLiteral("TFRMGOS"), arguments, [this](const QVariantMap& chosen) {
                                          if (state_ == State::Browsing) return;
                                          for (auto it = chosen.begin(); it != chosen.end(); ++it)
                                              if (columns_.contains(it.key())) setFieldText(it.key(), valueText(it.value()));
                                      }});
}

// Promotion checks run when the institution's FORM is 'E'; the children window opens when BORTEK
// is 'E' and the check reports a change. Both get unit_, which can be 0 when no unit is open.
void TFRMPER::runStartOfMonthChecks() {
    const StartOfMonthChecks& checks = startChecks();
    const data::Institution& inst = context_.run.institution;
    WindowContext context = context_;
    context.parent = this;
    if (inst.FORM == QLatin1String("E") && checks.promotions) checks.promotions(context, unit_);
    if (inst.BORTEK == QLatin1String("E") && checks.childrenChanged && checks.childrenChanged(context, unit_))
        openWindow(context, WindowRequest{QStringLiteral("TFRMCOC"), {{"PKAYNO", currentPerson()}, {"BKOD", unit_}}, {}});
}

// ---------------------------------------------------------------------------------------------
// Closing and keys

void TFRMPER::closeWindow() {
    // Refused while a card is edited. closing_ is the only thing that lets closeEvent accept; when
    // hosted in an MDI sub-window, the sub-window is closed.
    if (state_ != State::Browsing) return;
    closing_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void TFRMPER::closeEvent(QCloseEvent* event) {
    // The window is left only through "Çıkış".
    if (!closing_) {
        // Any other close request, such as the title bar's close button, is ignored.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Installed on every card field: Return or Enter moves the focus to the next widget and is
// consumed, so it never reaches the field; other events pass through.
bool TFRMPER::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bordro::app
