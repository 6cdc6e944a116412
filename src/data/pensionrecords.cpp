/*
 * Reads, plans and writes the yearly pension-contribution records (EMKES), and reads the values
 * the notice form and sheets print beside them. Filling goes through makePlan, which joins the
 * summed stored payroll rows (MEMMAAS, kind '1') with the existing EMKES rows of the same month,
 * unit and person. It then classifies each key as New, Empty, Same or Differs. planPensionRecords
 * only reports that plan. fillPensionRecords builds it again inside its transaction and, for each
 * record that `written` accepts, deletes the key's rows and inserts one row. The remaining
 * functions are single queries or single-statement transactions on EMKES, BIRIM, PTANIM and EKBIR.
 */
#include "data/pensionrecords.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace bordro::data {
namespace {

// The query is taken by value and read to its end; each row becomes a code and name pair in the
// query's order.
std::vector<PensionUnit> readUnits(QSqlQuery q) {
    std::vector<PensionUnit> units;
    const NamedRow row(q);
    while (q.next()) units.push_back({row.integer("BKOD"), row.text("BIRIM")});
    return units;
}

// Copies one EMKES row's key and its six amounts; the caller must already have moved the query
// onto a row.
PensionRecord readRecord(const NamedRow& row) {
    PensionRecord r;
    r.PKAYNO = row.integer("PKAYNO");
    r.BKOD = row.integer("BKOD");
    r.TUR = row.text("TUR");
    r.YIL = row.text("YIL");
    r.AY = row.integer("AY");
    r.MEM = row.amount("MEM");
    r.DEV = row.amount("DEV");
    r.ARTIS = row.amount("ARTIS");
    r.BORC = row.amount("BORC");
    r.ITAS = row.amount("ITAS");
    r.CEZA = row.amount("CEZA");
    return r;
}

}  // namespace

// The LEFT JOINs keep cards that have no registry or title row; the fields from those tables then
// read as empty.
std::vector<YearlyPerson> yearlyPersons(const QSqlDatabase& db, int unit) {
    QSqlQuery q = execSql(db,
                          "SELECT B.PKAYNO,B.BKOD,B.PKOD,S.ADI,S.SOYADI,S.EMSNO,U.UNVAN,B.EGOS,B.MDER,B.MKAD,"
                          "S.OGRDUR,S.TERTAR,S.FHAY,S.FHGUN,S.FHTUT,S.IHAY,S.IHGUN,S.IHTUT,B.KIDEM FROM MEMBORBIL B "
                          "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                          "LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
                          "WHERE B.BKOD=:BK ORDER BY B.PKOD,B.PKAYNO",
                          {unit});
    const NamedRow row(q);
    std::vector<YearlyPerson> persons;
    while (q.next()) {
        YearlyPerson p;
        p.PKAYNO = row.integer("PKAYNO");
        p.BKOD = row.integer("BKOD");
        p.PKOD = row.integer("PKOD");
        p.ADI = row.text("ADI");
        p.SOYADI = row.text("SOYADI");
        p.EMSNO = row.text("EMSNO");
        p.UNVAN = row.text("UNVAN");
        p.EGOS = row.text("EGOS");
        p.MDER = row.text("MDER");
        p.MKAD = row.text("MKAD");
        p.OGRDUR = row.text("OGRDUR");
        p.TERTAR = row.date("TERTAR");
        p.FHAY = row.text("FHAY");
        p.FHGUN = row.text("FHGUN");
        p.FHTUT = row.amount("FHTUT");
        p.IHAY = row.text("IHAY");
        p.IHGUN = row.text("IHGUN");
        p.IHTUT = row.amount("IHTUT");
        p.KIDEM = row.text("KIDEM");
        persons.push_back(p);
    }
    return persons;
}

