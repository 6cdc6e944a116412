// The transfer of a payment order into the accounting database: the voucher's header and lines,
// the journal number stamped on exactly the order's payroll rows, a repeated transfer, a voucher
// gone from the accounting database, and above all that the voucher and the stamp are committed
// together or not at all: under a failure injected at each step, under the database refusing a
// write, and under the process killed at each step (then settled by resolvePendingTransfers).
#include "data/accounting.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/fbstatement.h"
#include "data/paymentorder.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace bordro;
using namespace bordro::data;

namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;

// The payroll rows of the fixture: (PKAYNO, BKOD, TUR, AY). Units 1 and 2 are the institution's,
// unit 9 the sibling program's (TUR 'I' in BIRIM).
struct PayrollRow {
    int PKAYNO, BKOD;
    const char* TUR;
    int AY;
};
const PayrollRow kPayrollRows[] = {
    {1, 1, "1", 3}, {2, 1, "1", 3}, {3, 1, "1", 3},  // unit 1, the month
    {4, 2, "1", 3}, {5, 2, "1", 3},                  // unit 2, the month
    {1, 1, "1", 2},                                  // unit 1, the month before
    {1, 1, "2", 3}, {4, 2, "2", 3},                  // difference rows of both units
    {4, 2, "8", 3},                                  // inflation difference of unit 2
    {1, 1, "4", 3},                                  // a council payroll of unit 1
};

// Builds the two database files once per run; every test works on copies of its own.
class Templates {
public:
    static Templates& get() {
        static Templates t;
        return t;
    }
    QString mainFile() const { return dir_.filePath("PERSONEL.GDB"); }
    QString accountingFile() const { return dir_.filePath("DFTX2024.GDB"); }

private:
    Templates() {
        if (!dir_.isValid()) throw std::runtime_error("no scratch folder");
        createNewDatabase(mainFile(), {}, {QDate(2024, 3, 20), QStringLiteral("sifre")});
        {
            Database main(QStringLiteral("transfer-template"));
            main.open(mainFile(), {});
            const QSqlDatabase db = main.db();
            Transaction t(db);
            execSql(db, "DELETE FROM BIRIM");
            execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
            execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
            execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (9,'İŞÇİLER','I','N','A')");
            for (const PayrollRow& r : kPayrollRows)
                execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,MAAS,YEVNO) VALUES (?,?,?,'2024',?,?,1000,0)",
                        {r.PKAYNO, r.BKOD, r.PKAYNO, r.AY, QString::fromUtf8(r.TUR)});
            t.commit();
        }
        // The minimal accounting database the program ships, with an institution and two units.
        createAccountingDatabase(accountingFile(), {});
        {
            Database acc(QStringLiteral("transfer-template"));
            acc.open(accountingFile(), {});
            const QSqlDatabase db = acc.db();
            Transaction t(db);
            execSql(db, "SET GENERATOR GEN_YEVNO TO 100");
            execSql(db, "SET GENERATOR GEN_YEVKAYNO TO 500");
            execSql(db, "INSERT INTO TANIM (K1,K2,K3,K4,FISOH,SAY,SUNV) VALUES ('46','01','31','02','H','Ayşe Sayman','Mali Hizmetler Md.')");
            execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR,YIL) VALUES "
                        "('01','MALİ HİZMETLER','Tahir Düzen','Şef','Hasan Harcar','Müdür','2024')");
            execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR,YIL) VALUES "
                        "('02','FEN İŞLERİ','Başka Biri','Memur','Öteki Kişi','Müdür','2024')");
            t.commit();
        }
    }
    QTemporaryDir dir_;
};

