// A sample institution for newcomers, demonstrations, tests and benchmarks: the rates of a
// period, three regular units with their signatories, earnings and deduction kinds, two unions,
// and persons whose payroll cards cover the card's variety (pension fund and law 5510 insurance,
// no insurance and deputies, families with children, partial months, unpaid leave, garnishments,
// service debts, union members, private pension, a person with cards in two units), and the special
// units with a few of those persons as members: a council, a committee (a civil servant with a
// garnishment among its members), a mayor's deputy unit and a civil-servant deputy unit whose cards
// stand for other persons' posts, with the fees of the half-years. Genders go
// with the first names; accounts are kept as "customer-account" and as an IBAN. Every figure is
// sample data; the institution's name says so.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace bordro::data {

inline const QString kSampleInstitutionName = QStringLiteral("ÖRNEK BELEDİYESİ (ÖRNEK VERİ)");

struct SampleOptions {
    QString year;            // working year CYIL and the year of the rates
    int persons = 60;        // persons; one more card is added for a person working in two units
    std::uint32_t seed = 20260101;
};

// Fills an empty database created by createNewDatabase (in one transaction): sets PTANIM for the
// sample and inserts the rows. The rates are stored for both half-years of the year, for the second
// half-year of the year before and for the year's rates before an inflation raise (half-year '3'),
// all lower than the second half-year's, so that the difference payrolls pay something.
void fillSampleInstitution(const QSqlDatabase& db, const SampleOptions& options);

}  // namespace bordro::data
