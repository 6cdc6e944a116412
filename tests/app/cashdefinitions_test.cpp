// The cash definitions windows on real database files: TFRMNAKTNM with a ready-made set stored by
// "Kayıt" (and kept when the question is answered No), a budget line chosen in TFRMBUTBUL by a
// double-click (and the refusals before it), a formula built in TFRMNAKHESO by double-clicks, the
// account name looked up as a code is typed, lines added and removed, the line form stored as its
// first letter, "Önceki Yıldan Getir", and "ESC-Çıkış" asking before unstored changes are dropped.
#include "apptest.h"

#include "app/cash/tfrmbutbul.h"
#include "app/cash/tfrmnakheso.h"
#include "app/cash/tfrmnaktnm.h"
#include "app/shell/rowsmodel.h"
#include "data/accounting.h"
#include "data/cashdefinitions.h"
#include "data/sql.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The year for the window context, for copying from the previous year and for reading the stored
// lines.
const QString kYear = QStringLiteral("2024");

// Double-clicks cell (row, column) of a grid as the user would.
void doubleClick(QTableView* grid, int row, int column) {
    // Uses the cell's on-screen rectangle, so the cell must be visible; the single click first
    // makes it current, as a user's first click would.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Matches the entry text exactly and returns nullptr if no entry has that text.
QAction* menuEntry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Unit 1 of the main database; beside it an accounting database with the institution 46.01.31,
// appropriation lines on (FISOH 'E'), the accounting units 03 and 07, two payees, the budget lines
// of unit 03 (two personnel lines and one that is not, and one of unit 07) and one account name.
struct Fixture {
    // Made in the constructor's order: the main database first, then the accounting file, then the
    // context that links the two.
    Workplace place;
    ScriptedAsker asker;
    app::WindowContext context;

    Fixture() {
        place.createDatabase();
        // Unit 1, which every window in these tests opens.
        data::execSql(place.db(), "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
        const QString file = place.path("DFTX2024.GDB");
        // The accounting file is created and then its tables below are emptied, so only the rows
        // written here exist.
        data::createAccountingDatabase(file, {});
        {
            data::Database a(QStringLiteral("naktnm-accounting"));
            a.open(file, {});
            const QSqlDatabase db = a.db();
            for (const char* table : {"TANIM", "BIRIM", "CARI", "GIDBUT", "EKNKOD", "HPLAN"})
                data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            // FISOH 'E' turns on the appropriation lines; this is why the "Memur Maaşı" set gives
            // 44 lines, not 40.
            data::execSql(db, "INSERT INTO TANIM (K1,K2,K3,K4,FISOH) VALUES ('46','01','31','01','E')");
            data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,YIL) VALUES ('03','YAZI İŞLERİ','2024')");
            data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,YIL) VALUES ('07','FEN İŞLERİ MÜDÜRLÜĞÜ','2024')");
            data::execSql(db, "INSERT INTO CARI (CKOD,CARI) VALUES (5,'ÖRNEK BANKASI')");
            data::execSql(db, "INSERT INTO CARI (CKOD,CARI) VALUES (6,'MAAŞ MUTEMEDİ')");
            // Every budget line has ODENEK 0 and year 2024; only KAYNO, the unit code and the
            // economic code differ where it matters.
            const char* line = "INSERT INTO GIDBUT (KAYNO,KKOD,FKOD,FTIP,EKOD,ODENEK,YIL) VALUES (?,?,?,?,?,0,'2024')";
            data::execSql(db, line, {31, "46.01.31.03", "01.3.2.00", "1", "01.1.1.01"});
            data::execSql(db, line, {32, "46.01.31.03", "01.3.2.00", "1", "02.1.1.01"});
            data::execSql(db, line, {33, "46.01.31.03", "01.3.2.00", "1", "03.2.1.01"});  // not personnel
            data::execSql(db, line, {34, "46.01.31.07", "01.3.2.00", "1", "01.1.1.01"});  // another unit
            data::execSql(db, "INSERT INTO EKNKOD (EKOD,ACIK) VALUES ('01.1.1.01','Temel Maaşlar')");
            data::execSql(db, "INSERT INTO EKNKOD (EKOD,ACIK) VALUES ('02.1.1.01','Sosyal Güvenlik Primi')");
            data::execSql(db, "INSERT INTO EKNKOD (EKOD,ACIK) VALUES ('03.2.1.01','Kırtasiye')");
            data::execSql(db, "INSERT INTO HPLAN (HKOD,ACIK,YIL) VALUES ('630.01.01.01.01','Temel Maaşlar Hesabı','2024')");
            // The file is closed before the link is pointed at it.
            a.close();
        }
        // Month 3 of kYear.
        context = windowContextOf(place.db(), asker, kYear, 3);
        context.accounting = std::make_shared<data::AccountingLink>(QStringLiteral("naktnm-link"));
        context.accounting->setTarget({file, {}, u'1'});
    }
    QSqlDatabase db() { return place.db(); }
    int count(const QString& sql) { return data::scalar(db(), sql).toInt(); }
};

class CashDefinitionsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aReadyMadeSetIsStoredByKayit() {
        Fixture f;
        app::TFRMNAKTNM window(f.context, 1, 1);
        window.show();
        // Mode 1 opens kind "1", "Maaş Bordrosu", the first entry in the kind list.
        QCOMPARE(window.windowTitle(), QStringLiteral("NAKİT TANIMLARI (Otomatik)"));
        QCOMPARE(itemsOf(window.kindList()),
                 (QStringList{"Maaş Bordrosu", "Fark Bordrosu", "Ek Ödeme", "Encümen", "Meclis", "Olağanüstü Meclis",
                              "Vekalet"}));
        QCOMPARE(window.kind(), QStringLiteral("1"));
        QCOMPARE(headersOf(window.grid()), (QStringList{"Hesap Kodu", "Kurumsal K.", "Fonksiyonel", "F.Tipi", "Ekonomik K.",
                                                        "Tür", "Dur", "Açıklama", "Hesap", "Hesap Şekli"}));
        // Payees and units are listed by name, so MAAŞ MUTEMEDİ (CKOD 6) comes before ÖRNEK
        // BANKASI (CKOD 5).
        QCOMPARE(itemsOf(window.payeeList()), (QStringList{"MAAŞ MUTEMEDİ", "ÖRNEK BANKASI"}));
        QCOMPARE(itemsOf(window.unitList()), (QStringList{"FEN İŞLERİ MÜDÜRLÜĞÜ", "YAZI İŞLERİ"}));
        QVERIFY(!window.hasChanges());

