/*
 * A dialog of leave records by unit and person. The unit box fills the people grid, the current
 * person fills the leaves grid and the balance boxes, and the current leave fills the editor. Each
 * stage runs with its selection signals blocked and then calls the next stage itself, so every
 * stage runs once per change. A mode (browse, adding, changing) decides which controls are enabled
 * and what the first two buttons say and do. save stores the editor through storeLeave and reloads
 * the leaves with the stored one selected. YAZDIR builds a TQRIZIN from the current leave and
 * hands it to printer_, which, like daysAsker_, is a member that can be replaced.
 */
#include "app/records/tfrmizin.h"

#include "app/records/leaveform.h"
#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/session.h"
#include "reports/preview.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <tuple>

namespace bordro::app {
namespace {

// For ITUR 1 to 4 the text at index ITUR - 1 is both the combo entry and what leaveKindText
// returns.
const QStringList kKinds = {QStringLiteral("Yıllık İzin"), QStringLiteral("Hastalık İzni"),
                            QStringLiteral("Mazeret İzni"), QStringLiteral("Ücretsiz İzin")};
// The text columns of the editor with their captions, in the order of the window.
const std::vector<std::pair<QString, QString>> kLineFields = {
    {"OTAR", " Onay Tarihi"}, {"OSAY", " Sayısı"}, {"MIKTAR", " İzin Miktarı"},
    {"BASTAR", " İzin Başlama Tarihi"}, {"BITTAR", " İzin Bitiş Tarihi"}, {"TEL", " Telefonu"},
    {"YET1", " Birim Yetkilisi"}, {"UNV1", " Ünvanı"}, {"YET", " Olur Yetkilisi"}, {"UNV", " Ünvanı "}};

// The text of an editor field of a leave.
QString fieldText(const data::LeaveRecord& l, const QString& field) {
    // Member pointers map a field name to the record's text member; NOT and ADRES are included
    // although they have their own text editors.
    static const std::map<QString, QString data::LeaveRecord::*> texts = {
        {"OSAY", &data::LeaveRecord::OSAY}, {"MIKTAR", &data::LeaveRecord::MIKTAR}, {"TEL", &data::LeaveRecord::TEL},
        {"YET1", &data::LeaveRecord::YET1}, {"UNV1", &data::LeaveRecord::UNV1},     {"YET", &data::LeaveRecord::YET},
        {"UNV", &data::LeaveRecord::UNV},   {"NOT", &data::LeaveRecord::NOT},       {"ADRES", &data::LeaveRecord::ADRES}};
    static const std::map<QString, QDate data::LeaveRecord::*> dates = {
        {"OTAR", &data::LeaveRecord::OTAR}, {"BASTAR", &data::LeaveRecord::BASTAR}, {"BITTAR", &data::LeaveRecord::BITTAR}};
    if (const auto t = texts.find(field); t != texts.end()) return l.*(t->second);
    // Dates go through dateText, so an unset date shows as an empty field.
    if (const auto d = dates.find(field); d != dates.end()) return dateText(l.*(d->second));
    return {};
}

QString numberOrZero(int value) { return QString::number(value); }

}  // namespace

// Any other number gives an empty text.
QString leaveKindText(int ITUR) { return ITUR >= 1 && ITUR <= 4 ? kKinds[ITUR - 1] : QString(); }

TFRMIZIN::TFRMIZIN(const WindowContext& context, int BKOD, int PKAYNO) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMIZIN");
    setWindowTitle(QStringLiteral("PERSONEL İZİN BİLGİLERİ"));
    // The default printer opens the print dialog, with a preview when asked.
    printer_ = [](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::printWithDialog(report, preview, parent);
    };
    daysAsker_ = [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Personel İzin Girişi"),
                                                   QStringLiteral("İzin Günü Girin"), QLineEdit::Normal,
                                                   QStringLiteral("30"), &ok);
        // A cancelled prompt returns a null QString, which YILLIKIZINGIRIS takes as giving up.
        return ok ? text : QString();
    };

    units_ = new QComboBox(this);
    units_->setObjectName("BIRIM");
    using P = data::LeavePerson;
    peopleModel_ = new RowsModel<P>({{QStringLiteral("Adı Soyadı"), CellKind::Text, [](const P& p) { return p.ADSOY; }},
                                     {QStringLiteral("Sicil No"), CellKind::Text, [](const P& p) { return p.EMSNO; }},
                                     {QStringLiteral("Ünvanı"), CellKind::Text, [this](const P& p) { return titleOf(p); }}},
                                    this);
    people_ = recordView(this, peopleModel_);
    people_->setObjectName("PERSONEL");
    // The entitlement entry can be reached only through the people grid's context menu.
    people_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* entitlement = new QAction(QStringLiteral("Yıllık İzin Giriş"), people_);
    people_->addAction(entitlement);
    using L = data::LeaveRecord;
    leavesModel_ = new RowsModel<L>(
        {{QStringLiteral("Onay Tarihi"), CellKind::Text, [](const L& l) { return dateText(l.OTAR); }},
         {QStringLiteral("İzin Sebebi"), CellKind::Text, [](const L& l) { return leaveKindText(l.ITUR); }},
         {QStringLiteral("İzin Miktarı"), CellKind::Number, [](const L& l) { return l.MIKTAR; }},
         {QStringLiteral("Başlama Tarihi"), CellKind::Text, [](const L& l) { return dateText(l.BASTAR); }},
         {QStringLiteral("Bitiş Tarihi"), CellKind::Text, [](const L& l) { return dateText(l.BITTAR); }}},
        this);
    leaves_ = recordView(this, leavesModel_);
    leaves_->setObjectName("IZINLER");

    auto* balance = new QGroupBox(this);
    auto* balanceLayout = new QFormLayout(balance);
    // Each balance box is created read-only and right-aligned, and is stored in its member through
    // the pointer.
    for (auto [field, caption] : {std::pair{&carried_, "Devreden İzin Günü"}, {&current_, "Mevcut Yıl İzin Günü"},
                                  {&used_, "Kullandığı İzin Günü"}, {&remaining_, "Kalan İzin Günü"}}) {
        *field = new QLineEdit(balance);
        (*field)->setReadOnly(true);
        (*field)->setAlignment(Qt::AlignRight);
        // fromUtf8 is needed because these captions are plain char literals holding Turkish
        // letters.
        balanceLayout->addRow(QString::fromUtf8(caption), *field);
    }

    editor_ = new QGroupBox(this);
    auto* form = new QGridLayout(editor_);
    int row = 0;
    for (const auto& [field, caption] : kLineFields) {
        auto* edit = new QLineEdit(editor_);
        edit->setObjectName(field);
        lines_[field] = edit;
        // Fields go two to a grid row: position n goes to row n / 2 and column pair n % 2, so
        // BASTAR, the fourth, lands on row 1 in the right pair.
        form->addWidget(new QLabel(caption, editor_), row / 2, (row % 2) * 2);
        form->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    lines_["MIKTAR"]->setMaxLength(20);
    lines_["OSAY"]->setMaxLength(15);
    lines_["TEL"]->setMaxLength(15);
    for (const char* f : {"YET", "UNV", "YET1", "UNV1"}) lines_[f]->setMaxLength(20);
    // The ten line fields fill rows 0 to 4, so next is 5, and the kind, notes and address follow
    // below them; an odd count is rounded up past its half-filled row.
    const int next = (row + 1) / 2;
    ITUR_ = new QComboBox(editor_);
    ITUR_->setObjectName("ITUR");
    ITUR_->addItems(kKinds);
    form->addWidget(new QLabel(QStringLiteral(" İzin Sebebi"), editor_), next, 0);
    form->addWidget(ITUR_, next, 1);
    NOT_ = new QPlainTextEdit(editor_);
    NOT_->setObjectName("NOT");
    ADRES_ = new QPlainTextEdit(editor_);
    ADRES_->setObjectName("ADRES");
    // Five lines of each text shown (more scroll), so that the window fits a 1366×768 screen.
    for (QPlainTextEdit* text : {NOT_, ADRES_})
        text->setMaximumHeight(5 * text->fontMetrics().lineSpacing() + 2 * text->frameWidth() + 8);
    form->addWidget(new QLabel(QStringLiteral(" Açıklamalar"), editor_), next + 1, 0);
    form->addWidget(NOT_, next + 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral(" Bulunduğu Adres"), editor_), next + 2, 0);
    form->addWidget(ADRES_, next + 2, 1, 1, 3);

    first_ = new QPushButton(this);
    second_ = new QPushButton(this);
    remove_ = new QPushButton(QStringLiteral("Sil"), this);
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    auto* yearly = new QPushButton(QStringLiteral("Yıllık İzinler"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // Enabled only when the yearly leave window is available.
    yearly->setEnabled(windowAvailable("TFRMIZNTHK"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {first_, second_, remove_, print, yearly}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    exit->setAutoDefault(false);
    buttons->addWidget(exit);

    auto* left = new QVBoxLayout;
    left->addWidget(units_);
    left->addWidget(people_, 1);
    left->addWidget(balance);
    auto* right = new QVBoxLayout;
    right->addWidget(leaves_, 1);
    right->addWidget(editor_, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(1100, 680);

    connect(first_, &QPushButton::clicked, this, &TFRMIZIN::EKLE);
    connect(second_, &QPushButton::clicked, this, &TFRMIZIN::DEGISTIR);
    connect(remove_, &QPushButton::clicked, this, &TFRMIZIN::SIL);
    connect(print, &QPushButton::clicked, this, &TFRMIZIN::YAZDIR);
    connect(yearly, &QPushButton::clicked, this, &TFRMIZIN::YILLIKIZINLER);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(entitlement, &QAction::triggered, this, &TFRMIZIN::YILLIKIZINGIRIS);
    // The chain of loads: a unit change reloads the people, a person change reloads the leaves,
    // and a leave change refills the editor.
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int) { loadPeople(); });
    connect(people_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { loadLeaves(); });
    connect(leaves_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showLeave(); });

    // Browse is set before loading, because showLeave fills the editor only in browse mode.
    setMode(Mode::Browse);
    // Opened from the main window without a unit: the institution's active unit.
    loadUnits(BKOD != 0 ? BKOD : context_.run.institution.MBKOD);
    // A person not found in the unit leaves the first person selected.
    if (PKAYNO != 0) selectPerson(PKAYNO);
}

int TFRMIZIN::workingYear() const {
    bool ok = false;
    const int year = context_.run.workingYear.toInt(&ok);
    return ok && year > 0 ? year : context_.today.year();
}

void TFRMIZIN::loadUnits(int BKOD) {
    // Blocked so that clearing and refilling the box do not trigger loadPeople at each step; it is
    // called once at the end.
    const QSignalBlocker block(units_);
    units_->clear();
    try {
        for (const data::UnitCode& unit : context_.session->codeLists().units())
            if (unit.open()) units_->addItem(unit.BIRIM, unit.BKOD);
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    const int at = units_->findData(BKOD);
    // Falls back to the first unit when the wanted code is not offered; with no units there is no
    // current item, and loadPeople reads nobody.
    units_->setCurrentIndex(at >= 0 ? at : 0);
    loadPeople();
}

QString TFRMIZIN::titleOf(const data::LeavePerson& person) const {
    try {
        return context_.session->codeLists().titleName(person.UKOD);
    } catch (const data::DataError&) {
        return {};
    }
}

void TFRMIZIN::loadPeople() {
    {
        // The selection signal is blocked while the rows are replaced and the first one selected;
        // loadLeaves then runs once, explicitly.
        const QSignalBlocker block(people_->selectionModel());
        std::vector<data::LeavePerson> people;
        if (units_->currentIndex() >= 0) {
            try {
                people = data::readLeavePeople(*context_.session, units_->currentData().toInt());
            } catch (const data::DataError& e) {
                showDataError(*context_.asker, this, e);
            }
        }
        peopleModel_->setRows(std::move(people));
        selectRow(people_, 0);
    }
    loadLeaves();
}

const data::LeavePerson* TFRMIZIN::personShown() const {
    const int r = currentRow(people_);
    // Null when the grid has no current row.
    return r >= 0 && r < peopleModel_->rowCount() ? &peopleModel_->row(r) : nullptr;
}

const data::LeaveRecord* TFRMIZIN::leaveShown() const {
    const int r = currentRow(leaves_);
    return r >= 0 && r < leavesModel_->rowCount() ? &leavesModel_->row(r) : nullptr;
}

int TFRMIZIN::currentPerson() const {
    const data::LeavePerson* person = personShown();
    return person ? person->PKAYNO : 0;
}

bool TFRMIZIN::selectPerson(int PKAYNO) {
    for (int r = 0; r < peopleModel_->rowCount(); ++r)
        if (peopleModel_->row(r).PKAYNO == PKAYNO) {
            {
                const QSignalBlocker block(people_->selectionModel());
                selectRow(people_, r);
            }
            loadLeaves();
            return true;
        }
    return false;
}

bool TFRMIZIN::selectLeave(int HARNO) {
    for (int r = 0; r < leavesModel_->rowCount(); ++r)
        if (leavesModel_->row(r).HARNO == HARNO) {
            {
                const QSignalBlocker block(leaves_->selectionModel());
                selectRow(leaves_, r);
            }
            showLeave();
            return true;
        }
    return false;
}

int TFRMIZIN::currentHARNO() const {
    const data::LeaveRecord* leave = leaveShown();
    return leave ? leave->HARNO : 0;
}

void TFRMIZIN::loadLeaves(int selectHARNO) {
    {
        const QSignalBlocker block(leaves_->selectionModel());
        std::vector<data::LeaveRecord> leaves;
        if (const int PKAYNO = currentPerson(); PKAYNO != 0) {
            try {
                leaves = data::readLeaves(*context_.session, PKAYNO);
            } catch (const data::DataError& e) {
                showDataError(*context_.asker, this, e);
            }
        }
        // The last leave is selected, unless one has the HARNO asked for; with no leaves, at is -1
        // and nothing is selected.
        int at = int(leaves.size()) - 1;
        for (int r = 0; r < int(leaves.size()); ++r)
            if (leaves[size_t(r)].HARNO == selectHARNO) at = r;
        leavesModel_->setRows(std::move(leaves));
        if (at >= 0) selectRow(leaves_, at);
    }
    showLeave();
    alttoplam();
}

void TFRMIZIN::showLeave() {
    // While adding or changing, the editor keeps what was typed, so selection changes do not
    // overwrite it.
    if (mode_ != Mode::Browse) return;
    // With no current leave the editor is cleared by showing an empty record.
    const data::LeaveRecord shown = leaveShown() ? *leaveShown() : data::LeaveRecord{};
    for (const auto& [field, caption] : kLineFields) lines_[field]->setText(fieldText(shown, field));
    NOT_->setPlainText(shown.NOT);
    ADRES_->setPlainText(shown.ADRES);
    // A kind outside 1 to 4 shows the first kind.
    ITUR_->setCurrentIndex(shown.ITUR >= 1 && shown.ITUR <= 4 ? shown.ITUR - 1 : 0);
    // Called again so the button states follow whether a leave is now current.
    setMode(Mode::Browse);
}

void TFRMIZIN::alttoplam() {
    // Reset first, so a failed read or no person shows zeros.
    balance_ = {};
    if (const int PKAYNO = currentPerson(); PKAYNO != 0) {
        try {
            balance_ = data::leaveBalance(*context_.session, PKAYNO, workingYear());
        } catch (const data::DataError& e) {
            showDataError(*context_.asker, this, e);
        }
    }
    carried_->setText(numberOrZero(balance_.carried));
    current_->setText(numberOrZero(balance_.current));
    used_->setText(numberOrZero(balance_.used));
    remaining_->setText(numberOrZero(balance_.remaining));
}

data::LeaveBalance TFRMIZIN::shownBalance() const { return balance_; }

QString TFRMIZIN::editorText(const QString& field) const {
    if (field == "NOT") return NOT_->toPlainText();
    if (field == "ADRES") return ADRES_->toPlainText();
    const auto it = lines_.find(field);
    return it == lines_.end() ? QString() : it->second->text();
}

void TFRMIZIN::setEditorText(const QString& field, const QString& text) {
    if (field == "NOT") return NOT_->setPlainText(text);
    if (field == "ADRES") return ADRES_->setPlainText(text);
    if (const auto it = lines_.find(field); it != lines_.end()) it->second->setText(text);
}

// Maps ITUR 1 to 4 onto combo indexes 0 to 3.
void TFRMIZIN::setKind(int ITUR) { ITUR_->setCurrentIndex(ITUR - 1); }

void TFRMIZIN::setMode(Mode mode) {
    mode_ = mode;
    const bool browsing = mode == Mode::Browse;
    editor_->setEnabled(!browsing);
    first_->setText(browsing ? QStringLiteral("Ekle") : QStringLiteral("İptal"));
    second_->setText(mode == Mode::Adding ? QStringLiteral("Kayıt")
                                          : mode == Mode::Changing ? QStringLiteral("Kaydet") : QStringLiteral("Değiştir"));
    // The second button works whenever editing, and in browse only when there is a current leave
    // to change; Sil works only in browse with a current leave.
    second_->setEnabled(!browsing || currentRow(leaves_) >= 0);
    remove_->setEnabled(browsing && currentRow(leaves_) >= 0);
    // The grids and the unit box are locked while editing, so the person and leave that save uses
    // stay the same.
    people_->setEnabled(browsing);
    leaves_->setEnabled(browsing);
    units_->setEnabled(browsing);
}

void TFRMIZIN::EKLE() {
    // While editing, the first button is "İptal": back to browse, and the current leave is shown
    // again, dropping what was typed.
    if (mode_ != Mode::Browse) {  // "İptal"
        setMode(Mode::Browse);
        showLeave();
        return;
    }
    const data::LeavePerson* person = personShown();
    if (!person) return;
    // The phone of the person shown is put into the new leave's phone field once the fields are
    // cleared.
    const QString TEL1 = person->TEL1;
    for (const auto& [field, caption] : kLineFields) lines_[field]->clear();
    NOT_->clear();
    ADRES_->clear();
    ITUR_->setCurrentIndex(0);
    lines_["TEL"]->setText(TEL1);
    setMode(Mode::Adding);
    lines_["OTAR"]->setFocus();
}

void TFRMIZIN::DEGISTIR() {
    if (mode_ == Mode::Browse) {
        // Without a current stored leave there is nothing to change.
        if (currentHARNO() == 0) return;
        setMode(Mode::Changing);
        return;
    }
    // While adding or changing, the second button saves.
    save();
}

bool TFRMIZIN::save() {
    const int PKAYNO = currentPerson();
    if (PKAYNO == 0) return false;
    const QString MIKTAR = lines_["MIKTAR"]->text().trimmed();
    // The days and both leave dates are required; the approval date may stay empty.
    if (MIKTAR.isEmpty() || lines_["BASTAR"]->text().trimmed().isEmpty() ||
        lines_["BITTAR"]->text().trimmed().isEmpty()) {
        context_.asker->inform(this, kLeaveIncompleteMessage);
        return false;
    }
    data::LeaveRecord leave;
    for (const auto& [field, caption, date] :
         {std::tuple<QString, QString, QDate data::LeaveRecord::*>{"OTAR", "Onay tarihi", &data::LeaveRecord::OTAR},
          {"BASTAR", "İzin başlama tarihi", &data::LeaveRecord::BASTAR},
          {"BITTAR", "İzin bitiş tarihi", &data::LeaveRecord::BITTAR}}) {
        bool ok = true;
        const std::optional<QDate> d = parseTypedDate(lines_[field]->text(), ok);
        if (!ok) {
            context_.asker->inform(this, invalidDateMessage(caption, lines_[field]->text()));
            lines_[field]->setFocus();
            return false;
        }
        // An empty approval date becomes a null date.
        leave.*date = d.value_or(QDate());
    }
    // Both dates are real dates here, so a start of 10.05.2024 with an end of 09.05.2024 is
    // refused, while a one-day leave ending the day it starts passes.
    if (leave.BITTAR < leave.BASTAR) {
        context_.asker->inform(this, kLeaveOrderMessage);
        return false;
    }
    const auto text = [this](const char* f) { return lines_[f]->text().trimmed(); };
    // HARNO 0 for a new leave, the current leave's number when changing; storeLeave returns the
    // number, which the reload then selects.
    leave.HARNO = mode_ == Mode::Changing ? currentHARNO() : 0;
    leave.PKAYNO = PKAYNO;
    leave.ITUR = ITUR_->currentIndex() + 1;
    leave.MIKTAR = MIKTAR;
    leave.OSAY = text("OSAY");
    leave.ADRES = ADRES_->toPlainText();
    leave.NOT = NOT_->toPlainText();
    leave.YET = text("YET");
    leave.UNV = text("UNV");
    leave.YET1 = text("YET1");
    leave.UNV1 = text("UNV1");
    leave.TEL = text("TEL");
    // The person's title at the time of saving is stored with the leave.
    if (const data::LeavePerson* person = personShown()) leave.GOREV = titleOf(*person);
    int HARNO = 0;
    try {
        HARNO = data::storeLeave(*context_.session, leave);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
        return false;
    }
    // Back to browse before reloading, so that showLeave fills the editor with the stored leave.
    setMode(Mode::Browse);
    loadLeaves(HARNO);
    return true;
}

void TFRMIZIN::SIL() {
    const int HARNO = currentHARNO();
    if (mode_ != Mode::Browse || HARNO == 0) return;
    // Deletes only after the user confirms.
    if (!context_.asker->confirm(this, kLeaveDeleteQuestion)) return;
    try {
        data::deleteLeave(*context_.session, HARNO);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin silinemedi; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    // Reloading the leaves also recounts the balance.
    loadLeaves();
}

void TFRMIZIN::YAZDIR() {
    // Printing while editing saves first and prints only when the save succeeds; the leave printed
    // is then the one just stored, since the reload selected it.
    if (mode_ != Mode::Browse && !save()) return;
    if (!leaveShown() || !personShown()) return;
    const data::LeaveRecord leave = *leaveShown();
    const data::LeavePerson person = *personShown();
    LeaveFormData d;
    d.KURUM = context_.run.institution.KURUM;
    d.ADSOY = person.ADSOY;
    // The title stored with the leave is used; when it is empty, the person's current title is
    // used instead.
    d.GOREV = leave.GOREV.isEmpty() ? titleOf(person) : leave.GOREV;
    d.EMSNO = person.EMSNO;
    d.OTAR = dateText(leave.OTAR);
    d.OSAY = leave.OSAY;
    d.SEBEP = leaveKindText(leave.ITUR);
    d.MIKTAR = leave.MIKTAR;
    d.BASTAR = dateText(leave.BASTAR);
    d.BITTAR = dateText(leave.BITTAR);
    d.ADRES = leave.ADRES;
    d.TEL = leave.TEL;
    d.NOT = leave.NOT;
    d.YET = leave.YET;
    d.UNV = leave.UNV;
    d.YET1 = leave.YET1;
    d.UNV1 = leave.UNV1;
    d.today = context_.today;
    const TQRIZIN form(d);
    // A preview is shown when the institution's ONIZ setting is "E".
    printer_(form, context_.run.institution.ONIZ == QLatin1String("E"), this);
    setMode(Mode::Browse);
    alttoplam();
}

void TFRMIZIN::YILLIKIZINLER() {
    // Opens the yearly leave window for the unit shown, then reads the balance again.
    openWindow(context_, WindowRequest{"TFRMIZNTHK", {{"BKOD", units_->currentData()}}, {}});
    alttoplam();
}

void TFRMIZIN::YILLIKIZINGIRIS() {
    if (!context_.asker->confirm(this, kEntitlementQuestion)) return;
    const QString typed = daysAsker_();
    // A cancelled prompt ends without storing anything.
    if (typed.isNull()) return;
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    // Accepts 0 to 366, such as "30"; "-1", "400" or "30 gün" are refused and the message quotes
    // what was typed.
    if (!ok || days < 0 || days > 366) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! İzin günü 0 ile 366 arasında bir sayı olmalıdır: \"%1\".")
                                         .arg(typed.trimmed()));
        return;
    }
    QVector<int> persons;
    // The days are set for every person listed for the unit, not only the current one, and for the
    // working year.
    for (const data::LeavePerson& person : peopleModel_->rows()) persons << person.PKAYNO;
    try {
        data::setEntitlement(*context_.session, persons, QString::number(workingYear()), days);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin günleri kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    alttoplam();
}

}  // namespace bordro::app
