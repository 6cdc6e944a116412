// The shared grid model and code editor every list and record window builds its grids from: what
// a cell shows for each kind of value, which cells are right-aligned, which take typed texts and
// what a refused text leaves, the code editor in a real view handing the model a code, and the
// filter proxy hiding a row whose state changed.
#include "apptest.h"

#include "app/shell/codedelegate.h"
#include "app/shell/rowsmodel.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::app;

namespace {

struct Line {
    QString name;
    Currency amount;
    QDate date;
    QString sex;  // a code
    int count = 0;
};

const data::CodeChoices kSexes = {{"E", "Erkek"}, {"K", "Kadın"}};

enum { cName, cAmount, cDate, cSex, cCount };

// A grid over two lines: the name and the sex take typed texts; a name is refused when empty.
struct Grid {
    RowsModel<Line>* model = nullptr;
    QStringList edits;  // "row:text" of every typed text the columns were handed

    explicit Grid(QObject* parent) {
        model = new RowsModel<Line>(
            {{QStringLiteral("Adı"), CellKind::Text, [](const Line& l) { return l.name; },
              [this](int row, const QString& typed) {
                  edits << QStringLiteral("%1:%2").arg(row).arg(typed);
                  if (typed.trimmed().isEmpty()) return false;
                  model->row(row).name = typed.trimmed();
                  return true;
              }},
             {QStringLiteral("Tutar"), CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l.amount); }},
             {QStringLiteral("Tarih"), CellKind::Date, [](const Line& l) { return l.date; }},
             {QStringLiteral("Cinsiyeti"), CellKind::Code, [](const Line& l) { return l.sex; },
              [this](int row, const QString& typed) {
                  edits << QStringLiteral("%1:%2").arg(row).arg(typed);
                  const auto code = codeOfText(kSexes, typed);
                  if (!code && !typed.isEmpty()) return false;
                  model->row(row).sex = code.value_or(QString());
                  return true;
              },
              kSexes},
             {QStringLiteral("Sayı"), CellKind::Number, [](const Line& l) { return QString::number(l.count); }}},
            parent);
        model->setRows({{"ALİ", Currency::fromUnits(12345650), QDate(2024, 3, 5), "E", 7},
                        {"AYŞE", Currency::fromUnits(-1234565), QDate(), "X", 0}});
    }
    // As the record windows do: an editor still open when the grid goes commits into nothing.
    ~Grid() { model->setEditable(false); }
    QString shown(int row, int column) const { return model->index(row, column).data().toString(); }
};

bool rightAligned(const QVariant& alignment) { return (Qt::Alignment(alignment.toInt()) & Qt::AlignRight) != 0; }

}  // namespace

class GridModelTest : public QObject {
    Q_OBJECT
private slots:
    void cellsShowAmountsDatesAndCodesTheTurkishWay() {
        QObject owner;
        Grid grid(&owner);
        struct Case {
            int row, column;
            const char* shown;
        };
        const Case cases[] = {
            {0, cAmount, "1.234,57"},  // rounded to kuruş, a half away from zero
            {1, cAmount, "-123,46"},
            {0, cDate, "05.03.2024"},
            {1, cDate, ""},            // no date shows nothing
            {0, cSex, "Erkek"},
            {1, cSex, "X"},            // a code the list lacks shows as it is
            {0, cCount, "7"},
        };
        for (const Case& c : cases) {
            QCOMPARE(grid.shown(c.row, c.column), QString::fromUtf8(c.shown));
            // The editors read back what is shown; sorting gets the value itself.
            QCOMPARE(grid.model->index(c.row, c.column).data(Qt::EditRole).toString(), QString::fromUtf8(c.shown));
        }
        QCOMPARE(grid.model->index(0, cAmount).data(RowsModel<Line>::kValueRole).value<Currency>(),
                 Currency::fromUnits(12345650));
    }

