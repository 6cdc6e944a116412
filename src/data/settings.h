#pragma once

#include <QDate>
#include <QString>

#include <memory>

class QSettings;

namespace bordro::data {

// The per-user values kept under organisation "TEVRA", application "MEMUR" (the registry key
// \Software\TEVRA\MEMUR on Windows, ~/.config/TEVRA/MEMUR.conf on Linux). Every value is text.
struct UserSettings {
    QString YIL;     // year entered in the database-location dialog, four characters
    QString SRV;     // database server; empty for a local database file
    QString YOL;     // folder of the database file
    QString BFORM;   // main window state: "1" maximised, "2" normal
    QString NVIYOL;  // folder of the identity query program
    QString USR;     // user name of the last login
    QString EMKYOL;  // output folder of the pension-contribution files
    QString BANYOL;  // output folder of the bank transfer files
};

// Reads and writes the per-user settings. Any failure of the underlying store is swallowed: the
// defaults stand and the program goes on.
class SettingsStore {
public:
    // The user's own store.
    SettingsStore();
    // A store in an explicit INI file (tests, or an installation that keeps settings elsewhere).
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    // The values with the start-up defaults applied: YIL → the year of `today`; YOL → the current
    // directory followed by "/DATA"; USR → "TEVRA"; EMKYOL, BANYOL → the sub-folders "EMKES" and
    // "BANKA" of `programFolder`. YIL is kept to four characters.
    UserSettings load(const QDate& today, const QString& programFolder) const;

    // Writes the named values back (the others are left as they are).
    void saveStartupValues(const UserSettings& s);   // YIL, SRV, YOL, BFORM, NVIYOL, USR
    void saveExportFolders(const UserSettings& s);   // EMKYOL, BANYOL
    void saveConnection(const UserSettings& s);      // YIL, SRV, YOL
    void saveShutdownValues(const UserSettings& s);  // BFORM, NVIYOL, USR

    // A value outside the fixed list (for example the password file of the installation).
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);

private:
    void write(std::initializer_list<std::pair<const char*, const QString*>> values);
    std::unique_ptr<QSettings> settings_;
};

}  // namespace bordro::data
