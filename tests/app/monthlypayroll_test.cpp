// The monthly payroll window on the sample institution: the listed month is the engine's, "Toplu
// Yaz" stores the month through the window's questions and prints the stored month, and the main
// window opens the window once in its workspace.
#include "apptest.h"

#include "app/payroll/tfrmmbor.h"
#include "app/payroll/tfrmmicmal.h"
#include "app/registry/tfrmcoc.h"
#include "core/amount_format.h"
#include "data/cardstore.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"
#include "reports/detailedsheet.h"
#include "reports/report.h"
#include "reports/summaryreport.h"

#include <QComboBox>
#include <QDir>
#include "app/shell/numberfields.h"
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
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
                    .arg(q.value("PKAYNO").toString(), q.value("BKOD").toString(), q.value("MAAS").toString(),
                         q.value("GELTOP").toString(), q.value("KESTOP").toString());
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

app::WindowContext contextOf(QSqlDatabase db, app::Asker& asker) { return windowContextOf(db, asker, kYear, kMonth); }

// What a grid shows: its rows, the column of a caption (-1: none), a cell's text.
int rowsOf(const QTableView* grid) { return grid->model()->rowCount(); }
int columnOf(const QTableView* grid, const QString& caption) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption) return c;
    return -1;
}
QString cellText(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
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
        app::TFRMMBOR window(contextOf(place.db(), asker));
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
        QTableView* grid = window.grid();
        QCOMPARE(rowsOf(grid), int(expected.lines.size()));
        const int maasColumn = columnOf(grid, QStringLiteral("NET MAAŞ"));
        const int nameColumn = columnOf(grid, QStringLiteral("Adı Soyadı"));
        QVERIFY(maasColumn >= 0 && nameColumn >= 0);
        for (int row : {0, 17, int(expected.lines.size()) - 1}) {
            const data::RunLine& line = expected.lines[std::size_t(row)];
            QCOMPARE(cellText(grid, row, nameColumn), line.input.ADSOY);
            QCOMPARE(cellText(grid, row, maasColumn), QString::fromStdString(formatAmount(line.result.MAAS)));
        }
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, maasColumn)) & Qt::ItemIsEditable));
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
        window.resize(1280, 720);
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMMBOR.png"));

        // A changed card is recomputed by the refresh.
        const int person = expected.lines[0].input.card.PKAYNO;
        data::execSql(place.db(), "UPDATE MEMBORBIL SET GOS=GOS+800 WHERE PKAYNO=?", {person});
        window.SORGULA();
        const data::MonthRun changed = data::computeMonth(place.db(), {kYear, kMonth}, {0});
        QVERIFY(changed.lines[0].result.MAAS != expected.lines[0].result.MAAS);
        QCOMPARE(cellText(grid, 0, maasColumn), QString::fromStdString(formatAmount(changed.lines[0].result.MAAS)));

        // The buttons of the windows this program has open them.
        const struct {
            const char* caption;
            bool enabled;
        } others[] = {
            {"Geçmiş Bord.", true},  {"Matrahlar", true},          {"Hızlı Giriş", true},
            {"Kes.İcmali", true},    {"Terfiler", true},           {"Çocuk Listesi", true},
            {"Hizmet Borçlanması", true}, {"Ödeme Emri", true},    {"Maaş Listeleri", true},
        };
        for (const auto& [caption, enabled] : others) {
            QPushButton* b = window.button(QString::fromUtf8(caption));
            QVERIFY2(b, caption);
            QVERIFY2(b->isEnabled() == enabled, caption);
            QCOMPARE(b->toolTip(), enabled ? QString() : QStringLiteral("Bu pencere henüz kullanılamıyor."));
        }
        for (const char* caption : {"Düzenle", "Bordro Hesapla", "Bordro Yazdır", "Fiş Yazdır", "Maaş İcmali"})
            QVERIFY2(window.button(QString::fromUtf8(caption))->isEnabled(), caption);
        // The two grids show one current person.
        window.personGrid()->setCurrentIndex(window.personGrid()->model()->index(5, 1));
        QCOMPARE(window.currentRow(), 5);
        QCOMPARE(grid->currentIndex().row(), 5);

        QVERIFY(window.chooseUnit(2));
        QCOMPARE(rowsOf(grid), count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=2 AND DURUM<>'H'"));
    }

    // "Ödeme Emri" opens the payment order of the listed month: mode 8 of every unit with "Tümü"
    // (signed by the payment unit MODEMEBKOD), mode 1 of a chosen unit, and in "Tek Kişi" the
    // listed person's code within the unit.
    void paymentOrderButtonOpensTheOrder() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "UPDATE PTANIM SET MODEMEBKOD=3");
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        std::vector<QVariantMap> opened;
        app::registerWindow("TFRMNAKIT", [&opened](const app::WindowContext&, const app::WindowRequest& r) {
            opened.push_back(r.arguments);
        });
        const QString month = QStringLiteral("EYLÜL");  // testToday() is in September
        QVERIFY(window.chooseUnit(0));
        window.button("Ödeme Emri")->click();
        QVERIFY(window.chooseUnit(2));
        window.button("Ödeme Emri")->click();
        const data::RunCard third = window.run().lines.at(2).input;  // a copy: the list changes below
        QVERIFY(window.choosePerson(third.card.PKAYNO, third.card.BKOD));
        window.chooseScope(true);
        window.button("Ödeme Emri")->click();
        app::registerCashWindows();
        QCOMPARE(opened.size(), std::size_t(3));
        QCOMPARE(opened[0], (QVariantMap{{"MODE", 8}, {"AY", kMonth}, {"AYADI", month}, {"BKOD", 3}}));
        QCOMPARE(opened[1], (QVariantMap{{"MODE", 1}, {"AY", kMonth}, {"AYADI", month}, {"BKOD", 2}}));
        QCOMPARE(opened[2],
                 (QVariantMap{{"MODE", 1}, {"AY", kMonth}, {"AYADI", month}, {"BKOD", 2}, {"PKOD", third.PKOD}}));
        QVERIFY(third.PKOD > 0);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }

    // Without rates for the period the window warns and still lists the persons.
    void missingRatesAreWarnedAbout() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "DELETE FROM MEMKANOR");
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QCOMPARE(asker.messages, QStringList{"Dikkat Kanuni Oranları Kontrol Etmelisiniz"});
        QVERIFY(rowsOf(window.grid()) > 0);
    }

    // "Toplu Yaz": the print dialog, then the store step's questions answered through the window,
    // then the collective sheet to the printer (previews off): the stored month when it was
    // stored, the computed lines when the officer kept the stored month, nothing when the print
    // dialog was cancelled or the store failed.
    void collectivePrintStoresTheMonthThenPrintsIt() {
        enum class Sheet { None, Stored, Computed };
        struct Case {
            const char* name;
            int unit;             // 0: "Tümü"
            bool storedBefore;    // the month was stored before, then a card changed
            bool printerOk;       // the print dialog answered OK, not cancelled
            QList<bool> answers;  // to the "already stored" question
            bool stores;
            Sheet sheet;
            bool refuseOneRow = false;  // the database refuses the MEMMAAS row of the list's 5th person
        };
        const Case cases[] = {
            {"first store of the month asks nothing", 0, false, true, {}, true, Sheet::Stored},
            {"one unit only", 1, false, true, {}, true, Sheet::Stored},
            {"cancel at the printer keeps the stored month", 0, true, false, {}, false, Sheet::None},
            {"cancel at the printer stores nothing", 1, false, false, {}, false, Sheet::None},
            {"restore refused keeps the stored month and prints the computed one", 0, true, true, {false}, false,
             Sheet::Computed},
            {"restore accepted replaces the month", 0, true, true, {true}, true, Sheet::Stored},
            {"a refused row stores nobody and names the person", 0, true, true, {true}, false, Sheet::None, true},
        };
        for (const Case& c : cases) {
            Workplace place;
            fillSample(place);
            ScriptedAsker asker;
            auto printer = std::make_shared<TestPrinter>();
            app::TFRMMBOR window(contextOf(place.db(), asker));
            window.setPrinter(printer);
            Currency storedNetOfFirst;
            if (c.storedBefore) {
                QVERIFY(window.chooseUnit(0));
                window.collectiveAction()->trigger();
                QCOMPARE(int(printer->printed.size()), 1);
                printer->printed.clear();
                printer->dialogs = 0;
                storedNetOfFirst = window.run().lines[0].result.MAAS;
                data::execSql(place.db(), "UPDATE MEMBORBIL SET GOS=GOS+800 WHERE PKAYNO=?",
                              {window.run().lines[0].input.card.PKAYNO});
            }
            const QStringList before = storedRows(place.db());
            const int auditBefore = count(place.db(), "SELECT COUNT(*) FROM IZLEM");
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
            printer->dialogAnswers = {c.printerOk};
            const reports::Row* firstPrinted = nullptr;
            Currency printedNetOfFirst;
            printer->inspect = [&](const reports::Report& report) {
                QVERIFY(report.detailCount() > 0);
                firstPrinted = report.detail(0).row;
                if (firstPrinted) printedNetOfFirst = firstPrinted->amount("MAAS");
            };
            window.collectiveAction()->trigger();
            QCOMPARE(printer->dialogs, 1);  // the print dialog comes first, every time

            // No question is asked after a cancelled print dialog.
            QStringList asked =
                c.storedBefore && c.printerOk ? QStringList{data::alreadyStoredQuestion(kMonth)} : QStringList{};
            if (c.refuseOneRow) {
                const QString error = asker.takeLast();
                QVERIFY2(error.contains(refusedName), qPrintable(error));
            }
            QVERIFY2(asker.messages == asked, qPrintable(QString(c.name) + ": " + asker.messages.join(" / ")));
            const data::MonthRun& run = window.run();
            const QString scope = c.unit ? QStringLiteral(" AND BKOD=%1").arg(c.unit) : QString();
            if (!c.stores) {
                QVERIFY2(storedRows(place.db()) == before, c.name);
                QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM IZLEM"), auditBefore);
            }
            if (c.sheet == Sheet::None) {
                QVERIFY2(printer->printed.empty(), c.name);
                continue;
            }
            QCOMPARE(int(printer->printed.size()), 1);
            QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
            QCOMPARE(printer->printed[0].persons, qsizetype(run.lines.size()));
            QCOMPARE(printer->printed[0].preview, false);
            if (c.sheet == Sheet::Computed) {
                // The sheet shows the changed card's computed net, not the stored one.
                QVERIFY(window.run().lines[0].result.MAAS != storedNetOfFirst);
                QCOMPARE(printedNetOfFirst, window.run().lines[0].result.MAAS);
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
            QCOMPARE(cents(printedNetOfFirst), cents(run.lines[0].result.MAAS));
        }
    }

    // "Hayır" to the "already stored" question keeps the stored month and still opens the preview
    // of the computed sheet; "Kayıtlı Bordroyu Yazdır" prints the stored month again, from its
    // stored rows, without writing anything.
    void theStoredMonthPrintsAgainWithoutStoring() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "UPDATE PTANIM SET ONIZ='E', IZL='E', UDUR='E'");
        ScriptedAsker asker;
        auto printer = std::make_shared<TestPrinter>();
        app::TFRMMBOR window(contextOf(place.db(), asker));
        window.setPrinter(printer);
        QVERIFY(window.chooseUnit(2));

        // Nothing stored yet: the reprint says so and prints nothing.
        window.storedDetailedAction()->trigger();
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Bu ay için kaydedilmiş bordro yok; önce bordroyu yazdırınız."));
        QVERIFY(printer->printed.empty());

        window.detailedAction()->trigger();
        QCOMPARE(int(printer->printed.size()), 1);
        const QStringList stored = storedRows(place.db());
        QCOMPARE(stored.size(), int(window.run().lines.size()));
        const int audit = count(place.db(), "SELECT COUNT(*) FROM IZLEM");
        QVERIFY(audit > 0);  // the store wrote its audit row

        // A card changes after the store: the computed month now differs from the stored one.
        const int person = window.run().lines[0].input.card.PKAYNO;
        const Currency storedNet = window.run().lines[0].result.MAAS;
        data::execSql(place.db(), "UPDATE MEMBORBIL SET GOS=GOS+800 WHERE PKAYNO=?", {person});

        Currency printedNet;
        printer->inspect = [&printedNet](const reports::Report& report) {
            printedNet = report.detail(0).row->amount("MAAS");
        };
        // "Hayır": nothing stored, no audit row, the computed sheet in the preview.
        asker.messages.clear();
        asker.answers = {false};
        window.collectiveAction()->trigger();
        QCOMPARE(asker.messages, QStringList{data::alreadyStoredQuestion(kMonth)});
        QCOMPARE(storedRows(place.db()), stored);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM IZLEM"), audit);
        QCOMPARE(int(printer->printed.size()), 2);
        QCOMPARE(printer->printed[1].title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
        QVERIFY(printer->printed[1].preview);
        QVERIFY(window.run().lines[0].result.MAAS != storedNet);
        QCOMPARE(printedNet, window.run().lines[0].result.MAAS);

        // The reprint: the stored figures, no question, nothing written.
        struct Reprint {
            QAction* action;
            qsizetype persons;
        };
        asker.messages.clear();
        for (const Reprint& r : {Reprint{window.storedCollectiveAction(), qsizetype(stored.size())},
                                 Reprint{window.storedDetailedAction(), qsizetype(stored.size())}}) {
            const int dialogs = printer->dialogs;
            r.action->trigger();
            QCOMPARE(printer->dialogs, dialogs + 1);
            QCOMPARE(printer->printed.back().persons, r.persons);
            QCOMPARE(printer->printed.back().title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
            QCOMPARE(cents(printedNet), cents(storedNet));
        }
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" / ")));
        QCOMPARE(storedRows(place.db()), stored);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM IZLEM"), audit);

        // Cancelled at the print dialog: nothing printed.
        const std::size_t printedBefore = printer->printed.size();
        printer->dialogAnswers = {false};
        window.storedCollectiveAction()->trigger();
        QCOMPARE(printer->printed.size(), printedBefore);

        // "Hayır" to the journal question ends the whole print: nothing stored, nothing printed.
        data::execSql(place.db(), "UPDATE MEMMAAS SET YEVNO=77 WHERE BKOD=2");
        const QStringList journaled = storedRows(place.db());
        asker.messages.clear();
        asker.answers = {false};
        window.collectiveAction()->trigger();
        QCOMPARE(asker.messages, QStringList{data::journalQuestion(QStringLiteral("77"))});
        QCOMPARE(printer->printed.size(), printedBefore);
        QCOMPARE(storedRows(place.db()), journaled);

        // In "Tek Kişi" the reprint holds the listed person only.
        window.setCurrentRow(0);
        window.chooseScope(true);
        window.storedCollectiveAction()->trigger();
        QCOMPARE(printer->printed.back().persons, qsizetype(1));
        QCOMPARE(storedRows(place.db()), stored);
    }

    // Codes show as texts, the kinds in use give the captions of the editor and of the result
    // grid, title 15 shows no special-service compensation although the gross total has it.
    void displayRules() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QVERIFY(window.chooseUnit(0));
        QCOMPARE(window.earningsCaption(1), QStringLiteral("Sabit Ödeme"));
        QCOMPARE(window.earningsCaption(2), QStringLiteral("Nöbet Ücreti"));
        QCOMPARE(window.earningsCaption(3), QStringLiteral("Ek Puan"));
        QCOMPARE(window.earningsCaption(4), QString());
        QCOMPARE(window.deductionCaption(1), QStringLiteral("Kooperatif"));
        QCOMPARE(window.deductionCaption(2), QStringLiteral("Lojman Aidatı"));
        QCOMPARE(window.deductionCaption(3), QString());
        // Only the fixed kind 1 asks for the entitlement.
        QVERIFY(!window.cardControl("KAZS1")->isHidden());
        QVERIFY(window.cardControl("KAZS2")->isHidden());
        QVERIFY(window.cardControl("KAZ4")->isHidden());
        QVERIFY(window.cardControl("KES5")->isHidden());

        QTableView* result = window.grid();
        QTableView* persons = window.personGrid();
        for (const char* caption : {"Sabit Ödeme", "Nöbet Ücreti", "Ek Puan", "Kooperatif", "Lojman Aidatı"})
            QVERIFY2(columnOf(result, QString::fromUtf8(caption)) >= 0, caption);
        const int ohtColumn = columnOf(result, "Öz.Hiz.Taz.");
        const int durumColumn = columnOf(persons, "Hesap Durumu");
        const int insuranceColumn = columnOf(persons, "Sigorta Türü");
        const int kgunColumn = columnOf(result, "Kıstel Gün");
        QVERIFY(ohtColumn >= 0 && durumColumn >= 0 && insuranceColumn >= 0 && kgunColumn >= 0);
        bool sawTitle15 = false, sawUnpaid = false, sawPartial = false;
        for (int row = 0; row < int(window.run().lines.size()); ++row) {
            const data::RunLine& l = window.run().lines[std::size_t(row)];
            if (l.input.UKOD == 15) {
                sawTitle15 = true;
                QVERIFY(l.result.OHTTUT > Currency());
                QVERIFY(cellText(result, row, ohtColumn).isEmpty());
            }
            if (l.input.card.DURUM == payroll::kDurumUnpaidLeave) {
                sawUnpaid = true;
                QCOMPARE(cellText(persons, row, durumColumn), QStringLiteral("Ücretsiz İzin"));
            } else {
                QCOMPARE(cellText(persons, row, durumColumn), QStringLiteral("Evet"));
            }
            if (l.input.card.KGUN > 0) {
                sawPartial = true;
                QCOMPARE(cellText(result, row, kgunColumn), QString::number(l.input.card.KGUN));
            }
            const QString insurance = cellText(persons, row, insuranceColumn);
            QVERIFY2(QStringList({"EMEKLİ SANDIĞI", "5510 S.K.", "YOK", "VEKALET"}).contains(insurance), qPrintable(insurance));
        }
        QVERIFY(sawTitle15 && sawUnpaid && sawPartial);
        window.findChild<QTabWidget*>()->setCurrentIndex(1);
        window.resize(1280, 720);
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMMBOR-maaslar.png"));
    }

    // "Düzenle" unlocks the editor and locks the buttons; "Kayıt" writes the changed fields of
    // the card and the list recomputes the person with them.
    void editingACardRecomputesIt() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QVERIFY(window.chooseUnit(1));
        window.setCurrentRow(3);
        const data::RunLine line = *window.currentLine();
        const int person = line.input.card.PKAYNO, unit = line.input.card.BKOD;
        const QVariantMap before = data::readCardFields(place.db(), person, unit);

        QPushButton* edit = window.button("Düzenle");
        QVERIFY(!window.cardControl("GOS")->isEnabled());
        edit->click();
        QVERIFY(window.editing());
        QCOMPARE(edit->text(), QStringLiteral("Kayıt"));
        QVERIFY(window.cardControl("GOS")->isEnabled());
        QVERIFY(!window.button("Bordro Hesapla")->isEnabled());
        QVERIFY(!window.personGrid()->isEnabled());
        window.cardPages()->setCurrentIndex(0);
        window.resize(1280, 800);
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMMBOR-duzenle.png"));

        qobject_cast<QSpinBox*>(window.cardControl("GOS"))->setValue(before.value("GOS").toInt() + 500);
        auto* durum = qobject_cast<QComboBox*>(window.cardControl("GSSTUR"));
        durum->setCurrentIndex(durum->findText("5510 S.K."));
        qobject_cast<app::AmountField*>(window.cardControl("KES1"))->setValue(Currency::fromText("123,45"));
        edit->click();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QVERIFY(!window.editing());
        QCOMPARE(edit->text(), QStringLiteral("Düzenle"));
        QVERIFY(window.button("Bordro Hesapla")->isEnabled());

        const QVariantMap after = data::readCardFields(place.db(), person, unit);
        QCOMPARE(after.value("GOS").toInt(), before.value("GOS").toInt() + 500);
        QCOMPARE(after.value("GSSTUR").toString(), QStringLiteral("5"));
        QCOMPARE(qRound(after.value("KES1").toDouble() * 100), 12345);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key() != "GOS" && it.key() != "GSSTUR" && it.key() != "KES1")
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // The list shows the person recomputed with the edited card, still current.
        QCOMPARE(window.currentLine()->input.card.PKAYNO, person);
        const data::MonthRun expected = data::computeMonth(place.db(), {kYear, kMonth}, {1});
        const data::RunLine* recomputed = nullptr;
        for (const data::RunLine& l : expected.lines)
            if (l.input.card.PKAYNO == person) recomputed = &l;
        QVERIFY(recomputed);
        QCOMPARE(window.currentLine()->result.MAAS, recomputed->result.MAAS);
        QVERIFY(window.currentLine()->result.MAAS != line.result.MAAS);
        QVERIFY(window.currentLine()->result.GSSMAT > Currency());  // now insured under law 5510
        QCOMPARE(window.currentLine()->result.KESTUT[0], Currency::fromText("123,45"));
    }

    // A change the database refuses leaves the card as it was and says why.
    void aRefusedSaveKeepsTheCard() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QVERIFY(window.chooseUnit(1));
        const data::RunLine line = *window.currentLine();
        const int person = line.input.card.PKAYNO, unit = line.input.card.BKOD;
        const QVariantMap before = data::readCardFields(place.db(), person, unit);
        data::execSql(place.db(), "ALTER TABLE MEMBORBIL ADD CONSTRAINT TEST_REFUSED CHECK (GOS <> 4321)");

        window.button("Düzenle")->click();
        qobject_cast<QSpinBox*>(window.cardControl("GOS"))->setValue(4321);
        qobject_cast<QSpinBox*>(window.cardControl("KIDEM"))->setValue(before.value("KIDEM").toInt() + 1);
        window.button("Kayıt")->click();
        QCOMPARE(asker.messages, QStringList{data::kCardNotSavedMessage});
        QCOMPARE(data::readCardFields(place.db(), person, unit), before);
        QVERIFY(!window.editing());
        QCOMPARE(qobject_cast<QSpinBox*>(window.cardControl("GOS"))->value(), before.value("GOS").toInt());
        QCOMPARE(qobject_cast<QSpinBox*>(window.cardControl("KIDEM"))->value(), before.value("KIDEM").toInt());
        QCOMPARE(window.currentLine()->result.MAAS, line.result.MAAS);

        // The card store refuses values and columns outside the editor's list on its own.
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::updateCardFields(place.db(), person, unit, {{"GOS", 70000}}));
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::updateCardFields(place.db(), person, unit, {{"PKOD", 5}}));
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::updateCardFields(place.db(), 99999, unit, {{"GOS", 100}}));
        QCOMPARE(data::readCardFields(place.db(), person, unit), before);
    }

    // "Tek Kişi" lists the current person's cards only; storing writes nothing, the sheet prints.
    void singlePersonScope() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        std::vector<PrintCall> printed;
        window.setPrinter(printerOf([&printed](const reports::Report& report, bool preview, QWidget*) {
            printed.push_back({report.title(), report.detailCount(), preview});
            return true;
        }));
        QVERIFY(window.chooseUnit(0));
        const std::size_t everyone = window.run().lines.size();
        int unitOf2 = 0;  // person 2 has cards in two units
        for (const data::RunLine& l : window.run().lines)
            if (l.input.card.PKAYNO == 2) unitOf2 = l.input.card.BKOD;
        QVERIFY(window.choosePerson(2, unitOf2));
        window.chooseScope(true);
        QVERIFY(window.singlePerson());
        QCOMPARE(window.run().lines.size(), std::size_t(2));
        for (const data::RunLine& l : window.run().lines) QCOMPARE(l.input.card.PKAYNO, 2);
        QCOMPARE(rowsOf(window.grid()), 2);

        window.detailedAction()->trigger();
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS"), 0);
        QCOMPARE(int(printed.size()), 1);
        QCOMPARE(printed[0].persons, qsizetype(2));

        window.chooseScope(false);
        QCOMPARE(window.run().lines.size(), everyone);
        QCOMPARE(window.currentLine()->input.card.PKAYNO, 2);
    }

    // "Detay Yaz" stores the month and prints the detailed sheet whose totals are ALTTOPLAM's.
    void detailedSheetTotalsAreTheUnitTotals() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QString pdfText;
        reports::Row totals;
        qsizetype persons = 0;
        QTemporaryDir dir;
        window.setPrinter(printerOf([&](const reports::Report& report, bool, QWidget*) {
            const auto* sheet = dynamic_cast<const reports::DetailedSheet*>(&report);
            if (!sheet) return false;
            totals = sheet->totals();
            persons = sheet->detailCount();
            const QString pdf = dir.filePath("detay.pdf");
            reports::writePdf(report, pdf);
            QProcess p;
            p.start("pdftotext", {"-layout", pdf, "-"});
            p.waitForFinished(60000);
            pdfText = QString::fromUtf8(p.readAllStandardOutput());
            return true;
        }));
        QVERIFY(window.chooseUnit(2));
        window.detailedAction()->trigger();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(persons, qsizetype(window.run().lines.size()));
        const data::UnitTotals expected = data::ALTTOPLAM(place.db(), {kYear, kMonth}, {2});
        for (const char* name : {"GELTOP", "KESTOP", "MAAS", "AYTUT", "GELVER", "DAMVER", "EMKESM", "ICRA", "YEMEK"}) {
            QVERIFY2(expected.contains(name), name);
            QCOMPARE(cents(totals.amount(name)), cents(expected.value(name)));
        }
        QVERIFY(expected.value("GELTOP") > Currency());
        for (const char* name : {"GELTOP", "KESTOP", "MAAS"})
            QVERIFY2(pdfText.contains(QString::fromStdString(formatAmount(expected.value(name)))), name);

        // Payslips and the summary of the stored month; in "Tek Kişi" of the one person. "Maaş
        // İcmali" opens the summary window in its monthly mode on the window's unit, which prints
        // the stored month's summary.
        std::vector<PrintCall> printed;
        window.setPrinter(printerOf([&printed](const reports::Report& report, bool preview, QWidget*) {
            printed.push_back({report.title(), report.detailCount(), preview});
            return true;
        }));
        QList<QVariantMap> summaries;
        std::vector<reports::Row> summaryTotals;
        app::registerWindow("TFRMMICMAL", [&](const app::WindowContext& c, const app::WindowRequest& r) {
            summaries << r.arguments;
            app::TFRMMICMAL summary(c, {r.arguments.value("MODE").toInt(), r.arguments.value("BKOD").toInt(),
                                        r.arguments.value("PKAYNO").toInt()});
            summary.setPrinter(printerOf([&printed](const reports::Report& report, bool preview, QWidget*) {
                printed.push_back({report.title(), report.detailCount(), preview});
                return true;
            }));
            summary.button("Yazdır")->click();
            summaryTotals.push_back(summary.summaryReport()->totals());
        });
        window.button("Fiş Yazdır")->click();
        window.button("Maaş İcmali")->click();
        QCOMPARE(int(printed.size()), 2);
        QCOMPARE(printed[0].title, QStringLiteral("MEMUR MAAŞ FİŞİ"));
        QCOMPARE(printed[0].persons, qsizetype(window.run().lines.size()));
        QCOMPARE(printed[1].title, QStringLiteral("MEMUR MAAŞ İCMALİ"));
        QCOMPARE(summaries.size(), 1);
        QCOMPARE(summaries[0].value("MODE").toInt(), 1);
        QCOMPARE(summaries[0].value("BKOD").toInt(), 2);
        QVERIFY(!summaries[0].contains("PKAYNO"));
        QCOMPARE(cents(summaryTotals[0].amount("GELTOP")), cents(expected.value("GELTOP")));
        QCOMPARE(summaryTotals[0].integer("SAY"), int(window.run().lines.size()));
        window.setCurrentRow(1);
        window.chooseScope(true);
        window.button("Fiş Yazdır")->click();
        QCOMPARE(printed.back().persons, qsizetype(1));
        window.button("Maaş İcmali")->click();
        QCOMPARE(summaries.size(), 2);
        QCOMPARE(summaries[1].value("PKAYNO").toInt(), window.currentLine()->input.card.PKAYNO);
        QCOMPARE(summaryTotals[1].integer("SAY"), 1);
        QCOMPARE(int(printed.size()), 4);
        app::registerPayrollWindows();  // the real window again
        // Nothing stored for another month: the officer is told, nothing prints.
        data::execSql(place.db(), "DELETE FROM MEMMAAS");
        asker.messages.clear();
        window.button("Fiş Yazdır")->click();
        QCOMPARE(int(printed.size()), 4);
        QCOMPARE(asker.messages.size(), 1);
    }

    // The buttons open the windows of the table with the current person and unit; "Kesintiler"
    // needs a unit.
    void buttonsOpenOtherWindows() {
        QList<QVariantMap> opened;
        QStringList names;
        for (const char* name : {"TFRMIZIN", "TFRMKES", "TFRMICRA", "TFRMLISTE"}) {
            const QString n = QString::fromLatin1(name);
            app::registerWindow(n, [&opened, &names, n](const app::WindowContext&, const app::WindowRequest& r) {
                names << n;
                opened << r.arguments;
            });
        }
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        QVERIFY(window.chooseUnit(0));
        window.setCurrentRow(4);
        const payroll::PayrollCard card = window.currentLine()->input.card;
        QVERIFY(window.button("İzin Bilgileri")->isEnabled());
        window.button("İzin Bilgileri")->click();
        window.button("Kesintiler")->click();  // "Tümü": refused
        QCOMPARE(asker.takeLast(), app::TFRMMBOR::kChooseUnitMessage);
        window.button("İcra Bilgileri")->click();
        QCOMPARE(names, (QStringList{"TFRMIZIN", "TFRMICRA"}));
        for (const QVariantMap& args : opened) {
            QCOMPARE(args.value("PKAYNO").toInt(), card.PKAYNO);
            QCOMPARE(args.value("BKOD").toInt(), card.BKOD);
        }
        QCOMPARE(window.currentLine()->input.card.PKAYNO, card.PKAYNO);  // back on the same person
        QVERIFY(window.chooseUnit(3));
        window.button("Kesintiler")->click();
        QCOMPARE(names.last(), QStringLiteral("TFRMKES"));
        QCOMPARE(opened.last().value("BKOD").toInt(), 3);
        // "Maaş Listeleri" opens the lists on the window's unit: one unit, or every unit for "Tümü"
        // (not the current person's unit).
        window.button("Maaş Listeleri")->click();
        QCOMPARE(names.last(), QStringLiteral("TFRMLISTE"));
        QCOMPARE(opened.last().value("BKOD").toInt(), 3);
        QVERIFY(window.chooseUnit(0));
        window.setCurrentRow(4);
        window.button("Maaş Listeleri")->click();
        QCOMPARE(names.last(), QStringLiteral("TFRMLISTE"));
        QCOMPARE(opened.last().value("BKOD").toInt(), 0);
    }

    // The checks of the start of the month run by the settings: the real children check of the unit,
    // then the hooks a test puts in.
    void monthStartChecksFollowTheSettings() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "UPDATE PTANIM SET FORM='E', BORTEK='E'");
        const app::TFRMMBOR::MonthStartChecks real = app::TFRMMBOR::monthStartChecks();
        {
            // The real children check: a card of the unit whose counts miss a child asks whether to
            // correct them; "Yes" sends the officer to the personnel windows.
            const int person = data::scalar(place.db(), "SELECT MIN(PKAYNO) FROM MEMBORBIL WHERE BKOD=1").toInt();
            data::execSql(place.db(), "UPDATE MEMBORBIL SET COC1=0, COC2=0, DIGCOC=0 WHERE PKAYNO=?", {person});
            data::execSql(place.db(), "INSERT INTO COCUK (PKAYNO, HNO, ADSOY, DTAR) VALUES (?, 1, 'Deniz', '2020-05-01')",
                          {person});
            ScriptedAsker asker;
            asker.answers = {true};
            app::TFRMMBOR window(contextOf(place.db(), asker));
            QVERIFY2(asker.messages.contains(app::kChildCheckQuestion), qPrintable(asker.messages.join(" | ")));
            QVERIFY(asker.messages.contains(app::TFRMMBOR::kChildrenMessage));
            data::execSql(place.db(), "DELETE FROM COCUK");
        }
        int promotionChecks = 0;
        app::TFRMMBOR::monthStartChecks().promotions = [&promotionChecks](const app::WindowContext&, QWidget*) {
            ++promotionChecks;
        };
        app::TFRMMBOR::monthStartChecks().childrenAges = [](const app::WindowContext&) { return true; };
        {
            ScriptedAsker asker;
            app::TFRMMBOR window(contextOf(place.db(), asker));
            QCOMPARE(promotionChecks, 1);
            QCOMPARE(asker.messages, QStringList{app::TFRMMBOR::kChildrenMessage});
        }
        data::execSql(place.db(), "UPDATE PTANIM SET FORM='H', BORTEK='H'");
        {
            ScriptedAsker asker;
            app::TFRMMBOR window(contextOf(place.db(), asker));
            QCOMPARE(promotionChecks, 1);
            QVERIFY(asker.messages.isEmpty());
        }
        app::TFRMMBOR::monthStartChecks() = real;
    }

    // At the main window's own size (1294 × 733, what a 1366 × 768 screen shows) the window fits
    // its workspace: the sizes it asks for fit, and every button of both pages, "Çıkış" included,
    // lies inside the workspace.
    void fitsTheMainWindow() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMENU main(place.options(asker));
        main.resize(1294, 733);
        main.show();
        QVERIFY(main.startUp());
        main.panelButton("Memur Bordrosu")->click();
        app::TFRMMBOR* window = main.monthlyPayroll();
        QVERIFY(window);
        auto* workspace = main.findChild<QMdiArea*>("WORKSPACE");
        QWidget* area = workspace->viewport();
        QCoreApplication::processEvents();
        const QSize room = window->size();  // the maximised child window's contents
        QVERIFY2(room.width() <= area->width() && room.height() <= area->height(),
                 qPrintable(QStringLiteral("%1x%2").arg(room.width()).arg(room.height())));
        for (const QSize wanted : {window->minimumSizeHint(), window->sizeHint(), window->minimumSize()})
            QVERIFY2(wanted.width() <= room.width() && wanted.height() <= room.height(),
                     qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                    .arg(wanted.width()).arg(wanted.height()).arg(room.width()).arg(room.height())));
        auto* pages = window->findChild<QTabWidget*>();
        for (int page = 0; page < 2; ++page) {
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            int seen = 0;
            for (QPushButton* b : window->findChildren<QPushButton*>()) {
                if (!b->isVisible()) continue;
                ++seen;
                const QRect r(b->mapTo(area, QPoint(0, 0)), b->size());
                QVERIFY2(area->rect().contains(r), qPrintable(b->text()));
            }
            QVERIFY(seen >= (page == 0 ? 13 : 7));
        }
        QVERIFY(window->button("Çıkış")->isVisible());
        pages->setCurrentIndex(0);
        QVERIFY(window->button("Hizmet Borçlanması")->isVisible());
    }

    // The result grid keeps the name in view while it scrolls sideways, and its totals row holds
    // the sums of what the rows show.
    void theResultGridKeepsTheNameAndShowsTotals() {
        Workplace place;
        fillSample(place);
        // A person of salary kind 'D' shows no monthly salary: the total leaves it out.
        data::execSql(place.db(), "UPDATE MEMBORBIL SET PERTUR='D' WHERE PKAYNO=3");
        ScriptedAsker asker;
        app::TFRMMBOR window(contextOf(place.db(), asker));
        window.resize(1100, 660);
        window.show();
        window.findChild<QTabWidget*>()->setCurrentIndex(1);
        QVERIFY(window.chooseUnit(0));
        QCoreApplication::processEvents();
        QTableView* grid = window.grid();
        QTableView* names = window.frozenNames();
        QVERIFY(names->isVisible());
        QCOMPARE(names->model(), grid->model());
        QCOMPARE(names->selectionModel(), grid->selectionModel());
        QCOMPARE(names->width(), grid->columnWidth(0));
        for (int c = 0; c < grid->model()->columnCount(); ++c) QCOMPARE(names->isColumnHidden(c), c != 0);
        QCOMPARE(names->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı Soyadı"));
        // Every text of every row fits its column, in both grids.
        for (QTableView* g : {grid, window.personGrid()}) {
            const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
            for (int c = 0; c < g->model()->columnCount(); ++c)
                for (int r = 0; r < rowsOf(g); ++r) {
                    const QString text = cellText(g, r, c);
                    QVERIFY2(g->fontMetrics().horizontalAdvance(text) + margins <= g->columnWidth(c), qPrintable(text));
                }
        }

        // Scrolled to the far right the grid's own name column is out of view; the frozen view
        // still shows the names at the left edge, level with the rows.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(grid->columnAt(names->width() + 5) > 0);
        QTableView* totals = window.totalsRow();
        QCOMPARE(totals->horizontalScrollBar()->value(), grid->horizontalScrollBar()->value());
        QCOMPARE(totals->viewport()->width(), grid->viewport()->width());
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMMBOR-maaslar-sag.png"));
        const int row = grid->rowAt(grid->viewport()->height() / 2);
        QVERIFY(row > 0);
        const QModelIndex shown = names->indexAt(QPoint(5, grid->rowViewportPosition(row) + 2));
        QCOMPARE(shown.row(), row);
        QCOMPARE(shown.column(), 0);
        QCOMPARE(shown.data().toString(), window.run().lines[std::size_t(row)].input.ADSOY);
        // A click on a frozen name makes that person current.
        const int scrolled = grid->horizontalScrollBar()->value();
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, QPoint(5, grid->rowViewportPosition(row) + 2));
        QCOMPARE(window.currentRow(), row);
        QCOMPARE(grid->horizontalScrollBar()->value(), scrolled);  // the grid stays where it was
        QCOMPARE(window.frozenPersonColumns()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Adı Soyadı"));

        // The totals row: the same columns and widths, scrolled with the grid.
        QCOMPARE(totals->model()->rowCount(), 1);
        QCOMPARE(totals->model()->columnCount(), grid->model()->columnCount());
        QCOMPARE(totals->horizontalScrollBar()->value(), grid->horizontalScrollBar()->value());
        for (int c = 0; c < grid->model()->columnCount(); ++c) QCOMPARE(totals->columnWidth(c), grid->columnWidth(c));
        auto total = [&](const QString& caption) { return cellText(totals, 0, columnOf(grid, caption)); };
        // Expected: the engine's amounts as shown (to the kuruş), of the persons the column shows.
        auto sum = [&window](const std::function<std::optional<Currency>(const data::RunLine&)>& shownOf) {
            qint64 kurus = 0;
            for (const data::RunLine& l : window.run().lines)
                if (const std::optional<Currency> c = shownOf(l)) kurus += cents(*c);
            return QString::fromStdString(formatAmount(Currency::fromUnits(kurus * Currency::unitsPerKurus)));
        };
        QCOMPARE(cellText(totals, 0, 0), QStringLiteral("TOPLAM"));
        QCOMPARE(total("NET MAAŞ"), sum([](const data::RunLine& l) { return l.result.MAAS; }));
        QCOMPARE(total("GELİR TOPLAMI"), sum([](const data::RunLine& l) { return l.result.GELTOP; }));
        QCOMPARE(total("KESİNTİ TOPLAMI"), sum([](const data::RunLine& l) { return l.result.KESTOP; }));
        bool sawKindD = false;
        QCOMPARE(total("Aylık Tutar"), sum([&sawKindD](const data::RunLine& l) -> std::optional<Currency> {
                     if (l.input.card.PERTUR != 'D') return l.result.AYTUT;
                     sawKindD = true;
                     return std::nullopt;
                 }));
        QVERIFY(sawKindD);
        QCOMPARE(total("Öz.Hiz.Taz."), sum([](const data::RunLine& l) -> std::optional<Currency> {
                     if (l.input.UKOD == 15) return std::nullopt;
                     return l.result.OHTTUT;
                 }));
        for (const char* rate : {"G.V.Oranı %", "A.Ü.G.V.Oranı %", "Kıstel Gün"}) QVERIFY2(total(rate).isEmpty(), rate);
        QVERIFY(total("Hesap Durumu").isEmpty());

        // Another unit: the totals follow the list.
        QVERIFY(window.chooseUnit(2));
        QCOMPARE(totals->model()->columnCount(), grid->model()->columnCount());
        QCOMPARE(total("NET MAAŞ"), sum([](const data::RunLine& l) { return l.result.MAAS; }));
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
        QCOMPARE(rowsOf(window->grid()), count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1 AND DURUM<>'H'"));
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
