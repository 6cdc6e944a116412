// Test runner of the payment order: a Qt application (fonts for the form's PDF pages), and a
// private Firebird root and lock directory so that these tests never share locks with anything
// else on the machine.
#include "testprocess.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bordro::testing::TestProcessSetUp setUp(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
