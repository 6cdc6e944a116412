#include "app/users/usersadmin.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/password.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

QTableWidget* grid(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setCell(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

QString yesNoText(const QString& flag) {
    if (flag == QLatin1String("E")) return QStringLiteral("Evet");
    if (flag == QLatin1String("H")) return QStringLiteral("Hayır");
    return {};
}

}  // namespace

QString rightCodeText(int code) {
    if (code == data::kDeductionRightCode) return QStringLiteral("3 - Kesinti Listeleri / Vergi Oranları");
    return QString::number(code);
}

TFRMUSERSTAN::TFRMUSERSTAN(const QSqlDatabase& db, Asker& asker, QWidget* parent)
    : QDialog(parent), db_(db), asker_(asker) {
    setObjectName("TFRMUSERSTAN");
    setWindowTitle(QStringLiteral("KULLANICI VE YETKİ TANIMLARI"));
    auto* usersBox = new QGroupBox(QStringLiteral("Kullanıcı Listesi"), this);
    users_ = grid(usersBox, {QStringLiteral("Kullanıcı Adı"), QStringLiteral("Açıklama")});
    users_->setObjectName("GRIDUSERS");
    (new QVBoxLayout(usersBox))->addWidget(users_);
    auto* rightsBox = new QGroupBox(QStringLiteral("Yetkiler"), this);
    rights_ = grid(rightsBox, {QStringLiteral("Bölümler"), QStringLiteral("Giriş"), QStringLiteral("İşlem")});
    rights_->setObjectName("GRIDRIGHTS");
    auto* rightsLayout = new QVBoxLayout(rightsBox);
    rightsLayout->addWidget(rights_);
    rightsLayout->addWidget(new QLabel(QStringLiteral("Yetki işlemleri için ÇİFT tıklayınız...."), rightsBox));

    auto* add = new QPushButton(QStringLiteral("Yeni Kullanıcı"), this);
    auto* change = new QPushButton(QStringLiteral("Değiştir"), this);
    auto* remove = new QPushButton(QStringLiteral("Kullanıcı Sil"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, change, remove}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    exit->setAutoDefault(false);
    buttons->addWidget(exit);
    auto* lists = new QHBoxLayout;
    lists->addWidget(usersBox, 1);
    lists->addWidget(rightsBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(add, &QPushButton::clicked, this, &TFRMUSERSTAN::YENI);
    connect(change, &QPushButton::clicked, this, &TFRMUSERSTAN::DEGISTIR);
    connect(remove, &QPushButton::clicked, this, &TFRMUSERSTAN::SIL);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(users_, &QTableWidget::itemSelectionChanged, this, &TFRMUSERSTAN::reloadRights);
    connect(rights_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { YETKI(row); });
    reloadUsers();
}

void TFRMUSERSTAN::reloadUsers() {
    const std::optional<data::User> selected = selectedUser();
    try {
        shownUsers_ = data::listUsers(db_);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        shownUsers_.clear();
    }
    const QSignalBlocker block(users_);
    users_->setRowCount(int(shownUsers_.size()));
    int keep = shownUsers_.empty() ? -1 : 0;
    for (int i = 0; i < int(shownUsers_.size()); ++i) {
        setCell(users_, i, 0, shownUsers_[size_t(i)].USR);
        setCell(users_, i, 1, shownUsers_[size_t(i)].ACIK);
        if (selected && shownUsers_[size_t(i)].HNO == selected->HNO) keep = i;
    }
    if (keep >= 0) users_->selectRow(keep);
    reloadRights();
}

void TFRMUSERSTAN::reloadRights() {
    shownRights_.clear();
    if (const std::optional<data::User> user = selectedUser()) {
        try {
            shownRights_ = data::rightsOf(db_, user->HNO);
        } catch (const data::DataError& e) {
            asker_.error(this, e.message(), e.detail());
        }
    }
    rights_->setRowCount(int(shownRights_.size()));
    for (int i = 0; i < int(shownRights_.size()); ++i) {
        const data::Right& r = shownRights_[size_t(i)];
        setCell(rights_, i, 0, rightCodeText(r.KOD));
        setCell(rights_, i, 1, yesNoText(r.G));
        setCell(rights_, i, 2, yesNoText(r.K));
    }
}

void TFRMUSERSTAN::selectUser(const QString& name) {
    for (int i = 0; i < int(shownUsers_.size()); ++i)
        if (shownUsers_[size_t(i)].USR == name) users_->selectRow(i);
}

std::optional<data::User> TFRMUSERSTAN::selectedUser() const {
    const QList<QTableWidgetItem*> items = users_->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    const int row = items.first()->row();
    if (row < 0 || row >= int(shownUsers_.size())) return std::nullopt;
    return shownUsers_[size_t(row)];
}

void TFRMUSERSTAN::YENI() {
    TFRMUSER dialog(db_, asker_, std::nullopt, this);
    dialog.exec();
    reloadUsers();
}

void TFRMUSERSTAN::DEGISTIR() {
    const std::optional<data::User> user = selectedUser();
    if (!user) return;
    TFRMUSER dialog(db_, asker_, user, this);
    dialog.exec();
    reloadUsers();
}

void TFRMUSERSTAN::SIL() {
    const std::optional<data::User> user = selectedUser();
    if (!user) return;
    if (user->isBuiltIn()) {
        asker_.inform(this, data::builtInUserDeleteMessage());
        return;
    }
    if (!asker_.confirm(this, QStringLiteral("BU KULLANICI SİLİNECEKTİR ONAYLIYORMUSUNUZ"))) return;
    try {
        data::deleteUser(db_, user->HNO);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    reloadUsers();
}

void TFRMUSERSTAN::YETKI(int row) {
    const std::optional<data::User> user = selectedUser();
    if (!user || row < 0 || row >= int(shownRights_.size())) return;
    if (user->isBuiltIn()) {
        asker_.inform(this, data::builtInUserRightsMessage());
        return;
    }
    TFRMHAKLAR dialog(db_, asker_, user->HNO, shownRights_[size_t(row)], this);
    dialog.exec();
    reloadRights();
}

TFRMUSER::TFRMUSER(const QSqlDatabase& db, Asker& asker, std::optional<data::User> user, QWidget* parent)
    : QDialog(parent), db_(db), asker_(asker), user_(std::move(user)) {
    setObjectName("TFRMUSER");
    setWindowTitle(QStringLiteral("KULLANICI TANIMI"));
    name_ = new QLineEdit(this);
    name_->setObjectName("EDUSR");
    name_->setMaxLength(data::kUserNameLength);
    password_ = new QLineEdit(this);
    password_->setObjectName("EDPSSWD");
    repeat_ = new QLineEdit(this);
    repeat_->setObjectName("EDTEKRAR");
    for (QLineEdit* e : {password_, repeat_}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(data::kTypedPasswordLength);
    }
    description_ = new QLineEdit(this);
    description_->setObjectName("EDACIK");
    description_->setMaxLength(data::kUserDescriptionLength);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral(" Kullanıcı Adı"), name_);
    form->addRow(QStringLiteral(" Kullanıcı Şifresi"), password_);
    form->addRow(QStringLiteral(" Şifre Tekrarı"), repeat_);
    form->addRow(QStringLiteral(" Açıklama"), description_);
    auto* save = new QPushButton(QStringLiteral("Kayıt"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    save->setAutoDefault(false);
    exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TFRMUSER::KAYIT);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    if (user_) {
        name_->setText(user_->USR);
        description_->setText(user_->ACIK);
        name_->setReadOnly(user_->isBuiltIn());
        name_->setEnabled(!user_->isBuiltIn());
        password_->setPlaceholderText(QStringLiteral("(değişmeyecekse boş)"));
    }
}

void TFRMUSER::KAYIT() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        asker_.inform(this, QStringLiteral("KULLANICI ADI HATALI.."));
        return;
    }
    if (password_->text() != repeat_->text()) {
        asker_.inform(this, QStringLiteral("ŞİFRENİZİ KONTROL EDİNİZ.."));
        password_->setFocus();
        return;
    }
    try {
        if (data::userNameTaken(db_, name, user_ ? std::optional<int>(user_->HNO) : std::nullopt)) {
            asker_.inform(this, QStringLiteral("BU KULLANICI ADI KAYITLIDIR.."));
            return;
        }
        if (user_) {
            const std::optional<QString> newPassword =
                password_->text().isEmpty() ? std::nullopt : std::optional<QString>(password_->text());
            data::changeUser(db_, user_->HNO, user_->isBuiltIn() ? user_->USR : name, newPassword,
                             description_->text());
        } else {
            data::addUser(db_, name, password_->text(), description_->text());
        }
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    }
    password_->clear();
    repeat_->clear();
    accept();
}

TFRMHAKLAR::TFRMHAKLAR(const QSqlDatabase& db, Asker& asker, int hno, const data::Right& right, QWidget* parent)
    : QDialog(parent), db_(db), asker_(asker), hno_(hno), right_(right) {
    setObjectName("TFRMHAKLAR");
    setWindowTitle(QStringLiteral("KULLANICI YETKİLERİ"));
    auto* description = new QLabel(QStringLiteral("Açıklama"), this);
    auto* code = new QLabel(rightCodeText(right.KOD), this);
    code->setObjectName("LKOD");
    auto choice = [this](const QString& title, const QString& current, QButtonGroup*& group) {
        auto* box = new QGroupBox(title, this);
        auto* yes = new QRadioButton(QStringLiteral("Evet"), box);
        auto* no = new QRadioButton(QStringLiteral("Hayır"), box);
        group = new QButtonGroup(box);
        group->addButton(yes, 1);
        group->addButton(no, 0);
        yes->setChecked(current == QLatin1String("E"));
        no->setChecked(current == QLatin1String("H"));
        auto* l = new QHBoxLayout(box);
        l->addWidget(yes);
        l->addWidget(no);
        return box;
    };
    QWidget* entryBox = choice(QStringLiteral("Giriş Yetkisi"), right.G, entry_);
    QWidget* changeBox = choice(QStringLiteral("İşlem Yapma Yetkisi"), right.K, change_);
    auto* save = new QPushButton(QStringLiteral("Kayıt"), this);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(description);
    top->addWidget(code, 1);
    layout->addLayout(top);
    layout->addWidget(entryBox);
    layout->addWidget(changeBox);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TFRMHAKLAR::KAYIT);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRMHAKLAR::setChoices(bool entry, bool change) {
    entry_->button(entry ? 1 : 0)->setChecked(true);
    change_->button(change ? 1 : 0)->setChecked(true);
}

void TFRMHAKLAR::KAYIT() {
    auto flag = [](QButtonGroup* group, const QString& current) {
        if (group->checkedId() == 1) return QStringLiteral("E");
        if (group->checkedId() == 0) return QStringLiteral("H");
        return current;
    };
    try {
        data::setRight(db_, hno_, right_.KOD, flag(entry_, right_.G), flag(change_, right_.K));
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    }
    accept();
}

}  // namespace bordro::app
