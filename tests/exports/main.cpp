// Test runner of the bank files: a private Firebird root and lock directory so that these tests
// never share locks with anything else on the machine.
#include "testprocess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bordro::testing::TestProcessSetUp setUp;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
