// The payment order window TFRMNAKIT on the cash fixture (a stored month of every payroll kind, the
// units' cash definitions and the accounting database beside it): the lines and totals of the
// monthly order, edits written to the user's work rows and "Yeniden Hesapla", printing (cancelled,
// to the preview, to a PDF read back), the transfer with its confirmations answered both ways, the
// work rows cleared on closing, the other modes, and an order that cannot be built.
#include "apptest.h"

#include "app/cash/tfrmnakit.h"
#include "cashfixture.h"
#include "core/amount_format.h"
#include "data/paymentorder.h"
#include "data/sql.h"
#include "reports/paymentorderform.h"

#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;
using app::TFRMNAKIT;

namespace {

const QString kYear = QStringLiteral("2024");

QString money(double lira) { return QString::fromStdString(formatAmount(Currency::fromDouble(lira))); }
QString money(Currency amount) { return QString::fromStdString(formatAmount(amount)); }

int column(const QTableView* grid, const QString& caption) { return headersOf(grid).indexOf(caption); }

QString cell(const QTableView* grid, int row, const QString& caption) {
    return grid->model()->index(row, column(grid, caption)).data().toString();
}

// The grid rows whose "Açıklama" is `text`.
QList<int> rowsNamed(const QTableView* grid, const QString& text) {
    QList<int> rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (cell(grid, r, "Açıklama") == text) rows << r;
    return rows;
}

Currency sumOf(const std::vector<data::PaymentOrderLine>& lines, Currency data::PaymentOrderLine::*amount) {
    Currency s;
    for (const data::PaymentOrderLine& l : lines) s += l.*amount;
    return s;
}

QString pdfToText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CashOrderWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CashFixture> fixture_;
    ScriptedAsker asker_;

    app::WindowContext context(int userNo = 1) {
        app::WindowContext c = windowContextOf(fixture_->db(), asker_, kYear, CashFixture::kMonth);
        // The fixture owns the link; the context only points at it.
        c.accounting = std::shared_ptr<data::AccountingLink>(std::shared_ptr<void>(), &fixture_->link());
        c.run.userNo = userNo;
        return c;
    }
    static TFRMNAKIT::Arguments monthly(int unit = CashFixture::kUnit) {
        return {1, CashFixture::kMonth, QStringLiteral("MART"), unit, std::nullopt};
    }
    std::vector<data::PaymentOrderLine> workRows(int userNo = 1) {
        return data::readWorkRows(fixture_->db(), userNo);
    }
    double stored(const QString& column, const QString& kind = "1", int unit = CashFixture::kUnit) {
        return fixture_->storedSum(column, kind, unit);
    }

private slots:
    void initTestCase() { fixture_ = std::make_unique<CashFixture>(QStringLiteral("nakit")); }
    void cleanupTestCase() { fixture_.reset(); }
    void init() { asker_.messages.clear(); }

