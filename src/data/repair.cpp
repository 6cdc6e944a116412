#include "data/repair.h"

#include "data/connection.h"
#include "data/sql.h"

#include <QSqlQuery>

namespace bordro::data {
namespace {

// The three kinds ('1', '2', '3') of the monthly tax and cash rows, and the twelve months.
const char* const kThreeKinds = "(SELECT '1' K FROM RDB$DATABASE UNION ALL SELECT '2' FROM RDB$DATABASE "
                                "UNION ALL SELECT '3' FROM RDB$DATABASE)";

QString twelveMonths() {
    QStringList parts;
    for (int m = 1; m <= 12; ++m) parts << QStringLiteral("SELECT %1 AY FROM RDB$DATABASE").arg(m);
    return "(" + parts.join(" UNION ALL ") + ")";
}

int affected(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = execSql(db, sql, binds);
    return q.numRowsAffected();
}

int count(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    return scalar(db, sql, binds).toInt();
}

class Run {
public:
    Run(const QSqlDatabase& db, const RepairSink& sink) : db_(db), sink_(sink) {}
    void line(const QString& text) const {
        if (sink_.line) sink_.line(text);
    }
    void gauge(int value) const {
        if (sink_.gauge) sink_.gauge(value);
    }
    // Deletes one row matching `where` and reports it.
    void deleteOneEmpty(const char* table, const char* where, const QString& message) const {
        if (affected(db_, QStringLiteral("DELETE FROM %1 WHERE %2 ROWS 1").arg(table, where)) > 0) line(message);
    }
    // Deletes every row matching `where`; reports the count with `message` ("%1") when not 0.
    void deleteOrphans(const char* table, const char* where, const QString& message) const {
        const int n = affected(db_, QStringLiteral("DELETE FROM %1 T WHERE %2").arg(table, where));
        if (n > 0) {
            line(message.arg(n));
            line({});
        }
    }
    // Inserts the rows that `select` gives after counting them; reports the count when not 0.
    void create(const QString& insertInto, const QString& select, const QVariantList& binds,
                const QString& message) const {
        const int n = count(db_, "SELECT COUNT(*) FROM (" + select + ") X", binds);
        if (n > 0) {
            execSql(db_, insertInto + " " + select, binds);
            line(message.arg(n));
            line({});
        }
    }
    const QSqlDatabase& db() const { return db_; }

private:
    QSqlDatabase db_;
    const RepairSink& sink_;
};

const char* const kNoUnit = "NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.BKOD)";

}  // namespace

void runRepair(const QSqlDatabase& db, const QString& workingYear, const RepairSink& sink) {
    Run run(db, sink);
    run.line(QStringLiteral("KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ.........."));
    run.line({});
    run.gauge(5);

    {  // Titles whose unit is missing or unknown.
        Transaction tx(db);
        run.gauge(10);
        run.deleteOneEmpty("UNTAN", "BKOD IS NULL", QStringLiteral("UNVAN TANIMLARINDA BİR BOŞ KAYIT SİLNDİ"));
        run.gauge(15);
        run.deleteOrphans("UNTAN", kNoUnit, QStringLiteral("UNVAN TANIMLARINDA TANIMSIZ %1 KURUM KAYDI SİLİNDİ"));
        run.gauge(20);
        tx.commit();
        run.gauge(30);
    }
    {  // Payroll cards of unknown units.
        Transaction tx(db);
        run.deleteOneEmpty("MEMBORBIL", "BKOD IS NULL", QStringLiteral("PERSONEL TANIMLARINDA BİR BOŞ KAYIT SİLNDİ"));
        run.gauge(40);
        run.deleteOrphans("MEMBORBIL", kNoUnit,
                          QStringLiteral("PERSONEL TANIMLARINDA TANIMSIZ %1 BİRİM KAYDI SİLİNDİ"));
        tx.commit();
        run.gauge(50);
    }
    {  // Monthly tax rows: none without a person, one per card and kind.
        Transaction tx(db);
        run.deleteOneEmpty("GVER", "PKAYNO IS NULL",
                           QStringLiteral("PERSONEL GELİR VERGİSİ TANIMLARINDA BİR BOŞ KAYIT SİLNDİ"));
        run.gauge(60);
        run.deleteOrphans("GVER", "NOT EXISTS (SELECT 1 FROM MEMBORBIL B WHERE B.PKAYNO = T.PKAYNO)",
                          QStringLiteral("PERSONEL KAYITLARINDA BULUNMAYAN %1 PERSONEL KAYDI SİLİNDİ"));
        run.gauge(70);
        run.create("INSERT INTO GVER (BKOD, PKAYNO, TUR)",
                   QStringLiteral("SELECT DISTINCT C.BKOD, C.PKAYNO, K.K FROM MEMBORBIL C CROSS JOIN %1 K "
                                  "WHERE NOT EXISTS (SELECT 1 FROM GVER G WHERE G.PKAYNO = C.PKAYNO "
                                  "AND G.BKOD = C.BKOD AND G.TUR = K.K)")
                       .arg(kThreeKinds),
                   {}, QStringLiteral("PERSONEL GELİR VERGİSİ TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU"));
        tx.commit();
        run.gauge(80);
    }
    {  // Pension rows of the working year: twelve per card; none for a person or unit without a card.
        Transaction tx(db);
        run.create("INSERT INTO EMKES (BKOD, PKAYNO, TUR, YIL, AY)",
                   QStringLiteral("SELECT DISTINCT C.BKOD, C.PKAYNO, '1' TUR, CAST(? AS VARCHAR(4)) YIL, M.AY "
                                  "FROM MEMBORBIL C CROSS JOIN %1 M "
                                  "WHERE NOT EXISTS (SELECT 1 FROM EMKES E WHERE E.BKOD = C.BKOD "
                                  "AND E.PKAYNO = C.PKAYNO AND E.TUR = '1' AND E.YIL = ? AND E.AY = M.AY)")
                       .arg(twelveMonths()),
                   {workingYear, workingYear},
                   QStringLiteral("BULUNMAYAN %1 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU"));
        execSql(db, "DELETE FROM EMKES E\nWHERE E.PKAYNO NOT IN (SELECT B.PKAYNO FROM MEMBORBIL B WHERE E.BKOD=B.BKOD)");
        execSql(db, "DELETE FROM EMKES\nWHERE BKOD NOT IN (SELECT BKOD FROM MEMBORBIL)");
        tx.commit();
        run.gauge(90);
    }
    {  // Cash headers: none for an unknown unit, one per unit and kind.
        Transaction tx(db);
        run.deleteOneEmpty("MEMNAKBIL", "BKOD IS NULL", QStringLiteral("NAKİT TANIMLARINDA BİR BOŞ KAYIT SİLNDİ"));
        run.deleteOrphans("MEMNAKBIL", kNoUnit, QStringLiteral("NAKİT TANIMLARINDA TANIMSIZ %1 KURUM KAYDI SİLİNDİ"));
        run.create("INSERT INTO MEMNAKBIL (BKOD, NAKTUR)",
                   QStringLiteral("SELECT DISTINCT U.BKOD, K.K FROM BIRIM U CROSS JOIN %1 K "
                                  "WHERE NOT EXISTS (SELECT 1 FROM MEMNAKBIL N WHERE N.BKOD = U.BKOD "
                                  "AND N.NAKTUR = K.K)")
                       .arg(kThreeKinds),
                   {}, QStringLiteral("NAKİT TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU"));
        tx.commit();
    }
    run.gauge(100);
    run.line({});
    run.line(QStringLiteral("KONTROL İŞLEMİ SONA ERMİŞTİR."));
}

}  // namespace bordro::data
