// Promotions: the due check of the pay period and its question, the paid-difference check and its
// clearing, the promotion window's lists, a new grade with its questions and the seniority limit,
// and the promotion dates typed in their grid.
#include "recordstest.h"

#include "app/records/monthchecks.h"
#include "app/records/tfrmterfi.h"
#include "data/promotions.h"

#include <QComboBox>
#include <QSqlRecord>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The questions of the month's opening checks, as the officer reads them.
const QString kPromotionsDue =
    QStringLiteral("DİKKAT! Bu ay için yapılması gereken terfiler bulunmaktadır.\rŞimdi yapmak istermisiniz.");
const QString kPaidDifferences =
    QStringLiteral("DİKKAT! Geçen ay yapılmış artışların güncellenmesi gerekmektedir.\rŞimdi Yapmak istermisiniz.");

const int kUnit = 1;  // persons 1, 4, 7 of the sample

void setCard(QSqlDatabase db, int PKAYNO, const QString& assignments, const QVariantList& values) {
    data::execSql(db, "UPDATE MEMBORBIL SET " + assignments + " WHERE PKAYNO=:PK AND BKOD=:BK",
                  values + QVariantList{PKAYNO, kUnit});
}

// Last month's archived monthly row of a card (August 2024 for the test's September).
void archive(QSqlDatabase db, int PKAYNO, int DER, int KAD, int GOS, int TFA, int GF, int KIDART) {
    data::execSql(db,
                  "INSERT INTO MEMARSIV (PKAYNO, BKOD, PKOD, YIL, AY, TUR, DER, KAD, GOS, EGOS, KIDEM, TFA, GF, KIDART) "
                  "VALUES (:PK, :BK, :PD, '2024', 8, '1', :DR, :KD, :GS, 0, 10, :TF, :GF, :KA)",
                  {PKAYNO, kUnit, PKAYNO, DER, KAD, GOS, TFA, GF, KIDART});
}

QVariantList cardValues(QSqlDatabase db, int PKAYNO, const QString& columns) {
    QSqlQuery q = data::execSql(db, "SELECT " + columns + " FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK",
                                {PKAYNO, kUnit});
    QVariantList values;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) values << (q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toInt()));
    return values;
}

class PromotionsTest : public QObject {
    Q_OBJECT
private slots:
    // The pay period runs from the 15th to the 14th of the next month (to 14 January in
    // December); last month of January is December of the year before.
    void periods() {
        QCOMPARE(data::payPeriod(3, 2024).start, QDate(2024, 3, 15));
        QCOMPARE(data::payPeriod(3, 2024).end, QDate(2024, 4, 14));
        QCOMPARE(data::payPeriod(12, 2024).end, QDate(2025, 1, 14));
        QCOMPARE(data::lastMonthOf(1, 2024).year, 2023);
        QCOMPARE(data::lastMonthOf(1, 2024).month, 12);
        QCOMPARE(data::lastMonthOf(9, 2024).month, 8);
    }

