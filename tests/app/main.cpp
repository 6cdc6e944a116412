// The window tests of the shell, users, audit trail, repair, the monthly payroll and the shared grid
// model.
#include "apptest.h"

// Each of these factories returns a newly allocated test object; makeMonthlyPayrollTest, for one,
// returns new MonthlyPayrollTest.
QObject* makeShellTest();
QObject* makeLoginTest();
QObject* makeUsersTest();
QObject* makeAuditTest();
QObject* makeRepairTest();
QObject* makeScreenshotTest();
QObject* makeMonthlyPayrollTest();
QObject* makePayrollViewTest();
QObject* makeWindowFitTest();
QObject* makeNumberEntryTest();
QObject* makeBackupWindowTest();
QObject* makeGridModelTest();
QObject* makeDifferenceWindowTest();
QObject* makeSummaryWindowTest();
QObject* makeDeputySalaryWindowTest();
QObject* makeTaxRefundWindowTest();
QObject* makeSpecialWindowTest();
QObject* makeListWindowTest();
QObject* makeArchivePersonTest();
QObject* makeArchiveWindowTest();
QObject* makeCashDefinitionsWindowTest();
QObject* makeCashOrderWindowTest();

int main(int argc, char** argv) {
    // The value runWindowTests returns becomes the process exit status. Each entry pairs a short
    // name with the factory that builds that test object. A new window test needs its factory
    // declared above and one more pair added to this list.
    return bordro::testing::runWindowTests(argc, argv,
                                           {
                                               {"shell", makeShellTest},
                                               {"login", makeLoginTest},
                                               {"users", makeUsersTest},
                                               {"audit", makeAuditTest},
                                               {"repair", makeRepairTest},
                                               {"screenshots", makeScreenshotTest},
                                               {"mbor", makeMonthlyPayrollTest},
                                               {"pbor", makePayrollViewTest},
                                               {"fit", makeWindowFitTest},
                                               {"numbers", makeNumberEntryTest},
                                               {"backup", makeBackupWindowTest},
                                               {"grids", makeGridModelTest},
                                               {"fark", makeDifferenceWindowTest},
                                               {"icmal", makeSummaryWindowTest},
                                               {"pbor2", makeDeputySalaryWindowTest},
                                               {"asgind", makeTaxRefundWindowTest},
                                               {"ekbord", makeSpecialWindowTest},
                                               {"liste", makeListWindowTest},
                                               {"archperson", makeArchivePersonTest},
                                               {"arsiv", makeArchiveWindowTest},
                                               {"naktnm", makeCashDefinitionsWindowTest},
                                               {"nakit", makeCashOrderWindowTest},
                                           });
}
