// The list window TFRMLISTE and the union dues window TFRMSENLST on a small stored year: each
// button shows its tab and heading, the unit and month filters and each tab's own choice read the
// tab again, the totals row is the sum of the rows shown, "Yazdır" prints through the print dialog,
// "Excel'e Aktar" writes the file, and the union dues window refuses bad dates and sums its rows.
#include "apptest.h"

#include "app/payroll/tfrmliste.h"
#include "app/payroll/tfrmsenlst.h"
#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");

// Three units: FEN İŞLERİ (1) and ZABITA (2) are civil servants' units, MECLİS (3) is not.
// Persons (stored rows of kind '1' in August and September):
//   1 Ayşe    FEN İŞLERİ  insurance 'E', union 1, deduction kind 1, garnishment, private pension,
//                          and a difference payroll row (kind '2') in September
//   2 Mehmet  FEN İŞLERİ  insurance '5', union 2, deduction kind 2, rent
//   3 Gül     ZABITA      insurance 'E', no union, guarantee, safekeeping in September
//   4 İsmail  ZABITA      card marked 'H' (left out of the lists that read the card)
//   5 Fatma   MECLİS      insurance 'E'
// Amounts carry kuruş so that a total computed in floating point would show.
void fillFixture(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    for (const char* table : {"BIRIM", "SENDIKA", "MEMKES", "UNTAN", "MEMMAAS", "MEMBORBIL", "SICIL"})
        data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ',ONIZ='E',MBORTUR='2'");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'MECLİS','M','M','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (4,'KAPALI BİRİM','M','N','P')");
    data::execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA,ADRES,BHNO) VALUES (1,'M','TÜM BEL-SEN','Ankara','TR01')");
    data::execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA,ADRES,BHNO) VALUES (2,'M','BEM-BİR-SEN','Ankara','TR02')");
    data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (1,'Lojman','A')");
    data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (2,'Kooperatif','A')");
    data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'MEMUR')");
    struct Person {
        int unit;
        const char* name;
        const char* insurance;
        const char* state;
        int unionCode;  // 0: not a member
    };
    const Person persons[] = {{1, "Ayşe", "E", "E", 1},
                              {1, "Mehmet", "5", "E", 2},
                              {2, "Gül", "E", "E", 0},
                              {2, "İsmail", "E", "H", 0},
                              {3, "Fatma", "E", "E", 0}};
    for (int p = 1; p <= 5; ++p) {
        const Person& person = persons[p - 1];
        data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BHN) VALUES (?,'M',?,?,?,'Yılmaz',?)",
                      {p, QStringLiteral("3000000%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("E-%1").arg(p),
                       QString::fromUtf8(person.name), QStringLiteral("TR%1").arg(p)});
        data::execSql(db,
                      "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,PERTUR,DURUM,GSSTUR,SENDIKA,SENKOD) "
                      "VALUES (?,?,?,1,'M',?,?,?,?)",
                      {p, person.unit, 10 + p, person.state, person.insurance, person.unionCode ? "E" : "H",
                       person.unionCode});
        for (int m = 8; m <= 9; ++m) {
            data::execSql(
                db,
                "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,MAAS,ACIKKES,EMKESM,EMKESD,ARTIS,HIZBOR,MYOI,MYOP,"
                "GSSI,GSSP,DVVIADE,SEN1,SEN2,SEN3,KES1,KES2,KES3,KES4,KES5,ICRA,KIRA,KEFALET,BES,EKMAT,GSSMAT,VIADE,"
                "VERMAT,VEROR,GELVER,DVMAT,DAMVER) "
                "VALUES (?,?,?,?,?,'1',?,?,?,?,?,0,?,?,?,?,?,?,?,0,?,?,0,0,0,?,?,?,?,1000,1000,?,?,0.15,?,?,?)",
                {p, person.unit, 10 + p, kYear, m, 20000.11 * p + m, p == 3 && m == 9 ? 300.33 : 0.0,
                 person.insurance == QLatin1String("E") ? 1600.01 * p : 0.0,
                 person.insurance == QLatin1String("E") ? 2000.02 * p : 0.0, 10.05,
                 person.insurance == QLatin1String("5") ? 1100.11 : 0.0,
                 person.insurance == QLatin1String("5") ? 900.09 : 0.0,
                 person.insurance == QLatin1String("5") ? 750.07 : 0.0,
                 person.insurance == QLatin1String("5") ? 500.05 : 0.0, 12.12 * p, p == 1 ? 40.25 : 0.0,
                 p == 2 ? 45.35 : 0.0, p == 1 ? 50.5 : 0.0, p == 2 ? 30.3 : 0.0, p == 1 ? 100.1 : 0.0,
                 p == 2 ? 200.2 : 0.0, p == 3 ? 10.01 : 0.0, p == 1 ? 60.06 : 0.0, 500.5 + p, 15000.15 * p,
                 2250.02 * p, 20000.11 * p, 151.79 * p});
        }
    }
    // Ayşe's difference payroll of September: her bank list's difference and, with "Fark Ekle",
    // part of her tax.
    data::execSql(db,
                  "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,MAAS,ACIKKES,VERMAT,VEROR,GELVER,DVMAT,DAMVER) "
                  "VALUES (1,1,11,?,9,'2',150.4,0,1000,0.15,150,1000,7.59)",
                  {kYear});
}