// Covers every kind and unit of the person in the year, not only kind '1'.
std::vector<PensionRecord> pensionRecords(const QSqlDatabase& db, int person, const QString& year) {
    QSqlQuery q = execSql(db,
                          "SELECT PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA FROM EMKES "
                          "WHERE PKAYNO=:PK AND YIL=:YL ORDER BY TUR,BKOD,AY",
                          {person, year});
    const NamedRow row(q);
    std::vector<PensionRecord> records;
    while (q.next()) records.push_back(readRecord(row));
    return records;
}

// The update locates the row by `before`'s key but writes AY from `record`: a record typed as
// month 3 and changed to 4 moves to month 4. PKAYNO, BKOD, TUR and YIL of `record` are written
// only on insert.
void storePensionRecord(const QSqlDatabase& db, const std::optional<PensionRecord>& before, const PensionRecord& r) {
    Transaction transaction(db);
    const QVariantList values{r.AY,         toDatabase(r.MEM),  toDatabase(r.DEV),  toDatabase(r.ARTIS),
                              toDatabase(r.BORC), toDatabase(r.ITAS), toDatabase(r.CEZA)};
    if (before) {
        QVariantList binds = values;
        // The old key is appended after the seven values, matching the placeholder order of the
        // UPDATE.
        binds << before->PKAYNO << before->BKOD << before->TUR << before->YIL << before->AY;
        execSql(db,
                "UPDATE EMKES SET AY=:AY,MEM=:MEM,DEV=:DEV,ARTIS=:ART,BORC=:BOR,ITAS=:ITA,CEZA=:CEZ "
                "WHERE PKAYNO=:PK AND BKOD=:BK AND TUR=:TR AND YIL=:YL AND AY=:OA",
                binds);
    } else {
        // The four key values come first, then the seven values, in the INSERT's column order.
        QVariantList binds{r.PKAYNO, r.BKOD, r.TUR, r.YIL};
        binds << values;
        execSql(db,
                "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA) "
                "VALUES (:PK,:BK,:TR,:YL,:AY,:MEM,:DEV,:ART,:BOR,:ITA,:CEZ)",
                binds);
    }
    transaction.commit();
}

// A linear count over the plan's records.
int PensionRecordPlan::count(RecordFill action) const {
    int n = 0;
    for (const PensionRecordFill& r : records)
        if (r.action == action) ++n;
    return n;
}

