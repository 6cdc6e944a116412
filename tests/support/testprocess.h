// What every gtest program of the database, report and file tests sets up before its Qt
// application object.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace bordro::testing {

class TestProcessSetUp {
public:
    // A private Firebird root and lock directory, so that the program's databases never share locks
    // with anything else on the machine. The `bordro` commands the tests start are judged by their
    // output, files and exit code: their own exit-time leak scan is off (set here, it reaches only
    // those child processes), as it prints into the standard error the tests compare and the
    // Firebird client's threads make the scan itself crash now and then. `offscreen`: the Qt
    // platform is the offscreen one unless the environment names another (fonts for PDF pages).
    explicit TestProcessSetUp(bool offscreen = false) {
        qputenv("BORDRO_FIREBIRD_ROOT", (engineDir_.path() + "/root").toUtf8());
        qputenv("BORDRO_FIREBIRD_LOCK", (engineDir_.path() + "/lock").toUtf8());
        const QByteArray asan = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }

private:
    QTemporaryDir engineDir_;
};

}  // namespace bordro::testing