// A test's own copies of the two databases, both connected.
class Databases {
public:
    Databases() {
        EXPECT_TRUE(dir_.isValid());
        EXPECT_TRUE(QFile::copy(Templates::get().mainFile(), mainFile()));
        EXPECT_TRUE(QFile::copy(Templates::get().accountingFile(), accountingFile()));
        open();
    }
    QString mainFile() const { return dir_.filePath("PERSONEL.GDB"); }
    QString accountingFile() const { return dir_.filePath("DFTX2024.GDB"); }
    QSqlDatabase db() const { return main_->db(); }
    QSqlDatabase acc() const { return link_->db(); }
    AccountingLink& link() { return *link_; }
    // The accounting database's layout: '2' one database for every year.
    void setLayout(QChar layout) {
        layout_ = layout;
        open();
    }
    void open() {
        link_.reset();
        main_.reset();
        main_ = std::make_unique<Database>(QStringLiteral("transfer-main"));
        main_->open(mainFile(), {});
        link_ = std::make_unique<AccountingLink>(QStringLiteral("transfer-muhasebe"));
        link_->setTarget({accountingFile(), {}, layout_});
        link_->MUHIBASEAC();
    }
    // Both connections closed, as before another process opens the files.
    void close() {
        link_.reset();
        main_.reset();
    }

private:
    QTemporaryDir dir_;
    QChar layout_ = u'1';
    std::unique_ptr<Database> main_;
    std::unique_ptr<AccountingLink> link_;
};

// Every row of a query as text, one line per row: what must stay the same when a transfer fails.
QStringList rowsOf(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
        rows << cells.join('|');
    }
    return rows;
}

QStringList stamps(const QSqlDatabase& db) {
    return rowsOf(db, "SELECT PKAYNO,BKOD,TUR,AY,YEVNO FROM MEMMAAS ORDER BY TUR,AY,BKOD,PKAYNO");
}
QStringList vouchers(const QSqlDatabase& acc) {
    return rowsOf(acc, "SELECT KAYNO,YEVNO,YEVTAR,FISTUR,BRMKOD,CKOD,FISNO,TAH,KES,ODE,ACIK,EKLER,TUT,MYET,MYETUNV,"
                       "HADSOY,HGOR,TADSOY,TGOR,MTUR,YIL FROM YEVMIYE ORDER BY KAYNO");
}
QStringList voucherLines(const QSqlDatabase& acc) {
    return rowsOf(acc, "SELECT KAYNO,HARNO,HKOD,BKAYNO,BORC,ALACAK,CKOD,YIL FROM MUHHAR ORDER BY KAYNO,HARNO");
}
// Both databases' rows that a transfer writes.
QStringList everything(Databases& d) { return stamps(d.db()) + vouchers(d.acc()) + voucherLines(d.acc()); }

PaymentOrderLine line(const char* account, const char* tur, const char* dur, const char* borc, const char* alacak,
                      int bkayno = 0, std::optional<int> ckod = std::nullopt) {
    PaymentOrderLine l;
    l.HESNO = QString::fromUtf8(account);
    l.TUR = QString::fromUtf8(tur);
    l.DUR = QString::fromUtf8(dur);
    l.BORC = Currency::fromText(borc);
    l.ALACAK = Currency::fromText(alacak);
    l.BKAYNO = bkayno;
    l.CKOD = ckod;
    return l;
}

// An order of unit `unit` in `mode` with four lines, one of them without an amount.
struct Order {
    PaymentOrder order;
    std::vector<PaymentOrderLine> lines;
    PaymentOrderTotals totals;
    VoucherHeader header;
};
Order anOrder(int mode = 1, int unit = 1) {
    Order o;
    o.order.request.mode = mode;
    o.order.request.year = kYear;
    o.order.request.month = kMonth;
    o.order.request.unit = unit;
    o.lines = {line("630.01.01.01.01", "B", "T", "12345.67", "0", 41),
               line("333.03.01", "A", "K", "0", "0", 42),  // nothing to pay: not written
               line("360.01.01.01", "A", "K", "0", "1234.56", 0, 77),
               line("103.01", "A", "C", "0", "11111.11")};
    o.totals.accrual = o.totals.debit = Currency::fromText("12345.67");
    o.totals.credit = Currency::fromText("12345.67");
    o.totals.deduction = Currency::fromText("1234.56");
    o.totals.cheque = Currency::fromText("11111.11");
    o.header = {QDate(2024, 3, 20), QStringLiteral("01"), 7, QStringLiteral("Mart 2024 maaşları"),
                QStringLiteral("Bordro, banka listesi")};
    return o;
}

TransferResult transfer(Databases& d, const Order& o, const std::function<void(TransferStep)>& hook = {}) {
    return transferPaymentOrder(d.db(), d.link(), o.order, o.lines, o.totals, o.header, hook);
}

