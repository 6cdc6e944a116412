// One person's stored months and bases: the past-months window TFRMESKIBIL (the navigator over the
// unit's persons re-lists, the year and first-month choices, the person search listing every unit,
// the list print), the bases window TFRMMATRAH (grid, totals summed as amounts, "Düzelt", "Ekle"
// with each refusal and the kind texts, leaving with a group open), the stored-row window printing
// the payslip of a difference row, and the personnel and monthly payroll windows opening both for
// their current person.
#include "apptest.h"

#include "app/archive/tfrmeskibil.h"
#include "app/archive/tfrmmatrah.h"
#include "app/payroll/tfrmmbor.h"
#include "app/personnel/personneldialogs.h"
#include "app/personnel/tfrmmaasbil.h"
#include "app/personnel/tfrmper.h"
#include "app/personnel/personnelmodels.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/sql.h"
#include "reports/archive.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");

// Units 1 FEN İŞLERİ and 2 ZABITA. The cards of unit 1 in PKOD order: AYŞE YILMAZ (1, ŞEF),
// MEHMET KAYA (2, MEMUR), GÜL DEMİR (3, MEMUR, never paid).
// AYŞE's stored rows: January in ZABITA (before she moved), February and March in FEN İŞLERİ,
// a March difference row (kind '2', no snapshot), and December of 2023. MEHMET: February, March.
// The amounts carry kuruş so that a total summed in floating point would show.
struct StoredRow {
    int PKAYNO, BKOD, PKOD;
    const char* YIL;
    int AY;
    const char* TUR;
    double VERMAT, GELVER, MAAS;
};
const StoredRow kRows[] = {
    {1, 2, 21, "2024", 1, "1", 1000.10, 150.02, 3000.33}, {1, 1, 11, "2024", 2, "1", 1100.20, 165.03, 3100.33},
    {1, 1, 11, "2024", 3, "1", 1200.30, 180.05, 3200.33}, {1, 1, 11, "2024", 3, "2", 50.45, 7.57, 40.01},
    {1, 1, 11, "2023", 12, "1", 999.00, 149.85, 2900.00}, {2, 1, 12, "2024", 2, "1", 800.00, 120.00, 2500.00},
    {2, 1, 12, "2024", 3, "1", 800.00, 120.00, 2500.00},
};
constexpr int kAyse = 1, kMehmet = 2, kGul = 3;

struct Fixture {
    Workplace place;
    ScriptedAsker asker;

    Fixture() {
        place.createDatabase();
        QSqlDatabase db = place.db();
        for (const char* table : {"BIRIM", "UNTAN", "MEMMAAS", "MEMARSIV", "MEMBORBIL", "SICIL", "IZLEM"})
            data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', ONIZ='E', MBKOD=1, CYIL='2024'");
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'MEMUR')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'ŞEF')");
        const struct {
            int PKAYNO;
            const char *ADI, *SOYADI;
            int PKOD, UKOD;
        } persons[] = {{kAyse, "AYŞE", "YILMAZ", 11, 2}, {kMehmet, "MEHMET", "KAYA", 12, 1}, {kGul, "GÜL", "DEMİR", 13, 1}};
        for (const auto& p : persons) {
            data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,?)",
                          {p.PKAYNO, QStringLiteral("1000000000%1").arg(p.PKAYNO), QStringLiteral("E-%1").arg(p.PKAYNO),
                           QString::fromUtf8(p.ADI), QString::fromUtf8(p.SOYADI)});
            data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,PERTUR,DURUM,GSSTUR) VALUES (?,1,?,?,'M','E','E')",
                          {p.PKAYNO, p.PKOD, p.UKOD});
        }
        for (const StoredRow& r : kRows) {
            data::execSql(db,
                          "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,VERMAT1,VEROR,GELVER,AYTUT,GELTOP,"
                          "KESTOP,MAAS,ACIKKES) VALUES (?,?,?,?,?,?,?,?,0.15,?,?,?,?,?,0)",
                          {r.PKAYNO, r.BKOD, r.PKOD, QString(r.YIL), r.AY, QString(r.TUR), r.VERMAT, 100.0, r.GELVER,
                           r.MAAS, r.MAAS + 500, 500.0, r.MAAS});
            if (QLatin1String(r.TUR) == QLatin1String("1"))
                data::execSql(db,
                              "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,DER,KAD,GOS,EGOS,RAPOR) "
                              "VALUES (?,?,?,?,?,?,9,3,1500,0,2)",
                              {r.PKAYNO, r.BKOD, r.PKOD, QString(r.YIL), r.AY, QString(r.TUR)});
        }
    }

    app::WindowContext context() { return windowContextOf(place.db(), asker, kYear, 9); }
    int count(const QString& sql, const QVariantList& binds = {}) { return data::scalar(place.db(), sql, binds).toInt(); }
    double number(const QString& sql, const QVariantList& binds = {}) {
        return data::scalar(place.db(), sql, binds).toDouble();
    }
};

