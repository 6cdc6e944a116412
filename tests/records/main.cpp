// The window tests of garnishments, service debts, leave, promotions and deduction lists.
#include "apptest.h"

// Factory functions declared here without a header; makePromotionsTest, for one, returns a new
// PromotionsTest object.
QObject* makeDebtsTest();
QObject* makeLeaveTest();
QObject* makePromotionsTest();
QObject* makeDeductionsTest();

int main(int argc, char** argv) {
    // Each name is paired with the factory that builds its test object, and main returns whatever
    // runWindowTests returns as the process exit code.
    return bordro::testing::runWindowTests(argc, argv,
                                           {
                                               {"debts", makeDebtsTest},
                                               {"leave", makeLeaveTest},
                                               {"promotions", makePromotionsTest},
                                               {"deductions", makeDeductionsTest},
                                           });
}
