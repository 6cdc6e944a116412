/*
 * Builds the pension test fixture by writing rows straight into the tables with parameterized SQL
 * through execSql, and gives the tests helpers for comparing outputs. Small writers insert one
 * person, one card, one stored payroll row with its archived card, or one yearly record.
 * fillPensionFixture sets the institution, units, title and minimum wages first, then calls those
 * writers for five persons. copyFixtureDatabase builds and fills one database file per process and
 * copies it for each test. The remaining functions return the expected transfer lines, encode
 * lines as Windows-1254 with CR LF, and read PDF text through the pdftotext program.
 */
#include "pensionfixture.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStringEncoder>

namespace bordro::testing {
namespace {

using data::execSql;

// Inserts a person of type 'M' with fixed study and family fields; an invalid kgt is bound as a
// NULL of date type rather than as an invalid QDate.
void person(const QSqlDatabase& db, int pkayno, const char* tckno, const char* emsno, const char* name,
            const char* surname, const QDate& kgt) {
    execSql(db,
            "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,KGT,OGRDUR,FHAY,FHGUN,IHAY,IHGUN) "
            "VALUES (?,'M',?,?,?,?,?,4,'1','2','3','4')",
            {pkayno, tckno, emsno, QString::fromUtf8(name), QString::fromUtf8(surname),
             kgt.isValid() ? QVariant(kgt) : QVariant(QMetaType(QMetaType::QDate))});
}

// Field order matters because the cards in fillPensionFixture are built by aggregate
// initialization. The amount fields are QVariant so that kNull can leave a column NULL.
struct Card {
    int pkayno, unit, pkod;
    const char* durum;
    const char* gsstur;
    QVariant mder, mkad, megos, der, kad, egos;
    QDate tertar;
};

void card(const QSqlDatabase& db, const Card& c) {
    execSql(db,
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,MDER,MKAD,MEGOS,DER,KAD,EGOS,TERTAR,KIDEM) "
            "VALUES (?,?,?,1,?,?,?,?,?,?,?,?,?,12)",
            {c.pkayno, c.unit, c.pkod, c.durum, c.gsstur, c.mder, c.mkad, c.megos, c.der, c.kad, c.egos,
             c.tertar.isValid() ? QVariant(c.tertar) : QVariant(QMetaType(QMetaType::QDate))});
}

// The archived card of a stored month (as the payroll run writes it).
void archive(const QSqlDatabase& db, const Card& c, int month, const char* kind) {
    // The archived card repeats the card's grade and step fields under year '2024' and the given
    // month and kind, with UKOD 1 and KIDEM 12 as in card().
    execSql(db,
            "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,UKOD,YIL,AY,TUR,GSSTUR,MDER,MKAD,MEGOS,DER,KAD,EGOS,TERTAR,KIDEM) "
            "VALUES (?,?,?,1,'2024',?,?,?,?,?,?,?,?,?,?,12)",
            {c.pkayno, c.unit, c.pkod, month, kind, c.gsstur, c.mder, c.mkad, c.megos, c.der, c.kad, c.egos,
             c.tertar.isValid() ? QVariant(c.tertar) : QVariant(QMetaType(QMetaType::QDate))});
}

// A stored payroll row with the named amounts (the others NULL).
void stored(const QSqlDatabase& db, const Card& c, int month, const char* kind,
            const std::vector<std::pair<const char*, QVariant>>& amounts) {
    // The key columns come first and each amount is appended to both lists in the same pass, so
    // columns and values stay aligned. For example, ayse2's March row has 6 key and 5 amount
    // columns, giving 11 placeholders.
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR"};
    QVariantList values{c.pkayno, c.unit, c.pkod, "2024", month, kind};
    for (const auto& [column, value] : amounts) {
        columns << column;
        values << value;
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
    // Every stored row gets an archived card for the same month and kind.
    archive(db, c, month, kind);
}

// Writes one EMKES row for year '2024' with ITAS and CEZA set to 0.
void yearly(const QSqlDatabase& db, int pkayno, int unit, const char* kind, int month, double mem, double dev,
            double artis, double borc) {
    execSql(db,
            "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV,ARTIS,BORC,ITAS,CEZA) VALUES (?,?,?,'2024',?,?,?,?,?,0,0)",
            {pkayno, unit, kind, month, mem, dev, artis, borc});
}

// A default QVariant is null, so a Card field holding it stores NULL.
const QVariant kNull;

}  // namespace

// Counts the days from 1899-12-30 to serviceDate and goes back that many days from today. For
// example, a serviceDate of 1900-01-09 is 10 days, so the entry date is today minus 10 days.
QDate entryDateFor(const QDate& serviceDate, const QDate& today) {
    return today.addDays(-QDate(1899, 12, 30).daysTo(serviceDate));
}

void fillPensionFixture(const QSqlDatabase& db) {
    // The district is the first ILCE row by code. On an empty table il and ilce stay null, and the
    // UPDATE then stores NULL.
    QSqlQuery district = execSql(db, "SELECT FIRST 1 ILKOD,ILCEKOD FROM ILCE ORDER BY ILCEKOD");
    QVariant il, ilce;
    if (district.next()) {
        il = district.value(0);
        ilce = district.value(1);
    }
    // The UPDATE has no WHERE clause, so it changes every PTANIM row.
    execSql(db, "UPDATE PTANIM SET KURUM=?, CYIL='2024', ILKOD=?, ILCEKOD=?, ONIZ='E'",
            {QStringLiteral("DENEME BELEDİYESİ"), il, ilce});
    const char* units[] = {"FEN İŞLERİ", "ZABITA", "İTFAİYE"};
    // Unit codes 1 to 3 follow the array order, matching kUnitWorks, kUnitPolice and kUnitFire.
    for (int u = 0; u < 3; ++u)
        execSql(db,
                "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,SAS,SUN,MAS,TAS) VALUES (?,?,'M','N','A',?,?,?,?)",
                {u + 1, QString::fromUtf8(units[u]), QStringLiteral("Sayman Yetkili %1").arg(u + 1),
                 QStringLiteral("Mali Hiz. Müdürü"), QStringLiteral("Mutemet Kişi"), QStringLiteral("Tahakkuk Kişi")});
    execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'MEMUR')");
    // A unit of the workers' program with the same code: never listed here.
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'İŞÇİ BİRİMİ','I','N','A')");
    // Existing 2024 rows are removed first so that the two periods inserted next are the only ones
    // for that year.
    execSql(db, "DELETE FROM VEROR WHERE YIL='2024'");
    execSql(db, "INSERT INTO VEROR (YIL,DON,ASUCR) VALUES ('2024','1',20002.5)");
    execSql(db, "INSERT INTO VEROR (YIL,DON,ASUCR) VALUES ('2024','2',99999)");

    const QDate today = fixtureToday();
    // Only Ayşe and Gül get entry dates, derived from fixtureToday. The others get NULL.
    person(db, kAyse, "11111111110", "9 876 543", "Ayşe", "Yılmaz", entryDateFor(QDate(1910, 12, 15), today));
    person(db, kSukru, "22222222220", "12 3", "Şükrü", "Güneş", QDate());
    person(db, kGul, "33333333330", "5510 3", "Gül", "Şahin", entryDateFor(QDate(1925, 4, 3), today));
    person(db, kUmit, "44444444440", "44", "Ümit", "Öz", QDate());
    person(db, kDifferenceOnly, "55555555550", "55", "Fark", "Alan", QDate());

    // The two cards of person 1 differ only in their unit.
    const Card ayse1{kAyse, kUnitWorks, 1, "E", "E", 7, 2, 800, 6, 3, 1500, QDate(2015, 6, 14)};
    const Card ayse2{kAyse, kUnitPolice, 1, "E", "E", 7, 2, 800, 6, 3, 1500, QDate(2015, 6, 14)};
    const Card sukru{kSukru, kUnitWorks, 2, "E", "E", 9, 1, kNull, 9, 1, kNull, QDate()};
    const Card gul{kGul, kUnitWorks, 3, "E", "5", 5, 4, kNull, 5, 4, kNull, QDate()};
    const Card umit{kUmit, kUnitWorks, 4, "A", "5", 3, 2, kNull, 3, 2, 3600, QDate()};
    const Card fark{kDifferenceOnly, kUnitWorks, 5, "E", "E", 1, 1, kNull, 1, 1, kNull, QDate()};
    for (const Card* c : {&ayse1, &ayse2, &sukru, &gul, &umit, &fark}) card(db, *c);

    // Person 1 is paid in two units: each row counts once.
    stored(db, ayse1, 3, "1", {{"EMKESM", 1000.25}, {"ARTIS", 100.0}, {"EMKESD", 800.0}, {"DVVIADE", 50.0},
                               {"HIZBOR", 0.0}, {"PCEZA", 0.0}});
    stored(db, ayse2, 3, "1", {{"EMKESM", 234.25}, {"ARTIS", 0.0}, {"EMKESD", 200.0}, {"DVVIADE", 10.1},
                               {"HIZBOR", 12.345}});
    stored(db, ayse1, 4, "1", {{"EMKESM", 777.0}});  // another month
    stored(db, sukru, 3, "1", {{"EMKESM", 0.0}, {"ARTIS", -10.0}, {"EMKESD", 999.99}, {"DVVIADE", 0.5},
                               {"PCEZA", 25.0}});
    stored(db, gul, 3, "1", {{"OZHIZTAZ", 3000.5}, {"AYTUT", 10000.0}, {"EGOSTUT", 0.0}, {"KIDAY", 100.25},
                             {"TABAY", 2000.0}, {"PEKFARK", 0.0}, {"GSSMAT", 15000.0}, {"MYOP", 1800.0},
                             {"GSSP", -1.0}, {"MYOI", 2200.1}, {"GSSI", 1500.0}, {"DVVIADE", 0.0}});
    stored(db, umit, 3, "1", {{"OZHIZTAZ", 1000.03}, {"AYTUT", 8000.01}, {"PEKFARK", 12.5}, {"GSSMAT", 10000.0},
                              {"MYOP", 100.0}, {"GSSP", 50.0}, {"MYOI", 110.0}, {"GSSI", 75.0}});
    // Person 5 has stored rows of kinds "2" and "8" only, and none of kind "1".
    stored(db, fark, 3, "2", {{"EMKESM", 10.0}, {"EMKESD", 12.0}});
    stored(db, fark, 3, "8", {{"EMKESM", 5.0}, {"EMKESD", 6.0}});

    // Yearly records. Person 1's March has a difference record read after the monthly ones.
    yearly(db, kAyse, kUnitWorks, "1", 1, 100, 125, 10, 5);
    yearly(db, kAyse, kUnitWorks, "1", 2, 100, 125, 10, 5);
    yearly(db, kAyse, kUnitWorks, "1", 3, 100, 125, 10, 5);
    // The kind "2" March record is inserted after the kind "1" ones for the same person and month.
    yearly(db, kAyse, kUnitWorks, "2", 3, 7, 8, 0, 0);
    yearly(db, kAyse, kUnitPolice, "1", 3, 1100, 100, 19.95, 0);
    yearly(db, kSukru, kUnitWorks, "1", 2, 200, 250, 0, 0);
    yearly(db, kDifferenceOnly, kUnitWorks, "1", 6, 1000, 1000, 0, 0);
}