    // Mode 1 of unit 1: the definitions' lines (the per-person garnishment line once per person
    // with a garnishment, the line whose formula gives 0 left out), their totals, the header's
    // values, and the lines written as the user's work rows.
    void monthlyOrderShowsItsLinesAndTotals() {
        TFRMNAKIT w(context(), monthly());
        QVERIFY2(w.built(), qPrintable(asker_.messages.join(" | ")));
        QCOMPARE(w.windowTitle(), QStringLiteral("NAKİT (Otomatik)"));
        QCOMPARE(w.boxText("Nakit Türü"), QStringLiteral("Maaş"));
        QCOMPARE(w.boxText("Hesap Ayı"), QStringLiteral("MART"));
        QCOMPARE(w.dateField()->date(), testToday());
        QCOMPARE(w.boxText("Yevmiye Numarası"), QString());
        QVERIFY(!w.boxText("Birimi").isEmpty());
        QCOMPARE(headersOf(w.grid()),
                 (QStringList{"H.No", "K-I", "K-II", "K-III", "K-IV", "F-I", "F-II", "F-III", "F-IV", "FT", "E-I", "E-II",
                              "E-III", "E-IV", "Borç", "Alacak", "Açıklama"}));

        const QTableView* grid = w.grid();
        QCOMPARE(grid->model()->rowCount(), 9);
        QVERIFY(rowsNamed(grid, "Boş Satır").isEmpty());
        QCOMPARE(rowsNamed(grid, "Normal İcra Kesintisi").size(), 3);
        // The cheque line: the net pay less the open deductions (mode 1).
        const QList<int> cheque = rowsNamed(grid, "Verilen Çekler Hesabı");
        QCOMPARE(cheque.size(), 1);
        const QString net = money(stored("MAAS") - stored("ACIKKES"));
        QCOMPARE(cell(grid, cheque[0], "Alacak"), net);
        QCOMPARE(cell(grid, cheque[0], "H.No"), QStringLiteral("103.01"));
        QCOMPARE(w.boxText("Ödenecek Çekler"), net);
        QCOMPARE(cell(grid, rowsNamed(grid, "Gelir Vergisi")[0], "Alacak"), money(stored("GELVER")));

        // The totals shown are the lines' sums.
        QCOMPARE(w.boxText("Borç Toplamı"), money(sumOf(w.lines(), &data::PaymentOrderLine::BORC)));
        QCOMPARE(w.boxText("Alacak Toplamı"), money(sumOf(w.lines(), &data::PaymentOrderLine::ALACAK)));
        QVERIFY(!w.totals().accrual.isZero());

        // The header's payee is chosen in the payees' list.
        QCOMPARE(w.payeeList()->currentData().toInt(), CashFixture::kPayee);
        QCOMPARE(workRows(), w.lines());
        QVERIFY2(asker_.messages.isEmpty(), qPrintable(asker_.messages.join(" | ")));
        // What the officer sees, for the reviewer.
        QDir().mkpath(screenshotFolder());
        w.grab().save(screenshotFolder() + "/TFRMNAKIT-Maas.png");
    }

    // An amount typed in the grid is written to the work rows at once; the totals follow only
    // "Yeniden Hesapla", which rebuilds them from the lines (debit: 'B' lines without a class;
    // deduction: debit − cheque; the accrual total stays). A text that is not an amount is refused.
    void editsAndRecalculation() {
        TFRMNAKIT w(context(), monthly());
        QVERIFY(w.built());
        QAbstractItemModel* model = w.grid()->model();
        const QList<int> plain = rowsNamed(w.grid(), "Temel Maaşlar");
        int row = -1;  // the debit line without a class (account 830...)
        for (int r : plain)
            if (cell(w.grid(), r, "H.No").startsWith("830")) row = r;
        QVERIFY(row >= 0);
        const data::PaymentOrderTotals before = w.totals();

        QVERIFY(model->setData(model->index(row, column(w.grid(), "Borç")), "1.234,56"));
        QCOMPARE(cell(w.grid(), row, "Borç"), QStringLiteral("1.234,56"));
        QCOMPARE(workRows().at(std::size_t(row)).BORC, Currency::fromText("1234.56"));
        QCOMPARE(w.totals(), before);

        QVERIFY(model->setData(model->index(row, column(w.grid(), "Açıklama")), "Düzeltilmiş Satır"));
        QCOMPARE(workRows().at(std::size_t(row)).ACIK, QStringLiteral("Düzeltilmiş Satır"));

        QVERIFY(!model->setData(model->index(row, column(w.grid(), "Borç")), "12,3,4"));
        QCOMPARE(asker_.messages.size(), 1);
        QCOMPARE(workRows().at(std::size_t(row)).BORC, Currency::fromText("1234.56"));
        // The code parts come from the budget line: not typed here.
        QVERIFY(!(model->flags(model->index(row, column(w.grid(), "K-I"))) & Qt::ItemIsEditable));

        w.recalculate();
        Currency cheque, credit;
        for (const data::PaymentOrderLine& l : w.lines()) {
            if (l.TUR == "A") credit += l.ALACAK;
            if (l.TUR == "A" && l.DUR == "C") cheque += l.ALACAK;
        }
        QCOMPARE(w.totals().debit, Currency::fromText("1234.56"));
        QCOMPARE(w.totals().credit, credit);
        QCOMPARE(w.totals().cheque, cheque);
        QCOMPARE(w.totals().deduction, Currency::fromText("1234.56") - cheque);
        QCOMPARE(w.totals().accrual, before.accrual);
        QCOMPARE(w.boxText("Borç Toplamı"), QStringLiteral("1.234,56"));
    }

