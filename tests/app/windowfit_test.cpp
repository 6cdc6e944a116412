// Every window fits a 1366×768 screen: each window of the table of windows (and the dialogs of the
// shell) is opened on the sample institution and its size hint, minimum size and shown size are
// checked against the room such a screen leaves, with every button inside the window; the child
// windows must fit the workspace of the main window at the size it takes on that screen. Windows
// with tabs are checked on every page; turning the pages or stepping a record navigator must not grow them.
#include "apptest.h"

#include "app/audit/auditviewer.h"
#include "app/repair/repairwindow.h"
#include "app/shell/systemdialog.h"
#include "app/shell/windows.h"
#include "app/shell/workingyeardialog.h"
#include "app/users/logindialog.h"
#include "app/users/usersadmin.h"
#include "data/connection.h"
#include "data/definitions.h"
#include "data/users.h"
#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");
constexpr int kMonth = 9;  // the month of testToday()
constexpr int kDeputyUnit = 990;  // a deputy unit ('K') added to the sample

// A 1366×768 screen less a task bar of 48 pixels leaves 1366×720 for a window's frame; less a
// title bar of 30 and borders of 4 pixels, 1358×686 for the window itself.
const QSize kScreen(1366, 768);
const QSize kRoom(1366 - 2 * 4, 720 - 30 - 4);

QString sizeText(const QSize& s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); }

bool fits(const QSize& size, const QSize& room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// Inside an item view or a scroll area a button may lie outside the visible part: scrolling
// reaches it. Buttons of the toolkit's own parts (the tab bar's scroll arrows, a view's corner
// button) are its business.
bool reachableByScrolling(const QWidget* button, const QWidget* window) {
    for (const QWidget* w = button->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QTabBar*>(w)) return true;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            Q_UNUSED(area);
            return true;
        }
    }
    return false;
}

// The faults of `window` shown in `room`: a size that does not fit, or a visible button cut off by
// the window or by the widget that holds it. The size hint is checked against `hintRoom` (a child
// window takes the workspace's size whatever its hint, but its hint must still fit the screen).
QStringList faultsOf(QWidget* window, const QSize& room, const QSize& hintRoom = kRoom) {
    QStringList faults;
    const auto check = [&](const char* what, const QSize& size, const QSize& in) {
        if (!fits(size, in))
            faults << QStringLiteral("%1 %2 > %3").arg(QLatin1String(what), sizeText(size), sizeText(in));
    };
    check("size hint", window->sizeHint(), hintRoom.boundedTo(kRoom));
    check("minimum size hint", window->minimumSizeHint(), room);
    check("minimum size", window->minimumSize(), room);
    check("shown size", window->size(), room);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || reachableByScrolling(button, window)) continue;
        for (QWidget* holder = button->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect inHolder(button->mapTo(holder, QPoint(0, 0)), button->size());
            if (!holder->rect().contains(inHolder)) {
                faults << QStringLiteral("button \"%1\" (%2) outside %3")
                              .arg(button->text(), button->objectName(), holder->metaObject()->className());
                break;
            }
            if (holder == window) break;
        }
    }
    return faults;
}

// A picture of the window as checked, for people to look at (written, not compared).
void save(QWidget* window) {
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    window->grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("fit-%1.png").arg(name)));
}

