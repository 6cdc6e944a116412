// The audit trail: when rows are written, what they hold, the viewer's filters (every one a bound
// parameter) and the changed-field text.
#include "apptest.h"

#include "app/audit/auditviewer.h"
#include "data/audit.h"
#include "data/sql.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Counts every IZLEM row whatever its program or user, so each check below sees the running total
// of rows written so far in the test.
int auditRowCount(QSqlDatabase db) { return data::scalar(db, "SELECT COUNT(*) FROM IZLEM").toInt(); }

// Writes an audit row straight into IZLEM without IZLKAYIT, so the viewer test does not depend on
// the audit switches; ADSOY is always 'Ad Soyad', KAYNO2 always 0, and the time is read as
// "HH:mm", so "09:30" is stored as 09:30:00.
void addRow(QSqlDatabase db, const char* prg, const QDate& date, const char* time, const char* user, const QString& text,
            const char* section, const char* kind, int record) {
    data::execSql(db,
                  "INSERT INTO IZLEM (PRG, TARIH, SAAT, USR, ADSOY, ACIK, BOLUM, TUR, KAYNO1, KAYNO2) "
                  "VALUES (?, ?, ?, ?, 'Ad Soyad', ?, ?, ?, ?, 0)",
                  {prg, date, QTime::fromString(time, "HH:mm"), user, text, section, kind, record});
}

// Lists the ACIK texts of the viewer's rows in the order the viewer holds them, so each comparison
// checks the filter and the sort order together.
QStringList descriptions(const app::TFRMIZLEM& viewer) {
    QStringList texts;
    for (const data::AuditRow& r : viewer.rows()) texts << r.ACIK;
    return texts;
}

// Builds a three-field record whose PKAYNO is always 7; between two such records only MHAL and
// DURUM can differ, so PKAYNO shows up only when the before record is empty.
QSqlRecord cardRecord(const QString& mhal, const QVariant& durum) {
    QSqlRecord r;
    QSqlField pkayno("PKAYNO", QMetaType(QMetaType::Int));
    pkayno.setValue(7);
    QSqlField m("MHAL", QMetaType(QMetaType::QString));
    m.setValue(mhal);
    QSqlField d("DURUM", QMetaType(QMetaType::QString));
    d.setValue(durum);
    r.append(pkayno);
    r.append(m);
    r.append(d);
    return r;
}

class AuditTest : public QObject {
    Q_OBJECT
private slots:
    // IZLKAYIT writes only when the audit trail is on and users log in; the row carries the
    // logged-in user, this program's mark and the description cut to 150 characters.
    void rowsAreWrittenOnlyWhenIzlAndUdurAreBothE() {
        // Each slot makes its own Workplace and database, so rows written by one test never reach
        // another.
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        struct Case {
            const char* izl;
            const char* udur;
            int rowsAfter;
        };
        // Only the last case, both switches 'E', writes a row; an empty IZL counts as off. It
        // stays last so the window keeps both switches on for the calls after the loop.
        const Case cases[] = {{"H", "H", 0}, {"E", "H", 0}, {"H", "E", 0}, {"", "E", 0}, {"E", "E", 1}};
        for (const Case& c : cases) {
            data::execSql(place.db(), "UPDATE PTANIM SET IZL=?, UDUR=?", {c.izl, c.udur});
            // The switches are read again after each UPDATE, so IZLKAYIT sees this case's values.
            window.TANIMOKU();
            window.IZLKAYIT({"YIL:2024 AY:9 Birim Kodu:3", "MEM-MAAŞ", 'D', 0});
            QCOMPARE(auditRowCount(place.db()), c.rowsAfter);
        }
        // A 200-character description over the 150-character limit; the count goes from 1 to 2
        // because the 'E'/'E' case already wrote one row.
        window.IZLKAYIT({QString(200, QChar(0x15E)), "BORDROBİLG", 'S', 1234});
        QCOMPARE(auditRowCount(place.db()), 2);
        // KAYNO1=1234 tells this row apart from the one the loop wrote with record 0.
        QSqlQuery row = data::execSql(place.db(), "SELECT PRG, TARIH, ACIK, BOLUM, TUR, KAYNO1, KAYNO2 FROM IZLEM "
                                                  "WHERE KAYNO1=1234");
        QVERIFY(row.next());
        // PRG "1" is the mark this program puts on its rows.
        QCOMPARE(row.value(0).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(1).toDate(), QDate::currentDate());
        // 200 characters in, 150 stored: the rest is cut off, not refused.
        QCOMPARE(row.value(2).toString(), QString(150, QChar(0x15E)));
        QCOMPARE(row.value(3).toString(), QStringLiteral("BORDROBİLG"));
        QCOMPARE(row.value(4).toString(), QStringLiteral("S"));
        QCOMPARE(row.value(6).toInt(), 0);
        QVERIFY(asker.messages.isEmpty());

        // A row the database refuses (the lira sign is not in the WIN1254 character set) is
        // reported; the caller goes on.
        window.IZLKAYIT({QStringLiteral("100 ₺"), "y", 'Y', 0});
        // Exactly one message is added and nothing is thrown, so the caller goes on after a failed
        // write.
        QCOMPARE(asker.messages, QStringList{"IZLKAY HATA"});
    }

