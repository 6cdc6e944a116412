#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

inline constexpr int kAuditDescriptionLength = 150;
inline constexpr int kAuditSectionLength = 10;

// The values a recording window fills before it writes an audit row.
struct AuditEntry {
    QString description;  // ACIK, cut to 150 characters
    QString section;      // BOLUM, at most 10 characters
    QChar kind;           // TUR: 'Y' new record, 'D' change, 'S' deletion
    int record1 = 0;      // KAYNO1
};

// Who is working: the name typed at login and that user's description.
struct AuditUser {
    QString name;         // USR
    QString description;  // ADSOY
};

// The statement of one audit row (positional parameters) and its values, for a writer that runs it
// in a transaction of its own kind (the month store).
extern const char* const kAuditInsert;
QVariantList auditRowValues(const AuditUser& user, const AuditEntry& entry, const QDateTime& now);

// Inserts one IZLEM row of this program (PRG '1') stamped with `now`. Runs in the caller's
// transaction when one is open. Throws DataError. Whether a row is wanted at all (IZL and UDUR
// both 'E') is the caller's test: Institution::auditOn().
void insertAuditRow(const QSqlDatabase& db, const AuditUser& user, const AuditEntry& entry, const QDateTime& now);

enum class AuditOrder { Date, User, RecordNo };

// The filters of the audit viewer. Every value is bound as a parameter; the description filter
// matches its text literally (a '%', '_' or quote typed by the user is text).
struct AuditFilter {
    std::optional<QDate> date;  // TARIH = date, or TARIH >= date with `onwards`
    bool onwards = false;
    QString user;               // empty: all
    QChar kind;                 // null: all
    QString section;            // empty: all
    QString text;               // empty: no condition
    AuditOrder order = AuditOrder::Date;
};

struct AuditRow {
    QDate TARIH;
    QTime SAAT;
    QString USR;
    QString ADSOY;
    QString ACIK;
    QString BOLUM;
    QString TUR;
    int KAYNO1 = 0;
};

std::vector<AuditRow> readAuditRows(const QSqlDatabase& db, const AuditFilter& filter);

// The distinct user names and sections of IZLEM, in order, for the viewer's lists.
QStringList auditUserNames(const QSqlDatabase& db);
QStringList auditSections(const QSqlDatabase& db);

// "Yeni Kayıt", "Değişiklik", "Silme" for 'Y', 'D', 'S'; empty otherwise.
QString auditKindText(const QString& kind);

// DEGALAN: the changed fields of a record, "NAME:display text-" for each field of `after` (in
// field order) whose value differs from `before`. A field missing from `before` or empty there
// (a record being inserted) counts as changed when it is filled now. `display` gives the text a
// grid shows for a value.
using DisplayText = std::function<QString(const QString& field, const QVariant& value)>;
QString DEGALAN(const QSqlRecord& before, const QSqlRecord& after, const DisplayText& display);

// The display texts of the payroll card's code columns (MHAL '2' → "Bekar", DURUM 'E' → "Evet"),
// other stored values of those columns show as an empty text, other columns as their value.
QString cardDisplayText(const QString& field, const QVariant& value);

}  // namespace bordro::data