// A column of a grid as it shows it, top to bottom.
QStringList columnTexts(const QTableView* grid, const QString& header) {
    const QAbstractItemModel* model = grid->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == header) column = c;
    if (column < 0) return {QStringLiteral("no column ") + header};
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r) texts << app::shownText(grid, r, column);
    return texts;
}

// The texts a band prints: its fixed texts and, for the cells that name a field, the bound row's
// value in the cell's format.
QStringList printedTexts(const reports::Band& band) {
    QStringList texts;
    for (const reports::Cell& cell : band.cells)
        texts << (cell.field.isEmpty() ? cell.text
                                       : reports::formatValue(band.row ? band.row->value(cell.field) : QVariant(), cell.format));
    return texts;
}

class ArchivePersonTest : public QObject {
    Q_OBJECT
private slots:
    void init() { app::registerAllWindows(); }

    // The navigator steps through the unit's persons in card order and every step lists the
    // rows of the person reached, of the unit only: AYŞE's January in ZABITA is not listed.
    void pastMonthsNavigatorRelists() {
        Fixture f;
        app::TFRMESKIBIL window(f.context(), kMehmet, 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("GEÇMİŞ AY BİLGİLERİ"));
        QCOMPARE(window.yearField()->text(), kYear);
        QCOMPARE(window.currentPerson(), kMehmet);
        QCOMPARE(columnTexts(window.grid(), "Ay"), (QStringList{"ŞUBAT", "MART"}));

        const struct {
            int step;
            int person;
            const char* ADI;
            const char* UNVAN;
            QStringList months;
        } steps[] = {
            {-2, kAyse, "AYŞE", "ŞEF", {"ŞUBAT", "MART", "MART"}},
            {1, kMehmet, "MEHMET", "MEMUR", {"ŞUBAT", "MART"}},
            {2, kGul, "GÜL", "MEMUR", {}},
            {1, kGul, "GÜL", "MEMUR", {}},  // past the last: stays
            {-1, kMehmet, "MEHMET", "MEMUR", {"ŞUBAT", "MART"}},
        };
        for (const auto& s : steps) {
            window.move(s.step);
            QCOMPARE(window.currentPerson(), s.person);
            QCOMPARE(window.personText("ADI"), QString::fromUtf8(s.ADI));
            QCOMPARE(window.personText("UNVAN"), QString::fromUtf8(s.UNVAN));
            QCOMPARE(columnTexts(window.grid(), "Ay"), s.months);
            QVERIFY(!window.everyUnit());
        }
        window.move(-2);
        QCOMPARE(window.personText("SOYADI"), QStringLiteral("YILMAZ"));
        QCOMPARE(window.personText("EMSNO"), QStringLiteral("E-1"));
        QCOMPARE(columnTexts(window.grid(), "Tür"), (QStringList{"Maaş", "Maaş", "Fark"}));
        QCOMPARE(columnTexts(window.grid(), "D/K"), (QStringList{"9/3", "9/3", ""}));  // the difference row has no snapshot
        QCOMPARE(columnTexts(window.grid(), "Göst"), (QStringList{"1500", "1500", ""}));
        QCOMPARE(columnTexts(window.grid(), "Net Ödenen"), (QStringList{"3.100,33", "3.200,33", "40,01"}));
        QCOMPARE(columnTexts(window.grid(), "Aylık Tut."), (QStringList{"3.100,33", "3.200,33", "40,01"}));
        QVERIFY(f.asker.messages.isEmpty());
    }

