#include "exports/pensionrecords.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/sql.h"

#include <QSqlQuery>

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
