// Test runner of the printed documents: a Qt application (fonts for the PDF pages, widgets for the
// preview; the offscreen platform comes from the environment), and a private Firebird root and lock
// directory so that these tests never share locks with anything else on the machine.
#include "testprocess.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bordro::testing::TestProcessSetUp setUp(true);
    QApplication app(argc, argv);  // widgets for the preview dialog
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
