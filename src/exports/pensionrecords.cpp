#include "exports/pensionrecords.h"

#include "core/period.h"
#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

namespace bordro::exports {
namespace {

using data::amountFromDouble;
using data::execSql;
using data::toDatabase;

QString stored(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

std::vector<PensionUnit> readUnits(QSqlQuery q) {
    std::vector<PensionUnit> units;
    while (q.next()) units.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return units;
}

}  // namespace

std::vector<PensionUnit> pensionUnits(const QSqlDatabase& db) {
    return readUnits(execSql(db, "SELECT BKOD,BIRIM FROM BIRIM WHERE TUR='M' AND AKTIF<>'P' ORDER BY BIRIM,BKOD"));
}

std::vector<YearlyPerson> yearlyPersons(const QSqlDatabase& db, int unit) {
    QSqlQuery q = execSql(db,
                          "SELECT B.PKAYNO,B.BKOD,B.PKOD,S.ADI,S.SOYADI,S.EMSNO,U.UNVAN,B.EGOS,B.MDER,B.MKAD,"
                          "S.OGRDUR,S.TERTAR,S.FHAY,S.FHGUN,S.FHTUT,S.IHAY,S.IHGUN,S.IHTUT,B.KIDEM FROM MEMBORBIL B "
                          "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                          "LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
                          "WHERE B.BKOD=:BK ORDER BY B.PKOD,B.PKAYNO",
                          {unit});
    std::vector<YearlyPerson> persons;
    while (q.next()) {
        YearlyPerson p;
        p.PKAYNO = q.value(0).toInt();
        p.BKOD = q.value(1).toInt();
        p.PKOD = q.value(2).toInt();
        p.ADI = stored(q.value(3));
        p.SOYADI = stored(q.value(4));
        p.EMSNO = stored(q.value(5));
        p.UNVAN = stored(q.value(6));
        p.EGOS = stored(q.value(7));
        p.MDER = stored(q.value(8));
        p.MKAD = stored(q.value(9));
        p.OGRDUR = stored(q.value(10));
        p.TERTAR = q.value(11).toDate();
        p.FHAY = stored(q.value(12));
        p.FHGUN = stored(q.value(13));
        p.FHTUT = amountFromDouble(q.value(14));
        p.IHAY = stored(q.value(15));
        p.IHGUN = stored(q.value(16));
        p.IHTUT = amountFromDouble(q.value(17));
        p.KIDEM = stored(q.value(18));
        persons.push_back(p);
    }
    return persons;
}

std::vector<PensionRecord> pensionRecords(const QSqlDatabase& db, int person, const QString& year) {
    QSqlQuery q = execSql(db,
                          "SELECT PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA FROM EMKES "
                          "WHERE PKAYNO=:PK AND YIL=:YL ORDER BY TUR,BKOD,AY",
                          {person, year});
    std::vector<PensionRecord> records;
    while (q.next()) {
        PensionRecord r;
        r.PKAYNO = q.value(0).toInt();
        r.BKOD = q.value(1).toInt();
        r.TUR = stored(q.value(2));
        r.YIL = stored(q.value(3));
        r.AY = q.value(4).toInt();
        r.MEM = amountFromDouble(q.value(5));
        r.DEV = amountFromDouble(q.value(6));
        r.ARTIS = amountFromDouble(q.value(7));
        r.BORC = amountFromDouble(q.value(8));
        r.ITAS = amountFromDouble(q.value(9));
        r.CEZA = amountFromDouble(q.value(10));
        records.push_back(r);
    }
    return records;
}

void storePensionRecord(const QSqlDatabase& db, const std::optional<PensionRecord>& before, const PensionRecord& r) {
    data::Transaction transaction(db);
    const QVariantList values{r.AY,         toDatabase(r.MEM),  toDatabase(r.DEV),  toDatabase(r.ARTIS),
                              toDatabase(r.BORC), toDatabase(r.ITAS), toDatabase(r.CEZA)};
    if (before) {
        QVariantList binds = values;
        binds << before->PKAYNO << before->BKOD << before->TUR << before->YIL << before->AY;
        execSql(db,
                "UPDATE EMKES SET AY=:AY,MEM=:MEM,DEV=:DEV,ARTIS=:ART,BORC=:BOR,ITAS=:ITA,CEZA=:CEZ "
                "WHERE PKAYNO=:PK AND BKOD=:BK AND TUR=:TR AND YIL=:YL AND AY=:OA",
                binds);
    } else {
        QVariantList binds{r.PKAYNO, r.BKOD, r.TUR, r.YIL};
        binds << values;
        execSql(db,
                "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA) "
                "VALUES (:PK,:BK,:TR,:YL,:AY,:MEM,:DEV,:ART,:BOR,:ITA,:CEZ)",
                binds);
    }
    transaction.commit();
}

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
    return a.MEM == b.MEM && a.DEV == b.DEV && a.ARTIS == b.ARTIS && a.BORC == b.BORC && a.CEZA == b.CEZA;
}

bool filledAmountsZero(const PensionRecord& r) { return sameFilledAmounts(r, PensionRecord{}); }

QString monthCondition(std::optional<int> month, const char* column) {
    return month ? QStringLiteral(" AND %1=:AY").arg(QLatin1String(column)) : QString();
}

PensionRecordPlan makePlan(const QSqlDatabase& db, const QString& year, std::optional<int> month) {
    PensionRecordPlan plan;
    plan.year = year;
    plan.month = month;
    QVariantList binds{year};
    if (month) binds << *month;

    std::map<RecordKey, PensionRecordFill> records;
    QSqlQuery stored = execSql(db,
                               "SELECT M.AY,M.BKOD,M.PKAYNO,MAX(S.ADI||' '||S.SOYADI),SUM(M.EMKESM),SUM(M.EMKESD),"
                               "SUM(M.ARTIS),SUM(M.HIZBOR),SUM(M.PCEZA),MAX(B.BIRIM) FROM MEMMAAS M "
                               "LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
                               "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') "
                               "WHERE M.TUR='1' AND M.YIL=:YL" + monthCondition(month, "M.AY") +
                                   " GROUP BY M.AY,M.BKOD,M.PKAYNO",
                               binds);
    while (stored.next()) {
        PensionRecordFill r;
        r.AY = stored.value(0).toInt();
        r.BKOD = stored.value(1).toInt();
        r.PKAYNO = stored.value(2).toInt();
        r.ADSOY = stored.value(3).toString().trimmed();
        r.BIRIM = stored.value(9).toString().trimmed();
        r.stored.PKAYNO = r.PKAYNO;
        r.stored.BKOD = r.BKOD;
        r.stored.TUR = QStringLiteral("1");
        r.stored.YIL = year;
        r.stored.AY = r.AY;
        r.stored.MEM = amountFromDouble(stored.value(4));
        r.stored.DEV = amountFromDouble(stored.value(5));
        r.stored.ARTIS = amountFromDouble(stored.value(6));
        r.stored.BORC = amountFromDouble(stored.value(7));
        r.stored.CEZA = amountFromDouble(stored.value(8));
        records.emplace(RecordKey{r.AY, r.BKOD, r.PKAYNO}, r);
    }

    QSqlQuery existing = execSql(db,
                                 "SELECT AY,BKOD,PKAYNO,MEM,DEV,ARTIS,BORC,ITAS,CEZA FROM EMKES "
                                 "WHERE TUR='1' AND YIL=:YL" + monthCondition(month, "AY"),
                                 binds);
    while (existing.next()) {
        const RecordKey key{existing.value(0).toInt(), existing.value(1).toInt(), existing.value(2).toInt()};
        auto found = records.find(key);
        if (found == records.end()) continue;  // no stored payroll for it: filling leaves it alone
        PensionRecordFill& r = found->second;
        if (!r.existing) {
            PensionRecord sum;
            sum.PKAYNO = r.PKAYNO;
            sum.BKOD = r.BKOD;
            sum.YIL = year;
            sum.AY = r.AY;
            r.existing = sum;
        }
        ++r.existingRows;
        r.existing->MEM += amountFromDouble(existing.value(3));
        r.existing->DEV += amountFromDouble(existing.value(4));
        r.existing->ARTIS += amountFromDouble(existing.value(5));
        r.existing->BORC += amountFromDouble(existing.value(6));
        r.existing->ITAS += amountFromDouble(existing.value(7));
        r.existing->CEZA += amountFromDouble(existing.value(8));
    }

    for (auto& [key, r] : records) {
        if (plan.storedMonths.empty() || plan.storedMonths.back() != r.AY) plan.storedMonths.push_back(r.AY);
        if (!r.existing) r.action = RecordFill::New;
        else if (filledAmountsZero(*r.existing)) r.action = RecordFill::Empty;
        else if (r.existingRows == 1 && sameFilledAmounts(*r.existing, r.stored)) r.action = RecordFill::Same;
        else r.action = RecordFill::Differs;
        // Nothing stored and nothing typed (a person insured elsewhere than the pension fund, a
        // month without contributions): no record is needed.
        if (filledAmountsZero(r.stored) && (r.action == RecordFill::New || r.action == RecordFill::Empty)) continue;
        plan.records.push_back(r);
    }
    return plan;
}

bool written(const PensionRecordFill& r, bool overwrite) {
    return r.action == RecordFill::New || r.action == RecordFill::Empty || (overwrite && r.action == RecordFill::Differs);
}

void run(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec())
        throw data::DataError(QStringLiteral("DİKKAT! Emekli kesenek kayıtları yazılamadı."), q.lastError().text());
}

}  // namespace

