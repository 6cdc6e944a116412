#include "data/upgrade.h"

#include "data/dataerror.h"
#include "data/sql.h"
#include "data/users.h"

#include <QSqlError>

#include <algorithm>

namespace bordro::data {
namespace {

const QString kGenericFailure = QStringLiteral("DİKKAT! Hata oluştuğundan Güncelleme işlemi Yapılamadı.");

QString numberedFailure(const char* version) {
    return QStringLiteral("DİKKAT! Hata oluştuğundan %1 Güncellemeleri Yapılamadı.").arg(version);
}

// The statement that fills the new period columns of the tax-rate rows (step 18.008).
const QString kStampTaxRates = QStringLiteral("UPDATE VEROR SET YIL=:YL, DON=:DN");

std::vector<UpgradeStep> buildSteps() {
    return {
        {18007, {"ALTER TABLE MEMMAAS\nADD \"AGIMAT\"\t DOUBLE PRECISION"}, {}, 0, kGenericFailure},
        // The new columns are committed before the statement that fills them can see them.
        {18008,
         {"ALTER TABLE VEROR\nADD \"YIL\"\t VARCHAR(4),\nADD \"DON\"\t VARCHAR(1)", kStampTaxRates},
         {0}, 0, numberedFailure("18.008")},
        {18009, {"ALTER TABLE MEMBORBIL\nADD VEKBKOD\t SMALLINT,\nADD VEKPKAYNO\t SMALLINT"}, {}, 0,
         numberedFailure("18.009")},
        {18010,
         {"CREATE TABLE MVEKALET (\nKAYNO SMALLINT NOT NULL,\nPKAYNO SMALLINT,\nOHT DOUBLE PRECISION,\n"
          "EKOD DOUBLE PRECISION,\nYANOD DOUBLE PRECISION,\nGOS DOUBLE PRECISION,\n"
          "EKGOS DOUBLE PRECISION,\nVBKOD SMALLINT,\nPRIMARY KEY (KAYNO))"},
         {}, 0, numberedFailure("18.010")},
        {21001,
         {"ALTER TABLE MEMNAKTAN\nADD YIL\tVARCHAR(4)",
          "UPDATE MEMNAKTAN SET YIL='2020' WHERE BKOD IS NOT NULL "},
         {0}, 0, numberedFailure("21.001")},
        {21002, {"ALTER TABLE PTANIM\nADD MODEMEBKOD\tSMALLINT"}, {}, 0, numberedFailure("21.002")},
        {21003,
         {"ALTER TABLE MEMMAAS\nADD PEKFARK\tDOUBLE PRECISION", "ALTER TABLE PTANIM\nADD PEKFARK\tBOOLEAN"},
         {}, 0, numberedFailure("21.003")},
        {21004,
         {"ALTER TABLE MEMMAAS ADD TAR COMPUTED BY "
          "(CAST('15.'||CAST(AY AS INTEGER)||'.'||CAST(YIL AS INTEGER) AS DATE)) "},
         {}, 0, numberedFailure("21.004")},
        // The first part may fail on a database that already has the column; that is passed over.
        {22001,
         {"ALTER TABLE PTANIM  \nADD ASUCISTISNA VARCHAR(1) ", "UPDATE PTANIM SET ASUCISTISNA='E'",
          "ALTER TABLE MEMMAAS  \nADD VERMAT1 DOUBLE PRECISION,\nADD VEROR1 DOUBLE PRECISION,\n"
          "ADD GELVER1 DOUBLE PRECISION,\nADD DAMVER1 DOUBLE PRECISION,\nADD DVMAT1 DOUBLE PRECISION,\n"
          "ADD GELVERKES DOUBLE PRECISION,\nADD DAMVERKES DOUBLE PRECISION"},
         {0}, 2, numberedFailure("22.001")},
        {22002,
         {"ALTER TABLE MEMBORBIL  \nADD KISZAMAN VARCHAR(1)  DEFAULT 'H'", "UPDATE MEMBORBIL SET KISZAMAN='H'"},
         {0}, 0, numberedFailure("22.002")},
        {22003,
         {"CREATE TABLE HIZBOR (\nPKAYNO SMALLINT NOT NULL,\nHARNO SMALLINT NOT NULL,\nBASTAR DATE,\n"
          "ACIK VARCHAR(60),\nTUTAR DOUBLE PRECISION,\nKESTUT DOUBLE PRECISION,\n"
          "DUR VARCHAR(1) DEFAULT '0',\nPRIMARY KEY (PKAYNO, HARNO))"},
         {}, 0, numberedFailure("22.003")},
        {22004,
         {"ALTER TABLE MEMBORBIL  \nADD YEMEKGUN SMALLINT ", "ALTER TABLE MEMMAAS  \nADD YEMEK DOUBLE PRECISION ",
          "ALTER TABLE MEMKANOR  \nADD YEMEK DOUBLE PRECISION "},
         {}, 0, numberedFailure("22.004")},
        {22005, {"ALTER TABLE PTANIM  \nADD YEMEKGV BOOLEAN "}, {}, 0, numberedFailure("22.005")},
        {22006, {"ALTER TABLE VEROR  \nADD BSKYRDVOR SMALLINT "}, {}, 0, numberedFailure("22.006")},
        {22007, {"ALTER TABLE MEMARSIV  \nADD YEMEKGUN SMALLINT "}, {}, 0, numberedFailure("22.007")},
        {22008, {"ALTER TABLE PTANIM  \nADD YEMEKGSS BOOLEAN  "}, {}, 0, numberedFailure("22.008")},
        {22009, {"ALTER TABLE SICIL\nALTER ADI TYPE VARCHAR(25),\nALTER SOYADI TYPE VARCHAR(25)"}, {}, 0,
         kGenericFailure},
        {23001, {"ALTER TABLE MEMBORBIL\nADD HIZBORDUR BOOLEAN DEFAULT FALSE"}, {}, 0, kGenericFailure},
        // Passwords are kept as salted hashes: the column is widened for them (and committed so the
        // rows can take the longer text), then every clear password is replaced by its hash.
        {23002, {"ALTER TABLE USERS\nALTER PSSWD TYPE VARCHAR(120)"}, {0}, 0, numberedFailure("23.002"),
         [](const QSqlDatabase& db) { hashClearPasswords(db); }},
    };
}

QString workingYearOf(const QSqlDatabase& db, const UpgradeContext& context) {
    const QString cyil = scalar(db, "SELECT CYIL FROM PTANIM").toString().trimmed();
    return cyil.isEmpty() ? context.workingYear : cyil;
}

void restartTransaction(QSqlDatabase db) {
    if (!db.commit()) throw DataError(kGenericFailure, db.lastError().text());
    if (!db.transaction()) throw DataError(kGenericFailure, db.lastError().text());
}

// Runs one step in its own transaction. Throws DataError with the database's words on failure,
// after rolling back what the step had not yet committed.
void runStep(QSqlDatabase db, const UpgradeStep& step, const UpgradeContext& context) {
    if (!db.transaction()) throw DataError(step.failureMessage, db.lastError().text());
    try {
        for (int i = 0; i < int(step.statements.size()); ++i) {
            const QString& sql = step.statements[size_t(i)];
            QVariantList binds;
            if (sql == kStampTaxRates) binds = {workingYearOf(db, context), context.halfYear};
            if (i < step.ignoreErrorsBefore) {
                try {
                    execSql(db, sql, binds);
                } catch (const DataError&) {
                    // passed over: the column is already there
                }
            } else {
                execSql(db, sql, binds);
            }
            if (std::find(step.commitAfter.begin(), step.commitAfter.end(), i) != step.commitAfter.end())
                restartTransaction(db);
        }
        if (step.action) step.action(db);
        execSql(db, "UPDATE PTANIM SET MVER=:V", {formatSchemaVersion(step.version)});
        if (!db.commit()) throw DataError(step.failureMessage, db.lastError().text());
    } catch (const DataError& e) {
        db.rollback();
        throw DataError(step.failureMessage, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

}  // namespace

std::optional<int> parseSchemaVersion(const QString& text) {
    if (text.size() != 6 || text[2] != '.') return std::nullopt;
    int value = 0;
    for (int i : {0, 1, 3, 4, 5}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

QString formatSchemaVersion(int version) {
    return QStringLiteral("%1.%2").arg(version / 1000, 2, 10, QChar('0')).arg(version % 1000, 3, 10, QChar('0'));
}

const std::vector<UpgradeStep>& upgradeSteps() {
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
    check.raw = scalar(db, "SELECT MVER FROM PTANIM").toString();
    const std::optional<int> version = parseSchemaVersion(check.raw.trimmed());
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
    report.fromVersion = report.toVersion = check.version;
    if (check.state == SchemaVersionState::Newer) {
        report.outcome = UpgradeOutcome::DatabaseNewer;
        say(databaseNewerMessage());
        return report;
    }
    report.outcome = UpgradeOutcome::UpToDate;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.version <= check.version || step.version > target) continue;
        try {
            runStep(db, step, context);
        } catch (const DataError& e) {
            report.outcome = UpgradeOutcome::StepFailed;
            report.failureDetail = e.detail();
            say(step.failureMessage);
            return report;
        }
        report.toVersion = step.version;
        report.outcome = UpgradeOutcome::Upgraded;
        say(stepSuccessMessage(step.version));
    }
    return report;
}

UpgradeReport VERKONT(const QSqlDatabase& db, const UpgradeContext& context, const MessageSink& onMessage) {
    return upgradeTo(db, context, kProgramSchemaVersion, onMessage);
}

}  // namespace bordro::data
