// The data repair window: orphans are asked about with their counts and deleted only after "Evet";
// "Hayır" and a failure change nothing; on the sample it keeps everything the windows made, and a
// second run changes nothing at all.
#include "apptest.h"

#include "app/repair/repairwindow.h"
#include "data/cards.h"
#include "data/definitions.h"
#include "data/sampledata.h"
#include "data/sql.h"
#include "exports/pensionrecords.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <map>

using namespace bordro;
using namespace bordro::testing;

namespace {

int count(QSqlDatabase db, const char* sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

// The first column of every row, as texts.
QStringList column(QSqlDatabase db, const char* sql) {
    QSqlQuery q = data::execSql(db, sql);
    QStringList values;
    while (q.next()) values << q.value(0).toString();
    return values;
}

// Every row of the tables the repair reads or writes, as sorted texts, to compare whole tables.
using Snapshot = std::map<QString, QStringList>;

Snapshot snapshot(QSqlDatabase db) {
    Snapshot tables;
    for (const char* table : {"BIRIM", "UNTAN", "MEMBORBIL", "SICIL", "GVER", "EMKES", "MEMNAKBIL", "MEMARSIV"}) {
        QSqlQuery q = data::execSql(db, QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join('|');
        }
        rows.sort();
        tables[table] = rows;
    }
    return tables;
}

// The rows of `before` that are no longer in `after`, per table ("TABLE: row").
QStringList lostRows(const Snapshot& before, const Snapshot& after) {
    QStringList lost;
    for (const auto& [table, rows] : before)
        for (const QString& row : rows)
            if (!after.at(table).contains(row)) lost << table + ": " + row;
    return lost;
}

QPushButton* button(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

const QString kStart = QStringLiteral("KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ..........");
const QString kEnd = QStringLiteral("KONTROL İŞLEMİ SONA ERMİŞTİR.");

// Two units (one of the workers' program) and rows of every kind, some of them orphans:
//  - titles: ŞEF of unit 1, MEMUR and ŞOFÖR of the whole institution (empty and 0 unit), BEKÇİ of
//    the missing unit 8 but on card 1, TEKNİKER of the missing unit 9 and on no card (orphan);
//  - cards: person 1 in unit 1, person 2 in the missing unit 9 (orphan);
//  - monthly tax rows of person 1 and of person 5, who has no card (orphan);
//  - pension records of person 1 in unit 1 and in the missing unit 8 (a unit the person left),
//    of person 7, who has no card, and of person 2, whose only card is the orphan (both orphans);
//  - cash headers of unit 1 and of the missing unit 9 (orphan).
void fillOrphans(QSqlDatabase db) {
    for (const char* sql : {
             "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (1, 'MALİ HİZMETLER', 'M')",
             "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (2, 'FEN İŞLERİ', 'I')",
             "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (1, 'ŞEF', 1)",
             "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (2, 'MEMUR', NULL)",
             "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (3, 'TEKNİKER', 9)",
             "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (4, 'ŞOFÖR', 0)",
             "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (5, 'BEKÇİ', 8)",
             "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD) VALUES (1, 1, 1, 5)",
             "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD) VALUES (2, 9, 1, 2)",
             "INSERT INTO GVER (BKOD, PKAYNO, TUR) VALUES (1, 1, '1')",
             "INSERT INTO GVER (BKOD, PKAYNO, TUR) VALUES (1, 5, '1')",
             "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY, MEM) VALUES (1, 1, '1', '2024', 3, 150)",
             "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY, MEM) VALUES (1, 8, '1', '2024', 1, 140)",
             "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (7, 1, '1', '2024', 3)",
             "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (2, 9, '1', '2024', 3)",
             "INSERT INTO MEMNAKBIL (BKOD, NAKTUR, KURAD) VALUES (1, '1', 'Belediye')",
             "INSERT INTO MEMNAKBIL (BKOD, NAKTUR) VALUES (9, '1')",
         })
        data::execSql(db, sql);
}

class RepairTest : public QObject {
    Q_OBJECT
private slots:
    void orphansAreAskedAboutWithTheirCountsAndDeletedOnlyAfterYes() {
        Workplace place;
        place.createDatabase();
        auto db = place.db();
        fillOrphans(db);
        const Snapshot before = snapshot(db);

        ScriptedAsker asker;
        app::TFRMKONT window(windowContextOf(db, asker, "2024", 9));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("DOSYA  KONTROL İŞLEMİ"));
        QPushButton* start = button(window, QStringLiteral("BAŞLAT"));
        QVERIFY(start);

        // "Hayır": the question names every kind of row with its count, and nothing changes.
        asker.answers = {false};
        start->click();
        QCOMPARE(asker.messages,
                 QStringList{QStringLiteral(
                     "DİKKAT! Dosya kontrolü, artık olmayan bir birime ya da personele ait 6 kaydı silecek:\n\n"
                     "Birimi artık olmayan, hiçbir kartta kullanılmayan ünvan: 1\n"
                     "Birimi artık olmayan personel kartı: 1\n"
                     "Kartı olmayan personelin gelir vergisi kaydı: 1\n"
                     "Kartı olmayan personelin emekli keseneği kaydı: 2\n"
                     "Birimi artık olmayan nakit tanımı: 1\n\n"
                     "Bu kayıtlar silinsin mi? \"Hayır\" derseniz hiçbir kayıt değiştirilmez.")});
        QCOMPARE(window.memoLines(),
                 (QStringList{kStart, "", QStringLiteral("SİLME ONAYLANMADIĞINDAN HİÇBİR KAYIT DEĞİŞTİRİLMEDİ."), "", kEnd}));
        QVERIFY(snapshot(db) == before);
        QVERIFY(start->isEnabled());

        // "Evet": the orphans go, the rows other windows expect are created, the rest stays.
        asker.messages.clear();
        asker.answers = {true};
        start->click();
        QCOMPARE(asker.messages.size(), 1);
        QCOMPARE(window.gauge(), 100);
        QCOMPARE(window.memoLines(), (QStringList{
                                         kStart,
                                         "",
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
                                         "EMEKLİ KESENEKLERİNDE KARTI BULUNMAYAN 2 PERSONEL KAYDI SİLİNDİ",
                                         "",
                                         "NAKİT TANIMLARINDA TANIMSIZ 1 KURUM KAYDI SİLİNDİ",
                                         "",
                                         "NAKİT TANIMLARINDA BULUNMAYAN 5 KAYIT OLUŞTURULDU",
                                         "",
                                         "",
                                         kEnd,
                                     }));
        QCOMPARE(column(db, "SELECT UKOD FROM UNTAN ORDER BY UKOD"), (QStringList{"1", "2", "4", "5"}));
        QCOMPARE(column(db, "SELECT PKAYNO || '/' || BKOD FROM MEMBORBIL"), QStringList{"1/1"});
        QCOMPARE(column(db, "SELECT PKAYNO || '/' || BKOD || '/' || TUR FROM GVER ORDER BY TUR"),
                 (QStringList{"1/1/1", "1/1/2", "1/1/3"}));
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT AY) FROM EMKES WHERE PKAYNO=1 AND BKOD=1 AND YIL='2024' AND TUR='1'"), 12);
        QCOMPARE(column(db, "SELECT PKAYNO || '/' || BKOD || '/' || AY || '/' || CAST(MEM AS INTEGER) FROM EMKES "
                            "WHERE MEM IS NOT NULL ORDER BY BKOD"),
                 (QStringList{"1/1/3/150", "1/8/1/140"}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES"), 13);
        QCOMPARE(column(db, "SELECT BKOD || '/' || NAKTUR || '/' || COALESCE(KURAD, '') FROM MEMNAKBIL ORDER BY BKOD, NAKTUR"),
                 (QStringList{"1/1/Belediye", "1/2/", "1/3/", "2/1/", "2/2/", "2/3/"}));
        QCOMPARE(lostRows(before, snapshot(db)).size(), 6);

        // A second run finds nothing: no question, no change.
        asker.messages.clear();
        const Snapshot repaired = snapshot(db);
        start->click();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(window.memoLines(), (QStringList{kStart, "", "", kEnd}));
        QVERIFY(snapshot(db) == repaired);

        // A new working year: twelve pension rows per card, created without a question.
        app::TFRMKONT nextYear(windowContextOf(db, asker, "2025", 9));
        nextYear.BASLAT();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(nextYear.memoLines(),
                 (QStringList{kStart, "", "BULUNMAYAN 12 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU", "", "", kEnd}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES WHERE YIL='2025' AND PKAYNO=1 AND BKOD=1"), 12);
    }

    // The sample as `bordro sample` makes it, then what the windows do to it: a title typed in the
    // titles window, a pension record typed for a person who then moves to another unit, a unit
    // copied with its cards and cash headers. No repair deletes any of it, and none asks.
    void theSampleKeepsEverythingTheWindowsMadeAndASecondRunChangesNothing() {
        Workplace place;
        place.createDatabase();
        auto db = place.db();
        data::fillSampleInstitution(db, {"2024", 60, 20260101});
        const int cards = count(db, "SELECT COUNT(*) FROM MEMBORBIL");
        const int units = count(db, "SELECT COUNT(*) FROM BIRIM");
        QVERIFY(cards > 0);
        QVERIFY(count(db, "SELECT COUNT(*) FROM UNTAN WHERE BKOD = 0") > 0);  // the institution's titles
        const Snapshot sample = snapshot(db);

        ScriptedAsker asker;
        app::TFRMKONT window(windowContextOf(db, asker, "2024", 9));
        window.BASLAT();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(window.memoLines(),
                 (QStringList{kStart, "",
                              QStringLiteral("PERSONEL GELİR VERGİSİ TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU").arg(3 * cards), "",
                              QStringLiteral("BULUNMAYAN %1 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU").arg(12 * cards), "",
                              QStringLiteral("NAKİT TANIMLARINDA BULUNMAYAN %1 KAYIT OLUŞTURULDU").arg(3 * units), "",
                              "", kEnd}));
        QCOMPARE(lostRows(sample, snapshot(db)), QStringList{});

        // What the windows do next.
        data::Record title;
        title["UKOD"] = data::nextKey(db, "UNTAN", "UKOD");
        title["UNVAN"] = QStringLiteral("ZABITA AMİRİ");
        title["YOP"] = 900;
        data::insertRecord(db, "UNTAN", title);
        const int person = 1;
        const int from = data::scalar(db, "SELECT BKOD FROM MEMBORBIL WHERE PKAYNO=1").toInt();
        const int pkod = data::scalar(db, "SELECT PKOD FROM MEMBORBIL WHERE PKAYNO=1").toInt();
        const int to = data::scalar(db, "SELECT MIN(BKOD) FROM BIRIM WHERE BKOD <> ?", {from}).toInt();
        exports::PensionRecord typed;
        typed.PKAYNO = person;
        typed.BKOD = from;
        typed.YIL = QStringLiteral("2024");
        typed.AY = 1;
        exports::PensionRecord filled = typed;
        filled.MEM = Currency::fromLira(1234);
        filled.DEV = Currency::fromLira(1543);
        exports::storePensionRecord(db, std::optional<exports::PensionRecord>(typed), filled);
        data::moveCard(db, person, pkod, from, to);
        const int copy = data::copyUnit(db, to, QStringLiteral("KOPYA BİRİM"));
        QVERIFY(count(db, "SELECT COUNT(*) FROM MEMNAKBIL") > 3 * units);  // the copy's cash headers

        const Snapshot edited = snapshot(db);
        window.BASLAT();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(lostRows(edited, snapshot(db)), QStringList{});
        QVERIFY(!window.memoLines().join('\n').contains(QStringLiteral("SİLİNDİ")));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES WHERE PKAYNO=1 AND MEM > 0"), 1);  // kept in the old unit
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES WHERE PKAYNO=1 AND BKOD=? AND YIL='2024'", {to}), 12);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM EMKES WHERE BKOD=? AND YIL='2024'", {copy}),
                 12 * count(db, "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=?", {copy}));

        const Snapshot repaired = snapshot(db);
        window.BASLAT();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(window.memoLines(), (QStringList{kStart, "", "", kEnd}));
        QVERIFY(snapshot(db) == repaired);
    }

    // A working year that is not a year, and a failure after the first orphans were deleted: the
    // error is shown, the memo says nothing was changed, and every table is as it was.
    void aFailureChangesNothingAndIsShown() {
        Workplace place;
        place.createDatabase();
        auto db = place.db();
        fillOrphans(db);
        const Snapshot before = snapshot(db);
        struct Case {
            const char* year;
            const char* prepare;  // DDL run before the repair, or nothing
            QString message;
        };
        const Case cases[] = {
            {"24", nullptr,
             QStringLiteral("DİKKAT! Çalışma yılı dört haneli bir yıl olmalıdır: \"24\". "
                            "Çalışma yılını düzeltip kontrolü yeniden başlatınız.")},
            // Writing the pension rows fails, after the orphan title, card and tax row are deleted.
            {"2024", "CREATE TRIGGER EMKES_FAILS FOR EMKES BEFORE INSERT AS BEGIN NEW.MEM = 1 / 0; END",
             QStringLiteral("DİKKAT! Veritabanı komutu çalıştırılamadı.")},
        };
        for (const Case& c : cases) {
            if (c.prepare) data::execSql(db, c.prepare);
            ScriptedAsker asker;
            asker.answers = {true};
            app::TFRMKONT window(windowContextOf(db, asker, c.year, 9));
            window.BASLAT();
            QCOMPARE(asker.messages, QStringList{c.message});
            QCOMPARE(window.memoLines(),
                     (QStringList{kStart, "", QStringLiteral("HATA OLUŞTUĞUNDAN HİÇBİR KAYIT DEĞİŞTİRİLMEDİ.")}));
            QVERIFY(snapshot(db) == before);
            QVERIFY(button(window, QStringLiteral("BAŞLAT"))->isEnabled());
        }
    }
};

}  // namespace

QObject* makeRepairTest() { return new RepairTest; }

#include "repair_test.moc"
