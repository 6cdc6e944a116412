// The window tests of the bank list (QtTest on the offscreen platform).
#include "apptest.h"

QObject* makeBankListWindowTest();

int main(int argc, char** argv) {
    return bordro::testing::runWindowTests(argc, argv, {{"banklist", makeBankListWindowTest}});
}
