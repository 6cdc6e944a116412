// The identity query of the registry editor, run against the stand-in query program: a good
// answer copied on "F5-Aktar" (and nothing on "F6-Vazgeç"), a 10-digit number refused before the
// program runs, a mismatching, short or broken answer refused without copying, the service's own
// error, a missing program, a program that writes no answer, and an institution without a login.
#include "fixture.h"

#include "app/registry/identityquery.h"
#include "app/registry/tfrmnonay.h"
#include "app/registry/tfrmsicbil.h"
#include "data/sql.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using namespace bordro;
using namespace bordro::testing;

namespace {

// This number passes the check-digit test. The "check digits" row, which differs only in its last
// digit, is refused.
const QString kAsked = QStringLiteral("10000000146");

// The 17 identity fields and the 13 address fields of the stand-in's data file.
const QString kPerson = QStringLiteral(
    "10000000146|KEMAL|ÇELİK|OSMAN|GÜLSÜM|EVLİ|7/3/1985|ERKEK|SEYHAN|12|34|YENİ MAHALLE|101|ADANA|1|CEYHAN|1219|"
    "ADANA|1|CEYHAN|1219|CEYHAN|55|AKKUYU|İNÖNÜ MAH.|9|ATA SK.|77|12|4");

// Truncate replaces an earlier answer or data file completely instead of leaving a longer tail
// behind.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An answer as the real program writes it: Windows-1254, CRLF.
QByteArray answer(const QStringList& lines) {
    // Turkish letters are encoded as single Windows-1254 bytes, and each line ends in CRLF, so the
    // parser sees the same bytes the real program writes.
    QStringEncoder ansi("windows-1254");
    QByteArray bytes;
    for (const QString& line : lines) bytes += QByteArray(ansi.encode(line)) + "\r\n";
    return bytes;
}

// Line layout: 0 is "HK1:0", 1 is "KAYIT BULUNDU", 2 to 18 are the 17 identity fields, 19 is "-",
// 20 is "HK2:1" and 21 is the address message. The malformed rows overwrite or cut these indexes;
// for example, [8] is the birth date and [20] is the address marker.
QStringList foundAnswer(const QString& number) {
    QStringList lines = {"HK1:0", "KAYIT BULUNDU"};
    // Only the identity fields are kept, and the asked number is swapped in, so an answer for
    // another number can be built for the mismatch case.
    lines << QString(kPerson).replace("10000000146", number).split('|').mid(0, 17);
    lines << "-" << "HK2:1" << "ADRES BULUNAMADI";
    return lines;
}

class IdentityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Workplace> place_;
    QString folder_;

    void prepare() {
        place_ = std::make_unique<Workplace>();
        prepareInstitution(*place_);
        // A login must be present, or the query is refused before the program runs; the "no login"
        // row clears NVIUSR again.
        data::execSql(place_->db(), "UPDATE PTANIM SET NVIUSR='kurum', NVIPSWD='gizli sifre'");
        folder_ = place_->path("NVI");
        QDir().mkpath(folder_);
        const QString program = QDir(folder_).filePath(app::registry::kIdentityProgramName);
        QVERIFY(QFile::copy(QStringLiteral(BORDRO_NVI_STANDIN), program));
        pointQueryAt(folder_);
        writeFile(QDir(folder_).filePath("NVI-ORNEK.TXT"), (kPerson + "\n").toUtf8());
    }

    void pointQueryAt(const QString& folder) {
        // Only NVIYOL is changed; the other stored startup values are saved back as they were
        // loaded.
        data::UserSettings s = place_->settings().load(testToday(), place_->path(""));
        s.NVIYOL = folder;
        place_->settings().saveStartupValues(s);
    }

    // A new editor with the identity number typed.
    std::unique_ptr<app::TFRMSICBIL> editor(ScriptedAsker& asker, const QString& number) {
        auto e = std::make_unique<app::TFRMSICBIL>(contextOf(*place_, asker), app::TFRMSICBIL::Add, 0);
        // ADI and ADRES get known values so a test can tell whether the answer was copied over
        // them.
        e->field("TCKNO")->setText(number);
        e->field("ADI")->setText("ELLE");
        e->field("ADRES")->setText("ESKİ ADRES");
        return e;
    }

