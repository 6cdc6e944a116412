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

// One step of the chain. Its statements run in order; a commit point after statement i commits
// what came before (a column must be committed before a statement can fill it). A step that must
// run program code on the rows (hashing the stored passwords) does so in `action`, after its
// statements and in the same transaction that records the new version.
struct UpgradeStep {
    int version;
    std::vector<QString> statements;
    std::vector<int> commitAfter;    // indexes of statements followed by a commit
    int ignoreErrorsBefore = 0;      // statements [0, n) whose failure is passed over
    QString failureMessage;
    std::function<void(const QSqlDatabase&)> action = {};
};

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
