// A small institution for the pension files and records: three units, five persons of both
// insurance kinds with the month's stored rows (March 2024), yearly records and the periods'
// minimum wages. Written straight into the tables with SQL.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace bordro::testing {

inline constexpr int kFixtureYear = 2024;
inline constexpr int kFixtureMonth = 3;
inline const QString kFixtureYearText = QStringLiteral("2024");
inline QDate fixtureToday() { return QDate(2024, 9, 20); }

// Units: 1 FEN İŞLERİ (five cards), 2 ZABITA (the second card of person 1), 3 İTFAİYE (none).
inline constexpr int kUnitWorks = 1;
inline constexpr int kUnitPolice = 2;
inline constexpr int kUnitFire = 3;

// The persons. 1 and 2: pension fund; 3 and 4: law 5510 (4 suspended); 5: pension fund, paid by the
// difference payrolls only.
inline constexpr int kAyse = 1;
inline constexpr int kSukru = 2;
inline constexpr int kGul = 3;
inline constexpr int kUmit = 4;
inline constexpr int kDifferenceOnly = 5;

// The entry date whose service time reads as the date `serviceDate` on `today`.
QDate entryDateFor(const QDate& serviceDate, const QDate& today);

// Fills a new database (created as `bordro init` does) with the fixture.
void fillPensionFixture(const QSqlDatabase& db);

// Writes a database file with the fixture to `file`: a copy of one made once per test program,
// so that every test starts from the same rows without building the schema again.
void copyFixtureDatabase(const QString& file);

// The expected transfer files of March 2024 (kind '1') on fixtureToday(), as text lines.
QStringList expectedPensionFundLines();
QStringList expectedSocialInsuranceLines();

// The bytes of `lines` in Windows-1254, each ended by CR LF (an encoder of Qt's own).
QByteArray windows1254Lines(const QStringList& lines);

// The text of a PDF (pdftotext -layout), every page or page `page` alone (1-based).
QString pdfText(const QString& pdf, int page = 0);

}  // namespace bordro::testing
