// The start-of-month promotion checks that the personnel and payroll windows run when they open
// (the general setting FORM is 'E'): promotions due in the pay period, and last month's paid
// differences still on the cards. Each asks its question through the context's Asker.
#pragma once

#include "app/shell/windows.h"

namespace bordro::app {

inline const QString kPromotionsDueQuestion =
    QStringLiteral("DİKKAT! Bu ay için yapılması gereken terfiler bulunmaktadır.\rŞimdi yapmak istermisiniz.");
inline const QString kPaidDifferencesQuestion =
    QStringLiteral("DİKKAT! Geçen ay yapılmış artışların güncellenmesi gerekmektedir.\rŞimdi Yapmak istermisiniz.");
inline const QString kDifferencesClearedMessage = QStringLiteral("Günelleme işlemi tamamlandı.");

// 1 when cards of unit `BKOD` have their promotion date in the current pay period (the 15th of the
// run's month to the 14th of the next) without an indicator difference yet and the officer wants
// to promote them now; else 0. Asks only when there are such cards.
int TERKONTROL(const WindowContext& context, int BKOD);

// 1 when cards still carry the difference paid with last month's monthly payroll and the officer
// wants to clear them now; else 0.
int ARTISKONTROL(const WindowContext& context);

// Clears the paid differences (TFA, GF, EKGF, KIDART) and says so.
void ARTISSIL(const WindowContext& context);

// What an opening window runs when FORM is 'E' (nothing otherwise): TERKONTROL, and on 1 the
// promotion window TFRMTERFI for the unit; then ARTISKONTROL, and on 1 ARTISSIL.
void runPromotionChecks(const WindowContext& context, int BKOD);

}  // namespace bordro::app
