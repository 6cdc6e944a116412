// The deputy salary window (TFRMPBOR in mode 2) on a real database: opened by name with the deputy
// card, it starts on the card's days (or 30) and shows the salary computed for them; "Hesapla"
// computes again for the days typed; a day count that is not a whole number 1..31 is refused with a
// Turkish message and leaves nothing to print; "Maaş Fişi Yazdır" previews TQRVEKBOR of the salary
// shown; the window fits a 1366×768 screen.
#include "apptest.h"

#include "app/payroll/tfrmpbor.h"
#include "app/shell/numberfields.h"
#include "data/cards.h"
#include "data/institution.h"
#include "data/sql.h"
#include "reports/specialsheets.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bordro;
using namespace bordro::testing;

namespace {

constexpr int kDeputyUnit = 5;

// A deputy unit with two cards: an insured deputy (kind '5') with 12 days on the card and one without
// days; the rates of the second half of 2024: KATSAYI 0.1, EYMG 9000, YOD 0.03.
struct Fixture {
    Workplace place;
    ScriptedAsker asker;
    int insured = 0, noDays = 0;

    Fixture() {
        place.createDatabase();
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE PTANIM SET CYIL='2024', ONIZ='H'");
        data::execSql(db,
                      "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
                      "(?,'VEKALET A','M','K','A','Nur Yazan','Şef','Can Sayman','Müdür','Ece Veren','Başkan Yrd.')",
                      {kDeputyUnit});
        data::execSql(db, "DELETE FROM MEMKANOR WHERE YIL='2024'");
        data::execSql(db, "DELETE FROM VEROR WHERE YIL='2024'");
        data::execSql(db,
                      "INSERT INTO MEMKANOR (KAYNO,YIL,DON,KATSAYI,YOD,EYMG,MYOI,MYOP,GSSI,GSSP) VALUES "
                      "(901,'2024','2',0.1,0.03,9000,11,9,7.5,5)");
        data::execSql(db,
                      "INSERT INTO VEROR (YIL,DON,UST1,UST2,UST3,UST4,OR1,OR2,OR3,OR4,DVER) VALUES "
                      "('2024','2',110000,230000,870000,3000000,15,20,27,35,7.59)");
        insured = person(db, "ZEYNEP", "DEMİR", "E00000003");
        noDays = person(db, "ALİ", "ÇELİK", "E00000004");
        card(db, insured, 3, {{"GOS", 1500}, {"EGOS", 900}, {"OHT", 40}, {"EKOD", 20}, {"YOP", 500}, {"GSSTUR", "5"},
                              {"OTURUM", 12}});
        card(db, noDays, 4, {{"GOS", 1500}, {"GSSTUR", "E"}});
    }
    static int person(QSqlDatabase db, const QString& first, const QString& last, const QString& emsno) {
        const int pk = data::scalar(db, "SELECT GEN_ID(GEN_PKAYNO,1) FROM RDB$DATABASE").toInt();
        data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BABA,CINS) VALUES (?,'M',?,?,?,?,'Ali','E')",
                      {pk, QString::number(10000000000LL + pk * 7919LL), emsno, first, last});
        return pk;
    }
    static void card(QSqlDatabase db, int pk, int pkod, const QVariantMap& more) {
        QVariantMap c{{"PKAYNO", pk}, {"BKOD", kDeputyUnit}, {"PKOD", pkod}, {"DURUM", "E"}};
        for (auto it = more.begin(); it != more.end(); ++it) c.insert(it.key(), it.value());
        data::insertCard(db, c, std::nullopt, {}, {}, std::nullopt);
    }
    app::WindowContext context() { return windowContextOf(place.db(), asker, QStringLiteral("2024"), 9); }
};

QString money(double lira) { return app::amountText(Currency::fromDouble(lira)); }

// The figures of the window add up: the gross is the parts and the employer's shares, the
// deductions the taxes and all four premiums, the net the gross less the deductions.
void expectShownFiguresAddUp(const app::TFRMPBOR2& w) {
    auto v = [&w](const char* key) { return Currency::fromText(w.shown(QLatin1String(key)).remove('.').replace(',', '.').toStdString()); };
    QCOMPARE(v("GELTOP"), v("AYTUT") + v("EGOSTUT") + v("OZHIZTAZ") + v("EKTAZ") + v("YANOD") + v("MYOI") + v("GSSI"));
    QCOMPARE(v("K_KESTOP"), v("K_GELVER") + v("K_DAMVER") + v("K_MYOI") + v("K_GSSI") + v("K_MYOP") + v("K_GSSP"));
    QCOMPARE(v("MAAS"), v("GELTOP") - v("K_KESTOP"));
}

class DeputySalaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(screenshotFolder())); }

    // Opened by name in mode 2: the card's days, the salary for them; then 30 days as typed.
    void opensOnTheCardsDaysAndComputesForTheDaysTyped() {
        Fixture f;
        app::registerAllWindows();
        bool seen = false;
        whenModal<app::TFRMPBOR2>([&](app::TFRMPBOR2* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("BORDRO HESABI"));
            QCOMPARE(w->daysField()->text(), QStringLiteral("12"));
            const QString head = w->findChild<QLabel*>("HEAD")->text();
            for (const char* s : {"VEKALET A", "15 EYLÜL 2024", "E00000003", "5510"})
                QVERIFY2(head.contains(QString::fromUtf8(s)), qPrintable(head));
            // 0.1 × 1500 ÷ 3 ÷ 30 × 12; 0.1 × 900 ÷ 3 ÷ 30 × 12; 40 % × 0.1 × 9000 ÷ 30 × 12;
            // 20 % × 0.1 × 9000 ÷ 30 × 12; 0.03 × 500 ÷ 30 × 12.
            QCOMPARE(w->shown("AYTUT"), money(20.00));
            QCOMPARE(w->shown("EGOSTUT"), money(12.00));
            QCOMPARE(w->shown("OZHIZTAZ"), money(144.00));
            QCOMPARE(w->shown("EKTAZ"), money(72.00));
            QCOMPARE(w->shown("YANOD"), money(6.00));
            // Insured of kind '5': the premiums on the special-service part alone.
            QCOMPARE(w->shown("MYOI"), money(15.84));
            QCOMPARE(w->shown("GSSI"), money(10.80));
            QCOMPARE(w->shown("K_MYOP"), money(12.96));
            QCOMPARE(w->shown("K_GSSP"), money(7.20));
            QCOMPARE(w->shown("GELTOP"), money(280.64));
            QCOMPARE(w->shown("T_VERMAT"), money(38.00));
            QCOMPARE(w->shown("T_GELVER"), money(5.70));
            QCOMPARE(w->shown("T_DVMAT"), money(254.00));  // without the employer's shares
            QCOMPARE(w->shown("T_DAMVER"), money(1.93));
            expectShownFiguresAddUp(*w);
            QVERIFY(w->findChild<QPushButton*>("FISYAZ")->isEnabled());

            w->daysField()->setText("30");
            w->findChild<QPushButton*>("HESAPLA")->click();
            QCOMPARE(w->shown("AYTUT"), money(50.00));
            QCOMPARE(w->shown("OZHIZTAZ"), money(360.00));
            expectShownFiguresAddUp(*w);
            QVERIFY(w->grab().save(screenshotFolder() + "/TFRMPBOR2.png"));
            w->findChild<QPushButton*>("CIKIS")->click();
        });
        QVERIFY(app::openWindow(f.context(), {"TFRMPBOR", {{"MODE", 2}, {"PKAYNO", f.insured}, {"BKOD", kDeputyUnit}}, {}}));
        QVERIFY(seen);
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join(" | ")));
    }

    // A card without days starts on 30; no insurance for a kind other than '5'.
    void aCardWithoutDaysStartsOnThirty() {
        Fixture f;
        app::TFRMPBOR2 w(f.context(), f.noDays, kDeputyUnit, [](const reports::Report&, bool, QWidget*) { return true; });
        QCOMPARE(w.daysField()->text(), QStringLiteral("30"));
        QCOMPARE(w.shown("AYTUT"), money(50.00));
        QCOMPARE(w.shown("MYOI"), money(0));
        QCOMPARE(w.shown("K_GSSP"), money(0));
        QVERIFY(w.computed().has_value());
        QCOMPARE(w.computed()->input.ADSOY, QStringLiteral("ALİ ÇELİK"));
    }

    // Day counts that are not a whole number 1..31: the message, nothing computed, nothing to print.
    void aDayCountOutsideOneToThirtyOneIsRefused() {
        Fixture f;
        int printed = 0;
        app::TFRMPBOR2 w(f.context(), f.insured, kDeputyUnit, [&printed](const reports::Report&, bool, QWidget*) {
            ++printed;
            return true;
        });
        QVERIFY(w.computed().has_value());
        for (const char* typed : {"0", "32", "-3", "abc", "1,5", ""}) {
            w.daysField()->setText(QString::fromLatin1(typed));
            w.findChild<QPushButton*>("HESAPLA")->click();
            QCOMPARE(f.asker.takeLast(), QStringLiteral("Gün sayısı 1 ile 31 arasında bir tam sayı olmalıdır."));
            QVERIFY2(!w.computed().has_value(), typed);
            QCOMPARE(w.shown("GELTOP"), money(0));
            QCOMPARE(w.shown("MAAS"), money(0));
            QVERIFY(!w.findChild<QPushButton*>("FISYAZ")->isEnabled());
            w.FISYAZ();
            QCOMPARE(printed, 0);
        }
        w.daysField()->setText("31");
        w.findChild<QPushButton*>("HESAPLA")->click();
        QVERIFY(f.asker.messages.isEmpty());
        QCOMPARE(w.shown("AYTUT"), money(51.67));  // 0.1 × 1500 ÷ 3 ÷ 30 × 31

        // Enter in the days field computes, once.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.daysField()->setFocus();
        w.daysField()->setText("40");
        QTest::keyClick(w.daysField(), Qt::Key_Return);
        QCOMPARE(f.asker.messages, QStringList{QStringLiteral("Gün sayısı 1 ile 31 arasında bir tam sayı olmalıdır.")});
        f.asker.messages.clear();
        w.daysField()->setText("6");
        QTest::keyClick(w.daysField(), Qt::Key_Return);
        QVERIFY(f.asker.messages.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(w.shown("AYTUT"), money(10.00));  // 0.1 × 1500 ÷ 3 ÷ 30 × 6
    }

    // "Maaş Fişi Yazdır": the preview of TQRVEKBOR with the salary shown, the unit and its signatories.
    void printingPreviewsTheDeputySalarySheet() {
        Fixture f;
        std::vector<std::pair<QString, bool>> printed;
        Currency gross, net;
        qsizetype lines = 0;
        app::TFRMPBOR2 w(f.context(), f.insured, kDeputyUnit, [&](const reports::Report& report, bool preview, QWidget*) {
            printed.emplace_back(report.title(), preview);
            const auto* sheet = dynamic_cast<const reports::DeputySalarySheet*>(&report);
            if (sheet) {
                lines = sheet->detailCount();
                gross = sheet->totals().amount("GELTOP");
                net = sheet->totals().amount("MAAS");
            }
            return true;
        });
        w.daysField()->setText("30");
        w.VEKHESAPLA();
        w.findChild<QPushButton*>("FISYAZ")->click();
        QCOMPARE(printed.size(), std::size_t(1));
        QCOMPARE(printed[0].first, QStringLiteral("VEKALET  BORDROSU"));
        QVERIFY(printed[0].second);  // a preview
        QCOMPARE(lines, qsizetype(1));
        QCOMPARE(gross, w.computed()->result.GELTOP);
        QCOMPARE(net, w.computed()->result.MAAS);
        QCOMPARE(app::amountText(net), w.shown("MAAS"));
    }

    // The window fits a 1366×768 screen (1358×686 for the window itself).
    void fitsTheSmallScreen() {
        Fixture f;
        app::TFRMPBOR2 w(f.context(), f.insured, kDeputyUnit, [](const reports::Report&, bool, QWidget*) { return true; });
        w.show();
        const QSize room(1358, 686);
        QVERIFY2(w.sizeHint().width() <= room.width() && w.sizeHint().height() <= room.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(w.sizeHint().width()).arg(w.sizeHint().height())));
        QVERIFY(w.size().width() <= room.width() && w.size().height() <= room.height());
    }
};

}  // namespace

QObject* makeDeputySalaryWindowTest() { return new DeputySalaryWindowTest; }

#include "pbor2_test.moc"