    // " Yılı" and " Ayı" choose the rows; Enter re-lists; a year that is not four digits is refused.
    void pastMonthsYearAndFirstMonth() {
        Fixture f;
        app::TFRMESKIBIL window(f.context(), kAyse, 1);
        const struct {
            const char* year;
            const char* month;
            QStringList months;
        } cases[] = {
            {"2024", "3", {"MART", "MART"}},
            {"2024", "2", {"ŞUBAT", "MART", "MART"}},
            {"2024", "4", {}},
            {"2024", "", {"ŞUBAT", "MART", "MART"}},
            {"2023", "", {"ARALIK"}},
        };
        for (const auto& c : cases) {
            window.yearField()->setText(QString::fromLatin1(c.year));
            window.monthField()->setText(QString::fromLatin1(c.month));
            QTest::keyClick(window.monthField(), Qt::Key_Return);
            QVERIFY2(columnTexts(window.grid(), "Ay") == c.months,
                     qPrintable(c.year + QStringLiteral(" ") + c.month + QStringLiteral(": ") +
                                columnTexts(window.grid(), "Ay").join(',') + f.asker.messages.join('|')));
        }
        QVERIFY(f.asker.messages.isEmpty());
        window.yearField()->setText("20");
        window.LISTELE();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Yılı dört rakamla giriniz."));
        QCOMPARE(window.grid()->model()->rowCount(), 0);
    }

    // "Personel Getir" opens the archive person search on the unit; the person chosen is listed
    // with the rows of every unit (January in ZABITA too); the navigator then goes back to the unit.
    void personSearchListsEveryUnit() {
        Fixture f;
        app::TFRMESKIBIL window(f.context(), kMehmet, 1);
        bool searched = false;
        whenModal<app::TFRMPERARA1>([&](app::TFRMPERARA1* search) {
            const auto& hits = search->model()->hits();
            for (size_t row = 0; row < hits.size(); ++row)
                if (hits[row].PKAYNO == kAyse) {
                    searched = true;
                    search->choose(int(row));
                }
        });
        window.PERSONELGETIR();
        QVERIFY2(searched, qPrintable(f.asker.messages.join(" | ")));
        QCOMPARE(window.currentPerson(), kAyse);
        QVERIFY(window.everyUnit());
        QCOMPARE(window.personText("ADI"), QStringLiteral("AYŞE"));
        QCOMPARE(columnTexts(window.grid(), "Ay"), (QStringList{"OCAK", "ŞUBAT", "MART", "MART"}));
        // The first month applies to the search's list as well.
        window.monthField()->setText("2");
        window.LISTELE();
        QCOMPARE(columnTexts(window.grid(), "Ay"), (QStringList{"ŞUBAT", "MART", "MART"}));
        window.move(1);
        QVERIFY(!window.everyUnit());
        QCOMPARE(window.currentPerson(), kMehmet);
    }