PensionRecordPlan planPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month) {
    return makePlan(db, year, month);
}

int recordsWritten(const PensionRecordPlan& plan, bool overwrite) {
    int n = 0;
    for (const PensionRecordFill& r : plan.records)
        if (written(r, overwrite)) ++n;
    return n;
}

PensionRecordPlan fillPensionRecords(const QSqlDatabase& db, const QString& year, std::optional<int> month,
                                     bool overwrite) {
    data::Transaction transaction(db);
    PensionRecordPlan plan = makePlan(db, year, month);
    QSqlQuery remove(db), insert(db);
    remove.prepare("DELETE FROM EMKES WHERE PKAYNO=:PK AND BKOD=:BK AND TUR='1' AND YIL=:YL AND AY=:AY");
    insert.prepare("INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA) "
                   "VALUES (:PK,:BK,'1',:YL,:AY,:MEM,:DEV,:ART,:BOR,:ITA,:CEZ)");
    for (const PensionRecordFill& r : plan.records) {
        if (!written(r, overwrite)) continue;
        // The key's rows (several when a month was typed twice) become one record that keeps
        // their correction amount.
        const Currency correction = r.existing ? r.existing->ITAS : Currency{};
        if (r.existing) run(remove, {r.PKAYNO, r.BKOD, year, r.AY});
        run(insert, {r.PKAYNO, r.BKOD, year, r.AY, toDatabase(r.stored.MEM), toDatabase(r.stored.DEV),
                     toDatabase(r.stored.ARTIS), toDatabase(r.stored.BORC), toDatabase(correction),
                     toDatabase(r.stored.CEZA)});
    }
    transaction.commit();
    return plan;
}