// The journal numbers of the MEMMAAS rows in kPayrollRows order (the stamps(...) order differs).
std::vector<int> journalNumbers(const QSqlDatabase& db) {
    std::vector<int> numbers;
    for (const PayrollRow& r : kPayrollRows)
        numbers.push_back(scalar(db, "SELECT YEVNO FROM MEMMAAS WHERE PKAYNO=? AND BKOD=? AND TUR=? AND AY=?",
                                 {r.PKAYNO, r.BKOD, QString::fromUtf8(r.TUR), r.AY})
                              .toInt());
    return numbers;
}

TEST(PaymentTransfer, WritesTheVoucherHeaderAndItsLinesWithAnAmount) {
    Databases d;
    const TransferResult r = transfer(d, anOrder());
    EXPECT_EQ(r.voucherNumber, 501);
    EXPECT_EQ(r.journalNumber, 101);
    EXPECT_EQ(r.linesWritten, 3);
    EXPECT_EQ(r.payrollRowsStamped, 3);
    EXPECT_FALSE(r.rewritten);
    EXPECT_EQ(vouchers(d.acc()),
              QStringList{"501|101|2024-03-20|Ö|01|7|0|12345.67|1234.56|11111.11|Mart 2024 maaşları|"
                          "Bordro, banka listesi|11111.11|Ayşe Sayman|Mali Hizmetler Md.|Hasan Harcar|Müdür|"
                          "Tahir Düzen|Şef|Ö|2024"});
    // HARNO counts only the lines written; the line without an amount leaves no gap.
    EXPECT_EQ(voucherLines(d.acc()), (QStringList{"501|1|630.01.01.01.01|41|12345.67|0|NULL|2024",
                                                  "501|2|360.01.01.01|0|0|1234.56|77|2024",
                                                  "501|3|103.01|0|0|11111.11|NULL|2024"}));
    EXPECT_EQ(journalNumbers(d.db()), (std::vector<int>{101, 101, 101, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PaymentTransfer, InADatabaseOfEveryYearTheOfficersAreThoseOfTheWorkingYear) {
    // The year before stored first, so that a lookup without the year would find it.
    Databases d;
    execSql(d.acc(), "DELETE FROM BIRIM WHERE BKOD='01'");
    execSql(d.acc(), "INSERT INTO BIRIM (BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR,YIL) VALUES "
                     "('01','MALİ HİZMETLER','Eski Düzenleyen','Memur','Eski Harcayan','Müdür','2023')");
    execSql(d.acc(), "INSERT INTO BIRIM (BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR,YIL) VALUES "
                     "('01','MALİ HİZMETLER','Tahir Düzen','Şef','Hasan Harcar','Müdür','2024')");
    d.setLayout(u'2');
    transfer(d, anOrder());
    EXPECT_EQ(rowsOf(d.acc(), "SELECT HADSOY,HGOR,TADSOY,TGOR FROM YEVMIYE"),
              QStringList{"Hasan Harcar|Müdür|Tahir Düzen|Şef"});
}

TEST(PaymentTransfer, AmountsReachTheVoucherToTheKurus) {
    // Amounts a double cannot hold exactly, and a sub-kuruş remainder rounded half away from zero.
    Databases d;
    Order o = anOrder();
    o.lines = {line("630.01.01.01.01", "B", "T", "0.29", "0"), line("103.01", "A", "C", "0", "9999999999.99"),
               line("360.01.01.01", "A", "K", "0", "0.005"), line("360.03.01", "A", "K", "0", "-0.0050")};
    transfer(d, o);
    EXPECT_EQ(rowsOf(d.acc(), "SELECT HARNO,BORC,ALACAK FROM MUHHAR ORDER BY HARNO"),
              (QStringList{"1|0.29|0", "2|0|9999999999.99", "3|0|0.01", "4|0|-0.01"}));
}

TEST(PaymentTransfer, StampsTheJournalNumberOnTheOrdersPayrollRowsOnly) {
    struct Case {
        const char* name;
        int mode, unit;
        bool singlePerson;
        std::vector<int> stamped;  // in kPayrollRows order
        int count;
    };
    const Case cases[] = {
        {"monthly, unit 1", 1, 1, false, {101, 101, 101, 0, 0, 0, 0, 0, 0, 0}, 3},
        {"monthly, one person: the whole unit", 1, 2, true, {0, 0, 0, 101, 101, 0, 0, 0, 0, 0}, 2},
        {"combined: every unit", 8, 1, false, {101, 101, 101, 101, 101, 0, 0, 0, 0, 0}, 5},
        {"difference of every unit", 2, 0, false, {0, 0, 0, 0, 0, 0, 101, 101, 0, 0}, 2},
        {"difference of unit 2", 2, 2, false, {0, 0, 0, 0, 0, 0, 0, 101, 0, 0}, 1},
        {"inflation difference", 9, 2, false, {0, 0, 0, 0, 0, 0, 0, 0, 101, 0}, 1},
        {"council", 4, 1, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 101}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Databases d;
        Order o = anOrder(c.mode, c.unit);
        if (c.singlePerson) o.order.request.person = 4;
        const TransferResult r = transfer(d, o);
        EXPECT_EQ(r.payrollRowsStamped, c.count);
        EXPECT_EQ(journalNumbers(d.db()), c.stamped);
    }
}

TEST(PaymentTransfer, ASecondTransferKeepsTheNumbersAndReplacesTheLines) {
    Databases d;
    transfer(d, anOrder());
    Order again = anOrder();
    again.lines = {line("630.01.01.01.01", "B", "T", "200.00", "0"), line("103.01", "A", "C", "0", "200.00")};
    again.totals = {Currency::fromText("200"), Currency::fromText("200"), Currency::fromText("200"), {},
                    Currency::fromText("200")};
    again.header.SAYAD = QStringLiteral("Düzeltilmiş");
    const TransferResult r = transfer(d, again);
    EXPECT_TRUE(r.rewritten);
    EXPECT_EQ(r.voucherNumber, 501);
    EXPECT_EQ(r.journalNumber, 101);
    EXPECT_EQ(rowsOf(d.acc(), "SELECT KAYNO,YEVNO,TAH,KES,ODE,TUT,ACIK FROM YEVMIYE"),
              QStringList{"501|101|200|0|200|200|Düzeltilmiş"});
    EXPECT_EQ(voucherLines(d.acc()), (QStringList{"501|1|630.01.01.01.01|0|200|0|NULL|2024",
                                                  "501|2|103.01|0|0|200|NULL|2024"}));
    EXPECT_EQ(journalNumbers(d.db())[0], 101);
    // The generators were not drawn again.
    EXPECT_EQ(scalar(d.acc(), "SELECT GEN_ID(GEN_YEVNO,0) FROM RDB$DATABASE").toInt(), 101);
}

TEST(PaymentTransfer, AVoucherGoneFromTheAccountingDatabaseIsWrittenAnewWithNewNumbers) {
    Databases d;
    transfer(d, anOrder());
    {
        Transaction t(d.acc());
        execSql(d.acc(), "DELETE FROM MUHHAR");
        execSql(d.acc(), "DELETE FROM YEVMIYE");
        t.commit();
    }
    const TransferResult r = transfer(d, anOrder());
    EXPECT_FALSE(r.rewritten);
    EXPECT_EQ(r.voucherNumber, 502);
    EXPECT_EQ(r.journalNumber, 102);
    EXPECT_EQ(rowsOf(d.acc(), "SELECT KAYNO,YEVNO FROM YEVMIYE"), QStringList{"502|102"});
    EXPECT_EQ(voucherLines(d.acc()).size(), 3);
    EXPECT_EQ(journalNumbers(d.db()), (std::vector<int>{102, 102, 102, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PaymentTransfer, AnOrderWithoutAccrualIsRefusedAndNothingWritten) {
    Databases d;
    Order o = anOrder();
    o.totals.accrual = Currency();
    const QStringList before = everything(d);
    try {
        transfer(d, o);
        FAIL() << "transferred";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("DİKKAT Maaş Yapılmamış.."));
    }
    EXPECT_EQ(everything(d), before);
    EXPECT_EQ(scalar(d.acc(), "SELECT GEN_ID(GEN_YEVNO,0) FROM RDB$DATABASE").toInt(), 100);
}

TEST(PaymentTransfer, AFailureAtAnyStepLeavesBothDatabasesAsTheyWere) {
    // A first transfer, so that the failing second one has a voucher to rewrite and lines to delete.
    const std::pair<TransferStep, int> cases[] = {{TransferStep::voucherWritten, 1},
                                                  {TransferStep::payrollStamped, 1},
                                                  {TransferStep::payrollStamped, 8},
                                                  {TransferStep::prepared, 1}};
    for (const auto& [failAt, mode] : cases) {
        {
            SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(failAt) << ", mode " << mode);
            Databases d;
            transfer(d, anOrder(1, 1));
            const QStringList before = everything(d);
            Order o = anOrder(mode, 1);
            o.lines.pop_back();
            EXPECT_THROW(transfer(d, o,
                                  [&](TransferStep step) {
                                      if (step == failAt) throw DataError(QStringLiteral("araya girildi"));
                                  }),
                         DataError);
            EXPECT_EQ(everything(d), before);
            EXPECT_TRUE(fbLimboTransactions(d.db()).empty());
            EXPECT_TRUE(fbLimboTransactions(d.acc()).empty());
        }
    }
}

TEST(PaymentTransfer, TheDatabaseRefusingAWriteLeavesBothDatabasesAsTheyWere) {
    struct Case {
        const char* name;
        bool onMain;
        const char* ddl;
    };
    const Case cases[] = {
        {"the stamp refused by a trigger", true,
         "CREATE TRIGGER AKTARMA_YASAK FOR MEMMAAS BEFORE UPDATE AS BEGIN "
         "IF (NEW.YEVNO <> OLD.YEVNO) THEN EXCEPTION AKTARMA_YASAK; END"},
        {"a line refused by the accounting database", false,
         "ALTER TABLE MUHHAR ADD CONSTRAINT MUHHAR_PARA CHECK (ALACAK < 1000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Databases d;
        const QSqlDatabase target = c.onMain ? d.db() : d.acc();
        if (c.onMain) execSql(target, "CREATE EXCEPTION AKTARMA_YASAK 'yevmiye numarası yazılamaz'");
        execSql(target, QString::fromUtf8(c.ddl));
        const QStringList before = everything(d);
        EXPECT_THROW(transfer(d, anOrder()), DataError);
        EXPECT_EQ(everything(d), before);
    }
}

// --- Killed transfers and their settling ---

// Runs the child transfer of unit 1 and kills it once it reports reaching `step`; with "none" lets
// it finish. Returns false when it did not reach the step.
bool runChild(Databases& d, const QString& step) {
    d.close();
    QProcess p;
    p.start(QStringLiteral(BORDRO_TRANSFER_CHILD),
            {d.mainFile(), d.accountingFile(), QString::number(kYear), QString::number(kMonth), "1", step});
    if (!p.waitForStarted()) return false;
    bool reached = step == "none";
    if (!reached) {
        QByteArray out;
        while (!out.contains('\n') && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        reached = out.trimmed() == step.toUtf8();
        p.kill();  // SIGKILL
    }
    p.waitForFinished(60000);
    if (step == "none") reached = p.exitCode() == 0;
    if (!reached) ADD_FAILURE() << p.readAllStandardError().toStdString();
    d.open();
    return reached;
}

const QStringList kWholeStamps{"1|1|1|2|0", "1|1|1|3|101", "2|1|1|3|101", "3|1|1|3|101", "4|2|1|3|0",
                               "5|2|1|3|0", "1|1|2|3|0", "4|2|2|3|0", "1|1|4|3|0", "4|2|8|3|0"};

TEST(PaymentTransferKill, AKilledTransferIsSettledWholeOrNotAtAll) {
    struct Case {
        const char* step;
        bool committed;  // after settling
        int limbo;       // limbo transactions before settling, both databases
    };
    const Case cases[] = {{"voucherWritten", false, 0}, {"payrollStamped", false, 0}, {"prepared", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Databases d;
        const QStringList before = everything(d);
        ASSERT_TRUE(runChild(d, c.step));
        const int limbo = static_cast<int>(fbLimboTransactions(d.db()).size() + fbLimboTransactions(d.acc()).size());
        EXPECT_EQ(limbo, c.limbo);
        if (limbo > 0) {
            // Rows of a transaction in limbo cannot be read before it is settled.
            EXPECT_ANY_THROW(stamps(d.db()));
        }
        EXPECT_EQ(resolvePendingTransfers(d.db(), d.link()), c.limbo);
        if (c.committed) {
            EXPECT_EQ(stamps(d.db()), kWholeStamps);
            EXPECT_EQ(rowsOf(d.acc(), "SELECT KAYNO,YEVNO,TAH FROM YEVMIYE"), QStringList{"501|101|1000"});
            EXPECT_EQ(voucherLines(d.acc()).size(), 3);
        } else {
            EXPECT_EQ(everything(d), before);
        }
        EXPECT_EQ(resolvePendingTransfers(d.db(), d.link()), 0);
    }
}

TEST(PaymentTransferKill, ASideLeftInLimboFollowsTheOtherSide) {
    // Killed after both sides were prepared; then one side alone settled, as a process that ends
    // between the two commits (or in the middle of an earlier settling) leaves it. The side left in
    // limbo follows the other, committed or rolled back.
    struct Case {
        const char* name;
        bool settleMainFirst, commit;
    };
    const Case cases[] = {{"accounting committed", false, true},
                          {"accounting rolled back", false, false},
                          {"main committed", true, true},
                          {"main rolled back", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Databases d;
        const QStringList before = everything(d);
        ASSERT_TRUE(runChild(d, "prepared"));
        const QSqlDatabase first = c.settleMainFirst ? d.db() : d.acc();
        const auto limbo = fbLimboTransactions(first);
        ASSERT_EQ(limbo.size(), 1u);
        fbSettleLimboTransaction(first, limbo[0].id, c.commit);
        EXPECT_EQ(resolvePendingTransfers(d.db(), d.link()), 1);
        if (c.commit) {
            EXPECT_EQ(stamps(d.db()), kWholeStamps);
            EXPECT_EQ(voucherLines(d.acc()).size(), 3);
        } else {
            EXPECT_EQ(everything(d), before);
        }
    }
}

TEST(PaymentTransferKill, AnUnfinishedTransferDoesNotStopTheNextOne) {
    Databases d;
    ASSERT_TRUE(runChild(d, "prepared"));
    resolvePendingTransfers(d.db(), d.link());
    ASSERT_TRUE(runChild(d, "none"));
    // The second transfer found the first one's journal number and rewrote its voucher.
    EXPECT_EQ(stamps(d.db()), kWholeStamps);
    EXPECT_EQ(rowsOf(d.acc(), "SELECT KAYNO,YEVNO FROM YEVMIYE"), QStringList{"501|101"});
    EXPECT_EQ(voucherLines(d.acc()).size(), 3);
}

// --- The engine's two-phase commit, as the settling relies on it ---

TEST(TwoPhaseCommit, APreparedTransactionIsRecordedWithItsDescriptionUntilCommitted) {
    Databases d;
    {
        FbTransaction t(std::vector<QSqlDatabase>{d.db(), d.acc()});
        fbExec(t, "UPDATE MEMMAAS SET YEVNO=5 WHERE PKAYNO=1");
        FbStatement(t, 1, "INSERT INTO MUHHAR (KAYNO,HARNO) VALUES (1,1)").execute();
        t.prepare("iki taraf");
        for (const QSqlDatabase& db : {d.db(), d.acc()}) {
            // Prepared: recorded with its description. (While its owner lives it is not listed
            // as in limbo either; the engine takes some ten seconds to find that out, too long to
            // check here.)
            const auto prepared = fbPreparedTransactions(db);
            ASSERT_EQ(prepared.size(), 1u);
            EXPECT_EQ(prepared[0].state, 1);
            EXPECT_EQ(prepared[0].description, QByteArray("iki taraf"));
        }
        t.commit();
    }
    // Committed by its owner, the transaction is forgotten on both sides: a settling cannot learn
    // from the engine whether the other side of a transfer was committed, only from its rows.
    for (const QSqlDatabase& db : {d.db(), d.acc()}) EXPECT_TRUE(fbPreparedTransactions(db).empty());
    EXPECT_EQ(scalar(d.acc(), "SELECT COUNT(*) FROM MUHHAR").toInt(), 1);
}

}  // namespace
