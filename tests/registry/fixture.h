// The small institution the registry tests work on: a new database with two regular units and a
// council, titles, and helpers that add people, cards and children and build a window context.
#pragma once

#include "apptest.h"

#include "app/shell/windows.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace bordro::testing {

inline constexpr int kUnitA = 1;      // "FEN İŞLERİ", regular
inline constexpr int kUnitB = 2;      // "ZABITA", regular
inline constexpr int kCouncil = 3;    // "MECLİS", council (not a regular unit)

// A new database with the units and titles above, the audit trail on (IZL and UDUR 'E').
void prepareInstitution(Workplace& place);

// A registry row of this program; returns PKAYNO.
int addPerson(QSqlDatabase db, int PKAYNO, const QString& first, const QString& last, const QString& TCKNO,
              const QDate& KGT = {});
// A payroll card.
void addCard(QSqlDatabase db, int PKAYNO, int BKOD, int PKOD, const QVariantMap& columns = {});
// A child; returns HNO.
int addChild(QSqlDatabase db, int PKAYNO, int HNO, const QString& name, const QDate& birth);

int countOf(QSqlDatabase db, const QString& sql, const QVariantList& binds = {});

// The context a window gets from the main window, on the test's own connection.
app::WindowContext contextOf(Workplace& place, ScriptedAsker& asker, const QDate& today = testToday());

// Saves a picture of `window` under the screenshot folder.
void screenshot(QWidget* window, const QString& name);

}  // namespace bordro::testing
