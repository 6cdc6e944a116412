// The archive of stored payrolls: the stored rows of a year by kind, month, unit and person;
// deleting a stored month of a unit; one person's stored rows of a year; a person's tax and
// contribution bases of a year with their correction and the entry of base-only rows; the monthly
// totals of a year for the chart.
#pragma once

#include "core/currency.h"
#include "data/cards.h"
#include "data/storedmonths.h"
#include "data/storedrowkey.h"

#include <QChar>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bordro::data {

// The payroll kinds the archive lists, in list order: '1'..'7' and '8', the inflation difference.
inline constexpr char kArchiveKinds[] = "12345678";

// What the archive list shows: the rows of one year and payroll kind, of one month, unit or person
// when given.
struct ArchiveFilter {
    int year = 0;
    QChar kind = u'1';
    std::optional<int> month;   // 1..12; empty: every month
    std::optional<int> unit;    // BKOD; empty: every unit
    std::optional<int> person;  // PKAYNO; empty: every person
};

// The archive list. Every column of MEMMAAS under its own name and the snapshot's and registry's
// columns as readStoredRows gives them (UKOD .. GSSTUR, AADI, ASOYADI, AEMSN, SADI, SSOYADI, SEMSNO,
// PERTUR, DURUM), and TGVMAT: the person's income-tax bases (VERMAT) of the row's year up to and
// including the row's month over every kind and unit, read for the whole list in one grouped
// statement. Ordered by TUR, AY, BKOD, PKOD, PKAYNO. A row without a snapshot has the snapshot's
// columns NULL; a snapshot written twice under one key lists its row once. Throws DataError.
StoredRows readArchiveRows(const QSqlDatabase& db, const ArchiveFilter& filter);
// The statements readArchiveRows runs for `filter` (the rows with the registry and the card, the
// snapshots, the grouped bases), for checking their plans.
QStringList archiveListStatements(const ArchiveFilter& filter);

// The units of the archive's unit list (BIRIM, TUR 'M'), ordered by name; without the passive
// ones (AKTIF 'P'; an empty AKTIF is not passive) unless `withPassive`.
struct ArchiveUnit {
    int BKOD = 0;
    QString BIRIM;
};
std::vector<ArchiveUnit> readArchiveUnits(const QSqlDatabase& db, bool withPassive);

// The persons with stored rows in the unit (every unit when empty): each person once, by name
// ("ADI SOYADI"), then PKAYNO. The list hands the person's number on, so that two persons of the
// same name stay apart.
struct ArchivePerson {
    int PKAYNO = 0;
    QString ADSOY;
};
std::vector<ArchivePerson> readArchivePersons(const QSqlDatabase& db, std::optional<int> unit);
// The statements readArchivePersons runs for `unit` (for a unit: the next stored year, and the
// persons of the unit in one year), for checking their plans.
QStringList archivePersonsStatements(std::optional<int> unit);

// --- Deleting a stored month ---

// One stored month of one unit and payroll kind.
struct ArchiveMonth {
    int year = 0;
    QChar kind = u'1';
    int month = 0;  // 1..12
    int unit = 0;   // BKOD
};

// The number of MEMMAAS rows of the unit and kind in the month after `month` (0 after December):
// rows there mean the month is not the last stored one.
int followingMonthRows(const QSqlDatabase& db, const ArchiveMonth& month);

struct DeletedMonth {
    int payrollRows = 0;   // MEMMAAS
    int snapshotRows = 0;  // MEMARSIV
    int pensionRows = 0;   // EMKES
};

// Deletes the month's MEMMAAS, MEMARSIV and EMKES rows of the unit, kind, year and month and writes
// the audit row (section "ARŞİV", kind 'S', "YIL:<y> AY:<m> TUR:<k> Birim Kodu:<b> Silinen:<n>")
// in one transaction: all of it or nothing. The audit row is written whatever the institution's
// audit setting: the deletion of a stored month always leaves a trace. The unit's BIRIM row is
// taken as the store's lock first, so that a deletion never interleaves with a store of the unit.
// Refuses a year outside 1..9999, a month outside 1..12 or a kind outside kArchiveKinds with
// "DİKKAT! Silinecek bordronun yılını, türünü ve ayını seçiniz.". Throws DataError; nothing
// changed then.
DeletedMonth deleteArchiveMonth(const QSqlDatabase& db, const ArchiveMonth& month, const AuditStamp& stamp);

// --- One person's year ---