namespace {

using RecordKey = std::tuple<int, int, int>;  // AY, BKOD, PKAYNO

// The five amounts filling writes.
bool sameFilledAmounts(const PensionRecord& a, const PensionRecord& b) {
    // ITAS is left out because filling never writes it; a record that differs only in ITAS still
    // counts as the same.
    return a.MEM == b.MEM && a.DEV == b.DEV && a.ARTIS == b.ARTIS && a.BORC == b.BORC && a.CEZA == b.CEZA;
}

// Compares against a default record, so a record whose five filled amounts are all zero counts as
// empty even when ITAS holds a value.
bool filledAmountsZero(const PensionRecord& r) { return sameFilledAmounts(r, PensionRecord{}); }

// With no month the result is empty and the whole year is read; with month 4 and column "M.AY" it
// appends " AND M.AY=:AY".
QString monthCondition(std::optional<int> month, const char* column) {
    return month ? QStringLiteral(" AND %1=:AY").arg(QLatin1String(column)) : QString();
}

PensionRecordPlan makePlan(const QSqlDatabase& db, const QString& year, std::optional<int> month) {
    PensionRecordPlan plan;
    plan.year = year;
    plan.month = month;
    // The year is bound first and the month second; both queries below use this one list, with :YL
    // before :AY.
    QVariantList binds{year};
    if (month) binds << *month;

    // The map's key starts with AY, so iteration runs by month, then unit, then person; this gives
    // the plan's record order and lets storedMonths be deduplicated by comparing neighbours.
    std::map<RecordKey, PensionRecordFill> records;
    QSqlQuery stored = execSql(db,
                               "SELECT M.AY,M.BKOD,M.PKAYNO,MAX(S.ADI||' '||S.SOYADI) ADSOY,SUM(M.EMKESM) EMKESM,"
                               "SUM(M.EMKESD) EMKESD,SUM(M.ARTIS) ARTIS,SUM(M.HIZBOR) HIZBOR,SUM(M.PCEZA) PCEZA,"
                               "MAX(B.BIRIM) BIRIM FROM MEMMAAS M "
                               "LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
                               "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') "
                               "WHERE M.TUR='1' AND M.YIL=:YL" + monthCondition(month, "M.AY") +
                                   " GROUP BY M.AY,M.BKOD,M.PKAYNO",
                               binds);
    const NamedRow storedRow(stored);
    while (stored.next()) {
        PensionRecordFill r;
        r.AY = storedRow.integer("AY");
        r.BKOD = storedRow.integer("BKOD");
        r.PKAYNO = storedRow.integer("PKAYNO");
        r.ADSOY = storedRow.text("ADSOY");
        r.BIRIM = storedRow.text("BIRIM");
        r.stored.PKAYNO = r.PKAYNO;
        r.stored.BKOD = r.BKOD;
        r.stored.TUR = QStringLiteral("1");
        r.stored.YIL = year;
        r.stored.AY = r.AY;
        r.stored.MEM = storedRow.amount("EMKESM");
        r.stored.DEV = storedRow.amount("EMKESD");
        r.stored.ARTIS = storedRow.amount("ARTIS");
        r.stored.BORC = storedRow.amount("HIZBOR");
        r.stored.CEZA = storedRow.amount("PCEZA");
        // GROUP BY gives one row per (AY, BKOD, PKAYNO), so every emplace inserts a new key.
        records.emplace(RecordKey{r.AY, r.BKOD, r.PKAYNO}, r);
    }

    QSqlQuery existing = execSql(db,
                                 "SELECT AY,BKOD,PKAYNO,MEM,DEV,ARTIS,BORC,ITAS,CEZA FROM EMKES "
                                 "WHERE TUR='1' AND YIL=:YL" + monthCondition(month, "AY"),
                                 binds);
    const NamedRow existingRow(existing);
    while (existing.next()) {
        const RecordKey key{existingRow.integer("AY"), existingRow.integer("BKOD"), existingRow.integer("PKAYNO")};
        auto found = records.find(key);
        if (found == records.end()) continue;  // no stored payroll for it: filling leaves it alone
        PensionRecordFill& r = found->second;
        // The first EMKES row of a key creates the sum with the key fields (TUR keeps its default
        // "1"); later rows of the same key add to it.
        if (!r.existing) {
            PensionRecord sum;
            sum.PKAYNO = r.PKAYNO;
            sum.BKOD = r.BKOD;
            sum.YIL = year;
            sum.AY = r.AY;
            r.existing = sum;
        }
        // The row count is kept so that a key typed twice is not reported as Same, even when its
        // sums match.
        ++r.existingRows;
        r.existing->MEM += existingRow.amount("MEM");
        r.existing->DEV += existingRow.amount("DEV");
        r.existing->ARTIS += existingRow.amount("ARTIS");
        r.existing->BORC += existingRow.amount("BORC");
        r.existing->ITAS += existingRow.amount("ITAS");
        r.existing->CEZA += existingRow.amount("CEZA");
    }

    for (auto& [key, r] : records) {
        // Months arrive in ascending order, so appending only when the month changes gives each
        // month once: keys in months 1, 1, 3 give {1, 3}.
        if (plan.storedMonths.empty() || plan.storedMonths.back() != r.AY) plan.storedMonths.push_back(r.AY);
        // The order of the tests decides the action. With no EMKES row the action is New. All five
        // sums zero gives Empty. Exactly one row with equal amounts gives Same. Anything else
        // gives Differs. For example, two rows with MEM 100 each against a stored MEM of 200 are
        // Differs, because existingRows is 2.
        if (!r.existing) r.action = RecordFill::New;
        else if (filledAmountsZero(*r.existing)) r.action = RecordFill::Empty;
        else if (r.existingRows == 1 && sameFilledAmounts(*r.existing, r.stored)) r.action = RecordFill::Same;
        else r.action = RecordFill::Differs;
        // Nothing stored and nothing typed (a person insured elsewhere than the pension fund, a
        // month without contributions): no record is needed.
        if (filledAmountsZero(r.stored) && (r.action == RecordFill::New || r.action == RecordFill::Empty)) continue;
        // Only the records kept by the test above enter the plan, so missing() and recordsWritten
        // count only these.
        plan.records.push_back(r);
    }
    return plan;
}

// Same records are never written; Differs records are written only when overwriting.
bool written(const PensionRecordFill& r, bool overwrite) {
    return r.action == RecordFill::New || r.action == RecordFill::Empty || (overwrite && r.action == RecordFill::Differs);
}

// Binds by position into a statement prepared once and reused for every record; a failed exec
// throws DataError with the driver's text, so the caller's commit is never reached.
void run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DataError(QStringLiteral("DİKKAT! Emekli kesenek kayıtları yazılamadı."), q.lastError().text());
}

}  // namespace