        menuEntry(window.contextMenu(), "Memur Maaşı")->trigger();
        QVERIFY(f.asker.messages.isEmpty());  // no lines yet: nothing to ask
        // The set fills only the grid; the database stays empty until "Kayıt".
        QCOMPARE(window.model().rowCount(), 44);  // 40 and the appropriation lines (FISOH 'E')
        QCOMPARE(window.reasonBox()->text(), QStringLiteral("AYLIK MEMUR MAAŞLARI"));
        // Row 29 has a formula, which the grid shows only as "X", and the line form "Toplam".
        QCOMPARE(window.model().text(29, app::TFRMNAKTNM::cHKOD), QStringLiteral("103.01"));
        QCOMPARE(window.model().text(29, app::TFRMNAKTNM::cHESAP), QStringLiteral("X"));
        QCOMPARE(window.model().text(29, app::TFRMNAKTNM::cHESAPDUR), QStringLiteral("Toplam"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMNAKTAN"), 0);  // nothing stored before "Kayıt"
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMNAKBIL"), 0);

        // setCurrentIndex does not emit activated, so the test emits it as a user's choice would;
        // index 1 is YAZI İŞLERİ, code 03.
        window.unitList()->setCurrentIndex(1);
        emit window.unitList()->activated(1);
        QCOMPARE(window.unitListCode()->text(), QStringLiteral("03"));
        // Index 1 is ÖRNEK BANKASI, which is stored as CKOD 5.
        window.payeeList()->setCurrentIndex(1);
        emit window.payeeList()->activated(1);
        QTest::keyClicks(window.titleBox(), "FEN NAKIT");
        // A successful "Kayıt" returns true and closes the window.
        QVERIFY(window.KAYIT());
        QVERIFY(!window.isVisible());

        const data::CashHeader h = data::readCashHeader(f.db(), 1, "1");
        QCOMPARE(h.SAYAD, QStringLiteral("AYLIK MEMUR MAAŞLARI"));
        QCOMPARE(h.KURAD, QStringLiteral("FEN NAKIT"));
        QCOMPARE(h.BKOD5, QStringLiteral("03"));
        QCOMPARE(h.CKOD, std::optional<int>(5));
        // Lines come back in grid order: the first is the salary account with its formula, the
        // last is 900.02.01.
        const auto lines = data::readCashLines(f.db(), 1, "1", kYear);
        QCOMPARE(lines.size(), size_t(44));
        QCOMPARE(lines[0].HKOD, QStringLiteral("630.01.01.01.01"));
        QCOMPARE(lines[0].HESAP, QStringLiteral("AYTUT+EKGOST+TABAN+KIDEM"));
        QCOMPARE(lines[43].HKOD, QStringLiteral("900.02.01"));

        // Another set over stored lines asks first; No keeps the lines and adds nothing.
        app::TFRMNAKTNM again(f.context, 1, 1);
        QCOMPARE(again.model().rowCount(), 44);
        // No answer is queued, so the question is answered No and neither the lines nor the change
        // flag move.
        menuEntry(again.contextMenu(), "Başkan")->trigger();
        QCOMPARE(f.asker.takeLast(),
                 QStringLiteral("DİKKAT! Hesap Tanımlarında Bilgi Mevcuttur.\rBu Kayıtlar Silinecek. Onaylıyormusunuz...."));
        QCOMPARE(again.model().rowCount(), 44);
        QVERIFY(!again.hasChanges());
        f.asker.answers = {true};
        menuEntry(again.contextMenu(), "Başkan")->trigger();
        // With Yes, the 44 lines are replaced by the 15 of "Başkan".
        QCOMPARE(again.model().rowCount(), 15);
        QCOMPARE(again.reasonBox()->text(), QStringLiteral("AYLIK MEMUR MAAŞLARI"));  // a reason is kept
        QVERIFY(again.KAYIT());
        // MEMNAKTAN then holds 15 rows, so the old lines were removed, not kept alongside.
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMNAKTAN"), 15);

        // Mode 8 opens the merged kind 'B'.
        app::TFRMNAKTNM merged(f.context, 8, 1);
        QCOMPARE(merged.kind(), QStringLiteral("B"));
        QCOMPARE(merged.model().rowCount(), 0);
    }

    void aBudgetLineIsChosenInTheListByADoubleClick() {
        Fixture f;
        app::TFRMNAKTNM window(f.context, 1, 1);
        window.show();
        // Adds one empty line to the grid.
        window.addButton()->click();
        QCOMPARE(window.model().rowCount(), 1);
        // Typing an account code looks its name up.
        QVERIFY(window.typeInto(0, app::TFRMNAKTNM::cHKOD, "630.01.01.01.01"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cACIK), QStringLiteral("Temel Maaşlar Hesabı"));
        // The kind column refuses "X" but takes "b" and stores it upper-cased as "B".
        QVERIFY(!window.typeInto(0, app::TFRMNAKTNM::cTUR, "X"));
        QVERIFY(window.typeInto(0, app::TFRMNAKTNM::cTUR, "b"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cTUR), QStringLiteral("B"));

        // Without an accounting unit in the header there is no list to choose from.
        doubleClick(window.grid(), 0, app::TFRMNAKTNM::cKKOD);
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Birimi Seçiniz.."));

        window.unitList()->setCurrentIndex(1);
        emit window.unitList()->activated(1);  // YAZI İŞLERİ, 03

        // "ESC-Çıkış" leaves the line as it was; the frame cannot close the list.
        bool refused = false;
        // Inside the modal list: close() must fail with the list still shown, then Escape leaves
        // it.
        whenModal<app::TFRMBUTBUL>([&](app::TFRMBUTBUL* list) {
            refused = !list->close() && list->isVisible();
            pressKey(list, Qt::Key_Escape);
        });
        doubleClick(window.grid(), 0, app::TFRMNAKTNM::cKKOD);
        QVERIFY(refused);
        // Leaving by Escape keeps BKAYNO 0 and the description typed earlier.
        QCOMPARE(window.model().row(0).line.BKAYNO, 0);
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cACIK), QStringLiteral("Temel Maaşlar Hesabı"));

