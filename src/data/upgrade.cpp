/*
 * Checks and upgrades the database schema. checkSchemaVersion reads PTANIM.MVER and turns its
 * "NN.NNN" text into a number. upgradeTo compares that number with the program's version and runs
 * the cached steps from buildSteps that lie above it, each through runStep in its own transaction.
 * Each step's MVER update is committed in that same transaction. Statements made by addColumn,
 * createTable and widenColumn carry a check against the RDB$ system tables, so a repeated run
 * skips what is already there. Every message is kept in the report and also passed to the optional
 * sink.
 */
#include "data/upgrade.h"

#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"
#include "data/users.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace bordro::data {
namespace {

// Used by steps that have no numbered message, and by failures inside a step. runStep replaces
// this message with the step's own message and keeps the detail.
const QString kGenericFailure = QStringLiteral("DİKKAT! Hata oluştuğundan Güncelleme işlemi Yapılamadı.");

// For example, "21.003" gives the text with "21.003 Güncellemeleri".
QString numberedFailure(const char* version) {
    return QStringLiteral("DİKKAT! Hata oluştuğundan %1 Güncellemeleri Yapılamadı.").arg(version);
}

// The statement that fills the new period columns of the tax-rate rows (step 18.008). Rows that
// already carry a period keep it.
const QString kStampTaxRates = QStringLiteral(
    "UPDATE VEROR SET YIL=COALESCE(YIL, :YL), DON=COALESCE(DON, :DN) WHERE YIL IS NULL OR DON IS NULL");

// The type of a column as the system tables record it (RDB$FIELDS.RDB$FIELD_TYPE).
struct ColumnType {
    int code;
    int length = 0;         // characters of a VARCHAR
    bool computed = false;  // COMPUTED BY
    const char* name;       // for the message when a column of that name has another type
};
constexpr ColumnType kSmallint{7, 0, false, "SMALLINT"};
constexpr ColumnType kBoolean{23, 0, false, "BOOLEAN"};
constexpr ColumnType kDouble{27, 0, false, "DOUBLE PRECISION"};
constexpr ColumnType kComputedDate{12, 0, true, "COMPUTED BY (DATE)"};
// Only VARCHAR types carry a length. The other types keep length 0, which tells the check to
// ignore the stored length.
constexpr ColumnType varchar(int length) { return {37, length, false, "VARCHAR"}; }

// What the system tables hold for an existing column. length is 0 when they record no character
// length (COALESCE).
struct FoundColumn {
    int code = 0;
    int length = 0;
    bool computed = false;
};

// Looks up the column by table and column name exactly as passed, joining the column to its field
// source for the type. No row means the table or the column is missing.
std::optional<FoundColumn> findColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    QSqlQuery q = execSql(db,
                          "SELECT F.RDB$FIELD_TYPE AS COLUMN_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS COLUMN_LENGTH, "
                          "IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1) AS IS_COMPUTED "
                          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?",
                          {table, column});
    if (!q.next()) return std::nullopt;
    const NamedRow row(q);
    return FoundColumn{row.integer("COLUMN_TYPE"), row.integer("COLUMN_LENGTH"), row.integer("IS_COMPUTED") != 0};
}

bool tableExists(const QSqlDatabase& db, const QString& table) {
    return scalar(db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {table}).toInt() > 0;
}

// "ALTER TABLE <table> ADD <column> <definition>", skipped when the column is there with the same
// type.
UpgradeStatement addColumn(const QString& table, const QString& column, ColumnType type, const QString& definition,
                           bool commitAfter = false) {
    // Returns false when the column is missing, so the ALTER runs. Returns true when a column of
    // the same type is found, and throws when the type differs. For example, VEROR.YIL found as
    // code 37 with length 4 matches varchar(4); found as VARCHAR(10) it throws "... türü
    // VARCHAR(4) değil".
    auto done = [table, column, type](const QSqlDatabase& db) {
        const std::optional<FoundColumn> found = findColumn(db, table, column);
        if (!found) return false;
        // A length of 0 in the expected type accepts any stored length.
        const bool same = found->code == type.code && found->computed == type.computed &&
                          (type.length == 0 || found->length == type.length);
        if (!same)
            throw DataError(kGenericFailure,
                            QStringLiteral("%1 tablosunda %2 sütunu zaten var, ama türü %3%4 değil.")
                                .arg(table, column, QString::fromLatin1(type.name),
                                     type.length ? QStringLiteral("(%1)").arg(type.length) : QString()));
        return true;
    };
    // The definition goes into the SQL verbatim and is not derived from type. Both must describe
    // the same type, or the next run's check throws on the column this statement made.
    return {QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, definition), done, commitAfter};
}

