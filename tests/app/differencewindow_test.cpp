// The difference payroll windows TFRMMFARK and TFRMMFARK1 on a small institution whose rates differ
// between the half-years (and from the rates before the inflation raise): the grid shows the
// engine's figures for the persons the run lists, days the run cannot use are refused, "Bordro
// Yazdır" stores the month's rows of the form's kind and prints them (after its checks, and not at
// all when the print dialog is cancelled), and the main window opens both windows.
#include "apptest.h"

#include "app/payroll/tfrmmfark.h"
#include "app/shell/numberfields.h"
#include "core/amount_format.h"
#include "data/differencepayroll.h"
#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"
#include "reports/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;
using payroll::DifferenceForm;

namespace {

const QString kYear = QStringLiteral("2024");
const int kMonth = testToday().month();  // September: not a difference month

int count(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

qint64 cents(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return qRound64(data::scalar(db, sql, binds).toDouble() * 100);
}

// Fourteen persons in three units. The current half-year's coefficient is 0.01 above the first
// half-year's and 0.02 above the rates before the inflation raise (row '3'); every other rate is
// the same. Person 1 (unit 1) has the indicator 1000; person 4 is paid by the day ('D'), person 13
// is a deputy ('V'), person 8 is off the payroll ('H'): none of them is listed. Person 5 (unit 2)
// is suspended, person 10 (unit 1) has no insurance kind (counts as pension fund), person 7 is
// insured under law 5510, person 2 also holds a card in unit 3.
void fillFixture(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    data::fillSampleInstitution(db, {kYear, 14, 20260101});
    data::execSql(db, "UPDATE PTANIM SET ONIZ='H'");
    // The test's own rate rows, whatever other rows the sample holds.
    data::execSql(db, "DELETE FROM MEMKANOR WHERE YIL<>? OR DON='3'", {kYear});
    data::execSql(db, "UPDATE MEMKANOR SET KATSAYI=1.377871, YOD=0.440141, TAK=22.722793 WHERE YIL=? AND DON='1'",
                  {kYear});
    data::execSql(db,
                  "INSERT INTO MEMKANOR (KAYNO, HNO, DON, YIL, KATSAYI, YOD, KAK, TAK, TAG, EYMG, EMKESM, EMKESD, "
                  "SAKDER1, SAKDER2, SAKDER3, INDIRIM, AYRDP, CYRDP1, CYRDP2, RPOR, EGOSK, EGOSB, EGOSEB, EGOS4, "
                  "EGOS5, EGOS6, EGOS7, KEF, MYOI, MYOP, GSSI, GSSP, YEMEK) SELECT (SELECT MAX(KAYNO) + 1 FROM MEMKANOR), "
                  "HNO, '3', YIL, 1.367871, YOD, "
                  "KAK, TAK, TAG, EYMG, EMKESM, EMKESD, SAKDER1, SAKDER2, SAKDER3, INDIRIM, AYRDP, CYRDP1, CYRDP2, "
                  "RPOR, EGOSK, EGOSB, EGOSEB, EGOS4, EGOS5, EGOS6, EGOS7, KEF, MYOI, MYOP, GSSI, GSSP, YEMEK "
                  "FROM MEMKANOR WHERE YIL=? AND DON='2'",
                  {kYear});
    data::execSql(db, "UPDATE MEMBORBIL SET GOS=1000, EGOS=0 WHERE PKAYNO=1");
    data::execSql(db, "UPDATE MEMBORBIL SET PERTUR='D' WHERE PKAYNO=4");
    data::execSql(db, "UPDATE MEMBORBIL SET DURUM='H' WHERE PKAYNO=8");
    data::execSql(db, "UPDATE MEMBORBIL SET DURUM='A' WHERE PKAYNO=5");
    data::execSql(db, "UPDATE MEMBORBIL SET GSSTUR=NULL WHERE PKAYNO=10");
}

app::WindowContext contextOf(QSqlDatabase db, app::Asker& asker, QDate today = testToday()) {
    app::WindowContext c = windowContextOf(db, asker, kYear, today.month());
    c.today = today;
    return c;
}

data::DifferencePeriod periodOf(QDate today = testToday()) { return {kYear.toInt(), QChar('2'), today.month()}; }

int columnOf(const QTableView* grid, const QString& caption) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption) return c;
    return -1;
}
QString cellText(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}
// The grid row of a person's card, -1 when not listed.
int rowOf(const app::TFRMMFARK& window, int PKAYNO, int BKOD) {
    const auto& lines = window.run().lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].input.card.PKAYNO == PKAYNO && lines[i].input.card.BKOD == BKOD) return int(i);
    return -1;
}