        QStringList codes, listed, filtered;
        whenModal<app::TFRMBUTBUL>([&](app::TFRMBUTBUL* list) {
            QCOMPARE(list->windowTitle(), QStringLiteral("GİDER BÜTÇESİ LİSTESİ"));
            QVERIFY(list->hint()->isVisible());
            codes = itemsOf(list->economicCodes());
            for (const data::BudgetLine& l : list->lines()) listed << QString::number(l.KAYNO);
            list->economicCodes()->setCurrentIndex(2);
            emit list->economicCodes()->activated(2);
            for (const data::BudgetLine& l : list->lines()) filtered << QString::number(l.KAYNO);
            QCOMPARE(headersOf(list->grid()),
                     (QStringList{"Kurumsal Kod", "Fonksiyonel", "F.Tipi", "Ekonomik Kod", "Açıklama"}));
            doubleClick(list->grid(), 0, 3);
        });
        doubleClick(window.grid(), 0, app::TFRMNAKTNM::cKKOD);
        QCOMPARE(codes, (QStringList{"TÜMÜ", "Temel Maaşlar", "Sosyal Güvenlik Primi"}));
        QCOMPARE(listed, (QStringList{"31", "32"}));  // unit 03's personnel lines only
        QCOMPARE(filtered, QStringList{"32"});
        QCOMPARE(window.model().row(0).line.BKAYNO, 32);
        // Choosing a budget line replaces the description with its economic code's name and fills
        // its codes.
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cACIK), QStringLiteral("Sosyal Güvenlik Primi"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cKKOD), QStringLiteral("46.01.31.03"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cEKOD), QStringLiteral("02.1.1.01"));

        // The line form is stored as its first letter.
        QVERIFY(window.typeInto(0, app::TFRMNAKTNM::cHESAPDUR, "A"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cHESAPDUR), QStringLiteral("Ayrı Ayrı"));
        window.addButton()->click();
        QVERIFY(window.typeInto(1, app::TFRMNAKTNM::cHKOD, "103.01"));
        QVERIFY(window.typeInto(1, app::TFRMNAKTNM::cHESAPDUR, "T"));
        window.addButton()->click();
        QVERIFY(window.typeInto(2, app::TFRMNAKTNM::cHKOD, "999"));
        // The third line is made current, so "delete" removes it and two lines remain.
        window.grid()->setCurrentIndex(window.grid()->model()->index(2, 0));
        window.deleteButton()->click();
        QCOMPARE(window.model().rowCount(), 2);
        QVERIFY(window.KAYIT());
        const auto lines = data::readCashLines(f.db(), 1, "1", kYear);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].BKAYNO, 32);
        QCOMPARE(lines[0].HESAPDUR, QStringLiteral("A"));
        QCOMPARE(lines[0].TUR, QStringLiteral("B"));
        QCOMPARE(lines[1].HKOD, QStringLiteral("103.01"));
        QCOMPARE(lines[1].HESAPDUR, QStringLiteral("T"));

        // Shown again, the line carries its budget line's codes.
        app::TFRMNAKTNM again(f.context, 1, 1);
        QCOMPARE(again.model().text(0, app::TFRMNAKTNM::cFKOD), QStringLiteral("01.3.2.00"));
        QCOMPARE(again.model().text(0, app::TFRMNAKTNM::cFTIP), QStringLiteral("1"));
    }

    void aFormulaIsBuiltByDoubleClicks() {
        Fixture f;
        app::TFRMNAKTNM window(f.context, 1, 1);
        window.show();
        window.addButton()->click();
        QVERIFY(window.typeInto(0, app::TFRMNAKTNM::cHKOD, "103.01"));

        // The builder has no close button and lists the names in six columns; AYTUT and EKGOST are
        // the first two of row 0.
        whenModal<app::TFRMNAKHESO>([&](app::TFRMNAKHESO* builder) {
            QCOMPARE(builder->windowTitle(), QStringLiteral("NAKİT HESABI DEĞİŞKENLERİ"));
            QVERIFY(!(builder->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(builder->names()->model()->columnCount(), 6);
            QCOMPARE(app::shownText(builder->names(), 0, 0), QStringLiteral("AYTUT"));
            QCOMPARE(app::shownText(builder->names(), 0, 1), QStringLiteral("EKGOST"));
            QCOMPARE(builder->formula(), QString());
            // Each double-click appends a name, with '+' between names: "" gives "AYTUT", then
            // "AYTUT+EKGOST".
            doubleClick(builder->names(), 0, 0);
            doubleClick(builder->names(), 0, 1);
            QCOMPARE(builder->formula(), QStringLiteral("AYTUT+EKGOST"));
            // Typed text is appended after the picked names.
            QTest::keyClicks(builder->formulaBox(), "-GIRIS");
            // Saving writes the formula to the line; the grid shows "X" and the box below shows
            // the whole formula.
            builder->saveButton()->click();
        });
        doubleClick(window.grid(), 0, app::TFRMNAKTNM::cHESAP);
        QCOMPARE(window.model().row(0).line.HESAP, QStringLiteral("AYTUT+EKGOST-GIRIS"));
        QCOMPARE(window.model().text(0, app::TFRMNAKTNM::cHESAP), QStringLiteral("X"));
        QCOMPARE(window.formulaBox()->toPlainText(), QStringLiteral("AYTUT+EKGOST-GIRIS"));

        // "İptal" keeps the formula.
        whenModal<app::TFRMNAKHESO>([&](app::TFRMNAKHESO* builder) {
            QCOMPARE(builder->formula(), QStringLiteral("AYTUT+EKGOST-GIRIS"));
            // The name added here is dropped by "İptal".
            doubleClick(builder->names(), 0, 2);
            builder->cancelButton()->click();
        });
        doubleClick(window.grid(), 0, app::TFRMNAKTNM::cHESAP);
        QCOMPARE(window.model().row(0).line.HESAP, QStringLiteral("AYTUT+EKGOST-GIRIS"));
    }

    void escAsksBeforeDroppingChangesAndPreviousYearCopies() {
        Fixture f;
        // Two lines of the previous year, 2023, for unit 1 and kind "1", to be copied later.
        data::execSql(f.db(), "INSERT INTO MEMNAKTAN (HARNO,BKOD,NAKTUR,YIL,HKOD,TUR,HESAP) VALUES (1,1,'1','2023','103.01','A','MAAS')");
        data::execSql(f.db(), "INSERT INTO MEMNAKTAN (HARNO,BKOD,NAKTUR,YIL,HKOD,TUR,HESAP) VALUES (2,1,'1','2023','360.03.01','A','DAMVER')");
        // The generator is moved past the HARNO values 1 and 2 above, so copied lines get new
        // keys.
        data::execSql(f.db(), "SET GENERATOR GEN_HARNO TO 2");
        {
            app::TFRMNAKTNM window(f.context, 1, 1);
            window.show();
            // Without changes, "ESC-Çıkış" closes at once.
            window.exitButton()->click();
            QVERIFY(f.asker.messages.isEmpty());
            QVERIFY(!window.isVisible());
        }
        app::TFRMNAKTNM window(f.context, 1, 1);
        window.show();
        // Typing into the reason box is enough to count as an unstored change.
        QTest::keyClicks(window.reasonBox(), "MART");
        QVERIFY(window.hasChanges());
        window.exitButton()->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Kaydedilmemiş Değişiklikler Silinecektir. Onaylıyormusunuz...."));
        QVERIFY(window.isVisible());  // No: the window stays with the change
        QCOMPARE(window.reasonBox()->text(), QStringLiteral("MART"));

        // Choosing another kind asks the same; No stays on the kind.
        window.kindList()->setCurrentIndex(1);
        emit window.kindList()->activated(1);
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Kaydedilmemiş Değişiklikler Silinecektir. Onaylıyormusunuz...."));
        QCOMPARE(window.kind(), QStringLiteral("1"));
        QCOMPARE(window.kindList()->currentIndex(), 0);

        // "Önceki Yıldan Getir" copies the 2023 lines at once, after its question.
        f.asker.answers = {true};
        menuEntry(window.contextMenu(), "Önceki Yıldan Getir")->trigger();
        QCOMPARE(f.asker.messages, (QStringList{"DİKKAT! Mevcut Tanımlar Silinecektir.\rOnaylıyormusunuz....", "Tamam"}));
        QCOMPARE(window.model().rowCount(), 2);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL='2024'"), 2);

        // Yes drops the header change: nothing of it is stored.
        f.asker.messages.clear();
        f.asker.answers = {true};
        // Yes drops the header change; the copied lines remain, but no MEMNAKBIL header row
        // exists.
        pressKey(&window, Qt::Key_Escape);
        QCOMPARE(f.asker.messages, QStringList{"DİKKAT! Kaydedilmemiş Değişiklikler Silinecektir. Onaylıyormusunuz...."});
        QVERIFY(!window.isVisible());
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMNAKBIL"), 0);
    }
};

}  // namespace

// Returns a fresh test object on each call.
QObject* makeCashDefinitionsWindowTest() { return new CashDefinitionsWindowTest; }

#include "cashdefinitions_test.moc"
