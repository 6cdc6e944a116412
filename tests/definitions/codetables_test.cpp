// Titles, deduction kinds, earnings kinds (with their editor and the flat raise), unions and
// private-pension firms on a real database: new keys, the fixed slot counts, the codes the lists
// store, names kept as typed, the sibling program's unions left alone.
#include "support.h"

#include "app/definitions/codetables.h"
#include "app/definitions/indicators.h"
#include "app/definitions/recordmodel.h"
#include "app/definitions/units.h"
#include "data/definitions.h"
#include "data/sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace bordro;
using namespace bordro::testing;

namespace {

// A short wrapper over data::scalar, so that each check fits on one line.
QVariant value(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) { return data::scalar(db, sql, binds); }

void edit(app::RecordModel* model, int row, const QString& column, const QVariant& v) {
    // The value is written through setData with EditRole, as an editing grid does. QVERIFY only
    // returns from this helper, so the calling test goes on after the failure is recorded.
    QVERIFY(model->setData(model->index(row, model->columnIndex(column)), v, Qt::EditRole));
}

void choose(QComboBox* list, int index) {
    // setCurrentIndex does not emit activated, so the signal is emitted by hand. This makes the
    // slots that react to a user's choice run.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Each slot builds its own Workplace with a new database, plus a ScriptedAsker whose messages and
// answers the checks read and set.
class CodeTablesTest : public QObject {
    Q_OBJECT
private slots:
    void titlesAndDeductionKindsGetTheNextKeyAndAtMostFiveKindsExist() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMBIRKES window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("DİĞER TANIMLAR"));

        window.addTitle();
        // The title has a quote in it, and YOP is typed with a decimal comma, to check how both
        // are stored.
        edit(window.titles(), 0, "UNVAN", "Şef 'Yrd.'");
        edit(window.titles(), 0, "YOP", "1500,5");
        window.addTitle();  // left empty: dropped, not stored
        QVERIFY(window.postAll());
        // The concatenation shows key 1, the name with its quote kept, and the typed "1500,5"
        // stored as 1500.5, printed with the column's scale.
        QCOMPARE(value(place.db(), "SELECT UKOD || '|' || UNVAN || '|' || YOP FROM UNTAN").toString(), QStringLiteral("1|Şef 'Yrd.'|1500.500000000000"));
        QCOMPARE(window.titles()->rowCount(), 1);

        // Six adds are made but only five rows are named. The sixth add is refused, so no sixth
        // row exists to edit.
        for (int i = 0; i < 6; ++i) {
            window.addDeduction();
            if (i < 5) edit(window.deductions(), i, "KESADI", QStringLiteral("Kesinti %1").arg(i + 1));
        }
        QCOMPARE(window.deductions()->rowCount(), 5);  // the sixth was refused
        edit(window.deductions(), 4, "AKTIF", "P");
        QVERIFY(window.postAll());
        // Keys run from 1 to 5 in the order of adding. Only the fifth has AKTIF set to 'P'; the
        // others keep 'A'.
        QCOMPARE(value(place.db(), "SELECT LIST(HARNO || AKTIF, ',') FROM (SELECT * FROM MEMKES ORDER BY HARNO)").toString(),
                 QStringLiteral("1A,2A,3A,4A,5P"));
        QCOMPARE(window.deductions()->displayText(4, 3), QStringLiteral("Pasif"));
        QVERIFY(asker.messages.isEmpty());
    }

