// The special payroll window TFRMEKBORD on a small institution with a committee, a council, a
// second council, a mayor's deputy and a civil-servant deputy unit: each mode offers its units with
// its columns and the engine's figures, a value typed in the grid is written to the card and the
// unit computed again, refused values change nothing, "Bordro Yazdır" stores the unit's month (not
// when a later month is stored, not when the dialog is cancelled) and prints the stored rows, and
// the three modes open three windows.
#include "apptest.h"

#include "app/payroll/tfrmekbord.h"
#include "app/payroll/windowparts.h"
#include "app/shell/windows.h"
#include "core/amount_format.h"
#include "core/number_text.h"
#include "data/sampledata.h"
#include "data/specialpayroll.h"
#include "data/sql.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;
using data::SpecialMode;

namespace {

const QString kYear = QStringLiteral("2024");
constexpr int kCommittee = 60, kCouncil = 61, kCouncil2 = 62, kMayor = 63, kDeputy = 64, kClosed = 65, kEmpty = 66;

int count(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}
qint64 cents(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return qRound64(data::scalar(db, sql, binds).toDouble() * 100);
}

void addCard(QSqlDatabase db, int PKAYNO, int BKOD, int PKOD, int OTURUM, const QVariant& MEMUR, double KAZ1,
             double KES1 = 0, double KES2 = 0, const char* DURUM = "E") {
    data::execSql(db,
                  "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, OTURUM, MEMUR, KAZ1, KES1, KES2, DURUM, GSSTUR, "
                  "PERTUR, MHAL, ESI, GOS, EGOS, OHT, EKOD, YOP) "
                  "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 'E', 'M', '2', NULL, 0, 0, 0, 0, 0)",
                  {PKAYNO, BKOD, PKOD, OTURUM, MEMUR, KAZ1, KES1, KES2, QString::fromLatin1(DURUM)});
}

// Six sample persons (person 3 has a garnishment and is left out) and the special units:
//   60 committee 'E': person 1 (a civil servant, 3 meetings), person 2 (3 meetings, KAZ1 50), and
//      person 4 off the payroll ('H');
//   61 council 'M': person 5 for 1 month;   62 second council 'O': person 6 (4 sessions, KAZ1 500);
//   63 mayor's deputy 'V': person 1 for 10 days;
//   64 civil-servant deputy 'K': person 2 for 15 days (insured under law 5510), person 5 for 5 days;
//   65 a closed committee ('P'), 66 a committee without members.
// The fees of the half-year: a committee meeting 100, a council month 200, the mayor's pay 30 000.
void fillFixture(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    data::fillSampleInstitution(db, {kYear, 6, 20260101});
    data::execSql(db, "UPDATE PTANIM SET ONIZ='H'");
    // The sample's own special units give way to the fixture's.
    data::execSql(db, "DELETE FROM MEMBORBIL WHERE BKOD IN (SELECT BKOD FROM BIRIM WHERE MTUR<>'N')");
    data::execSql(db, "DELETE FROM BIRIM WHERE MTUR<>'N'");
    data::execSql(db, "UPDATE VEROR SET ENCUMEN=100, MECLIS=200, BASKAN=30000, ENCMECVOR=0 WHERE YIL=?", {kYear});
    const struct {
        int BKOD;
        const char* name;
        const char* MTUR;
        const char* AKTIF;
    } units[] = {{kCommittee, "BELEDİYE ENCÜMENİ", "E", "A"}, {kCouncil, "BELEDİYE MECLİSİ", "M", "A"},
                 {kCouncil2, "MECLİS ÜYELERİ", "O", "A"},     {kMayor, "BAŞKAN VEKİLİ", "V", "A"},
                 {kDeputy, "MEMUR VEKALET", "K", "A"},         {kClosed, "ESKİ ENCÜMEN", "E", "P"},
                 {kEmpty, "YENİ ENCÜMEN", "E", "A"}};
    for (const auto& u : units)
        data::execSql(db,
                      "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF, TAS, TUN, SAS, SUN, IAS, IUN) "
                      "VALUES (?, ?, 'M', ?, ?, 'Düzenleyen', 'Memur', 'Muhasebeci', 'Müdür', 'Harcayan', 'Başkan')",
                      {u.BKOD, QString::fromUtf8(u.name), QString::fromLatin1(u.MTUR), QString::fromLatin1(u.AKTIF)});
    addCard(db, 1, kCommittee, 1, 3, "M", 0);
    addCard(db, 2, kCommittee, 2, 3, QVariant(), 50);
    addCard(db, 4, kCommittee, 3, 2, QVariant(), 0, 0, 0, "H");
    addCard(db, 5, kCouncil, 1, 1, QVariant(), 0);
    addCard(db, 6, kCouncil2, 1, 4, QVariant(), 500);
    addCard(db, 1, kMayor, 1, 10, QVariant(), 0);
    addCard(db, 2, kDeputy, 1, 15, QVariant(), 0);
    addCard(db, 5, kDeputy, 2, 5, QVariant(), 0);
    data::execSql(db, "UPDATE MEMBORBIL SET GOS=1500, EGOS=0, OHT=50, EKOD=20, YOP=100, GSSTUR='5' "
                      "WHERE PKAYNO=2 AND BKOD=?", {kDeputy});
    data::execSql(db, "UPDATE MEMBORBIL SET GOS=1100, EGOS=0, OHT=40, EKOD=10, YOP=60 WHERE PKAYNO=5 AND BKOD=?",
                  {kDeputy});
}

app::WindowContext contextOf(QSqlDatabase db, app::Asker& asker, QDate today = testToday()) {
    app::WindowContext c = windowContextOf(db, asker, kYear, today.month());
    c.today = today;
    return c;
}

int columnOf(const QTableView* grid, const QString& caption) { return int(headersOf(grid).indexOf(caption)); }
QString cellText(const QTableView* grid, int row, const QString& caption) {
    return grid->model()->index(row, columnOf(grid, caption)).data().toString();
}
QString totalText(const app::TFRMEKBORD& window, const QString& caption) {
    return window.totalsRow()->model()->index(0, columnOf(window.grid(), caption)).data().toString();
}
bool editable(const QTableView* grid, const QString& caption) {
    return grid->model()->flags(grid->model()->index(0, columnOf(grid, caption))) & Qt::ItemIsEditable;
}
// The grid row of a person, -1 when not listed.
int rowOf(const app::TFRMEKBORD& window, int PKAYNO) {
    const auto& lines = window.run().lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].input.card.PKAYNO == PKAYNO) return int(i);
    return -1;
}
QString money(Currency c) { return QString::fromStdString(formatAmount(c)); }

