/*
 * Supplies the shared pieces of the window tests. A Workplace fills a temporary folder with a
 * settings file and a DATA folder, and points the settings at that folder. From it come the
 * database, the test's own connection and the main window's options. windowContextOf builds the
 * context a window gets from the main window, and itemsOf and headersOf read back what lists and
 * grids show.
 */
#include "apptest.h"

#include "data/institution.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QTableView>

namespace bordro::testing {

// The settings store must exist before pointSettingsAt loads and saves through it. The static
// counter gives each Workplace its own connection name: "test-own-1", then "test-own-2".
Workplace::Workplace() {
    settings_ = std::make_unique<data::SettingsStore>(path("MEMUR.ini"));
    QDir().mkpath(dataFolder());
    pointSettingsAt(dataFolder());
    connectionName_ = QStringLiteral("test-own-%1").arg(++connections_);
}

// Clearing SRV leaves only the folder in YOL to say where the database is.
void Workplace::pointSettingsAt(const QString& folder) {
    data::UserSettings s = settings_->load(testToday(), dir_.path());
    s.YOL = folder;
    s.SRV.clear();
    settings_->saveConnection(s);
}

QString Workplace::settingsValue(const QString& name) const { return settings_->value(name); }

void Workplace::createDatabase() {
    data::createNewDatabase(data::databaseName({}, dataFolder()), {}, {testToday(), kTevraPassword});
}

// Opens on the first call and reuses the same Database on later calls.
QSqlDatabase Workplace::db() {
    if (!own_) {
        own_ = std::make_unique<data::Database>(connectionName_);
        own_->open(data::databaseName({}, dataFolder()), {});
    }
    return own_->db();
}

app::ShellOptions Workplace::options(ScriptedAsker& asker) {
    app::ShellOptions o;
    o.settings = settings_.get();
    o.asker = &asker;
    o.today = testToday();
    o.programFolder = dir_.path();
    // The "-main" suffix keeps the shell's connection apart from the one db() opens.
    o.connectionName = connectionName_ + "-main";
    o.singleCopyLockPath = path("MAASKOR.lock");
    return o;
}

app::WindowContext windowContextOf(QSqlDatabase db, app::Asker& asker, const QString& workingYear, int month) {
    app::WindowContext c;
    c.session = std::make_shared<data::Session>(db);
    c.asker = &asker;
    c.run.workingYear = workingYear;
    c.run.month = month;
    // Fixed at "2", matching testToday() in September.
    c.run.halfYear = QStringLiteral("2");
    c.run.institution = data::readInstitution(db);
    c.today = testToday();
    c.user = {QStringLiteral("TEVRA"), QStringLiteral("Test")};
    return c;
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

QStringList headersOf(const QTableView* grid) {
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    return headers;
}

QString screenshotFolder() { return QStringLiteral(BORDRO_SCREENSHOT_DIR); }

}  // namespace bordro::testing
