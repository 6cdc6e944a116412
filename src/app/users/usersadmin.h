#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/users.h"

#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;

namespace bordro::app {

// The text shown for a right code in the "Bölümler" column and the right dialog.
QString rightCodeText(int code);

// TFRMUSERSTAN, "KULLANICI VE YETKİ TANIMLARI": the users and the rights of the selected user.
class TFRMUSERSTAN : public QDialog {
    Q_OBJECT
public:
    explicit TFRMUSERSTAN(const WindowContext& context, QWidget* parent = nullptr);

    void selectUser(const QString& name);  // selects a row of the user list by name
    std::optional<data::User> selectedUser() const;
    void YENI();
    void DEGISTIR();
    void SIL();
    void YETKI(int row);  // double-click on a rights row
    QTableView* userList() const { return users_; }
    QTableView* rightsList() const { return rights_; }

private:
    void reloadUsers();
    void reloadRights();

    WindowContext context_;
    Asker& asker_;
    RowsModel<data::User>* userRows_;
    RowsModel<data::Right>* rightRows_;
    QTableView* users_;
    QTableView* rights_;
};

// TFRMUSER, "KULLANICI TANIMI": one user, new or changed. In change mode the password fields start
// empty; left empty, the stored password stays.
class TFRMUSER : public QDialog {
    Q_OBJECT
public:
    TFRMUSER(const WindowContext& context, std::optional<data::User> user, QWidget* parent = nullptr);
    void KAYIT();
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* repeatEdit() const { return repeat_; }
    QLineEdit* descriptionEdit() const { return description_; }

private:
    WindowContext context_;
    Asker& asker_;
    std::optional<data::User> user_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QLineEdit* description_;
};

// TFRMHAKLAR, "KULLANICI YETKİLERİ": the entry right G and the change right K of one right row.
class TFRMHAKLAR : public QDialog {
    Q_OBJECT
public:
    TFRMHAKLAR(const WindowContext& context, int hno, const data::Right& right, QWidget* parent = nullptr);
    void KAYIT();
    void setChoices(bool entry, bool change);

private:
    WindowContext context_;
    Asker& asker_;
    int hno_;
    data::Right right_;
    QButtonGroup* entry_;
    QButtonGroup* change_;
};

}  // namespace bordro::app