QString money(Currency c) { return QString::fromStdString(formatAmount(c)); }

// Types `text` into a day field and leaves it, as the officer does.
void typeInto(QLineEdit* field, const QString& text) {
    field->setText(text);
    emit field->editingFinished();
}

const char* kindOf(DifferenceForm form) { return form == DifferenceForm::inflation ? "8" : "2"; }

class DifferenceWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Both forms open on the institution's unit with their defaults, the date line and the rate
    // differences, and list every person of the unit the run lists with the engine's figures and
    // a totals line equal to the sum of the rows; "Tümü" lists every unit.
    void theGridShowsTheEnginesDifferences() {
        Workplace place;
        fillFixture(place);
        const struct {
            DifferenceForm form;
            const char* name;
            const char* all;
            const char* date;
            const char* dK;
            int differenceDays;
            const char* aytutOfPerson1;  // 1000 × ΔK ÷ 30 × the difference days
        } forms[] = {
            {DifferenceForm::difference, "TFRMMFARK", "Tümü", "20 EYLÜL 2024 CUMA", "0,0100000", 14, "4,67"},
            {DifferenceForm::inflation, "TFRMMFARK1", "TÜMÜ", "9/EYLÜL 2024 CUMA", "0,0200000", 30, "20,00"},
        };
        for (const auto& f : forms) {
            ScriptedAsker asker;
            app::TFRMMFARK window(contextOf(place.db(), asker), f.form);
            window.show();
            QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
            QCOMPARE(window.objectName(), QString::fromLatin1(f.name));
            QCOMPARE(window.windowTitle(), QStringLiteral("FARK BORDROLARI"));
            QCOMPARE(window.dateText(), QString::fromUtf8(f.date));
            QCOMPARE(window.rateText("Katsayı Farkı"), QString::fromUtf8(f.dK));
            QCOMPARE(window.rateText("Yan.Ö.K.Farkı"), QStringLiteral("0,0000000"));
            QCOMPARE(window.unitList()->itemText(0), QString::fromUtf8(f.all));
            QCOMPARE(window.unitList()->count(),
                     1 + count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE TUR='M' AND MTUR='N' AND AKTIF<>'P'"));
            QCOMPARE(window.currentUnit(), 1);  // the institution's unit MBKOD
            QCOMPARE(window.monthDaysField()->text(), QStringLiteral("30"));
            QCOMPARE(window.differenceDaysField()->text(), QString::number(f.differenceDays));
            QVERIFY(!window.pensionBox()->isChecked());
            QCOMPARE(window.interestField() != nullptr, f.form == DifferenceForm::inflation);
            QCOMPARE(window.extraBox() != nullptr, f.form == DifferenceForm::inflation);

            // The grid is the engine's run of the unit.
            payroll::DifferenceOptions options;
            options.differenceDays = f.differenceDays;
            const data::DifferenceRun expected = data::computeDifference(place.db(), f.form, periodOf(), 1, options);
            QTableView* grid = window.grid();
            QCOMPARE(grid->model()->rowCount(), int(expected.lines.size()));
            QCOMPARE(rowOf(window, 4, 1), -1);   // paid by the day
            QCOMPARE(rowOf(window, 13, 1), -1);  // deputy
            QVERIFY(rowOf(window, 10, 1) >= 0);  // no insurance kind: pension fund
            const int aytut = columnOf(grid, "Aylık Tutar");
            const int net = columnOf(grid, "Net Ele Geçen");
            const int name = columnOf(grid, "Adı Soyadı");
            QVERIFY(aytut >= 0 && net >= 0 && name >= 0);
            QCOMPARE(cellText(grid, rowOf(window, 1, 1), aytut), QString::fromUtf8(f.aytutOfPerson1));
            Currency netSum;
            for (int row = 0; row < int(expected.lines.size()); ++row) {
                const data::DifferenceLine& line = expected.lines[std::size_t(row)];
                QCOMPARE(cellText(grid, row, name), line.input.ADSOY);
                QCOMPARE(cellText(grid, row, aytut), money(line.result.AYTUT));
                QCOMPARE(cellText(grid, row, net), money(line.result.NET));
                netSum += line.result.NET;
            }
            const QAbstractItemModel* totals = window.totalsRow()->model();
            QCOMPARE(totals->index(0, net).data().toString(), money(netSum));

            // "Tümü": every unit's persons, the second card of person 2 too.
            QVERIFY(window.chooseUnit(0));
            const data::DifferenceRun all = data::computeDifference(place.db(), f.form, periodOf(), 0, options);
            QCOMPARE(grid->model()->rowCount(), int(all.lines.size()));
            QVERIFY(rowOf(window, 2, 1) >= 0 || rowOf(window, 2, 2) >= 0);
            QVERIFY(rowOf(window, 2, 3) >= 0);
            QCOMPARE(rowOf(window, 8, 2), -1);  // off the payroll
            QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        }
    }

    // Ticking "Emekli Keseneği Hesapla" computes the list again with the pension contributions;
    // changed days and interest do too.
    void ticksAndDaysComputeAgain() {
        Workplace place;
        fillFixture(place);
        ScriptedAsker asker;
        app::TFRMMFARK window(contextOf(place.db(), asker), DifferenceForm::inflation);
        const int person = rowOf(window, 1, 1);
        const int emkesm = columnOf(window.grid(), "Em.Kes.(M)");
        const int aytut = columnOf(window.grid(), "Aylık Tutar");
        const int interest = columnOf(window.grid(), "Geç Ödeme Farkı");
        QCOMPARE(cellText(window.grid(), person, emkesm), QStringLiteral("0,00"));
        window.pensionBox()->setChecked(true);
        QVERIFY(window.options().pension);
        QVERIFY(cellText(window.grid(), person, emkesm) != QStringLiteral("0,00"));
        typeInto(window.differenceDaysField(), "15");
        QCOMPARE(cellText(window.grid(), person, aytut), QStringLiteral("10,00"));  // half of the month
        window.interestField()->setText("5");
        QVERIFY(window.interestField()->commit());
        QCOMPARE(window.options().lateInterestPercent, 5.0);
        const payroll::DifferenceResult& r = window.run().lines[std::size_t(person)].result;
        QVERIFY(r.EKFARK != Currency());
        QCOMPARE(cellText(window.grid(), person, interest), money(r.EKFARK));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }

    // Days the run cannot use are refused with the message; the field shows its earlier value and
    // the list stays as it was.
    void invalidDaysAreRefused() {
        Workplace place;
        fillFixture(place);
        const struct {
            bool monthDays;
            const char* typed;
            const char* message;
        } cases[] = {
            {true, "0", "Ay Günü sıfırdan büyük olmalıdır."},
            {true, "-3", "Ay Günü sıfırdan büyük olmalıdır."},
            {true, "32", "Ay Günü 31'den büyük olamaz."},
            {true, "10", "Fark Günü, Ay Günü'nden büyük olamaz."},  // the difference days are 14
            {false, "0", "Fark Günü sıfırdan büyük olmalıdır."},
            {false, "31", "Fark Günü, Ay Günü'nden büyük olamaz."},
            {false, "on dört", "Gün sayısını tam sayı olarak yazınız."},
        };
        ScriptedAsker asker;
        app::TFRMMFARK window(contextOf(place.db(), asker), DifferenceForm::difference);
        const int person = rowOf(window, 1, 1);
        const int aytut = columnOf(window.grid(), "Aylık Tutar");
        for (const auto& c : cases) {
            QLineEdit* field = c.monthDays ? window.monthDaysField() : window.differenceDaysField();
            const QString before = field->text();
            asker.messages.clear();
            typeInto(field, QString::fromUtf8(c.typed));
            QCOMPARE(asker.messages, QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(field->text(), before);
            QCOMPARE(window.options().monthDays, 30);
            QCOMPARE(window.options().differenceDays, 14);
            QCOMPARE(cellText(window.grid(), person, aytut), QStringLiteral("4,67"));
        }
        // A refused value typed before "Bordro Yazdır" stops it before anything is asked or stored.
        TestPrinter* printer = new TestPrinter;
        window.setPrinter(std::shared_ptr<reports::Printer>(printer));
        asker.messages.clear();
        window.differenceDaysField()->setText("0");
        window.button("Bordro Yazdır")->click();
        QCOMPARE(asker.messages, QStringList{QStringLiteral("Fark Günü sıfırdan büyük olmalıdır.")});
        QCOMPARE(printer->dialogs, 0);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE TUR='2'"), 0);
        // A late-payment interest outside 0..100 is refused too.
        ScriptedAsker inflationAsker;
        app::TFRMMFARK inflation(contextOf(place.db(), inflationAsker), DifferenceForm::inflation);
        inflation.interestField()->setText("150");
        inflation.interestField()->commit();
        QCOMPARE(inflationAsker.messages,
                 QStringList{QStringLiteral("Geç ödeme faizi yüzdesi 0 ile 100 arasında olmalıdır.")});
        QCOMPARE(inflation.options().lateInterestPercent, 0.0);
    }

    // "Bordro Yazdır": the month warning, the later-payroll refusal, the print dialog (cancelled:
    // nothing stored), the store of the scope's rows and the sheet of the stored rows.
    void printStoresTheMonthThenPrintsIt() {
        struct Case {
            const char* name;
            DifferenceForm form;
            int unit;
            QDate today;
            bool printerOk;
            int laterMonth;  // a stored payroll of the kind in a later month of the year; 0: none
            QStringList messages;
            bool stores;
        };
        const QString notMonth = QStringLiteral("DİKKAT! Fark Ayı Değil...");
        const QString later = QStringLiteral("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz..");
        const Case cases[] = {
            {"difference of a unit in September warns and stores", DifferenceForm::difference, 1, testToday(), true, 0,
             {notMonth}, true},
            {"difference in July does not warn", DifferenceForm::difference, 2, QDate(2024, 7, 15), true, 0, {}, true},
            {"inflation of every unit", DifferenceForm::inflation, 0, testToday(), true, 0, {notMonth}, true},
            {"cancelled print dialog stores nothing", DifferenceForm::difference, 1, testToday(), false, 0, {notMonth},
             false},
            {"a later payroll of the unit refuses", DifferenceForm::difference, 1, testToday(), true, 10,
             {notMonth, later}, false},
            {"a later inflation payroll of any unit refuses every unit", DifferenceForm::inflation, 0, testToday(), true,
             11, {notMonth, later}, false},
        };
        for (const Case& c : cases) {
            Workplace place;
            fillFixture(place);
            QSqlDatabase db = place.db();
            const char* kind = kindOf(c.form);
            if (c.laterMonth)
                data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR, MAAS) VALUES (3, ?, ?, ?, ?, 1)",
                              {c.unit ? c.unit : 3, kYear, c.laterMonth, QString::fromLatin1(kind)});
            ScriptedAsker asker;
            app::TFRMMFARK window(contextOf(db, asker, c.today), c.form);
            auto printer = std::make_shared<TestPrinter>();
            printer->dialogAnswers = {c.printerOk};
            window.setPrinter(printer);
            QVERIFY2(window.chooseUnit(c.unit), c.name);
            window.button("Bordro Yazdır")->click();
            QVERIFY2(asker.messages == c.messages, qPrintable(QString(c.name) + ": " + asker.messages.join(" / ")));
            QCOMPARE(printer->dialogs, c.laterMonth ? 0 : 1);

            const QString month = QStringLiteral(" FROM MEMMAAS WHERE TUR='%1' AND YIL=%2 AND AY=%3")
                                      .arg(QString::fromLatin1(kind), kYear)
                                      .arg(c.today.month());
            const QString archive = QStringLiteral("SELECT COUNT(*) FROM MEMARSIV WHERE TUR='%1' AND YIL=%2 AND AY=%3")
                                        .arg(QString::fromLatin1(kind), kYear)
                                        .arg(c.today.month());
            if (!c.stores) {
                QVERIFY2(count(db, "SELECT COUNT(*)" + month) == 0, c.name);
                QVERIFY2(count(db, archive) == 0, c.name);
                QVERIFY2(printer->printed.empty(), c.name);
                continue;
            }
            // One row and one archive row per listed person, the sums of the computed list.
            const data::DifferenceRun& run = window.run();
            QVERIFY2(!run.lines.empty(), c.name);
            QCOMPARE(count(db, "SELECT COUNT(*)" + month), int(run.lines.size()));
            QCOMPARE(count(db, archive), int(run.lines.size()));
            Currency maas, geltop;
            for (const data::DifferenceLine& l : run.lines) {
                maas += l.result.MAAS;
                geltop += l.result.GELTOP;
            }
            QCOMPARE(cents(db, "SELECT SUM(MAAS)" + month), qRound64(maas.toDouble() * 100));
            QCOMPARE(cents(db, "SELECT SUM(GELTOP)" + month), qRound64(geltop.toDouble() * 100));
            if (c.unit) QCOMPARE(count(db, "SELECT COUNT(*)" + month + " AND BKOD<>?", {c.unit}), 0);
            QCOMPARE(int(printer->printed.size()), 1);
            QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR MAAŞ FARK BORDROSU"));
            QCOMPARE(printer->printed[0].preview, false);
            // The sheet of one unit has a line per stored person.
            if (c.unit) QCOMPARE(printer->printed[0].persons, qsizetype(run.lines.size()));
        }
    }

    // A stored month stays as it is when the print dialog is cancelled or a person's row is
    // refused (the message names the person); "Tümü" replaces the rows of every unit.
    void storingReplacesTheScopeWhole() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        // The monthly payroll of the month is stored: no difference run touches it.
        const data::MonthRun monthly = data::computeMonth(db, {kYear, kMonth}, {0});
        {
            data::FbTransaction t(db);
            data::writeMonthRows(t, monthly);
            t.commit();
        }
        const int monthlyRows = count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE TUR='1'");
        // A difference row of the month for a card the run no longer lists.
        data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR, MAAS) VALUES (4, 1, ?, ?, '2', 99)",
                      {kYear, kMonth});
        ScriptedAsker asker;
        app::TFRMMFARK window(contextOf(db, asker), DifferenceForm::difference);
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        const auto rows = [&db](const char* scope = "") {
            return count(db, QStringLiteral("SELECT COUNT(*) FROM MEMMAAS WHERE TUR='2' AND YIL=2024 AND AY=9") +
                                 QString::fromLatin1(scope));
        };

        // Unit 2 first, without pension contributions.
        QVERIFY(window.chooseUnit(2));
        const int unit2 = int(window.run().lines.size());
        window.button("Bordro Yazdır")->click();
        QCOMPARE(rows(" AND BKOD=2"), unit2);
        QCOMPARE(rows(), unit2 + 1);
        QCOMPARE(cents(db, "SELECT SUM(EMKESM) FROM MEMMAAS WHERE TUR='2' AND BKOD=2"), 0);

        // "Maaş İcmali" opens the summary window on the unit, once that window is built.
        if (app::windowAvailable("TFRMMICMAL")) {
            QString opened;
            int unit = -1;
            whenModal<QDialog>([&](QDialog* summary) {
                opened = summary->objectName();
                if (auto* units = summary->findChild<QComboBox*>()) unit = units->currentData().toInt();
                summary->done(QDialog::Rejected);
            });
            window.button("Maaş İcmali")->click();
            QCOMPARE(opened, QStringLiteral("TFRMMICMAL"));
            QCOMPARE(unit, 2);
        }

        // The print dialog cancelled: the stored rows stay.
        window.pensionBox()->setChecked(true);
        printer->dialogAnswers = {false};
        window.button("Bordro Yazdır")->click();
        QCOMPARE(rows(" AND BKOD=2"), unit2);
        QCOMPARE(cents(db, "SELECT SUM(EMKESM) FROM MEMMAAS WHERE TUR='2' AND BKOD=2"), 0);

        // "Tümü" with a person whose row the database refuses: the message names the person,
        // says nothing was stored, and nothing was.
        QVERIFY(window.chooseUnit(0));
        const data::DifferenceCard& refused = window.run().lines[3].input;
        data::execSql(db, QStringLiteral("ALTER TABLE MEMMAAS ADD CONSTRAINT TEST_REFUSED CHECK "
                                         "(NOT (TUR='2' AND PKAYNO=%1 AND BKOD=%2))")
                              .arg(refused.card.PKAYNO)
                              .arg(refused.card.BKOD));
        asker.messages.clear();
        window.button("Bordro Yazdır")->click();
        const QString error = asker.takeLast();
        QVERIFY2(error.contains(refused.ADSOY), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("kaydedilmedi")), qPrintable(error));
        QCOMPARE(rows(" AND BKOD=2"), unit2);
        QCOMPARE(rows(), unit2 + 1);
        QCOMPARE(int(printer->printed.size()), 1);

        // Without the refusal every unit's rows are replaced, the unlisted card's row goes, and
        // the monthly payroll stays.
        data::execSql(db, "ALTER TABLE MEMMAAS DROP CONSTRAINT TEST_REFUSED");
        window.button("Bordro Yazdır")->click();
        QCOMPARE(rows(), int(window.run().lines.size()));
        QCOMPARE(rows(" AND PKAYNO=4"), 0);
        QVERIFY(cents(db, "SELECT SUM(EMKESM) FROM MEMMAAS WHERE TUR='2' AND BKOD=2") > 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE TUR='1'"), monthlyRows);
        QCOMPARE(int(printer->printed.size()), 2);
    }

    // The main window's buttons open both windows in the workspace, once each; the windows fit it.
    void theMainWindowOpensBoth() {
        Workplace place;
        fillFixture(place);
        ScriptedAsker asker;
        app::TFRMMENU main(place.options(asker));
        main.resize(1294, 733);
        main.show();
        QVERIFY(main.startUp());
        auto* workspace = main.findChild<QMdiArea*>("WORKSPACE");
        QVERIFY(workspace);
        const struct {
            const char* caption;
            const char* window;
        } buttons[] = {{"Fark Bordrosu", "TFRMMFARK"}, {"Enflasyon Farkı Bordrosu", "TFRMMFARK1"}};
        for (const auto& b : buttons) {
            QPushButton* button = main.panelButton(QString::fromUtf8(b.caption));
            QVERIFY2(button && button->isEnabled(), b.caption);
            button->click();
            button->click();  // brought forward, not opened twice
            QCoreApplication::processEvents();
            int open = 0;
            QWidget* window = nullptr;
            for (QMdiSubWindow* sub : workspace->subWindowList())
                if (sub->widget()->objectName() == QLatin1String(b.window)) {
                    ++open;
                    window = sub->widget();
                }
            QCOMPARE(open, 1);
            const QSize room = workspace->viewport()->size();
            for (const QSize wanted : {window->minimumSizeHint(), window->sizeHint()})
                QVERIFY2(wanted.width() <= room.width() && wanted.height() <= room.height(), b.window);
            for (QPushButton* p : window->findChildren<QPushButton*>()) {
                const QRect r(p->mapTo(workspace->viewport(), QPoint(0, 0)), p->size());
                QVERIFY2(workspace->viewport()->rect().contains(r), qPrintable(p->text()));
            }
            // "Nakit Yazdır" opens the payment order window; "Çıkış" closes the window.
            auto* fark = qobject_cast<app::TFRMMFARK*>(window);
            QVERIFY(fark);
            QCOMPARE(fark->button("Nakit Yazdır")->isEnabled(), app::windowAvailable("TFRMNAKIT"));
            QCOMPARE(fark->button("Maaş İcmali")->isEnabled(), app::windowAvailable("TFRMMICMAL"));
            std::vector<QVariantMap> orders;
            app::registerWindow("TFRMNAKIT", [&orders](const app::WindowContext&, const app::WindowRequest& r) {
                orders.push_back(r.arguments);
            });
            fark->button("Nakit Yazdır")->click();
            app::registerCashWindows();
            QCOMPARE(orders.size(), std::size_t(1));
            QCOMPARE(orders[0].value("MODE").toInt(), QLatin1String(b.window) == QLatin1String("TFRMMFARK1") ? 9 : 2);
            QCOMPARE(orders[0].value("BKOD").toInt(), fark->currentUnit());
            QVERIFY(orders[0].value("AY").toInt() >= 1);
            fark->button("Çıkış")->click();
            QTRY_COMPARE(workspace->subWindowList().size(), 0);
        }
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }
};

}  // namespace

QObject* makeDifferenceWindowTest() { return new DifferenceWindowTest; }

#include "differencewindow_test.moc"
