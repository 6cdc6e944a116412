#include "app/records/tfrmizin.h"

#include "app/records/leaveform.h"
#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/debts.h"
#include "data/sql.h"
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
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

enum PeopleColumn { pADSOY, pEMSNO, pUNVAN };
enum LeaveColumn { lOTAR, lITUR, lMIKTAR, lBASTAR, lBITTAR };
const QStringList kKinds = {QStringLiteral("Yıllık İzin"), QStringLiteral("Hastalık İzni"),
                            QStringLiteral("Mazeret İzni"), QStringLiteral("Ücretsiz İzin")};
// The text columns of the editor with their captions, in the order of the window.
const std::vector<std::pair<QString, QString>> kLineFields = {
    {"OTAR", " Onay Tarihi"}, {"OSAY", " Sayısı"}, {"MIKTAR", " İzin Miktarı"},
    {"BASTAR", " İzin Başlama Tarihi"}, {"BITTAR", " İzin Bitiş Tarihi"}, {"TEL", " Telefonu"},
    {"YET1", " Birim Yetkilisi"}, {"UNV1", " Ünvanı"}, {"YET", " Olur Yetkilisi"}, {"UNV", " Ünvanı "}};

QString blobText(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

QString numberOrZero(int value) { return QString::number(value); }

}  // namespace

QString leaveKindText(int ITUR) { return ITUR >= 1 && ITUR <= 4 ? kKinds[ITUR - 1] : QString(); }

TFRMIZIN::TFRMIZIN(const WindowContext& context, int BKOD, int PKAYNO) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMIZIN");
    setWindowTitle(QStringLiteral("PERSONEL İZİN BİLGİLERİ"));
    printer_ = [](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::printWithDialog(report, preview, parent);
    };
    daysAsker_ = [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Personel İzin Girişi"),
                                                   QStringLiteral("İzin Günü Girin"), QLineEdit::Normal,
                                                   QStringLiteral("30"), &ok);
        return ok ? text : QString();
    };

    units_ = new QComboBox(this);
    units_->setObjectName("BIRIM");
    people_ = recordGrid(this, {QStringLiteral("Adı Soyadı"), QStringLiteral("Sicil No"), QStringLiteral("Ünvanı")});
    people_->setObjectName("PERSONEL");
    people_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* entitlement = new QAction(QStringLiteral("Yıllık İzin Giriş"), people_);
    people_->addAction(entitlement);
    leaves_ = recordGrid(this, {QStringLiteral("Onay Tarihi"), QStringLiteral("İzin Sebebi"),
                                QStringLiteral("İzin Miktarı"), QStringLiteral("Başlama Tarihi"),
                                QStringLiteral("Bitiş Tarihi")});
    leaves_->setObjectName("IZINLER");

    auto* balance = new QGroupBox(this);
    auto* balanceLayout = new QFormLayout(balance);
    for (auto [field, caption] : {std::pair{&carried_, "Devreden İzin Günü"}, {&current_, "Mevcut Yıl İzin Günü"},
                                  {&used_, "Kullandığı İzin Günü"}, {&remaining_, "Kalan İzin Günü"}}) {
        *field = new QLineEdit(balance);
        (*field)->setReadOnly(true);
        (*field)->setAlignment(Qt::AlignRight);
        balanceLayout->addRow(QString::fromUtf8(caption), *field);
    }

    editor_ = new QGroupBox(this);
    auto* form = new QGridLayout(editor_);
    int row = 0;
    for (const auto& [field, caption] : kLineFields) {
        auto* edit = new QLineEdit(editor_);
        edit->setObjectName(field);
        lines_[field] = edit;
        form->addWidget(new QLabel(caption, editor_), row / 2, (row % 2) * 2);
        form->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    lines_["MIKTAR"]->setMaxLength(20);
    lines_["OSAY"]->setMaxLength(15);
    lines_["TEL"]->setMaxLength(15);
    for (const char* f : {"YET", "UNV", "YET1", "UNV1"}) lines_[f]->setMaxLength(20);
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
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int) { loadPeople(); });
    connect(people_, &QTableWidget::itemSelectionChanged, this, [this] { loadLeaves(); });
    connect(leaves_, &QTableWidget::itemSelectionChanged, this, [this] { showLeave(); });

    setMode(Mode::Browse);
    // Opened from the main window without a unit: the institution's active unit.
    loadUnits(BKOD != 0 ? BKOD : context_.run.institution.MBKOD);
    if (PKAYNO != 0) selectPerson(PKAYNO);
}

