// Test runner of the pension files, records and printed forms: a Qt application (fonts for the PDF
// pages), and a private Firebird root and lock directory.
#include "testprocess.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bordro::testing::TestProcessSetUp setUp(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
