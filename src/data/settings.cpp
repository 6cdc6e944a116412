/*
 * Loads and saves the per-user settings through one owned QSettings, either the user's own store
 * or a given INI file. load reads each listed key as text and puts a default in place of every
 * empty one. Each save method passes a fixed subset of keys to write, which stores every pair and
 * then syncs once. saveStartupValues covers the keys of saveConnection and saveShutdownValues
 * together.
 */
#include "data/settings.h"

#include <QDir>
#include <QSettings>

namespace bordro::data {

SettingsStore::SettingsStore() : settings_(std::make_unique<QSettings>("TEVRA", "MEMUR")) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

UserSettings SettingsStore::load(const QDate& today, const QString& programFolder) const {
    // A value that cannot be read as text counts as empty, so the default below takes its place.
    auto read = [this](const char* name) {
        const QVariant v = settings_->value(QLatin1String(name));
        return v.canConvert<QString>() ? v.toString() : QString();
    };
    UserSettings s;
    // left(4) keeps "20245" as "2024"; a shorter value stays as it is, and an empty one falls to
    // the year of today.
    s.YIL = read("YIL").left(4);
    s.SRV = read("SRV");
    s.YOL = read("YOL");
    s.BFORM = read("BFORM");
    s.NVIYOL = read("NVIYOL");
    s.USR = read("USR");
    s.EMKYOL = read("EMKYOL");
    s.BANYOL = read("BANYOL");

    if (s.YIL.isEmpty()) s.YIL = QString::number(today.year());
    // The default follows the working directory at the moment of loading, not programFolder.
    if (s.YOL.isEmpty()) s.YOL = QDir::currentPath() + "/DATA";
    if (s.USR.isEmpty()) s.USR = QStringLiteral("TEVRA");
    if (s.EMKYOL.isEmpty()) s.EMKYOL = programFolder + "/EMKES";
    if (s.BANYOL.isEmpty()) s.BANYOL = programFolder + "/BANKA";
    return s;
}

void SettingsStore::write(std::initializer_list<std::pair<const char*, const QString*>> values) {
    // Each pointer must stay valid for the call; the braced lists of the save methods point into
    // the caller's struct.
    for (const auto& [name, value] : values) settings_->setValue(QLatin1String(name), *value);
    settings_->sync();  // a failed sync leaves the defaults in force; nothing to report
}

void SettingsStore::saveStartupValues(const UserSettings& s) {
    write({{"YIL", &s.YIL}, {"SRV", &s.SRV}, {"YOL", &s.YOL}, {"BFORM", &s.BFORM},
           {"NVIYOL", &s.NVIYOL}, {"USR", &s.USR}});
}

void SettingsStore::saveExportFolders(const UserSettings& s) {
    write({{"EMKYOL", &s.EMKYOL}, {"BANYOL", &s.BANYOL}});
}

void SettingsStore::saveConnection(const UserSettings& s) {
    write({{"YIL", &s.YIL}, {"SRV", &s.SRV}, {"YOL", &s.YOL}});
}

void SettingsStore::saveShutdownValues(const UserSettings& s) {
    write({{"BFORM", &s.BFORM}, {"NVIYOL", &s.NVIYOL}, {"USR", &s.USR}});
}

QString SettingsStore::value(const QString& name) const {
    return settings_->value(name).toString();
}

void SettingsStore::setValue(const QString& name, const QString& value) {
    // A single value is synced at once on its own, as write does for a group.
    settings_->setValue(name, value);
    settings_->sync();
}

}  // namespace bordro::data