namespace {

QString monthText(int month) {
    if (month < 1 || month > 12) return QString::number(month);
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

QString recordPlanScope(const PensionRecordPlan& plan) {
    if (plan.month) return monthText(*plan.month) + " " + plan.year;
    return plan.year + QStringLiteral(" yılı");
}

int monthsMissing(const PensionRecordPlan& plan) {
    std::vector<int> months;
    for (const PensionRecordFill& r : plan.records)
        if ((r.action == RecordFill::New || r.action == RecordFill::Empty) &&
            std::find(months.begin(), months.end(), r.AY) == months.end())
            months.push_back(r.AY);
    return int(months.size());
}

QString differingExamples(const PensionRecordPlan& plan, int limit) {
    QStringList examples;
    int differing = 0;
    for (const PensionRecordFill& r : plan.records) {
        if (r.action != RecordFill::Differs) continue;
        if (++differing <= limit) {
            QStringList parts{r.ADSOY, r.BIRIM, monthText(r.AY)};
            parts.removeAll(QString());
            examples << parts.join(' ');
        }
    }
    QString text = examples.join(", ");
    if (differing > limit) text += ", ...";
    return text;
}

std::vector<YearlySheetLine> yearlySheetLines(const QSqlDatabase& db, const std::vector<YearlyPerson>& persons,
                                              const QString& year) {
    std::vector<YearlySheetLine> lines;
    int sir = 0;
    for (const YearlyPerson& p : persons) {
        YearlySheetLine l;
        l.SIR = ++sir;
        l.PKAYNO = p.PKAYNO;
        l.EMSNO = p.EMSNO;
        l.AD = p.ADI;
        l.SOY = p.SOYADI;
        l.GOR = p.UNVAN;
        l.OGRDUR = p.OGRDUR;
        l.HYIL = p.KIDEM;
        l.YTAR = p.TERTAR.isValid() ? p.TERTAR.toString("dd.MM.yyyy") : QString();
        l.EMAY = QString();  // the card carries no pension-base salary
        l.DKEG = p.MDER + "/" + p.MKAD + " - " + p.EGOS;
        l.FHAY = p.FHAY;
        l.FHGUN = p.FHGUN;
        l.FHTUT = p.FHTUT;
        l.IHAY = p.IHAY;
        l.IHGUN = p.IHGUN;
        l.IHTUT = p.IHTUT;
        for (const PensionRecord& r : pensionRecords(db, p.PKAYNO, year)) {
            if (r.AY < 1 || r.AY > 12) continue;
            const auto m = std::size_t(r.AY - 1);
            l.MAY[m] = r.MEM + r.ARTIS;
            l.KAY[m] = r.DEV + r.ARTIS;
            l.HAY[m] = r.BORC;
        }
        lines.push_back(l);
    }
    return lines;
}

YearlySheetHeader yearlySheetHeader(const QSqlDatabase& db, const QString& year, int unit, const QString& unitName) {
    YearlySheetHeader h;
    h.year = year;
    h.unitName = unitName;
    QSqlQuery q = execSql(db, "SELECT I.ILADI,L.ILCE FROM PTANIM T LEFT JOIN IL I ON(I.ILKOD=T.ILKOD) "
                              "LEFT JOIN ILCE L ON(L.ILCEKOD=T.ILCEKOD)");
    if (q.next()) h.place = stored(q.value(0)) + "-" + stored(q.value(1));
    else h.place = QStringLiteral("-");
    QSqlQuery u = execSql(db, "SELECT MAS,TAS FROM BIRIM WHERE BKOD=:BK AND TUR='M'", {unit});
    if (u.next()) {
        h.paymaster = stored(u.value(0));
        h.preparer = stored(u.value(1));
    }
    return h;
}

NoticeSums noticeSums(const QSqlDatabase& db, const QString& year, int month, std::optional<int> unit) {
    NoticeSums s;
    const QString unitCondition = unit ? QStringLiteral(" AND BKOD=:BK") : QString();
    QVariantList binds{year, month};
    if (unit) binds << *unit;
    QSqlQuery q = execSql(db,
                          "SELECT SUM(MEM) MEM,SUM(DEV) DEV,SUM(ARTIS) ART,SUM(BORC) BOR FROM EMKES "
                          "WHERE YIL=:YL AND AY=:A" + unitCondition,
                          binds);
    if (q.next()) {
        s.MEM = amountFromDouble(q.value(0));
        const Currency dev = amountFromDouble(q.value(1));
        s.ART100 = amountFromDouble(q.value(2));
        s.KURUM = dev + s.ART100;
        s.BORC = amountFromDouble(q.value(3));
    }
    s.TEDAVI = amountFromDouble(data::scalar(
        db, "SELECT SUM(DVVIADE) KES FROM MEMMAAS WHERE YIL=:YL AND AY=:A" + unitCondition, binds));
    return s;
}

QString institutionDistrict(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT L.ILCE FROM PTANIM T LEFT JOIN ILCE L ON(L.ILCEKOD=T.ILCEKOD)");
    return q.next() ? stored(q.value(0)) : QString();
}

Officer accountingOfficer(const QSqlDatabase& db, int unit) {
    QSqlQuery q = execSql(db, "SELECT SAS,SUN FROM BIRIM WHERE BKOD=:BK AND TUR='M'", {unit});
    if (!q.next()) return {};
    return {stored(q.value(0)), stored(q.value(1))};
}

std::vector<PensionUnit> mergeCandidates(const QSqlDatabase& db, int unit) {
    return readUnits(execSql(db,
                             "SELECT BKOD,BIRIM FROM BIRIM WHERE TUR='M' AND BKOD<>:BK "
                             "AND BKOD NOT IN (SELECT KURKOD2 FROM EKBIR) ORDER BY BKOD",
                             {unit}));
}

std::vector<PensionUnit> mergedUnits(const QSqlDatabase& db, int unit) {
    return readUnits(execSql(db,
                             "SELECT E.KURKOD2,(SELECT FIRST 1 B.BIRIM FROM BIRIM B WHERE B.BKOD=E.KURKOD2 AND B.TUR='M') "
                             "FROM EKBIR E WHERE E.KURKOD1=:BK ORDER BY E.KURKOD2",
                             {unit}));
}

void addMergedUnit(const QSqlDatabase& db, int unit, int merged) {
    data::Transaction transaction(db);
    execSql(db, "INSERT INTO EKBIR (KURKOD1,KURKOD2) VALUES (:K1,:K2)", {unit, merged});
    transaction.commit();
}

void removeMergedUnit(const QSqlDatabase& db, int unit, int merged) {
    data::Transaction transaction(db);
    execSql(db, "DELETE FROM EKBIR WHERE KURKOD1=:K1 AND KURKOD2=:K2", {unit, merged});
    transaction.commit();
}

}  // namespace bordro::exports
