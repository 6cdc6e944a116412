// The two "BORDRO HESABI" windows on the sample institution: the statement of a person of the
// monthly run (TFRMPBOR1, opened by "Bordro Hesapla" and by a double click on the result grid)
// and the calculator of the personnel list (TFRMPBOR, opened by name in mode 1).
#include "apptest.h"

#include "app/payroll/statement.h"
#include "app/payroll/tfrmmbor.h"
#include "app/payroll/tfrmpbor.h"
#include "core/amount_format.h"
#include "data/institution.h"
#include "data/sampledata.h"
#include "data/sql.h"
#include "reports/report.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");
const int kMonth = testToday().month();

QString amount(Currency c) { return QString::fromStdString(formatAmount(c)); }

void fillSample(Workplace& place) {
    place.createDatabase();
    data::fillSampleInstitution(place.db(), {kYear, 60, 20260101});
    data::execSql(place.db(), "UPDATE PTANIM SET ONIZ='H'");
}

app::WindowContext contextOf(QSqlDatabase db, app::Asker& asker) { return windowContextOf(db, asker, kYear, kMonth); }

struct Printed {
    QString title;
    qsizetype persons = -1;
};

class PayrollViewTest : public QObject {
    Q_OBJECT
private slots:
    // "Bordro Hesapla" opens the statement of the current person; a person on unpaid leave shows
    // only the general-health premium lines; the navigator moves the run's current person; the
    // payslip is the detailed sheet of that one person.
    void statementOfTheRun() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        std::vector<Printed> printed;
        window.setPrinter(printerOf([&printed](const reports::Report& report, bool, QWidget*) {
            printed.push_back({report.title(), report.detailCount()});
            return true;
        }));
        QVERIFY(window.chooseUnit(0));
        int unpaid = -1;
        for (int i = 0; i < int(window.run().lines.size()); ++i)
            if (window.run().lines[std::size_t(i)].input.card.DURUM == payroll::kDurumUnpaidLeave) unpaid = i;
        QVERIFY(unpaid > 0 && unpaid + 1 < int(window.run().lines.size()));
        window.setCurrentRow(unpaid);
        const Currency premium = window.currentLine()->result.GECICI;
        QVERIFY(premium > Currency());

        bool shown = false;
        whenModal<app::TFRMPBOR1>([&](app::TFRMPBOR1* view) {
            shown = true;
            QCOMPARE(view->windowTitle(), QStringLiteral("BORDRO HESABI"));
            app::PayrollStatement* s = view->statement();
            QCOMPARE(s->shownLines(), (QStringList{"H:GECICI", "H:GELTOP", "K:GECICI", "K:KESTOP"}));
            for (const QString& key : s->shownLines()) QCOMPARE(s->text(key), amount(premium));
            QCOMPARE(s->headText("Adı Soyadı"), window.run().lines[std::size_t(unpaid)].input.ADSOY);

            // The next person is paid: salary, taxes and net are shown.
            view->navigator()->button(2)->click();
            QCOMPARE(view->currentIndex(), unpaid + 1);
            const data::RunLine& next = window.run().lines[std::size_t(unpaid + 1)];
            QVERIFY(s->shownLines().contains("H:AYTUT"));
            QCOMPARE(s->text("H:AYTUT"), amount(next.result.AYTUT));
            QCOMPARE(s->text("NET"), amount(next.result.NET));
            QCOMPARE(s->text("K:KESTOP"), amount(next.result.KESTOP));
            QCOMPARE(s->caption("H:KAZ1TUT"), QStringLiteral("Sabit Ödeme"));
            QVERIFY(!s->shownLines().contains("H:KAZ4TUT"));
            view->resize(1100, 640);
            QCoreApplication::processEvents();  // the statement laid out for the new person's lines
            QDir().mkpath(screenshotFolder());
            QVERIFY(view->grab().save(screenshotFolder() + "/TFRMPBOR1.png"));

            view->FISYAZ();
            view->reject();
        });
        window.BORDROHESAPLA();
        QVERIFY(shown);
        QCOMPARE(window.currentRow(), unpaid + 1);  // the navigator moved the run's person
        QCOMPARE(int(printed.size()), 1);
        QCOMPARE(printed[0].persons, qsizetype(1));

