// Test runner of the database layer: a Qt application object for the SQL driver plugins, and a
// private Firebird root and lock directory so that the tests never share locks with anything else
// on the machine.
#include "fbserver.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir engineDir;
    qputenv("BORDRO_FIREBIRD_ROOT", (engineDir.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engineDir.path() + "/lock").toUtf8());
    // The `bordro` commands these tests start are judged by their output and exit code. Their own
    // exit-time leak scan is off (set here, it reaches only those child processes): it prints its
    // suppression summary into the standard error the tests compare, and the Firebird client's
    // threads make the scan itself crash now and then.
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new bordro::testing::FirebirdServerEnvironment);
    return RUN_ALL_TESTS();
}
