// The summary window TFRMMICMAL in its four modes, on stored rows written with SQL (the monthly
// payroll, the difference and inflation-difference payrolls of a regular unit, a council and a
// committee unit): what the panels show is the stored sums, each panel adds up to its total, the
// named lines follow the kinds in use, and "Yazdır" prints the summary of the mode.
#include "apptest.h"

#include "app/payroll/tfrmmicmal.h"
#include "app/shell/numberfields.h"
#include "core/amount_format.h"
#include "data/schema.h"
#include "data/sql.h"
#include "reports/specialsummary.h"
#include "reports/summaryreport.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");
// kMonth follows testToday() instead of a fixed month, so the inserted rows, the storedSum queries
// and the window opened through contextOf all use the same month.
const int kMonth = testToday().month();
constexpr int kRegular = 1;    // FEN İŞLERİ: kinds 1, 2, 8
constexpr int kEmpty = 2;      // ZABITA: regular, no rows
constexpr int kCouncil = 3;    // MECLİS ('M'): kind 5
constexpr int kCommittee = 4;  // ENCÜMEN ('E'): kind 4
constexpr int kClosed = 5;     // a closed regular unit: never listed
// This is a PKAYNO, not a BKOD: its value equals kCouncil's only by coincidence, and person 3
// belongs to the regular unit.
constexpr int kSuspended = 3;  // PKAYNO of the suspended person

// Gives a two-decimal amount for column index c and person p, for example amountOf(0,2) =
// round((29.31 + 22.14) * 100) / 100 = 51.45. Over the c and p used here the values differ, so a
// panel line that reads the wrong column or person no longer matches its stored sum.
double amountOf(int c, int p) { return std::round(((c + 1) * 29.31 + p * 11.07 + c * 0.17) * 100) / 100; }

// A stored row: `paid` adds up to GELTOP, `deducted` to KESTOP; MAAS = GELTOP − KESTOP + `besides`.
// `given` fixes some columns' values (the others are distinct amounts).
void insertRow(QSqlDatabase db, int pkayno, int unit, const char* kind, const QStringList& paid,
               const QStringList& deducted, QVariantMap given = {}, const QString& besides = {}) {
    // The totals add up the values actually stored, whether preset in `given` or generated. GELTOP
    // and KESTOP therefore always match the columns written.
    double gross = 0, deductions = 0;
    // c counts only generated columns, and it runs on from the paid list into the deducted list. A
    // deduction never reuses an earnings amount, and preset columns do not advance c.
    int c = 0;
    for (const QString& column : paid) {
        // A column named in both lists, such as EMKESD, MYOI and GSSI in the difference rows, is
        // generated once here and then counted again on the deducted side with the same value.
        if (!given.contains(column)) given[column] = amountOf(c++, pkayno);
        gross += given[column].toDouble();
    }
    for (const QString& column : deducted) {
        // A deduction is a quarter of the generated amount, rounded to cents. For example,
        // amountOf(0,2) = 51.45 gives round(1286.25) / 100 = 12.86.
        if (!given.contains(column)) given[column] = std::round(amountOf(c++, pkayno) * 25) / 100;
        deductions += given[column].toDouble();
    }
    // The totals are rounded to cents after summing, so floating drift from adding many
    // two-decimal values does not reach the stored totals.
    given["GELTOP"] = std::round(gross * 100) / 100;
    given["KESTOP"] = std::round(deductions * 100) / 100;
    // GELTOP, KESTOP and MAAS are always overwritten, even when given. MAAS adds the `besides`
    // column on top: in the monthly row for person 2, VIADE = 102 is added to gross minus
    // deductions.
    given["MAAS"] = std::round((gross - deductions + (besides.isEmpty() ? 0.0 : given[besides].toDouble())) * 100) / 100;
    // PKOD is set to the person's number, the same as in the MEMBORBIL rows of fillMonth. TUR
    // stores the kind as text.
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR"};
    QVariantList binds{pkayno, unit, pkayno, kYear, kMonth, QString::fromLatin1(kind)};
    // QVariantMap iterates in key order, so each name in columns stays paired with its value in
    // binds.
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        columns << it.key();
        binds << it.value();
    }
    // One "?" placeholder is built per column, so the column list and the bind list must stay the
    // same length.
    data::execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" +
                          QStringList(columns.size(), "?").join(',') + ")", binds);
}

