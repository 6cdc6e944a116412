#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

// The schema version this program works on ("23.002").
inline constexpr int kProgramSchemaVersion = 23002;

// "23.001" → 23001: characters 1-2 joined with characters 4-6. Any other form (empty, wrong
// length, no point, a non-digit) gives no value.
std::optional<int> parseSchemaVersion(const QString& text);
// 23001 → "23.001".
QString formatSchemaVersion(int version);

// Values an upgrade step may need: step 18.008 stamps the existing tax-rate rows with the working
// year and half-year.
struct UpgradeContext {
    QString workingYear;  // used when PTANIM has no CYIL
    QString halfYear;     // "1" or "2"
};

// One statement of a step. A run can stop after a statement was committed but before the step's
// version was (an interruption, or a version set back by hand); the next run repeats the step, so
// every statement must be safe to repeat. A statement that adds something (a column, a table, a
// wider column) names the check that finds it already there, and is then skipped; a statement that
// fills rows touches only the rows still empty, so running it again changes nothing.
struct UpgradeStatement {
    QString sql;
    // True when what the statement makes is already in the database. Throws DataError when a
    // thing of that name is there but is not what the statement makes (a column of another type):
    // the step then fails instead of leaving a schema unlike a new database's. Empty: always runs.
    std::function<bool(const QSqlDatabase&)> alreadyDone = {};
    bool commitAfter = false;  // a column must be committed before a statement can fill it
};

// One step of the chain. Its statements run in order. A step that must run program code on the
// rows (hashing the stored passwords) does so in `action`, after its statements and in the same
// transaction that records the new version; the action too must be safe to repeat.
struct UpgradeStep {
    int version;
    std::vector<UpgradeStatement> statements;
    QString failureMessage;
    std::function<void(const QSqlDatabase&)> action = {};
};

// Runs one statement of a step as it stands, without its check, binding what it needs from the
// database and `context` (tests use it to rebuild a run interrupted after any statement).
void runUpgradeStatement(const QSqlDatabase& db, const UpgradeStatement& statement, const UpgradeContext& context);

const std::vector<UpgradeStep>& upgradeSteps();

enum class UpgradeOutcome {
    UpToDate,        // the database is at the program's version; start-up goes on
    Upgraded,        // every needed step ran; the program ends and the user starts it again
    StepFailed,      // a step failed; the version stays at the last good step
    DatabaseNewer,   // the database is newer than the program; the program ends
    VersionUnreadable,  // MVER is empty or malformed; the program ends
};

struct UpgradeReport {
    UpgradeOutcome outcome = UpgradeOutcome::UpToDate;
    int fromVersion = 0;         // 0 when unreadable
    int toVersion = 0;           // version recorded at the end
    QStringList messages;        // every message shown, in order
    QString failureDetail;       // the database's own words about a failed step
    bool mayContinue() const { return outcome == UpgradeOutcome::UpToDate; }
};

// Where a database's schema version stands against this program's.
enum class SchemaVersionState {
    Current,     // the program's version: every part of the program may work on it
    Older,       // an earlier version: the upgrade chain brings it up to date
    Newer,       // written by a newer program: this one must not touch it
    Unreadable,  // MVER is empty or malformed
};

struct SchemaVersionCheck {
    SchemaVersionState state = SchemaVersionState::Unreadable;
    int version = 0;  // 0 when unreadable
    QString raw;      // MVER as stored
};

// Reads MVER and compares it with the program's version; changes nothing. Throws DataError when
// PTANIM cannot be read.
SchemaVersionCheck checkSchemaVersion(const QSqlDatabase& db);

// Called with each message as it is produced (success of a step, failure, refusal).
using MessageSink = std::function<void(const QString&)>;

// The schema version check and upgrade run at every start: reads MVER, runs every step whose
// version is above it up to `target`, one step after another, each in its own transaction that is
// committed when the step succeeded (with the step's commit points inside it) and rolled back when
// it failed. A failed step stops the chain.
UpgradeReport VERKONT(const QSqlDatabase& db, const UpgradeContext& context, const MessageSink& onMessage);

// The same chain stopped at `target` (tests build databases of intermediate versions with it).
UpgradeReport upgradeTo(const QSqlDatabase& db, const UpgradeContext& context, int target,
                        const MessageSink& onMessage);

// Messages of the chain.
QString stepSuccessMessage(int version);          // "22.004 Güncellemeleri Başarıyla Yapıldı."
QString databaseNewerMessage();                   // "DİKKAT! Program Versiyonu Eski ..."
QString versionUnreadableMessage(const QString& value);

}  // namespace bordro::data
