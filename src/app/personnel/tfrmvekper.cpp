/*
 * Drives a window that lists the cards of the unit chosen in the unit combo, shows the card under
 * the list cursor in a form, and edits one card at a time. Control runs from fillUnits to
 * unitChosen to requery, which reloads the rows, places the cursor and calls cursorMoved.
 * cursorMoved reads the card into card_, and showCard fills the fields from it. setState alone
 * sets button captions and enablement from state_ and card_, so the add and change buttons switch
 * meaning with it. Saving, cancelling, linking and clearing end in requery with the person's
 * record number so the cursor returns to that row.
 */
#include "app/personnel/tfrmvekper.h"

#include "app/personnel/tfrmper.h"
#include "app/shell/asker.h"
#include "app/shell/numberfields.h"
#include "data/codelists.h"
#include "data/dataerror.h"
#include "data/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace bordro::app {
namespace {

// Panel background while browsing; setState swaps it for the application's button colour while
// editing.
const QColor kBrowseColour(0xA6, 0xCA, 0xF0);  // sky blue

// The value of a whole-number field for a SMALLINT column.
QVariant wholeValue(const DecimalField* field) { return int(std::lround(field->value())); }

// Matches the item data against the trimmed code text. findData gives -1 when nothing matches, so
// an unknown code leaves the box with no current item.
void selectCode(QComboBox* box, const QVariant& code) {
    const int at = box->findData(code.toString().trimmed());
    box->setCurrentIndex(at);
}

}  // namespace

// buildWindow must run before fillUnits, which fills the combos it creates; setState runs last so
// the buttons reflect whatever card the first load produced.
TFRMVEKPER::TFRMVEKPER(const WindowContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("TFRMVEKPER");
    setWindowTitle(kCaption);
    move(10, 10);
    buildWindow();
    fillUnits();
    setState(State::Browsing);
}

TFRMVEKPER::~TFRMVEKPER() = default;