// Builds the month's data: five units, seven people and their stored rows. Persons 1–4 get kinds
// 1, 2 and 8 in FEN İŞLERİ, persons 5–6 get kind 5 in MECLİS and person 7 gets kind 4 in ENCÜMEN,
// while ZABITA gets no rows.
void fillMonth(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    // Everything inserted from here on is committed together by t.commit() at the end.
    data::Transaction t(db);
    // The print test expects a preview even though ONIZ is set to 'H' here. KURUM is the name the
    // PDF of the "TÜMÜ" print must contain.
    data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024', ASUCISTISNA='H', ONIZ='H'");
    // Emptying these tables first means only the rows inserted below exist. The tests that expect
    // "Eski Prim" or "Spor Kulübü" to have no line rely on this.
    for (const char* table : {"BIRIM", "MEMHESTUR", "MEMKES", "SENDIKA", "MEMKANOR", "VEROR"})
        data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // MTUR 'N', 'M' and 'E' set the regular, council and committee units. ESKİ BİRİM has AKTIF 'P'
    // and is the unit never listed.
    for (const char* u : {"(1,'FEN İŞLERİ','M','N','A')", "(2,'ZABITA','M','N','A')", "(3,'MECLİS','M','M','A')",
                          "(4,'ENCÜMEN','M','E','A')", "(5,'ESKİ BİRİM','M','N','P')"})
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES " + QString::fromUtf8(u));
    // Earnings kinds 1 and 3 in use, 2 not; special deductions 1 and 3 in use.
    data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (1,0,'Nöbet Ücreti','V')");
    // Kind 2 has DUR 'P'. It is the earnings kind the monthly test expects to have no line, so
    // that "Ek Ders" follows "Nöbet Ücreti" directly.
    data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (2,0,'Eski Prim','P')");
    data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (3,0,'Ek Ders','V')");
    data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (1,'Lojman Aidatı','A')");
    data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (3,'Spor Kulübü','A')");
    data::execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA) VALUES (1,'M','Birlik Sen')");
    // The single rates row supplies what panel 2 shows as Katsayı (0,354507) and En.Y.M.G
    // (8.000,00). Deleting it makes mode 1 warn.
    data::execSql(db,
                  "INSERT INTO MEMKANOR (KAYNO,YIL,DON,KATSAYI,YOD,KAK,TAK,EYMG,AYRDP,CYRDP1,CYRDP2) VALUES "
                  "(1,'2024','2',0.354507,0.011243,20,39.568,8000,1500,500,250)");
    // Persons 1–4 go to kRegular, 5–6 to kCouncil and 7 to kCommittee.
    for (int p = 1; p <= 7; ++p) {
        const int unit = p <= 4 ? kRegular : p <= 6 ? kCouncil : kCommittee;
        // TCKNO is "1000000" followed by p padded to four digits, so p = 3 gives "10000000003".
        data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,'Deneme')",
                      {p, QStringLiteral("1000000%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("E-%1").arg(p),
                       QStringLiteral("Kişi%1").arg(p)});
        // Only the suspended person gets DURUM 'A'; every other person gets 'E'.
        data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,'M',?)",
                      {p, unit, p, p == kSuspended ? "A" : "E"});
    }
    // The kind 2 and kind 8 rows share these lists. EMKESD, MYOI and GSSI appear on both sides.
    const QStringList differenceGross = {"AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "AILEYRD", "COCYRD",
                                         "OZHIZTAZ", "EKODTUT", "EMKESD", "MYOI", "GSSI"};
    const QStringList differenceDeductions = {"GELVER", "DAMVER", "EMKESM", "EMKESD", "MYOI", "GSSI", "MYOP", "GSSP"};
    // Only persons 1–4 get the three regular-unit kinds.
    for (int p = 1; p <= 4; ++p) {
        QVariantMap withheld;
        // Person 3 carries ACIKKES 321.09 in all three of its rows. insertRow does not subtract it
        // from MAAS, so the tests expect "Net Ele Geçen" to equal the MAAS sum minus 321.09 in
        // modes 1, 3 and 4.
        if (p == kSuspended) withheld["ACIKKES"] = 321.09;
        // The monthly row: kind 3 in use with nothing paid, deduction 3 in use with nothing kept.
        QVariantMap monthly = withheld;
        // KAZ3 and KES3 are stored as 0 so kinds 3 appear in use without an amount. Being preset,
        // they do not advance c.
        monthly["KAZ3"] = 0.0;
        monthly["KES3"] = 0.0;
        // VIADE is named as `besides`, so 100 + p is added to MAAS. Its sum is what "Asgari Geçim
        // İndirimi" must show.
        monthly["VIADE"] = 100.0 + p;
        insertRow(db, p, kRegular, "1", {"AYTUT", "YANOD", "TABAY", "EMKESD", "KAZ1", "KAZ3"},
                  {"GELVER", "DAMVER", "EMKESM", "EMKESD", "KES1", "KES3", "SEN1"}, monthly, "VIADE");
        insertRow(db, p, kRegular, "2", differenceGross, differenceDeductions, withheld);
        QVariantMap inflation = withheld;
        // DVVIADE is listed on both sides and therefore cancels out of MAAS. Mode 4 expects its
        // sum on the "S.G. Kes % 12" line of both panels.
        inflation["DVVIADE"] = 30.0 + p;
        inflation["VIADE"] = 30.0 + p;
        // PEKFARK is added to MAAS as `besides`; for p = 2 it is 24.50. Mode 4 shows its sum as
        // "Gecikme Faizi".
        inflation["PEKFARK"] = 12.25 * p;
        insertRow(db, p, kRegular, "8", differenceGross + QStringList{"DVVIADE"},
                  differenceDeductions + QStringList{"DVVIADE"}, inflation, "PEKFARK");
    }
    // The council rows carry KAZ1 and three deduction columns besides GELVER and DAMVER. All of
    // their amounts are generated.
    for (int p = 5; p <= 6; ++p)
        insertRow(db, p, kCouncil, "5", {"OTRUCR", "KAZ1"}, {"GELVER", "DAMVER", "ICRA", "KES1", "KES2"});
    insertRow(db, 7, kCommittee, "4", {"OTRUCR"}, {"GELVER", "DAMVER"});
    t.commit();
}