    void numbersAndAmountsStandRight() {
        QObject owner;
        Grid grid(&owner);
        for (int c : {cAmount, cCount}) {
            QVERIFY(rightAligned(grid.model->index(0, c).data(Qt::TextAlignmentRole)));
            QVERIFY(rightAligned(grid.model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)));
        }
        for (int c : {cName, cDate, cSex}) QVERIFY(!rightAligned(grid.model->index(0, c).data(Qt::TextAlignmentRole)));
        grid.model->setNumberHeadersAligned(false);
        QVERIFY(!rightAligned(grid.model->headerData(cAmount, Qt::Horizontal, Qt::TextAlignmentRole)));
        QVERIFY(rightAligned(grid.model->index(0, cAmount).data(Qt::TextAlignmentRole)));
    }

    void onlyColumnsWithAnEditTakeTypedTextsAndARefusalKeepsTheCell() {
        QObject owner;
        Grid grid(&owner);
        QVERIFY(grid.model->flags(grid.model->index(0, cName)) & Qt::ItemIsEditable);
        QVERIFY(!(grid.model->flags(grid.model->index(0, cAmount)) & Qt::ItemIsEditable));
        QVERIFY(!grid.model->setData(grid.model->index(0, cAmount), "5,00"));

        QVERIFY(!grid.model->setData(grid.model->index(0, cName), "  "));
        QCOMPARE(grid.shown(0, cName), QStringLiteral("ALİ"));
        QVERIFY(grid.model->setData(grid.model->index(0, cName), "VELİ"));
        QCOMPARE(grid.shown(0, cName), QStringLiteral("VELİ"));

        // A window closing with an editor open turns editing off: nothing typed reaches the rows.
        grid.model->setEditable(false);
        QVERIFY(!(grid.model->flags(grid.model->index(0, cName)) & Qt::ItemIsEditable));
        QVERIFY(!grid.model->setData(grid.model->index(0, cName), "CAN"));
        QCOMPARE(grid.shown(0, cName), QStringLiteral("VELİ"));
        QCOMPARE(grid.edits, (QStringList{"0:  ", "0:VELİ"}));
    }

    void theCodeEditorStartsOnTheCellAndHandsTheChosenCode() {
        struct Case {
            bool withEmpty;
            int row;
            int startsAt;   // the editor's index on opening
            int choose;     // the index chosen
            const char* handed;
            const char* shown;
        };
        const Case cases[] = {
            {false, 0, 0, 1, "0:K", "Kadın"},
            {true, 0, 1, 0, "0:", ""},  // the empty choice empties the code
            {true, 1, 0, 2, "1:K", "Kadın"},  // an unknown code starts on the empty choice
        };
        for (const Case& c : cases) {
            QWidget window;
            Grid grid(&window);
            auto* view = new QTableView(&window);
            view->setModel(grid.model);
            auto* delegate = new CodeDelegate(kSexes, view, c.withEmpty);
            view->setItemDelegateForColumn(cSex, delegate);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QModelIndex cell = grid.model->index(c.row, cSex);
            view->edit(cell);
            auto* box = view->findChild<QComboBox*>();
            QVERIFY(box);
            QCOMPARE(box->count(), int(kSexes.size()) + (c.withEmpty ? 1 : 0));
            QCOMPARE(box->currentIndex(), c.startsAt);
            box->setCurrentIndex(c.choose);
            emit delegate->commitData(box);
            QCOMPARE(grid.edits, QStringList{QString::fromUtf8(c.handed)});
            QCOMPARE(grid.shown(c.row, cSex), QString::fromUtf8(c.shown));
            QCOMPARE(shownText(view, c.row, cSex), QString::fromUtf8(c.shown));
        }
    }

    void theFilterHidesARowOnlyWhenToldAndKeepsTheViewSound() {
        QWidget window;
        Grid grid(&window);
        auto* filter = new RowFilter(&window);
        filter->setSourceModel(grid.model);
        filter->setAccept([&](int row) { return grid.model->row(row).sex == QLatin1String("E"); });
        auto* view = new QTableView(&window);
        view->setModel(filter);
        window.show();
        QCOMPARE(filter->rowCount(), 1);
        selectRow(view, 0, cSex);
        QCOMPARE(currentRow(view), 0);

        // A typed change does not hide the row under its editor...
        QVERIFY(grid.model->setData(grid.model->index(0, cSex), "K"));
        QCOMPARE(filter->rowCount(), 1);
        // ...the window's refilter does, with the view still answering.
        filter->refilter();
        QCOMPARE(filter->rowCount(), 0);
        QCOMPARE(currentRow(view), -1);
        grid.model->row(1).sex = "E";
        grid.model->rowChanged(1);
        filter->refilter();
        QCOMPARE(filter->rowCount(), 1);
        QCOMPARE(filter->index(0, cName).data().toString(), QStringLiteral("AYŞE"));
    }
};

QObject* makeGridModelTest() { return new GridModelTest; }

#include "gridmodel_test.moc"