// The faults of `window` on each page of its tabs, and the growth of the window when the pages
// are turned or its record navigator steps. The first page is current again at the end.
QStringList faultsOnEveryPage(QWidget* window, const QSize& room, const QSize& hintRoom = kRoom) {
    save(window);
    QStringList faults = faultsOf(window, room, hintRoom);
    const QSize shown = window->size();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window)) continue;
        const int first = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabEnabled(page)) continue;
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            for (const QString& f : faultsOf(window, room, hintRoom))
                faults << QStringLiteral("page \"%1\": %2").arg(tabs->tabText(page), f);
            if (window->size() != shown)
                faults << QStringLiteral("page \"%1\" changes the window from %2 to %3")
                              .arg(tabs->tabText(page), sizeText(shown), sizeText(window->size()));
        }
        tabs->setCurrentIndex(first);
    }
    // The record navigators: stepping to another record must not grow the window either.
    static const QStringList steps = {"▶", "▶|", "◀", "|◀", ">", ">|", "<", "|<"};
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled() || !steps.contains(button->text())) continue;
        button->click();
        QApplication::processEvents();
        if (window->size() != shown)
            faults << QStringLiteral("\"%1\" changes the window from %2 to %3")
                          .arg(button->text(), sizeText(shown), sizeText(window->size()));
        for (const QString& f : faultsOf(window, room, hintRoom))
            faults << QStringLiteral("after \"%1\": %2").arg(button->text(), f);
    }
    return faults;
}

// While a window is being opened: checks every modal window shown (inside the exec() of the
// window opened) and closes it as the toolkit does, bypassing the window's own closing rules (some
// windows are left through their buttons only, and those store). The names of the windows seen go
// to `seen` and their faults to `faults`.
class ModalChecker {
public:
    ModalChecker(QStringList& seen, QStringList& faults) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [&seen, &faults] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                               : modal->objectName();
            seen << name;
            for (const QString& f : faultsOnEveryPage(modal, kRoom)) faults << name + ": " + f;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Rejected);
            else modal->hide();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

struct Opening {
    QString name;
    QVariantMap arguments;
};

class WindowFitTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Workplace> place_;
    ScriptedAsker asker_;
    std::unique_ptr<app::TFRMMENU> main_;
    QMdiArea* workspace_ = nullptr;
    QVariantMap card_;  // PKAYNO, BKOD, PKOD, ADSOY, EMSNO, GOS, EGOS, SNFKOD, SNFALTKOD of a card, PKAYNOLIST

    app::WindowContext context() {
        app::WindowContext c = windowContextOf(place_->db(), asker_, kYear, kMonth);
        c.parent = main_.get();
        c.workspace = workspace_;
        return c;
    }

    QVariantMap cardWith(std::initializer_list<const char*> names, QVariantMap more = {}) const {
        for (const char* n : names) more.insert(QString::fromLatin1(n), card_.value(QString::fromLatin1(n)));
        return more;
    }

    // Every window of the table with arguments that open it on a real row of the sample.
    std::vector<Opening> openings() const {
        const QVariantMap storedRow =
            cardWith({"PKAYNO", "BKOD"}, {{"YIL", kYear}, {"AY", kMonth}, {"TUR", QStringLiteral("1")}});
        return {
            {"TFRMKANTAN", {}},
            {"TFRMVERTAN", {}},
            {"TFRMBIRKES", {}},
            {"TFRMSEN", {}},
            {"TFRMBESFIRMA", {}},
            {"TFRMGOSTAN", {}},
            {"TFRMGOS", cardWith({"GOS", "EGOS", "SNFKOD", "SNFALTKOD", "BKOD"}, {{"MODE", 1}, {"YENI", false}})},
            {"TFRMGENTAN", {}},
            {"TFRMKURTAN", {}},
            {"TFRMBNLIST", {{"AY", kMonth}}},
            {"TFRMMSIFRE", {{"MAIL", QStringLiteral("maas@ornek.bel.tr")}}},
            {"TFRMEKLIST", {}},
            {"TFRMEKPERDUZ", cardWith({"PKAYNO"}, {{"YIL", kYear}, {"AY", kMonth}})},
            {"TFRMEMKES", {}},
            {"TFRMEKIHR", {}},
            {"TFRMEKBIR", cardWith({"BKOD"})},
            {"TFRMPBOR", cardWith({"PKAYNO", "BKOD", "PKAYNOLIST"}, {{"MODE", 1}})},
            {"TFRMPBOR", cardWith({"PKAYNO"}, {{"MODE", 2}, {"BKOD", kDeputyUnit}})},
            {"TFRMPBOR1", cardWith({"PKAYNO", "BKOD"})},
            {"TFRMKURDEG", cardWith({"PKAYNO", "PKOD", "BKOD"})},
            {"TFRMPERGIR", {}},
            {"TFRMSENLST", cardWith({"BKOD"})},
            {"TFRMPERARA", {}},
            {"TFRMPERARA1", cardWith({"BKOD"})},
            {"TFRMMAASBIL", storedRow},
            {"TFRMESKIBIL", cardWith({"PKAYNO", "BKOD"})},
            {"TFRMMATRAH", cardWith({"PKAYNO", "BKOD", "PKOD"})},
            {"TFRMICRA", cardWith({"PKAYNO", "ADSOY", "EMSNO"})},
            {"TFRMHIZBOR", cardWith({"PKAYNO", "ADSOY", "EMSNO"})},
            {"TFRMIZIN", cardWith({"BKOD", "PKAYNO"})},
            {"TFRMIZNTHK", {}},
            {"TFRMTERFI", cardWith({"BKOD"})},
            {"TFRMTERDEG", {}},
            {"TFRMKES", cardWith({"BKOD"})},
            {"TFRMKES1", cardWith({"PKAYNO", "BKOD", "ADSOY"})},
            {"TFRMODE", storedRow},
            {"TFRMODEAKT", {{"ROWS", QVariantList{storedRow}}}},
            {"TFRMSICIL", {{"MODE", QStringLiteral("SECIM")}}},
            {"TFRMSICBIL", cardWith({"PKAYNO"}, {{"MODE", 2}})},
            {"TFRMNONAY",
             {{"TCKNO", QStringLiteral("10000000146")},
              {"ADI", QStringLiteral("AYŞE")},
              {"SOYADI", QStringLiteral("ÇİFTÇİOĞLU")},
              {"BABA", QStringLiteral("MEHMET")},
              {"ANA", QStringLiteral("FATMA")},
              {"DTAR", QDate(1980, 2, 29)},
              {"DYER", QStringLiteral("KAHRAMANMARAŞ")},
              {"ILCEKOD", QStringLiteral("1234")},
              {"ADRES", QStringLiteral("Adres bilgisi alınamadı.")}}},
            {"TFRMPERDET", {{"BKOD", 0}}},
            {"TFRMCOC", cardWith({"PKAYNO", "BKOD", "ADSOY"})},
            {"TFRMMICMAL", cardWith({"BKOD"}, {{"MODE", 1}})},
            {"TFRMNAKTNM", cardWith({"BKOD"}, {{"MODE", 1}})},
            {"TFRMNAKHESO", {{"HESAP", QStringLiteral("AYTUT+EKGOST")}}},
            {"TFRMBUTBUL", {{"MODE", 1}, {"KKOD", QStringLiteral("46.01.31.03")}}},
            {"TFRMNAKIT", cardWith({"BKOD"}, {{"MODE", 1}, {"AY", kMonth}, {"AYADI", QStringLiteral("EYLÜL")}})},
        };
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
        QVERIFY(QDir().mkpath(screenshotFolder()));
        place_ = std::make_unique<Workplace>();
        place_->createDatabase();
        QSqlDatabase db = place_->db();
        data::fillSampleInstitution(db, {kYear, 12, 20260101});
        const data::Record card = data::readRecords(db,
            "SELECT FIRST 1 M.PKAYNO, M.BKOD, M.PKOD, M.GOS, M.EGOS, M.SNFKOD, M.SNFALTKOD, S.EMSNO, "
            "S.ADI || ' ' || S.SOYADI AS ADSOY FROM MEMBORBIL M JOIN SICIL S ON S.PKAYNO=M.PKAYNO "
            "ORDER BY M.BKOD, M.PKAYNO").first();
        for (const char* column : {"PKAYNO", "BKOD", "PKOD", "GOS", "EGOS", "SNFKOD", "SNFALTKOD", "EMSNO", "ADSOY"})
            card_.insert(column, card.value(column));
        QVariantList unitCards;  // the unit's cards, for the navigators
        for (const data::Record& r : data::readRecords(db, "SELECT PKAYNO FROM MEMBORBIL WHERE BKOD=? ORDER BY PKAYNO",
                                                       {card_.value("BKOD")}))
            unitCards << r.value("PKAYNO");
        QVERIFY(unitCards.size() > 1);
        card_.insert("PKAYNOLIST", unitCards);
        // A deputy unit with a deputy card of the same person, for the deputy salary window.
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (?,'VEKALET (DENEME)','M','K','A')",
                      {kDeputyUnit});
        data::execSql(db,
                      "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,DURUM,GSSTUR,GOS,EGOS,OHT,EKOD,YOP,OTURUM) "
                      "VALUES (?,?,1,'E','5',1500,900,40,20,500,12)",
                      {card_.value("PKAYNO"), kDeputyUnit});
        // The month of the card's unit is stored, for the windows of a stored row.
        const data::MonthRun run = data::computeMonth(db, {kYear, kMonth}, {card_.value("BKOD").toInt()});
        data::FbTransaction t(db);
        data::writeMonthRows(t, run);
        t.commit();

        // The main window as it opens on such a screen: its default size within the room.
        main_ = std::make_unique<app::TFRMMENU>(place_->options(asker_));
        main_->resize(main_->size().boundedTo(kRoom));
        main_->show();
        QApplication::processEvents();
        workspace_ = main_->findChild<QMdiArea*>("WORKSPACE");
        QVERIFY(workspace_);
    }

    void cleanupTestCase() {
        main_.reset();
        place_.reset();
    }

    // The check itself: a button placed beyond the edge of a window of a fixed size is seen, and
    // so is a window taller than the room.
    void checkSeesWhatDoesNotFit() {
        QDialog small;
        small.setFixedSize(200, 100);
        auto* button = new QPushButton(QStringLiteral("Çıkış"), &small);
        button->setGeometry(150, 80, 80, 30);
        small.show();
        QCOMPARE(faultsOf(&small, kRoom), QStringList{QStringLiteral("button \"Çıkış\" () outside QDialog")});
        QDialog tall;
        tall.setMinimumSize(400, 700);
        tall.show();
        QCOMPARE(faultsOf(&tall, kRoom).size(), 2);  // the minimum size and the shown size
    }

    void mainWindow() {
        const QStringList faults = faultsOf(main_.get(), kRoom);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Every window of the table is checked: a window left out of the list fails the test.
    void everyWindowIsListed() {
        QStringList missing;
        const std::vector<Opening> list = openings();
        for (const Opening& o : list) QVERIFY2(app::windowAvailable(o.name), qPrintable(o.name));
        for (const char* name : {"TFRMMBOR", "TFRMPER", "TFRMVEKPER", "TFRMASGIND", "TFRMEKBORD", "TFRMLISTE", "TFRMARSIV"})
            if (!app::windowAvailable(name)) missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    void modalWindows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("arguments");
        for (const Opening& o : openings()) {
            // A window opened in more than one mode has a row for each.
            const int mode = o.arguments.value("MODE", 1).toInt();
            const QString tag = mode > 1 ? QStringLiteral("%1 MODE %2").arg(o.name).arg(mode) : o.name;
            QTest::newRow(qPrintable(tag)) << o.name << o.arguments;
        }
    }

    void modalWindows() {
        QFETCH(QString, name);
        QFETCH(QVariantMap, arguments);
        asker_.messages.clear();
        QStringList seen, faults;
        {
            const ModalChecker checker(seen, faults);
            QVERIFY(app::openWindow(context(), {name, arguments, nullptr}));
        }
        QVERIFY2(!seen.isEmpty(), qPrintable(name + " was not shown: " + asker_.messages.join(" | ")));
        QCOMPARE(seen.first(), name);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // The child windows fill the workspace of the main window: their minimum size must fit it, or
    // their right and bottom parts (with the buttons) are cut off.
    // `name` is the window opened, `shown` the object name of the window shown (the special payroll
    // window is one window per mode).
    void childWindows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        for (const char* name : {"TFRMPER", "TFRMMBOR", "TFRMMFARK", "TFRMMFARK1", "TFRMVEKPER", "TFRMASGIND", "TFRMLISTE", "TFRMARSIV"})
            QTest::newRow(name) << QString::fromLatin1(name) << 0 << QString::fromLatin1(name);
        for (int mode : {1, 2, 3})
            QTest::newRow(qPrintable(QStringLiteral("TFRMEKBORD%1").arg(mode)))
                << QStringLiteral("TFRMEKBORD") << mode << QStringLiteral("TFRMEKBORD%1").arg(mode);
    }

    void childWindows() {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        asker_.messages.clear();
        QVariantMap arguments{{"BKOD", card_.value("BKOD")}};
        if (mode) arguments.insert("MODE", mode);
        QVERIFY(app::openWindow(context(), {name, arguments, nullptr}));
        QApplication::processEvents();
        QMdiSubWindow* sub = workspace_->activeSubWindow();
        QVERIFY2(sub && sub->widget() && sub->widget()->objectName() == shown,
                 qPrintable(name + " was not shown: " + asker_.messages.join(" | ")));
        const QSize room = workspace_->viewport()->size();
        QStringList faults = faultsOnEveryPage(sub->widget(), room - (sub->size() - sub->widget()->size()), kRoom);
        if (!fits(sub->size(), room))
            faults << QStringLiteral("child window %1 > workspace %2").arg(sizeText(sub->size()), sizeText(room));
        QWidget* viewport = workspace_->viewport();
        for (QAbstractButton* button : sub->widget()->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(sub->widget()) || reachableByScrolling(button, sub->widget())) continue;
            if (!viewport->rect().contains(QRect(button->mapTo(viewport, QPoint(0, 0)), button->size())))
                faults << QStringLiteral("button \"%1\" (%2) outside the workspace").arg(button->text(), button->objectName());
        }
        sub->close();
        QApplication::processEvents();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // The dialogs the main window opens directly.
    void dialogsOfTheShell() {
        QSqlDatabase db = place_->db();
        Workplace elsewhere;
        data::Database unused("fit-unused");
        const data::User user = data::listUsers(db).front();
        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> dialogs;
        dialogs.emplace_back("TFRMPSSWD", std::make_unique<app::TFRMPSSWD>(windowContextOf(db, asker_, kYear, 9), "TEVRA"));
        dialogs.emplace_back("TFRMSYSTEM", std::make_unique<app::TFRMSYSTEM>(elsewhere.settings(), unused, asker_));
        dialogs.emplace_back("TFRMCALYIL", std::make_unique<app::TFRMCALYIL>(kYear, "2", asker_));
        dialogs.emplace_back("TFRMUSERSTAN", std::make_unique<app::TFRMUSERSTAN>(windowContextOf(db, asker_, kYear, 9)));
        dialogs.emplace_back("TFRMUSER", std::make_unique<app::TFRMUSER>(windowContextOf(db, asker_, kYear, 9), user));
        dialogs.emplace_back("TFRMIZLEM", std::make_unique<app::TFRMIZLEM>(windowContextOf(db, asker_, kYear, 9)));
        dialogs.emplace_back("TFRMKONT", std::make_unique<app::TFRMKONT>(windowContextOf(db, asker_, kYear, 9)));
        QStringList faults;
        for (auto& [name, dialog] : dialogs) {
            dialog->show();
            QApplication::processEvents();
            for (const QString& f : faultsOnEveryPage(dialog.get(), kRoom)) faults << name + ": " + f;
            dialog->close();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

}  // namespace

QObject* makeWindowFitTest() { return new WindowFitTest; }

#include "windowfit_test.moc"
