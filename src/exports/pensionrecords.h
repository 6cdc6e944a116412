// The yearly pension-contribution records (EMKES) of the persons of a unit, the lines of their
// yearly summary sheet, the sums of the monthly notice form, and the units whose contributions
// belong together (EKBIR).
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace bordro::exports {

struct PensionUnit {
    int BKOD = 0;
    QString BIRIM;
};

// The civil-servant units that are not closed ('P'), by name. Throws DataError.
std::vector<PensionUnit> pensionUnits(const QSqlDatabase& db);

// A card of the unit with the person's registry values (the yearly records window's person list).
struct YearlyPerson {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QString ADI, SOYADI, EMSNO, UNVAN;
    QString EGOS, MDER, MKAD, OGRDUR, KIDEM;  // as stored; empty when NULL
    QDate TERTAR;
    QString FHAY, FHGUN, IHAY, IHGUN;
    Currency FHTUT, IHTUT;
    QString ADSOY() const { return ADI + QLatin1Char(' ') + SOYADI; }
};

// The unit's cards in the order the database keeps them (PKOD). Throws DataError.
std::vector<YearlyPerson> yearlyPersons(const QSqlDatabase& db, int unit);

// One EMKES row. The stored key is the person, unit, payroll kind, year and month.
struct PensionRecord {
    int PKAYNO = 0;
    int BKOD = 0;
    QString TUR = QStringLiteral("1");
    QString YIL;
    int AY = 0;
    Currency MEM, DEV, ARTIS, BORC, ITAS, CEZA;
};

// The person's records of the year (every unit and kind), by month. Throws DataError.
std::vector<PensionRecord> pensionRecords(const QSqlDatabase& db, int person, const QString& year);

// Stores a record typed in the records window: a new row when `before` is empty, otherwise the row
// `before` identifies takes the new values. One transaction; throws DataError.
void storePensionRecord(const QSqlDatabase& db, const std::optional<PensionRecord>& before, const PensionRecord& record);

// A line of the yearly summary sheet: the person's values and, per month, the employee
// contribution plus increase (MAY), the employer contribution plus increase (KAY) and the
// service-debt payment (HAY). A month without a record is empty.
struct YearlySheetLine {
    int SIR = 0;
    int PKAYNO = 0;
    QString EMSNO, AD, SOY, GOR, OGRDUR, HYIL, YTAR, EMAY, DKEG;
    QString FHAY, FHGUN, IHAY, IHGUN;
    Currency FHTUT, IHTUT;
    std::array<std::optional<Currency>, 12> MAY, KAY, HAY;
};

// The sheet's lines of `persons` for the year, SIR counting from 1. A person's records of every
// unit and kind are read; a later record of the same month replaces an earlier one (records are
// read by payroll kind, then unit). Throws DataError.
std::vector<YearlySheetLine> yearlySheetLines(const QSqlDatabase& db, const std::vector<YearlyPerson>& persons,
                                              const QString& year);

// The sheet's header values that the program keeps elsewhere: the institution's province and
// district, and the unit's paymaster (MAS) and preparer (TAS) for the signatures.
struct YearlySheetHeader {
    QString year;
    QString unitName;
    QString place;       // province + "-" + district
    QString office;      // accounting office: kept nowhere, printed empty
    QString paymaster;   // "Mutemet "
    QString preparer;    // "Tahakkuk memuru"
};
YearlySheetHeader yearlySheetHeader(const QSqlDatabase& db, const QString& year, int unit, const QString& unitName);

// The values of the monthly notice form.
struct NoticeSums {
    Currency MEM;      // "%16 Em. Kes."
    Currency ART25;    // "%25 Artış": always zero
    Currency ART100;   // "%100 Artış"
    Currency KURUM;    // "Kurum Karşılıkları": employer contribution + increase
    Currency BORC;     // "Hizmet Borçlanması"
    Currency TEDAVI;   // "% 12 Tedavi Kes"
    Currency total() const { return MEM + ART25 + ART100 + KURUM + BORC + TEDAVI; }
};

// SORGULA of the notice window: the sums of the unit's records and stored health deductions of
// the month (every payroll kind); with no unit, the sums of every unit. Throws DataError.
NoticeSums noticeSums(const QSqlDatabase& db, const QString& year, int month, std::optional<int> unit);

// The institution's district (ILCE of PTANIM) and the unit's accounting officer (SAS, SUN).
QString institutionDistrict(const QSqlDatabase& db);
struct Officer {
    QString name, title;
};
Officer accountingOfficer(const QSqlDatabase& db, int unit);

// Unit merging (EKBIR): the units the window offers (every civil-servant unit except `unit` and the
// units already merged into some unit), the units merged into `unit`, and the changes.
std::vector<PensionUnit> mergeCandidates(const QSqlDatabase& db, int unit);
std::vector<PensionUnit> mergedUnits(const QSqlDatabase& db, int unit);
void addMergedUnit(const QSqlDatabase& db, int unit, int merged);
void removeMergedUnit(const QSqlDatabase& db, int unit, int merged);

}  // namespace bordro::exports
