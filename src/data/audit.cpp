/*
 * Writes and reads the IZLEM audit trail. insertAuditRow binds the values built by auditRowValues
 * to the shared kAuditInsert statement, cutting the user and text fields to their column lengths.
 * readAuditRows builds a SELECT over the rows with PRG '1', adds a bound condition for each filter
 * that is set, and then orders the result. DEGALAN compares two records field by field and writes
 * each changed field as "NAME:value-", optionally through a display function such as
 * cardDisplayText that turns coded values into words.
 */
#include "data/audit.h"

#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlField>
#include <QSqlQuery>

namespace bordro::data {
namespace {

// A LIKE pattern that matches `text` literally anywhere in the column: the pattern characters
// and the escape character itself are escaped with '!'.
QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        // Example: "5%_a" becomes "5!%!_a", so the returned pattern is "%5!%!_a%"; the ESCAPE '!'
        // clause in readAuditRows relies on this.
        if (c == '%' || c == '_' || c == '!') escaped += '!';
        escaped += c;
    }
    return '%' + escaped + '%';
}

QStringList distinctColumn(const QSqlDatabase& db, const QString& sql, const char* column) {
    QSqlQuery q = execSql(db, sql);
    QStringList values;
    // The NamedRow is built before the first next() call and is reused for every row in the loop.
    const NamedRow row(q);
    while (q.next()) values << row.stored(column).toString();
    return values;
}

// Null and an empty string count as the same empty value, so a field going from NULL to "" is not
// reported as changed.
bool isEmptyValue(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

bool sameValue(const QVariant& a, const QVariant& b) {
    // Two empty values are equal; an empty value and a non-empty value always differ.
    if (isEmptyValue(a) || isEmptyValue(b)) return isEmptyValue(a) && isEmptyValue(b);
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Values are compared as numbers only when neither value is a QString. So the integer 1 and
    // the double 1.0 are equal, but the texts "01" and "1" differ.
    const bool numeric = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    if (numeric && aNumber && bNumber) return x == y;
    return a.toString() == b.toString();
}

}  // namespace

const char* const kAuditInsert =
    "INSERT INTO IZLEM(PRG,TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1,KAYNO2) VALUES(?,?,?,?,?,?,?,?,?,?)";

QVariantList auditRowValues(const AuditUser& user, const AuditEntry& entry, const QDateTime& now) {
    // PRG is always "1", which matches the filter in readAuditRows, and KAYNO2 is always 0. A null
    // kind is stored as NULL rather than as an empty string.
    return {QStringLiteral("1"), now.date(), now.time(), user.name.left(10), user.description.left(30),
            entry.description.left(kAuditDescriptionLength), entry.section.left(kAuditSectionLength),
            entry.kind.isNull() ? QVariant() : QVariant(QString(entry.kind)), entry.record1, 0};
}

void insertAuditRow(const QSqlDatabase& db, const AuditUser& user, const AuditEntry& entry, const QDateTime& now) {
    execSql(db, kAuditInsert, auditRowValues(user, entry, now));
}

std::vector<AuditRow> readAuditRows(const QSqlDatabase& db, const AuditFilter& filter) {
    QString sql = QStringLiteral("SELECT TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1 FROM IZLEM WHERE PRG='1'");
    QVariantList binds;
    if (filter.date) {
        // With onwards, the list starts at the date and includes everything after it; otherwise
        // only that day is listed.
        sql += filter.onwards ? " AND TARIH>=?" : " AND TARIH=?";
        binds << *filter.date;
    }
    if (!filter.user.isEmpty()) {
        sql += " AND USR=?";
        binds << filter.user;
    }
    // A null kind adds no condition, so every kind is listed.
    if (!filter.kind.isNull()) {
        sql += " AND TUR=?";
        binds << QString(filter.kind);
    }
    if (!filter.section.isEmpty()) {
        sql += " AND BOLUM=?";
        binds << filter.section;
    }
    if (!filter.text.isEmpty()) {
        sql += " AND ACIK LIKE ? ESCAPE '!'";
        binds << containsPattern(filter.text);
    }
    switch (filter.order) {
    case AuditOrder::Date: sql += " ORDER BY TARIH,SAAT"; break;
    case AuditOrder::User: sql += " ORDER BY USR,TARIH,SAAT"; break;
    case AuditOrder::RecordNo: sql += " ORDER BY KAYNO1"; break;
    }
    QSqlQuery q = execSql(db, sql, binds);
    std::vector<AuditRow> rows;
    const NamedRow row(q);
    while (q.next()) {
        rows.push_back({row.date("TARIH"), row.stored("SAAT").toTime(), row.stored("USR").toString(),
                        row.stored("ADSOY").toString(), row.stored("ACIK").toString(), row.stored("BOLUM").toString(),
                        row.stored("TUR").toString(), row.integer("KAYNO1")});
    }
    return rows;
}

QStringList auditUserNames(const QSqlDatabase& db) {
    return distinctColumn(db, "SELECT DISTINCT USR FROM IZLEM WHERE USR IS NOT NULL ORDER BY USR", "USR");
}

QStringList auditSections(const QSqlDatabase& db) {
    return distinctColumn(db, "SELECT DISTINCT BOLUM FROM IZLEM WHERE BOLUM IS NOT NULL ORDER BY BOLUM", "BOLUM");
}

QString auditKindText(const QString& kind) {
    if (kind == QLatin1String("Y")) return QStringLiteral("Yeni Kayıt");
    if (kind == QLatin1String("D")) return QStringLiteral("Değişiklik");
    if (kind == QLatin1String("S")) return QStringLiteral("Silme");
    // Any other kind, including an empty one, gives an empty text.
    return {};
}

QString DEGALAN(const QSqlRecord& before, const QSqlRecord& after, const DisplayText& display) {
    QString text;
    for (int i = 0; i < after.count(); ++i) {
        const QString name = after.fieldName(i);
        const QVariant now = after.value(i);
        // A field that is missing from `before` is compared as null, so it is listed when its new
        // value is not empty. Fields that exist only in `before` are never listed, because the
        // loop walks `after`.
        const QVariant old = before.contains(name) ? before.value(name) : QVariant();
        if (sameValue(old, now)) continue;
        // Every entry ends with '-', including the last one; for example, "DURUM:Evet-MHAL:Evli-".
        text += name + ':' + (display ? display(name, now) : now.toString()) + '-';
    }
    return text;
}

QString cardDisplayText(const QString& field, const QVariant& value) {
    static const QStringList yesNo = {"DURUM",  "KEFALET", "SENDIKA", "KISTEMKES", "VEKIL", "YIG",
                                      "KAZS1", "KAZS2",   "KAZS3",   "KAZS4",     "KAZS5", "KAZS6"};
    const QString v = value.toString();
    if (yesNo.contains(field)) {
        if (v == "E") return QStringLiteral("Evet");
        if (v == "H") return QStringLiteral("Hayır");
        // A yes/no field holding any value other than E or H is shown as empty text.
        return {};
    }
    if (field == "GSSTUR") {
        if (v == "E") return QStringLiteral("Emekli Sandığı");
        if (v == "5") return QStringLiteral("5510 S.K.");
        if (v == "Y") return QStringLiteral("Yok");
        return {};
    }
    if (field == "MHAL") {
        if (v == "1") return QStringLiteral("Evli");
        if (v == "2") return QStringLiteral("Bekar");
        if (v == "3") return QStringLiteral("Boşanmış");
        return {};
    }
    // Fields without a mapping show their stored text unchanged.
    return v;
}

}  // namespace bordro::data
