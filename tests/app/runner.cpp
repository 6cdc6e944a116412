// Test runner of the windows: one QApplication (offscreen platform), a private Firebird root and
// lock directory, and the test class named by the first argument.
#include "apptest.h"
#include "app/shell/application.h"
#include "data/firebirdenv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

int bordro::testing::runWindowTests(int argc, char** argv,
                                    const std::map<QString, std::function<QObject*()>>& tests) {
    QTemporaryDir engineDir;
    qputenv("BORDRO_FIREBIRD_ROOT", (engineDir.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engineDir.path() + "/lock").toUtf8());
    QApplication app(argc, argv);
    // Turkish locale, the toolkit's Turkish texts and the program's icon, as the program has them.
    bordro::app::prepareWindowsApplication();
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
