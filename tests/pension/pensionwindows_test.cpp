// The pension windows on a real database file: the contribution file window writes the same bytes
// as the writer and records the transfer, the correction window refuses a taken number, typed
// yearly records are stored, the printed sheet and notice form read back from PDF, and units are
// merged and separated.
#include "apptest.h"
#include "pensionfixture.h"

#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"
#include "data/institution.h"
#include "data/pensionpersons.h"
#include "data/sql.h"
#include "exports/pensionfile.h"
#include "reports/report.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// A database with the fixture, the pension folder in the settings, and the context a window gets.
struct Setup {
    Workplace place;
    ScriptedAsker asker;
    app::WindowContext context;

    Setup() {
        place.createDatabase();
        fillPensionFixture(place.db());
        data::UserSettings s = place.settings().load(fixtureToday(), place.path(""));
        s.EMKYOL = place.path("EMKES");
        place.settings().saveExportFolders(s);
        context.session = std::make_shared<data::Session>(place.db());
        context.asker = &asker;
        context.settings = &place.settings();
        context.today = fixtureToday();
        context.user = {QStringLiteral("TEVRA"), QStringLiteral("Deneme Kullanıcı")};
        context.run.workingYear = kFixtureYearText;
        context.run.month = kFixtureMonth;
        context.run.institution = data::readInstitution(place.db());
    }
};

