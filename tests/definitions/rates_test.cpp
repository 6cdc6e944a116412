// The rate windows on a real database: opening a period, storing it, copying the previous period,
// the lower limits of the tax brackets, the first-bracket check, the change right and the rate
// service filling a period from the project's own server (and failing cleanly on bad answers).
#include "support.h"

#include "app/definitions/ratewindows.h"
#include "data/definitions.h"
#include "data/ratefile.h"
#include "data/sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Finds a button by its exact caption among all the window's descendants. It returns nullptr when
// none matches.
QPushButton* buttonOf(QWidget* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// setText alone does not emit editingFinished, so it is emitted here to run what the window does
// when the user leaves the field.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->editingFinished();
}

// The column and table names are spliced into the SQL text. Year and period are bound as
// parameters, and the value is read as a double.
double stored(QSqlDatabase db, const QString& table, const QString& column, const QString& year, const QString& period) {
    return data::scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE YIL=? AND DON=?").arg(column, table), {year, period})
        .toDouble();
}

class RatesTest : public QObject {
    Q_OBJECT
private slots:
    void aPeriodWithoutARowOpensForInsertAndExitStoresItWithTheNextKayno() {
        Workplace place;
        place.createDatabase();
        // A row of 2023 with KAYNO 7, so the new 2024 row must take the next number, 8.
        data::execSql(place.db(), "INSERT INTO MEMKANOR (KAYNO, YIL, DON, KATSAYI) VALUES (7, '2023', '2', 0.5)");
        ScriptedAsker asker;
        {
            app::TFRMKANTAN window(definitionsContext(place, asker));
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("KANUNİ ORANLAR"));
            // The window opens on 2024 and period '2', which its list shows as TEMMUZ/ARALIK.
            QCOMPARE(window.year(), QStringLiteral("2024"));
            QCOMPARE(window.periodList()->currentText(), QStringLiteral("TEMMUZ/ARALIK"));
            QCOMPARE(window.rowState(), app::RatePeriodWindow::RowState::Insert);
            QVERIFY(window.field("KATSAYI")->text().isEmpty());
            // "Çıkış" both stores the new row and closes the window, even though nothing was
            // typed.
            buttonOf(&window, "Çıkış")->click();
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(data::scalar(place.db(), "SELECT KAYNO FROM MEMKANOR WHERE YIL='2024' AND DON='2'").toInt(), 8);

        // Opened again, the stored row is changed in place: no second row, the same KAYNO.
        {
            app::TFRMKANTAN window(definitionsContext(place, asker));
            QCOMPARE(window.rowState(), app::RatePeriodWindow::RowState::Edit);
            // A decimal comma and a decimal point are both accepted; the checks below read
            // 0.354507 and 75.5.
            window.field("KATSAYI")->setText("0,354507");
            window.field("YEMEK")->setText("75.5");
            // "Kayıt" updates the row found on opening, so the year still counts a single row.
            buttonOf(&window, "Kayıt")->click();
        }
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM MEMKANOR WHERE YIL='2024'").toInt(), 1);
        QCOMPARE(stored(place.db(), "MEMKANOR", "KATSAYI", "2024", "2"), 0.354507);
        QCOMPARE(stored(place.db(), "MEMKANOR", "YEMEK", "2024", "2"), 75.5);

        // The tax window: a period without a row is stored by "Çıkış" too; Esc closes the same way.
        {
            app::TFRMVERTAN window(definitionsContext(place, asker));
            window.show();
            QCOMPARE(window.rowState(), app::RatePeriodWindow::RowState::Insert);
            buttonOf(&window, "Çıkış")->click();
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM VEROR WHERE YIL='2024' AND DON='2'").toInt(), 1);
        QVERIFY(asker.messages.isEmpty());
    }

    void choosingAnotherPeriodOpensItsRowAndAbandonsUnstoredChanges() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "INSERT INTO VEROR (YIL, DON, UST1, OR1) VALUES ('2024', '1', 70000, 15)");
        data::execSql(place.db(), "INSERT INTO VEROR (YIL, DON, UST1, OR1) VALUES ('2024', '2', 110000, 15)");
        ScriptedAsker asker;
        app::TFRMVERTAN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.field("UST1")->text(), QStringLiteral("110000"));
        // This typed value is never stored. After leaving period 2 and coming back, the field
        // shows the stored 15 again.
        window.field("OR1")->setText("99");
        window.periodList()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal a user's choice would send is
        // emitted by hand.
        emit window.periodList()->activated(0);
        QCOMPARE(window.period(), QStringLiteral("1"));
        QCOMPARE(window.field("UST1")->text(), QStringLiteral("70000"));
        window.periodList()->setCurrentIndex(1);
        emit window.periodList()->activated(1);
        QCOMPARE(window.field("UST1")->text(), QStringLiteral("110000"));
        QCOMPARE(window.field("OR1")->text(), QStringLiteral("15"));
        // Passing through the year field keeps what was typed; a year typed in it opens that year's period.
        window.field("OR1")->setText("21");
        // Finishing the year field with the year already shown does not reload the row, so the
        // typed 21 survives.
        type(window.yearEdit(), "2024");
        QCOMPARE(window.field("OR1")->text(), QStringLiteral("21"));
        // No row exists for 2025, so the window switches to Insert with empty fields.
        type(window.yearEdit(), "2025");
        QCOMPARE(window.rowState(), app::RatePeriodWindow::RowState::Insert);
        QVERIFY(window.field("UST1")->text().isEmpty());
    }

    void copyingFromThePreviousPeriodTakesTheListedColumnsOnly_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("sourceYear");
        QTest::addColumn<QString>("sourcePeriod");
        // Period 1 takes its source from period 2 of the previous year. Periods 2 and 3 take
        // theirs from period 1 of the same year.
        QTest::newRow("period 1 reads period 2 of the year before") << "1" << "2023" << "2";
        QTest::newRow("period 2 reads period 1") << "2" << "2024" << "1";
        QTest::newRow("period 3 reads period 1") << "3" << "2024" << "1";
    }
    void copyingFromThePreviousPeriodTakesTheListedColumnsOnly() {
        QFETCH(QString, period);
        QFETCH(QString, sourceYear);
        QFETCH(QString, sourcePeriod);
        Workplace place;
        place.createDatabase();
        // The columns "Önceki Dönemden Aktar" copies.
        const QStringList copied = {"KAK",  "TAG",     "EYMG",    "EMKESM",  "EMKESD",  "MYOI",  "MYOP",   "GSSI",
                                    "GSSP", "SAKDER1", "SAKDER2", "SAKDER3", "INDIRIM", "AYRDP", "CYRDP1", "CYRDP2",
                                    "RPOR", "SENDIKA", "KEF",     "EGOSB",   "EGOSK",   "EGOSEB", "BES"};
        // Every column of the source holds its own number; the target already holds a coefficient.
        QStringList columns = copied;
        // These columns are outside the copy list. Each gets a source value too, so a copy that
        // takes too much would show up as a non-null value.
        columns << "KATSAYI" << "YOD" << "TAK" << "EGOS4" << "EGOS7" << "BASKAN" << "YEMEK";
        data::Record source{{"KAYNO", 1}, {"YIL", sourceYear}, {"DON", sourcePeriod}};
        // Each column gets a distinct value, 10 + its position. KAK comes first and so holds 10.
        for (int i = 0; i < columns.size(); ++i) source[columns[i]] = 10.0 + i;
        data::insertRecord(place.db(), "MEMKANOR", source);
        // The target row holds only KAYNO and KATSAYI. KATSAYI must survive the copy, and every
        // other column starts null.
        data::execSql(place.db(), "INSERT INTO MEMKANOR (KAYNO, YIL, DON, KATSAYI) VALUES (2, '2024', ?, 0.25)", {period});

        ScriptedAsker asker;
        app::TFRMKANTAN window(definitionsContext(place, asker));
        window.setPeriod("2024", period);
        window.AKTAR();
        QVERIFY(asker.messages.isEmpty());
        const data::Record row = data::readLegalRates(place.db(), "2024", period);
        // Each listed column must arrive with its source value. This also shows that AKTAR stores
        // the row, since it is read back from the database.
        for (const QString& c : copied) QCOMPARE(row.value(c).toDouble(), source.value(c).toDouble());
        QCOMPARE(row.value("KATSAYI").toDouble(), 0.25);
        for (const char* notCopied : {"YOD", "TAK", "EGOS4", "EGOS7", "BASKAN", "YEMEK"})
            QVERIFY2(row.value(notCopied).isNull(), notCopied);
        // AKTAR also refreshes the visible fields, not only the stored row.
        QCOMPARE(window.field("KAK")->text(), QStringLiteral("10"));
    }

    // The window is not shown here, and with no period set it uses 2024 period 2.
    void copyingWithoutASourceRowSetsTheCopiedColumnsToZero() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMKANTAN window(definitionsContext(place, asker));
        window.field("EMKESM")->setText("16");
        window.field("KATSAYI")->setText("0,5");
        window.AKTAR();
        const data::Record row = data::readLegalRates(place.db(), "2024", "2");
        // The first MEMKANOR row gets KAYNO 1.
        QCOMPARE(row.value("KAYNO").toInt(), 1);
        QCOMPARE(row.value("EMKESM").toDouble(), 0.0);
        // A missing source gives a stored zero, not a null.
        QVERIFY(!row.value("EMKESM").isNull());
        // KATSAYI is not in the copy list, so the typed "0,5" is stored as 0.5.
        QCOMPARE(row.value("KATSAYI").toDouble(), 0.5);
    }

    void lowerLimitsFollowTheUpperLimitsWithThousandsDots() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMVERTAN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("VERGİ ORANLARI"));
        // A lower limit is the previous upper limit plus one, with a dot every three digits,
        // right-aligned to 15 characters. The first one is always 0.
        QCOMPARE(window.lowerLimit(1), QStringLiteral("              0"));
        type(window.field("UST1"), "110000");
        // UST1 110000 gives 110001, shown as "110.001" after eight spaces.
        QCOMPARE(window.lowerLimit(2), QStringLiteral("        110.001"));
        QCOMPARE(window.lowerLimit(2).trimmed(), QStringLiteral("110.001"));
        type(window.field("UST2"), "230000");
        type(window.field("UST3"), "1234567");
        QCOMPARE(window.lowerLimit(3).trimmed(), QStringLiteral("230.001"));
        // UST3 1234567 gives 1234568, grouped as "1.234.568" after six spaces.
        QCOMPARE(window.lowerLimit(4), QStringLiteral("      1.234.568"));
        QCOMPARE(window.lowerLimit(4).size(), 15);
    }

    void theFirstBracketMustBeFilledAndTheOptionListsStoreTheirPosition() {
        Workplace place;
        place.createDatabase();
        // KAZVEROR 1 and a null SOZPERVOR test how the option lists show a stored position and a
        // missing one.
        data::execSql(place.db(), "INSERT INTO VEROR (YIL, DON, UST1, KAZVEROR, SOZPERVOR) VALUES ('2024', '2', 0, 1, NULL)");
        ScriptedAsker asker;
        app::TFRMVERTAN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.optionList("KAZVEROR")->currentText(), QStringLiteral("1. Dilimden"));
        QCOMPARE(window.optionList("SOZPERVOR")->currentIndex(), -1);
        // An empty field, zero and "0,5" in the first upper limit all give the same message, and
        // the window stays open each time.
        for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("0,5")}) {
            window.field("UST1")->setText(typed);
            window.KAYIT();
            QCOMPARE(asker.takeLast(), QStringLiteral("Dikkat!! Eksik Giriş."));
            QVERIFY(window.isVisible());
        }
        window.field("UST1")->setText("110000");
        // The option lists store the index of the chosen entry: index 0 is stored as 0 and index 1
        // as 1.
        window.optionList("KAZVEROR")->setCurrentIndex(0);
        emit window.optionList("KAZVEROR")->activated(0);
        window.optionList("BSKYRDVOR")->setCurrentIndex(1);
        emit window.optionList("BSKYRDVOR")->activated(1);
        window.KAYIT();
        QVERIFY(!window.isVisible());
        QVERIFY(asker.messages.isEmpty());
        const data::Record row = data::readTaxRates(place.db(), "2024", "2");
        QCOMPARE(row.value("UST1").toDouble(), 110000.0);
        QCOMPARE(row.value("KAZVEROR").toInt(), 0);
        QCOMPARE(row.value("BSKYRDVOR").toInt(), 1);
        // A list left without a choice keeps its column null instead of storing -1.
        QVERIFY(row.value("SOZPERVOR").isNull());
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM VEROR").toInt(), 1);
    }

    void withoutTheChangeRightTheTaxPanelIsDisabledAndNothingIsStored() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::WindowContext context = definitionsContext(place, asker);
        // The window asks for right "3". G "E" with K "H" takes away the right to change.
        context.rightOf = [](const QString& code, QString& g, QString& k) {
            QCOMPARE(code, QStringLiteral("3"));
            g = "E";
            k = "H";
        };
        {
            app::TFRMVERTAN window(context);
            window.show();
            QVERIFY(!window.panel()->isEnabled());
            QVERIFY(!window.updateButton()->isEnabled());
            QVERIFY(!buttonOf(&window, "Kayıt")->isEnabled());
            QVERIFY(buttonOf(&window, "Çıkış")->isEnabled());
            // Closing without the right stores nothing. By contrast, "Çıkış" on a window with the
            // right stores a new period row.
            window.CIKIS();
        }
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM VEROR").toInt(), 0);
        // Empty answers, as for a missing rights row, leave the panel enabled.
        context.rightOf = [](const QString&, QString& g, QString& k) { g = k = QString(); };  // no row: allowed
        app::TFRMVERTAN window(context);
        QVERIFY(window.panel()->isEnabled());
    }

    // The rate service: the project's own server fills both windows; a short answer, a line that
    // is not a number, no server and no address each end with the right message and rollback.
    void theRateServiceFillsThePeriodFromTheProjectsOwnServer() {
        Workplace place;
        place.createDatabase();
        QFile file(place.path("oranlar.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The sample text is served by a separate server process reading this file; useRateService
        // points the place at that server's port.
        file.write(sampleRatesText().toUtf8());
        file.close();
        RateServerProcess server(file.fileName());
        QVERIFY(server.started());
        useRateService(place, server.port());
        data::execSql(place.db(),
                      "INSERT INTO VEROR (YIL, DON, UST1, BASKAN, ENCUMEN, KAZVEROR) VALUES ('2024', '2', 5, 7777, 88, 1)");

        ScriptedAsker asker;
        {
            app::TFRMKANTAN window(definitionsContext(place, asker));
            // BASKAN is typed before the download and is not in the answer, so the typed 4500 must
            // remain.
            window.field("BASKAN")->setText("4500");
            window.GUNCELLE();
            QVERIFY(asker.messages.isEmpty());
            const std::vector<double> legal = sampleLegalValues();
            const data::Record row = window.currentRow();
            // The answer fills the first 29 service columns of the legal rates, in the order of
            // legalRateServiceColumns.
            for (int i = 0; i < 29; ++i)
                QCOMPARE(row.value(data::legalRateServiceColumns()[i]).toDouble(), legal[size_t(i)]);
            QCOMPARE(row.value("BASKAN").toDouble(), 4500.0);  // not in the answer: kept
            window.KAYIT();
        }
        // BES is one of the downloaded columns, and "Kayıt" stores it as 29.5.
        QCOMPARE(stored(place.db(), "MEMKANOR", "BES", "2024", "2"), 29.5);
        {
            app::TFRMVERTAN window(definitionsContext(place, asker));
            window.GUNCELLE();
            QVERIFY(asker.messages.isEmpty());
            // After the download the window reports Insert, yet after saving VEROR still holds a
            // single row, with BASKAN and ENCUMEN kept.
            QCOMPARE(window.rowState(), app::RatePeriodWindow::RowState::Insert);
            QCOMPARE(window.lowerLimit(2).trimmed(), QStringLiteral("110.001"));
            QCOMPARE(window.optionList("KAZVEROR")->currentIndex(), 1);
            window.KAYIT();
        }
        const data::Record tax = data::readTaxRates(place.db(), "2024", "2");
        for (int i = 0; i < 20; ++i)
            QCOMPARE(tax.value(data::taxRateServiceColumns()[i]).toDouble(), sampleTaxValues()[size_t(i)]);
        QCOMPARE(tax.value("BASKAN").toDouble(), 7777.0);
        QCOMPARE(tax.value("ENCUMEN").toDouble(), 88.0);
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM VEROR").toInt(), 1);
        const QStringList log = server.log();
        // Each window sends its request exactly once: MKAT1 for the legal rates and MKAT2 for the
        // tax rates, each with year and period.
        QCOMPARE(log.filter("\"MKAT1 2024 2\"").size(), 1);
        QCOMPARE(log.filter("\"MKAT2 2024 2\"").size(), 1);

        // A period the file does not hold: the server closes the connection, nothing changes.
        {
            app::TFRMVERTAN window(definitionsContext(place, asker));
            // The file holds nothing for period 1, so the server closes the connection and only
            // the connection error is shown.
            window.setPeriod("2024", "1");
            window.GUNCELLE();
            QCOMPARE(asker.takeLast(), QStringLiteral("Bağlantı hatası oluştu."));
        }
    }

    void aFailedDownloadKeepsWhatThePeriodHeld_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("linesRead");
        QByteArray twelve;
        // Twelve numbered lines, fewer than the legal rates need.
        for (int i = 1; i <= 12; ++i) twelve += QByteArray::number(i) + "\r\n";
        QTest::newRow("short answer") << twelve << 12;
        // Reading stops at "abc" after two lines, 1,5 and 2.5. "1.234,5" fails on the first line,
        // so nothing is read.
        QTest::newRow("a line that is not a number") << QByteArray("1,5\r\n2.5\r\nabc\r\n4\r\n") << 2;
        QTest::newRow("grouped thousands are not a number") << QByteArray("1.234,5\r\n") << 0;
    }
    void aFailedDownloadKeepsWhatThePeriodHeld() {
        QFETCH(QByteArray, answer);
        QFETCH(int, linesRead);
        Workplace place;
        place.createDatabase();
        CannedServer server(answer);
        useRateService(place, server.port());
        data::execSql(place.db(), "INSERT INTO VEROR (YIL, DON, UST1, OR1) VALUES ('2024', '2', 110000, 15)");
        data::execSql(place.db(), "INSERT INTO MEMKANOR (KAYNO, YIL, DON, KATSAYI, BES) VALUES (1, '2024', '2', 0.5, 3)");
        ScriptedAsker asker;

        // Legal rates: the lines read before the failure stay in the row, the rest keep their values.
        app::TFRMKANTAN legal(definitionsContext(place, asker));
        legal.GUNCELLE();
        QCOMPARE(asker.takeLast(), QStringLiteral("Bağlantı hatası oluştu."));
        const data::Record row = legal.currentRow();
        // The first answer line lands in KATSAYI. The short answer begins with 1, giving 1.0;
        // "1,5" gives 1.5; with no line read, the stored 0.5 stays.
        QCOMPARE(row.value("KATSAYI").toDouble(), linesRead > 0 ? 1.0 + (answer.startsWith("1,5") ? 0.5 : 0) : 0.5);
        // BES lies past the lines read in every case, so it keeps its stored 3.
        QCOMPARE(row.value("BES").toDouble(), 3.0);
        QCOMPARE(stored(place.db(), "MEMKANOR", "KATSAYI", "2024", "2"), 0.5);  // nothing stored yet

        // Tax rates: nothing of the answer is kept; the stored row is shown again and stays stored.
        app::TFRMVERTAN tax(definitionsContext(place, asker));
        // The typed 40 is dropped when the stored row is shown again after the failure.
        tax.field("OR1")->setText("40");
        tax.GUNCELLE();
        QCOMPARE(asker.takeLast(), QStringLiteral("Bağlantı hatası oluştu."));
        QCOMPARE(tax.field("UST1")->text(), QStringLiteral("110000"));
        QCOMPARE(tax.field("OR1")->text(), QStringLiteral("15"));
        QCOMPARE(tax.rowState(), app::RatePeriodWindow::RowState::Edit);
        QCOMPARE(stored(place.db(), "VEROR", "UST1", "2024", "2"), 110000.0);
    }

    void withoutAServerOrAnAddressTheButtonsSaySo() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        {
            app::TFRMKANTAN window(definitionsContext(place, asker));
            // With no address set, the update button says so in its tooltip, and pressing it shows
            // a message starting with the same words.
            QCOMPARE(window.updateButton()->toolTip(), QStringLiteral("Oran servisi tanımlanmamış."));
            window.GUNCELLE();
            QVERIFY(asker.takeLast().startsWith(QStringLiteral("DİKKAT! Oran servisi tanımlanmamış")));
        }
        // An address is set but nothing listens on that port, so the tooltip is empty and the
        // download fails with a connection error.
        useRateService(place, closedPort());
        app::TFRMKANTAN legal(definitionsContext(place, asker));
        QVERIFY(legal.updateButton()->toolTip().isEmpty());
        legal.GUNCELLE();
        QCOMPARE(asker.takeLast(), QStringLiteral("Bağlantı hatası oluştu."));
        // The failed download leaves the period without a row, so the window stays in Insert.
        QCOMPARE(legal.rowState(), app::RatePeriodWindow::RowState::Insert);
        app::TFRMVERTAN tax(definitionsContext(place, asker));
        tax.GUNCELLE();
        QCOMPARE(asker.takeLast(), QStringLiteral("Bağlantı hatası oluştu."));
    }

    void screenshots() {
        Workplace place;
        place.createDatabase();
        // A full four-bracket row, so the tax window is captured with every lower limit and rate
        // filled in.
        data::execSql(place.db(), "INSERT INTO VEROR (YIL, DON, UST1, OR1, UST2, OR2, UST3, OR3, UST4, OR4, DVER) "
                                  "VALUES ('2024', '2', 110000, 15, 230000, 20, 870000, 27, 3000000, 35, 7.59)");
        ScriptedAsker asker;
        QDir().mkpath(screenshotFolder());
        app::TFRMKANTAN legal(definitionsContext(place, asker));
        legal.show();
        QVERIFY(legal.grab().save(screenshotFolder() + "/tfrmkantan.png"));
        app::TFRMVERTAN tax(definitionsContext(place, asker));
        tax.show();
        QVERIFY(tax.grab().save(screenshotFolder() + "/tfrmvertan.png"));
    }
};

}  // namespace

// Each call returns a new test object that the caller takes over.
QObject* makeRatesTest() { return new RatesTest; }

#include "rates_test.moc"
