#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

// The built-in user: it cannot be deleted, renamed, or have its rights edited.
inline const QString kBuiltInUserName = QStringLiteral("TEVRA");
inline constexpr int kUserNameLength = 10;
inline constexpr int kUserDescriptionLength = 30;
// The one right code the program consults (deduction lists and the tax-rate panel).
inline constexpr int kDeductionRightCode = 3;

// One row of USERS as the windows see it; the password hash never leaves this layer.
struct User {
    int HNO = 0;
    QString USR;
    QString ACIK;
    QString OZEL;
    bool isBuiltIn() const { return USR == kBuiltInUserName; }
};

// One row of RIGHTS: entry right G and change right K, each 'E' or 'H'.
struct Right {
    int KOD = 0;
    QString G;
    QString K;
};

// Users that may be listed and log in (OZEL other than '2'), in HNO order.
std::vector<User> listUsers(const QSqlDatabase& db);
std::optional<User> userByNumber(const QSqlDatabase& db, int hno);

enum class LoginCheck { LoggedIn, UnknownName, WrongPassword };
struct LoginResult {
    LoginCheck check = LoginCheck::UnknownName;
    User user;  // filled when the name was found
};

// The login check: the name must equal a listed user's USR exactly (case-sensitive); the typed
// password (at most kTypedPasswordLength characters) must verify against the stored hash.
LoginResult checkLogin(const QSqlDatabase& db, const QString& name, const QString& password);

// True when any user, the reserved ones included, has this name, other than user `exceptHno`.
bool userNameTaken(const QSqlDatabase& db, const QString& name, std::optional<int> exceptHno = {});

// A new user: HNO = the highest + 1, OZEL '3', the password hashed; one RIGHTS row (G and K 'E',
// which is what a user without rows gets) for every right code the database knows and for
// kDeductionRightCode, so that an administrator can then restrict them. Returns the HNO.
int addUser(const QSqlDatabase& db, const QString& name, const QString& password, const QString& description);

// Changes a user's name and description, and the password when `newPassword` is given. Throws
// DataError when asked to rename the built-in user.
void changeUser(const QSqlDatabase& db, int hno, const QString& name, const std::optional<QString>& newPassword,
                const QString& description);

// Stores a new hash of `password` for user `hno`.
void setUserPassword(const QSqlDatabase& db, int hno, const QString& password);

// Deletes the user's rights, then the user, in one transaction. Throws DataError
// ("TEVRA Kullanıcısını Silemezsiniz....") for the built-in user.
void deleteUser(const QSqlDatabase& db, int hno);

std::vector<Right> rightsOf(const QSqlDatabase& db, int hno);

// Changes an existing right row. Throws DataError
// ("TEVRA Kullanıcısının Yetkilerini Değiştiremezsiniz....") for the built-in user.
void setRight(const QSqlDatabase& db, int hno, int kod, const QString& g, const QString& k);

// Replaces every stored password that is not yet a hash by its hash (schema step 23.002). Runs in
// the caller's transaction. Returns how many rows were converted.
int hashClearPasswords(const QSqlDatabase& db);

// The rights of the logged-in user held for the run (RIGHTSAKTAR), looked up with HAKBUL.
class RightsTable {
public:
    // RIGHTSAKTAR: the RIGHTS rows of user `hno`, in the table's order.
    void load(const QSqlDatabase& db, int hno);
    // HAKBUL: G and K of the first row with this code; both empty when there is none.
    void HAKBUL(const QString& code, QString& g, QString& k) const;
    const std::vector<Right>& rows() const { return rows_; }

private:
    std::vector<Right> rows_;
};

QString builtInUserDeleteMessage();  // "TEVRA Kullanıcısını Silemezsiniz...."
QString builtInUserRightsMessage();  // "TEVRA Kullanıcısının Yetkilerini Değiştiremezsiniz...."

}  // namespace bordro::data
