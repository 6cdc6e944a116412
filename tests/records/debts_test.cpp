// Garnishments and service debts: the balance the window shows comes from the same reads as the
// monthly run, a garnishment that reaches its total is no longer deducted, and the window stores
// its rows all together or not at all.
#include "recordstest.h"

#include "app/records/tfrmicra.h"
#include "data/connection.h"
#include "data/debts.h"
#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"

#include <QPushButton>
#include <QTableView>

#include <functional>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The garnishment the run computes for a person in a month of the working year.
Currency runGarnishment(QSqlDatabase db, int month, int PKAYNO, int BKOD) {
    const data::MonthRun run = data::computeMonth(db, {kRecordsYear, month}, {BKOD});
    for (const data::RunLine& line : run.lines)
        if (line.input.card.PKAYNO == PKAYNO) return line.result.ICRA;
    qFatal("the person is not in the run");
}

// Computes and stores the month of a unit as "Toplu Yaz" does.
void storeMonth(QSqlDatabase db, int month, int BKOD) {
    const data::MonthRun run = data::computeMonth(db, {kRecordsYear, month}, {BKOD});
    data::FbTransaction t(db);
    data::writeMonthRows(t, run);
    t.commit();
}

// Types a row of the debt window's model, the state chosen by its text.
void typeRow(app::TFRMICRA& window, int row, const QString& start, const QString& text, const QString& amount,
             const QString& instalment, bool completed = false) {
    QAbstractItemModel* model = window.model();
    QVERIFY(typeInto(model, row, 0, start));
    QVERIFY(typeInto(model, row, 1, text));
    QVERIFY(typeInto(model, row, 2, amount));
    QVERIFY(typeInto(model, row, 3, instalment));
    QVERIFY(typeInto(model, row, 4, completed ? QStringLiteral("Tamamlandı") : QStringLiteral("Devam Ediyor")));
    QApplication::processEvents();  // the state's filter is applied once the editor has closed
}

// The rows the grid shows (the others are completed or taken out).
int visibleRows(app::TFRMICRA& window) { return window.grid()->model()->rowCount(); }

class DebtsTest : public QObject {
    Q_OBJECT
private slots:
    // 1000 lira at 400 a month under "Otomatik İşlem": the run deducts 400, 400 and the last 200;
    // then the window shows nothing remaining and the next month deducts nothing.
    void garnishmentReachingItsTotal() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        const int PKAYNO = 1, BKOD = 1;
        data::execSql(db, "UPDATE PTANIM SET MKESDUR='O'");
        data::execSql(db, "DELETE FROM ICRA WHERE PKAYNO=:PK", {PKAYNO});
        data::execSql(db,
                      "INSERT INTO ICRA (PKAYNO, HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR) "
                      "VALUES (:PK, 900, :BT, 'Dosya 2024/17', 1000, 400, 'D')",
                      {PKAYNO, QDate(2024, 7, 1)});

        const std::vector<std::pair<int, Currency>> months = {
            {7, Currency::fromLira(400)}, {8, Currency::fromLira(400)}, {9, Currency::fromLira(200)}};
        for (const auto& [month, expected] : months) {
            QCOMPARE(runGarnishment(db, month, PKAYNO, BKOD), expected);
            storeMonth(db, month, BKOD);
        }
        QCOMPARE(runGarnishment(db, 10, PKAYNO, BKOD), Currency());

        const data::DebtBalance balance = data::debtBalance(db, data::DebtKind::Garnishment, PKAYNO);
        QCOMPARE(balance.total, Currency::fromLira(1000));
        QCOMPARE(balance.deducted, Currency::fromLira(1000));
        QCOMPARE(balance.remaining, Currency());