void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}
QString cell(const QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }
// The texts of one column of a grid.
QStringList columnTexts(const QTableView* grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << cell(grid, r, column);
    return texts;
}
int columnOf(const QTableView* grid, const QString& heading) { return headersOf(grid).indexOf(heading); }

class ListWindowTest : public QObject {
    Q_OBJECT
    // One database for every case: the cases only read.
    std::unique_ptr<Workplace> place_;

    app::WindowContext context(ScriptedAsker& asker) { return windowContextOf(place_->db(), asker, kYear, 9); }

private slots:
    void initTestCase() {
        app::registerAllWindows();
        place_ = std::make_unique<Workplace>();
        fillFixture(*place_);
    }
    void cleanupTestCase() { place_.reset(); }

    // The window opens on the staff list with "TÜMÜ" or the unit it is given, today's month and
    // the period line; the lists offer the active units, the unions and the deduction kinds.
    void opensOnTheStaffList() {
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("BORDRO LİSTELERİ"));
        QCOMPARE(itemsOf(window.unitList()), (QStringList{"TÜMÜ", "FEN İŞLERİ", "MECLİS", "ZABITA"}));
        QCOMPARE(window.unitList()->currentText(), QStringLiteral("TÜMÜ"));
        QCOMPARE(itemsOf(window.monthList()),
                 (QStringList{"TÜMÜ", "OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN", "TEMMUZ", "AĞUSTOS", "EYLÜL",
                              "EKİM", "KASIM", "ARALIK"}));
        QCOMPARE(window.monthList()->currentText(), QStringLiteral("EYLÜL"));
        // 20 September 2024 was a Friday.
        QCOMPARE(window.periodLabel()->text(), QStringLiteral("20 EYLÜL 2024 CUMA"));
        QCOMPARE(itemsOf(window.unionList()), (QStringList{"TÜMÜ", "BEM-BİR-SEN", "TÜM BEL-SEN"}));
        QCOMPARE(itemsOf(window.deductionList()), (QStringList{"TÜMÜ", "Lojman", "Kooperatif"}));
        QCOMPARE(itemsOf(window.insuranceList()), (QStringList{"Normal", "5510 S.K."}));
        QCOMPARE(itemsOf(window.bankList()), (QStringList{"Tümü", "Memur", "Diğer Personel"}));
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), QStringLiteral("Personel Listesi"));
        QCOMPARE(window.heading()->text(), QStringLiteral("PERSONEL LİSTESİ"));
        // The cards, not the rows: İsmail's card is marked 'H'.
        QCOMPARE(columnTexts(window.grid(), 0),
                 (QStringList{"Ayşe Yılmaz", "Mehmet Yılmaz", "Gül Yılmaz", "Fatma Yılmaz"}));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMLISTE.png"));

        ScriptedAsker other;
        app::TFRMLISTE zabita(context(other), 2);
        QCOMPARE(zabita.unitList()->currentText(), QStringLiteral("ZABITA"));
        QCOMPARE(columnTexts(zabita.grid(), 0), QStringList{"Gül Yılmaz"});
        // A closed unit is not offered: "TÜMÜ".
        app::TFRMLISTE closed(context(other), 4);
        QCOMPARE(closed.unitList()->currentText(), QStringLiteral("TÜMÜ"));
    }

    void eachButtonShowsItsTab_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("rows");  // September, every unit, the choices at their start
        const struct {
            const char *button, *tab, *heading;
            int rows;
        } cases[] = {
            {"Personel Listesi", "Personel Listesi", "PERSONEL LİSTESİ", 4},
            {"Emekli Kesenekleri", "Em.Kes.Listesi", "EMEKLİ KESENEKLERİ LİSTESİ", 3},
            {"Emekli Kesenek %12", "Em. Kes % 12", "EMEKLİ KESENEKLERİNİN %12 Sİ", 5},
            {"Sendika Listesi", "Sendika Listesi", "SENDİKA LİSTESİ", 2},
            {"Özel Kesinti Listesi", "Özel Kesinti Listesi", "ÖZEL KESİNTİ LİSTESİ", 2},
            {"İcra Listesi", "İcra Listesi", "İCRA LİSTESİ", 1},
            {"Kira Listesi", "Kira Listesi", "KİRA LİSTESİ", 1},
            {"Vergi Kesintileri", "Vergi Kesintileri", "VERGİ KESİNTİLERİ LİSTESİ", 5},
            {"Kefalet Listesi", "Kefalet Listesi", "KEFALET LİSTESİ", 1},
            {"Banka Listesi", "Banka Listesi", "BANKA LİSTESİ", 5},
            {"B.E.S.Listesi", "B.E.S", "B.E.S LİSTESİ", 1},
            {"A.G.İ.Listesi", "A.G.İ.Listesi", "A.G.İ. LİSTESİ", 5},
            {"Emanet Listesi", "Emanet Listesi", "EMANET LİSTESİ", 1},
        };
        for (const auto& c : cases)
            QTest::newRow(c.button) << QString::fromUtf8(c.button) << QString::fromUtf8(c.tab)
                                    << QString::fromUtf8(c.heading) << c.rows;
    }

    // Each button shows its tab, its heading and its rows; the totals row is the sum of the rows
    // shown, column by column.
    void eachButtonShowsItsTab() {
        QFETCH(QString, button);
        QFETCH(QString, tab);
        QFETCH(QString, heading);
        QFETCH(int, rows);
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        window.show();
        // From another tab than the one asked for, so that the click changes the tab.
        window.showList(button == QStringLiteral("Emanet Listesi") ? data::PayrollList::personnel
                                                                   : data::PayrollList::safekeeping);
        QPushButton* b = window.button(button);
        QVERIFY(b);
        b->click();
        QCOMPARE(window.tabs()->tabText(window.tabs()->currentIndex()), tab);
        QCOMPARE(window.heading()->text(), heading);
        QCOMPARE(window.grid()->model()->rowCount(), rows);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));

        // The totals row under each summed column is the sum of the amounts shown above it.
        const data::ListTable& table = window.table();
        QAbstractItemModel* model = window.grid()->model();
        QAbstractItemModel* totals = window.totalsRow()->model();
        QCOMPARE(totals->columnCount(), model->columnCount());
        bool anySummed = false;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!table.columns[std::size_t(c)].summed) {
                if (c > 0) QCOMPARE(totals->index(0, c).data().toString(), QString());
                continue;
            }
            anySummed = true;
            Currency sum;
            for (int r = 0; r < model->rowCount(); ++r)
                sum += model->index(r, c).data(app::RowsModel<const data::ListRow*>::kValueRole).value<Currency>();
            QCOMPARE(totals->index(0, c).data().toString(), app::amountText(sum));
        }
        QCOMPARE(anySummed, tab != QStringLiteral("Personel Listesi"));
    }

    // Choosing a unit or a month reads the tab on display again.
    void theUnitAndMonthReadTheTabAgain() {
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        window.show();
        window.button("A.G.İ.Listesi")->click();
        QCOMPARE(window.grid()->model()->rowCount(), 5);
        choose(window.unitList(), "ZABITA");
        // No card condition: İsmail is listed.
        QCOMPARE(columnTexts(window.grid(), 1), (QStringList{"Gül Yılmaz", "İsmail Yılmaz"}));
        choose(window.monthList(), "TÜMÜ");
        QCOMPARE(window.periodLabel()->text(), QStringLiteral("20 TÜMÜ 2024 CUMA"));
        // Every month of the year: each person once per month.
        QCOMPARE(columnTexts(window.grid(), 1),
                 (QStringList{"Gül Yılmaz", "Gül Yılmaz", "İsmail Yılmaz", "İsmail Yılmaz"}));
        QCOMPARE(window.totalsRow()->model()->index(0, 2).data().toString(), QStringLiteral("2.016,00"));
        choose(window.monthList(), "EKİM");
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QCOMPARE(window.totalsRow()->model()->index(0, 2).data().toString(), QStringLiteral("0,00"));
        choose(window.unitList(), "TÜMÜ");
        choose(window.monthList(), "AĞUSTOS");
        QCOMPARE(window.grid()->model()->rowCount(), 5);
        QCOMPARE(window.table().filter.month, std::optional<int>(8));
        QCOMPARE(window.table().filter.unit, std::nullopt);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // Each tab's own choice changes its columns or rows.
    void eachTabsChoiceReadsItAgain() {
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        window.show();
        QTableView* grid = window.grid();

        // The insurance kind: the columns and the persons of that kind.
        window.button("Emekli Kesenekleri")->click();
        QVERIFY(columnOf(grid, "Memur Kes.") >= 0);
        QCOMPARE(columnOf(grid, "M.Y.O.İşveren%11"), -1);
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Ayşe Yılmaz", "Gül Yılmaz", "Fatma Yılmaz"}));
        choose(window.insuranceList(), "5510 S.K.");
        QCOMPARE(columnOf(grid, "Memur Kes."), -1);
        QVERIFY(columnOf(grid, "M.Y.O.İşveren%11") >= 0);
        QCOMPARE(columnTexts(grid, 0), QStringList{"Mehmet Yılmaz"});
        QCOMPARE(cell(grid, 0, columnOf(grid, "Toplam")), QStringLiteral("3.250,32"));

        // The union: every union's members, then one union's.
        window.button("Sendika Listesi")->click();
        QCOMPARE(columnTexts(grid, 1), (QStringList{"Ayşe Yılmaz", "Mehmet Yılmaz"}));
        choose(window.unionList(), "BEM-BİR-SEN");
        QCOMPARE(columnTexts(grid, 1), QStringList{"Mehmet Yılmaz"});
        QCOMPARE(cell(grid, 0, columnOf(grid, "Tutarı")), QStringLiteral("45,35"));

        // One deduction kind: its rows and only its column.
        window.button("Özel Kesinti Listesi")->click();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Ayşe Yılmaz", "Mehmet Yılmaz"}));
        QCOMPARE(headersOf(grid),
                 (QStringList{"Adı ve Soyadı", "S.S.N", "Lojman", "Kooperatif", "Kesinti 3", "Kesinti 4", "Kesinti 5",
                              "TOPLAM"}));
        choose(window.deductionList(), "Kooperatif");
        QCOMPARE(headersOf(grid), (QStringList{"Adı ve Soyadı", "S.S.N", "Kooperatif"}));
        QCOMPARE(columnTexts(grid, 0), QStringList{"Mehmet Yılmaz"});

        // The bank choice: civil servants' units, the others, every unit.
        window.button("Banka Listesi")->click();
        QCOMPARE(grid->model()->rowCount(), 5);
        choose(window.bankList(), "Diğer Personel");
        QCOMPARE(columnTexts(grid, 0), QStringList{"Fatma Yılmaz"});
        choose(window.bankList(), "Memur");
        QCOMPARE(columnTexts(grid, 0),
                 (QStringList{"Ayşe Yılmaz", "Mehmet Yılmaz", "Gül Yılmaz", "İsmail Yılmaz"}));
        // "Fark Ekle": Ayşe's difference payroll enters her difference, total and net.
        const int fark = columnOf(grid, "Maaş Farkı");
        QCOMPARE(cell(grid, 0, fark), QStringLiteral("0,00"));
        window.bankDifferences()->setChecked(true);
        QCOMPARE(window.table().filter.withDifferences, true);
        QCOMPARE(cell(grid, 0, fark), QStringLiteral("150,40"));
        QCOMPARE(cell(grid, 0, columnOf(grid, "Toplam")), QStringLiteral("20.159,51"));
        QCOMPARE(cell(grid, 0, columnOf(grid, "Ele Geçen")), QStringLiteral("20.159,51"));
        QCOMPARE(window.totalsRow()->model()->index(0, fark).data().toString(), QStringLiteral("150,40"));
        // The difference kinds are never rows of their own.
        QCOMPARE(grid->model()->rowCount(), 4);

        // "Fark Ekle" of the tax tab takes every payroll kind.
        window.button("Vergi Kesintileri")->click();
        QCOMPARE(window.table().filter.withDifferences, false);
        const int gelver = columnOf(grid, "G.V.Tutarı");
        QCOMPARE(window.totalsRow()->model()->index(0, gelver).data().toString(), QStringLiteral("33.750,30"));
        window.taxDifferences()->setChecked(true);
        QCOMPARE(window.totalsRow()->model()->index(0, gelver).data().toString(), QStringLiteral("33.900,30"));
        QCOMPARE(cell(grid, 0, columnOf(grid, "G.V.Oranı")), QStringLiteral("15,00"));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // "Yazdır": the print dialog (cancelled: nothing), then the report of the tab on display,
    // previewed as the setting ONIZ says; the bank list's first form is always previewed.
    void printsTheTabOnDisplay() {
        QSqlDatabase db = place_->db();
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        window.show();
        window.button("Kira Listesi")->click();
        printer->dialogAnswers = {false};
        window.button("Yazdır")->click();
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());
        window.button("Yazdır")->click();
        QCOMPARE(printer->printed.size(), std::size_t(1));
        QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR KİRA LİSTESİ"));
        QCOMPARE(printer->printed[0].persons, 1);
        QCOMPARE(printer->printed[0].preview, true);

        // ONIZ 'H': straight to the printer, but the bank list's first form is previewed.
        data::execSql(db, "UPDATE PTANIM SET ONIZ='H'");
        window.button("Banka Listesi")->click();
        window.button("Yazdır")->click();
        QCOMPARE(printer->printed.back().title, QStringLiteral("BANKA LİSTESİ"));
        QCOMPARE(printer->printed.back().persons, 5);
        QCOMPARE(printer->printed.back().preview, false);
        data::execSql(db, "UPDATE PTANIM SET MBORTUR='1'");
        window.button("Yazdır")->click();
        QCOMPARE(printer->printed.back().title,
                 QStringLiteral("AYLIKLARI BANKA VASITASI İLE ÖDENECEK PERSONEL LİSTESİ"));
        QCOMPARE(printer->printed.back().preview, true);
        data::execSql(db, "UPDATE PTANIM SET ONIZ='E',MBORTUR='2'");
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // "Excel'e Aktar": the Save dialog (cancelled: nothing), then the spreadsheet of the tab on
    // display, told in Turkish; a path that cannot be written is told and leaves no file.
    void exportsTheTabOnDisplay() {
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), std::nullopt);
        window.show();
        window.button("A.G.İ.Listesi")->click();
        QTemporaryDir folder;
        QString answer;
        QString suggested;
        window.setSaveFileChooser([&](QWidget*, const QString&, const QString& name, const QString&) {
            suggested = name;
            return answer;
        });
        window.button("Excel'e Aktar")->click();
        QVERIFY(suggested.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        // The extension is added when left out.
        answer = folder.filePath("agi");
        window.button("Excel'e Aktar")->click();
        const QString written = folder.filePath("agi.xlsx");
        QCOMPARE(asker.takeLast(), QStringLiteral("Liste Excel dosyasına aktarıldı: %1").arg(QDir::toNativeSeparators(written)));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("PK"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"agi.xlsx"});

        // A folder of that name: refused, nothing else written.
        QVERIFY(QDir(folder.path()).mkdir("klasor.xlsx"));
        answer = folder.filePath("klasor.xlsx");
        window.button("Excel'e Aktar")->click();
        QCOMPARE(asker.takeLast(), QStringLiteral("Liste Excel dosyasına aktarılamadı."));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"agi.xlsx"});
        QVERIFY(asker.messages.isEmpty());
    }

    // Opening the window again brings the open one forward on the unit asked for.
    void openingAgainChoosesTheUnit() {
        ScriptedAsker asker;
        QMdiArea workspace;
        workspace.resize(1200, 700);
        workspace.show();
        app::WindowContext c = context(asker);
        c.workspace = &workspace;
        QVERIFY(app::openWindow(c, {QStringLiteral("TFRMLISTE"), {{"BKOD", 1}}, {}}));
        QCOMPARE(workspace.subWindowList().size(), 1);
        auto* window = qobject_cast<app::TFRMLISTE*>(workspace.subWindowList().first()->widget());
        QVERIFY(window);
        QCOMPARE(window->unitList()->currentText(), QStringLiteral("FEN İŞLERİ"));
        window->button("Kira Listesi")->click();
        QVERIFY(app::openWindow(c, {QStringLiteral("TFRMLISTE"), {{"BKOD", 2}}, {}}));
        QCOMPARE(workspace.subWindowList().size(), 1);
        QCOMPARE(window->unitList()->currentText(), QStringLiteral("ZABITA"));
        // The tab on display is read again for that unit: nobody of ZABITA pays rent.
        QCOMPARE(window->heading()->text(), QStringLiteral("KİRA LİSTESİ"));
        QCOMPARE(window->grid()->model()->rowCount(), 0);
        QVERIFY(app::openWindow(c, {QStringLiteral("TFRMLISTE"), {}, {}}));
        QCOMPARE(window->unitList()->currentText(), QStringLiteral("TÜMÜ"));
        QCOMPARE(window->grid()->model()->rowCount(), 1);
        // "Çıkış" closes it.
        window->button("Çıkış")->click();
        QApplication::processEvents();
        QTRY_COMPARE(workspace.subWindowList().size(), 0);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // "Detay Liste" of the union tab opens the union dues window on the unit chosen.
    void detailListOpensTheUnionDuesWindow() {
        ScriptedAsker asker;
        app::TFRMLISTE window(context(asker), 1);
        window.show();
        window.button("Sendika Listesi")->click();
        QString unit;
        whenModal<app::TFRMSENLST>([&unit](app::TFRMSENLST* dues) {
            unit = dues->unitList()->currentText();
            dues->reject();
        });
        window.button("Detay Liste")->click();
        QCOMPARE(unit, QStringLiteral("FEN İŞLERİ"));
    }

    // The union dues window refuses a missing, an impossible or a reversed date and changes
    // nothing; its boxes are the sums of the rows listed.
    void unionDuesRefuseBadDatesAndSumTheirRows() {
        ScriptedAsker asker;
        app::TFRMSENLST window(context(asker), std::nullopt);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("SENDİKA LİSTESİ"));
        QCOMPARE(headersOf(window.grid()),
                 (QStringList{"Adı ve Soyadı", "T.C.Kimlik No", "Sendika 1", "Sendika2", "Sendıka3", "Tarih"}));
        QCOMPARE(itemsOf(window.unitList()).first(), QStringLiteral("Tümü"));
        // Nothing listed yet: nothing to print.
        window.button("Yazdır")->click();
        QCOMPARE(asker.takeLast(), QStringLiteral("Yazdırmadan önce tarihleri girip Listele düğmesine basınız."));
        const struct {
            const char *start, *end, *message;
        } refused[] = {
            {"", "30.09.2024", "Başlama Tarihini Giriniz"},
            {"31.02.2024", "30.09.2024", "Başlama Tarihini Giriniz"},
            {"01.08.2024", "", "Bitiş Tarihini Giriniz"},
            {"01.08.2024", "2024-09-30", "Bitiş Tarihini Giriniz"},
            {"01.10.2024", "30.09.2024",
             "Başlangıç tarihi bitiş tarihinden sonra olamaz. Tarihleri düzeltip yeniden listeleyiniz."},
        };
        for (const auto& r : refused) {
            window.startField()->setText(QString::fromUtf8(r.start));
            window.endField()->setText(QString::fromUtf8(r.end));
            window.button("Listele")->click();
            QCOMPARE(asker.takeLast(), QString::fromUtf8(r.message));
            QCOMPARE(window.grid()->model()->rowCount(), 0);
        }
        QVERIFY(asker.messages.isEmpty());

        window.startField()->setText("01.08.2024");
        window.endField()->setText("30.09.2024");
        window.button("Listele")->click();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
        QCOMPARE(columnTexts(window.grid(), 0),
                 (QStringList{"Ayşe Yılmaz", "Ayşe Yılmaz", "Mehmet Yılmaz", "Mehmet Yılmaz"}));
        QCOMPARE(columnTexts(window.grid(), 5), (QStringList{"15.08.2024", "15.09.2024", "15.08.2024", "15.09.2024"}));
        QCOMPARE(window.totalField(0)->text(), QStringLiteral("80,50"));
        QCOMPARE(window.totalField(1)->text(), QStringLiteral("90,70"));
        QCOMPARE(window.totalField(2)->text(), QStringLiteral("0,00"));

        // A refused date leaves the list shown as it was.
        window.endField()->setText("");
        window.button("Listele")->click();
        QCOMPARE(asker.takeLast(), QStringLiteral("Bitiş Tarihini Giriniz"));
        QCOMPARE(window.grid()->model()->rowCount(), 4);

        // "Yazdır": the detail list of the rows listed, always previewed.
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        window.button("Yazdır")->click();
        QCOMPARE(printer->printed.size(), std::size_t(1));
        QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ"));
        QCOMPARE(printer->printed[0].persons, 4);
        QCOMPARE(printer->printed[0].preview, true);

        // One month, one unit; the day and month may be typed with one digit.
        window.startField()->setText("1.9.2024");
        window.endField()->setText("30.09.2024");
        QVERIFY(window.chooseUnit(1));
        QVERIFY(window.LISTELE());
        QCOMPARE(window.grid()->model()->rowCount(), 2);
        QCOMPARE(window.totalField(0)->text(), QStringLiteral("40,25"));
        QVERIFY(window.chooseUnit(2));
        QVERIFY(window.LISTELE());
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QCOMPARE(window.totalField(1)->text(), QStringLiteral("0,00"));
    }
};

}  // namespace

QObject* makeListWindowTest() { return new ListWindowTest; }

#include "listwindow_test.moc"
