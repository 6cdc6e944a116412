// Test runner of the windows: one QApplication (offscreen platform), a private Firebird root and
// lock directory, and the test class named by the first argument.
#include "data/firebirdenv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

QObject* makeShellTest();
QObject* makeLoginTest();
QObject* makeUsersTest();
QObject* makeAuditTest();
QObject* makeRepairTest();
QObject* makeScreenshotTest();
QObject* makeMonthlyPayrollTest();

int main(int argc, char** argv) {
    QTemporaryDir engineDir;
    qputenv("BORDRO_FIREBIRD_ROOT", (engineDir.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engineDir.path() + "/lock").toUtf8());
    QApplication app(argc, argv);
    const std::map<QString, std::function<QObject*()>> tests = {
        {"shell", makeShellTest}, {"login", makeLoginTest},   {"users", makeUsersTest},
        {"audit", makeAuditTest}, {"repair", makeRepairTest}, {"screenshots", makeScreenshotTest},
        {"mbor", makeMonthlyPayrollTest},
    };
    QStringList args = app.arguments();
    const QString which = args.size() > 1 ? args.takeAt(1) : QString();
    int failed = 0;
    for (const auto& [name, make] : tests) {
        if (!which.isEmpty() && which != name) continue;
        std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), args);
    }
    // Every window and connection is gone: the engine stops before its folders are removed.
    bordro::data::shutdownEmbeddedEngine();
    return failed;
}
