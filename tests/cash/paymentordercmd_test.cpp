// `bordro payment-order`: the real executable on the cash fixture's databases.
#include "cashfixture.h"
#include "fixture.h"

#include "core/amount_format.h"
#include "data/paymentorder.h"
#include "data/sql.h"

#include <gtest/gtest.h>

namespace bordro::testing {
namespace {

// Expected amounts are formatted with formatAmount, so they can be searched for in the command's
// text.
QString amount(Currency value) { return QString::fromStdString(formatAmount(value)); }

// Every run gets the fixture's month and both database files. The test's own options are appended
// after them.
QStringList orderArgs(const CashFixture& f, const QStringList& more) {
    return QStringList{"payment-order", "--year", "2024", "--month", "3", "--db", f.mainFile(), "--accounting-db",
                       f.accountingFile()} +
           more;
}

// Counts the vouchers in the accounting database reached through the fixture's link.
int voucherCount(CashFixture& f) {
    return data::scalar(f.link().db(), "SELECT COUNT(*) FROM YEVMIYE").toInt();
}
// A positive YEVNO marks a payroll row as transferred.
int stampedRows(const CashFixture& f) {
    return data::scalar(f.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE YEVNO > 0").toInt();
}

TEST(PaymentOrderCommand, PrintsTheLinesAndTheFiveTotals) {
    CashFixture f;
    data::PaymentOrderRequest r;
    // The same order is built in-process with the same options as the command, to get the expected
    // totals.
    r.mode = 1, r.year = 2024, r.month = 3, r.unit = CashFixture::kUnit, r.ASUCISTISNA = "H";
    const data::PaymentOrder order = data::buildPaymentOrder(f.db(), &f.link(), r);

    const CommandOutcome run = runCommand(orderArgs(f, {"--mode", "1", "--unit", "1"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The header names the month, the payroll kind and the unit with its name.
    EXPECT_TRUE(run.out.contains("Ödeme emri: 2024 yılı MART ayı, Maaş, 1 kodlu birim (FEN İŞLERİ)")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Tahakkuk Toplamı: " + amount(order.totals.accrual)));
    EXPECT_TRUE(run.out.contains("Borç Toplamı: " + amount(order.totals.debit)));
    EXPECT_TRUE(run.out.contains("Alacak Toplamı: " + amount(order.totals.credit)));
    EXPECT_TRUE(run.out.contains("Kesinti Toplamı: " + amount(order.totals.deduction)));
    EXPECT_TRUE(run.out.contains("Ödenecek Çekler: " + amount(order.totals.cheque)));
    // The budget line's codes and a per-person line with its payee.
    EXPECT_TRUE(run.out.contains(QRegularExpression("630\\.01\\.01\\.01\\.01 +46\\.01\\.32\\.01 +01\\.3\\.2\\.00 +2 +"
                                                    "01\\.1\\.1\\.01 +" + QRegularExpression::escape(amount(order.lines[0].BORC)))))
        << run.out.toStdString();
    // The garnishment of current account 701, 1250.40, printed with its explanation.
    EXPECT_TRUE(run.out.contains(QRegularExpression("333\\.03\\.01 .* 1\\.250,40 Normal İcra Kesintisi \\(Cari 701\\)")))
        << run.out.toStdString();
    // The definition line whose formula gives 0 is not printed either.
    EXPECT_FALSE(run.out.contains("333.09.02"));
    // The command keeps its lines to itself: no work rows are left behind.
    EXPECT_EQ(data::scalar(f.db(), "SELECT COUNT(*) FROM MEMQRNAK").toInt(), 0);
}

TEST(PaymentOrderCommand, WritesTheForm) {
    CashFixture f;
    // The PDF is written inside the fixture's temporary directory.
    const QString pdf = f.path("odeme.pdf");
    // Mode 8 runs without `--unit`: it is the merged order of the payment unit.
    const CommandOutcome run = runCommand(orderArgs(f, {"--mode", "8", "--pdf", pdf}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("ÖDEME EMRİ BELGESİ"));
    EXPECT_TRUE(text.contains("MEMUR MAAŞ HESABI"));  // the header's payee
    // The merged first line's debit must appear on the form in its printed form.
    EXPECT_TRUE(text.contains(printed(f.storedSum("AYTUT+EGOSTUT", "1", 0))));
}

TEST(PaymentOrderCommand, ErrorsAndExitCodes) {
    CashFixture f;
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 is for invalid options and 1 for a month or unit without data. Unit 6 has no
    // payroll rows, unit 2 has no kind-'1' definitions, and unit 5 is defined only for kind '4'.
    // Messages are matched as substrings of stderr.
    const Case cases[] = {
        {{"--mode", "1"}, 2, "--mode 1 için --unit verilmelidir."},
        {{"--mode", "4"}, 2, "--mode 4 için --unit verilmelidir."},
        {{"--mode", "0", "--unit", "1"}, 2, "--mode 1 ile 9 arasında bir ödeme emri türü ister: 0"},
        {{"--mode", "2", "--person", "1"}, 2, "--person yalnızca --mode 1 ile verilebilir."},
        {{"--mode", "1", "--unit", "1", "--yes"}, 2, "--yes yalnızca --transfer ile verilir."},
        {{"--mode", "1", "--unit", "6"}, 1, "2024 yılı MART ayı, Maaş, 6 kodlu birim için kaydedilmiş bordro yok."},
        {{"--mode", "1", "--unit", "2"}, 1, "için 2024 yılının nakit tanımları (1 türü) yok."},
        {{"--mode", "3", "--unit", "5"}, 1, "için 2024 yılının nakit tanımları (3 türü) yok."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandOutcome run = runCommand(orderArgs(f, c.args));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

TEST(PaymentOrderCommand, UnreachableAccountingDatabasePrintsButNeverTransfers) {
    CashFixture f;
    // The accounting database path points at a file the fixture never creates.
    QStringList args{"payment-order", "--year", "2024", "--month", "3", "--db", f.mainFile(), "--accounting-db",
                     f.path("YOK.GDB"), "--mode", "1", "--unit", "1"};
    // Without the link the order is still printed, with exit 0 and two warnings on stderr.
    const CommandOutcome printedOnly = runCommand(args);
    EXPECT_EQ(printedOnly.exitCode, 0) << printedOnly.err.toStdString();
    EXPECT_TRUE(printedOnly.err.contains("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı"));
    EXPECT_TRUE(printedOnly.err.contains("DİKKAT! Ödeme emri bütçe kodları olmadan hazırlanıyor; muhasebeye aktarılamaz."));
    EXPECT_TRUE(printedOnly.out.contains("Tahakkuk Toplamı: "));

    // A transfer is refused even with `--yes`, and no payroll row is stamped.
    const CommandOutcome transfer = runCommand(args + QStringList{"--transfer", "--yes"});
    EXPECT_EQ(transfer.exitCode, 1);
    EXPECT_TRUE(transfer.err.contains("Hiçbir şey aktarılmadı."));
    EXPECT_EQ(stampedRows(f), 0);
}

TEST(PaymentOrderCommand, TransferNeedsYes) {
    CashFixture f;
    // Without `--yes` the confirmation is answered "no", and nothing is written to either
    // database.
    const CommandOutcome refused = runCommand(orderArgs(f, {"--mode", "1", "--unit", "1", "--transfer"}));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("DİKKAT! Hesaplanan değerler muhasebe programına aktarılacaktır. Onaylıyormusunuz\n"
                                     "Hayır (--yes verilmedi)"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("Hiçbir şey aktarılmadı."));
    EXPECT_EQ(voucherCount(f), 0);
    EXPECT_EQ(stampedRows(f), 0);

    const CommandOutcome first = runCommand(orderArgs(f, {"--mode", "1", "--unit", "1", "--transfer", "--yes"}));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Muhasebeye aktarıldı: yevmiye ")) << first.out.toStdString();
    EXPECT_EQ(voucherCount(f), 1);
    const int stamped = stampedRows(f);
    // The transfer stamps exactly the transferred selection's rows, none of the other units' or
    // kinds' rows.
    EXPECT_EQ(stamped, 4);  // the unit's four kind-'1' rows of the month

    // A second transfer asks again and rewrites the same voucher.
    const CommandOutcome again = runCommand(orderArgs(f, {"--mode", "1", "--unit", "1", "--transfer"}));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("DİKKAT! Bu Bordro için Muhasebeye Aktarma Yapılmıştır. Onaylıyormusunuz"));
    const CommandOutcome second = runCommand(orderArgs(f, {"--mode", "1", "--unit", "1", "--transfer", "--yes"}));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("Muhasebeye yeniden aktarıldı: yevmiye "));
    EXPECT_TRUE(second.err.contains("numaralı fiş yeniden yazılacak."));
    // The rewrite reuses the voucher, so the accounting database still holds one.
    EXPECT_EQ(voucherCount(f), 1);
}

}  // namespace
}  // namespace bordro::testing