// Builds the list column on the left and the card column on the right, then connects the signals
// once every widget they touch exists.
void TFRMVEKPER::buildWindow() {
    auto* outer = new QHBoxLayout(this);

    // Left: the unit chooser, "Tümü" and the card list.
    auto* left = new QVBoxLayout;
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(QStringLiteral("Birim"), this));
    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName("ComboBox1");
    unitBox_->setMinimumWidth(200);
    unitRow->addWidget(unitBox_, 1);
    all_ = new QCheckBox(QStringLiteral("Tümü"), this);
    all_->setObjectName("CheckBox1");
    unitRow->addWidget(all_);
    left->addLayout(unitRow);
    // Two columns, the card's PKOD as a number and ADSOY as text; requery replaces the rows whole
    // through setRows.
    model_ = new RowsModel<data::DeputyCardRow>(
        {{QStringLiteral("Kodu"), CellKind::Number, [](const data::DeputyCardRow& r) { return QVariant(r.PKOD); }},
         {QStringLiteral("Adı ve Soyadı"), CellKind::Text,
          [](const data::DeputyCardRow& r) { return QVariant(r.ADSOY); }}},
        this);
    list_ = makeListView(this, QStringLiteral("DBGrid1"));
    list_->setModel(model_);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 60);
    list_->setMinimumWidth(320);
    left->addWidget(list_, 1);
    outer->addLayout(left);

    // Right: the card, the stood-for person and the buttons.
    auto* right = new QVBoxLayout;
    panel_ = new QGroupBox(QStringLiteral("Vekalet Kartı"), this);
    panel_->setObjectName("Panel1");
    panel_->setAutoFillBackground(true);
    auto* form = new QFormLayout(panel_);
    // The person's registry values stay readable while the panel is locked for browsing.
    auto* person = new QGroupBox(QStringLiteral("Personel"), this);
    auto* personForm = new QFormLayout(person);
    name_ = new QLabel(person);
    name_->setObjectName("ADSOY");
    TCKNO_ = new QLabel(person);
    TCKNO_->setObjectName("TCKNO");
    personForm->addRow(QStringLiteral("Adı ve Soyadı"), name_);
    personForm->addRow(QStringLiteral("T.C. Kimlik No"), TCKNO_);
    right->addWidget(person);
    // EMSNO_ lives on the panel, but setState keeps it read-only except while adding, and KAYIT
    // passes its text to the save only when adding.
    EMSNO_ = new QLineEdit(panel_);
    EMSNO_->setObjectName("EMSNO");
    EMSNO_->setMaxLength(20);
    form->addRow(QStringLiteral("Emekli Sicil No"), EMSNO_);
    // Fields made here are read back through wholeValue, which rounds them to int for SMALLINT
    // columns.
    const auto whole = [this](const char* name) {
        auto* f = new DecimalField(panel_, 0);
        f->setObjectName(QString::fromLatin1(name));
        f->setAsker(context_.asker);
        return f;
    };
    PKOD_ = whole("PKOD");
    form->addRow(QStringLiteral("Personel Kodu"), PKOD_);
    UKOD_ = new QComboBox(panel_);
    UKOD_->setObjectName("UKOD");
    form->addRow(QStringLiteral("Görev Ünvanı"), UKOD_);
    DURUM_ = new QComboBox(panel_);
    DURUM_->setObjectName("DURUM");
    // DURUM stores 'E' or 'H' as item data; addCardFor starts a new card at 'E'.
    DURUM_->addItem(QStringLiteral("Evet"), QStringLiteral("E"));
    DURUM_->addItem(QStringLiteral("Hayır"), QStringLiteral("H"));
    form->addRow(QStringLiteral("Hesap Durumu"), DURUM_);
    GSSTUR_ = new QComboBox(panel_);
    GSSTUR_->setObjectName("GSSTUR");
    for (const data::CodeChoice& c : data::insuranceKinds()) GSSTUR_->addItem(c.text, c.code);
    form->addRow(QStringLiteral("Sigorta Türü"), GSSTUR_);
    GOS_ = whole("GOS");
    form->addRow(QStringLiteral("Gösterge"), GOS_);
    EGOS_ = whole("EGOS");
    form->addRow(QStringLiteral("Ek Gösterge"), EGOS_);
    OHT_ = whole("OHT");
    form->addRow(QStringLiteral("Ö.H.T."), OHT_);
    EKOD_ = whole("EKOD");
    form->addRow(QStringLiteral("Ek Ödeme Puanı"), EKOD_);
    YOP_ = whole("YOP");
    form->addRow(QStringLiteral("Yan Ödeme Puanı"), YOP_);
    // OTURUM is the one numeric field saved as its raw value rather than rounded through
    // wholeValue.
    OTURUM_ = new DecimalField(panel_, 2);
    OTURUM_->setObjectName("OTURUM");
    OTURUM_->setAsker(context_.asker);
    form->addRow(QStringLiteral("Gün"), OTURUM_);
    right->addWidget(panel_);

    auto* stood = new QGroupBox(QStringLiteral("Vekalet Edilen Bilgileri"), this);
    stood->setObjectName("GroupBox1");
    auto* stoodForm = new QFormLayout(stood);
    auto* chooseRow = new QHBoxLayout;
    standName_ = new QLabel(stood);
    standName_->setObjectName("VEKADSOY");
    chooseRow->addWidget(standName_, 1);
    choose_ = new QPushButton(QStringLiteral("..."), stood);
    choose_->setObjectName("SpeedButton3");
    choose_->setToolTip(QStringLiteral("Vekalet edilen kişiyi seçin"));
    choose_->setFixedWidth(32);
    chooseRow->addWidget(choose_);
    clear_ = new QPushButton(QStringLiteral("Sil"), stood);
    clear_->setObjectName("Button1");
    chooseRow->addWidget(clear_);
    stoodForm->addRow(QStringLiteral("Adı ve Soyadı"), chooseRow);
    standEMSNO_ = new QLabel(stood);
    standEMSNO_->setObjectName("VEKEMSNO");
    stoodForm->addRow(QStringLiteral("Emekli Sicil No"), standEMSNO_);
    standTCKNO_ = new QLabel(stood);
    standTCKNO_->setObjectName("VEKTCKNO");
    stoodForm->addRow(QStringLiteral("T.C. Kimlik No"), standTCKNO_);
    standUnit_ = new QLabel(stood);
    standUnit_->setObjectName("VEKBIRIM");
    stoodForm->addRow(QStringLiteral("Birimi"), standUnit_);
    right->addWidget(stood);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    add_ = button("SpeedButton8", QStringLiteral("Ekle"));
    change_ = button("SpeedButton9", QStringLiteral("Değiş"));
    delete_ = button("SpeedButton10", QStringLiteral("Sil"));
    compute_ = button("SBBOR", QStringLiteral("Bordro Hesapla"));
    exit_ = button("SBCIK", QStringLiteral("Çıkış"));
    right->addLayout(buttons);
    right->addStretch(1);
    outer->addLayout(right, 1);

    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] { unitChosen(); });
    // Toggling Tümü rereads the same unit and keeps the cursor on the current person if that
    // person is still listed.
    connect(all_, &QCheckBox::toggled, this, [this] { requery(currentPerson()); });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { cursorMoved(); });
    // The add button reads "Ekle" while browsing and "Kayıt" while editing, so one handler
    // dispatches on state_.
    connect(add_, &QPushButton::clicked, this, [this] { state_ == State::Browsing ? EKLE() : KAYIT(); });
    // Likewise "Değiş" while browsing and "İptal" while editing.
    connect(change_, &QPushButton::clicked, this, [this] { state_ == State::Browsing ? DEGIS() : IPTAL(); });
    connect(delete_, &QPushButton::clicked, this, [this] { SIL(); });
    connect(choose_, &QPushButton::clicked, this, [this] { chooseStoodFor(); });
    connect(clear_, &QPushButton::clicked, this, [this] { clearLink(); });
    connect(compute_, &QPushButton::clicked, this, [this] { computePayroll(); });
    // Closes the enclosing top-level window, not just this widget.
    connect(exit_, &QPushButton::clicked, this, [this] {
        if (QWidget* w = window()) w->close();
    });
}