void copyFixtureDatabase(const QString& file) {
    // The static directory lives until the program ends. The lambda runs once, on the first call,
    // so later calls reuse the same filled file.
    static QTemporaryDir folder;
    static const QString original = [] {
        const QString name = folder.filePath("FIXTURE.GDB");
        data::createNewDatabase(name, {}, {fixtureToday(), "sifre"});
        {
            // The inner scope closes the connection before the file name is returned and copied.
            data::Database db(QStringLiteral("pension-fixture-original"));
            db.open(name, {});
            fillPensionFixture(db.db());
            db.close();
        }
        return name;
    }();
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(file);
    if (!QFile::copy(original, file)) qFatal("the fixture database could not be copied to %s", qPrintable(file));
    // Gives the owner read and write access so the test can open and change its copy.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QStringList expectedPensionFundLines() {
    return {
        QStringLiteral("11111111110;9876543;Ayşe;Yılmaz; ;0614;7;2;0800;6;3;1500;110115;1234.5;100;1000;100;60.1;12.35;0.0;0.0;"),
        QStringLiteral("22222222220;123;Şükrü;Güneş; ;;9;1;0000;9;1;0000;      ;0.0;0.0;999.99;0.0;0.5;0.0;25;0.0;"),
    };
}

QStringList expectedSocialInsuranceLines() {
    return {
        QStringLiteral("33333333330;55103;Gül;Şahin; ; ; ; ; ;5;4;0;250403;30;3000.5;12100.25;0.00;20002.5;1800;0.00;2200.1;1500; ;"),
        QStringLiteral("44444444440;44;Ümit;Öz; ; ; ; ; ;3;2;3600;      ;30;500.02;4000.01;12.5;10001.25;100;50;110;75; ;"),
    };
}

QByteArray windows1254Lines(const QStringList& lines) {
    // Each line is encoded separately and followed by CR LF, including the last line.
    QStringEncoder encoder("windows-1254");
    QByteArray bytes;
    for (const QString& line : lines) bytes += QByteArray(encoder.encode(line)) + "\r\n";
    return bytes;
}

QString pdfText(const QString& pdf, int page) {
    QProcess p;
    QStringList args{"-layout"};
    // A page above zero limits pdftotext to that one page through -f and -l. The "-" argument
    // sends the text to standard output.
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << pdf << "-";
    p.start("pdftotext", args);
    // Waits up to 60 seconds. If the program fails to start or finish in that time, the result is
    // whatever output was read, possibly empty.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace bordro::testing
