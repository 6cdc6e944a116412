// The monthly payroll window on the sample institution: the listed month is the engine's, "Toplu
// Yaz" stores the month through the window's questions and prints the stored month, and the main
// window opens the window once in its workspace.
#include "apptest.h"

#include "app/payroll/tfrmmbor.h"
#include "core/amount_format.h"
#include "data/institution.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"
#include "reports/report.h"

#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");
const int kMonth = testToday().month();

int count(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

// The stored kind-'1' rows of the run's month, one text line per row.
QStringList storedRows(QSqlDatabase db) {
    QSqlQuery q = data::execSql(db,
                                "SELECT PKAYNO, BKOD, MAAS, GELTOP, KESTOP FROM MEMMAAS WHERE YIL=? AND AY=? "
                                "AND TUR='1' ORDER BY BKOD, PKOD, PKAYNO",
                                {kYear, kMonth});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString());
    return rows;
}

qint64 cents(double lira) { return qRound64(lira * 100); }
qint64 cents(Currency c) { return qRound64(c.toDouble() * 100); }

// What the window handed to the printer.
struct PrintCall {
    QString title;
    qsizetype persons = 0;
    bool preview = true;
};

// The sample institution in a new database, previews off (ONIZ 'H').
void fillSample(Workplace& place) {
    place.createDatabase();
    data::fillSampleInstitution(place.db(), {kYear, 60, 20260101});
    data::execSql(place.db(), "UPDATE PTANIM SET ONIZ='H'");
}

app::MonthlyPayrollContext contextOf(QSqlDatabase db) {
    app::MonthlyPayrollContext c;
    c.workingYear = kYear;
    c.month = kMonth;
    c.today = testToday();
    c.institution = data::readInstitution(db);
    c.user = {QStringLiteral("TEVRA"), QStringLiteral("Test")};
    return c;
}

