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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new bordro::testing::FirebirdServerEnvironment);
    return RUN_ALL_TESTS();
}