// A person of a unit's cards for the person block of the past-months window: SICIL joined with the
// unit's cards (MEMBORBIL) and the card's title (UNTAN), ordered by PKOD.
struct UnitPerson {
    int PKAYNO = 0;
    int PKOD = 0;
    QString ADI, SOYADI, EMSNO, UNVAN;
};
std::vector<UnitPerson> readUnitPersons(const QSqlDatabase& db, int unit);

struct PersonYearQuery {
    int person = 0;                // PKAYNO
    int year = 0;
    std::optional<int> unit;       // BKOD; empty: every unit (after a person search)
    std::optional<int> fromMonth;  // the first month shown; empty: every month
};

// The person's stored rows of the year: AY, TUR, BKOD, DER, KAD, EMSNO, GOS, EGOS, RAPOR, AYTUT,
// EGOSTUT, TABAY, KIDAY, YANOD, OZHIZTAZ, ICRA, KIRA, ARTIS, HIZBOR, VERMAT, OZELKES, MAAS, KAZ1..KAZ6,
// AILEYRD, COCYRD, VIADE, GELTOP, KESTOP (EMSNO the registry's, else the snapshot's), ordered by AY,
// TUR, BKOD. Throws DataError.
StoredRows readPersonYear(const QSqlDatabase& db, const PersonYearQuery& query);
// The statement readPersonYear runs, for checking its plan.
QString personYearStatementText(const PersonYearQuery& query);

// --- Tax and contribution bases ---

// One stored row of the person's year as the bases window shows it.
struct TaxBaseRow {
    StoredRowKey key;  // PKAYNO, AY, TUR, YIL, BKOD
    int PKOD = 0;
    Currency VERMAT, VERMAT1, GELVER, EMKESD, EMKESM, DAMVER, DVMAT, EKMAT;
    double VEROR = 0;  // as stored (a fraction: 0.15 for 15 %)
};
// The person's rows of the year over every kind and unit, ordered by AY, TUR, BKOD.
std::vector<TaxBaseRow> readTaxBases(const QSqlDatabase& db, int person, int year);

// Writes the corrected income-tax base VERMAT and minimum-wage base VERMAT1 into the stored row and
// the audit row (section "MATRAH", kind 'D', the key and both bases before and after) in one
// transaction. Throws DataError when the row is gone ("DİKKAT! Bordro kaydı bulunamadı.") or the
// key names several rows ("DİKKAT! Bu ay ve tür için birden çok bordro kaydı var; matrah
// düzeltilemedi."); nothing changed then.
void correctTaxBase(const QSqlDatabase& db, const StoredRowKey& key, Currency VERMAT, Currency VERMAT1,
                    const AuditStamp& stamp);

// A base-only row ("Ekle"): kind '1' "Maaş", '2' "Fark", '3' "İkramiye", '4' "Mesai".
struct NewTaxBase {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    int year = 0;
    QChar kind = u'1';
    int month = 0;  // 1..12
    Currency VERMAT, VERMAT1;
};
// Appends the MEMMAAS row carrying only the key and the two bases, with the audit row (section
// "MATRAH", kind 'Y'), in one transaction. Refuses (DataError, nothing written) a month outside
// 1..12 with "Dikkat! Ay bilgisini giriniz..", a kind outside '1'..'4' with "Dikkat! Matrah türünü
// seçiniz..", a year outside 1..9999 with "Dikkat! Yıl bilgisini giriniz..", and a row that exists
// for the same person, unit, year, kind and month with "Dikkat! Bu bilgi mevcuttur, mükerrer kayıt
// yapamazsınız..". The unit's BIRIM row is taken as a lock before the check, so that two
// workstations entering the same row at once cannot both pass it.
void addTaxBase(const QSqlDatabase& db, const NewTaxBase& base, const AuditStamp& stamp);

// --- The year at a glance ---

struct MonthTotals {
    int month = 0;    // 1..12
    int persons = 0;  // distinct PKAYNO of the rows with a payroll (a base-only row has no GELTOP)
    Currency GELTOP, KESTOP, NET;  // NET: MAAS − ACIKKES
};
struct YearTotalsQuery {
    int year = 0;
    std::optional<QChar> kind;  // empty: every kind
    std::optional<int> unit;    // empty: every unit
    std::optional<int> person;  // empty: every person
};
// Twelve entries, months 1..12 in order, zero for a month without rows; one grouped statement.
std::vector<MonthTotals> readYearTotals(const QSqlDatabase& db, const YearTotalsQuery& query);
// The statement readYearTotals runs, for checking its plan.
QString yearTotalsStatementText(const YearTotalsQuery& query);

}  // namespace bordro::data
