// Test runner of the database layer: a Qt application object for the SQL driver plugins, and a
// private Firebird root and lock directory so that the tests never share locks with anything else
// on the machine.
#include "fbserver.h"
#include "testprocess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bordro::testing::TestProcessSetUp setUp;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new bordro::testing::FirebirdServerEnvironment);
    return RUN_ALL_TESTS();
}