// Reads only; no transaction is opened.
PensionRecordPlan planPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month) {
    return makePlan(db, year, month);
}

// Applies the same `written` test that fillPensionRecords uses, so the count matches what a fill
// of this plan writes.
int recordsWritten(const PensionRecordPlan& plan, bool overwrite) {
    int n = 0;
    for (const PensionRecordFill& r : plan.records)
        if (written(r, overwrite)) ++n;
    return n;
}

PensionRecordPlan fillPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month,
                                     bool overwrite) {
    Transaction transaction(db);
    PensionRecordPlan plan = makePlan(db, year, month);
    // Both statements are prepared once before the loop, and run executes them for each record.
    QSqlQuery remove(db), insert(db);
    remove.prepare("DELETE FROM EMKES WHERE PKAYNO=:PK AND BKOD=:BK AND TUR='1' AND YIL=:YL AND AY=:AY");
    insert.prepare("INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA) "
                   "VALUES (:PK,:BK,'1',:YL,:AY,:MEM,:DEV,:ART,:BOR,:ITA,:CEZ)");
    for (const PensionRecordFill& r : plan.records) {
        if (!written(r, overwrite)) continue;
        // The key's rows (several when a month was typed twice) become one record that keeps
        // their correction amount.
        const Currency correction = r.existing ? r.existing->ITAS : Currency{};
        // Deletes every row of the key before the single insert. For example, two rows with ITAS 5
        // and 7 become one row with ITAS 12, because existing->ITAS is their sum. New records have
        // no rows to delete.
        if (r.existing) run(remove, {r.PKAYNO, r.BKOD, year, r.AY});
        run(insert, {r.PKAYNO, r.BKOD, year, r.AY, toDatabase(r.stored.MEM), toDatabase(r.stored.DEV),
                     toDatabase(r.stored.ARTIS), toDatabase(r.stored.BORC), toDatabase(correction),
                     toDatabase(r.stored.CEZA)});
    }
    // Committed once after all records, so a DataError from any record leaves every delete and
    // insert uncommitted.
    transaction.commit();
    return plan;
}