    // NVI.TXT is the answer file, so its presence after a query shows that a program wrote an
    // answer.
    bool answerWritten() const { return QFile::exists(QDir(folder_).filePath("NVI.TXT")); }

private slots:
    void goodAnswerCopiedOnAccept() {
        prepare();
        ScriptedAsker asker;
        auto e = editor(asker, kAsked);
        e->show();
        bool shown = false;
        // The handler runs when the result dialog opens modally inside NVISORGULA. The `shown`
        // flag proves that it opened at all.
        whenModal<app::TFRMNONAY>([&](app::TFRMNONAY* result) {
            QCOMPARE(result->windowTitle(), QString("TCK Sorgu Sonucu"));
            QCOMPARE(result->shownValue("Adı"), QString("KEMAL"));
            // The answer's "7/3/1985" is shown day-first with zero padding.
            QCOMPARE(result->shownValue("Doğum Tarihi"), QString("07.03.1985"));
            // The address is joined from the address fields, ending in the door numbers 12/4.
            QCOMPARE(result->shownValue("Adres"), QString("CEYHAN AKKUYU İNÖNÜ MAH. ATA SK. 12/4"));
            screenshot(result, "identity-result");
            shown = true;
            result->acceptButton()->click();
        });
        e->NVISORGULA();
        QVERIFY(shown);
        // A good answer raises no message; any message is printed to help explain a failure.
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
        QCOMPARE(e->field("TCKNO")->text(), kAsked);
        QCOMPARE(e->field("ADI")->text(), QString("KEMAL"));
        QCOMPARE(e->field("SOYADI")->text(), QString("ÇELİK"));
        QCOMPARE(e->field("BABA")->text(), QString("OSMAN"));
        QCOMPARE(e->field("ANA")->text(), QString("GÜLSÜM"));
        QCOMPARE(e->field("DTAR")->text(), QString("07.03.1985"));
        QCOMPARE(e->field("DYER")->text(), QString("SEYHAN"));
        QCOMPARE(e->field("ADRES")->text(), QString("CEYHAN AKKUYU İNÖNÜ MAH. ATA SK. 12/4"));
        // The province and district lookups are chosen by codes 1 and 1219 from the answer.
        QCOMPARE(e->lookup("ILKOD")->currentData().toInt(), 1);
        QCOMPARE(e->lookup("ILCEKOD")->currentData().toInt(), 1219);
        screenshot(e.get(), "identity-copied");

        // The copied row is stored by the next "Kayıt".
        e->field("EMSNO")->setText("E-5");
        QVERIFY(e->KAYIT());
        QCOMPARE(data::scalar(place_->db(), "SELECT ADI FROM SICIL WHERE TCKNO=?", {kAsked}).toString(), QString("KEMAL"));
    }

    void declinedAnswerCopiesNothing() {
        prepare();
        ScriptedAsker asker;
        auto e = editor(asker, kAsked);
        // Declining closes the result without copying, so the prefilled values must survive.
        whenModal<app::TFRMNONAY>([](app::TFRMNONAY* result) { result->declineButton()->click(); });
        e->NVISORGULA();
        QCOMPARE(e->field("ADI")->text(), QString("ELLE"));
        QCOMPARE(e->field("ADRES")->text(), QString("ESKİ ADRES"));
    }

