/*
 * Holds two password dialogs. TFRMPSSWD checks name and password through data::checkLogin and
 * counts failures in attempt_. It keeps the logged-in user and can only close once leaving_ is
 * set, either by a successful login or by CIKIS. TFRMMSIFRE only collects a mail password,
 * clearing it each time it is shown, and hands it back through password().
 */
#include "app/users/logindialog.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/password.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bordro::app {

TFRMPSSWD::TFRMPSSWD(const WindowContext& context, const QString& lastUserName, QWidget* parent)
    : QDialog(parent), session_(context.session), asker_(*context.asker) {
    setObjectName("TFRMPSSWD");
    setWindowTitle(QStringLiteral("        KULLANICI GİRİŞİ"));
    // Hiding the close button works with closeEvent and reject below, which refuse to close until
    // leaving_ is set.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    name_ = new QLineEdit(this);
    name_->setObjectName("EDADI");
    name_->setMaxLength(data::kUserNameLength);
    password_ = new QLineEdit(this);
    password_->setObjectName("EDSIFRE");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(data::kTypedPasswordLength);
    description_ = new QLabel(this);
    description_->setObjectName("LACIK");
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // With autoDefault off, Enter does not press a button. Enter is routed through returnPressed
    // below instead: in the name field it moves to the password, and in the password field it runs
    // TAMAM.
    ok->setAutoDefault(false);
    exit->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Adı"), name_);
    form->addRow(QStringLiteral("Şifresi"), password_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(description_);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(ok, &QPushButton::clicked, this, &TFRMPSSWD::TAMAM);
    connect(exit, &QPushButton::clicked, this, &TFRMPSSWD::CIKIS);
    connect(name_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &TFRMPSSWD::TAMAM);

    // When a name is remembered, the cursor starts in the password field.
    if (!lastUserName.isEmpty()) {
        name_->setText(lastUserName);
        password_->setFocus();
    } else {
        name_->setFocus();
    }
}

QString TFRMPSSWD::typedName() const { return name_->text(); }

void TFRMPSSWD::TAMAM() {
    // attempt_ starts at 1 and each failure adds one. After three failures it is 4, so the next
    // press exits instead of checking again.
    if (attempt_ == 4) {  // three failed attempts: the program ends
        CIKIS();
        return;
    }
    data::LoginResult result;
    try {
        result = data::checkLogin(*session_, name_->text(), password_->text());
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return;
    }
    switch (result.check) {
    case data::LoginCheck::UnknownName:
        asker_.inform(this, QStringLiteral(" KULLANICI ADI HATALI"));
        ++attempt_;
        name_->setFocus();
        return;
    case data::LoginCheck::WrongPassword:
        asker_.inform(this, QStringLiteral(" YANLIŞ ŞİFRE "));
        ++attempt_;
        password_->setFocus();
        return;
    case data::LoginCheck::LoggedIn:
        user_ = result.user;
        description_->setText(user_.ACIK);
        password_->clear();
        // Set before accept so that, from here on, the close guards below let the dialog go.
        leaving_ = true;
        accept();
        return;
    }
}

void TFRMPSSWD::CIKIS() {
    password_->clear();
    leaving_ = true;
    // Calls the base reject directly, passing the override below, which would block while leaving_
    // was false.
    QDialog::reject();
}

void TFRMPSSWD::closeEvent(QCloseEvent* event) {
    // Frame closes are ignored until TAMAM or CIKIS has set leaving_.
    if (leaving_) event->accept();
    else event->ignore();
}

// Esc arrives here; while leaving_ is false nothing happens and the dialog stays open.
void TFRMPSSWD::reject() {
    if (leaving_) QDialog::reject();
}

TFRMMSIFRE::TFRMMSIFRE(const QString& mail, QWidget* parent) : QDialog(parent) {
    setObjectName("TFRMMSIFRE");
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    auto* mailLabel = new QLabel(mail.isEmpty() ? QStringLiteral("Mail") : mail, this);
    mailLabel->setObjectName("LMAIL");
    edit_ = new QLineEdit(this);
    edit_->setObjectName("EDPAROLA");
    edit_->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    for (QPushButton* b : {ok, cancel}) {
        b->setFlat(true);
        b->setAutoDefault(false);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mail"), mailLabel);
    form->addRow(QStringLiteral("Parola"), edit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFRMMSIFRE::TAMAM);
    connect(edit_, &QLineEdit::returnPressed, this, &TFRMMSIFRE::TAMAM);
    connect(cancel, &QPushButton::clicked, this, [this] {
        password_.clear();
        reject();
    });
}

void TFRMMSIFRE::showEvent(QShowEvent* event) {
    edit_->clear();
    password_.clear();
    // Clearing both fields and resetting the result means a reused dialog never hands back an
    // earlier password.
    setResult(QDialog::Rejected);
    QDialog::showEvent(event);
}

void TFRMMSIFRE::TAMAM() {
    // An empty entry does nothing and the dialog stays open.
    if (edit_->text().isEmpty()) return;
    // Only the first 15 characters are kept; a 20-character entry comes back as its first 15.
    password_ = edit_->text().left(15);
    edit_->clear();
    accept();
}

}  // namespace bordro::app
