// The window tests of the definitions (rates, units, kinds, unions, settings) and the rate service.
#include "apptest.h"

// Each factory returns a fresh test object for the harness to run.
QObject* makeRatesTest();
QObject* makeRateServiceTest();
QObject* makeUnitsTest();
QObject* makeCodeTablesTest();
QObject* makeSettingsTest();
QObject* makeIndicatorsTest();

int main(int argc, char** argv) {
    // Each name is paired with the factory of its test object, and the harness receives the whole
    // table at once.
    return bordro::testing::runWindowTests(argc, argv,
                                           {
                                               {"rates", makeRatesTest},
                                               {"rateservice", makeRateServiceTest},
                                               {"units", makeUnitsTest},
                                               {"codetables", makeCodeTablesTest},
                                               {"settings", makeSettingsTest},
                                               {"indicators", makeIndicatorsTest},
                                           });
}