    // A card due on 20 September counts in September (one question, Yes opens the promotion window
    // listing it) but a card already carrying a difference and a card due in October do not; with
    // "No" nothing opens.
    void dueCheckAndThePromotionWindow() {
        Workplace place;
        fillRecordsSample(place, 9);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET TERTAR=NULL, GF=NULL, TFA=NULL, KIDART=NULL");
        data::execSql(db, "UPDATE PTANIM SET FORM='E'");
        setCard(db, 1, "TERTAR=:TT", {QDate(2024, 9, 20)});
        setCard(db, 4, "TERTAR=:TT, GF=:GF, TFA=1", {QDate(2024, 9, 25), 40});
        setCard(db, 7, "TERTAR=:TT", {QDate(2024, 10, 20)});
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        QCOMPARE(data::countDuePromotions(db, kUnit, data::payPeriod(9, 2024)), 1);
        QCOMPARE(data::countDuePromotions(db, kUnit, data::payPeriod(10, 2024)), 1);  // 20 Oct only

        asker.answers = {false};
        QCOMPARE(app::TERKONTROL(context, kUnit), 0);
        QCOMPARE(asker.takeLast(), kPromotionsDue);

        // The opening check of the personnel window: Yes opens TFRMTERFI on the due cards.
        asker.answers = {true};
        QStringList listed;
        whenModal<app::TFRMTERFI>([&](app::TFRMTERFI* window) {
            for (const app::TFRMTERFI::Row& r : window->rows()) listed << QString::number(r.PKAYNO);
            shoot(window, "records_tfrmterfi");
            window->accept();
        });
        app::runPromotionChecks(context, kUnit);
        QCOMPARE(listed, (QStringList{"1", "4"}));  // the list shows every due card
        QVERIFY(asker.messages.contains(kPromotionsDue));
        QVERIFY(!asker.messages.contains(kPaidDifferences));  // nothing archived last month

        // With "Terfi Tarihlerini Uyar" off the opening windows ask nothing.
        asker.messages.clear();
        app::WindowContext off = context;
        off.run.institution.FORM = "H";
        app::runPromotionChecks(off, kUnit);
        QVERIFY(asker.messages.isEmpty());
    }

