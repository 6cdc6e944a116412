// Numbers typed and shown in the windows: the same typed text stores the same amount whatever the
// machine's locale (CTest runs this class under LANG=C.UTF-8 and under LANG=tr_TR.UTF-8), a text
// that is not a number is refused with the Turkish message and changes nothing, rates show with
// their own decimals and number columns stand right-aligned.
#include "apptest.h"

#include "app/payroll/tfrmmbor.h"
#include "app/shell/numberfields.h"
#include "data/cardstore.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");
const int kMonth = testToday().month();

void fillSample(Workplace& place) {
    place.createDatabase();
    data::fillSampleInstitution(place.db(), {kYear, 60, 20260101});
    data::execSql(place.db(), "UPDATE PTANIM SET ONIZ='H'");
}

qint64 cents(const QVariant& stored) { return qRound64(stored.toDouble() * 100); }

// Replaces a field's text as a person does: select all, type.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

int columnOf(const QTableView* grid, const QString& caption) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption) return c;
    return -1;
}
QVariant cellOf(const QTableView* grid, int row, int column, int role = Qt::DisplayRole) {
    return grid->model()->index(row, column).data(role);
}

class NumberEntryTest : public QObject {
    Q_OBJECT
private slots:
    // "Fazla Mesai" of the card editor, typed in every accepted form, saved with "Kayıt" and read
    // back from the database file.
    void overtimeTypedInTheCardEditorIsStoredAsTyped() {
        qInfo("LANG=%s, system locale %s", qgetenv("LANG").constData(), qPrintable(QLocale::system().name()));
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(windowContextOf(place.db(), asker, kYear, kMonth));
        window.show();
        QVERIFY(window.chooseUnit(1));
        window.setCurrentRow(3);
        const int person = window.currentLine()->input.card.PKAYNO, unit = window.currentLine()->input.card.BKOD;
        auto* overtime = qobject_cast<app::AmountField*>(window.cardControl("MESAI"));
        QVERIFY(overtime);

        const struct {
            const char* typed;
            qint64 cents;
            const char* shown;
        } cases[] = {
            {"1250,50", 125050, "1.250,50"}, {"1.250,5", 125050, "1.250,50"}, {"1250.50", 125050, "1.250,50"},
            {"2.000", 200000, "2.000,00"},   {"75", 7500, "75,00"},           {"0,05", 5, "0,05"},
            {"", 0, "0,00"},
        };
        for (const auto& c : cases) {
            window.button("Düzenle")->click();
            QVERIFY(window.editing());
            typeInto(overtime, QString::fromUtf8(c.typed));
            window.button("Kayıt")->click();
            QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
            QVERIFY(!window.editing());
            const QVariantMap stored = data::readCardFields(place.db(), person, unit);
            QCOMPARE(cents(stored.value("MESAI")), c.cents);
            QCOMPARE(overtime->text(), QString::fromUtf8(c.shown));
        }

        // The recomputed list shows the typed overtime the Turkish way.
        window.button("Düzenle")->click();
        typeInto(overtime, "1250,50");
        window.button("Kayıt")->click();
        const int column = columnOf(window.grid(), "Fazla Mesai");
        QVERIFY(column >= 0);
        QCOMPARE(cellOf(window.grid(), window.grid()->currentIndex().row(), column).toString(), QStringLiteral("1.250,50"));
    }

