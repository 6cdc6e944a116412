#pragma once

#include "app/shell/windows.h"
#include "data/users.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace bordro::app {

class Asker;

// TFRMPSSWD, "        KULLANICI GİRİŞİ": user name and password. Accepted when a user logged in;
// rejected ("exit") on "Çıkış" or on the fourth "Tamam" after three failed attempts. The window
// frame and Esc cannot close it.
class TFRMPSSWD : public QDialog {
    Q_OBJECT
public:
    // Checks the names and passwords through the context's session and asks through its asker.
    TFRMPSSWD(const WindowContext& context, const QString& lastUserName, QWidget* parent = nullptr);

    const data::User& user() const { return user_; }
    QString typedName() const;
    int attempt() const { return attempt_; }

    void TAMAM();
    void CIKIS();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::shared_ptr<data::Session> session_;
    Asker& asker_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLabel* description_;
    data::User user_;
    int attempt_ = 1;
    bool leaving_ = false;
};

// TFRMMSIFRE, "Şifre Giriş": the mail password asked before the bank file is mailed. Accepted
// with at most 15 characters of password; "İptal" rejects.
class TFRMMSIFRE : public QDialog {
    Q_OBJECT
public:
    TFRMMSIFRE(const QString& mail, QWidget* parent = nullptr);
    QString password() const { return password_; }
    void TAMAM();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
    QString password_;
};

}  // namespace bordro::app
