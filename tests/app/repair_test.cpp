// The data repair window on a database with orphan rows, then again on the repaired one.
#include "apptest.h"

#include "app/repair/repairwindow.h"
#include "data/sql.h"

#include <QPushButton>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

int count(QSqlDatabase db, const char* sql) { return data::scalar(db, sql).toInt(); }

class RepairTest : public QObject {
    Q_OBJECT
private slots:
    void orphansAreRemovedMissingRowsCreatedAndASecondRunChangesNothing() {
        Workplace place;
        place.createDatabase();
        auto db = place.db();
        for (const char* sql : {
                 "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (1, 'MALİ HİZMETLER', 'M')",
                 "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (2, 'FEN İŞLERİ', 'I')",  // the workers' unit
                 "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (1, 'ŞEF', 1)",
                 "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (2, 'MEMUR', NULL)",
                 "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (3, 'TEKNİKER', 9)",
                 "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (1, 1, 1)",
                 "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (2, 9, 1)",
                 "INSERT INTO GVER (BKOD, PKAYNO, TUR) VALUES (1, 1, '1')",
                 "INSERT INTO GVER (BKOD, PKAYNO, TUR) VALUES (1, 5, '1')",
                 "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (1, 1, '1', '2024', 3)",
                 "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (7, 1, '1', '2024', 3)",
                 "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (1, 8, '1', '2024', 3)",
                 "INSERT INTO MEMNAKBIL (BKOD, NAKTUR) VALUES (1, '1')",
                 "INSERT INTO MEMNAKBIL (BKOD, NAKTUR) VALUES (9, '1')",
             })
            data::execSql(db, sql);

        ScriptedAsker asker;
        app::TFRMKONT window(db, asker, "2024");
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("DOSYA  KONTROL İŞLEMİ"));
        QPushButton* start = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("BAŞLAT")) start = b;
        QVERIFY(start);
        start->click();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(window.gauge(), 100);
        QCOMPARE(window.memoLines(), (QStringList{
                                         "KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ..........",
                                         "",
                                         "UNVAN TANIMLARINDA BİR BOŞ KAYIT SİLNDİ",
                                         "UNVAN TANIMLARINDA TANIMSIZ 1 KURUM KAYDI SİLİNDİ",
                                         "",
                                         "PERSONEL TANIMLARINDA TANIMSIZ 1 BİRİM KAYDI SİLİNDİ",
                                         "",
                                         "PERSONEL KAYITLARINDA BULUNMAYAN 1 PERSONEL KAYDI SİLİNDİ",
                                         "",
                                         "PERSONEL GELİR VERGİSİ TANIMLARINDA BULUNMAYAN 2 KAYIT OLUŞTURULDU",
                                         "",
                                         "BULUNMAYAN 11 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU",
                                         "",
                                         "NAKİT TANIMLARINDA TANIMSIZ 1 KURUM KAYDI SİLİNDİ",
                                         "",
                                         "NAKİT TANIMLARINDA BULUNMAYAN 5 KAYIT OLUŞTURULDU",
                                         "",
                                         "",
                                         "KONTROL İŞLEMİ SONA ERMİŞTİR.",
                                     }));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UNTAN"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMBORBIL"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM GVER WHERE PKAYNO=1 AND BKOD=1"), 3);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM GVER"), 3);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT AY) FROM EMKES WHERE PKAYNO=1 AND BKOD=1 AND YIL='2024'"), 12);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES"), 12);  // the rows of no card are gone
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMNAKBIL"), 6);  // three kinds for both units

        start->click();
        QCOMPARE(window.memoLines(), (QStringList{"KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ..........", "", "",
                                                  "KONTROL İŞLEMİ SONA ERMİŞTİR."}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM GVER") + count(db, "SELECT COUNT(*) FROM EMKES") +
                     count(db, "SELECT COUNT(*) FROM MEMNAKBIL"),
                 3 + 12 + 6);

        // A new working year: twelve pension rows per card, nothing else.
        app::TFRMKONT nextYear(db, asker, "2025");
        nextYear.BASLAT();
        QCOMPARE(nextYear.memoLines(),
                 (QStringList{"KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ..........", "",
                              "BULUNMAYAN 12 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU", "", "",
                              "KONTROL İŞLEMİ SONA ERMİŞTİR."}));
    }
};

}  // namespace

QObject* makeRepairTest() { return new RepairTest; }

#include "repair_test.moc"