    // "Liste Yazdır": the print dialog first (cancelled: nothing printed), then the preview of the
    // listed rows with the sum of the net amounts printed.
    void pastMonthsListPrint() {
        Fixture f;
        app::TFRMESKIBIL window(f.context(), kAyse, 1);
        auto printer = std::make_shared<TestPrinter>();
        printer->dialogAnswers = {false, true};
        QStringList texts;
        Currency total;
        printer->inspect = [&](const reports::Report& report) {
            const auto* list = dynamic_cast<const reports::PersonYearList*>(&report);
            QVERIFY(list);
            total = list->total();
            for (qsizetype i = 0; i < report.detailCount(); ++i) texts += printedTexts(report.detail(i));
            texts += printedTexts(report.pageHeader(1));
        };
        window.setPrinter(printer);
        window.LISTEYAZDIR();
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());
        window.LISTEYAZDIR();
        QCOMPARE(printer->printed.size(), size_t(1));
        QCOMPARE(printer->printed[0].title, QStringLiteral("BORDRO LİSTESİ"));
        QCOMPARE(printer->printed[0].persons, qsizetype(3));
        QVERIFY(printer->printed[0].preview);
        QCOMPARE(total, Currency::fromText("6340,67"));
        for (const char* text : {"3.100,33", "40,01", "E-1", "ÖRNEK BELEDİYESİ"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QVERIFY(f.asker.messages.isEmpty());
    }

    // The bases of the working year over every kind and unit, the kind texts, the rate as a
    // percentage and the totals summed as amounts.
    void basesGridAndTotals() {
        Fixture f;
        app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
        QCOMPARE(window.windowTitle(), QStringLiteral("Gelir Vergisi, Damga Vergisi, Emekli Kesenek Matrahları"));
        QCOMPARE(columnTexts(window.grid(), "Türü"), (QStringList{"MAAŞLAR", "MAAŞLAR", "MAAŞLAR", "FARKLAR"}));
        QCOMPARE(columnTexts(window.grid(), "Ay"), (QStringList{"OCAK", "ŞUBAT", "MART", "MART"}));
        QCOMPARE(columnTexts(window.grid(), "Vergi Matrahı"), (QStringList{"1.000,10", "1.100,20", "1.200,30", "50,45"}));
        QCOMPARE(columnTexts(window.grid(), "Vergi Oranı"), (QStringList{"15", "15", "15", "15"}));
        QCOMPARE(columnTexts(window.grid(), "Agi Matrahı"), (QStringList{"100,00", "100,00", "100,00", "100,00"}));
        QCOMPARE(window.totalBaseText(), QStringLiteral("3.351,05"));
        QCOMPARE(window.totalTaxText(), QStringLiteral("502,67"));
        QVERIFY(f.asker.messages.isEmpty());

        // "Ekle" needs the person's card of the unit: found when the caller gives no card code,
        // refused where the person has none (ZABITA) or no unit was given.
        const struct {
            int BKOD, PKOD;
            bool canAdd;
        } cards[] = {{1, 0, true}, {2, 0, false}, {0, 0, false}};
        for (const auto& c : cards) {
            app::TFRMMATRAH other(f.context(), kAyse, c.BKOD, c.PKOD);
            QCOMPARE(other.findChild<QPushButton*>("EKLE")->isEnabled(), c.canAdd);
            other.EKLE(u'1');
            QCOMPARE(other.entryGroup()->isHidden(), !c.canAdd);
            QCOMPARE(other.rows().size(), size_t(4));  // the bases are listed all the same
        }
    }

    // "Düzelt" (and a double click) shows the row's bases; "Kayıt" stores them with the audit row
    // and the totals follow; a bad or missing amount is refused and stores nothing; "İptal" too.
    void correctingABase() {
        Fixture f;
        app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
        window.show();
        emit window.grid()->doubleClicked(window.grid()->model()->index(1, 2));  // February
        QVERIFY(window.correctionGroup()->isVisible());
        QCOMPARE(window.correctionGroup()->title(), QStringLiteral("Matrah Düzeltme"));
        QCOMPARE(window.correctedBase()->text(), QStringLiteral("1.100,20"));
        QCOMPARE(window.correctedMinimumWage()->text(), QStringLiteral("100,00"));

        const auto februaryBase = [&] {
            return f.number("SELECT VERMAT FROM MEMMAAS WHERE PKAYNO=1 AND AY=2 AND TUR='1' AND YIL='2024'");
        };
        const struct {
            const char* typed;
            const char* message;
        } refused[] = {
            {"12,3,4", "Geçersiz sayı: \"12,3,4\". Örnek: 1.234,56"},
            {"", "Dikkat! Matrahı giriniz.."},
        };
        for (const auto& r : refused) {
            window.correctedBase()->setText(QString::fromUtf8(r.typed));
            QVERIFY(!window.saveCorrection());
            QCOMPARE(f.asker.takeLast(), QString::fromUtf8(r.message));
            QCOMPARE(februaryBase(), 1100.20);
            QVERIFY(window.correctionGroup()->isVisible());
        }
        window.correctedBase()->setText("1.500,55");
        window.correctedMinimumWage()->setText("200");
        QVERIFY(window.saveCorrection());
        QVERIFY(!window.correctionGroup()->isVisible());
        QCOMPARE(februaryBase(), 1500.55);
        QCOMPARE(f.number("SELECT VERMAT1 FROM MEMMAAS WHERE PKAYNO=1 AND AY=2 AND TUR='1' AND YIL='2024'"), 200.0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='MATRAH' AND TUR='D'"), 1);
        QCOMPARE(columnTexts(window.grid(), "Vergi Matrahı")[1], QStringLiteral("1.500,55"));
        QCOMPARE(window.totalBaseText(), QStringLiteral("3.751,40"));

        // "İptal" stores nothing; the same bases again are no correction (no audit row).
        window.DUZELT();
        QCOMPARE(window.correctedBase()->text(), QStringLiteral("1.500,55"));
        window.correctedBase()->setText("9.999,99");
        window.cancelGroups();
        QCOMPARE(februaryBase(), 1500.55);
        window.DUZELT();
        QVERIFY(window.saveCorrection());
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='MATRAH'"), 1);
        QVERIFY(f.asker.messages.isEmpty());
    }

    // "Ekle": each kind's group title; the refusals store nothing; a stored row is listed with its
    // kind text ("İkramiye" as EK ÖDEME, "Mesai" as ENCÜMEN ÜCRETİ) and counted in the totals.
    void addingBaseRows() {
        Fixture f;
        app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
        const auto trigger = [&](const char* caption) {
            for (QAction* a : window.addMenu()->actions())
                if (a->text() == QString::fromUtf8(caption)) a->trigger();
        };
        const struct {
            const char* caption;
            const char* title;
        } titles[] = {{"Maaş", "Maaş Matrah Giriş"},
                      {"Fark", "Fark Matrah Giriş"},
                      {"İkramiye", "İkramiye Matrah Giriş"},
                      {"Mesai", "Mesai Matrah Giriş"}};
        for (const auto& t : titles) {
            trigger(t.caption);
            QCOMPARE(window.entryGroup()->title(), QString::fromUtf8(t.title));
            QCOMPARE(window.entryMonth()->currentText(), QStringLiteral("SEÇİNİZ"));
            QCOMPARE(window.entryMonth()->count(), 13);
            window.cancelGroups();
        }

        const int before = f.count("SELECT COUNT(*) FROM MEMMAAS");
        const struct {
            int month;
            const char* base;
            const char* message;
        } refused[] = {
            {0, "100", "Dikkat! Ay bilgisini giriniz.."},
            {4, "", "Dikkat! Matrahı giriniz.."},
            {4, "1.00,5", "Geçersiz sayı: \"1.00,5\". Örnek: 1.234,56"},
            {2, "100", "Dikkat! Bu bilgi mevcuttur, mükerrer kayıt yapamazsınız.."},  // February's salary row exists
        };
        trigger("Maaş");
        // With the group open the window still fits a 1366×768 screen (1358×686 inside its frame).
        window.show();
        QVERIFY(window.minimumSizeHint().height() <= 686 && window.minimumSizeHint().width() <= 1358);
        QDir().mkpath(screenshotFolder());
        window.grab().save(screenshotFolder() + "/TFRMMATRAH-Ekle.png");
        for (const auto& r : refused) {
            window.entryMonth()->setCurrentIndex(r.month);
            window.entryBase()->setText(QString::fromUtf8(r.base));
            QVERIFY(!window.saveEntry());
            QCOMPARE(f.asker.takeLast(), QString::fromUtf8(r.message));
            QCOMPARE(f.count("SELECT COUNT(*) FROM MEMMAAS"), before);
        }
        window.cancelGroups();

        const struct {
            const char* caption;
            int month;
            const char* base;
            const char* kind;
            const char* text;
        } added[] = {{"İkramiye", 5, "1.500,25", "3", "EK ÖDEME"}, {"Mesai", 6, "250", "4", "ENCÜMEN ÜCRETİ"}};
        for (const auto& a : added) {
            trigger(a.caption);
            window.entryMonth()->setCurrentIndex(a.month);
            window.entryBase()->setText(QString::fromUtf8(a.base));
            window.entryMinimumWage()->setText("17.002,12");
            QVERIFY(window.saveEntry());
            QVERIFY(window.entryGroup()->isHidden());
            QCOMPARE(f.count("SELECT COUNT(*) FROM MEMMAAS WHERE PKAYNO=1 AND BKOD=1 AND PKOD=11 AND YIL='2024' "
                             "AND AY=? AND TUR=? AND VERMAT1=17002.12",
                             {a.month, QString::fromLatin1(a.kind)}),
                     1);
            QCOMPARE(columnTexts(window.grid(), "Türü").last(), QString::fromUtf8(a.text));
        }
        QCOMPARE(columnTexts(window.grid(), "Ay").mid(4), (QStringList{"MAYIS", "HAZİRAN"}));
        QCOMPARE(window.totalBaseText(), QStringLiteral("5.101,30"));  // 3.351,05 + 1.500,25 + 250
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='MATRAH' AND TUR='Y'"), 2);
        QVERIFY(f.asker.messages.isEmpty());
    }

    // Leaving with a group open stores the row being edited; when it cannot be stored the window
    // asks, and stays unless told to leave without it. An untouched entry group asks nothing.
    void leavingWithAGroupOpen() {
        Fixture f;
        {
            app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
            window.show();
            app::selectRow(window.grid(), 0);
            window.DUZELT();
            window.correctedBase()->setText("2.000,00");
            window.reject();
            QVERIFY(!window.isVisible());
            QCOMPARE(f.number("SELECT VERMAT FROM MEMMAAS WHERE PKAYNO=1 AND AY=1 AND YIL='2024'"), 2000.0);
            QVERIFY(f.asker.messages.isEmpty());
        }
        {
            app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
            window.show();
            window.EKLE(u'2');
            window.reject();  // nothing typed: leaves without a question
            QVERIFY(!window.isVisible());
            QVERIFY(f.asker.messages.isEmpty());
        }
        const int before = f.count("SELECT COUNT(*) FROM MEMMAAS");
        app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
        window.show();
        window.EKLE(u'2');
        window.entryBase()->setText("300");  // no month
        f.asker.answers = {false, true};
        window.reject();
        QVERIFY(window.isVisible());
        QCOMPARE(f.asker.messages, (QStringList{"Dikkat! Ay bilgisini giriniz..",
                                                "Girilen matrah kaydedilemedi. Kaydetmeden çıkılsın mı?"}));
        window.reject();
        QVERIFY(!window.isVisible());
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMMAAS"), before);
    }

    // The rows are read again when the window becomes the active one.
    void basesReadAgainOnActivation() {
        Fixture f;
        QWidget other;
        other.show();
        app::TFRMMATRAH window(f.context(), kAyse, 1, 11);
        window.show();
        QCOMPARE(window.grid()->model()->rowCount(), 4);
        data::execSql(f.place.db(),
                      "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,GELVER) VALUES (1,1,11,'2024',4,'1',10,1)");
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        QTRY_COMPARE(window.grid()->model()->rowCount(), 5);
        QCOMPARE(window.totalTaxText(), QStringLiteral("503,67"));
    }

    // The stored-row window prints the payslip of a difference row (kind '2'), previewed when
    // ONIZ is 'E', with the row's own amounts.
    void payslipOfADifferenceRow() {
        Fixture f;
        app::TFRMMAASBIL window(f.context(), {kAyse, 3, "2", "2024", 1});
        QVERIFY(window.hasRow());
        QStringList texts;
        QString title;
        bool preview = false;
        window.setPrinter([&](const reports::Report& report, bool asPreview, QWidget*) {
            title = report.title();
            preview = asPreview;
            for (qsizetype i = 0; i < report.detailCount(); ++i) texts += printedTexts(report.detail(i));
            return true;
        });
        window.payslipButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join(" | ")));
        QCOMPARE(title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
        QVERIFY(preview);
        for (const char* text : {"AYŞE YILMAZ", "40,01", "50,45", "FEN İŞLERİ", "MART 2024"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + ": " + texts.join('|')));
    }

    // "Geçmiş Bord." and "Matrahlar" of the personnel window and of the monthly payroll window
    // open both windows on the current person and unit; without a person they say so.
    void buttonsOpenTheWindowsForTheCurrentPerson() {
        Fixture f;
        const QString noPerson = QStringLiteral("DİKKAT! Önce listeden bir personel seçiniz.");
        int pastPerson = 0, basesRows = -1;
        const auto expectBoth = [&](const std::function<void()>& past, const std::function<void()>& bases) {
            pastPerson = 0;
            basesRows = -1;
            whenModal<app::TFRMESKIBIL>([&](app::TFRMESKIBIL* w) {
                pastPerson = w->currentPerson();
                w->reject();
            });
            past();
            whenModal<app::TFRMMATRAH>([&](app::TFRMMATRAH* w) {
                basesRows = int(w->rows().size());
                w->reject();
            });
            bases();
        };
        {
            app::TFRMPER window(f.context(), 1);
            window.show();
            QVERIFY(window.selectPerson(kMehmet));
            auto* past = window.findChild<QPushButton*>("SBESK");
            auto* bases = window.findChild<QPushButton*>("SBMAT");
            QVERIFY(past->isEnabled() && bases->isEnabled());
            expectBoth([&] { past->click(); }, [&] { bases->click(); });
            QCOMPARE(pastPerson, kMehmet);
            QCOMPARE(basesRows, 2);
        }
        {
            app::TFRMPER window(f.context(), 2);  // ZABITA: no cards
            window.show();
            window.findChild<QPushButton*>("SBESK")->click();
            window.findChild<QPushButton*>("SBMAT")->click();
            QCOMPARE(f.asker.messages.mid(f.asker.messages.size() - 2), (QStringList{noPerson, noPerson}));
        }
        f.asker.messages.clear();
        app::TFRMMBOR window(f.context());
        window.show();
        window.setCurrentRow(0);
        QPushButton* past = window.button(QStringLiteral("Geçmiş Bord."));
        QPushButton* bases = window.button(QStringLiteral("Matrahlar"));
        expectBoth([&] { past->click(); }, [&] { bases->click(); });
        QCOMPARE(pastPerson, kAyse);  // the first card of the unit
        QCOMPARE(basesRows, 4);
        QVERIFY(window.chooseUnit(2));
        f.asker.messages.clear();
        past->click();
        bases->click();
        QCOMPARE(f.asker.messages, (QStringList{noPerson, noPerson}));
    }
};

}  // namespace

QObject* makeArchivePersonTest() { return new ArchivePersonTest; }

#include "archiveperson_test.moc"
