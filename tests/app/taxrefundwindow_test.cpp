// The tax-refund window TFRMASGIND on a small stored year: the unit and month lists, the yearly
// minimum wage, the read-only grid of the month's allowance rows, a unit or a month chosen, the
// unit it is opened with, and "Yazdır" (the print dialog, then the sheet's preview).
#include "apptest.h"

#include "app/payroll/tfrmasgind.h"
#include "data/sql.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");

// Two units; persons 1..4 in FEN İŞLERİ, 5..6 in ZABITA, with allowance rows in July to September
// (testToday() is in September). Person 4 has no allowance in September. An inflation row of
// September (kind '8') is no allowance line. The first half-year's minimum wage is 20.002,50.
void fillFixture(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    for (const char* table : {"BIRIM", "VEROR", "MEMMAAS", "MEMBORBIL", "SICIL"})
        data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
    const char* rates =
        "INSERT INTO VEROR (YIL,DON,ASUCR,BEKOR,EV1OR,EV2OR,COC1OR,COC2OR,COC3OR,OR1) VALUES (?,?,?,50,50,10,7.5,7.5,5,15)";
    data::execSql(db, rates, {"2024", "1", 20002.5});
    data::execSql(db, rates, {"2024", "2", 25000.0});
    data::execSql(db, rates, {"2023", "2", 13414.5});
    const char* const names[] = {"Ayşe", "Mehmet", "Gül", "İsmail", "Fatma", "Ümit"};
    for (int p = 1; p <= 6; ++p) {
        const int unit = p <= 4 ? 1 : 2;
        data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,'Yılmaz')",
                      {p, QStringLiteral("3000000%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("E-%1").arg(p),
                       QString::fromUtf8(names[p - 1])});
        data::execSql(db,
                      "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM,MHAL,ESI,COC1,COC2,DIGCOC) "
                      "VALUES (?,?,?,'M','E',?,?,0,0,0)",
                      {p, unit, 10 + p, p == 2 ? "1" : "2", p == 2 ? "2" : ""});
        for (int m = 7; m <= 9; ++m)
            data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VIADE) VALUES (?,?,?,?,?,'1',?)",
                          {p, unit, 10 + p, kYear, m, p == 4 && m == 9 ? 0.0 : 1000.0 + p + m / 100.0});
    }
    data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VIADE) VALUES (1,1,11,?,9,'8',555.55)", {kYear});
}

QStringList rowTexts(const QTableView* grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid->model()->columnCount(); ++c) texts << grid->model()->index(row, c).data().toString();
    return texts;
}
// Chooses entry `text` of a list as the officer does.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class TaxRefundWindowTest : public QObject {
    Q_OBJECT
    // One database for every case: the cases only read, or put back what they change.
    std::unique_ptr<Workplace> place_;