    // A text that is not a number is refused with the message, the editor stays open, nothing is
    // stored, and the field shows the earlier amount again.
    void aRefusedTextStoresNothing() {
        Workplace place;
        fillSample(place);
        ScriptedAsker asker;
        app::TFRMMBOR window(windowContextOf(place.db(), asker, kYear, kMonth));
        window.show();
        QVERIFY(window.chooseUnit(1));
        window.setCurrentRow(3);
        const int person = window.currentLine()->input.card.PKAYNO, unit = window.currentLine()->input.card.BKOD;
        data::execSql(place.db(), "UPDATE MEMBORBIL SET MESAI=300 WHERE PKAYNO=? AND BKOD=?", {person, unit});
        window.SORGULA();
        const QVariantMap before = data::readCardFields(place.db(), person, unit);
        auto* overtime = qobject_cast<app::AmountField*>(window.cardControl("MESAI"));
        auto* gos = window.cardControl("GOS");
        QCOMPARE(overtime->text(), QStringLiteral("300,00"));

        const struct {
            const char* typed;
            const char* message;
        } cases[] = {
            {"12a", "Geçersiz sayı: \"12a\". Örnek: 1.234,56"},
            {"1,234", "Geçersiz sayı: \"1,234\". En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
            {"1.23.456", "Geçersiz sayı: \"1.23.456\". Örnek: 1.234,56"},
            {"1,5,0", "Geçersiz sayı: \"1,5,0\". Örnek: 1.234,56"},
            {"2000000000", "Tutar -999.999.999,00 ile 999.999.999,00 arasında olmalı."},
        };
        window.button("Düzenle")->click();
        for (const auto& c : cases) {
            // Another field changed in the same edit is not stored either.
            QTest::keyClick(gos, Qt::Key_Up);
            typeInto(overtime, QString::fromUtf8(c.typed));
            window.button("Kayıt")->click();
            QCOMPARE(asker.takeLast(), QString::fromUtf8(c.message));
            QVERIFY(asker.messages.isEmpty());
            QVERIFY(window.editing());
            QCOMPARE(overtime->text(), QStringLiteral("300,00"));
            QCOMPARE(data::readCardFields(place.db(), person, unit), before);
        }
        // Leaving the field refuses the text the same way, before any "Kayıt".
        typeInto(overtime, "abc");
        QTest::keyClick(overtime, Qt::Key_Return);
        QCOMPARE(asker.takeLast(), QStringLiteral("Geçersiz sayı: \"abc\". Örnek: 1.234,56"));
        QCOMPARE(overtime->text(), QStringLiteral("300,00"));
        QCOMPARE(overtime->value(), Currency::fromLira(300));
    }

    // The header shows the coefficients with their own decimals, the two amounts as amounts; the
    // grids' number columns are right-aligned, the names left.
    void ratesAndGridColumns() {
        Workplace place;
        fillSample(place);
        data::execSql(place.db(), "UPDATE MEMKANOR SET KATSAYI=1.387871, KAK=13184.7745, YOD=0.0123");
        ScriptedAsker asker;
        app::TFRMMBOR window(windowContextOf(place.db(), asker, kYear, kMonth));
        QVERIFY(window.chooseUnit(1));
        QCOMPARE(window.headerText(" Katsayı"), QStringLiteral("1,387871"));
        QCOMPARE(window.headerText(" Kıdem Ay.Kat."), QStringLiteral("13184,7745"));
        QCOMPARE(window.headerText(" Yan Öd.Kat."), QStringLiteral("0,0123"));

        QTableView* grid = window.grid();
        const int net = columnOf(grid, "NET MAAŞ"), name = columnOf(grid, "Adı Soyadı");
        QVERIFY(net >= 0 && name >= 0);
        QCOMPARE(cellOf(grid, 0, net, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!(cellOf(grid, 0, name, Qt::TextAlignmentRole).toInt() & Qt::AlignRight));
        QVERIFY(cellOf(grid, 0, net).toString().contains(','));
    }

    // The grid editor of amount cells: a typed amount is written back in the grid's format; a
    // refused one leaves the cell and shows the message.
    void theAmountCellEditor() {
        ScriptedAsker asker;
        QStandardItemModel model(1, 2);
        model.setItem(0, 0, new QStandardItem(QStringLiteral("Ad")));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("1.234,56")));
        QTableView grid;
        grid.setModel(&model);
        auto* delegate = new app::NumberDelegate(app::NumberDelegate::Kind::Amount, 2, &grid, &asker);
        grid.setItemDelegateForColumn(1, delegate);
        grid.show();
        QStyleOptionViewItem shown;
        delegate->initStyleOption(&shown, model.index(0, 1));
        QCOMPARE(int(shown.displayAlignment), int(Qt::AlignRight | Qt::AlignVCenter));

        const struct {
            const char* typed;
            const char* cell;
            const char* message;
        } cases[] = {
            {"99,5", "99,50", ""},
            {"1234.5", "1.234,50", ""},
            {"12x", "1.234,50", "Geçersiz sayı: \"12x\". Örnek: 1.234,56"},
            {"", "", ""},
            {"7", "7,00", ""},
        };
        for (const auto& c : cases) {
            grid.setCurrentIndex(model.index(0, 1));
            grid.edit(model.index(0, 1));
            auto* editor = qobject_cast<app::AmountField*>(grid.focusWidget());
            QVERIFY(editor);
            typeInto(editor, QString::fromUtf8(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();  // the view commits the editor through its event queue
            QCOMPARE(model.item(0, 1)->text(), QString::fromUtf8(c.cell));
            QCOMPARE(asker.takeLast(), QString::fromUtf8(c.message));
        }
    }

    // A rate cell of a model holding doubles: shown with its own decimals, typed back as a double;
    // the ambiguous "1.234" is refused and the cell keeps its rate.
    void theRateCellEditor() {
        ScriptedAsker asker;
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), 1.387871, Qt::EditRole);
        QTableView view;
        view.setModel(&model);
        auto* delegate = new app::NumberDelegate(app::NumberDelegate::Kind::Decimal, 6, &view, &asker);
        view.setItemDelegate(delegate);
        view.show();

        QStyleOptionViewItem option;
        delegate->initStyleOption(&option, model.index(0, 0));
        QCOMPARE(option.text, QStringLiteral("1,387871"));
        QCOMPARE(int(option.displayAlignment), int(Qt::AlignRight | Qt::AlignVCenter));

        const struct {
            const char* typed;
            double stored;
            const char* message;
        } cases[] = {
            {"0,5", 0.5, ""},
            {"1.234", 0.5, "Belirsiz sayı: \"1.234\". Ondalık ayırıcı olarak virgül yazın. Örnek: 1,387871"},
            {"13184,7745", 13184.7745, ""},
            {"0.0123", 0.0123, ""},
            {"1,1234567", 0.0123, "Geçersiz sayı: \"1,1234567\". En çok 6 ondalık hane yazılabilir. Örnek: 1,387871"},
        };
        for (const auto& c : cases) {
            view.setCurrentIndex(model.index(0, 0));
            view.edit(model.index(0, 0));
            auto* editor = qobject_cast<app::DecimalField*>(view.focusWidget());
            QVERIFY(editor);
            typeInto(editor, QString::fromUtf8(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).typeId(), int(QMetaType::Double));
            QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDouble(), c.stored);
            QCOMPARE(asker.takeLast(), QString::fromUtf8(c.message));
        }
        delegate->initStyleOption(&option, model.index(0, 0));
        QCOMPARE(option.text, QStringLiteral("0,0123"));
    }
};

}  // namespace

QObject* makeNumberEntryTest() { return new NumberEntryTest; }

#include "numberentry_test.moc"