    // "Yazdır": a cancelled dialog prints nothing; otherwise the form of the lines as shown goes to
    // the preview when ONIZ is 'E'. Written to a PDF, it reads back with its lines and totals.
    void printing() {
        app::WindowContext c = context();
        c.run.institution.ONIZ = QStringLiteral("E");
        TFRMNAKIT w(c, monthly());
        QVERIFY(w.built());
        auto printer = std::make_shared<TestPrinter>();
        printer->dialogAnswers = {false, true};
        const reports::PaymentOrderForm* seen = nullptr;
        Currency printedDebit, printedCredit;
        qsizetype rows = 0;
        printer->inspect = [&](const reports::Report& r) {
            seen = dynamic_cast<const reports::PaymentOrderForm*>(&r);
            if (!seen) return;
            printedDebit = seen->printedDebit();
            printedCredit = seen->printedCredit();
            rows = seen->detailCount();
        };
        w.setPrinter(printer);
        w.YAZDIR();
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());
        w.YAZDIR();
        QCOMPARE(printer->printed.size(), std::size_t(1));
        QVERIFY(printer->printed[0].preview);
        QCOMPARE(printer->printed[0].title, QStringLiteral("ÖDEME EMRİ BELGESİ"));
        QVERIFY(seen);
        QCOMPARE(rows, qsizetype(30));
        QCOMPARE(printedDebit, sumOf(w.lines(), &data::PaymentOrderLine::BORC));
        QCOMPARE(printedCredit, sumOf(w.lines(), &data::PaymentOrderLine::ALACAK));

