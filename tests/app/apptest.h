#pragma once

#include "app/shell/asker.h"
#include "app/shell/mainwindow.h"
#include "data/connection.h"
#include "data/settings.h"
#include "reports/preview.h"
#include "reports/report.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QTableView;

namespace bordro::testing {

// The main function of a window test program: one QApplication, a private Firebird root and lock
// directory, then the test class named by the first argument (every class when none is named).
int runWindowTests(int argc, char** argv, const std::map<QString, std::function<QObject*()>>& tests);

// Answers the windows' questions from a script and keeps every message shown.
class ScriptedAsker final : public app::Asker {
public:
    QStringList messages;
    QList<bool> answers;  // answers to confirm(), in order; "No" when the script has run out
    void inform(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text, const QString& detail) override {
        messages << text;
        if (!detail.isEmpty()) qInfo("%s", qPrintable(detail));
    }
    // The last message shown, taken off the list; empty when there was none.
    QString takeLast() { return messages.isEmpty() ? QString() : messages.takeLast(); }
    bool confirm(QWidget*, const QString& text) override {
        messages << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// Stands in for the print dialog and the printer: answers the dialog from a script and keeps what
// was handed over for printing.
class TestPrinter final : public reports::Printer {
public:
    struct Printed {
        QString title;
        qsizetype persons = 0;  // detail bands of the report
        bool preview = false;
    };
    QList<bool> dialogAnswers;  // the print dialog: true OK, false cancelled, in order; OK when run out
    int dialogs = 0;            // how many times the print dialog was shown
    std::vector<Printed> printed;
    // Called with every printed report, for a closer look.
    std::function<void(const reports::Report&)> inspect;

    bool choose(const reports::PageSetup&, QWidget*) override {
        ++dialogs;
        return dialogAnswers.isEmpty() ? true : dialogAnswers.takeFirst();
    }
    void print(const reports::Report& report, bool preview, QWidget*) override {
        printed.push_back({report.title(), report.detailCount(), preview});
        if (inspect) inspect(report);
    }
};

// A printer whose dialog is always answered OK and whose printing is `print` (its result unused).
inline std::shared_ptr<reports::Printer> printerOf(std::function<bool(const reports::Report&, bool, QWidget*)> print) {
    class FunctionPrinter final : public reports::Printer {
    public:
        explicit FunctionPrinter(std::function<bool(const reports::Report&, bool, QWidget*)> f) : f_(std::move(f)) {}
        bool choose(const reports::PageSetup&, QWidget*) override { return true; }
        void print(const reports::Report& report, bool preview, QWidget* parent) override { f_(report, preview, parent); }

    private:
        std::function<bool(const reports::Report&, bool, QWidget*)> f_;
    };
    return std::make_shared<FunctionPrinter>(std::move(print));
}

// The date every test runs on (second half-year).
inline QDate testToday() { return QDate(2024, 9, 20); }

// What a window opened by the main window gets, on `db`, for the run of `workingYear` and `month`
// in the second half-year, on testToday(), for the user TEVRA.
app::WindowContext windowContextOf(QSqlDatabase db, app::Asker& asker, const QString& workingYear, int month);
inline const QString kTevraPassword = QStringLiteral("sifre");

// The entries of a list, top to bottom.
QStringList itemsOf(const QComboBox* box);
// The column headings of a grid, left to right.
QStringList headersOf(const QTableView* grid);

// A scratch folder with a settings file and database files; the settings point at DATA/ in it.
class Workplace {
public:
    Workplace();
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString dataFolder() const { return path("DATA"); }
    // Creates DATA/PERSONEL.GDB as `bordro init` does (TEVRA's password kTevraPassword).
    void createDatabase();
    // Sets the settings' database folder.
    void pointSettingsAt(const QString& folder);
    data::SettingsStore& settings() { return *settings_; }
    QString settingsValue(const QString& name) const;
    // A connection of the test's own to the database, for preparing rows and checking results.
    QSqlDatabase db();
    app::ShellOptions options(ScriptedAsker& asker);

private:
    QTemporaryDir dir_;
    std::unique_ptr<data::SettingsStore> settings_;
    std::unique_ptr<data::Database> own_;
    static inline int connections_ = 0;
    QString connectionName_;
};

// Runs `action` on the next modal dialog of type T as soon as it is shown (inside its exec()).
// When none appears within the time, the open modal dialog, if any, is ended so the test fails
// instead of hanging.
template <class T>
void whenModal(std::function<void(T*)> action, int timeoutMs = 30000) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* wanted = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            QPointer<T> guard(wanted);
            action(wanted);
            // A failed check inside the action must not leave the dialog waiting forever.
            if (QTest::currentTestFailed() && guard && guard->isVisible()) guard->done(QDialog::Rejected);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            qWarning("the expected dialog %s did not appear", T::staticMetaObject.className());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

// Presses a key in `window` as the user would: the window is made the active one first, so that
// the shortcuts its buttons carry (F5, F6, F7, Esc) reach them.
inline void pressKey(QWidget* window, Qt::Key key) {
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, key);
}

QString screenshotFolder();

}  // namespace bordro::testing