    // Last month's paid difference still on the card is counted, asked about and cleared (with the
    // extra-indicator difference); a card whose difference differs from the archived one stays.
    void paidDifferencesAreCleared() {
        Workplace place;
        fillRecordsSample(place, 9);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET GF=NULL, TFA=NULL, KIDART=NULL, EKGF=NULL");
        setCard(db, 1, "TFA=1, GF=:GF, EKGF=:EK", {35, 10});
        archive(db, 1, 5, 2, 1000, 1, 35, 0);
        setCard(db, 4, "TFA=2, GF=:GF, KIDART=:KA", {50, 20});  // a new promotion, not the archived one
        archive(db, 4, 5, 2, 1000, 1, 35, 0);
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        QCOMPARE(data::countPaidDifferences(db, data::lastMonthOf(9, 2024)), 1);
        {
            // The promotion window's lower list shows the card with the archived difference.
            app::TFRMTERFI window(context, kUnit);
            QCOMPARE(window.lower()->model()->rowCount(), 1);
            QCOMPARE(cellText(window.lower(), 0, 0),
                     data::scalar(db, "SELECT ADI||' '||SOYADI FROM SICIL WHERE PKAYNO=1").toString().trimmed());
            QCOMPARE(cellText(window.lower(), 0, 4), QStringLiteral("5/2"));
            QCOMPARE(cellText(window.lower(), 0, 8), QStringLiteral("35"));
            QVERIFY(asker.messages.isEmpty());
        }
        asker.answers = {true};
        QCOMPARE(app::ARTISKONTROL(context), 1);
        QCOMPARE(asker.takeLast(), kPaidDifferences);
        app::ARTISSIL(context);
        QCOMPARE(asker.takeLast(), QStringLiteral("Günelleme işlemi tamamlandı."));
        QCOMPARE(cardValues(db, 1, "TFA, GF, EKGF, KIDART"), (QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}));
        QCOMPARE(cardValues(db, 4, "TFA, GF, KIDART"), (QVariantList{2, 50, 20}));
        QCOMPARE(app::ARTISKONTROL(context), 0);
    }

    // A new grade sets the step, the indicator difference against last month, TFA 1 and one more
    // year of seniority (never beyond 25); lowering the step asks first and "No" leaves the card;
    // a row already promoted is refused; undoing restores last month's grade.
    void newGradeAndUndo() {
        Workplace place;
        fillRecordsSample(place, 9);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET GF=NULL, TFA=NULL, KIDART=NULL, EKGF=NULL, SNFKOD=NULL");
        setCard(db, 1, "DER=5, KAD=2, GOS=1000, EGOS=0, KIDEM=25, TERTAR=:TT", {QDate(2024, 9, 20)});
        archive(db, 1, 5, 2, 1000, 0, 0, 0);
        ScriptedAsker asker;
        app::WindowContext context = recordsContext(place, asker);
        context.run.institution.FORM = "E";
        app::TFRMTERFI window(context, kUnit);
        QVERIFY(window.selectCard(1));
        // Seniority, grades and indicators stand right; the name left.
        const QAbstractItemModel* upper = window.upper()->model();
        QVERIFY(upper->rowCount() > 0);
        for (int c : {3, 4, 5, 6, 9})
            QCOMPARE(upper->index(0, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!(upper->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight));

        asker.answers = {false};
        window.applyNewGrade(5, 1, 980);  // a lower step of the same grade
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Kademe Düşürme işlemi, Onaylıyormusunuz?"));
        QCOMPARE(cardValues(db, 1, "DER, KAD, GOS, TFA"), (QVariantList{5, 2, 1000, QVariant()}));

        window.applyNewGrade(5, 3, 1020);
        QCOMPARE(cardValues(db, 1, "DER, KAD, GOS, TFA, GF, KIDEM, MDER, MKAD, MGOS"),
                 (QVariantList{5, 3, 1020, 1, 20, 25, 5, 3, 1020}));
        QVERIFY(window.selectCard(1));
        QVERIFY(window.rows().front().promoted());
        window.applyNewGrade(5, 4, 1040);
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Artış işlemi zaten yapılmıştır."));

        asker.answers = {true};
        window.SIL();
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Bu fark bilgileri silinecektir Onaylıyormusunuz."));
        QCOMPARE(cardValues(db, 1, "DER, KAD, GOS, TFA, GF, KIDEM"), (QVariantList{5, 2, 1000, QVariant(), QVariant(), 10}));

        // A higher extra indicator than last month's goes to the card with its difference; a
        // seniority beyond 25 or a text is refused and the card stays.
        QVERIFY(window.selectCard(1));
        window.editColumn("EGOS", "1600");
        QCOMPARE(cardValues(db, 1, "EGOS, EKGF"), (QVariantList{1600, 1600}));
        window.editColumn("KIDEM", "26");
        QVERIFY(asker.takeLast().contains("25"));
        window.editColumn("KIDART", "iki");
        QVERIFY(asker.takeLast().contains("iki"));
        QCOMPARE(cardValues(db, 1, "KIDEM, KIDART"), (QVariantList{10, QVariant()}));

        // Typed into the grid ("K.Yılı" of the new values), the seniority reaches the card once
        // the editor has closed, and the list shows it.
        QVERIFY(window.selectCard(1));
        int row = 0;
        while (window.rows()[size_t(row)].PKAYNO != 1) ++row;
        typeInto(window.upper()->model(), row, 12, "11");
        QTRY_COMPARE(cardValues(db, 1, "KIDEM"), (QVariantList{11}));
        QVERIFY(window.selectCard(1));
        QTRY_COMPARE(cellText(window.upper(), row, 12), QStringLiteral("11"));
    }

    // Promotion dates are typed in the grid; an impossible date is refused and the stored one kept.
    void promotionDates() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        app::TFRMTERDEG window(recordsContext(place, asker));
        QCOMPARE(window.grid()->model()->rowCount(), countOf(db, "SELECT COUNT(*) FROM MEMBORBIL"));
        const data::PromotionDate card = window.rows().front();
        QVERIFY(typeInto(window.grid()->model(), 0, 3, "20.03.2025"));
        const auto stored = [&] {
            return data::scalar(db, "SELECT TERTAR FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK",
                                {card.PKAYNO, card.BKOD})
                .toDate();
        };
        QCOMPARE(stored(), QDate(2025, 3, 20));
        QVERIFY(!window.setDate(0, "30.02.2025"));
        QVERIFY(asker.takeLast().contains("30.02.2025"));
        QCOMPARE(stored(), QDate(2025, 3, 20));
        QCOMPARE(cellText(window.grid(), 0, 3), QStringLiteral("20.03.2025"));
    }
};

}  // namespace

QObject* makePromotionsTest() { return new PromotionsTest; }

#include "promotions_test.moc"