        ScriptedAsker asker;
        app::TFRMICRA window(recordsContext(place, asker), PKAYNO);
        QCOMPARE(window.totalText(), QStringLiteral("1.000,00"));
        QCOMPARE(window.deductedText(), QStringLiteral("1.000,00"));
        QCOMPARE(window.remainingText(), QStringLiteral("0,00"));
        shoot(&window, "records_tfrmicra");
    }

    // A person without rows sees one empty row; leaving with "İptal" stores nothing. A row without
    // an amount, or with an impossible date, is refused with a message and nothing is stored; a
    // good row is stored with a number of the generator and the state "running".
    void windowStoresAllOrNothing() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        const int PKAYNO = 2;
        data::execSql(db, "DELETE FROM ICRA WHERE PKAYNO=:PK", {PKAYNO});
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        {
            app::TFRMICRA window(context, PKAYNO);
            QCOMPARE(window.model()->rowCount(), 1);
            QCOMPARE(window.totalText(), QStringLiteral("0,00"));
            QCOMPARE(window.deductedText(), QString());
            window.reject();
        }
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 0);

        app::TFRMICRA window(context, PKAYNO);
        typeRow(window, 0, "01.08.2024", "İcra dosyası", "0", "100");
        window.KAYIT();
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT.. Tutar Giriniz"));
        QCOMPARE(window.result(), int(QDialog::Rejected));
        typeRow(window, 0, "31.02.2024", "İcra dosyası", "2.500,00", "250");
        window.KAYIT();
        QVERIFY2(asker.takeLast().contains("31.02.2024"), "the message names the impossible date");
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 0);

        typeRow(window, 0, "01.08.2024", "İcra dosyası", "2.500,00", "250");
        QCOMPARE(window.totalText(), QStringLiteral("2.500,00"));
        window.KAYIT();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QSqlQuery q = data::execSql(db, "SELECT TUTAR, KESTUT, DUR, BASTAR, HARNO FROM ICRA WHERE PKAYNO=:PK", {PKAYNO});
        QVERIFY(q.next());
        QCOMPARE(q.value("TUTAR").toDouble(), 2500.0);
        QCOMPARE(q.value("KESTUT").toDouble(), 250.0);
        QCOMPARE(q.value("DUR").toString(), QStringLiteral("D"));
        QCOMPARE(q.value("BASTAR").toDate(), QDate(2024, 8, 1));
        QVERIFY(q.value("HARNO").toInt() > 0);
    }

    // "ESC-Çıkış" (the button or Esc) closes the window without storing. With rows typed, changed
    // or taken out it first asks; "Hayır" keeps the window open with the typing, "Evet" closes it.
    // "İptal" leaves without asking.
    void leavingWithoutStoring() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        const int PKAYNO = 2;
        data::execSql(db, "DELETE FROM ICRA WHERE PKAYNO=:PK", {PKAYNO});
        data::execSql(db, "INSERT INTO ICRA (PKAYNO, HARNO, TUTAR, KESTUT, DUR) VALUES (:PK, 901, 1000, 100, 'D')",
                      {PKAYNO});
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        const QString question = QStringLiteral("Kaydedilmemiş değişiklikler var. Kaydetmeden çıkılsın mı?");
        const auto exitButton = [](QDialog& window) {
            for (QPushButton* b : window.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("ESC-Çıkış")) return b;
            return static_cast<QPushButton*>(nullptr);
        };

        struct Case {
            const char* what;
            std::function<void(app::TFRMICRA&)> change;  // null: nothing changed
            bool viaEsc;
        };
        const std::vector<Case> cases = {
            {"nothing changed, button", nullptr, false},
            {"nothing changed, Esc", nullptr, true},
            {"a row typed, button", [](app::TFRMICRA& w) { typeRow(w, 0, "01.08.2024", "Yeni", "500", "50"); }, false},
            {"an amount changed, Esc", [](app::TFRMICRA& w) { typeInto(w.model(), 0, 2, "2000"); }, true},
            {"the stored row taken out, Esc", [](app::TFRMICRA& w) { w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0)); w.SIL(); }, true},
        };
        for (const Case& c : cases) {
            app::TFRMICRA window(context, PKAYNO);
            window.show();
            QApplication::processEvents();
            QPushButton* exit = exitButton(window);
            QVERIFY2(exit && exit->isVisible(), c.what);
            // Esc in a cell being typed ends the typing first, as in every grid: the key is pressed
            // with the focus off the grid. A shortcut clicks its button a moment later.
            const auto leave = [&] {
                if (!c.viaEsc) return exit->click();
                exit->setFocus();
                pressKey(&window, Qt::Key_Escape);
            };
            asker.messages.clear();
            if (c.change) {
                c.change(window);
                asker.answers = {false};
                leave();
                QTRY_COMPARE(asker.messages, QStringList{question});
                QVERIFY2(window.isVisible(), c.what);
                asker.answers = {true};
                leave();
                QTRY_VERIFY2(!window.isVisible(), c.what);
                QCOMPARE(asker.messages.size(), 2);
            } else {
                leave();
                QTRY_VERIFY2(!window.isVisible(), c.what);
                QVERIFY2(asker.messages.isEmpty(), c.what);
            }
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK AND HARNO=901 AND TUTAR=1000", {PKAYNO}), 1);
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 1);
        }

        // "İptal" throws the typing away without a question.
        app::TFRMICRA window(context, PKAYNO);
        window.show();
        typeRow(window, 0, "01.08.2024", "Yeni", "500", "50");
        asker.messages.clear();
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("İptal")) b->click();
        QVERIFY(asker.messages.isEmpty());
        QVERIFY(!window.isVisible());
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 1);
    }

    // "Kayıt" takes a stored row out and adds a new one in one transaction: when the database
    // refuses the new row, the stored row is still there, the window says so in Turkish and stays
    // open with what was typed, and a later "Kayıt" stores it all.
    void failedStoreChangesNothing() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        const int PKAYNO = 2;
        data::execSql(db, "DELETE FROM ICRA WHERE PKAYNO=:PK", {PKAYNO});
        data::execSql(db, "INSERT INTO ICRA (PKAYNO, HARNO, TUTAR, KESTUT, DUR) VALUES (:PK, 901, 1000, 100, 'D')",
                      {PKAYNO});
        ScriptedAsker asker;
        app::TFRMICRA window(recordsContext(place, asker), PKAYNO);
        window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
        window.SIL();
        window.YENI();
        typeRow(window, 1, "01.08.2024", "Yeni dosya", "500", "50");
        refuseWrites(db, "ICRA", "INSERT");
        window.KAYIT();
        QCOMPARE(asker.takeLast(), QStringLiteral("Kayıt yapılamadı; bilgiler değiştirilmedi."));
        QVERIFY(window.result() != int(QDialog::Accepted));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK AND HARNO=901 AND TUTAR=1000", {PKAYNO}), 1);

        allowWrites(db);
        window.KAYIT();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK", {PKAYNO}), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM ICRA WHERE PKAYNO=:PK AND TUTAR=500 AND KESTUT=50", {PKAYNO}), 1);
    }

    // A completed row still counts in the total but is hidden until "Tümü" is ticked; "Sil" takes a
    // row out and the stored rows follow only after "Kayıt".
    void completedRowsAndDeleting() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        const int PKAYNO = 3;
        data::execSql(db, "DELETE FROM HIZBOR WHERE PKAYNO=:PK", {PKAYNO});
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        {
            app::TFRMHIZBOR window(context, PKAYNO);
            typeRow(window, 0, "01.01.2024", "Askerlik borçlanması", "900", "75");
            window.YENI();
            typeRow(window, 1, "01.01.2023", "Eski borç", "300", "50", true);
            window.KAYIT();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM HIZBOR WHERE PKAYNO=:PK", {PKAYNO}), 2);
        app::TFRMHIZBOR window(context, PKAYNO);
        QCOMPARE(window.model()->rowCount(), 2);
        QCOMPARE(visibleRows(window), 1);
        QCOMPARE(window.totalText(), QStringLiteral("1.200,00"));
        window.setShowAll(true);
        QCOMPARE(visibleRows(window), 2);
        shoot(&window, "records_tfrmhizbor");

        window.move(2);  // the last row
        QCOMPARE(window.currentRow(), 1);
        window.SIL();
        QCOMPARE(window.totalText(), QStringLiteral("900,00"));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM HIZBOR WHERE PKAYNO=:PK", {PKAYNO}), 2);
        window.KAYIT();
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM HIZBOR WHERE PKAYNO=:PK", {PKAYNO}), 1);
        QCOMPARE(data::debtBalance(db, data::DebtKind::ServiceDebt, PKAYNO).total, Currency::fromLira(900));
    }
};

}  // namespace

QObject* makeDebtsTest() { return new DebtsTest; }

#include "debts_test.moc"
