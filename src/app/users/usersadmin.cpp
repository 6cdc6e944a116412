/*
 * Administers users and their rights. TFRMUSERSTAN lists the users and, for the selected one,
 * their rights. Its buttons open TFRMUSER to add or change a user, and a double-click opens
 * TFRMHAKLAR to set one right's two flags. After each modal dialog returns, the list rereads the
 * session whatever the dialog's result. The user selection drives the rights list, and reloadUsers
 * keeps the same user selected by HNO. Built-in users cannot be deleted or renamed, and their
 * rights cannot be changed here; the data layer supplies the refusal messages.
 */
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
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// Builds the read-only, single-row table both lists use. selectedUser relies on single selection,
// so the first selected row is the only one.
QTableView* grid(QWidget* parent, QAbstractItemModel* model) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Flags other than "E" and "H" show as an empty cell.
QString yesNoText(const QString& flag) {
    if (flag == QLatin1String("E")) return QStringLiteral("Evet");
    if (flag == QLatin1String("H")) return QStringLiteral("Hayır");
    return {};
}

}  // namespace

// Only the deduction right code gets a name; every other code shows as its number.
QString rightCodeText(int code) {
    if (code == data::kDeductionRightCode) return QStringLiteral("3 - Kesinti Listeleri / Vergi Oranları");
    return QString::number(code);
}

TFRMUSERSTAN::TFRMUSERSTAN(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker) {
    setObjectName("TFRMUSERSTAN");
    setWindowTitle(QStringLiteral("KULLANICI VE YETKİ TANIMLARI"));
    auto* usersBox = new QGroupBox(QStringLiteral("Kullanıcı Listesi"), this);
    userRows_ = new RowsModel<data::User>({{QStringLiteral("Kullanıcı Adı"), CellKind::Text, [](const data::User& u) { return u.USR; }},
                                           {QStringLiteral("Açıklama"), CellKind::Text, [](const data::User& u) { return u.ACIK; }}},
                                          this);
    users_ = grid(usersBox, userRows_);
    users_->setObjectName("GRIDUSERS");
    (new QVBoxLayout(usersBox))->addWidget(users_);
    auto* rightsBox = new QGroupBox(QStringLiteral("Yetkiler"), this);
    rightRows_ = new RowsModel<data::Right>({{QStringLiteral("Bölümler"), CellKind::Text, [](const data::Right& r) { return rightCodeText(r.KOD); }},
                                             {QStringLiteral("Giriş"), CellKind::Text, [](const data::Right& r) { return yesNoText(r.G); }},
                                             {QStringLiteral("İşlem"), CellKind::Text, [](const data::Right& r) { return yesNoText(r.K); }}},
                                            this);
    rights_ = grid(rightsBox, rightRows_);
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
    // The rights grid follows the user selection through this connection. reloadUsers blocks it
    // while rebuilding and then calls reloadRights once itself.
    connect(users_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFRMUSERSTAN::reloadRights);
    // Double-clicking a right is the only way into editing it.
    connect(rights_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { YETKI(index.row()); });
    reloadUsers();
}