class MonthlyPayrollTest : public QObject {
    Q_OBJECT
private slots:
    // The grid lists the persons of the scope with the engine's figures; the header shows the
    // period and the rates; choosing a unit narrows the list to it.
    void theGridShowsTheEnginesMonth() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(place.db(), asker, contextOf(place.db()));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("MAAŞ BORDROLARI"));
        QCOMPARE(window.unitList()->itemText(0), QStringLiteral("Tümü"));
        QCOMPARE(window.unitList()->count(), 1 + count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE TUR='M' AND MTUR='N' AND AKTIF='A'"));
        QCOMPARE(window.currentUnit(), 1);  // the institution's active unit MBKOD is preselected
        QVERIFY(window.chooseUnit(0));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(window.headerText(" Maaş Dönemi"), QStringLiteral("15 EYLÜL 2024"));
        QVERIFY(!window.headerText(" Katsayı").isEmpty());
        QVERIFY(window.headerText(" Katsayı") != QStringLiteral("0"));

        const data::MonthRun expected = data::computeMonth(place.db(), {kYear, kMonth}, {0});
        QCOMPARE(expected.lines.size(), std::size_t(61));  // 60 persons, one with cards in two units
        QTableWidget* grid = window.grid();
        QCOMPARE(grid->rowCount(), int(expected.lines.size()));
        int maasColumn = -1, nameColumn = -1;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->horizontalHeaderItem(c)->text() == QStringLiteral("NET MAAŞ")) maasColumn = c;
            if (grid->horizontalHeaderItem(c)->text() == QStringLiteral("Adı Soyadı")) nameColumn = c;
        }
        QVERIFY(maasColumn >= 0 && nameColumn >= 0);
        for (int row : {0, 17, int(expected.lines.size()) - 1}) {
            const data::RunLine& line = expected.lines[std::size_t(row)];
            QCOMPARE(grid->item(row, nameColumn)->text(), line.input.ADSOY);
            QCOMPARE(grid->item(row, maasColumn)->text(), QString::fromStdString(formatAmount(line.result.MAAS)));
        }
        QVERIFY(!(grid->item(0, maasColumn)->flags() & Qt::ItemIsEditable));
        window.resize(1280, 720);
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMMBOR.png"));

        // A changed card is recomputed by the refresh.
        const int person = expected.lines[0].input.card.PKAYNO;
        data::execSql(place.db(), "UPDATE MEMBORBIL SET GOS=GOS+800 WHERE PKAYNO=?", {person});
        QPushButton* compute = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Bordro Hesapla")) compute = b;
        QVERIFY(compute && compute->isEnabled());
        compute->click();
        const data::MonthRun changed = data::computeMonth(place.db(), {kYear, kMonth}, {0});
        QVERIFY(changed.lines[0].result.MAAS != expected.lines[0].result.MAAS);
        QCOMPARE(grid->item(0, maasColumn)->text(), QString::fromStdString(formatAmount(changed.lines[0].result.MAAS)));

        // Buttons of windows that come later are there, disabled, and say so.
        for (const char* caption : {"Düzenle", "Geçmiş Bord.", "Matrahlar", "Hızlı Giriş", "İzin Bilgileri",
                                    "İcra Bilgileri", "Kesintiler", "Kes.İcmali", "Terfiler", "Çocuk Listesi",
                                    "Hizmet Borçlanması", "Fiş Yazdır", "Ödeme Emri", "Maaş İcmali",
                                    "Dosya Oluştur", "Maaş Listeleri"}) {
            QPushButton* b = nullptr;
            for (QPushButton* candidate : window.findChildren<QPushButton*>())
                if (candidate->text() == QString::fromUtf8(caption)) b = candidate;
            QVERIFY2(b && !b->isEnabled(), caption);
            QCOMPARE(b->toolTip(), app::TFRMMBOR::kNotYetAvailable);
        }
        // The list goes with the page shown.
        auto* pages = window.findChild<QTabWidget*>();
        pages->setCurrentIndex(1);
        QVERIFY(grid->isVisible());
        pages->setCurrentIndex(0);
        QVERIFY(grid->isVisible());

        QVERIFY(window.chooseUnit(2));
        QCOMPARE(grid->rowCount(), count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=2 AND DURUM<>'H'"));
    }

    // Without rates for the period the window warns and still lists the persons.
    void missingRatesAreWarnedAbout() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "DELETE FROM MEMKANOR");
        ScriptedAsker asker;
        app::TFRMMBOR window(place.db(), asker, contextOf(place.db()));
        QCOMPARE(asker.messages, QStringList{"Dikkat Kanuni Oranları Kontrol Etmelisiniz"});
        QVERIFY(window.grid()->rowCount() > 0);
    }

    // "Toplu Yaz": the store step's questions answered through the window, then the collective
    // sheet of the stored month to the printer (previews off).
    void collectivePrintStoresTheMonthThenPrintsIt() {
        struct Case {
            const char* name;
            int unit;             // 0: "Tümü"
            bool storedBefore;    // the month was stored before, then a card changed
            QList<bool> answers;  // to the "already stored" question
            bool stores;
            bool refuseOneRow = false;  // the database refuses the MEMMAAS row of the list's 5th person
        };
        const Case cases[] = {
            {"first store of the month asks nothing", 0, false, {}, true},
            {"one unit only", 1, false, {}, true},
            {"restore refused keeps the stored month", 0, true, {false}, false},
            {"restore accepted replaces the month", 0, true, {true}, true},
            {"a refused row stores nobody and names the person", 0, true, {true}, false, true},
        };
        for (const Case& c : cases) {
            Workplace place;
            fillSample(place);
            ScriptedAsker asker;
            std::vector<PrintCall> printed;
            app::TFRMMBOR window(place.db(), asker, contextOf(place.db()));
            window.setPrinter([&printed](const reports::Report& report, bool preview, QWidget*) {
                printed.push_back({report.title(), report.detailCount(), preview});
                return false;  // the print dialog cancelled
            });
            if (c.storedBefore) {
                QVERIFY(window.chooseUnit(0));
                window.collectiveAction()->trigger();
                QCOMPARE(int(printed.size()), 1);
                printed.clear();
                data::execSql(place.db(), "UPDATE MEMBORBIL SET GOS=GOS+800 WHERE PKAYNO=?",
                              {window.run().lines[0].input.card.PKAYNO});
            }
            const QStringList before = storedRows(place.db());
            QVERIFY2(window.chooseUnit(c.unit), c.name);
            QString refusedName;
            if (c.refuseOneRow) {
                const data::RunCard& refused = window.run().lines[4].input;
                refusedName = refused.ADSOY;
                data::execSql(place.db(), QStringLiteral("ALTER TABLE MEMMAAS ADD CONSTRAINT TEST_REFUSED CHECK "
                                                         "(NOT (PKAYNO=%1 AND BKOD=%2))")
                                              .arg(refused.card.PKAYNO)
                                              .arg(refused.card.BKOD));
            }
            asker.messages.clear();
            asker.answers = c.answers;
            window.collectiveAction()->trigger();

            QStringList asked = c.storedBefore ? QStringList{data::alreadyStoredQuestion(kMonth)} : QStringList{};
            if (c.refuseOneRow) {
                const QString error = asker.takeLast();
                QVERIFY2(error.contains(refusedName), qPrintable(error));
            }
            QVERIFY2(asker.messages == asked, qPrintable(QString(c.name) + ": " + asker.messages.join(" / ")));
            const data::MonthRun& run = window.run();
            const QString scope = c.unit ? QStringLiteral(" AND BKOD=%1").arg(c.unit) : QString();
            if (!c.stores) {
                QVERIFY2(storedRows(place.db()) == before, c.name);
                QVERIFY2(printed.empty(), c.name);
                continue;
            }
            QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE TUR='1' AND YIL=? AND AY=?" + scope,
                           {kYear, kMonth}),
                     int(run.lines.size()));
            QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMARSIV WHERE TUR='1' AND YIL=? AND AY=?" + scope,
                           {kYear, kMonth}),
                     int(run.lines.size()));
            Currency net;
            for (const data::RunLine& l : run.lines) net += l.result.MAAS;
            QCOMPARE(cents(data::scalar(place.db(),
                                        "SELECT SUM(MAAS) FROM MEMMAAS WHERE TUR='1' AND YIL=? AND AY=?" + scope,
                                        {kYear, kMonth})
                               .toDouble()),
                     cents(net));
            if (c.unit != 0)  // the other units were not touched
                QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD<>?", {c.unit}), 0);
            if (c.storedBefore) QVERIFY2(storedRows(place.db()) != before, c.name);  // the changed card
            QCOMPARE(int(printed.size()), 1);
            QCOMPARE(printed[0].title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
            QCOMPARE(printed[0].persons, qsizetype(run.lines.size()));
            QCOMPARE(printed[0].preview, false);
        }
    }

    // The main window's "Memur Bordrosu" opens the window in the workspace once.
    void theMainWindowOpensItOnce() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMENU main(place.options(asker));
        main.show();
        QVERIFY(main.startUp());
        QPushButton* button = main.panelButton("Memur Bordrosu");
        QVERIFY(button && button->isEnabled());
        button->click();
        app::TFRMMBOR* window = main.monthlyPayroll();
        QVERIFY(window);
        auto* workspace = main.findChild<QMdiArea*>("WORKSPACE");
        QCOMPARE(workspace->subWindowList().size(), 1);
        QCOMPARE(window->grid()->rowCount(), count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1 AND DURUM<>'H'"));
        button->click();
        QCOMPARE(main.monthlyPayroll(), window);
        QCOMPARE(workspace->subWindowList().size(), 1);
        workspace->subWindowList().first()->close();
        QTRY_VERIFY(main.monthlyPayroll() == nullptr);
        button->click();
        QVERIFY(main.monthlyPayroll());
        QCOMPARE(workspace->subWindowList().size(), 1);
    }
};

}  // namespace

QObject* makeMonthlyPayrollTest() { return new MonthlyPayrollTest; }

#include "monthlypayroll_test.moc"