        // A double click on the result grid opens it too.
        shown = false;
        whenModal<app::TFRMPBOR1>([&](app::TFRMPBOR1* view) {
            shown = true;
            QCOMPARE(view->currentIndex(), 2);
            view->reject();
        });
        emit window.grid()->doubleClicked(window.grid()->model()->index(2, 0));
        QVERIFY(shown);
    }

    // The statement fits a 1366 × 768 screen and keeps its size while the navigator steps from a
    // person with few lines (unpaid leave) through persons with many; its buttons stay in view.
    void theStatementKeepsItsSize() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        const app::WindowContext context = contextOf(place.db(), asker);
        const data::MonthRun run = data::computeMonth(place.db(), {kYear, kMonth}, {0});
        int unpaid = -1;
        for (int i = 0; i < int(run.lines.size()); ++i)
            if (run.lines[std::size_t(i)].input.card.DURUM == payroll::kDurumUnpaidLeave) unpaid = i;
        QVERIFY(unpaid >= 0);
        app::TFRMPBOR1 view(context, run, unpaid, 0, [](const reports::Report&, bool, QWidget*) { return false; });
        view.show();
        QCoreApplication::processEvents();
        const QSize size = view.size();
        const QSize screen(1366, 768 - 40);  // less the window's title bar and the desktop's panel
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        int lines = int(view.statement()->shownLines().size());
        const int fewest = lines;
        QPushButton* next = view.navigator()->button(2);
        for (int steps = 0; next->isEnabled() && steps < 12; ++steps) {
            next->click();
            QCoreApplication::processEvents();
            lines = std::max(lines, int(view.statement()->shownLines().size()));
            QCOMPARE(view.size(), size);
            const QSize wanted = view.minimumSizeHint();
            QVERIFY2(wanted.width() <= size.width() && wanted.height() <= size.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(wanted.width()).arg(wanted.height())));
            for (QPushButton* b : view.findChildren<QPushButton*>())
                QVERIFY2(view.rect().contains(QRect(b->mapTo(&view, QPoint(0, 0)), b->size())), qPrintable(b->text()));
            // Every line shown keeps its own room (the statement scrolls rather than squeezes).
            QList<QRect> shown;
            for (const QString& key : view.statement()->shownLines()) {
                auto* value = view.statement()->findChild<QLabel*>(key);
                QVERIFY2(value, qPrintable(key));
                const QRect r(value->mapTo(view.statement(), QPoint(0, 0)), value->size());
                for (const QRect& other : shown) QVERIFY2(!r.intersects(other), qPrintable(key));
                QVERIFY(r.height() >= value->fontMetrics().height());
                shown << r;
            }
        }
        QVERIFY(lines > fewest + 10);  // the steps went through persons with many more lines
    }

    // The calculator for a person of kind 'D': no monthly salary, the additional payment, the
    // calculator's own rules; its navigator follows the personnel list; the payslip prints the
    // computed values.
    void calculatorOfTheCard() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "UPDATE MEMBORBIL SET PERTUR='D', EKOD=40 WHERE PKAYNO=5");
        data::execSql(place.db(), "UPDATE MEMBORBIL SET YEMEKGUN=20 WHERE PKAYNO=6");
        const int unit = data::scalar(place.db(), "SELECT BKOD FROM MEMBORBIL WHERE PKAYNO=5").toInt();
        const int second = data::scalar(place.db(), "SELECT BKOD FROM MEMBORBIL WHERE PKAYNO=6").toInt();
        ScriptedAsker asker;
        app::WindowContext context = contextOf(place.db(), asker);
        QVERIFY(app::windowAvailable("TFRMPBOR"));
        QVERIFY(app::windowAvailable("TFRMPBOR1"));
        QVERIFY(app::windowAvailable("TFRMMBOR"));

        bool shown = false;
        QVariantMap handedBack;
        whenModal<app::TFRMPBOR>([&](app::TFRMPBOR* view) {
            shown = true;
            QCOMPARE(view->computed().lines.size(), std::size_t(1));
            const payroll::PayrollResult& r = view->computed().lines[0].result;
            QVERIFY(r.AYTUT.isZero());
            QVERIFY(r.EKODTUT > Currency());  // paid to every personnel kind by the calculator
            app::PayrollStatement* s = view->statement();
            QVERIFY(!s->shownLines().contains("H:AYTUT"));
            QVERIFY(!s->shownLines().contains("H:TABAY"));
            QCOMPARE(s->text("H:EKODTUT"), amount(r.EKODTUT));
            QCOMPARE(s->text("NET"), amount(r.NET));
            view->resize(1100, 640);
            QDir().mkpath(screenshotFolder());
            QVERIFY(view->grab().save(screenshotFolder() + "/TFRMPBOR.png"));

            // The next card of the list has meal days; the calculator pays no meal allowance.
            QCoreApplication::processEvents();
            const QSize size = view->size();
            view->navigator()->button(2)->click();
            QCoreApplication::processEvents();
            QCOMPARE(view->size(), size);  // the statement scrolls; the window keeps its size
            QCOMPARE(view->currentIndex(), 1);
            QCOMPARE(view->computed().lines[0].input.card.PKAYNO, 6);
            QVERIFY(view->computed().lines[0].result.YEMEK.isZero());
            view->reject();
        });
        QVariantList list;
        list << QVariantMap{{"PKAYNO", 5}, {"BKOD", unit}} << QVariantMap{{"PKAYNO", 6}, {"BKOD", second}};
        QVERIFY(app::openWindow(context, {"TFRMPBOR",
                                          {{"MODE", 1}, {"PKAYNO", 5}, {"BKOD", unit}, {"PKAYNOLIST", list}},
                                          [&handedBack](const QVariantMap& m) { handedBack = m; }}));
        QVERIFY(shown);
        QCOMPARE(handedBack.value("PKAYNO").toInt(), 6);
        QVERIFY(asker.messages.isEmpty());

        // "Maaş Fişi Yazdır": the detailed sheet of the computed values, one person.
        std::vector<Printed> printed;
        app::TFRMPBOR view(context, {{5, unit}}, 0, [&printed](const reports::Report& report, bool, QWidget*) {
            printed.push_back({report.title(), report.detailCount()});
            return true;
        });
        view.FISYAZ();
        QCOMPARE(int(printed.size()), 1);
        QCOMPARE(printed[0].persons, qsizetype(1));
    }
};

}  // namespace

QObject* makePayrollViewTest() { return new PayrollViewTest; }

#include "payrollview_test.moc"