// Opens every window on kYear and kMonth, the period fillMonth writes.
app::WindowContext contextOf(QSqlDatabase db, app::Asker& asker) { return windowContextOf(db, asker, kYear, kMonth); }

// Both expression and where are spliced into the SQL as text and only the month is bound. The year
// literal must match kYear.
double storedSum(QSqlDatabase db, const QString& expression, const QString& where) {
    return data::scalar(db, "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2024' AND AY=? AND " + where,
                        {kMonth})
        .toDouble();
}

// Expected texts are built with the same formatAmount applied to a Currency, so both sides of each
// comparison are formatted strings.
QString amount(double lira) { return QString::fromStdString(formatAmount(Currency::fromDouble(lira))); }

// The row of a panel with `caption`, -1 when none.
int rowOf(const app::TFRMMICMAL& window, int panel, const QString& caption) {
    // This is a linear scan, so with duplicate captions the upper line is the one returned.
    const auto& lines = window.panel(panel);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].caption == caption) return int(i);
    return -1;
}

// What the panel shows beside `caption`.
QString shown(const app::TFRMMICMAL& window, int panel, const QString& caption) {
    const int row = rowOf(window, panel, caption);
    // A missing caption yields "<no caption>", so a failing QCOMPARE names the absent line instead
    // of comparing against an empty cell. Column 1 is the amount column.
    return row < 0 ? QStringLiteral("<no %1>").arg(caption) : app::shownText(window.panelView(panel), row, 1);
}

