// The window tests of the personnel window and payroll cards.
#include "apptest.h"

QObject* makePersonnelTest();
QObject* makeDeputyCardsTest();

int main(int argc, char** argv) {
    return bordro::testing::runWindowTests(argc, argv, {{"personnel", makePersonnelTest}, {"deputycards", makeDeputyCardsTest}});
}