    // Refusals and failures: each shows its message, copies nothing and (for the first ones) never
    // starts the program.
    void refusedOrFailedQueries_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("recorded");  // the stand-in's replayed answer; empty: none
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("programRuns");
        // These first five rows fail before any program starts, so no answer file may exist
        // afterwards.
        QTest::newRow("ten digits") << "1000000014" << QByteArray() << "" << "Dikkat! TC Kimlik Numarası Hatalı"
                                    << false;
        QTest::newRow("empty number") << "" << QByteArray() << "" << "Dikkat! TC Kimlik Numarası Girmelisiniz." << false;
        QTest::newRow("check digits") << "10000000147" << QByteArray() << ""
                                      << "Dikkat! TC Kimlik Numarası Hatalı: kontrol haneleri tutmuyor." << false;
        QTest::newRow("no login") << kAsked << QByteArray() << "no login" << "Dikkat! NVI Giriş yetkiniz Yoktur." << false;
        QTest::newRow("missing program") << kAsked << QByteArray() << "missing program"
                                         << "DİKKAT! NVI.EXE Eklentisi Çalıştırılamadı." << false;
        // This is a well-formed answer for another number: the program runs, but nothing is
        // copied.
        QTest::newRow("mismatch") << kAsked << answer(foundAnswer("12345678950")) << ""
                                  << "Dikkat! Aranan TCK ile Sorgu uyuşmazlığı var." << true;
        const QString malformed = "DİKKAT! NVI.TXT dosyası eksik ya da bozuk. Hiçbir bilgi aktarılmadı.";
        // Twelve lines cut the answer in the middle of the identity fields.
        QTest::newRow("short") << kAsked << answer(foundAnswer(kAsked).mid(0, 12)) << ""
                               << malformed << true;
        QStringList badDate = foundAnswer(kAsked);
        badDate[8] = "31/2/1985";
        QTest::newRow("impossible birth date") << kAsked << answer(badDate) << "" << malformed
                                               << true;
        QStringList badMarker = foundAnswer(kAsked);
        badMarker[20] = "HK2:X";
        QTest::newRow("unknown marker") << kAsked << answer(badMarker) << "" << malformed << true;
        // The explicit length 17 keeps the leading NUL and control bytes inside the answer.
        QTest::newRow("garbage") << kAsked << QByteArray("\x00\x01 not an answer", 17) << ""
                                 << malformed << true;
        QTest::newRow("service error") << kAsked << answer({"HK1:1", "KULLANICI YETKİSİ YOK"}) << ""
                                       << "KULLANICI YETKİSİ YOK" << true;
        // The program runs but writes nothing, so the message is about the missing file.
        QTest::newRow("no answer file") << kAsked << QByteArray() << "silent program" << "DİKKAT! Dosya Bulunamadı.."
                                        << true;
    }

    void refusedOrFailedQueries() {
        QFETCH(QString, number);
        QFETCH(QByteArray, recorded);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(bool, programRuns);
        prepare();
        if (!recorded.isEmpty()) writeFile(QDir(folder_).filePath("NVI-CEVAP.TXT"), recorded);
        if (setup == "no login") data::execSql(place_->db(), "UPDATE PTANIM SET NVIUSR=NULL");
        // Pointing the settings at an empty folder means no program can be found.
        if (setup == "missing program") pointQueryAt(place_->path("BOS"));
        if (setup == "silent program") {
            // A program that ends without an answer; the answer of an earlier query must not be
            // taken for it.
            const QString program = QDir(folder_).filePath(app::registry::kIdentityProgramName);
            QFile::remove(program);
            // /bin/true exits without writing anything. The old NVI.TXT placed beside it must not
            // be read as this query's answer.
            QVERIFY(QFile::copy("/bin/true", program));
            writeFile(QDir(folder_).filePath("NVI.TXT"), answer(foundAnswer(kAsked)));
        }
        // Without a run the folder has no answer; the stand-in always writes one.
        if (!programRuns) QFile::remove(QDir(folder_).filePath("NVI.TXT"));
        ScriptedAsker asker;
        auto e = editor(asker, number);
        e->NVISORGULA();
        QCOMPARE(asker.messages, QStringList{message});
        // For the silent program, the stale NVI.TXT written above must be gone after the query.
        QCOMPARE(answerWritten(), programRuns && setup != "silent program");
        QCOMPARE(e->field("ADI")->text(), QString("ELLE"));
        QCOMPARE(e->field("ADRES")->text(), QString("ESKİ ADRES"));
        // The typed number stays as entered, even when it was refused.
        QCOMPARE(e->field("TCKNO")->text(), number);
    }

    // A person the service knows without an address: the typed address stays.
    void answerWithoutAddressKeepsTheAddress() {
        prepare();
        writeFile(QDir(folder_).filePath("NVI-ORNEK.TXT"), (kPerson.section('|', 0, 16) + "\n").toUtf8());
        ScriptedAsker asker;
        auto e = editor(asker, kAsked);
        whenModal<app::TFRMNONAY>([](app::TFRMNONAY* result) {
            // Without an address the dialog shows this text, yet accepting it copies the identity
            // fields and leaves ADRES alone.
            QCOMPARE(result->shownValue("Adres"), QString("ADRES BİLGİSİ BULUNAMADI"));
            result->acceptButton()->click();
        });
        e->NVISORGULA();
        QCOMPARE(e->field("ADI")->text(), QString("KEMAL"));
        QCOMPARE(e->field("ADRES")->text(), QString("ESKİ ADRES"));
    }
};

}  // namespace

QObject* makeIdentityTest() { return new IdentityTest; }

#include "identity_test.moc"