private slots:
    void initTestCase() {
        place_ = std::make_unique<Workplace>();
        fillFixture(*place_);
    }
    void cleanupTestCase() { place_.reset(); }

    void listsTheMonthsAllowanceRows() {
        Workplace& place = *place_;
        ScriptedAsker asker;
        app::TFRMASGIND window(windowContextOf(place.db(), asker, kYear, 9), std::nullopt);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("VERGİ İADE BORDROSU"));
        QCOMPARE(itemsOf(window.unitList()), (QStringList{"TÜMÜ", "FEN İŞLERİ", "ZABITA"}));
        QCOMPARE(window.unitList()->currentText(), QStringLiteral("TÜMÜ"));
        QCOMPARE(itemsOf(window.monthList()), (QStringList{"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                                           "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"}));
        QCOMPARE(window.monthList()->currentText(), QStringLiteral("Eylül"));
        QCOMPARE(window.minimumWageField()->text(), QStringLiteral("240.030,00"));
        QVERIFY(window.minimumWageField()->isReadOnly());
        QVERIFY(!window.ratesWarning()->isVisibleTo(&window));

        QTableView* grid = window.grid();
        QCOMPARE(headersOf(grid), (QStringList{"Kodu", "Birim Adı", "Adı ve Soyadı", "İndirim Oranı", "Esas Tutar",
                                               "İndirim Tutarı", "Aylık Tutar"}));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Person 4 had no allowance in September; the inflation row is not a line.
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(rowTexts(grid, 0), (QStringList{"11", "FEN İŞLERİ", "Ayşe Yılmaz", "50,00", "120.015,00",
                                                 "12.013,08", "1.001,09"}));
        // Married, the spouse not working: 60 %.
        QCOMPARE(rowTexts(grid, 1), (QStringList{"12", "FEN İŞLERİ", "Mehmet Yılmaz", "60,00", "144.018,00",
                                                 "12.025,08", "1.002,09"}));
        QCOMPARE(rowTexts(grid, 4).mid(0, 3), (QStringList{"16", "ZABITA", "Ümit Yılmaz"}));
        QVERIFY(asker.messages.isEmpty());
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMASGIND.png"));

        // A unit, then a month without rows, then "TÜMÜ" again.
        choose(window.unitList(), "ZABITA");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(window.list().unit, std::optional<int>(2));
        choose(window.monthList(), "Ekim");
        QCOMPARE(grid->model()->rowCount(), 0);
        choose(window.monthList(), "Temmuz");
        QCOMPARE(grid->model()->rowCount(), 2);
        choose(window.unitList(), "TÜMÜ");
        QCOMPARE(grid->model()->rowCount(), 6);
        QCOMPARE(window.list().month, 7);
        window.close();
    }

    // The unit it is opened with is chosen; a unit without allowance rows leaves "TÜMÜ". Every
    // opening reads the list again.
    void opensOnTheUnitItIsGiven() {
        Workplace& place = *place_;
        ScriptedAsker asker;
        const app::WindowContext context = windowContextOf(place.db(), asker, kYear, 9);
        {
            app::TFRMASGIND window(context, 2);
            QCOMPARE(window.unitList()->currentText(), QStringLiteral("ZABITA"));
            QCOMPARE(window.grid()->model()->rowCount(), 2);
            data::execSql(place.db(), "UPDATE MEMMAAS SET VIADE=0 WHERE PKAYNO=5 AND AY=9");
            window.load(2);
            QCOMPARE(window.grid()->model()->rowCount(), 1);
            data::execSql(place.db(), "UPDATE MEMMAAS SET VIADE=1005.09 WHERE PKAYNO=5 AND AY=9");
        }
        app::TFRMASGIND unknown(context, 7);
        QCOMPARE(unknown.unitList()->currentText(), QStringLiteral("TÜMÜ"));
        // Through the window table, with the argument BKOD.
        QVERIFY(app::windowAvailable("TFRMASGIND"));
        QVERIFY(app::openWindow(context, {"TFRMASGIND", {{"BKOD", 1}}, nullptr}));
        app::TFRMASGIND* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<app::TFRMASGIND*>(w); candidate && candidate->isVisible()) opened = candidate;
        QVERIFY(opened);
        QCOMPARE(opened->unitList()->currentText(), QStringLiteral("FEN İŞLERİ"));
        opened->button("Çıkış")->click();
        QApplication::processEvents();
    }

    void theRatesOfTheSecondHalfYearOrNoneAreSaid() {
        Workplace& place = *place_;
        ScriptedAsker asker;
        app::TFRMASGIND window(windowContextOf(place.db(), asker, "2023", 9), std::nullopt);
        window.show();
        QCOMPARE(window.minimumWageField()->text(), QStringLiteral("160.974,00"));
        QVERIFY(window.ratesWarning()->isVisible());
        QVERIFY(window.ratesWarning()->text().contains(QStringLiteral("Temmuz-Aralık oranlarından alındı")));
        QCOMPARE(itemsOf(window.unitList()), QStringList{"TÜMÜ"});
        QCOMPARE(window.grid()->model()->rowCount(), 0);
    }

    // "Yazdır": the print dialog first (cancelled: nothing printed), then the preview of the sheet
    // of the list shown.
    void printsTheSheetOfTheListShown() {
        Workplace& place = *place_;
        ScriptedAsker asker;
        app::TFRMASGIND window(windowContextOf(place.db(), asker, kYear, 9), std::nullopt);
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        choose(window.unitList(), "FEN İŞLERİ");
        printer->dialogAnswers = {false};
        window.button("Yazdır")->click();
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());
        window.button("Yazdır")->click();
        QCOMPARE(printer->dialogs, 2);
        QCOMPARE(printer->printed.size(), std::size_t(1));
        QCOMPARE(printer->printed[0].title, QStringLiteral("ASGARİ GEÇİM İNDİRİMİNE AİT BORDRO"));
        QCOMPARE(printer->printed[0].persons, qsizetype(3));
        QVERIFY(printer->printed[0].preview);
        // An empty month prints a sheet without lines.
        choose(window.monthList(), "Aralık");
        window.button("Yazdır")->click();
        QCOMPARE(printer->printed.size(), std::size_t(2));
        QCOMPARE(printer->printed[1].persons, qsizetype(0));
        QVERIFY(asker.messages.isEmpty());
    }
};

}  // namespace

QObject* makeTaxRefundWindowTest() { return new TaxRefundWindowTest; }

#include "taxrefundwindow_test.moc"