// "CREATE TABLE <table> (...)", skipped when the table is there.
UpgradeStatement createTable(const QString& table, const QString& columns) {
    // Only the table's existence is checked, not its columns.
    return {QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns),
            [table](const QSqlDatabase& db) { return tableExists(db, table); }};
}

// Widens a text column to `length` characters; skipped when it already has that width.
UpgradeStatement widenColumn(const QString& table, const QString& column, int length, bool commitAfter = false) {
    // Unlike addColumn's check, this one never throws. A missing column, or one of another type or
    // width, gives false, and the ALTER then runs.
    auto done = [table, column, length](const QSqlDatabase& db) {
        const std::optional<FoundColumn> found = findColumn(db, table, column);
        return found && found->code == 37 && found->length == length;
    };
    return {QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3)").arg(table, column).arg(length), done,
            commitAfter};
}

// A statement that fills rows; written to touch only rows still empty, so it always runs.
UpgradeStatement fill(const QString& sql) { return {sql}; }

// Versions are major×1000+minor ("18.008" is 18008) and are listed in ascending order. upgradeTo
// walks the list in this order, so MVER only rises. Within a step, the last added column before a
// fill carries commitAfter.
std::vector<UpgradeStep> buildSteps() {
    return {
        {18007, {addColumn("MEMMAAS", "AGIMAT", kDouble, "DOUBLE PRECISION")}, kGenericFailure},
        // The new columns are committed before the statement that fills them can see them.
        {18008,
         {addColumn("VEROR", "YIL", varchar(4), "VARCHAR(4)"),
          addColumn("VEROR", "DON", varchar(1), "VARCHAR(1)", true), fill(kStampTaxRates)},
         numberedFailure("18.008")},
        {18009,
         {addColumn("MEMBORBIL", "VEKBKOD", kSmallint, "SMALLINT"),
          addColumn("MEMBORBIL", "VEKPKAYNO", kSmallint, "SMALLINT")},
         numberedFailure("18.009")},
        {18010,
         {createTable("MVEKALET", "KAYNO SMALLINT NOT NULL, PKAYNO SMALLINT, OHT DOUBLE PRECISION, "
                                  "EKOD DOUBLE PRECISION, YANOD DOUBLE PRECISION, GOS DOUBLE PRECISION, "
                                  "EKGOS DOUBLE PRECISION, VBKOD SMALLINT, PRIMARY KEY (KAYNO)")},
         numberedFailure("18.010")},
        {21001,
         {addColumn("MEMNAKTAN", "YIL", varchar(4), "VARCHAR(4)", true),
          fill("UPDATE MEMNAKTAN SET YIL='2020' WHERE BKOD IS NOT NULL AND YIL IS NULL")},
         numberedFailure("21.001")},
        {21002, {addColumn("PTANIM", "MODEMEBKOD", kSmallint, "SMALLINT")}, numberedFailure("21.002")},
        {21003,
         {addColumn("MEMMAAS", "PEKFARK", kDouble, "DOUBLE PRECISION"),
          addColumn("PTANIM", "PEKFARK", kBoolean, "BOOLEAN")},
         numberedFailure("21.003")},
        {21004,
         {addColumn("MEMMAAS", "TAR", kComputedDate,
                    "COMPUTED BY (CAST('15.'||CAST(AY AS INTEGER)||'.'||CAST(YIL AS INTEGER) AS DATE))")},
         numberedFailure("21.004")},
        {22001,
         {addColumn("PTANIM", "ASUCISTISNA", varchar(1), "VARCHAR(1)", true),
          fill("UPDATE PTANIM SET ASUCISTISNA='E' WHERE ASUCISTISNA IS NULL"),
          addColumn("MEMMAAS", "VERMAT1", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "VEROR1", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "GELVER1", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "DAMVER1", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "DVMAT1", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "GELVERKES", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMMAAS", "DAMVERKES", kDouble, "DOUBLE PRECISION")},
         numberedFailure("22.001")},
        {22002,
         {addColumn("MEMBORBIL", "KISZAMAN", varchar(1), "VARCHAR(1) DEFAULT 'H'", true),
          fill("UPDATE MEMBORBIL SET KISZAMAN='H' WHERE KISZAMAN IS NULL")},
         numberedFailure("22.002")},
        {22003,
         {createTable("HIZBOR", "PKAYNO SMALLINT NOT NULL, HARNO SMALLINT NOT NULL, BASTAR DATE, "
                                "ACIK VARCHAR(60), TUTAR DOUBLE PRECISION, KESTUT DOUBLE PRECISION, "
                                "DUR VARCHAR(1) DEFAULT '0', PRIMARY KEY (PKAYNO, HARNO)")},
         numberedFailure("22.003")},
        {22004,
         {addColumn("MEMBORBIL", "YEMEKGUN", kSmallint, "SMALLINT"),
          addColumn("MEMMAAS", "YEMEK", kDouble, "DOUBLE PRECISION"),
          addColumn("MEMKANOR", "YEMEK", kDouble, "DOUBLE PRECISION")},
         numberedFailure("22.004")},
        {22005, {addColumn("PTANIM", "YEMEKGV", kBoolean, "BOOLEAN")}, numberedFailure("22.005")},
        {22006, {addColumn("VEROR", "BSKYRDVOR", kSmallint, "SMALLINT")}, numberedFailure("22.006")},
        {22007, {addColumn("MEMARSIV", "YEMEKGUN", kSmallint, "SMALLINT")}, numberedFailure("22.007")},
        {22008, {addColumn("PTANIM", "YEMEKGSS", kBoolean, "BOOLEAN")}, numberedFailure("22.008")},
        {22009, {widenColumn("SICIL", "ADI", 25), widenColumn("SICIL", "SOYADI", 25)}, kGenericFailure},
        {23001, {addColumn("MEMBORBIL", "HIZBORDUR", kBoolean, "BOOLEAN DEFAULT FALSE")}, kGenericFailure},
        // Passwords are kept as salted hashes: the column is widened for them (and committed so the
        // rows can take the longer text), then every clear password is replaced by its hash (a
        // stored hash is left as it is).
        {23002, {widenColumn("USERS", "PSSWD", 120, true)}, numberedFailure("23.002"),
         [](const QSqlDatabase& db) { hashClearPasswords(db); }},
    };
}

// A NULL or blank CYIL falls back to the year the caller passed in.
QString workingYearOf(const QSqlDatabase& db, const UpgradeContext& context) {
    const QString cyil = scalar(db, "SELECT CYIL FROM PTANIM").toString().trimmed();
    return cyil.isEmpty() ? context.workingYear : cyil;
}

// Commits what the step has done so far and opens a new transaction for the rest. runStep replaces
// the generic message of a failure here with the step's message.
void restartTransaction(QSqlDatabase db) {
    if (!db.commit()) throw DataError(kGenericFailure, db.lastError().text());
    if (!db.transaction()) throw DataError(kGenericFailure, db.lastError().text());
}

// Runs one step in its own transaction, skipping what an interrupted earlier run already
// committed. Throws DataError with the database's words on failure, after rolling back what the
// step had not yet committed.
void runStep(QSqlDatabase db, const UpgradeStep& step, const UpgradeContext& context) {
    if (!db.transaction()) throw DataError(step.failureMessage, db.lastError().text());
    try {
        for (const UpgradeStatement& statement : step.statements) {
            // A skipped statement still goes on to its commitAfter below.
            if (!(statement.alreadyDone && statement.alreadyDone(db))) runUpgradeStatement(db, statement, context);
            // After this commit, a later failure in the step can no longer roll back the
            // statements before it.
            if (statement.commitAfter) restartTransaction(db);
        }
        // The action runs after all statements and in the same transaction as the MVER update
        // below.
        if (step.action) step.action(db);
        // For example, 22004 is written as "22.004". It is committed together with the step's last
        // work, so a failure before the commit leaves MVER at the previous step.
        execSql(db, "UPDATE PTANIM SET MVER=:V", {formatSchemaVersion(step.version)});
        if (!db.commit()) throw DataError(step.failureMessage, db.lastError().text());
    } catch (const DataError& e) {
        // Undoes only what came after the last commit point. Committed columns stay, which is why
        // every statement has a check or is safe to repeat.
        db.rollback();
        // The step's message becomes the message. The inner detail, or the inner message when
        // there is no detail, is kept for report.failureDetail.
        throw DataError(step.failureMessage, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

}  // namespace

// No trimming is done here. For example, "23.001" gives digits 2,3,0,0,1 at positions 0,1,3,4,5,
// so 23001. "3.001" (5 characters) gives no value.
std::optional<int> parseSchemaVersion(const QString& text) {
    if (text.size() != 6 || text[2] != '.') return std::nullopt;
    int value = 0;
    for (int i : {0, 1, 3, 4, 5}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

// For example, 18008 becomes 18 and 8. The parts are padded to "18" and "008", giving "18.008".
QString formatSchemaVersion(int version) {
    return QStringLiteral("%1.%2").arg(version / 1000, 2, 10, QChar('0')).arg(version % 1000, 3, 10, QChar('0'));
}

void runUpgradeStatement(const QSqlDatabase& db, const UpgradeStatement& statement, const UpgradeContext& context) {
    QVariantList binds;
    // The tax-rate stamp is recognised by its exact SQL text. Its binds are the working year, then
    // the half-year, for :YL and :DN. Every other statement runs with no binds.
    if (statement.sql == kStampTaxRates) binds = {workingYearOf(db, context), context.halfYear};
    execSql(db, statement.sql, binds);
}

const std::vector<UpgradeStep>& upgradeSteps() {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<UpgradeStep> steps = buildSteps();
    return steps;
}

QString stepSuccessMessage(int version) {
    return formatSchemaVersion(version) + " Güncellemeleri Başarıyla Yapıldı.";
}

QString databaseNewerMessage() {
    return QStringLiteral("DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..");
}

QString versionUnreadableMessage(const QString& value) {
    return QStringLiteral("DİKKAT! Veritabanı sürüm bilgisi okunamadı (PTANIM.MVER = \"%1\"). "
                          "Sürüm iki rakam, nokta ve üç rakam olmalıdır (örnek: 23.001). "
                          "Program çalışamaz; veritabanı yöneticinize başvurunuz.")
        .arg(value);
}

SchemaVersionCheck checkSchemaVersion(const QSqlDatabase& db) {
    SchemaVersionCheck check;
    // raw is kept untrimmed for the message. Only the trimmed text is parsed, so "23.002 " still
    // reads as 23002.
    check.raw = scalar(db, "SELECT MVER FROM PTANIM").toString();
    const std::optional<int> version = parseSchemaVersion(check.raw.trimmed());
    // The state stays Unreadable and the version stays 0.
    if (!version) return check;
    check.version = *version;
    check.state = *version > kProgramSchemaVersion   ? SchemaVersionState::Newer
                  : *version < kProgramSchemaVersion ? SchemaVersionState::Older
                                                     : SchemaVersionState::Current;
    return check;
}

UpgradeReport upgradeTo(const QSqlDatabase& db, const UpgradeContext& context, int target,
                        const MessageSink& onMessage) {
    UpgradeReport report;
    auto say = [&](const QString& message) {
        report.messages << message;
        if (onMessage) onMessage(message);
    };

    const SchemaVersionCheck check = checkSchemaVersion(db);
    if (check.state == SchemaVersionState::Unreadable) {
        report.outcome = UpgradeOutcome::VersionUnreadable;
        say(versionUnreadableMessage(check.raw));
        return report;
    }
    // Both are set before the Newer refusal, so that report still shows the stored version.
    report.fromVersion = report.toVersion = check.version;
    if (check.state == SchemaVersionState::Newer) {
        report.outcome = UpgradeOutcome::DatabaseNewer;
        say(databaseNewerMessage());
        return report;
    }
    // Stays UpToDate when no step falls in the range.
    report.outcome = UpgradeOutcome::UpToDate;
    for (const UpgradeStep& step : upgradeSteps()) {
        // For example, with a stored 22004 and a target of 23002, the steps 22005 to 22009, 23001
        // and 23002 run (seven steps).
        if (step.version <= check.version || step.version > target) continue;
        try {
            runStep(db, step, context);
        } catch (const DataError& e) {
            // toVersion keeps the last step that succeeded. Only the step's message is shown; the
            // database's words go to failureDetail.
            report.outcome = UpgradeOutcome::StepFailed;
            report.failureDetail = e.detail();
            say(step.failureMessage);
            return report;
        }
        report.toVersion = step.version;
        // Upgraded makes mayContinue false even though every step succeeded.
        report.outcome = UpgradeOutcome::Upgraded;
        say(stepSuccessMessage(step.version));
    }
    return report;
}

UpgradeReport VERKONT(const QSqlDatabase& db, const UpgradeContext& context, const MessageSink& onMessage) {
    return upgradeTo(db, context, kProgramSchemaVersion, onMessage);
}

}  // namespace bordro::data