        const QString pdf = fixture_->path("odeme-emri.pdf");
        w.setPrinter(printerOf([&pdf](const reports::Report& r, bool, QWidget*) {
            reports::writePdf(r, pdf);
            return true;
        }));
        w.reasonField()->setText("MART AYI MAAŞLARI");
        w.YAZDIR();
        const QString text = pdfToText(pdf).simplified();
        QVERIFY2(text.contains("ÖDEME EMRİ BELGESİ"), qPrintable(text));
        QVERIFY(text.contains("MART AYI MAAŞLARI"));
        QVERIFY(text.contains("Verilen Çekler Hesabı"));
        QVERIFY(text.contains(money(stored("MAAS") - stored("ACIKKES"))));
        QVERIFY(text.contains("20/09/2024"));
        QVERIFY2(asker_.messages.isEmpty(), qPrintable(asker_.messages.join(" | ")));
    }

    // "Muhasebeye Aktar": "Hayır" to the first question writes nothing; "Evet" writes the voucher
    // and stamps its journal number, which the window then shows; a second transfer asks the
    // second question too and keeps the number.
    void transfer() {
        const data::PaymentOrderRequest request{1, CashFixture::kYear, CashFixture::kMonth, CashFixture::kUnit, {}, {}};
        const QString first = "DİKKAT! Hesaplanan değerler muhasebe programına aktarılacaktır. Onaylıyormusunuz";
        const QString again = "DİKKAT! Bu Bordro için Muhasebeye Aktarma Yapılmıştır. Onaylıyormusunuz";
        {
            TFRMNAKIT w(context(), monthly());
            QVERIFY(w.built());
            asker_.answers = {false};
            w.AKTAR();
            QCOMPARE(asker_.messages, QStringList{first});
            QCOMPARE(data::readJournalNumber(fixture_->db(), request), 0);

            asker_.messages.clear();
            asker_.answers = {true};
            w.AKTAR();
            QCOMPARE(asker_.messages.size(), 2);
            QCOMPARE(asker_.messages[0], first);
            const int journal = data::readJournalNumber(fixture_->db(), request);
            QVERIFY(journal > 0);
            QCOMPARE(w.boxText("Yevmiye Numarası"), QString::number(journal));
            QVERIFY2(asker_.messages[1].startsWith(QStringLiteral("Muhasebeye aktarıldı. Yevmiye No: %1, ").arg(journal)),
                     qPrintable(asker_.messages[1]));

            asker_.messages.clear();
            asker_.answers = {true, false};
            w.AKTAR();
            QCOMPARE(asker_.messages, (QStringList{first, again}));
        }
        // A window opened later finds the number on the payroll rows; "Evet" twice rewrites the voucher.
        const int journal = data::readJournalNumber(fixture_->db(), request);
        TFRMNAKIT w(context(), monthly());
        QCOMPARE(w.boxText("Yevmiye Numarası"), QString::number(journal));
        asker_.messages.clear();
        asker_.answers = {true, true};
        w.AKTAR();
        QCOMPARE(asker_.messages.size(), 3);
        QCOMPARE(asker_.messages[1], again);
        QVERIFY2(asker_.messages[2].contains("önceki fiş yenilendi"), qPrintable(asker_.messages[2]));
        QCOMPARE(data::readJournalNumber(fixture_->db(), request), journal);
    }

    // An order with nothing accrued (a unit without definitions of the kind) is not transferred.
    void nothingAccruedIsNotTransferred() {
        TFRMNAKIT w(context(), {2, CashFixture::kMonth, QStringLiteral("MART"), CashFixture::kUnit2, std::nullopt});
        QVERIFY(w.built());
        QCOMPARE(w.grid()->model()->rowCount(), 0);
        w.AKTAR();
        QCOMPARE(asker_.messages, QStringList{"DİKKAT Maaş Yapılmamış.."});
    }

    // Each user has his own work rows; closing a window deletes only its user's.
    void closingClearsTheUsersWorkRows() {
        TFRMNAKIT one(context(1), monthly());
        TFRMNAKIT two(context(2), {4, CashFixture::kMonth, QStringLiteral("MART"), CashFixture::kCouncilUnit, std::nullopt});
        QVERIFY(one.built() && two.built());
        QCOMPARE(workRows(1), one.lines());
        QCOMPARE(workRows(2), two.lines());
        QVERIFY(!two.lines().empty());
        two.reject();
        QVERIFY(workRows(2).empty());
        QCOMPARE(workRows(1), one.lines());
        one.button("Çıkış")->click();
        QVERIFY(workRows(1).empty());
    }

    // The other modes open with their kind's text and the lines of their definitions.
    void otherModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("chequeLine");
        QTest::newRow("8 every unit") << 8 << CashFixture::kPaymentUnit << "Birleşik" << "Verilen Çekler Hesabı";
        QTest::newRow("2 difference") << 2 << CashFixture::kUnit << "Fark" << "Verilen Çekler Hesabı";
        QTest::newRow("4 committee") << 4 << CashFixture::kCouncilUnit << "Encümen" << "Verilen Çekler Hesabı";
    }
    void otherModes() {
        QFETCH(int, mode);
        QFETCH(int, unit);
        QFETCH(QString, kind);
        QFETCH(QString, chequeLine);
        TFRMNAKIT w(context(), {mode, CashFixture::kMonth, QStringLiteral("MART"), unit, std::nullopt});
        QVERIFY2(w.built(), qPrintable(asker_.messages.join(" | ")));
        QCOMPARE(w.boxText("Nakit Türü"), kind);
        QCOMPARE(rowsNamed(w.grid(), chequeLine).size(), 1);
        QCOMPARE(workRows(), w.lines());
    }

    // A per-person definition whose formula is not MEMMAAS columns joined by '+' and '-' is refused:
    // the window says so and does not open; no work rows are left.
    void aRefusedDefinitionKeepsTheWindowShut() {
        QSqlDatabase db = fixture_->db();
        data::execSql(db,
                      "INSERT INTO MEMNAKTAN (HARNO,BKOD,NAKTUR,YIL,HKOD,BKAYNO,TUR,DUR,ACIK,HESAP,HESAPDUR) "
                      "VALUES (999,?,'1',?,'333.01',0,'A','K','Bozuk','ICRA)>0 OR (1=1','A')",
                      {CashFixture::kUnit, kYear});
        {
            TFRMNAKIT w(context(), monthly());
            QVERIFY(!w.built());
            QCOMPARE(asker_.messages.size(), 1);
            QVERIFY2(asker_.messages[0].startsWith("Ödeme emri hazırlanamadı: "), qPrintable(asker_.messages[0]));
            QVERIFY(workRows().empty());
        }
        data::execSql(db, "DELETE FROM MEMNAKTAN WHERE HARNO=999");
    }
};

}  // namespace

QObject* makeCashOrderWindowTest() { return new CashOrderWindowTest; }

#include "cashorder_test.moc"