// A read failure is reported and leaves units_ empty, so unitChosen sets unit_ to 0 and requery
// shows no rows.
void TFRMVEKPER::fillUnits() {
    try {
        units_ = data::readDeputyUnits(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        units_.clear();
    }
    UKOD_->clear();
    // The leading blank item with null data is what a card without a title shows; showCard picks
    // index 0 when UKOD is null.
    UKOD_->addItem(QString(), QVariant());
    for (const data::TitleCode& t : context_.session->codeLists().titles()) UKOD_->addItem(t.UNVAN, t.UKOD);
    // Blocks currentIndexChanged while the combo is refilled, so unitChosen runs once below
    // instead of on each clear or insertion.
    const QSignalBlocker block(unitBox_);
    unitBox_->clear();
    for (const data::DeputyUnit& u : units_) unitBox_->addItem(u.BIRIM, u.BKOD);
    unitBox_->setCurrentIndex(units_.empty() ? -1 : 0);
    unitChosen();
}

// Index -1 (no units) maps to unit 0, which requery and setState treat as no unit chosen. The
// index lines up with units_ because fillUnits adds the combo items from units_ in order.
void TFRMVEKPER::unitChosen() {
    const int at = unitBox_->currentIndex();
    unit_ = at < 0 ? 0 : units_.at(size_t(at)).BKOD;
    requery();
}

// With unit 0 nothing is read and the list is emptied; a read error is reported and also leaves it
// empty. The cursor goes to the row whose PKAYNO equals person, else to the first row. For
// example, person 57 found at index 3 selects row 3, while person 0 or an unlisted person selects
// row 0.
void TFRMVEKPER::requery(int person) {
    std::vector<data::DeputyCardRow> rows;
    if (unit_ != 0) {
        try {
            rows = data::readDeputyCards(*context_.session, unit_, all_->isChecked());
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    int at = rows.empty() ? -1 : 0;
    // If several rows share the PKAYNO, the last one wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (person != 0 && rows[i].PKAYNO == person) at = int(i);
    model_->setRows(std::move(rows));
    if (at >= 0) selectRow(list_, at);
    // Called even when the list is empty, so card_ is cleared and the form blanked.
    cursorMoved();
}

// 0 stands for no person when the list has no current row.
int TFRMVEKPER::currentPerson() const {
    const int row = currentRow(list_);
    return row < 0 ? 0 : model_->row(row).PKAYNO;
}

// Ignored while adding or changing so a cursor signal cannot overwrite the card being edited.
// card_ is cleared first, so a failed read leaves it empty and the card buttons disabled.
void TFRMVEKPER::cursorMoved() {
    if (state_ != State::Browsing) return;
    card_.clear();
    const int person = currentPerson();
    if (person != 0) {
        try {
            card_ = data::readCard(*context_.session, person, unit_);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    showCard();
    // Re-evaluates the buttons because card_ may have gone from empty to filled or back.
    setState(State::Browsing);
}

// Name, T.C. number and EMSNO come from the list row and show only when a card was read. The other
// fields come straight from card_, so an empty card_ gives them null values.
void TFRMVEKPER::showCard() {
    const int row = currentRow(list_);
    const bool shown = !card_.isEmpty() && row >= 0;
    name_->setText(shown ? model_->row(row).ADSOY : QString());
    TCKNO_->setText(shown ? model_->row(row).TCKNO : QString());
    EMSNO_->setText(shown ? model_->row(row).EMSNO : QString());
    PKOD_->setStoredValue(card_.value("PKOD"));
    selectCode(UKOD_, card_.value("UKOD"));
    // A null UKOD selects the blank first item.
    if (card_.value("UKOD").isNull()) UKOD_->setCurrentIndex(0);
    selectCode(DURUM_, card_.value("DURUM"));
    selectCode(GSSTUR_, card_.value("GSSTUR"));
    GOS_->setStoredValue(card_.value("GOS"));
    EGOS_->setStoredValue(card_.value("EGOS"));
    OHT_->setStoredValue(card_.value("OHT"));
    EKOD_->setStoredValue(card_.value("EKOD"));
    YOP_->setStoredValue(card_.value("YOP"));
    OTURUM_->setStoredValue(card_.value("OTURUM"));
    std::optional<data::StoodFor> stood;
    try {
        // Looks up the stood-for person by the card's VEKPKAYNO and VEKBKOD; missing values
        // convert to 0, and an empty result blanks the four labels.
        stood = data::readStoodFor(*context_.session, card_.value("VEKPKAYNO").toInt(), card_.value("VEKBKOD").toInt());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    standName_->setText(stood ? stood->ADSOY : QString());
    standEMSNO_->setText(stood ? stood->EMSNO : QString());
    standTCKNO_->setText(stood ? stood->TCKNO : QString());
    standUnit_->setText(stood ? stood->BIRIM : QString());
}

// While editing, only "Kayıt" and "İptal" stay active, and the list, unit box and Tümü are locked
// so the cursor cannot move. While browsing, adding needs a chosen unit and the TFRMSICIL window,
// and the card buttons need a non-empty card_.
void TFRMVEKPER::setState(State state) {
    state_ = state;
    const bool editing = state != State::Browsing;
    add_->setText(editing ? QStringLiteral("Kayıt") : QStringLiteral("Ekle"));
    change_->setText(editing ? QStringLiteral("İptal") : QStringLiteral("Değiş"));
    const bool registryReady = windowAvailable("TFRMSICIL");
    add_->setEnabled(editing || (registryReady && unit_ != 0));
    change_->setEnabled(editing || !card_.isEmpty());
    delete_->setEnabled(!editing && !card_.isEmpty());
    compute_->setEnabled(!editing && !card_.isEmpty() && windowAvailable("TFRMPBOR"));
    exit_->setEnabled(!editing);
    choose_->setEnabled(!editing && !card_.isEmpty() && windowAvailable("TFRMPERARA"));
    clear_->setEnabled(!editing && !card_.isEmpty());
    list_->setEnabled(!editing);
    unitBox_->setEnabled(!editing);
    all_->setEnabled(!editing);
    panel_->setEnabled(editing);
    // EMSNO can be typed only for a new card; changing keeps it read-only.
    EMSNO_->setReadOnly(state != State::Adding);
    QPalette palette = panel_->palette();
    // The background marks the mode. Panel1's autoFillBackground, set in buildWindow, makes this
    // colour paint.
    palette.setColor(QPalette::Window, editing ? QApplication::palette().color(QPalette::Button) : kBrowseColour);
    panel_->setPalette(palette);
}

// Empty when no unit is selected.
QString TFRMVEKPER::unitName() const { return unitBox_->currentIndex() < 0 ? QString() : unitBox_->currentText(); }

// No stamp unless the institution has auditing on; the stamp joins the session's today date with
// the current clock time.
std::optional<data::AuditStamp> TFRMVEKPER::auditStamp() const {
    if (!context_.run.institution.auditOn()) return std::nullopt;
    return data::AuditStamp{context_.user, QDateTime(context_.today, QTime::currentTime())};
}

// Opens the registry list in choice mode for the current unit; a chosen nonzero PKAYNO continues
// in addCardFor. Only the copy gets this window as parent, so context_ is left unchanged.
void TFRMVEKPER::EKLE() {
    if (unit_ == 0) {
        context_.asker->inform(this, TFRMPER::kChooseUnit);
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

// State and unit are checked again because the choice arrives through a callback. A DataError from
// the addability check or the person read shows as a plain message and nothing changes. showCard
// would show the list row under the cursor, so the chosen person's values overwrite those labels
// afterwards.
void TFRMVEKPER::addCardFor(int PKAYNO) {
    if (state_ != State::Browsing) return;
    if (unit_ == 0) {
        context_.asker->inform(this, TFRMPER::kChooseUnit);
        return;
    }
    std::optional<data::CardPerson> person;
    try {
        data::checkDeputyCardAddable(*context_.session, PKAYNO, unit_);
        person = data::readCardPerson(*context_.session, PKAYNO);
    } catch (const data::DataError& e) {
        context_.asker->inform(this, e.message());
        return;
    }
    if (!person) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Seçilen sicil kaydı bulunamadı."));
        return;
    }
    card_ = {{"PKAYNO", PKAYNO}, {"BKOD", unit_}, {"DURUM", QStringLiteral("E")}};
    showCard();
    name_->setText(person->ADSOY());
    TCKNO_->setText(person->TCKNO);
    EMSNO_->setText(person->EMSNO);
    setState(State::Adding);
    PKOD_->setFocus();
}

// A false commitNumberFields aborts the save before any value is read. after starts from card_, so
// key and unedited columns carry over. Adding passes an empty before-map and the typed EMSNO;
// changing passes card_ and no EMSNO. On a DataError, the form stays in edit mode.
void TFRMVEKPER::KAYIT() {
    if (state_ == State::Browsing) return;
    if (!commitNumberFields(panel_)) return;
    QVariantMap after = card_;
    after.insert("PKOD", wholeValue(PKOD_));
    after.insert("UKOD", UKOD_->currentData());
    after.insert("DURUM", DURUM_->currentData());
    after.insert("GSSTUR", GSSTUR_->currentData());
    after.insert("GOS", wholeValue(GOS_));
    after.insert("EGOS", wholeValue(EGOS_));
    after.insert("OHT", wholeValue(OHT_));
    after.insert("EKOD", wholeValue(EKOD_));
    after.insert("YOP", wholeValue(YOP_));
    after.insert("OTURUM", OTURUM_->value());
    const bool adding = state_ == State::Adding;
    try {
        data::saveDeputyCard(*context_.session, adding ? QVariantMap() : card_, after,
                             adding ? std::optional<QString>(EMSNO_->text().trimmed()) : std::nullopt);
    } catch (const data::DataError& e) {
        if (e.detail().isEmpty()) context_.asker->inform(this, e.message());
        else context_.asker->error(this, e.message(), e.detail());
        return;
    }
    const int person = after.value("PKAYNO").toInt();
    // state_ is set directly so that cursorMoved inside requery is not skipped; it then rereads
    // the saved card and calls setState.
    state_ = State::Browsing;
    requery(person);
}

// Needs a card; PKOD gets focus.
void TFRMVEKPER::DEGIS() {
    if (card_.isEmpty()) return;
    setState(State::Changing);
    PKOD_->setFocus();
}

// Drops the edits by rereading: resetting state_ first lets cursorMoved reload card_. After an
// add, the new person has no listed row, so the cursor falls back to the first row.
void TFRMVEKPER::IPTAL() {
    state_ = State::Browsing;
    requery(card_.value("PKAYNO").toInt());
}

// Needs confirmation and passes the shown name and unit name with the card and the optional audit
// stamp. requery without a person then puts the cursor on the first row.
void TFRMVEKPER::SIL() {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    if (!context_.asker->confirm(this, TFRMPER::kDeleteQuestion)) return;
    try {
        data::deleteDeputyCard(*context_.session, card_, name_->text(), unitName(), auditStamp());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    requery();
}

// Opens the person search; a choice with nonzero PKAYNO is linked together with its BKOD.
void TFRMVEKPER::chooseStoodFor() {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    WindowContext context = context_;
    context.parent = this;
    openWindow(context, WindowRequest{QStringLiteral("TFRMPERARA"), {}, [this](const QVariantMap& chosen) {
                                          if (chosen.value("PKAYNO").toInt() != 0)
                                              linkTo(chosen.value("PKAYNO").toInt(), chosen.value("BKOD").toInt());
                                      }});
}

// Links card_'s PKAYNO in unit_ to the chosen card. The list is reread even when the link fails,
// so the shown card matches what is stored.
void TFRMVEKPER::linkTo(int PKAYNO, int BKOD) {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    const int person = card_.value("PKAYNO").toInt();
    try {
        data::linkStoodFor(*context_.session, person, unit_, PKAYNO, BKOD);
    } catch (const data::DataError& e) {
        if (e.detail().isEmpty()) context_.asker->inform(this, e.message());
        else context_.asker->error(this, e.message(), e.detail());
    }
    requery(person);
}

// Rereads after the attempt whether or not it failed.
void TFRMVEKPER::clearLink() {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    const int person = card_.value("PKAYNO").toInt();
    try {
        data::clearStoodFor(*context_.session, person, unit_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    requery(person);
}

// Opens TFRMPBOR with MODE 2 for the current card and unit and no completion callback, so nothing
// here refreshes afterwards.
void TFRMVEKPER::computePayroll() {
    if (state_ != State::Browsing || card_.isEmpty()) return;
    WindowContext context = context_;
    context.parent = this;
    openWindow(context, WindowRequest{QStringLiteral("TFRMPBOR"),
                                      {{"MODE", 2}, {"PKAYNO", card_.value("PKAYNO")}, {"BKOD", unit_}},
                                      {}});
}

}  // namespace bordro::app
