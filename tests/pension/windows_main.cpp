// The window tests of the pension contributions: the contribution file, the correction of a
// person's identifiers, the yearly records, the notice form and the merging of units.
#include "apptest.h"

QObject* makePensionListTest();
QObject* makePensionCorrectionTest();
QObject* makePensionRecordsTest();
QObject* makePensionNoticeTest();
QObject* makePensionRecordFillTest();
QObject* makeUnitMergeTest();

int main(int argc, char** argv) {
    return bordro::testing::runWindowTests(argc, argv,
                                           {
                                               {"list", makePensionListTest},
                                               {"correction", makePensionCorrectionTest},
                                               {"records", makePensionRecordsTest},
                                               {"notice", makePensionNoticeTest},
                                               {"merge", makeUnitMergeTest},
                                               {"fill", makePensionRecordFillTest},
                                           });
}
