// The personnel detail list: who is listed (active cards of this program's units), the period
// (the latest stored monthly payroll of the year), the amounts of that month's kind-'1' row of
// the card's unit, and the .xlsx export read back cell by cell with unzip and an XML reader.
#include "fixture.h"

#include "app/registry/detailexport.h"
#include "app/shell/rowsmodel.h"
#include "app/registry/tfrmperdet.h"
#include "data/sql.h"
#include "exports/xlsxworkbook.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

#include <sys/stat.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// One entry of a zip file, through the unzip program.
QByteArray unzipEntry(const QString& zip, const QString& entry) {
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, entry});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

// The cells of the first sheet: "A2" → text (shared strings resolved) or the stored number.
std::map<QString, QString> readSheet(const QString& xlsx) {
    QStringList shared;
    QXmlStreamReader strings(unzipEntry(xlsx, "xl/sharedStrings.xml"));
    QString current;
    bool inItem = false;
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (strings.isStartElement() && strings.name() == QLatin1String("t") && inItem) {
            current += strings.readElementText();
        } else if (strings.isEndElement() && strings.name() == QLatin1String("si")) {
            shared << current;
            inItem = false;
        }
    }
    std::map<QString, QString> cells;
    QXmlStreamReader sheet(unzipEntry(xlsx, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value("r").toString();
            type = sheet.attributes().value("t").toString();
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

Currency lira(const char* text) { return Currency::fromText(text); }

QString column(int index) {  // 0 → "A", 34 → "AI"
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

void storeMonth(QSqlDatabase db, int PKAYNO, int BKOD, int AY, const QString& TUR, double scale) {
    data::execSql(db,
                  "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, COCYRD, COCYRD1, AILEYRD, VIADE, FAZMES, KAZ6, "
                  "SEN1, SEN2, SEN3) VALUES (?, ?, 1, '2024', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {PKAYNO, BKOD, AY, TUR, 100.25 * scale, 50.5 * scale, 1234.567 * scale, 812.004 * scale, 200 * scale,
                   3000.125 * scale, 10 * scale, 5.25 * scale, 0.0});
}

class DetailTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Workplace> place_;

    void prepare() {
        place_ = std::make_unique<Workplace>();
        prepareInstitution(*place_);
        QSqlDatabase db = place_->db();
        addPerson(db, 1, "ALİ", "VELİ", "12345678950", QDate(2010, 3, 1));
        data::execSql(db, "UPDATE SICIL SET OGRDUR=3 WHERE PKAYNO=1");
        addCard(db, 1, kUnitA, 4,
                {{"SNFKOD", 1}, {"UKOD", 1}, {"DER", 3}, {"KAD", 2}, {"EGOS", 3600}, {"YOP", 1200}, {"OHT", 80},
                 {"EKOD", 1500}, {"MHAL", "1"}, {"ESI", "2"}, {"COC1", 1}, {"COC2", 2}, {"KIDEM", 10}});
        addPerson(db, 2, "AYŞE", "ŞEN", "23456789138");
        addCard(db, 2, kUnitB, 1, {{"MHAL", "2"}, {"DER", 9}, {"KAD", 1}});
        addPerson(db, 3, "GİDEN", "KİŞİ", "34567891238");
        addCard(db, 3, kUnitA, 2, {{"DURUM", "H"}});
        storeMonth(db, 1, kUnitA, 8, "1", 1.0);
        storeMonth(db, 1, kUnitA, 8, "2", 7.0);   // a difference payroll of the month: not listed
        storeMonth(db, 2, kUnitB, 9, "1", 2.0);
    }

private slots:
    void listOfAUnitAndOfAll() {
        prepare();
        ScriptedAsker asker;
        app::WindowContext context = contextOf(*place_, asker);
        app::TFRMPERDET window(context, kUnitA);
        QCOMPARE(window.unitList()->count(), 3);  // "TÜMÜ" and the two regular units
        QCOMPARE(window.chosenUnit(), kUnitA);
        QCOMPARE(window.periodText(), QString("AĞUSTOS"));
        QCOMPARE(int(window.rows().size()), 1);
        const data::PersonnelDetailRow& r = window.rows().front();
        QCOMPARE(r.ADSOY, QString("ALİ VELİ"));
        QCOMPARE(r.AILEYRD, lira("1234.567"));
        QCOMPARE(r.COCYRDTOP, lira("150.75"));
        QCOMPARE(r.SENDIKA, lira("15.25"));
        QCOMPARE(app::shownText(window.grid(), 0, 6), QString("3/2"));
        QCOMPARE(app::shownText(window.grid(), 0, 23), QString("1.234,57"));

        int told = -1;
        window.onUnitChosen([&](int unit) { told = unit; });
        QVERIFY(window.chooseUnit(0));
        QCOMPARE(told, 0);
        QCOMPARE(window.periodText(), QString("EYLÜL"));
        QCOMPARE(int(window.rows().size()), 2);
        // In September only AYŞE ŞEN has a stored row; ALİ VELİ is listed without amounts.
        for (const data::PersonnelDetailRow& row : window.rows())
            QCOMPARE(row.AILEYRD, lira(row.PKAYNO == 2 ? "2469.134" : "0"));
        QVERIFY(!window.chooseUnit(kCouncil));
        window.show();
        screenshot(&window, "personnel-detail");
    }

    void exportReadBackCellByCell() {
        prepare();
        ScriptedAsker asker;
        app::TFRMPERDET window(contextOf(*place_, asker), kUnitA);
        const QString folder = place_->path("OUT");
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("PER.xlsx");
        {
            QFile old(path);  // an earlier export is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // A list of persons: the replaced file is left readable by its owner only.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        window.pathEdit()->setText(path);
        QVERIFY(window.AKTAR());
        QCOMPARE(asker.takeLast(), app::TFRMPERDET::kDone);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"PER.xlsx"});
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);

        const std::map<QString, QString> cells = readSheet(path);
        QVERIFY(!cells.empty());
        const QStringList& headings = app::registry::detailHeadings();
        QCOMPARE(headings.size(), 35);
        for (int c = 0; c < 35; ++c) QCOMPARE(cells.count(column(c) + "1"), size_t(0));
        for (int c = 0; c < 35; ++c) QCOMPARE(cells.at(column(c) + "2"), headings[c]);
        QCOMPARE(cells.at("AI2"), QString("ASLİ KADROSUNA ATANMA USULÜ \n(MÜDÜR KADROSUNDA BULUNANLAR İÇİN)"));

        const double kgt = double(QDate(1899, 12, 30).daysTo(QDate(2010, 3, 1)));
        // Expected row 3: text or number; an empty string is an empty cell.
        const QVariantList expected = {
            "ALİ VELİ", 1, "MÜHENDİS", "FEN İŞLERİ", "AĞUSTOS", 3, "3/2", "Lise", "", 1200, 80, 1500, 3000.13,
            0, 0, 0, 0, 0, 0, 0, "Evli", "Çalışmıyor", 812.0, 1234.57, 2, 1, 150.75, 200.0, 200.0, 200.0,
            200.0, "", 15.25, kgt, ""};
        QCOMPARE(expected.size(), 35);
        for (int c = 0; c < 35; ++c) {
            const QString ref = column(c) + "3";
            const QVariant& want = expected[c];
            if (want.typeId() == QMetaType::QString && want.toString().isEmpty()) {
                QVERIFY2(cells.count(ref) == 0, qPrintable(ref));
            } else if (want.typeId() == QMetaType::QString) {
                QCOMPARE(cells.at(ref), want.toString());
            } else {
                QVERIFY2(cells.count(ref) == 1, qPrintable(ref));
                bool ok = false;
                const double got = cells.at(ref).toDouble(&ok);
                QVERIFY2(ok && qAbs(got - want.toDouble()) < 1e-9,
                         qPrintable(QStringLiteral("%1: %2 instead of %3").arg(ref, cells.at(ref), want.toString())));
            }
        }
        QCOMPARE(cells.count("A4"), size_t(0));  // one person in the unit
    }

    // Stored amounts whose doubles lie just below a half kuruş (1.005 is 1.00499999999999989...):
    // the grid and the workbook both show them rounded from the four-decimal amount, a half kuruş
    // up, and agree with each other; rounding the doubles themselves gave one kuruş less.
    void amountsRoundedFromTheStoredAmount() {
        place_ = std::make_unique<Workplace>();
        prepareInstitution(*place_);
        QSqlDatabase db = place_->db();
        addPerson(db, 1, "ALİ", "VELİ", "12345678950");
        addCard(db, 1, kUnitA, 1);
        data::execSql(db,
                      "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, KAZ6, VIADE, AILEYRD, COCYRD, COCYRD1, "
                      "FAZMES, SEN1, SEN2) VALUES (1, ?, 1, '2024', 8, '1', ?, ?, ?, ?, ?, ?, ?, ?)",
                      {kUnitA, 0.285, 2.675, 1.005, 0.145, 0.0, 1234.565, 0.0025, 0.0025});
        const struct {
            int column;
            const char* shown;
            double written;
        } cases[] = {
            {12, "0,29", 0.29},        // KAZ6
            {22, "2,68", 2.68},        // VIADE
            {23, "1,01", 1.01},        // AILEYRD
            {26, "0,15", 0.15},        // COCYRD + COCYRD1
            {27, "1.234,57", 1234.57}, // FAZMES
            {32, "0,01", 0.01},        // SEN1 + SEN2: 0,0050 together
        };
        ScriptedAsker asker;
        app::TFRMPERDET window(contextOf(*place_, asker), kUnitA);
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        const QString path = place_->path("PER.xlsx");
        window.pathEdit()->setText(path);
        QVERIFY(window.AKTAR());
        const std::map<QString, QString> cells = readSheet(path);
        for (const auto& c : cases) {
            QCOMPARE(app::shownText(window.grid(), 0, c.column), QString(c.shown));
            const QString ref = column(c.column) + "3";
            QVERIFY2(cells.count(ref) == 1, qPrintable(ref));
            QCOMPARE(cells.at(ref).toDouble(), c.written);
        }
    }

    // Opened by name with the current unit; the unit chosen last goes back to the caller.
    void openedByName() {
        prepare();
        ScriptedAsker asker;
        whenModal<app::TFRMPERDET>([](app::TFRMPERDET* window) {
            QCOMPARE(window->chosenUnit(), kUnitB);
            QCOMPARE(window->periodText(), QString("EYLÜL"));
            QVERIFY(window->chooseUnit(kUnitA));
            pressKey(window, Qt::Key_Escape);
        });
        QVariantMap result;
        QVERIFY(app::openWindow(contextOf(*place_, asker),
                                {"TFRMPERDET", {{"BKOD", kUnitB}}, [&](const QVariantMap& r) { result = r; }}));
        QCOMPARE(result.value("BKOD").toInt(), kUnitA);
    }

    // Every heading can be read whole: broken into lines at spaces, the column as wide as its
    // longest line and the header as tall as its most lines; the words are the export's headings.
    void headingsReadable() {
        prepare();
        ScriptedAsker asker;
        app::TFRMPERDET window(contextOf(*place_, asker), 0);
        window.show();
        QApplication::processEvents();
        QHeaderView* header = window.grid()->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const QStringList expected = app::registry::detailHeadings();
        QCOMPARE(window.grid()->model()->columnCount(), int(expected.size()));
        for (const auto& [column, text] : std::vector<std::pair<int, QString>>{
                 {0, "ADI SOYADI"}, {15, "VEKALET YAN ÖDEME FARK (TUTAR)"}, {17, "VEKALET EK ÖDEME FARK (TUTAR)"}})
            QCOMPARE(window.grid()->model()->headerData(column, Qt::Horizontal).toString().replace('\n', ' '), text);
        int tallest = 0;
        for (int c = 0; c < window.grid()->model()->columnCount(); ++c) {
            const QString shown = window.grid()->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(shown.split('\n').join(' '), expected.at(c).simplified());
            const QStringList lines = shown.split('\n');
            tallest = std::max(tallest, int(lines.size()));
            int widest = 0;
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            QVERIFY2(header->sectionSize(c) >= widest,
                     qPrintable(QStringLiteral("\"%1\": %2 < %3").arg(shown, QString::number(header->sectionSize(c)),
                                                                      QString::number(widest))));
            QVERIFY2(lines.size() <= 3, qPrintable(shown));
        }
        QVERIFY(tallest > 1);
        QVERIFY2(header->height() >= tallest * metrics.height(),
                 qPrintable(QStringLiteral("%1 < %2 lines").arg(header->height()).arg(tallest)));
    }

    void exportToAMissingFolderFails() {
        prepare();
        ScriptedAsker asker;
        app::TFRMPERDET window(contextOf(*place_, asker), 0);
        const QString path = place_->path("YOK/PER.xlsx");
        window.pathEdit()->setText(path);
        QVERIFY(!window.AKTAR());
        QCOMPARE(asker.takeLast(), app::TFRMPERDET::kFailed);
        QVERIFY(!QFile::exists(path));
    }

    // A cell the workbook cannot hold fails the save: the earlier file stays, no work file is left
    // and the failure is not reported as a written file.
    void workbookWithAFailedCellIsNotSaved() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("PER.xlsx");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        bool failed = false;
        {
            bordro::exports::XlsxWorkbook book(path, "PERSONEL");
            book.text(0, 0, "ADI SOYADI");
            book.number(2'000'000, 0, 1);  // beyond the last row of a sheet
            try {
                book.save();
            } catch (const bordro::exports::OutputFileError& e) {
                failed = true;
                QVERIFY2(QString::fromStdString(e.what()).startsWith("Dosya yazılamadı: " + path), e.what());
            }
        }
        QVERIFY(failed);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PER.xlsx"});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }

    void exportOverADeviceIsRefused() {
        prepare();
        ScriptedAsker asker;
        app::TFRMPERDET window(contextOf(*place_, asker), 0);
        // A named pipe of the test's own: a fault writes over it, never over a system device.
        const QString pipe = place_->path("kanal");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        window.pathEdit()->setText(pipe);
        QVERIFY(!window.AKTAR());
        QCOMPARE(asker.takeLast(), app::TFRMPERDET::kFailed);
        QVERIFY(!QFileInfo(pipe).isFile());
        QVERIFY(QFileInfo::exists(pipe));
    }
};

}  // namespace

QObject* makeDetailTest() { return new DetailTest; }

#include "detail_test.moc"