// A grid's cell text, row count, selected row and typed cell, through its model.
QString cell(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}
int rowCount(const QTableView* view) { return view->model()->rowCount(); }
int selectedRow(const QTableView* view) { return view->currentIndex().isValid() ? view->currentIndex().row() : -1; }
bool rightAligned(const QTableView* view, int row, int column) {
    return (Qt::Alignment(view->model()->index(row, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight) != 0;
}
void type(QTableView* view, int row, int column, const QString& text) {
    QVERIFY(view->model()->flags(view->model()->index(row, column)) & Qt::ItemIsEditable);
    view->model()->setData(view->model()->index(row, column), text);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void screenshot(QWidget* window, const QString& name) {
    QDir().mkpath(screenshotFolder());
    window->grab().save(screenshotFolder() + "/" + name + ".png");
}

// What a window handed to the printer, kept as a PDF.
struct Printed {
    QString pdf;
    bool preview = false;
    bool withDialog = false;
    qsizetype details = 0;
    int calls = 0;
};

app::PensionReportPrinter printerInto(Printed& printed, const QString& pdf) {
    return [&printed, pdf](const reports::Report& report, bool preview, bool withDialog, QWidget*) {
        reports::writePdf(report, pdf);
        printed = {pdf, preview, withDialog, report.detailCount(), printed.calls + 1};
        return true;
    };
}

class PensionListTest : public QObject {
    Q_OBJECT
private slots:
    // The list follows the choices, "Dosya Oluştur" writes the writer's bytes to the path shown and
    // records the transfer; a failure says so and writes nothing.
    void listChoicesAndTheFile() {
        Setup s;
        data::execSql(s.place.db(), "UPDATE PTANIM SET IZL='E', UDUR='E'");
        s.context.run.institution = data::readInstitution(s.place.db());
        app::TFRMEKLIST window(s.context);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("EMEKLİ KESENEĞİ "));
        QCOMPARE(window.monthBox()->currentText(), QStringLiteral("Mart"));
        QCOMPARE(int(window.rows().size()), 2);
        QCOMPARE(cell(window.grid(), 0, 2), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(cell(window.grid(), 0, 4), QStringLiteral("10.12.15"));
        QCOMPARE(cell(window.grid(), 0, 5), QStringLiteral("06.14"));
        // Names and dates on the left, amounts on the right.
        QVERIFY(!rightAligned(window.grid(), 0, 2));
        QVERIFY(rightAligned(window.grid(), 0, 10));
        QCOMPARE(window.filePath(), s.place.path("EMKES/2024Mart_Emekli.TXT"));
        screenshot(&window, "pension_TFRMEKLIST");

        window.insuranceBox()->setCurrentIndex(1);
        QCOMPARE(int(window.rows().size()), 2);
        QCOMPARE(window.grid()->model()->columnCount(), 19);
        QCOMPARE(window.grid()->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Kes.%11"));
        QCOMPARE(window.filePath(), s.place.path("EMKES/2024Mart_5510.TXT"));
        window.kindBox()->setCurrentIndex(1);
        QCOMPARE(window.filePath(), s.place.path("EMKES/2024Mart_5510_fark.TXT"));
        QCOMPARE(int(window.rows().size()), 0);
        // An empty list is refused: no file, not even an empty one.
        window.DosyaOlustur();
        const QString empty = s.asker.takeLast();
        QVERIFY2(empty.startsWith(QStringLiteral(
                     "DİKKAT! Mart 2024 Fark bordrosunda sigorta türü 5510 S.Kanun olan kimse yok. Dosya yazılmadı.")),
                 qPrintable(empty));
        QVERIFY(!QFile::exists(window.filePath()));
        window.kindBox()->setCurrentIndex(0);

        // The folder cannot be made (a file of its name is in the way): the failure message names
        // it, and there is no file.
        {
            QFile blocker(s.place.path("EMKES"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        window.DosyaOlustur();
        const QString failure = s.asker.takeLast();
        QVERIFY2(failure.startsWith(exports::kPensionFileFailed), qPrintable(failure));
        QVERIFY2(failure.contains("klasör yok ve oluşturulamadı: " + s.place.path("EMKES")), qPrintable(failure));
        QVERIFY(!QFile::exists(window.filePath()));

        // On first use the folder is not there yet: it is made and the file written in it.
        QVERIFY(QFile::remove(s.place.path("EMKES")));
        for (int insurance : {1, 0}) {
            window.insuranceBox()->setCurrentIndex(insurance);
            window.DosyaOlustur();
            QCOMPARE(s.asker.takeLast(), exports::kPensionFileDone);
            const QStringList expected = insurance == 0 ? expectedPensionFundLines() : expectedSocialInsuranceLines();
            QCOMPARE(readAll(window.filePath()), windows1254Lines(expected));
        }
        // Two runs recorded; the failed social-insurance run is not.
        const QString rows = data::scalar(s.place.db(), "SELECT LIST(ACIK, '|') FROM IZLEM WHERE BOLUM='EK-LIST' AND TUR='Y'").toString();
        QCOMPARE(rows.count("YIL:2024 AY:3 SİGORTA TÜRÜ:5510 S.Kanun"), 1);
        QCOMPARE(rows.count("YIL:2024 AY:3 SİGORTA TÜRÜ:Emekli Sandığı"), 1);
        QCOMPARE(data::scalar(s.place.db(), "SELECT COUNT(*) FROM IZLEM WHERE USR='TEVRA'").toInt(), 2);
        QVERIFY2(s.asker.messages.isEmpty(), qPrintable(s.asker.messages.join('\n')));
    }
};

class PensionCorrectionTest : public QObject {
    Q_OBJECT
private slots:
    // "Personel Düzenle": a taken pension number is refused and the window stays; a new one is
    // stored and the list comes back on the person's row.
    void takenNumberIsRefusedNewNumberIsStored() {
        Setup s;
        app::registerAllWindows();
        QVERIFY(app::windowAvailable("TFRMEKPERDUZ"));
        app::TFRMEKLIST window(s.context);
        window.show();
        window.grid()->selectRow(1);
        bool seen = false;
        whenModal<app::TFRMEKPERDUZ>([&](app::TFRMEKPERDUZ* dialog) {
            seen = true;
            QCOMPARE(dialog->pensionNumberEdit()->text(), QStringLiteral("12 3"));
            QCOMPARE(dialog->insuranceBox()->currentText(), QStringLiteral("Emekli Sandığı"));
            screenshot(dialog, "pension_TFRMEKPERDUZ");
            dialog->pensionNumberEdit()->setText("44");
            dialog->Kayit();
            QCOMPARE(s.asker.takeLast(), QStringLiteral("DİKKAT! Bu emekli Numarası tanımlıdır"));
            QVERIFY(dialog->isVisible());
            dialog->pensionNumberEdit()->setText("12 4");
            dialog->promotionDateEdit()->setText("01.02.2020");
            dialog->Kayit();
        });
        window.PersonelDuzenle();
        QVERIFY(seen);
        QCOMPARE(data::scalar(s.place.db(), "SELECT EMSNO FROM SICIL WHERE PKAYNO=?", {kSukru}).toString(), "12 4");
        QCOMPARE(data::scalar(s.place.db(), "SELECT TCKNO FROM SICIL WHERE PKAYNO=?", {kSukru}).toString(), "22222222220");
        const int row = selectedRow(window.grid());
        QVERIFY(row >= 0);
        QCOMPARE(window.rows()[std::size_t(row)].EMSNO, QStringLiteral("12 4"));
        QCOMPARE(window.rows()[std::size_t(row)].TERTAR, QDate(2020, 2, 1));
    }
};

class PensionRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Typed records are stored for the card's unit, kind '1' and the working year; bad input is
    // refused; the yearly sheet goes through the print dialog, the single sheet without it.
    void typedRecordsAndTheSheets() {
        Setup s;
        app::TFRMEMKES window(s.context);
        Printed printed;
        window.setPrinter(printerInto(printed, s.place.path("yearly.pdf")));
        window.show();
        QCOMPARE(window.unitBox()->currentText(), QStringLiteral("FEN İŞLERİ"));
        QCOMPARE(rowCount(window.personGrid()), 5);
        QVERIFY(window.dateLabel()->text().contains("EYLÜL"));
        window.personGrid()->selectRow(1);  // Şükrü: one record (February) and the empty line
        QTableView* grid = window.recordGrid();
        QCOMPARE(rowCount(grid), 2);
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("ŞUBAT"));
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("200,00"));
        QVERIFY(rightAligned(grid, 0, 2));
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));  // the month's name

        type(grid, 1, 0, "5");
        QCOMPARE(rowCount(grid), 3);
        type(grid, 1, 2, "12,50");
        type(grid, 1, 5, "1.234,5");
        type(grid, 1, 6, "1.5");  // a point before one or two digits is the decimal point
        QSqlQuery typed = data::execSql(s.place.db(), "SELECT MEM,BORC,BKOD,TUR,YIL FROM EMKES WHERE PKAYNO=? AND AY=5", {kSukru});
        QVERIFY(typed.next());
        QCOMPARE(typed.value(0).toDouble(), 12.5);
        QCOMPARE(typed.value(1).toDouble(), 1234.5);
        QCOMPARE(data::scalar(s.place.db(), "SELECT ITAS FROM EMKES WHERE PKAYNO=? AND AY=5", {kSukru}).toDouble(), 1.5);
        QCOMPARE(typed.value(2).toInt(), kUnitWorks);
        QCOMPARE(typed.value(3).toString(), QStringLiteral("1"));
        QCOMPARE(typed.value(4).toString(), QStringLiteral("2024"));
        type(grid, 1, 3, "abc");
        QCOMPARE(s.asker.takeLast(), QStringLiteral("DİKKAT! Geçersiz sayı: \"abc\". Örnek: 1.234,56"));
        QCOMPARE(cell(grid, 1, 3), QStringLiteral("0,00"));
        type(grid, 1, 0, "13");
        QVERIFY(s.asker.takeLast().contains("Ay 1 ile 12"));
        QCOMPARE(data::scalar(s.place.db(), "SELECT COUNT(*) FROM EMKES WHERE PKAYNO=?", {kSukru}).toInt(), 2);
        // Typed in the grid's own editor: the Turkish amount field, stored when Enter is pressed.
        const QModelIndex february = grid->model()->index(0, 3);
        grid->setCurrentIndex(february);
        grid->edit(february);
        auto* editor = grid->findChild<app::AmountField*>();
        QVERIFY(editor);
        editor->setText("2.000,5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the editor's value from its event queue
        QCOMPARE(data::scalar(s.place.db(), "SELECT DEV FROM EMKES WHERE PKAYNO=? AND AY=2", {kSukru}).toDouble(), 2000.5);
        QCOMPARE(cell(grid, 0, 3), QStringLiteral("2.000,50"));
        screenshot(&window, "pension_TFRMEMKES");

        window.YillikIcmalYazdir();
        QCOMPARE(printed.calls, 1);
        QVERIFY(printed.withDialog);
        QVERIFY(printed.preview);  // ONIZ 'E'
        QCOMPARE(printed.details, qsizetype(5));
        const QString text = pdfText(printed.pdf);
        QVERIFY2(text.contains("2024 YILINA AİT ŞAHIS EMEKLİLİK KESENEKLERİ İCMAL BORDROSU"), qPrintable(text));
        QVERIFY(text.contains("Güneş"));
        QVERIFY(text.contains("1.234,50"));

        window.TekYazdir();
        QCOMPARE(printed.calls, 2);
        QVERIFY(!printed.withDialog);
        QCOMPARE(printed.details, qsizetype(1));

        window.unitBox()->setCurrentIndex(window.unitBox()->findText("İTFAİYE"));
        QCOMPARE(rowCount(window.personGrid()), 0);
        QCOMPARE(rowCount(window.recordGrid()), 0);
        QVERIFY(!window.recordGrid()->isEnabled());
        QVERIFY2(s.asker.messages.isEmpty(), qPrintable(s.asker.messages.join('\n')));
    }
};

class PensionNoticeTest : public QObject {
    Q_OBJECT
private slots:
    // The month's sums of "TÜMÜ" and of a unit; "Yazdır" prints the computed values with the total
    // in words, through the preview whatever ONIZ says.
    void sumsAndTheNoticeForm() {
        Setup s;
        data::execSql(s.place.db(), "UPDATE PTANIM SET ONIZ='H'");
        s.context.run.institution = data::readInstitution(s.place.db());
        app::registerAllWindows();
        bool seen = false;
        Printed printed;
        whenModal<app::TFRMEKIHR>([&](app::TFRMEKIHR* window) {
            seen = true;
            window->setPrinter(printerInto(printed, s.place.path("notice.pdf")));
            QCOMPARE(window->unitBox()->currentText(), QStringLiteral("TÜMÜ"));
            QCOMPARE(window->amountBoxes()[0]->text(), QStringLiteral("1.207,00"));
            QCOMPARE(window->officerNameEdit()->text(), QString());
            QCOMPARE(window->bankEdit()->text(), QStringLiteral("T.C. ZİRAAT BANKASI"));
            QCOMPARE(window->issueDateEdit()->text(), QStringLiteral("20.09.2024"));
            window->unitBox()->setCurrentIndex(window->unitBox()->findText("ZABITA"));
            QStringList boxes;
            for (QLineEdit* box : window->amountBoxes()) boxes << box->text();
            QCOMPARE(boxes, (QStringList{"1.100,00", "0,00", "19,95", "119,95", "0,00", "10,10", "1.250,00"}));
            QCOMPARE(window->officerNameEdit()->text(), QStringLiteral("Sayman Yetkili 2"));
            QCOMPARE(window->officerTitleEdit()->text(), QStringLiteral("Mali Hiz. Müdürü"));
            window->paymentDateEdit()->setText("15.03.2024");
            window->amountBoxes()[0]->setText("999,00");  // typed amounts do not reach the form
            screenshot(window, "pension_TFRMEKIHR");
            window->Yazdir();
            window->reject();
        });
        QVERIFY(app::openWindow(s.context, {"TFRMEKIHR", {}, {}}));
        QVERIFY(seen);
        QCOMPARE(printed.calls, 1);
        QVERIFY(printed.withDialog);
        QVERIFY(printed.preview);
        const QString text = pdfText(printed.pdf);
        QVERIFY2(text.contains("BinİkiyüzElli.TL"), qPrintable(text));
        QVERIFY(text.contains("1.250,00"));
        QVERIFY(text.contains("1.100,00"));
        QVERIFY(!text.contains("999"));
        QVERIFY(text.contains("15.03.2024"));
        QVERIFY(text.contains("DENEME BELEDİYESİ"));
        QVERIFY(text.contains("MART 2024"));
    }
};

class PensionRecordFillTest : public QObject {
    Q_OBJECT
private slots:
    // The month is stored but its records are empty: the notice window says so and prints zeros
    // until "Bordrodan Doldur" fills the records, after asking; then the form carries the stored
    // month's contributions and the note is gone.
    void noticeWindowNotesAndFillsEmptyRecords() {
        Setup s;
        data::execSql(s.place.db(), "DELETE FROM EMKES WHERE AY=3");
        app::TFRMEKIHR window(s.context);
        window.show();
        window.unitBox()->setCurrentIndex(window.unitBox()->findText("ZABITA"));
        QVERIFY(window.noteLabel()->isVisible());
        QVERIFY2(window.noteLabel()->text().contains("MART 2024 bordrosu kaydedilmiş"), qPrintable(window.noteLabel()->text()));
        QCOMPARE(window.formValues().sums.MEM, Currency{});
        screenshot(&window, "pension_TFRMEKIHR_note");

        // "Hayır" changes nothing.
        s.asker.answers = {false};
        window.BordrodanDoldur();
        QCOMPARE(s.asker.takeLast(), QStringLiteral("MART 2024 için kaydedilmiş bordrolardan 3 emekli kesenek kaydı "
                                                    "doldurulacak (3 yeni, 0 boş kayıt). Onaylıyor musunuz?"));
        QCOMPARE(data::scalar(s.place.db(), "SELECT COUNT(*) FROM EMKES WHERE AY=3").toInt(), 0);

        s.asker.answers = {true};
        window.findChild<QPushButton*>("BTDOLDUR")->click();
        QCOMPARE(s.asker.takeLast(), QStringLiteral("Emekli kesenek kayıtları dolduruldu: 3 kayıt."));
        QVERIFY(s.asker.takeLast().endsWith("Onaylıyor musunuz?"));
        QVERIFY(!window.noteLabel()->isVisible());
        // Ayşe's ZABITA row of March: EMKESM 234,25, EMKESD 200, HIZBOR 12,345.
        const exports::NoticeSums sums = window.formValues().sums;
        QCOMPARE(sums.MEM, Currency::fromText("234.25"));
        QCOMPARE(sums.KURUM, Currency::fromText("200"));
        QCOMPARE(sums.BORC, Currency::fromText("12.345"));
        QVERIFY(window.amountBoxes()[0]->text().startsWith("234,25"));

        // Nothing left to fill.
        window.BordrodanDoldur();
        QVERIFY(s.asker.takeLast().startsWith("Doldurulacak kayıt yok"));
        QVERIFY2(s.asker.messages.isEmpty(), qPrintable(s.asker.messages.join('\n')));
    }

    // The yearly records window: the note counts the months, a typed record that differs is kept
    // when the second question is answered "Hayır", replaced when it is answered "Evet".
    void recordsWindowAsksBeforeReplacingTypedRecords() {
        Setup s;
        app::TFRMEMKES window(s.context);
        window.show();
        // March and April are stored; April has no record, March's records were typed by hand.
        QVERIFY(window.noteLabel()->isVisible());
        QVERIFY2(window.noteLabel()->text().contains("2024 yılı bordrosu kaydedilmiş 2 ayın 2 emekli kesenek kaydı boş"),
                 qPrintable(window.noteLabel()->text()));

        s.asker.answers = {true, false};
        window.BordrodanDoldur();
        QCOMPARE(s.asker.takeLast(), QStringLiteral("Emekli kesenek kayıtları dolduruldu: 2 kayıt."));
        QCOMPARE(s.asker.takeLast(), QStringLiteral("Elle girilmiş 2 kayıt kaydedilmiş bordrodan farklı (Ayşe Yılmaz "
                                                    "FEN İŞLERİ MART, Ayşe Yılmaz ZABITA MART). Bunların yerine de "
                                                    "bordrodaki tutarlar yazılsın mı? Hayır derseniz elle girilen "
                                                    "tutarlar olduğu gibi kalır."));
        QCOMPARE(s.asker.takeLast(), QStringLiteral("2024 yılı için kaydedilmiş bordrolardan 2 emekli kesenek kaydı "
                                                    "doldurulacak (2 yeni, 0 boş kayıt). Onaylıyor musunuz?"));
        QVERIFY(!window.noteLabel()->isVisible());
        QCOMPARE(data::scalar(s.place.db(), "SELECT MEM FROM EMKES WHERE PKAYNO=1 AND BKOD=2 AND AY=3 AND TUR='1'").toDouble(),
                 1100.0);
        // Ayşe's records on the grid: April from the stored month.
        window.personGrid()->selectRow(0);
        QTableView* grid = window.recordGrid();
        bool april = false;
        for (int r = 0; r < rowCount(grid); ++r)
            if (cell(grid, r, 0) == "4") april = cell(grid, r, 2) == "777,00";
        QVERIFY(april);

        s.asker.answers = {true};  // only the question about the typed records is left
        window.BordrodanDoldur();
        QCOMPARE(s.asker.takeLast(), QStringLiteral("Emekli kesenek kayıtları dolduruldu: 2 kayıt."));
        QCOMPARE(data::scalar(s.place.db(), "SELECT MEM FROM EMKES WHERE PKAYNO=1 AND BKOD=2 AND AY=3 AND TUR='1'").toDouble(),
                 234.25);
        QVERIFY(s.asker.takeLast().startsWith("Elle girilmiş 2 kayıt"));
        QVERIFY2(s.asker.messages.isEmpty(), qPrintable(s.asker.messages.join('\n')));
    }
};

class UnitMergeTest : public QObject {
    Q_OBJECT
private slots:
    // Opened by name for a unit: units are merged into it and separated again; without a unit the
    // window does not open.
    void mergeAndSeparate() {
        Setup s;
        app::registerAllWindows();
        QVERIFY(app::windowAvailable("TFRMEKBIR"));
        QVERIFY(app::openWindow(s.context, {"TFRMEKBIR", {}, {}}));
        QVERIFY(s.asker.takeLast().contains("birim"));
        bool seen = false;
        whenModal<app::TFRMEKBIR>([&](app::TFRMEKBIR* window) {
            seen = true;
            QCOMPARE(window->unitLabel()->text(), QStringLiteral("FEN İŞLERİ"));
            QCOMPARE(rowCount(window->candidateGrid()), 2);
            QCOMPARE(rowCount(window->mergedGrid()), 0);
            window->candidateGrid()->selectRow(1);  // İTFAİYE
            window->Ekle();
            QCOMPARE(rowCount(window->mergedGrid()), 1);
            QCOMPARE(cell(window->mergedGrid(), 0, 1), QStringLiteral("İTFAİYE"));
            QCOMPARE(rowCount(window->candidateGrid()), 1);
            screenshot(window, "pension_TFRMEKBIR");
            window->Cikar();
            window->Cikar();  // nothing left to remove
            QCOMPARE(rowCount(window->mergedGrid()), 0);
            window->candidateGrid()->selectRow(0);
            window->Ekle();
            window->reject();
        });
        QVERIFY(app::openWindow(s.context, {"TFRMEKBIR", {{"BKOD", kUnitWorks}}, {}}));
        QVERIFY(seen);
        QCOMPARE(data::scalar(s.place.db(), "SELECT LIST(KURKOD1||'-'||KURKOD2) FROM EKBIR").toString(), QStringLiteral("1-2"));
        QVERIFY2(s.asker.messages.isEmpty(), qPrintable(s.asker.messages.join('\n')));
    }
};

}  // namespace

QObject* makePensionListTest() { return new PensionListTest; }
QObject* makePensionCorrectionTest() { return new PensionCorrectionTest; }
QObject* makePensionRecordsTest() { return new PensionRecordsTest; }
QObject* makePensionNoticeTest() { return new PensionNoticeTest; }
QObject* makePensionRecordFillTest() { return new PensionRecordFillTest; }
QObject* makeUnitMergeTest() { return new UnitMergeTest; }

#include "pensionwindows_test.moc"