    // Typed text is matched literally: quotes, '%' and '_' are text, not SQL or patterns.
    void theFiltersSelectTheRightRows() {
        Workplace place;
        place.createDatabase();
        // Two days, so the date filter, the "onwards" box and the ordering each select a different
        // subset.
        const QDate d1(2024, 9, 19), d2(2024, 9, 20);
        auto db = place.db();
        addRow(db, "1", d1, "09:00", "AYSE", "Maaş %5 artış", "MEM-MAAŞ", "D", 3);
        addRow(db, "1", d1, "10:00", "TEVRA", "Maaş 5 artış", "MEM-MAAŞ", "D", 1);
        addRow(db, "1", d2, "08:00", "AYSE", "O'Brien' kaydı silindi", "BORDROBİLG", "S", 2);
        addRow(db, "1", d2, "09:30", "TEVRA", "a_b kodu", "SICBIL", "Y", 5);
        addRow(db, "1", d2, "09:45", "TEVRA", "axb kodu", "SICBIL", "Y", 4);
        // This row of program "2" would match the "%", "%5" and MEM-MAAŞ filters, yet it never
        // shows in any list, so the viewer only ever lists program "1".
        addRow(db, "2", d2, "11:00", "TEVRA", "Başka programın %5 kaydı", "MEM-MAAŞ", "D", 9);

        ScriptedAsker asker;
        app::WindowContext context = windowContextOf(db, asker, "2024", 9);
        // Sets today to d2, so the viewer opens filtered to d2's three rows.
        context.today = d2;
        app::TFRMIZLEM viewer(context);
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("KULLANICI  İZLEME"));
        // Opened on today's date.
        QCOMPARE(descriptions(viewer),
                 (QStringList{"O'Brien' kaydı silindi", "a_b kodu", "axb kodu"}));
        // A double-click empties the date box, which drops the date filter altogether.
        QTest::mouseDClick(viewer.dateEdit(), Qt::LeftButton);
        QVERIFY(viewer.dateEdit()->text().isEmpty());
        const QStringList all = {"Maaş %5 artış", "Maaş 5 artış", "O'Brien' kaydı silindi", "a_b kodu", "axb kodu"};
        QCOMPARE(descriptions(viewer), all);  // every row of this program, oldest first

        struct Case {
            QString text;
            QStringList expected;
        };
        // "_" must match only "a_b kodu" and not "axb kodu", and "%" only the row with a literal
        // percent; the injection text matches nothing, and the empty text brings back all five
        // rows.
        const Case cases[] = {
            {"%", {"Maaş %5 artış"}},
            {"%5", {"Maaş %5 artış"}},
            {"'", {"O'Brien' kaydı silindi"}},
            {"O'Brien'", {"O'Brien' kaydı silindi"}},
            {"' OR '1'='1", {}},
            {"_", {"a_b kodu"}},
            {"a_b", {"a_b kodu"}},
            {"!", {}},
            {"kodu", {"a_b kodu", "axb kodu"}},
            {"", all},
        };
        for (const Case& c : cases) {
            // Setting the text alone refreshes the list; no key press is needed.
            viewer.textEdit()->setText(c.text);
            QCOMPARE(descriptions(viewer), c.expected);
        }

