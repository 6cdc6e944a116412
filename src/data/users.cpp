/*
 * Manages program users in USERS and their rights in RIGHTS: listing, login checks, adding,
 * changing, deleting and setting rights. Passwords are stored through hashPassword and checked
 * with verifyPassword. hashClearPasswords converts any remaining clear passwords and is
 * repeatable. A built-in user (User::isBuiltIn) cannot be deleted, have its rights changed or be
 * renamed. Rows with OZEL '2' are hidden from the list and from login. RightsTable caches one
 * user's rights so HAKBUL can look them up by code text.
 */
#include "data/users.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/password.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <set>

namespace bordro::data {
namespace {

// The fields fill User in the order HNO, USR, ACIK, OZEL, so each query must select these names.
User userFrom(const NamedRow& row) {
    return {row.integer("HNO"), row.stored("USR").toString(), row.stored("ACIK").toString(), row.stored("OZEL").toString()};
}

const char* const kUserColumns = "SELECT HNO, USR, ACIK, OZEL FROM USERS ";

// An unknown number does not throw. The statements that follow then match no rows.
void refuseBuiltIn(const QSqlDatabase& db, int hno, const QString& message) {
    const std::optional<User> user = userByNumber(db, hno);
    if (user && user->isBuiltIn()) throw DataError(message);
}

}  // namespace

QString builtInUserDeleteMessage() { return QStringLiteral("TEVRA Kullanıcısını Silemezsiniz...."); }
QString builtInUserRightsMessage() {
    return QStringLiteral("TEVRA Kullanıcısının Yetkilerini Değiştiremezsiniz....");
}

std::vector<User> listUsers(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, QString::fromLatin1(kUserColumns) + "WHERE OZEL<>'2' ORDER BY HNO");
    std::vector<User> users;
    const NamedRow row(q);
    while (q.next()) users.push_back(userFrom(row));
    return users;
}

std::optional<User> userByNumber(const QSqlDatabase& db, int hno) {
    QSqlQuery q = execSql(db, QString::fromLatin1(kUserColumns) + "WHERE HNO=?", {hno});
    const NamedRow row(q);
    if (!q.next()) return std::nullopt;
    return userFrom(row);
}

LoginResult checkLogin(const QSqlDatabase& db, const QString& name, const QString& password) {
    // Names are compared here, exactly, not by the database's case-folding collation.
    QSqlQuery q = execSql(db, "SELECT HNO, USR, ACIK, OZEL, PSSWD FROM USERS WHERE OZEL<>'2' ORDER BY HNO");
    const NamedRow row(q);
    while (q.next()) {
        if (row.stored("USR").toString() != name) continue;
        // The user is returned even when the password is wrong.
        LoginResult result{LoginCheck::WrongPassword, userFrom(row)};
        // A password longer than kTypedPasswordLength is refused without being verified.
        if (password.size() <= kTypedPasswordLength && verifyPassword(password, row.stored("PSSWD").toString()))
            result.check = LoginCheck::LoggedIn;
        return result;
    }
    // Returned when no visible user has the name.
    return {};
}

bool userNameTaken(const QSqlDatabase& db, const QString& name, std::optional<int> exceptHno) {
    // Every row is read, including OZEL '2' rows. exceptHno lets a user keep their own name when
    // it is changed.
    QSqlQuery q = execSql(db, "SELECT HNO, USR FROM USERS");
    const NamedRow row(q);
    while (q.next())
        if (row.stored("USR").toString() == name && (!exceptHno || row.integer("HNO") != *exceptHno)) return true;
    return false;
}

int addUser(const QSqlDatabase& db, const QString& name, const QString& password, const QString& description) {
    const QString hash = hashPassword(password);
    Transaction tx(db);
    // The first user gets 1 (COALESCE on an empty table). After that it is the highest number plus
    // 1.
    const int hno = scalar(db, "SELECT COALESCE(MAX(HNO), 0) FROM USERS").toInt() + 1;
    execSql(db, "INSERT INTO USERS (USR, HNO, PSSWD, ACIK, OZEL) VALUES (?, ?, ?, ?, '3')",
            {name, hno, hash, description});
    // The new user gets one 'E','E' row for each code already in RIGHTS plus kDeductionRightCode.
    // The set drops duplicates, so with codes 1, 2 and the deduction code present, exactly three
    // rows are inserted.
    std::set<int> codes{kDeductionRightCode};
    QSqlQuery known = execSql(db, "SELECT DISTINCT KOD FROM RIGHTS");
    const NamedRow knownRow(known);
    while (known.next()) codes.insert(knownRow.integer("KOD"));
    for (int code : codes)
        execSql(db, "INSERT INTO RIGHTS (HNO, KOD, G, K) VALUES (?, ?, 'E', 'E')", {hno, code});
    tx.commit();
    return hno;
}

