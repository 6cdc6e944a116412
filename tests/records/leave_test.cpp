// Leave: the balance of the working year with the days carried over, a leave added through the
// editor, typed dates checked, the yearly carry-over (twice changes nothing, existing rows stay),
// and the leave approval form written to PDF and read back.
#include "recordstest.h"

#include "app/records/tfrmizin.h"
#include "app/records/tfrmiznthk.h"
#include "data/leave.h"
#include "reports/report.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

const int kPerson = 1;  // unit 1
const int kUnit = 1;

void addEntitlement(QSqlDatabase db, int PKAYNO, const QString& year, int days, QVariant carried = {}) {
    data::execSql(db, "INSERT INTO IZINMIKTAR (PKAYNO, YIL, GUN, DEVIR) VALUES (:PK, :YL, :GN, :DV)",
                  {PKAYNO, year, days, carried.isValid() ? carried : QVariant(QMetaType(QMetaType::Int))});
}

void addLeave(QSqlDatabase db, int HARNO, int PKAYNO, int ITUR, int days, QDate first) {
    data::execSql(db,
                  "INSERT INTO IZIN (PKAYNO, HARNO, ITUR, MIKTAR, BASTAR, BITTAR) VALUES (:PK, :HN, :IT, :MK, :BS, :BT)",
                  {PKAYNO, HARNO, ITUR, QString::number(days), first, first.addDays(days - 1)});
}

QString balanceText(const data::LeaveBalance& b) {
    return QStringLiteral("%1/%2/%3/%4").arg(b.carried).arg(b.current).arg(b.used).arg(b.remaining);
}

// The 2023 entitlement of 30 days with 20 used (annual and sick leave), 30 days for 2024.
void lastYearsLeave(QSqlDatabase db) {
    addEntitlement(db, kPerson, "2023", 30);
    addEntitlement(db, kPerson, "2024", 30);
    addLeave(db, 801, kPerson, 1, 15, QDate(2023, 6, 1));
    addLeave(db, 802, kPerson, 2, 5, QDate(2023, 11, 6));
}

