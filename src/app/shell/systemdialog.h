#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace bordro::data {
class Database;
class SettingsStore;
}  // namespace bordro::data

namespace bordro::app {

class Asker;

// TFRMSYSTEM, "SİSTEM TANIMLARI": where the database is. Opened when the start-up could not
// connect. "F5-Kayıt" connects the main connection to the entered database and stores the
// location; "F6-Vazgeç" gives up (the program then ends). The window frame cannot close it.
class TFRMSYSTEM : public QDialog {
    Q_OBJECT
public:
    TFRMSYSTEM(data::SettingsStore& settings, data::Database& database, Asker& asker, QWidget* parent = nullptr);

    bool saved() const { return saved_; }
    QString fullDatabaseName() const;

    // The actions of the buttons (also reachable by their keys and the context menu).
    void KAYIT();
    void VAZGEC();
    void TESTET();
    void DEFAULT();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Esc does not close the dialog either

private:
    void readSettings();
    void refreshNames();
    void chooseFolder();

    data::SettingsStore& settings_;
    data::Database& database_;
    Asker& asker_;
    QLineEdit* server_;
    QLineEdit* folder_;
    QLineEdit* year_;
    QLineEdit* fileName_;
    QLineEdit* fullName_;
    QPlainTextEdit* memo_;
    bool saved_ = false;
    bool leaving_ = false;
};

}  // namespace bordro::app