void changeUser(const QSqlDatabase& db, int hno, const QString& name, const std::optional<QString>& newPassword,
                const QString& description) {
    const std::optional<User> user = userByNumber(db, hno);
    if (!user) throw DataError(QStringLiteral("DİKKAT! Kullanıcı bulunamadı."));
    // Only the name is fixed for the built-in user. Its description and password may still change.
    if (user->isBuiltIn() && name != user->USR)
        throw DataError(QStringLiteral("DİKKAT! TEVRA Kullanıcısının adı değiştirilemez."));
    const QString hash = newPassword ? hashPassword(*newPassword) : QString();
    Transaction tx(db);
    execSql(db, "UPDATE USERS SET USR=?, ACIK=? WHERE HNO=?", {name, description, hno});
    // No new password keeps the stored hash.
    if (newPassword) execSql(db, "UPDATE USERS SET PSSWD=? WHERE HNO=?", {hash, hno});
    tx.commit();
}

// Has no built-in check and uses a single statement.
void setUserPassword(const QSqlDatabase& db, int hno, const QString& password) {
    execSql(db, "UPDATE USERS SET PSSWD=? WHERE HNO=?", {hashPassword(password), hno});
}

void deleteUser(const QSqlDatabase& db, int hno) {
    refuseBuiltIn(db, hno, builtInUserDeleteMessage());
    Transaction tx(db);
    // The rights go first, in the same transaction as the user row.
    execSql(db, "DELETE FROM RIGHTS WHERE HNO=?", {hno});
    execSql(db, "DELETE FROM USERS WHERE HNO=?", {hno});
    tx.commit();
}

std::vector<Right> rightsOf(const QSqlDatabase& db, int hno) {
    QSqlQuery q = execSql(db, "SELECT KOD, G, K FROM RIGHTS WHERE HNO=?", {hno});
    std::vector<Right> rights;
    const NamedRow row(q);
    while (q.next()) rights.push_back({row.integer("KOD"), row.stored("G").toString(), row.stored("K").toString()});
    return rights;
}

void setRight(const QSqlDatabase& db, int hno, int kod, const QString& g, const QString& k) {
    refuseBuiltIn(db, hno, builtInUserRightsMessage());
    // Only an existing (HNO, KOD) row is updated. A missing pair changes nothing.
    execSql(db, "UPDATE RIGHTS SET G=?, K=? WHERE HNO=? AND KOD=?", {g, k, hno, kod});
}

int hashClearPasswords(const QSqlDatabase& db) {
    struct Row {
        QVariant hno, name;
        QString password;
    };
    std::vector<Row> clear;
    QSqlQuery q = execSql(db, "SELECT HNO, USR, PSSWD FROM USERS");
    const NamedRow row(q);
    // Rows are collected before any update.
    while (q.next())
        if (!isPasswordHash(row.stored("PSSWD").toString()))
            clear.push_back({row.stored("HNO"), row.stored("USR"), row.stored("PSSWD").toString()});
    // Each update also matches the name and the old password, so a row changed since the read is
    // left alone. Hashes are skipped, so a second run finds nothing and returns 0.
    for (const Row& row : clear)
        execSql(db, "UPDATE USERS SET PSSWD=? WHERE HNO=? AND USR=? AND PSSWD=?",
                {hashPassword(row.password), row.hno, row.name, row.password});
    // Counts the clear passwords found, not the rows actually updated.
    return int(clear.size());
}

void RightsTable::load(const QSqlDatabase& db, int hno) { rows_ = rightsOf(db, hno); }

// Both outputs are empty when the code is not found. Codes are compared as decimal text, so "12"
// matches KOD 12 but "012" does not. The first match wins.
void RightsTable::HAKBUL(const QString& code, QString& g, QString& k) const {
    g.clear();
    k.clear();
    for (const Right& right : rows_) {
        if (QString::number(right.KOD) == code) {
            g = right.G;
            k = right.K;
            return;
        }
    }
}

}  // namespace bordro::data