QString pdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LeaveTest : public QObject {
    Q_OBJECT
private slots:
    // Carried 10, current 30; a 5-day leave added in the window makes used 5 and remaining 35.
    // An impossible date or a leave without days is refused with a message and stores nothing.
    void balanceWithCarryOverAndANewLeave() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        lastYearsLeave(db);
        data::execSql(db, "UPDATE SICIL SET TEL1='0312 555 12 34' WHERE PKAYNO=:PK", {kPerson});
        ScriptedAsker asker;
        app::TFRMIZIN window(recordsContext(place, asker), kUnit, kPerson);
        QCOMPARE(window.currentPerson(), kPerson);
        QCOMPARE(balanceText(window.shownBalance()), QStringLiteral("10/30/0/40"));

        window.EKLE();
        QVERIFY(window.editing());
        QCOMPARE(window.editorText("TEL"), QStringLiteral("0312 555 12 34"));
        window.setEditorText("OTAR", "25.07.2024");
        window.setEditorText("OSAY", "2024/118");
        window.setEditorText("BASTAR", "05.08.2024");
        window.setEditorText("BITTAR", "09.08.2024");
        window.DEGISTIR();  // "Kayıt" without the days
        QCOMPARE(asker.takeLast(),
                 QStringLiteral("DİKKAT! İzin miktarı, izin başlama ve izin bitiş tarihi girilmeden izin kaydedilemez."));
        window.setEditorText("MIKTAR", "5");
        window.setEditorText("BITTAR", "32.08.2024");
        window.DEGISTIR();
        QVERIFY2(asker.takeLast().contains("32.08.2024"), "the message names the impossible date");
        QVERIFY(window.editing());
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZIN WHERE PKAYNO=:PK", {kPerson}), 2);

        window.setEditorText("BITTAR", "09.08.2024");
        window.setEditorText("ADRES", "Ankara, Çankaya");
        window.setEditorText("NOT", "Yaz izni");
        window.DEGISTIR();
        QVERIFY(!window.editing());
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZIN WHERE PKAYNO=:PK", {kPerson}), 3);
        QCOMPARE(balanceText(window.shownBalance()), QStringLiteral("10/30/5/35"));
        QSqlQuery q = data::execSql(db, "SELECT ITUR, \"NOT\", ADRES, TEL FROM IZIN WHERE PKAYNO=:PK AND BASTAR=:BS",
                                    {kPerson, QDate(2024, 8, 5)});
        QVERIFY(q.next());
        QCOMPARE(q.value("ITUR").toInt(), 1);
        QCOMPARE(QString::fromUtf8(q.value("NOT").toByteArray()), QStringLiteral("Yaz izni"));
        QCOMPARE(QString::fromUtf8(q.value("ADRES").toByteArray()), QStringLiteral("Ankara, Çankaya"));
        QCOMPARE(q.value("TEL").toString(), QStringLiteral("0312 555 12 34"));
        shoot(&window, "records_tfrmizin");

        // Deleting asks first; "No" keeps the leave.
        asker.answers = {false};
        window.SIL();
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Bu izin bilgileri silinecektir.Onaylıyormusunuz."));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZIN WHERE PKAYNO=:PK", {kPerson}), 3);
        asker.answers = {true};
        window.SIL();
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZIN WHERE PKAYNO=:PK", {kPerson}), 2);
        QCOMPARE(balanceText(window.shownBalance()), QStringLiteral("10/30/0/40"));
    }

    // "Tümünü Aktar" into 2025: last year's days and carry-over less the leaves begun last year;
    // a person who already has the year's row keeps it; a second run changes nothing; "TÜMÜ"
    // asks for a unit.
    void carryOverIntoTheNewYear() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        // Unit 1 holds persons 1 and 4.
        addEntitlement(db, 1, "2024", 30, 10);
        addLeave(db, 811, 1, 1, 5, QDate(2024, 8, 5));
        addLeave(db, 812, 1, 3, 2, QDate(2023, 12, 28));  // begun the year before: not counted
        addEntitlement(db, 4, "2025", 20, 3);
        ScriptedAsker asker;
        app::WindowContext context = recordsContext(place, asker);
        context.run.workingYear = "2025";
        app::TFRMIZNTHK window(context, 0);
        window.AKTAR();
        QCOMPARE(asker.takeLast(), QStringLiteral("Birim Seçiniz"));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZINMIKTAR WHERE YIL='2025'"), 1);

        window.units()->setCurrentIndex(window.units()->findData(kUnit));
        const auto rows2025 = [&] {
            QStringList rows;
            QSqlQuery q = data::execSql(db, "SELECT PKAYNO, GUN, DEVIR FROM IZINMIKTAR WHERE YIL='2025' ORDER BY PKAYNO");
            while (q.next()) rows << QStringLiteral("%1:%2+%3").arg(q.value("PKAYNO").toInt()).arg(q.value("GUN").toInt()).arg(q.value("DEVIR").toInt());
            return rows;
        };
        for (int run = 0; run < 2; ++run) {
            window.AKTAR();
            QCOMPARE(asker.takeLast(), QStringLiteral("Aktarma Tamamlandı"));
            QCOMPARE(rows2025(), (QStringList{"1:30+35", "4:20+3"}));
        }
        window.years()->setCurrentIndex(window.years()->findText("2025"));
        QCOMPARE(window.grid()->model()->rowCount(), 2);
        shoot(&window, "records_tfrmiznthk");

        // The 2025 balance of person 1 counts every earlier entitlement less every earlier leave.
        QCOMPARE(balanceText(data::leaveBalance(db, 1, 2025)), QStringLiteral("23/30/0/53"));
    }

    // "Yıllık İzin Giriş" asks first, then gives every listed person the typed days for the working
    // year: a new row where there is none, the days changed where there is one. A typed text that
    // is not a number of days changes nothing.
    void yearlyEntitlementForEveryone() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        addEntitlement(db, 4, "2024", 20, 5);
        ScriptedAsker asker;
        app::TFRMIZIN window(recordsContext(place, asker), kUnit, 0);
        QString typed = "abc";
        window.setDaysAsker([&] { return typed; });
        asker.answers = {false};
        window.YILLIKIZINGIRIS();
        QCOMPARE(asker.takeLast(),
                 QStringLiteral("DİKKAT! Girdiğiniz miktar bütün personele aktarılacaktır, Onaylıyormusunuz."));
        asker.answers = {true};
        window.YILLIKIZINGIRIS();
        QVERIFY(asker.takeLast().contains("abc"));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZINMIKTAR"), 1);
        typed = "24";
        asker.answers = {true};
        window.YILLIKIZINGIRIS();
        QStringList rows;
        QSqlQuery q = data::execSql(db, "SELECT PKAYNO, YIL, GUN, DEVIR FROM IZINMIKTAR ORDER BY PKAYNO");
        while (q.next())
            rows << QStringLiteral("%1:%2:%3:%4").arg(q.value("PKAYNO").toInt()).arg(q.value("YIL").toString())
                        .arg(q.value("GUN").toInt()).arg(q.value("DEVIR").toInt());
        QCOMPARE(rows, (QStringList{"1:2024:24:0", "4:2024:24:5"}));
        QCOMPARE(window.shownBalance().current, 24);
    }

    // "Yazdır" hands the leave approval form to the printer; written to PDF it reads back with the
    // person, the leave and the approval texts.
    void leaveFormToPdf() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        data::execSql(db,
                      "INSERT INTO IZIN (PKAYNO, HARNO, ITUR, MIKTAR, BASTAR, BITTAR, OTAR, OSAY, ADRES, TEL, "
                      "YET, UNV, YET1, UNV1) VALUES (:PK, 821, 1, '12', :BS, :BT, :OT, '2024/131', :AD, "
                      "'0532 000 00 00', 'Ayşe Yılmaz', 'Belediye Başkanı', 'Orhan Er', 'Fen İşleri Müdürü')",
                      {kPerson, QDate(2024, 9, 2), QDate(2024, 9, 13), QDate(2024, 8, 28),
                       QByteArray("İzmir, Karşıyaka")});
        const QString name = data::scalar(db, "SELECT ADI||' '||SOYADI FROM SICIL WHERE PKAYNO=:PK", {kPerson})
                                 .toString()
                                 .trimmed();
        ScriptedAsker asker;
        app::TFRMIZIN window(recordsContext(place, asker), kUnit, kPerson);
        QVERIFY(window.selectLeave(821));
        const QString file = place.path("izin.pdf");
        int printed = 0;
        window.setPrinter([&](const reports::Report& report, bool, QWidget*) {
            ++printed;
            reports::writePdf(report, file);
            return true;
        });
        window.YAZDIR();
        QCOMPARE(printed, 1);
        QDir().mkpath(screenshotFolder());
        QFile::remove(QDir(screenshotFolder()).filePath("records_tqrizin.pdf"));
        QFile::copy(file, QDir(screenshotFolder()).filePath("records_tqrizin.pdf"));
        const QString text = pdfText(file).simplified();
        for (const QString& expected :
             {QStringLiteral("T.C"), data::kSampleInstitutionName, QStringLiteral("İZİN FORMU"), name,
              QStringLiteral("Yıllık İzin"), QStringLiteral("28.08.2024 / 2024/131"), QStringLiteral("02.09.2024"),
              QStringLiteral("13.09.2024"), QStringLiteral("İzmir, Karşıyaka"),
              QStringLiteral("tarihinden başlamak üzere"), QStringLiteral("İZİN DURUMU"), QStringLiteral("OLUR"),
              QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Fen İşleri Müdürü"), QStringLiteral("Birim Müdürü"),
              testToday().toString("dd.MM.yyyy")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing from: " + text));
    }
};

}  // namespace

QObject* makeLeaveTest() { return new LeaveTest; }

#include "leave_test.moc"
