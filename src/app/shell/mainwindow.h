#pragma once

#include "app/shell/runvalues.h"
#include "app/shell/windows.h"
#include "data/audit.h"
#include "data/connection.h"
#include "data/session.h"
#include "data/settings.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

namespace bordro::data {
class AccountingLink;
}

class QLabel;
class QMdiArea;
class QPushButton;
class QTimer;

namespace bordro::app {

class Asker;
class ButtonPanel;
class TFRMMBOR;
class SingleCopyLock;

// What the main window is started with. The program passes its own settings store and message
// boxes; tests pass a settings file, a scripted asker and a fixed date.
struct ShellOptions {
    data::SettingsStore* settings = nullptr;  // not owned
    Asker* asker = nullptr;                   // not owned
    QDate today = QDate::currentDate();
    QString programFolder;                    // empty: the executable's folder
    QString connectionName = QStringLiteral("main");
    QString singleCopyLockPath;               // empty: the default lock file
    // Asks for the name of a file to write (backup, restored database): caption, suggested path,
    // filter. An empty answer cancels. Unset: the toolkit's Save dialog.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> chooseSaveFile;
    // Asks for an existing file to read (a backup). Unset: the toolkit's Open dialog.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> chooseOpenFile;
};

inline constexpr const char* kProgramVersion = "23.002";
inline constexpr const char* kBuildLetters = "G1";
inline constexpr const char* kBuildNumber = "13090023  1";
QString splashVersionText();  // "Ver:23.002.G1  13090023  1"

// TFRMMENU: the main window. Its construction warns about a second copy, reads the settings and
// connects to the database (IBASEAC); startUp() then runs the rest of the start-up once (the
// location dialog when the connection failed, the export folders, the version check, the date,
// the institution values, the login, the rights, the status area and the logo). It owns the
// connection and the run values every other window reads.
class TFRMMENU : public QMainWindow {
    Q_OBJECT
public:
    explicit TFRMMENU(const ShellOptions& options, QWidget* parent = nullptr);
    ~TFRMMENU() override;

    // The first activation. False when the program is to end (location dialog cancelled, an
    // upgrade ran or the database is newer, the login ended with exit); the window is then closed.
    bool startUp();

    bool connectionFailed() const { return connectionFailed_; }
    bool secondCopyWarned() const { return secondCopyWarned_; }
    const RunValues& run() const { return run_; }
    QSqlDatabase db() const { return database_.db(); }
    // The one link to the accounting database every window shares (MUHDATABASE). Its target is
    // taken from the accounting settings and the working year on the next link, and emptied (the
    // link closed) when the settings window stored or the working year changed.
    const std::shared_ptr<data::AccountingLink>& accountingLink() const { return accounting_; }
    Asker& asker() const { return *asker_; }

    // Operations other windows call.
    void TANIMOKU();
    void RIGHTSAKTAR();
    // HAKBUL: G and K of a right code for the logged-in user; K also becomes the run's flag.
    void HAKBUL(const QString& code, QString& g, QString& k);
    // IZLKAYIT: one audit row, only when IZL and UDUR are both 'E'. A failure shows "IZLKAY HATA"
    // and the caller goes on.
    void IZLKAYIT(const data::AuditEntry& entry);

    // The windows of the button panel that exist.
    void openWorkingYear();
    void openUsers();
    void openAudit();
    void openRepair();
    // "Yedekle": a backup of the working database to a file chosen in a Save dialog.
    void backUpDatabase();
    // "Geri Yükle": a backup restored into a new file chosen in a Save dialog, never over an
    // existing one; then the settings' YOL may be switched to its folder for the next start.
    void restoreDatabase();
    // The monthly payroll window TFRMMBOR, a child window of the workspace.
    void openMonthlyPayroll();
    TFRMMBOR* monthlyPayroll() const;
    // What a window opened from here gets (connection, asker, run values, workspace, audit).
    WindowContext windowContext();
    // Opens a window of the table of windows by its name; false when it is not available.
    bool openNamedWindow(const QString& name, const QVariantMap& arguments = {});

    // A request of the system to end the program (logout, shut-down, SIGTERM): every open dialog
    // is ended as if cancelled, then the main window closes as on "ÇIKIŞ" (settings written, any
    // open transaction rolled back, the connection closed) without asking, and the event loop
    // ends with code 0. Should dialogs keep reappearing for kShutdownGraceMs, the program stops
    // at once the same way without waiting for them.
    void shutDownOnRequest();
    bool shutdownRequested() const { return shutdownRequested_; }
    static constexpr int kShutdownGraceMs = 3000;

signals:
    // The main window has closed on a shut-down request; the program's event loop ends on it.
    void closedOnRequest();

public:
    // The panel's button whose caption is `caption` (a long caption is shown on several lines).
    QPushButton* panelButton(const QString& caption) const;
    ButtonPanel* buttonPanel() const { return panel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildPanel();
    void IBASEAC();
    void REGKAYIT();
    bool VERKONT();
    bool login();
    void showStatus();
    void loadLogo();
    void tickClock();
    void refreshInstitutionLabels();
    void applyWindowState();
    void writeShutdownSettings();
    void forgetAccountingTarget();
    void continueShutdown();
    [[noreturn]] void stopAtOnce();

    ShellOptions options_;
    Asker* asker_;
    data::SettingsStore* settings_;
    data::Database database_;
    std::shared_ptr<data::AccountingLink> accounting_;
    // The session every window is opened with; made on first use after the database opened and
    // dropped whenever the connection is opened again or closed.
    std::shared_ptr<data::Session> session_;
    data::UserSettings userSettings_;
    std::unique_ptr<SingleCopyLock> singleCopy_;
    RunValues run_;
    bool connectionFailed_ = false;
    bool secondCopyWarned_ = false;
    bool started_ = false;
    bool terminateRequested_ = false;
    bool shutdownRequested_ = false;
    bool closed_ = false;
    QTimer* shutdownTimer_ = nullptr;
    QDeadlineTimer shutdownDeadline_;

    ButtonPanel* panel_ = nullptr;
    QMdiArea* workspace_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* institution_ = nullptr;  // LKUR
    QLabel* title_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* year_ = nullptr;
    QLabel* user_ = nullptr;
    QLabel* userDescription_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
};

}  // namespace bordro::app
