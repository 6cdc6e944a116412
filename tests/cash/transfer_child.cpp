// The process the transfer's kill test kills: opens the main database and the accounting database
// given as its first two arguments and transfers a payment order of three lines (mode 1, the year,
// month and unit of the other arguments) through the data layer. At the step named by the last
// argument ("voucherWritten", "payrollStamped", "prepared") it prints the step's name and waits to
// be killed; with "none" it runs to the end. Exit 0 once the transfer is committed, 1 on a failure.
#include "data/accounting.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/firebirdenv.h"
#include "data/paymentorder.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

using namespace bordro;
using namespace bordro::data;

namespace {

const char* stepName(TransferStep step) {
    switch (step) {
    case TransferStep::voucherWritten: return "voucherWritten";
    case TransferStep::payrollStamped: return "payrollStamped";
    case TransferStep::prepared: return "prepared";
    }
    return "";
}

PaymentOrderLine line(const char* account, const char* tur, const char* dur, const char* borc, const char* alacak) {
    PaymentOrderLine l;
    l.HESNO = QString::fromUtf8(account);
    l.TUR = QString::fromUtf8(tur);
    l.DUR = QString::fromUtf8(dur);
    l.BORC = Currency::fromText(borc);
    l.ALACAK = Currency::fromText(alacak);
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s MAIN ACCOUNTING YEAR MONTH UNIT STEP\n", argv[0]);
        return 2;
    }
    int code = 0;
    {
        Database db(QStringLiteral("transfer-child"));
        AccountingLink link(QStringLiteral("transfer-child-muhasebe"));
        try {
            db.open(args[1], {});
            link.setTarget({args[2], {}, u'1'});
            link.MUHIBASEAC();
            PaymentOrder order;
            order.request.mode = 1;
            order.request.year = args[3].toInt();
            order.request.month = args[4].toInt();
            order.request.unit = args[5].toInt();
            const std::vector<PaymentOrderLine> lines{line("630.01.01.01.01", "B", "T", "1000.00", "0"),
                                                      line("360.01.01.01", "A", "K", "0", "150.00"),
                                                      line("103.01", "A", "C", "0", "850.00")};
            PaymentOrderTotals totals;
            totals.accrual = totals.debit = Currency::fromText("1000.00");
            totals.credit = Currency::fromText("1000.00");
            totals.deduction = Currency::fromText("150.00");
            totals.cheque = Currency::fromText("850.00");
            const QByteArray stopAt = args[6].toUtf8();
            const TransferResult r = transferPaymentOrder(
                db.db(), link, order, lines, totals, {QDate(2024, 3, 20), QStringLiteral("01"), 7, {}, {}},
                [&](TransferStep step) {
                    if (stopAt != stepName(step)) return;
                    std::printf("%s\n", stepName(step));
                    std::fflush(stdout);
                    for (;;) pause();  // until killed
                });
            std::printf("%d %d\n", r.journalNumber, r.voucherNumber);
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.fullText()));
            code = 1;
        }
        link.disconnect();
        db.close();
    }
    std::fflush(stdout);
    shutdownEmbeddedEngine();
    return code;
}