        // Filters combine, so each one is reset to index 0 before the next; index 0 removes the
        // filter.
        viewer.userBox()->setCurrentText("AYSE");
        QCOMPARE(descriptions(viewer), (QStringList{"Maaş %5 artış", "O'Brien' kaydı silindi"}));
        viewer.userBox()->setCurrentIndex(0);
        // "Silme" selects only the kind 'S' row.
        viewer.kindBox()->setCurrentText("Silme");
        QCOMPARE(descriptions(viewer), QStringList{"O'Brien' kaydı silindi"});
        viewer.kindBox()->setCurrentIndex(0);
        viewer.sectionBox()->setCurrentText("SICBIL");
        QCOMPARE(descriptions(viewer), (QStringList{"a_b kodu", "axb kodu"}));
        viewer.sectionBox()->setCurrentIndex(0);

        // A typed date is applied only on Return; d1 leaves the two 19 September rows.
        viewer.dateEdit()->setText(d1.toString("dd.MM.yyyy"));
        QTest::keyClick(viewer.dateEdit(), Qt::Key_Return);
        QCOMPARE(descriptions(viewer), (QStringList{"Maaş %5 artış", "Maaş 5 artış"}));
        // With the box checked the date is a lower bound, so d1 onwards gives all five rows.
        viewer.onwardsBox()->setChecked(true);
        QCOMPARE(descriptions(viewer), all);
        // Ordering by record number follows KAYNO1: 1 "Maaş 5 artış", 2 O'Brien, 3 "Maaş %5
        // artış", 4 "axb kodu", 5 "a_b kodu".
        viewer.orderGroup()->button(2)->click();  // "Kayıt No"
        QCOMPARE(descriptions(viewer),
                 (QStringList{"Maaş 5 artış", "O'Brien' kaydı silindi", "Maaş %5 artış", "axb kodu", "a_b kodu"}));
        // AYSE sorts before TEVRA, so AYSE's rows come first.
        viewer.orderGroup()->button(1)->click();  // "Kullanıcı"
        QCOMPARE(viewer.rows().front().USR, QStringLiteral("AYSE"));
        // Column 2 shows the kind as text: the 'D' of the first AYSE row reads "Değişiklik".
        QCOMPARE(viewer.grid()->model()->index(0, 2).data().toString(), QStringLiteral("Değişiklik"));
        // Selecting a row puts that row's full description into the memo; row 1 is AYSE's second
        // row.
        viewer.grid()->selectRow(1);
        QCOMPARE(viewer.memo()->toPlainText(), QStringLiteral("O'Brien' kaydı silindi"));

        // close() reports refusal and the viewer stays open.
        QVERIFY(!viewer.close());  // only "ESC-Çıkış" closes it
        bool printerChosen = false;
        // The handler rejects the print dialog as soon as it opens modally and records that it was
        // shown.
        whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
            printerChosen = true;
            dialog->reject();
        });
        pressKey(&viewer, Qt::Key_F7);  // "F7- Yazdır" offers the printer choice only
        QTRY_VERIFY(printerChosen);  // a shortcut clicks its button a moment later
        // Rejecting the printer choice prints nothing and leaves the viewer open.
        QVERIFY(viewer.isVisible());
        pressKey(&viewer, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
        // No message was raised anywhere in the viewer test.
        QVERIFY(asker.messages.isEmpty());
    }

    void changedFieldsAreListedWithTheirDisplayTexts() {
        const QSqlRecord before = cardRecord("1", "E");
        // Identical records give an empty string.
        QCOMPARE(data::DEGALAN(before, before, data::cardDisplayText), QString());
        // Each changed field is written as name, ':', the display text of the new value and '-';
        // MHAL "1" to "2" reads "MHAL:Bekar-".
        QCOMPARE(data::DEGALAN(before, cardRecord("2", "E"), data::cardDisplayText), QStringLiteral("MHAL:Bekar-"));
        // Fields follow record order; DURUM "A" has an empty display text, so it appears as
        // "DURUM:-".
        QCOMPARE(data::DEGALAN(before, cardRecord("3", "A"), data::cardDisplayText),
                 QStringLiteral("MHAL:Boşanmış-DURUM:-"));
        // A record being inserted: every filled field counts as changed.
        QCOMPARE(data::DEGALAN(QSqlRecord(), cardRecord("1", QVariant()), data::cardDisplayText),
                 QStringLiteral("PKAYNO:7-MHAL:Evli-"));
    }
};

}  // namespace

// Returns a fresh test object on each call.
QObject* makeAuditTest() { return new AuditTest; }

#include "audit_test.moc"
