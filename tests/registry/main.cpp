// The window tests of the civil registry, the identity query, the children and the detail list.
#include "apptest.h"

QObject* makeRegistryTest();
QObject* makeIdentityTest();
QObject* makeChildrenTest();
QObject* makeDetailTest();

int main(int argc, char** argv) {
    return bordro::testing::runWindowTests(argc, argv,
                                           {
                                               {"registry", makeRegistryTest},
                                               {"identity", makeIdentityTest},
                                               {"children", makeChildrenTest},
                                               {"detail", makeDetailTest},
                                           });
}