int TFRMIZIN::workingYear() const {
    bool ok = false;
    const int year = context_.run.workingYear.toInt(&ok);
    return ok && year > 0 ? year : context_.today.year();
}

void TFRMIZIN::loadUnits(int BKOD) {
    const QSignalBlocker block(units_);
    units_->clear();
    try {
        QSqlQuery q = data::execSql(*context_.session,
                                    "SELECT BIRIM,BKOD FROM BIRIM WHERE TUR='M' AND COALESCE(AKTIF,'')<>'P' "
                                    "ORDER BY BIRIM");
        while (q.next()) units_->addItem(q.value(0).toString().trimmed(), q.value(1).toInt());
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    const int at = units_->findData(BKOD);
    units_->setCurrentIndex(at >= 0 ? at : 0);
    loadPeople();
}

void TFRMIZIN::loadPeople() {
    {
        const QSignalBlocker block(people_);
        people_->setRowCount(0);
        try {
            QSqlQuery q = data::execSql(*context_.session,
                                        "SELECT S.ADI||' '||S.SOYADI ADSOY,S.PKAYNO,S.EMSNO,S.TEL1,U.UNVAN FROM SICIL S "
                                        "LEFT JOIN MEMBORBIL B ON(B.PKAYNO=S.PKAYNO) LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
                                        "WHERE B.BKOD=:BK AND B.DURUM='E' ORDER BY B.PKOD",
                                        {units_->currentData()});
            while (q.next()) {
                const int r = people_->rowCount();
                people_->insertRow(r);
                QVariantMap person{{"PKAYNO", q.value(1)}, {"TEL1", q.value(3).toString().trimmed()},
                                   {"UNVAN", q.value(4).toString().trimmed()}};
                setRecordCell(people_, r, pADSOY, q.value(0).toString().trimmed(), person);
                setRecordCell(people_, r, pEMSNO, q.value(2).toString().trimmed());
                setRecordCell(people_, r, pUNVAN, q.value(4).toString().trimmed());
            }
        } catch (const data::DataError& e) {
            showDataError(*context_.asker, this, e);
        }
        if (people_->rowCount() > 0) people_->selectRow(0);
    }
    loadLeaves();
}

int TFRMIZIN::currentPerson() const {
    const int r = people_->currentRow();
    if (r < 0 || !people_->item(r, pADSOY)) return 0;
    return people_->item(r, pADSOY)->data(Qt::UserRole).toMap().value("PKAYNO").toInt();
}

bool TFRMIZIN::selectPerson(int PKAYNO) {
    for (int r = 0; r < people_->rowCount(); ++r)
        if (people_->item(r, pADSOY)->data(Qt::UserRole).toMap().value("PKAYNO").toInt() == PKAYNO) {
            people_->selectRow(r);
            people_->setCurrentCell(r, pADSOY);
            loadLeaves();
            return true;
        }
    return false;
}

bool TFRMIZIN::selectLeave(int HARNO) {
    for (int r = 0; r < leaves_->rowCount(); ++r)
        if (leaves_->item(r, lOTAR)->data(Qt::UserRole).toMap().value("HARNO").toInt() == HARNO) {
            leaves_->selectRow(r);
            showLeave();
            return true;
        }
    return false;
}

int TFRMIZIN::currentHARNO() const {
    const int r = leaves_->currentRow();
    if (r < 0 || !leaves_->item(r, lOTAR)) return 0;
    return leaves_->item(r, lOTAR)->data(Qt::UserRole).toMap().value("HARNO").toInt();
}

void TFRMIZIN::loadLeaves(int selectHARNO) {
    {
        const QSignalBlocker block(leaves_);
        leaves_->setRowCount(0);
        const int PKAYNO = currentPerson();
        if (PKAYNO != 0) {
            try {
                QSqlQuery q = data::execSql(*context_.session,
                                            "SELECT HARNO,OTAR,OSAY,ITUR,MIKTAR,BASTAR,BITTAR,ADRES,\"NOT\",YET,UNV,"
                                            "YET1,UNV1,TEL,SEBEP,GOREV FROM IZIN WHERE PKAYNO=:PK ORDER BY BASTAR,HARNO",
                                            {PKAYNO});
                while (q.next()) {
                    QVariantMap leave;
                    const QStringList names = {"HARNO", "OTAR", "OSAY", "ITUR", "MIKTAR", "BASTAR", "BITTAR", "ADRES",
                                               "NOT",   "YET",  "UNV",  "YET1", "UNV1",   "TEL",    "SEBEP",  "GOREV"};
                    for (int i = 0; i < names.size(); ++i) {
                        const QVariant v = q.value(i);
                        if (v.typeId() == QMetaType::QDate) leave[names[i]] = dateText(v.toDate());
                        else if (names[i] == "ADRES" || names[i] == "NOT") leave[names[i]] = blobText(v);
                        else if (names[i] == "HARNO" || names[i] == "ITUR") leave[names[i]] = v.toInt();
                        else leave[names[i]] = v.toString().trimmed();
                    }
                    const int r = leaves_->rowCount();
                    leaves_->insertRow(r);
                    setRecordCell(leaves_, r, lOTAR, leave["OTAR"].toString(), leave);
                    setRecordCell(leaves_, r, lITUR, leaveKindText(leave["ITUR"].toInt()));
                    setRecordCell(leaves_, r, lMIKTAR, leave["MIKTAR"].toString());
                    leaves_->item(r, lMIKTAR)->setTextAlignment(kNumberAlignment);
                    setRecordCell(leaves_, r, lBASTAR, leave["BASTAR"].toString());
                    setRecordCell(leaves_, r, lBITTAR, leave["BITTAR"].toString());
                }
            } catch (const data::DataError& e) {
                showDataError(*context_.asker, this, e);
            }
        }
        int at = leaves_->rowCount() - 1;
        for (int r = 0; r < leaves_->rowCount(); ++r)
            if (leaves_->item(r, lOTAR)->data(Qt::UserRole).toMap().value("HARNO").toInt() == selectHARNO) at = r;
        if (at >= 0) leaves_->selectRow(at);
    }
    showLeave();
    alttoplam();
}

void TFRMIZIN::showLeave() {
    if (mode_ != Mode::Browse) return;
    const int r = leaves_->currentRow();
    const QVariantMap leave = r >= 0 && leaves_->item(r, lOTAR) ? leaves_->item(r, lOTAR)->data(Qt::UserRole).toMap()
                                                                : QVariantMap();
    for (const auto& [field, caption] : kLineFields) lines_[field]->setText(leave.value(field).toString());
    NOT_->setPlainText(leave.value("NOT").toString());
    ADRES_->setPlainText(leave.value("ADRES").toString());
    const int kind = leave.value("ITUR").toInt();
    ITUR_->setCurrentIndex(kind >= 1 && kind <= 4 ? kind - 1 : 0);
    setMode(Mode::Browse);
}

void TFRMIZIN::alttoplam() {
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

void TFRMIZIN::setKind(int ITUR) { ITUR_->setCurrentIndex(ITUR - 1); }

void TFRMIZIN::setMode(Mode mode) {
    mode_ = mode;
    const bool browsing = mode == Mode::Browse;
    editor_->setEnabled(!browsing);
    first_->setText(browsing ? QStringLiteral("Ekle") : QStringLiteral("İptal"));
    second_->setText(mode == Mode::Adding ? QStringLiteral("Kayıt")
                                          : mode == Mode::Changing ? QStringLiteral("Kaydet") : QStringLiteral("Değiştir"));
    second_->setEnabled(!browsing || leaves_->currentRow() >= 0);
    remove_->setEnabled(browsing && leaves_->currentRow() >= 0);
    people_->setEnabled(browsing);
    leaves_->setEnabled(browsing);
    units_->setEnabled(browsing);
}

void TFRMIZIN::EKLE() {
    if (mode_ != Mode::Browse) {  // "İptal"
        setMode(Mode::Browse);
        showLeave();
        return;
    }
    const int r = people_->currentRow();
    if (r < 0) return;
    const QVariantMap person = people_->item(r, pADSOY)->data(Qt::UserRole).toMap();
    for (const auto& [field, caption] : kLineFields) lines_[field]->clear();
    NOT_->clear();
    ADRES_->clear();
    ITUR_->setCurrentIndex(0);
    lines_["TEL"]->setText(person.value("TEL1").toString());
    setMode(Mode::Adding);
    lines_["OTAR"]->setFocus();
}

void TFRMIZIN::DEGISTIR() {
    if (mode_ == Mode::Browse) {
        if (currentHARNO() == 0) return;
        setMode(Mode::Changing);
        return;
    }
    save();
}

bool TFRMIZIN::save() {
    const int PKAYNO = currentPerson();
    if (PKAYNO == 0) return false;
    const QString MIKTAR = lines_["MIKTAR"]->text().trimmed();
    if (MIKTAR.isEmpty() || lines_["BASTAR"]->text().trimmed().isEmpty() ||
        lines_["BITTAR"]->text().trimmed().isEmpty()) {
        context_.asker->inform(this, kLeaveIncompleteMessage);
        return false;
    }
    QVariantMap dates;
    for (const auto& [field, caption] : {std::pair<QString, QString>{"OTAR", "Onay tarihi"},
                                         {"BASTAR", "İzin başlama tarihi"},
                                         {"BITTAR", "İzin bitiş tarihi"}}) {
        bool ok = true;
        const std::optional<QDate> d = parseTypedDate(lines_[field]->text(), ok);
        if (!ok) {
            context_.asker->inform(this, invalidDateMessage(caption, lines_[field]->text()));
            lines_[field]->setFocus();
            return false;
        }
        dates[field] = d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
    }
    if (dates["BITTAR"].toDate() < dates["BASTAR"].toDate()) {
        context_.asker->inform(this, kLeaveOrderMessage);
        return false;
    }
    const QVariantMap person = people_->item(people_->currentRow(), pADSOY)->data(Qt::UserRole).toMap();
    const auto text = [this](const char* f) { return lines_[f]->text().trimmed(); };
    const QVariantList values{ITUR_->currentIndex() + 1, MIKTAR, dates["BASTAR"], dates["BITTAR"], dates["OTAR"],
                              text("OSAY"), ADRES_->toPlainText(), NOT_->toPlainText(), text("YET"), text("UNV"),
                              text("YET1"), text("UNV1"), text("TEL")};
    int HARNO = mode_ == Mode::Changing ? currentHARNO() : 0;
    try {
        data::Transaction t(*context_.session);
        if (HARNO != 0) {
            data::execSql(*context_.session,
                          "UPDATE IZIN SET ITUR=:IT,MIKTAR=:MK,BASTAR=:BS,BITTAR=:BT,OTAR=:OT,OSAY=:OS,ADRES=:AD,"
                          "\"NOT\"=:NT,YET=:YT,UNV=:UN,YET1=:Y1,UNV1=:U1,TEL=:TL,PKAYNO=:PK WHERE HARNO=:HN",
                          values + QVariantList{PKAYNO, HARNO});
        } else {
            HARNO = data::nextHARNO(*context_.session, QStringLiteral("IZIN"));
            data::execSql(*context_.session,
                          "INSERT INTO IZIN (ITUR,MIKTAR,BASTAR,BITTAR,OTAR,OSAY,ADRES,\"NOT\",YET,UNV,YET1,UNV1,TEL,"
                          "PKAYNO,HARNO,GOREV) VALUES (:IT,:MK,:BS,:BT,:OT,:OS,:AD,:NT,:YT,:UN,:Y1,:U1,:TL,:PK,:HN,:GR)",
                          values + QVariantList{PKAYNO, HARNO, person.value("UNVAN").toString().left(25)});
        }
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
        return false;
    }
    setMode(Mode::Browse);
    loadLeaves(HARNO);
    return true;
}

void TFRMIZIN::SIL() {
    const int HARNO = currentHARNO();
    if (mode_ != Mode::Browse || HARNO == 0) return;
    if (!context_.asker->confirm(this, kLeaveDeleteQuestion)) return;
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, "DELETE FROM IZIN WHERE HARNO=:HN", {HARNO});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin silinemedi; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    loadLeaves();
}

void TFRMIZIN::YAZDIR() {
    if (mode_ != Mode::Browse && !save()) return;
    const int r = leaves_->currentRow();
    const int p = people_->currentRow();
    if (r < 0 || p < 0) return;
    const QVariantMap leave = leaves_->item(r, lOTAR)->data(Qt::UserRole).toMap();
    const QVariantMap person = people_->item(p, pADSOY)->data(Qt::UserRole).toMap();
    LeaveFormData d;
    d.KURUM = context_.run.institution.KURUM;
    d.ADSOY = people_->item(p, pADSOY)->text();
    d.GOREV = leave.value("GOREV").toString().isEmpty() ? person.value("UNVAN").toString() : leave.value("GOREV").toString();
    d.EMSNO = people_->item(p, pEMSNO)->text();
    d.OTAR = leave.value("OTAR").toString();
    d.OSAY = leave.value("OSAY").toString();
    d.SEBEP = leaveKindText(leave.value("ITUR").toInt());
    d.MIKTAR = leave.value("MIKTAR").toString();
    d.BASTAR = leave.value("BASTAR").toString();
    d.BITTAR = leave.value("BITTAR").toString();
    d.ADRES = leave.value("ADRES").toString();
    d.TEL = leave.value("TEL").toString();
    d.NOT = leave.value("NOT").toString();
    d.YET = leave.value("YET").toString();
    d.UNV = leave.value("UNV").toString();
    d.YET1 = leave.value("YET1").toString();
    d.UNV1 = leave.value("UNV1").toString();
    d.today = context_.today;
    const TQRIZIN form(d);
    printer_(form, context_.run.institution.ONIZ == QLatin1String("E"), this);
    setMode(Mode::Browse);
    alttoplam();
}

void TFRMIZIN::YILLIKIZINLER() {
    openWindow(context_, WindowRequest{"TFRMIZNTHK", {{"BKOD", units_->currentData()}}, {}});
    alttoplam();
}

void TFRMIZIN::YILLIKIZINGIRIS() {
    if (!context_.asker->confirm(this, kEntitlementQuestion)) return;
    const QString typed = daysAsker_();
    if (typed.isNull()) return;
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    if (!ok || days < 0 || days > 366) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! İzin günü 0 ile 366 arasında bir sayı olmalıdır: \"%1\".")
                                         .arg(typed.trimmed()));
        return;
    }
    QVector<int> persons;
    for (int r = 0; r < people_->rowCount(); ++r)
        persons << people_->item(r, pADSOY)->data(Qt::UserRole).toMap().value("PKAYNO").toInt();
    try {
        data::setEntitlement(*context_.session, persons, QString::number(workingYear()), days);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzin günleri kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    alttoplam();
}

}  // namespace bordro::app