void TFRMUSERSTAN::reloadUsers() {
    // The selection is read before the model is replaced, because setRows drops it.
    const std::optional<data::User> selected = selectedUser();
    std::vector<data::User> users;
    try {
        users = data::listUsers(*context_.session);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // Example: with users HNO 1, 5 and 9 and HNO 5 selected before, keep becomes 1. If HNO 5 is
    // gone, the first row is selected, and with no users nothing is.
    int keep = users.empty() ? -1 : 0;
    for (int i = 0; i < int(users.size()); ++i)
        if (selected && users[size_t(i)].HNO == selected->HNO) keep = i;
    {
        // The blocker stops selectRow from reloading the rights halfway; they are reloaded once,
        // right after.
        const QSignalBlocker block(users_->selectionModel());
        userRows_->setRows(std::move(users));
        if (keep >= 0) users_->selectRow(keep);
    }
    reloadRights();
}

void TFRMUSERSTAN::reloadRights() {
    std::vector<data::Right> rights;
    // With no user selected, the rights grid is cleared.
    if (const std::optional<data::User> user = selectedUser()) {
        try {
            rights = data::rightsOf(*context_.session, user->HNO);
        } catch (const data::DataError& e) {
            asker_.error(this, e.message(), e.detail());
        }
    }
    rightRows_->setRows(std::move(rights));
}

void TFRMUSERSTAN::selectUser(const QString& name) {
    // This selectRow is not blocked, so selecting here also reloads the rights. If several rows
    // share the name, the last one ends up selected.
    for (int i = 0; i < userRows_->rowCount(); ++i)
        if (userRows_->row(i).USR == name) users_->selectRow(i);
}

std::optional<data::User> TFRMUSERSTAN::selectedUser() const {
    const QModelIndexList selected = users_->selectionModel()->selectedRows();
    if (selected.isEmpty()) return std::nullopt;
    const int row = selected.first().row();
    // Guards against a selection that refers to a row the model no longer has.
    if (row < 0 || row >= userRows_->rowCount()) return std::nullopt;
    return userRows_->row(row);
}

void TFRMUSERSTAN::YENI() {
    TFRMUSER dialog(context_, std::nullopt, this);
    // The list is reread even when the dialog was cancelled; that only reloads the same data.
    dialog.exec();
    reloadUsers();
}

void TFRMUSERSTAN::DEGISTIR() {
    const std::optional<data::User> user = selectedUser();
    if (!user) return;
    TFRMUSER dialog(context_, user, this);
    dialog.exec();
    reloadUsers();
}

void TFRMUSERSTAN::SIL() {
    const std::optional<data::User> user = selectedUser();
    if (!user) return;
    // A built-in user is refused before any confirmation is asked.
    if (user->isBuiltIn()) {
        asker_.inform(this, data::builtInUserDeleteMessage());
        return;
    }
    if (!asker_.confirm(this, QStringLiteral("BU KULLANICI SİLİNECEKTİR ONAYLIYORMUSUNUZ"))) return;
    try {
        data::deleteUser(*context_.session, user->HNO);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    // The list is reread even after an error, so it shows what the database holds.
    reloadUsers();
}

void TFRMUSERSTAN::YETKI(int row) {
    const std::optional<data::User> user = selectedUser();
    // The user comes from the selection, while row indexes the rights grid.
    if (!user || row < 0 || row >= rightRows_->rowCount()) return;
    if (user->isBuiltIn()) {
        asker_.inform(this, data::builtInUserRightsMessage());
        return;
    }
    TFRMHAKLAR dialog(context_, user->HNO, rightRows_->row(row), this);
    dialog.exec();
    // Only the rights are reread, since the user list has not changed.
    reloadRights();
}

// An empty user_ means a new user; a set one means editing that user.
TFRMUSER::TFRMUSER(const WindowContext& context, std::optional<data::User> user, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker), user_(std::move(user)) {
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
        // A built-in user's name field is locked, and KAYIT writes back the stored name for such a
        // user whatever the field holds.
        name_->setReadOnly(user_->isBuiltIn());
        name_->setEnabled(!user_->isBuiltIn());
        // When editing, an empty password keeps the current one (see KAYIT).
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
        // The user's own HNO is passed to be ignored, so an edit that keeps its name is not
        // reported as taken. For a new user, no number is ignored.
        if (data::userNameTaken(*context_.session, name, user_ ? std::optional<int>(user_->HNO) : std::nullopt)) {
            asker_.inform(this, QStringLiteral("BU KULLANICI ADI KAYITLIDIR.."));
            return;
        }
        if (user_) {
            // An empty field becomes nullopt, which keeps the password; any text replaces it.
            const std::optional<QString> newPassword =
                password_->text().isEmpty() ? std::nullopt : std::optional<QString>(password_->text());
            data::changeUser(*context_.session, user_->HNO, user_->isBuiltIn() ? user_->USR : name, newPassword,
                             description_->text());
        } else {
            data::addUser(*context_.session, name, password_->text(), description_->text());
        }
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    }
    // The password fields are cleared only on success; after an error they keep their text for
    // another try.
    password_->clear();
    repeat_->clear();
    accept();
}

TFRMHAKLAR::TFRMHAKLAR(const WindowContext& context, int hno, const data::Right& right, QWidget* parent)
    : QDialog(parent), context_(context), asker_(*context.asker), hno_(hno), right_(right) {
    setObjectName("TFRMHAKLAR");
    setWindowTitle(QStringLiteral("KULLANICI YETKİLERİ"));
    auto* description = new QLabel(QStringLiteral("Açıklama"), this);
    auto* code = new QLabel(rightCodeText(right.KOD), this);
    code->setObjectName("LKOD");
    // Builds a yes/no group whose buttons have ids 1 (Evet) and 0 (Hayır). A flag that is neither
    // "E" nor "H" leaves both unchecked.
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
    // Checks by id: true selects the Evet button, false the Hayır button.
    entry_->button(entry ? 1 : 0)->setChecked(true);
    change_->button(change ? 1 : 0)->setChecked(true);
}

void TFRMHAKLAR::KAYIT() {
    // Maps the checked id back to a flag. With nothing checked (id -1), the right's current flag
    // is kept, so an empty G stays empty.
    auto flag = [](QButtonGroup* group, const QString& current) {
        if (group->checkedId() == 1) return QStringLiteral("E");
        if (group->checkedId() == 0) return QStringLiteral("H");
        return current;
    };
    try {
        // Both flags are written in one call, even when only one was changed.
        data::setRight(*context_.session, hno_, right_.KOD, flag(entry_, right_.G), flag(change_, right_.K));
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    }
    accept();
}

}  // namespace bordro::app
