#include "data/repair.h"

#include "core/period.h"
#include "data/connection.h"
#include "data/dataerror.h"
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

// A row T of a table with a BKOD column whose unit is not among the units of every program.
const char* const kNoUnit = "NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.BKOD)";
// A row T with a PKAYNO column whose person has no payroll card in any unit.
const char* const kNoCard = "NOT EXISTS (SELECT 1 FROM MEMBORBIL C WHERE C.PKAYNO = T.PKAYNO)";

class Run {
public:
    Run(const QSqlDatabase& db, const RepairHooks& hooks) : db_(db), hooks_(hooks) {}

    void gauge(int value) const {
        if (hooks_.gauge) hooks_.gauge(value);
    }
    // Deletes every row T of `table` matching `where`; records the count when not 0.
    void deleteOrphans(const char* table, const QString& where, const QString& line, const QString& summary) {
        QSqlQuery q = execSql(db_, QStringLiteral("DELETE FROM %1 T WHERE %2").arg(QLatin1String(table), where));
        const int n = q.numRowsAffected();
        if (n > 0) report_.changes.push_back({true, n, line.arg(n), summary.arg(n)});
    }
    // Inserts the rows that `select` gives after counting them; records the count when not 0.
    void create(const QString& insertInto, const QString& select, const QVariantList& binds, const QString& line) {
        const int n = scalar(db_, "SELECT COUNT(*) FROM (" + select + ") X", binds).toInt();
        if (n > 0) {
            execSql(db_, insertInto + " " + select, binds);
            report_.changes.push_back({false, n, line.arg(n), {}});
        }
    }
    RepairReport& report() { return report_; }

private:
    QSqlDatabase db_;
    const RepairHooks& hooks_;
    RepairReport report_;
};

}  // namespace

int RepairReport::deletedRows() const {
    int n = 0;
    for (const RepairChange& c : changes)
        if (c.deletion) n += c.rows;
    return n;
}

int RepairReport::createdRows() const {
    int n = 0;
    for (const RepairChange& c : changes)
        if (!c.deletion) n += c.rows;
    return n;
}

QStringList RepairReport::memoLines() const {
    QStringList lines{kRepairStartLine, QString()};
    for (const RepairChange& c : changes) lines << c.line << QString();
    lines << QString() << kRepairEndLine;
    return lines;
}

QStringList RepairReport::deletionSummary() const {
    QStringList lines;
    for (const RepairChange& c : changes)
        if (c.deletion) lines << c.summary;
    return lines;
}

RepairReport runRepair(const QSqlDatabase& db, const QString& workingYear, const RepairHooks& hooks) {
    if (!parseYearText(workingYear.toStdString()))
        throw DataError(QStringLiteral("DİKKAT! Çalışma yılı dört haneli bir yıl olmalıdır: \"%1\". "
                                       "Çalışma yılını düzeltip kontrolü yeniden başlatınız.")
                            .arg(workingYear));
    Run run(db, hooks);
    run.gauge(5);
    // One transaction for the whole repair: the question is asked with its counts before the
    // commit, and a failure or a "No" leaves every table as it was.
    Transaction tx(db);

    // Titles of a unit that no longer exists. A title with an empty or 0 unit belongs to the whole
    // institution; a title still named by a card or an archived payroll row stays, so that no
    // card or sheet loses its title.
    run.gauge(10);
    run.deleteOrphans("UNTAN",
                      QStringLiteral("T.BKOD IS NOT NULL AND T.BKOD <> 0 AND %1 "
                                     "AND NOT EXISTS (SELECT 1 FROM MEMBORBIL C WHERE C.UKOD = T.UKOD) "
                                     "AND NOT EXISTS (SELECT 1 FROM MEMARSIV A WHERE A.UKOD = T.UKOD)")
                          .arg(kNoUnit),
                      QStringLiteral("UNVAN TANIMLARINDA TANIMSIZ %1 KURUM KAYDI SİLİNDİ"),
                      QStringLiteral("Birimi artık olmayan, hiçbir kartta kullanılmayan ünvan: %1"));
    run.gauge(30);

    // Payroll cards of a unit that no longer exists.
    run.deleteOrphans("MEMBORBIL", kNoUnit, QStringLiteral("PERSONEL TANIMLARINDA TANIMSIZ %1 BİRİM KAYDI SİLİNDİ"),
                      QStringLiteral("Birimi artık olmayan personel kartı: %1"));
    run.gauge(50);

    // Monthly tax rows: none for a person without a card, one per card and kind.
    run.deleteOrphans("GVER", kNoCard, QStringLiteral("PERSONEL KAYITLARINDA BULUNMAYAN %1 PERSONEL KAYDI SİLİNDİ"),
                      QStringLiteral("Kartı olmayan personelin gelir vergisi kaydı: %1"));
    run.gauge(70);
    run.create("INSERT INTO GVER (BKOD, PKAYNO, TUR)",
               QStringLiteral("SELECT DISTINCT C.BKOD, C.PKAYNO, K.K FROM MEMBORBIL C CROSS JOIN %1 K "
                              "WHERE NOT EXISTS (SELECT 1 FROM GVER G WHERE G.PKAYNO = C.PKAYNO "
                              "AND G.BKOD = C.BKOD AND G.TUR = K.K)")
                   .arg(kThreeKinds),
               {}, QStringLiteral("PERSONEL GELİR VERGİSİ TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU"));
    run.gauge(80);

    // Pension records: twelve of the working year per card; none for a person without a card.
    run.create("INSERT INTO EMKES (BKOD, PKAYNO, TUR, YIL, AY)",
               QStringLiteral("SELECT DISTINCT C.BKOD, C.PKAYNO, '1' TUR, CAST(? AS VARCHAR(4)) YIL, M.AY "
                              "FROM MEMBORBIL C CROSS JOIN %1 M "
                              "WHERE NOT EXISTS (SELECT 1 FROM EMKES E WHERE E.BKOD = C.BKOD "
                              "AND E.PKAYNO = C.PKAYNO AND E.TUR = '1' AND E.YIL = ? AND E.AY = M.AY)")
                   .arg(twelveMonths()),
               {workingYear, workingYear}, QStringLiteral("BULUNMAYAN %1 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU"));
    run.deleteOrphans("EMKES", kNoCard, QStringLiteral("EMEKLİ KESENEKLERİNDE KARTI BULUNMAYAN %1 PERSONEL KAYDI SİLİNDİ"),
                      QStringLiteral("Kartı olmayan personelin emekli keseneği kaydı: %1"));
    run.gauge(90);

    // Cash headers: none for a unit that no longer exists, one per unit and kind.
    run.deleteOrphans("MEMNAKBIL", kNoUnit, QStringLiteral("NAKİT TANIMLARINDA TANIMSIZ %1 KURUM KAYDI SİLİNDİ"),
                      QStringLiteral("Birimi artık olmayan nakit tanımı: %1"));
    run.create("INSERT INTO MEMNAKBIL (BKOD, NAKTUR)",
               QStringLiteral("SELECT DISTINCT U.BKOD, K.K FROM BIRIM U CROSS JOIN %1 K "
                              "WHERE NOT EXISTS (SELECT 1 FROM MEMNAKBIL N WHERE N.BKOD = U.BKOD "
                              "AND N.NAKTUR = K.K)")
                   .arg(kThreeKinds),
               {}, QStringLiteral("NAKİT TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU"));

    RepairReport& report = run.report();
    if (report.changes.empty() || (hooks.approve && hooks.approve(report))) {
        tx.commit();
        report.applied = true;
    }
    run.gauge(100);
    return report;
}

}  // namespace bordro::data
