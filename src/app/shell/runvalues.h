#pragma once

#include "core/period.h"
#include "data/institution.h"
#include "data/users.h"

#include <QDate>
#include <QString>

namespace bordro::app {

// The values the main window holds for the whole run and every window reads.
struct RunValues {
    QString workingYear;  // CYIL
    QString halfYear;     // "1" or "2"; changeable in the working-year dialog, never stored
    int month = 1;        // month of the computer's date at start-up
    data::Institution institution;
    int userNo = 1;              // HNO of the logged-in user; 1 when login is off
    QString userName;            // as typed at login (the status area's user label)
    QString userDescription;
    data::RightsTable rights;    // RIGHTSAKTAR
    QString rightsFlagK = QStringLiteral("E");  // set by the last right lookup
    std::optional<PromotionWindow> promotion;
};

}  // namespace bordro::app