// The amounts of a panel's lines above `total` add up to it.
void checkAddsUp(const app::TFRMMICMAL& window, int panel, const QString& total) {
    // The total line must exist. All lines above it, from row 0 to at − 1, are summed as Currency
    // and compared as formatted text.
    const int at = rowOf(window, panel, total);
    QVERIFY2(at >= 0, qPrintable(total));
    Currency sum;
    for (int i = 0; i < at; ++i) sum += window.panel(panel)[std::size_t(i)].value.value<Currency>();
    QCOMPARE(formatAmount(sum), formatAmount(window.panel(panel)[std::size_t(at)].value.value<Currency>()));
}

// Writes the report as a PDF and reads it back with pdftotext -layout, waiting up to 60 s. If the
// tool fails, the text is empty and the contains checks fail.
QString pdfTextOf(const reports::Report& report, const QString& pdf) {
    reports::writePdf(report, pdf);
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each slot builds its own Workplace and fillMonth data, so the slots do not depend on each other.
class SummaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Mode 1 on a unit: the stored sums of the monthly rows, the panels adding up, the named lines
    // of the kinds in use, the withheld pay lowering the net by exactly its amount.
    void monthlyModeShowsTheStoredSums() {
        Workplace place;
        fillMonth(place);
        ScriptedAsker asker;
        // The three values are mode, unit and person, as the slots use them. A person of 0 covers
        // the whole unit.
        app::TFRMMICMAL window(contextOf(place.db(), asker), {1, kRegular, 0});
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(window.windowTitle(), QStringLiteral("MAAŞ İCMAL BORDROSU"));
        QCOMPARE(window.panelCount(), 3);
        QStringList units;
        for (int i = 0; i < window.unitList()->count(); ++i) units << window.unitList()->itemText(i);
        // Only active regular units follow "TÜMÜ": ZABITA is listed despite having no rows, while
        // the council, committee and closed units are left out.
        QCOMPARE(units, (QStringList{"TÜMÜ", "FEN İŞLERİ", "ZABITA"}));
        QCOMPARE(window.currentUnit(), kRegular);
        QVERIFY(window.unitList()->isEnabled());

        const QString where = QStringLiteral("TUR='1' AND BKOD=1");
        QSqlDatabase db = place.db();
        QCOMPARE(shown(window, 0, "Gelirler Toplamı"), amount(storedSum(db, "GELTOP", where)));
        QCOMPARE(shown(window, 0, "Aylık Tutar"), amount(storedSum(db, "AYTUT", where)));
        QCOMPARE(shown(window, 0, "Emekli Keseneği %20"), amount(storedSum(db, "EMKESD", where)));
        QCOMPARE(shown(window, 1, "Kesintiler Toplamı"), amount(storedSum(db, "KESTOP", where)));
        QCOMPARE(shown(window, 1, "Emekli Kes. % 16"), amount(storedSum(db, "EMKESM", where)));
        QCOMPARE(shown(window, 1, "Birlik Sen"), amount(storedSum(db, "SEN1", where)));
        QCOMPARE(shown(window, 1, "Asgari Geçim İndirimi"), amount(storedSum(db, "VIADE", where)));
        QCOMPARE(shown(window, 1, "Hesaplanan Maaş"), amount(storedSum(db, "MAAS", where)));
        // 321,09 is person 3's ACIKKES from its single kind 1 row.
        QCOMPARE(shown(window, 1, "Açığa Alınan Kesintisi"), QStringLiteral("321,09"));
        QCOMPARE(shown(window, 1, "Net Ele Geçen"), amount(storedSum(db, "MAAS", where) - 321.09));
        QCOMPARE(shown(window, 2, "Personel Sayısı"), QStringLiteral("4"));
        QCOMPARE(shown(window, 2, "Emekli Kes. Topamı"), amount(storedSum(db, "EMKESM+EMKESD", where)));
        QCOMPARE(shown(window, 2, "Katsayı"), QStringLiteral("0,354507"));
        QCOMPARE(shown(window, 2, "En.Y.M.G"), QStringLiteral("8.000,00"));
        checkAddsUp(window, 0, "Gelirler Toplamı");
        checkAddsUp(window, 1, "Kesintiler Toplamı");
        // Earnings kinds 1 and 3 in use, 2 not: 3 directly follows 1, with 0,00; the special
        // deduction in use with nothing kept has no line.
        const int first = rowOf(window, 0, "Nöbet Ücreti");
        QVERIFY(first >= 0);
        QCOMPARE(rowOf(window, 0, "Ek Ders"), first + 1);
        QCOMPARE(shown(window, 0, "Ek Ders"), QStringLiteral("0,00"));
        QCOMPARE(rowOf(window, 0, "Eski Prim"), -1);
        QCOMPARE(shown(window, 1, "Lojman Aidatı"), amount(storedSum(db, "KES1", where)));
        QCOMPARE(rowOf(window, 1, "Spor Kulübü"), -1);
        // Screen and paper agree.
        QCOMPARE(window.summaryReport()->totals().amount("NET"), Currency::fromDouble(storedSum(db, "MAAS", where) - 321.09));

        // A unit without rows: everything 0,00, nobody counted.
        QVERIFY(window.chooseUnit(kEmpty));
        for (int panel = 0; panel < 2; ++panel)
            for (int row = 0; row < int(window.panel(panel).size()); ++row)
                QCOMPARE(app::shownText(window.panelView(panel), row, 1), QStringLiteral("0,00"));
        QCOMPARE(shown(window, 2, "Personel Sayısı"), QStringLiteral("0"));
        // chooseUnit returns false for units the list does not hold.
        QVERIFY(!window.chooseUnit(kCouncil));  // not a civil-servant unit
        QVERIFY(!window.chooseUnit(kClosed));
    }

    // "Yazdır": the print dialog (cancelled: nothing), then the preview of TQRICMAL; with "TÜMÜ"
    // the institution is named.
    void printsTheSummaryOfTheChosenUnit() {
        Workplace place;
        fillMonth(place);
        ScriptedAsker asker;
        // Unit 0 is "TÜMÜ".
        app::TFRMMICMAL window(contextOf(place.db(), asker), {1, 0, 0});
        QCOMPARE(window.currentUnit(), 0);
        auto printer = std::make_shared<TestPrinter>();
        // The first print dialog is cancelled and the second is accepted.
        printer->dialogAnswers = {false, true};
        QTemporaryDir dir;
        QString text;
        printer->inspect = [&](const reports::Report& report) { text = pdfTextOf(report, dir.filePath("icmal.pdf")); };
        window.setPrinter(printer);
        window.button("Yazdır")->click();
        // After the cancelled dialog, one dialog has been counted and nothing was printed.
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());
        window.button("Yazdır")->click();
        QCOMPARE(int(printer->printed.size()), 1);
        QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR MAAŞ İCMALİ"));
        QVERIFY(printer->printed[0].preview);  // always previewed, whatever ONIZ says
        QVERIFY2(text.contains(QStringLiteral("ÖRNEK BELEDİYESİ")), qPrintable(text));
        // With "TÜMÜ" the grand total covers units 1 and 2. Since unit 2 has no rows, it equals
        // unit 1's sum.
        QVERIFY(text.contains(QString::fromStdString(
            formatAmount(Currency::fromDouble(storedSum(place.db(), "GELTOP", "TUR='1' AND BKOD IN (1,2)"))))));
    }

    // Modes 3 and 4 sum the difference ('2') and inflation-difference ('8') rows; mode 2 the
    // council and committee payrolls, every kind of the special units.
    void eachModeSumsItsPayroll() {
        Workplace place;
        fillMonth(place);
        QSqlDatabase db = place.db();
        struct Case {
            int mode;
            int unit;
            const char* where;
            const char* title;
        };
        const Case cases[] = {
            {3, kRegular, "TUR='2' AND BKOD=1", "MEMUR MAAŞ İCMALİ"},
            {4, kRegular, "TUR='8' AND BKOD=1", "MEMUR MAAŞ İCMALİ"},
            {2, kCouncil, "BKOD=3", "MECLİS ÜCRETİ İCMALİ"},
            {2, kCommittee, "BKOD=4", "ENCÜMEN ÜCRETİ İCMALİ"},
            {2, 0, "BKOD IN (3,4)", "ÖZEL BORDROLAR İCMALİ"},
        };
        for (const Case& c : cases) {
            const QString where = QString::fromLatin1(c.where);
            ScriptedAsker asker;
            app::TFRMMICMAL window(contextOf(db, asker), {c.mode, c.unit, 0});
            QCOMPARE(window.currentUnit(), c.unit);
            auto printer = std::make_shared<TestPrinter>();
            window.setPrinter(printer);
            window.button("Yazdır")->click();
            QCOMPARE(int(printer->printed.size()), 1);
            QCOMPARE(printer->printed[0].title, QString::fromUtf8(c.title));
            // Counts the stored rows the case selects: 4 for modes 3 and 4 (one per person), and
            // for mode 2 the council and committee rows.
            const QString count = QString::number(data::scalar(db, "SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=? AND " + where, {kMonth}).toInt());
            if (c.mode == 2) {
                QCOMPARE(window.panelCount(), 1);
                QStringList units;
                for (int i = 0; i < window.unitList()->count(); ++i) units << window.unitList()->itemText(i);
                QCOMPARE(units, (QStringList{"TÜMÜ", "ENCÜMEN", "MECLİS"}));
                QCOMPARE(shown(window, 0, "Gelirler Toplamı"), amount(storedSum(db, "GELTOP", where)));
                QCOMPARE(shown(window, 0, "Kesintiler Toplamı"), amount(storedSum(db, "KESTOP", where)));
                QCOMPARE(shown(window, 0, "Net Maaş"), amount(storedSum(db, "MAAS", where)));
                // The caption includes a trailing space, and rowOf matches it exactly.
                QCOMPARE(shown(window, 0, "Gelir Vergisi "), amount(storedSum(db, "GELVER", where)));
                QCOMPARE(shown(window, 0, "Personel Sayısı"), count);
                checkAddsUp(window, 0, "Gelirler Toplamı");
                if (c.unit != 0) QCOMPARE(shown(window, 0, "Oturum Ücreti"), amount(storedSum(db, "GELTOP", where)));
                continue;
            }
            QCOMPARE(shown(window, 0, "Gelirler Toplamı"), amount(storedSum(db, "GELTOP", where)));
            QCOMPARE(shown(window, 0, "Aile Yardımı"), amount(storedSum(db, "AILEYRD", where)));
            QCOMPARE(shown(window, 1, "Kesintiler Toplamı"), amount(storedSum(db, "KESTOP", where)));
            QCOMPARE(shown(window, 1, "Hesaplanan Maaş"), amount(storedSum(db, "MAAS", where)));
            // Modes 3 and 4 also lower the net by 321.09, because person 3's kind 2 and kind 8
            // rows carry ACIKKES.
            QCOMPARE(shown(window, 1, "Net Ele Geçen"), amount(storedSum(db, "MAAS", where) - 321.09));
            QCOMPARE(shown(window, 2, "Personel Sayısı"), count);
            checkAddsUp(window, 0, "Gelirler Toplamı");
            checkAddsUp(window, 1, "Kesintiler Toplamı");
            // Neither panel may show the catch-all line: every stored amount must land in a named
            // line.
            QCOMPARE(rowOf(window, 0, "Diğer (kalemlere ayrılamayan)"), -1);
            QCOMPARE(rowOf(window, 1, "Diğer (kalemlere ayrılamayan)"), -1);
            if (c.mode == 4) {
                // The interest is paid besides the totals; the 12 % share is on both sides.
                QCOMPARE(shown(window, 1, "Gecikme Faizi"), amount(storedSum(db, "PEKFARK", where)));
                QCOMPARE(shown(window, 0, "S.G. Kes % 12"), amount(storedSum(db, "DVVIADE", where)));
                QCOMPARE(shown(window, 1, "S.G. Kes % 12"), amount(storedSum(db, "DVVIADE", where)));
                // Mode 4 shows no "Asgari Geçim İndirimi" line, even though its rows store VIADE.
                QCOMPARE(rowOf(window, 1, "Asgari Geçim İndirimi"), -1);
            } else {
                QCOMPARE(rowOf(window, 1, "Gecikme Faizi"), -1);
            }
        }
    }

    // "Tek Kişi" of the monthly window: the person's summary, the unit list disabled.
    void onePersonScope() {
        Workplace place;
        fillMonth(place);
        ScriptedAsker asker;
        // Person 2 only: the count is 1 and the totals come from that person's single kind 1 row.
        app::TFRMMICMAL window(contextOf(place.db(), asker), {1, kRegular, 2});
        QVERIFY(!window.unitList()->isEnabled());
        QCOMPARE(shown(window, 2, "Personel Sayısı"), QStringLiteral("1"));
        QCOMPARE(shown(window, 0, "Gelirler Toplamı"), amount(storedSum(place.db(), "GELTOP", "TUR='1' AND PKAYNO=2")));
    }

    // A period without its rates: mode 1 warns and still opens; the other modes do not warn.
    void missingRatesWarnInTheMonthlyMode() {
        Workplace place;
        fillMonth(place);
        // The rates are removed after fillMonth, so the window finds no MEMKANOR row for the
        // period.
        data::execSql(place.db(), "DELETE FROM MEMKANOR");
        ScriptedAsker asker;
        {
            app::TFRMMICMAL window(contextOf(place.db(), asker), {1, kRegular, 0});
            QCOMPARE(asker.messages, QStringList{"Dikkat Kanuni Oranları Kontrol Etmelisiniz"});
            // Without rates, Katsayı shows 0 while the counts still come from the stored rows.
            QCOMPARE(shown(window, 2, "Katsayı"), QStringLiteral("0"));
            QCOMPARE(shown(window, 2, "Personel Sayısı"), QStringLiteral("4"));
        }
        // The first window was destroyed at the end of the block above, so the messages cleared
        // here do not mix with what the mode 3 window asks.
        asker.messages.clear();
        app::TFRMMICMAL difference(contextOf(place.db(), asker), {3, kRegular, 0});
        QVERIFY(asker.messages.isEmpty());
    }

    // Opened by name with its arguments; fits a 1366×768 screen.
    void opensByNameAndFits() {
        Workplace place;
        fillMonth(place);
        ScriptedAsker asker;
        // Windows must be registered before windowAvailable and openWindow can find TFRMMICMAL by
        // name.
        app::registerAllWindows();
        QVERIFY(app::windowAvailable("TFRMMICMAL"));
        bool seen = false;
        // The handler runs on the modal window opened by name, checks that MODE and BKOD reached
        // it, and rejects it so openWindow returns.
        whenModal<app::TFRMMICMAL>([&seen](app::TFRMMICMAL* window) {
            seen = window->mode() == 4 && window->currentUnit() == kRegular;
            window->reject();
        });
        app::openWindow(contextOf(place.db(), asker), {"TFRMMICMAL", {{"MODE", 4}, {"BKOD", kRegular}}, {}});
        QVERIFY(seen);
        // Every mode is checked on "TÜMÜ". The height limit of 700 leaves room below the 768-pixel
        // screen height.
        for (int mode = 1; mode <= 4; ++mode) {
            app::TFRMMICMAL window(contextOf(place.db(), asker), {mode, 0, 0});
            const QSize hint = window.sizeHint();
            QVERIFY2(hint.width() <= 1366 && hint.height() <= 700, qPrintable(QStringLiteral("%1x%2").arg(hint.width()).arg(hint.height())));
            QVERIFY(window.minimumSizeHint().width() <= 1366 && window.minimumSizeHint().height() <= 700);
        }
    }
};

}  // namespace

QObject* makeSummaryWindowTest() { return new SummaryWindowTest; }

#include "summarywindow_test.moc"