    void theTenEarningsKindsAreCreatedOnFirstUseAndAddedUpToTen() {
        Workplace place;
        place.createDatabase();
        // KAZ3 is paid in 2024 and KAZ4 only in 2023. These two rows drive the used marker checked
        // below.
        data::execSql(place.db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR, KAZ3) VALUES (1, 1, '2024', 5, '1', 10)");
        data::execSql(place.db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR, KAZ4) VALUES (1, 1, '2023', 5, '1', 10)");
        ScriptedAsker asker;
        app::TFRMBIRKES window(definitionsContext(place, asker));
        QCOMPARE(window.earnings()->rowCount(), 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(window.earnings()->record(i).value("ADI").toString(), QStringLiteral("%1. Hesap Adı").arg(i + 1));
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM MEMHESTUR WHERE KOD='G' AND DUR='Y' AND TUR='D' AND BKOD=1").toInt(), 10);
        // The used marker is read from the model's last column.
        const int used = window.earnings()->columnCount() - 1;
        // Row 2 is the third kind, which matches KAZ3. Row 3 is the fourth kind, which matches
        // KAZ4.
        QCOMPARE(window.earnings()->displayText(2, used), QStringLiteral("*"));  // paid in the working year
        QCOMPARE(window.earnings()->displayText(3, used), QString());           // only the year before
        // With all ten kinds present, EKLE adds nothing. After HNO 10 is deleted, EKLE fills that
        // slot again, with the name "Hesap Adı" and no number prefix.
        window.EKLE();
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM MEMHESTUR").toInt(), 10);
        data::execSql(place.db(), "DELETE FROM MEMHESTUR WHERE HNO=10");
        window.EKLE();
        QCOMPARE(value(place.db(), "SELECT ADI FROM MEMHESTUR WHERE HNO=10").toString(), QStringLiteral("Hesap Adı"));
    }

    void theKindEditorStoresCodesAndClearsWhatTheTypeDoesNotUse() {
        Workplace place;
        place.createDatabase();
        // Kind 1 has type 'P', with a base code, an amount and a GV code 'X' that the list does
        // not hold. Kind 2 has type 'S' with an amount.
        data::execSql(place.db(), "INSERT INTO MEMHESTUR (HNO, BKOD, ADI, TUR, SEK, TUTAR, GV) VALUES (1, 1, 'Puanlı', 'P', '2', 500, 'X')");
        data::execSql(place.db(), "INSERT INTO MEMHESTUR (HNO, BKOD, ADI, TUR, TUTAR) VALUES (2, 1, 'Sabit', 'S', 750)");
        ScriptedAsker asker;
        const data::Session session(place.db());
        {
            app::TFRMHTURG editor(session, asker, 1);
            editor.show();
            QCOMPARE(editor.windowTitle(), QStringLiteral("BİLGİ GİRİŞİ"));
            // The type decides which fields are shown. 'P' shows the base list and hides the
            // amount; 'S' does the reverse.
            QVERIFY(editor.baseShown());
            QVERIFY(!editor.amountShown());
            QCOMPARE(editor.list("SEK")->currentText(), QStringLiteral("2-E.Y.M.M"));
            QCOMPARE(editor.list("GV")->currentIndex(), -1);  // an unknown code shows no item
            editor.KAYIT();                                    // saved untouched: the base stays
        }
        // SEK survives the unchanged save.
        QCOMPARE(value(place.db(), "SELECT SEK FROM MEMHESTUR WHERE HNO=1").toString(), QStringLiteral("2"));
        QVERIFY(value(place.db(), "SELECT TUTAR FROM MEMHESTUR WHERE HNO=1").isNull());  // not "Sabit": no amount
        {
            app::TFRMHTURG editor(session, asker, 2);
            editor.show();
            QVERIFY(editor.amountShown());
            QVERIFY(!editor.baseShown());
            // Switching kind 2 to the third type shows the base and hides the amount, with no base
            // chosen. The save then stores SEK as NULL (shown by COALESCE as '-'), DV as 'E' from
            // list item 0, and the name with its quotes kept.
            choose(editor.list("TUR"), 2);  // "Puan"
            QVERIFY(editor.baseShown());
            QVERIFY(!editor.amountShown());
            QCOMPARE(editor.list("SEK")->currentIndex(), -1);
            choose(editor.list("DV"), 0);
            editor.nameEdit()->setText("Ödül 'A'");
            editor.KAYIT();
        }
        QCOMPARE(value(place.db(), "SELECT ADI || '|' || TUR || '|' || COALESCE(SEK, '-') || '|' || DV FROM MEMHESTUR WHERE HNO=2").toString(),
                 QStringLiteral("Ödül 'A'|P|-|E"));
        {
            app::TFRMHTURG editor(session, asker, 2);
            // The type is changed and then the editor is rejected. TUR staying 'P' shows that
            // nothing was written.
            choose(editor.list("TUR"), 1);  // "Değişken", then "İptal": nothing stored
            editor.reject();
        }
        QCOMPARE(value(place.db(), "SELECT TUR FROM MEMHESTUR WHERE HNO=2").toString(), QStringLiteral("P"));
    }

    void theFlatRaiseIsRefusedOutsideItsRulesAndThenGivenToEveryCard() {
        Workplace place;
        place.createDatabase();
        // Of the two cards, one has KAZS4 'H' and one has it NULL. After the raise both must read
        // 'E'.
        data::execSql(place.db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, KAZS4) VALUES (1, 1, 1, 'H')");
        data::execSql(place.db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (2, 2, 2)");
        ScriptedAsker asker;
        app::WindowContext context = definitionsContext(place, asker);
        context.run.workingYear = "2023";
        context.run.month = 9;
        context.run.userNo = 2;
        // Each call opens a fresh window on the context as it is at that moment, selects the row
        // in the earnings grid, runs SEYYANEN and returns the asker's last message.
        auto runOn = [&](const app::WindowContext& c, int row) {
            app::TFRMBIRKES window(c);
            window.earningsGrid()->setCurrentIndex(window.earnings()->index(row, 0));
            window.SEYYANEN();
            return asker.takeLast();
        };
        // The checks are tried in order: user number 2 is refused first, then month 6, then row 2,
        // whose kind is paid in 2023 month 8. Only row 3 reaches the question.
        QCOMPARE(runOn(context, 3), QStringLiteral("İşlem Yetkiniz Yoktur."));
        context.run.userNo = 1;
        context.run.month = 6;
        QCOMPARE(runOn(context, 3), QStringLiteral("Maaş Dönemi Geçersiz."));
        context.run.month = 9;
        data::execSql(place.db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, YIL, AY, TUR, KAZ3) VALUES (1, 1, '2023', 8, '1', 10)");
        QCOMPARE(runOn(context, 2), QStringLiteral("DİKKAT! Bu Hesap Kullanılmıştır."));
        QCOMPARE(runOn(context, 3), QStringLiteral("DİKKAT! Bu kayıt Seyyanen olarak değiştirilecektir\rOnaylıyormusuznu ?"));
        // After the question is asked without a yes answer, the kind still has its old name, so
        // nothing was stored.
        QCOMPARE(value(place.db(), "SELECT ADI FROM MEMHESTUR WHERE HNO=4").toString(), QStringLiteral("4. Hesap Adı"));
        // A queued yes lets the raise go through. The kind gets the fixed name, codes and amount,
        // and every card is switched on, including the one that had 'H'.
        asker.answers = {true};
        runOn(context, 3);
        QCOMPARE(value(place.db(), "SELECT ADI || '|' || DUR || GV || DV || EMK || IND || TUR || BRUTNET || '|' || TUTAR FROM MEMHESTUR WHERE HNO=4")
                     .toString(),
                 QStringLiteral("Seyyanen Zam|VHEHHSB|8138.890000000000"));
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE KAZS4='E'").toInt(), 2);
        // Once the raise exists, another row is refused with a different message.
        QCOMPARE(runOn(context, 5), QStringLiteral("Bu Hesap Önceden Oluşturulmuş."));
    }

    void unionsAreKeptAsThisProgramsRowsWithCodesUniqueOverBothPrograms() {
        Workplace place;
        place.createDatabase();
        // Rows of type 'M' and 'I' share the SENDIKA table. The window lists only the 'M' row.
        data::execSql(place.db(), "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR, HESAP) VALUES (1, 'M', 'Memur-Sen', 1.5, 'D', 'A')");
        data::execSql(place.db(), "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, HTUR) VALUES (5, 'I', 'İşçi Sendikası', 'T')");
        ScriptedAsker asker;
        app::TFRMSEN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("SENDİKA TANIMLARI"));
        QCOMPARE(window.model()->rowCount(), 1);
        QVERIFY(!window.cancelButton()->isVisible());
        // The percent-of-base code the payroll computes shows as "Taban Aylığından".
        QCOMPARE(window.baseList()->currentText(), QStringLiteral("Taban Aylığından"));

        // The first EKLE enters add mode. The button reads "Kaydet", cancel shows and the grid is
        // disabled. A second EKLE with no name is refused with a message and stays in add mode.
        window.EKLE();
        QCOMPARE(window.addButton()->text(), QStringLiteral("Kaydet"));
        QVERIFY(window.cancelButton()->isVisible());
        QVERIFY(!window.grid()->isEnabled());
        window.EKLE();
        QCOMPARE(asker.takeLast(), QStringLiteral("Sendika Adını Giriniz"));
        window.field("SENDIKA")->setText("Eğitim-İş \"Şube\" 'A'");
        // The rate is typed with a decimal comma and must be stored as 0.5. The list choices at
        // index 1 are stored as 'T' and 'P'.
        window.field("ORN")->setText("0,5");
        choose(window.baseList(), 1);
        choose(window.activeList(), 1);
        window.EKLE();
        QCOMPARE(window.addButton()->text(), QStringLiteral("Ekle"));
        // The new key is 6, one above the highest existing key 5, which belongs to the 'I' row.
        // Keys are therefore unique across both types.
        QCOMPARE(value(place.db(), "SELECT SENKOD || '|' || TUR || '|' || SENDIKA || '|' || ORN || '|' || HTUR || '|' || HESAP "
                                   "FROM SENDIKA WHERE SENKOD=6")
                     .toString(),
                 QStringLiteral("6|M|Eğitim-İş \"Şube\" 'A'|0.5000000000000000|T|P"));
        QCOMPARE(window.model()->displayText(1, 4), QStringLiteral("Pasif"));

        // Changing the first union in place is stored when another one is chosen; "İptal" drops a new row.
        window.selectRow(0);
        window.field("ADRES")->setText("Ankara");
        // setText does not emit textEdited, so the signal is emitted by hand to mark the row as
        // changed.
        emit window.field("ADRES")->textEdited("Ankara");
        window.selectRow(1);
        QCOMPARE(value(place.db(), "SELECT ADRES FROM SENDIKA WHERE SENKOD=1").toString(), QStringLiteral("Ankara"));
        // EKLE followed by IPTAL drops the unsaved row. After reject the table holds the two 'M'
        // rows plus the untouched 'I' row.
        window.EKLE();
        window.IPTAL();
        QCOMPARE(window.model()->rowCount(), 2);
        window.reject();
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM SENDIKA").toInt(), 3);
        QCOMPARE(value(place.db(), "SELECT SENDIKA FROM SENDIKA WHERE SENKOD=5 AND TUR='I'").toString(), QStringLiteral("İşçi Sendikası"));
        QVERIFY(asker.messages.isEmpty());
    }

    void pensionFirmsAreEditedInPlaceAndStoredOnLeaving() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMBESFIRMA window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("B.E.S FİRMALAR"));
        window.grid()->setFocus();
        // The Insert key on the focused grid adds a row, just as addFirm does.
        QTest::keyClick(window.grid(), Qt::Key_Insert);
        QCOMPARE(window.model()->rowCount(), 1);
        edit(window.model(), 0, "FIRMA", "Anadolu Hayat Emeklilik A.Ş.");
        edit(window.model(), 0, "HKOD", "360.01");
        window.addFirm();  // left empty: dropped
        // Leaving the window stores the edited row under key 1 and drops the empty one, so the
        // count is 1.
        window.reject();
        QCOMPARE(value(place.db(), "SELECT FKOD || '|' || FIRMA || '|' || HKOD FROM BESFIRMA").toString(),
                 QStringLiteral("1|Anadolu Hayat Emeklilik A.Ş.|360.01"));
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM BESFIRMA").toInt(), 1);
    }

    // A window opened after a definitions window stored a code table sees the new row through the
    // session's code lists, although the lists were read (and kept) before the store.
    void aWindowOpenedAfterAStoreSeesTheNewRowThroughTheCodeLists() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        const app::WindowContext context = definitionsContext(place, asker);
        const data::Session& session = *context.session;
        // Checks whether any item of a list has the given text in the given member, read through
        // the pointer to member.
        auto holds = [](const auto& list, auto member, const QString& text) {
            return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.*member == text; });
        };
        struct Case {
            const char* table;
            std::function<void()> store;
            std::function<bool(const data::CodeLists&)> sees;
        };
        const Case cases[] = {
            {"UNTAN",
             [&] {
                 app::TFRMBIRKES window(context);
                 window.addTitle();
                 edit(window.titles(), 0, "UNVAN", "Zabıta Amiri");
                 QVERIFY(window.postAll());
             },
             [&](const data::CodeLists& l) { return holds(l.titles(), &data::TitleCode::UNVAN, "Zabıta Amiri"); }},
            {"MEMKES",
             [&] {
                 app::TFRMBIRKES window(context);
                 window.addDeduction();
                 edit(window.deductions(), 0, "KESADI", "Kooperatif");
                 QVERIFY(window.postAll());
             },
             [&](const data::CodeLists& l) { return holds(l.deductionKinds(), &data::DeductionKindCode::KESADI, "Kooperatif"); }},
            {"MEMHESTUR",
             [&] {
                 app::TFRMBIRKES window(context);
                 // The editor's actions are set up before editEarnings(0) opens it as a modal
                 // dialog. The callback names the kind and saves it.
                 whenModal<app::TFRMHTURG>([](app::TFRMHTURG* editor) {
                     editor->nameEdit()->setText("Nöbet Ücreti");
                     editor->KAYIT();
                 });
                 window.editEarnings(0);
             },
             [&](const data::CodeLists& l) { return holds(l.earningKinds(), &data::EarningKindCode::ADI, "Nöbet Ücreti"); }},
            {"SENDIKA",
             [&] {
                 app::TFRMSEN window(context);
                 window.EKLE();
                 window.field("SENDIKA")->setText("Tüm Bel-Sen");
                 window.EKLE();
             },
             [&](const data::CodeLists& l) { return holds(l.unions(), &data::UnionCode::SENDIKA, "Tüm Bel-Sen"); }},
            {"BESFIRMA",
             [&] {
                 app::TFRMBESFIRMA window(context);
                 window.addFirm();
                 edit(window.model(), 0, "FIRMA", "Anadolu Hayat");
                 window.reject();
             },
             [&](const data::CodeLists& l) { return holds(l.pensionFirms(), &data::PensionFirmCode::FIRMA, "Anadolu Hayat"); }},
            {"BIRIM",
             [&] {
                 app::TFRMKURTAN window(context);
                 window.EKLE();
                 window.field("BIRIM")->setText("Zabıta Müdürlüğü");
                 window.EKLE();
             },
             [&](const data::CodeLists& l) { return holds(l.units(), &data::UnitCode::BIRIM, "Zabıta Müdürlüğü"); }},
        };
        // The cases run in order on the same database and session. Each check before a store also
        // proves that the earlier stores did not already bring in this row.
        for (const Case& c : cases) {
            QVERIFY2(!c.sees(session.codeLists()), c.table);  // read now, before the store
            c.store();
            QVERIFY2(c.sees(session.codeLists()), c.table);
        }
        QVERIFY(asker.messages.isEmpty());

        // A window listing units from the code lists shows the new unit.
        app::TFRMGOSTAN indicators(context);
        QVERIFY(indicators.unitList()->findText("Zabıta Müdürlüğü") >= 0);
    }

    void screenshots() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR, HESAP) VALUES (1, 'M', 'Memur-Sen', 1.5, 'D', 'A')");
        ScriptedAsker asker;
        // The folder is created before saving, since QPixmap::save does not create missing
        // folders.
        QDir().mkpath(screenshotFolder());
        app::TFRMBIRKES kinds(definitionsContext(place, asker));
        kinds.show();
        // The third tab is shown before the window is grabbed.
        kinds.tabs()->setCurrentIndex(2);
        QVERIFY(kinds.grab().save(screenshotFolder() + "/tfrmbirkes.png"));
        app::TFRMSEN unions(definitionsContext(place, asker));
        unions.show();
        QVERIFY(unions.grab().save(screenshotFolder() + "/tfrmsen.png"));
    }
};

}  // namespace

// Returns a new test object with no parent; the caller takes ownership of it.
QObject* makeCodeTablesTest() { return new CodeTablesTest; }

#include "codetables_test.moc"