// Types `text` into a grid cell as the officer does: the editor's text goes to the model, and the
// window writes it once the editor has closed.
void typeInto(app::TFRMEKBORD& window, int row, const QString& caption, const QString& text) {
    QAbstractItemModel* model = window.grid()->model();
    QVERIFY(model->flags(model->index(row, columnOf(window.grid(), caption))) & Qt::ItemIsEditable);
    model->setData(model->index(row, columnOf(window.grid(), caption)), text, Qt::EditRole);
    QCoreApplication::processEvents();
}

void typeDays(app::TFRMEKBORD& window, const QString& text) {
    window.dayField()->setText(text);
    emit window.dayField()->editingFinished();
}

const QStringList kFeeColumnsTail = {"Diğer",       "Gelir Toplamı", "Gel.Vergisi",  "Dam.Vergisi", "İcra",
                                     "Yemek Kes.",  "Kişi Borcu",    "Kesinti Top.", "Net Maaş"};

class SpecialWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each mode offers its active units in name order with the first chosen, the period of today's
    // month, the day field at 30, the columns of the unit's kind and the engine's figures, with a
    // totals line equal to the sum of the rows.
    void eachModeOffersItsUnitsAndColumns() {
        Workplace place;
        fillFixture(place);
        const struct {
            SpecialMode mode;
            QList<int> units;
            QStringList headers;  // of the first unit
        } modes[] = {
            {SpecialMode::mayorDeputy,
             {kMayor},
             QStringList{"S.No", "Adı ve Soyadı", "Görevi", "Memur", "Gün Say", "Gün.Ücreti"} + kFeeColumnsTail},
            {SpecialMode::feeUnits,
             {kCommittee, kCouncil, kCouncil2, kEmpty},
             QStringList{"S.No", "Adı ve Soyadı", "Görevi", "Memur", "Sayı", "Ücreti"} + kFeeColumnsTail},
            {SpecialMode::deputy,
             {kDeputy},
             {"S.No", "Adı ve Soyadı", "Gün", "Gös.Tutarı", "Ek Gos.Tut.", "OHT.Tut.", "Ektaz.Tut.", "Yanöd.Tut.",
              "Gelir Toplamı", "Gel.Ver.", "Dam.Ver.", "Kes. Top.", "Net Maaş"}},
        };
        for (const auto& m : modes) {
            ScriptedAsker asker;
            app::TFRMEKBORD window(contextOf(place.db(), asker), m.mode);
            window.show();
            QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
            QCOMPARE(window.objectName(), QStringLiteral("TFRMEKBORD%1").arg(int(m.mode)));
            QCOMPARE(window.windowTitle(), QStringLiteral("ENCÜMEN / MECLİS BORDROSU"));
            QCOMPARE(window.periodText(), QStringLiteral("15 EYLÜL 2024"));
            QCOMPARE(window.dayField()->text(), QStringLiteral("30"));
            QList<int> offered;
            for (int i = 0; i < window.unitList()->count(); ++i) offered << window.unitList()->itemData(i).toInt();
            QCOMPARE(offered, m.units);
            QCOMPARE(window.unitList()->currentIndex(), 0);
            QCOMPARE(headersOf(window.grid()), m.headers);
            // The grid is the data layer's run of the unit, the totals the sums of its rows.
            const data::SpecialRun expected =
                data::computeSpecial(place.db(), {kYear.toInt(), QChar('2'), 9}, window.units().front(), {});
            QCOMPARE(window.grid()->model()->rowCount(), int(expected.lines.size()));
            Currency gross, net;
            for (int row = 0; row < int(expected.lines.size()); ++row) {
                const data::SpecialLine& line = expected.lines[std::size_t(row)];
                QCOMPARE(cellText(window.grid(), row, "S.No"), QString::number(row + 1));
                QCOMPARE(cellText(window.grid(), row, "Adı ve Soyadı"), line.input.ADSOY);
                QCOMPARE(cellText(window.grid(), row, "Gelir Toplamı"), money(line.result.GELTOP));
                QCOMPARE(cellText(window.grid(), row, "Net Maaş"), money(line.result.MAAS));
                gross += line.result.GELTOP;
                net += line.result.MAAS;
            }
            QCOMPARE(totalText(window, "Gelir Toplamı"), money(gross));
            QCOMPARE(totalText(window, "Net Maaş"), money(net));
        }

        ScriptedAsker asker;
        // The committee: half the fee of 100 for the civil servant, the fee and KAZ1 for the other;
        // the member off the payroll is not listed. The mark is typed on a committee only.
        app::TFRMEKBORD fees(contextOf(place.db(), asker), SpecialMode::feeUnits);
        QTableView* grid = fees.grid();
        QCOMPARE(fees.grid()->model()->rowCount(), 2);
        QCOMPARE(rowOf(fees, 4), -1);
        QCOMPARE(cellText(grid, rowOf(fees, 1), "Memur"), QStringLiteral("M"));
        QCOMPARE(cellText(grid, rowOf(fees, 1), "Ücreti"), QStringLiteral("50,00"));
        QCOMPARE(cellText(grid, rowOf(fees, 1), "Gelir Toplamı"), QStringLiteral("150,00"));
        QCOMPARE(cellText(grid, rowOf(fees, 2), "Ücreti"), QStringLiteral("100,00"));
        QCOMPARE(cellText(grid, rowOf(fees, 2), "Diğer"), QStringLiteral("50,00"));
        QCOMPARE(cellText(grid, rowOf(fees, 2), "Gelir Toplamı"), QStringLiteral("350,00"));
        QCOMPARE(totalText(fees, "Gelir Toplamı"), QStringLiteral("500,00"));
        QCOMPARE(totalText(fees, "Diğer"), QStringLiteral("50,00"));
        QCOMPARE(totalText(fees, "Ücreti"), QString());  // a fee per meeting is not summed
        QVERIFY(!fees.dayField()->isEnabled());         // the day count divides the mayor's pay only
        for (const char* typed : {"Memur", "Sayı", "Diğer", "Yemek Kes.", "Kişi Borcu"}) QVERIFY2(editable(grid, typed), typed);
        for (const char* shown : {"Adı ve Soyadı", "Ücreti", "Gelir Toplamı", "Net Maaş"}) QVERIFY2(!editable(grid, shown), shown);
        // The council: months of 200, no mark typed; the second council pays KAZ1 only.
        QVERIFY(fees.chooseUnit(kCouncil));
        QCOMPARE(headersOf(grid).mid(4, 2), (QStringList{"Ay", "Ücreti"}));
        QVERIFY(!editable(grid, "Memur"));
        QCOMPARE(cellText(grid, 0, "Gelir Toplamı"), QStringLiteral("200,00"));
        QVERIFY(fees.chooseUnit(kCouncil2));
        QCOMPARE(headersOf(grid).mid(4, 2), (QStringList{"Sayı", "Ücreti"}));
        QVERIFY(editable(grid, "Memur"));
        QCOMPARE(cellText(grid, 0, "Ücreti"), QStringLiteral("0,00"));
        QCOMPARE(cellText(grid, 0, "Gelir Toplamı"), QStringLiteral("500,00"));
        QVERIFY(!fees.chooseUnit(kClosed));
        // The mayor's deputy: 10 days of 30 000 ÷ 30.
        app::TFRMEKBORD mayor(contextOf(place.db(), asker), SpecialMode::mayorDeputy);
        QCOMPARE(cellText(mayor.grid(), 0, "Gün.Ücreti"), QStringLiteral("1.000,00"));
        QCOMPARE(cellText(mayor.grid(), 0, "Gelir Toplamı"), QStringLiteral("10.000,00"));
        QVERIFY(mayor.dayField()->isEnabled());
        QVERIFY(!editable(mayor.grid(), "Memur"));
        // The deputies: only the days are typed.
        app::TFRMEKBORD deputy(contextOf(place.db(), asker), SpecialMode::deputy);
        QVERIFY(editable(deputy.grid(), "Gün"));
        QVERIFY(!editable(deputy.grid(), "Gös.Tutarı"));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }

    // The day field divides the mayor's pay: 15 days make a daily fee of 2 000; 0, a negative
    // count or a text are refused with the engine's message and the field keeps its value.
    void theDayFieldSetsTheMayorsDailyFee() {
        Workplace place;
        fillFixture(place);
        ScriptedAsker asker;
        app::TFRMEKBORD window(contextOf(place.db(), asker), SpecialMode::mayorDeputy);
        typeDays(window, "15");
        QCOMPARE(window.options().dayCount, 15);
        QCOMPARE(cellText(window.grid(), 0, "Gün.Ücreti"), QStringLiteral("2.000,00"));
        QCOMPARE(cellText(window.grid(), 0, "Gelir Toplamı"), QStringLiteral("20.000,00"));
        QVERIFY(asker.messages.isEmpty());
        for (const char* refused : {"0", "-5", "on"}) {
            typeDays(window, refused);
            QCOMPARE(asker.messages.size(), 1);
            QCOMPARE(asker.takeLast(), QString::fromUtf8(payroll::invalidSpecialOptions({0})));
            QCOMPARE(window.dayField()->text(), QStringLiteral("15"));
            QCOMPARE(window.options().dayCount, 15);
            QCOMPARE(cellText(window.grid(), 0, "Gelir Toplamı"), QStringLiteral("20.000,00"));
        }
    }

    // A typed count, amount or mark is written to the card (and only that card) and the person's
    // row shows the unit computed again.
    void aTypedValueIsWrittenToTheCardAndTheRowComputedAgain() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        app::TFRMEKBORD window(contextOf(db, asker), SpecialMode::feeUnits);
        const int person2 = rowOf(window, 2);
        const QString card = QStringLiteral("SELECT %1 FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=60");

        typeInto(window, person2, "Sayı", "5");
        QCOMPARE(count(db, card.arg("OTURUM")), 5);
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Sayı"), QStringLiteral("5"));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Gelir Toplamı"), QStringLiteral("550,00"));

        typeInto(window, rowOf(window, 2), "Diğer", "1.250,50");
        QCOMPARE(cents(db, card.arg("KAZ1")), 125050);
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Gelir Toplamı"), QStringLiteral("1.750,50"));

        // Through the grid's own amount editor, as typed at the keyboard.
        window.show();
        const QModelIndex cell = window.grid()->model()->index(rowOf(window, 2), columnOf(window.grid(), "Diğer"));
        window.grid()->setCurrentIndex(cell);
        window.grid()->edit(cell);
        auto* editor = window.grid()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("2.000,75");
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over after the key, and the window writes it after that.
        QTRY_COMPARE(cents(db, card.arg("KAZ1")), 200075);
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Gelir Toplamı"), QStringLiteral("2.500,75"));

        typeInto(window, rowOf(window, 2), "Yemek Kes.", "30");
        typeInto(window, rowOf(window, 2), "Kişi Borcu", "20,25");
        QCOMPARE(cents(db, card.arg("KES1")), 3000);
        QCOMPARE(cents(db, card.arg("KES2")), 2025);
        const data::SpecialLine& line = window.run().lines[std::size_t(rowOf(window, 2))];
        QCOMPARE(line.result.KESTOP, line.result.GELVER + line.result.DAMVER + line.result.ICRA +
                                         Currency::fromDouble(30) + Currency::fromDouble(20.25));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Net Maaş"), money(line.result.GELTOP - line.result.KESTOP));

        // The mark halves the fee; emptied, the full fee again.
        typeInto(window, rowOf(window, 2), "Memur", "m");
        QCOMPARE(data::scalar(db, card.arg("MEMUR")).toString(), QStringLiteral("M"));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Ücreti"), QStringLiteral("50,00"));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Gelir Toplamı"), QStringLiteral("2.250,75"));
        typeInto(window, rowOf(window, 2), "Memur", "");
        QVERIFY(data::scalar(db, card.arg("COALESCE(MEMUR, '')")).toString().trimmed().isEmpty());
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Ücreti"), QStringLiteral("100,00"));

        // The other member's card and the same person's card in another unit are untouched.
        QCOMPARE(count(db, "SELECT OTURUM FROM MEMBORBIL WHERE PKAYNO=1 AND BKOD=60"), 3);
        QCOMPARE(count(db, "SELECT OTURUM FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=64"), 15);
        QCOMPARE(totalText(window, "Gelir Toplamı"),
                 money(window.run().lines[0].result.GELTOP + window.run().lines[1].result.GELTOP));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));

        // The deputy's days.
        app::TFRMEKBORD deputy(contextOf(db, asker), SpecialMode::deputy);
        const Currency before = deputy.run().lines[std::size_t(rowOf(deputy, 5))].result.GELTOP;
        typeInto(deputy, rowOf(deputy, 5), "Gün", "10");
        QCOMPARE(count(db, "SELECT OTURUM FROM MEMBORBIL WHERE PKAYNO=5 AND BKOD=64"), 10);
        const Currency after = deputy.run().lines[std::size_t(rowOf(deputy, 5))].result.GELTOP;
        QVERIFY(after > before);
        QCOMPARE(cellText(deputy.grid(), rowOf(deputy, 5), "Gelir Toplamı"), money(after));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }

    // A typed text that is not a number, or a value the card cannot hold, shows a Turkish message
    // and changes neither the card nor the grid.
    void aRefusedValueChangesNothing() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        app::TFRMEKBORD window(contextOf(db, asker), SpecialMode::feeUnits);
        const int person2 = rowOf(window, 2);
        const struct {
            const char* column;
            const char* typed;
        } refused[] = {{"Sayı", "üç"}, {"Sayı", "2,5"}, {"Sayı", "-1"}, {"Sayı", "5000"},
                       {"Diğer", "-10"}, {"Memur", "X"}};
        for (const auto& r : refused) {
            QVERIFY(!window.editCard(person2,
                                     QString(r.column) == "Sayı"    ? data::SpecialCardField::OTURUM
                                     : QString(r.column) == "Diğer" ? data::SpecialCardField::KAZ1
                                                                    : data::SpecialCardField::MEMUR,
                                     QString::fromUtf8(r.typed)));
            QCOMPARE(asker.messages.size(), 1);
            const QString message = asker.takeLast();
            QVERIFY2(!message.isEmpty() && message != QStringLiteral("Bu işlem henüz hazır değil."), qPrintable(message));
            QCOMPARE(count(db, "SELECT OTURUM FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=60"), 3);
            QCOMPARE(cents(db, "SELECT KAZ1 FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=60"), 5000);
            QVERIFY(data::scalar(db, "SELECT COALESCE(MEMUR, '') FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=60")
                        .toString()
                        .trimmed()
                        .isEmpty());
            QCOMPARE(cellText(window.grid(), person2, "Sayı"), QStringLiteral("3"));
            QCOMPARE(cellText(window.grid(), person2, "Gelir Toplamı"), QStringLiteral("350,00"));
        }
        // A count that is not one is refused with what to type.
        QVERIFY(!window.editCard(person2, data::SpecialCardField::OTURUM, "üç"));
        QCOMPARE(asker.takeLast(), QStringLiteral("Sayı 0 ile 999 arasında bir tam sayı olmalıdır."));
        QVERIFY(!window.editCard(person2, data::SpecialCardField::KAZ1, "-10"));
        QCOMPARE(asker.takeLast(), QStringLiteral("Tutar negatif olamaz."));
    }

    // A card the engine refuses (a negative count stored by hand) shows its reason and zero
    // amounts; the unit cannot be stored until it is mended.
    void aRefusedLineShowsItsReasonAndBlocksTheStore() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET OTURUM=-2 WHERE PKAYNO=2 AND BKOD=60");
        ScriptedAsker asker;
        auto printer = std::make_shared<TestPrinter>();
        app::TFRMEKBORD window(contextOf(db, asker), SpecialMode::feeUnits);
        window.setPrinter(printer);
        QVERIFY(rowOf(window, 2) >= 0);
        const data::SpecialLine& line = window.run().lines[std::size_t(rowOf(window, 2))];
        QVERIFY(!line.refusal.isEmpty());
        QVERIFY(window.refusalText().contains(line.input.ADSOY));
        QVERIFY(window.refusalText().contains(line.refusal));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Gelir Toplamı"), QStringLiteral("0,00"));
        QCOMPARE(cellText(window.grid(), rowOf(window, 2), "Net Maaş"), QStringLiteral("0,00"));
        QCOMPARE(totalText(window, "Gelir Toplamı"), QStringLiteral("150,00"));
        asker.messages.clear();
        window.button("Bordro Yazdır")->click();
        QCOMPARE(asker.messages.size(), 1);
        QVERIFY(!asker.messages.first().isEmpty());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=60"), 0);
        QVERIFY(printer->printed.empty());
        // Mended in the grid, the reason goes and the unit is stored.
        typeInto(window, rowOf(window, 2), "Sayı", "3");
        QVERIFY(window.refusalText().isEmpty());
        window.button("Bordro Yazdır")->click();
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=60"), 2);
    }

    // "Bordro Yazdır" stores one row per listed person with the kind of the unit and the figures
    // shown, replaces them when run again, and prints the sheet of the stored rows; a cancelled
    // print dialog or an empty unit stores nothing.
    void storingReplacesTheMonthAndPrintsTheStoredRows() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE PTANIM SET IZL='E', UDUR='E'");  // audit rows on
        ScriptedAsker asker;
        auto printer = std::make_shared<TestPrinter>();
        app::TFRMEKBORD window(contextOf(db, asker), SpecialMode::feeUnits);
        window.setPrinter(printer);
        const QString stored = QStringLiteral("SELECT %1 FROM MEMMAAS WHERE BKOD=60 AND YIL=2024 AND AY=9 AND TUR='4'");

        printer->dialogAnswers = {false};
        window.button("Bordro Yazdır")->click();
        QCOMPARE(printer->dialogs, 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS"), 0);

        window.button("Bordro Yazdır")->click();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(count(db, stored.arg("COUNT(*)")), 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMARSIV WHERE BKOD=60 AND YIL=2024 AND AY=9 AND TUR='4'"), 2);
        QCOMPARE(cents(db, stored.arg("SUM(GELTOP)")), 50000);
        QCOMPARE(cents(db, stored.arg("GELTOP") + " AND PKAYNO=1"), 15000);
        QCOMPARE(cents(db, stored.arg("OTRUCR") + " AND PKAYNO=1"), 5000);
        Currency net;
        for (const data::SpecialLine& l : window.run().lines) net += l.result.MAAS;
        QCOMPARE(cents(db, stored.arg("SUM(MAAS)")), qRound64(net.toDouble() * 100));
        QCOMPARE(printer->printed.size(), std::size_t(1));
        QCOMPARE(printer->printed.back().title, QStringLiteral("Encümen Huzur Hakkı Bordrosu"));
        QCOMPARE(printer->printed.back().persons, 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ENCÜMEN' AND TUR='D' AND USR='TEVRA' AND "
                           "ACIK='YIL:2024 AY:9 Birim Kodu:60'"),
                 1);

        // Run again after a change typed just before the click: the change is written first, and
        // the rows are replaced, not added.
        QAbstractItemModel* model = window.grid()->model();
        model->setData(model->index(rowOf(window, 2), columnOf(window.grid(), "Sayı")), "1", Qt::EditRole);
        window.button("Bordro Yazdır")->click();
        QCOMPARE(count(db, "SELECT OTURUM FROM MEMBORBIL WHERE PKAYNO=2 AND BKOD=60"), 1);
        QCOMPARE(count(db, stored.arg("COUNT(*)")), 2);
        QCOMPARE(cents(db, stored.arg("SUM(GELTOP)")), 15000 + 15000);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMARSIV WHERE BKOD=60"), 2);

        // An empty unit: nothing asked, stored or printed.
        QVERIFY(window.chooseUnit(kEmpty));
        const int dialogs = printer->dialogs;
        window.button("Bordro Yazdır")->click();
        QCOMPARE(printer->dialogs, dialogs);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=?", {kEmpty}), 0);

        // The civil-servant deputies print TQRMVEKBOR, stored as kind '7'.
        app::TFRMEKBORD deputy(contextOf(db, asker), SpecialMode::deputy);
        deputy.setPrinter(printer);
        deputy.button("Bordro Yazdır")->click();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=64 AND AY=9 AND TUR='7'"), 2);
        Currency deputyGross;
        for (const data::SpecialLine& l : deputy.run().lines) deputyGross += l.result.GELTOP;
        QCOMPARE(cents(db, "SELECT SUM(GELTOP) FROM MEMMAAS WHERE BKOD=64"), qRound64(deputyGross.toDouble() * 100));
        QCOMPARE(printer->printed.back().title, QStringLiteral("Memur Vekalet Ücreti"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='M.VEKALET' AND ACIK='YIL:2024 AY:9 Birim Kodu:64'"), 1);
    }

    // A month after which the unit's kind is already stored cannot be made again; another unit
    // and another kind can.
    void aLaterStoredMonthBlocksTheStore() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        auto printer = std::make_shared<TestPrinter>();
        {
            app::TFRMEKBORD october(contextOf(db, asker, QDate(2024, 10, 15)), SpecialMode::feeUnits);
            october.setPrinter(printer);
            october.button("Bordro Yazdır")->click();
            QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=60 AND AY=10"), 2);
        }
        const int dialogs = printer->dialogs;
        app::TFRMEKBORD september(contextOf(db, asker), SpecialMode::feeUnits);
        september.setPrinter(printer);
        september.button("Bordro Yazdır")->click();
        QCOMPARE(asker.messages, QStringList{"DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz.."});
        QCOMPARE(printer->dialogs, dialogs);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE AY=9"), 0);
        // The council unit has no later month.
        asker.messages.clear();
        QVERIFY(september.chooseUnit(kCouncil));
        september.button("Bordro Yazdır")->click();
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=61 AND AY=9 AND TUR='5'"), 1);
    }

    // Without the legal rates of the half-year the window says so once and opens.
    void missingRatesAreSaid() {
        Workplace place;
        fillFixture(place);
        data::execSql(place.db(), "DELETE FROM MEMKANOR WHERE YIL=?", {kYear});
        ScriptedAsker asker;
        app::TFRMEKBORD window(contextOf(place.db(), asker), SpecialMode::deputy);
        QCOMPARE(asker.messages, QStringList{"Dikkat Kanuni Oranları Kontrol Etmelisiniz"});
        QCOMPARE(window.grid()->model()->rowCount(), 2);
    }

    // The three modes open three windows of the workspace; a mode opened again brings its window
    // forward. "Nakit Yazdır" opens the payment order in the unit kind's mode (4 committee, 5
    // council and second council, 7 deputies); "Maaş İcmali" opens the summary in mode 2 with the unit.
    void threeModesOpenThreeWindows() {
        Workplace place;
        fillFixture(place);
        ScriptedAsker asker;
        QMdiArea workspace;
        workspace.resize(1300, 700);
        workspace.show();
        app::WindowContext context = contextOf(place.db(), asker);
        context.workspace = &workspace;
        for (int mode : {1, 2, 3, 2}) QVERIFY(app::openWindow(context, {"TFRMEKBORD", {{"MODE", mode}}, nullptr}));
        QStringList names;
        for (QMdiSubWindow* sub : workspace.subWindowList()) names << sub->widget()->objectName();
        names.sort();
        QCOMPARE(names, (QStringList{"TFRMEKBORD1", "TFRMEKBORD2", "TFRMEKBORD3"}));
        QCOMPARE(workspace.activeSubWindow()->widget()->objectName(), QStringLiteral("TFRMEKBORD2"));
        auto* fees = qobject_cast<app::TFRMEKBORD*>(workspace.activeSubWindow()->widget());
        QVERIFY(fees);
        QCOMPARE(fees->mode(), SpecialMode::feeUnits);
        QCOMPARE(fees->button("Nakit Yazdır")->isEnabled(), app::windowAvailable("TFRMNAKIT"));

        QVariantMap summary;
        app::registerWindow("TFRMMICMAL", [&summary](const app::WindowContext&, const app::WindowRequest& r) {
            summary = r.arguments;
        });
        QVERIFY(fees->chooseUnit(kCouncil));
        fees->ICMAL();
        app::registerPayrollWindows();
        QCOMPARE(summary, (QVariantMap{{"MODE", 2}, {"BKOD", kCouncil}}));

        std::vector<QVariantMap> orders;
        app::registerWindow("TFRMNAKIT", [&orders](const app::WindowContext&, const app::WindowRequest& r) {
            orders.push_back(r.arguments);
        });
        for (int unit : {kCouncil, kCouncil2, kCommittee}) {
            QVERIFY(fees->chooseUnit(unit));
            fees->button("Nakit Yazdır")->click();
        }
        app::registerCashWindows();
        const int month = fees->period().month;
        const QString monthName = app::monthNameOf(month);
        QCOMPARE(orders.size(), std::size_t(3));
        QCOMPARE(orders[0], (QVariantMap{{"MODE", 5}, {"AY", month}, {"AYADI", monthName}, {"BKOD", kCouncil}}));
        QCOMPARE(orders[1], (QVariantMap{{"MODE", 5}, {"AY", month}, {"AYADI", monthName}, {"BKOD", kCouncil2}}));
        QCOMPARE(orders[2], (QVariantMap{{"MODE", 4}, {"AY", month}, {"AYADI", monthName}, {"BKOD", kCommittee}}));

        // Çıkış closes the mode's window only.
        fees->button("Çıkış")->click();
        QApplication::processEvents();
        QCOMPARE(workspace.subWindowList().size(), 2);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
    }
};

}  // namespace

QObject* makeSpecialWindowTest() { return new SpecialWindowTest; }

#include "ekbord_test.moc"