// ART25 is never assigned and stays at its default.
NoticeSums noticeSums(const QSqlDatabase& db, const QString& year, int month, std::optional<int> unit) {
    NoticeSums s;
    // Without a unit the condition is empty and every unit is summed; the same condition and binds
    // also serve the health-deduction query.
    const QString unitCondition = unit ? QStringLiteral(" AND BKOD=:BK") : QString();
    QVariantList binds{year, month};
    if (unit) binds << *unit;
    QSqlQuery q = execSql(db,
                          "SELECT SUM(MEM) MEM,SUM(DEV) DEV,SUM(ARTIS) ART,SUM(BORC) BOR FROM EMKES "
                          "WHERE YIL=:YL AND AY=:A" + unitCondition,
                          binds);
    const NamedRow row(q);
    // The sums are read without a TUR filter, so every payroll kind of the month is included.
    if (q.next()) {
        s.MEM = row.amount("MEM");
        s.ART100 = row.amount("ART");
        // KURUM adds the employer contribution and the increase: DEV 300 and ARTIS 50 give 350.
        s.KURUM = row.amount("DEV") + s.ART100;
        s.BORC = row.amount("BOR");
    }
    // The health deduction comes from the stored payroll (MEMMAAS), not from EMKES, and is
    // converted from a double.
    s.TEDAVI = amountFromDouble(scalar(db, "SELECT SUM(DVVIADE) KES FROM MEMMAAS WHERE YIL=:YL AND AY=:A" + unitCondition, binds));
    return s;
}

InstitutionPlace institutionPlace(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT I.ILADI,L.ILCE FROM PTANIM T LEFT JOIN IL I ON(I.ILKOD=T.ILKOD) "
                              "LEFT JOIN ILCE L ON(L.ILCEKOD=T.ILCEKOD)");
    const NamedRow row(q);
    InstitutionPlace place;
    // Only the first PTANIM row is read; with none, `found` stays false and both names stay empty.
    if (!q.next()) return place;
    place.found = true;
    place.province = row.text("ILADI");
    place.district = row.text("ILCE");
    return place;
}

UnitSignatories unitSignatories(const QSqlDatabase& db, int unit) {
    QSqlQuery q = execSql(db, "SELECT MAS,TAS,SAS,SUN FROM BIRIM WHERE BKOD=:BK AND TUR='M'", {unit});
    const NamedRow row(q);
    UnitSignatories s;
    // An unknown unit or kind gives four empty strings.
    if (!q.next()) return s;
    s.MAS = row.text("MAS");
    s.TAS = row.text("TAS");
    s.SAS = row.text("SAS");
    s.SUN = row.text("SUN");
    return s;
}

// Any unit already listed as KURKOD2 in EKBIR, under any unit, is left out.
std::vector<PensionUnit> mergeCandidates(const QSqlDatabase& db, int unit) {
    return readUnits(execSql(db,
                             "SELECT BKOD,BIRIM FROM BIRIM WHERE TUR='M' AND BKOD<>:BK "
                             "AND BKOD NOT IN (SELECT KURKOD2 FROM EKBIR) ORDER BY BKOD",
                             {unit}));
}

// The name comes from a subquery, so a merged code without a BIRIM row of kind 'M' is still
// listed.
std::vector<PensionUnit> mergedUnits(const QSqlDatabase& db, int unit) {
    return readUnits(execSql(db,
                             "SELECT E.KURKOD2 BKOD,(SELECT FIRST 1 B.BIRIM FROM BIRIM B WHERE B.BKOD=E.KURKOD2 "
                             "AND B.TUR='M') BIRIM FROM EKBIR E WHERE E.KURKOD1=:BK ORDER BY E.KURKOD2",
                             {unit}));
}

// One INSERT in its own transaction.
void addMergedUnit(const QSqlDatabase& db, int unit, int merged) {
    Transaction transaction(db);
    execSql(db, "INSERT INTO EKBIR (KURKOD1,KURKOD2) VALUES (:K1,:K2)", {unit, merged});
    transaction.commit();
}

// One DELETE of the exact pair, in its own transaction.
void removeMergedUnit(const QSqlDatabase& db, int unit, int merged) {
    Transaction transaction(db);
    execSql(db, "DELETE FROM EKBIR WHERE KURKOD1=:K1 AND KURKOD2=:K2", {unit, merged});
    transaction.commit();
}

}  // namespace bordro::data
