// The yearly pension-contribution records (EMKES) of the persons of a unit and their filling from
// the stored payrolls, the sums of the monthly notice form, the values the yearly sheet and the
// notice form print besides (the institution's place, the unit's signatories), and the units whose
// contributions belong together (EKBIR). Every statement of these subjects is here; the sheets,
// forms and windows take the structs.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

// A unit code with its name (the merge lists).
struct PensionUnit {
    int BKOD = 0;
    QString BIRIM;
};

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

// The person's records of the year (every unit and kind), by kind, unit and month. Throws DataError.
std::vector<PensionRecord> pensionRecords(const QSqlDatabase& db, int person, const QString& year);

// Stores a record typed in the records window: a new row when `before` is empty, otherwise the row
// `before` identifies takes the new values. One transaction; throws DataError.
void storePensionRecord(const QSqlDatabase& db, const std::optional<PensionRecord>& before, const PensionRecord& record);

// ---- the yearly records from the stored payrolls ------------------------------------------------
//
// The records are typed by hand, so after a month is stored they stay empty and the yearly sheet
// and the notice form print zeros. They can be filled from the stored monthly payroll (kind '1'):
// per person, unit and month, MEM := EMKESM (employee contribution with its surcharge), DEV :=
// EMKESD (employer contribution), ARTIS := ARTIS (the promotion increase), BORC := HIZBOR (the
// service-debt instalment) and CEZA := PCEZA (the fine the transfer file reports), each the sum of
// the person's stored rows of that unit and month. ITAS (a correction) has no stored source and is
// kept. Records are of kind '1', as the records window stores them.

// What filling does to one record (person, unit, month).
enum class RecordFill {
    New,      // no record: one is added
    Empty,    // the record is there with zero or empty amounts: it is filled
    Same,     // the record already holds the stored amounts: nothing to do
    Differs,  // the record holds other, non-zero amounts (typed by hand): kept unless overwriting
};

struct PensionRecordFill {
    int PKAYNO = 0;
    int BKOD = 0;
    int AY = 0;
    QString ADSOY;
    QString BIRIM;
    PensionRecord stored;                   // the amounts from the stored payroll
    std::optional<PensionRecord> existing;  // the record as it is (several rows of the key summed)
    int existingRows = 0;
    RecordFill action = RecordFill::New;
};

struct PensionRecordPlan {
    QString year;
    std::optional<int> month;
    std::vector<int> storedMonths;  // months of the scope with a stored monthly payroll
    std::vector<PensionRecordFill> records;  // by month, unit and person; records with nothing stored and nothing typed are left out
    int count(RecordFill action) const;
    // Records that filling would add or fill (New + Empty).
    int missing() const { return count(RecordFill::New) + count(RecordFill::Empty); }
};

// What filling the records of `year` (or of one month) from the stored payrolls would do. Throws
// DataError.
PensionRecordPlan planPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month);

// Fills the records in one transaction: new and empty records always, records typed with other
// amounts only when `overwrite`. The plan is made again inside the transaction, so what is
// written is what the database held at that moment. Returns that plan; its records of kind New and
// Empty (and Differs when overwriting) were written. Throws DataError (nothing is changed then).
PensionRecordPlan fillPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month,
                                     bool overwrite);

// How many records a fill writes for `plan`.
int recordsWritten(const PensionRecordPlan& plan, bool overwrite);

// ---- the notice form and the sheets' header values ----------------------------------------------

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

// The sums of the unit's records and stored health deductions of the month (every payroll kind);
// with no unit, the sums of every unit. Throws DataError.
NoticeSums noticeSums(const QSqlDatabase& db, const QString& year, int month, std::optional<int> unit);

// The institution's province and district names (PTANIM with IL and ILCE); `found` false when the
// institution has no row.
struct InstitutionPlace {
    bool found = false;
    QString province, district;
};
InstitutionPlace institutionPlace(const QSqlDatabase& db);

// The signatories of a unit of this program: paymaster (MAS), preparer (TAS) and accounting
// officer with title (SAS, SUN). Empty when the unit is not there.
struct UnitSignatories {
    QString MAS, TAS, SAS, SUN;
};
UnitSignatories unitSignatories(const QSqlDatabase& db, int unit);

// ---- unit merging (EKBIR) -----------------------------------------------------------------------

// The units the merge window offers (every civil-servant unit except `unit` and the units already
// merged into some unit), by code; the units merged into `unit`, by code; and the changes, each
// one transaction. Throw DataError.
std::vector<PensionUnit> mergeCandidates(const QSqlDatabase& db, int unit);
std::vector<PensionUnit> mergedUnits(const QSqlDatabase& db, int unit);
void addMergedUnit(const QSqlDatabase& db, int unit, int merged);
void removeMergedUnit(const QSqlDatabase& db, int unit, int merged);

}  // namespace bordro::data
