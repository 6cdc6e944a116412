// The transfer of a payment order into the accounting database ("Muhasebeye Aktar") and the
// settling of transfers that a crash cut short.
//
// The voucher (YEVMIYE and its MUHHAR lines) and the journal number stamped on the payroll rows
// (MEMMAAS.YEVNO) are written in one transaction across both databases and committed in two
// phases: both databases first write the transaction as prepared, each with the same description
// (the transfer's own token, see transferDescription), and only then is either committed. A process
// that ends between the phases leaves prepared ("limbo") transactions whose rows nobody can read;
// resolvePendingTransfers pairs them by their description and settles both sides the same way.
#include "data/paymentorder.h"

#include "data/dataerror.h"
#include "data/fbstatement.h"

#include <QUuid>

#include <map>

namespace bordro::data {

namespace {

// The databases of the transfer's transaction, by their index in it.
constexpr int kMain = 0;
constexpr int kAccounting = 1;

// Every description a transfer's prepare writes begins with this; the token that follows pairs
// the two sides of one transfer.
const QByteArray kDescriptionPrefix = QByteArrayLiteral("BORDRO MUHASEBE AKTARIMI ");

// The payroll kind (MEMMAAS.TUR) the order of `mode` sums.
QString payrollKind(int mode) {
    if (mode >= 1 && mode <= 7) return QString::number(mode);
    if (mode == 8) return QStringLiteral("1");
    if (mode == 9) return QStringLiteral("8");
    throw DataError(QStringLiteral("DİKKAT! Geçersiz nakit türü."), QString::number(mode));
}

// True when the transfer concerns every unit: the combined order (mode 8) and the difference
// orders of all units (unit 0).
bool everyUnit(const PaymentOrderRequest& request) { return request.mode == 8 || request.unit == 0; }

// Binds `values` in order (as FbStatement::setValue does) and runs the statement.
FbStatement& run(FbStatement& q, const QVariantList& values, const QString& message) {
    for (int i = 0; i < values.size(); ++i) q.setValue(i, values[i]);
    q.execute(message);
    return q;
}

// The next value of an accounting generator. Generators are outside every transaction: a transfer
// that is rolled back leaves its numbers drawn, a gap in the voucher or journal numbers.
int nextValue(FbTransaction& t, const char* generator, const QString& message) {
    FbStatement q(t, kAccounting, QStringLiteral("SELECT GEN_ID(%1,1) FROM RDB$DATABASE").arg(QLatin1String(generator)));
    q.execute(message);
    if (!q.next()) throw DataError(message, QLatin1String(generator));
    return static_cast<int>(q.toInteger(0));
}

// The description both sides of a transfer are prepared with: the prefix, a token of its own, and
// for a person reading RDB$TRANSACTIONS what the transfer was.
QByteArray transferDescription(const PaymentOrderRequest& request, const QString& kind, int journalNumber) {
    const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return kDescriptionPrefix + token +
           QStringLiteral(" YIL=%1 AY=%2 TUR=%3 BKOD=%4 YEVNO=%5")
               .arg(request.year)
               .arg(request.month)
               .arg(kind)
               .arg(everyUnit(request) ? 0 : request.unit)
               .arg(journalNumber)
               .toLatin1();
}

// The token of a transfer's description; empty when the description is not a transfer's.
QByteArray tokenOf(const QByteArray& description) {
    if (!description.startsWith(kDescriptionPrefix)) return {};
    const QByteArray rest = description.mid(kDescriptionPrefix.size());
    const qsizetype end = rest.indexOf(' ');
    return end < 0 ? rest : rest.left(end);
}

}  // namespace

TransferResult transferPaymentOrder(const QSqlDatabase& db, const AccountingLink& link, const PaymentOrder& order,
                                    const std::vector<PaymentOrderLine>& lines, const PaymentOrderTotals& totals,
                                    const VoucherHeader& header, const std::function<void(TransferStep)>& hook) {
    if (totals.accrual.isZero()) throw DataError(QStringLiteral("DİKKAT Maaş Yapılmamış.."));
    const PaymentOrderRequest& request = order.request;
    const QString kind = payrollKind(request.mode);
    const QString message = QStringLiteral("DİKKAT! Muhasebeye aktarma yapılamadı.");
    const QString year = QString::number(request.year);
    const bool allUnits = everyUnit(request);
    QVariantList scope{request.month, kind, year};
    if (!allUnits) scope << request.unit;
    const QString unitCondition = allUnits ? QString() : QStringLiteral(" AND BKOD=?");

    TransferResult result;
    FbTransaction t(std::vector<QSqlDatabase>{db, link.db()});

    // The units' rows are the lock a month's store takes too: a store of the same units waits for
    // the transfer, and the transfer for the store, so the rows stamped are the rows stored.
    {
        FbStatement lock(t, kMain,
                         QStringLiteral("UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M'") + unitCondition);
        run(lock, allUnits ? QVariantList{} : QVariantList{request.unit}, message);
    }
    // The journal number already on the payroll rows, read under the lock (the window's copy may
    // be older than another workstation's transfer).
    int journal = 0;
    {
        FbStatement q(t, kMain,
                      QStringLiteral("SELECT MAX(YEVNO) FROM MEMMAAS WHERE AY=? AND TUR=? AND YIL=?") + unitCondition);
        run(q, scope, message);
        if (q.next() && !q.isNull(0) && q.toDouble(0) > 0) journal = static_cast<int>(q.toDouble(0));
    }

    // The voucher's header values from the accounting database: the institution's officer and the
    // accounting unit's two officers.
    QString MYET, MYETUNV, HADSOY, HGOR, TADSOY, TGOR;
    {
        FbStatement q(t, kAccounting, QStringLiteral("SELECT SAY,SUNV FROM TANIM"));
        q.execute(message);
        if (q.next()) {
            MYET = q.toText(0).trimmed();
            MYETUNV = q.toText(1).trimmed();
        }
    }
    {
        const QString sql = QStringLiteral("SELECT HADSOY,HGOR,TADSOY,TGOR FROM BIRIM WHERE BKOD=?") +
                            (link.allYears() ? QStringLiteral(" AND YIL=?") : QString());
        FbStatement q(t, kAccounting, sql);
        QVariantList binds{header.BKOD5};
        if (link.allYears()) binds << request.year;
        run(q, binds, message);
        if (q.next()) {
            HADSOY = q.toText(0).trimmed();
            HGOR = q.toText(1).trimmed();
            TADSOY = q.toText(2).trimmed();
            TGOR = q.toText(3).trimmed();
        }
    }

    // An earlier transfer of the payroll: its voucher is rewritten under the same numbers. When
    // the payroll rows carry a journal number whose voucher is no longer in the accounting
    // database, the payroll gets a new voucher with new numbers (the old number may since have
    // been given to another voucher by the accounting program itself).
    int voucher = 0;
    if (journal > 0) {
        FbStatement q(t, kAccounting, QStringLiteral("SELECT MIN(KAYNO) FROM YEVMIYE WHERE YEVNO=? AND YIL=?"));
        run(q, {journal, request.year}, message);
        if (q.next() && !q.isNull(0)) voucher = static_cast<int>(q.toInteger(0));
    }
    const auto bindHeader = [&](FbStatement& q) {
        q.setDate(0, header.date);
        q.setText(1, QStringLiteral("Ö"));
        q.setText(2, header.BKOD5);
        if (header.CKOD) q.setInt(3, *header.CKOD); else q.setNull(3);
        q.setInt(4, 0);
        q.setCurrency(5, totals.accrual);
        q.setCurrency(6, totals.deduction);
        q.setCurrency(7, totals.cheque);
        q.setText(8, header.SAYAD);
        q.setText(9, header.EKLER);
        q.setCurrency(10, totals.cheque);
        q.setText(11, MYET);
        q.setText(12, MYETUNV);
        q.setText(13, HADSOY);
        q.setText(14, HGOR);
        q.setText(15, TADSOY);
        q.setText(16, TGOR);
    };
    if (voucher > 0) {
        FbStatement del(t, kAccounting, QStringLiteral("DELETE FROM MUHHAR WHERE KAYNO=?"));
        run(del, {voucher}, message);
        FbStatement q(t, kAccounting,
                      QStringLiteral("UPDATE YEVMIYE SET YEVTAR=?,FISTUR=?,BRMKOD=?,CKOD=?,FISNO=?,TAH=?,KES=?,ODE=?,"
                                     "ACIK=?,EKLER=?,TUT=?,MYET=?,MYETUNV=?,HADSOY=?,HGOR=?,TADSOY=?,TGOR=?,MTUR=? "
                                     "WHERE YEVNO=? AND KAYNO=? AND YIL=?"));
        bindHeader(q);
        q.setText(17, QStringLiteral("Ö"));
        q.setInt(18, journal);
        q.setInt(19, voucher);
        q.setInt(20, request.year);
        q.execute(message);
        result.rewritten = true;
    } else {
        voucher = nextValue(t, "GEN_YEVKAYNO", message);
        journal = nextValue(t, "GEN_YEVNO", message);
        FbStatement q(t, kAccounting,
                      QStringLiteral("INSERT INTO YEVMIYE (YEVTAR,FISTUR,BRMKOD,CKOD,FISNO,TAH,KES,ODE,ACIK,EKLER,TUT,"
                                     "MYET,MYETUNV,HADSOY,HGOR,TADSOY,TGOR,YEVNO,KAYNO,MTUR,YIL) "
                                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        bindHeader(q);
        q.setInt(17, journal);
        q.setInt(18, voucher);
        q.setText(19, QStringLiteral("Ö"));
        q.setInt(20, request.year);
        q.execute(message);
    }
    result.journalNumber = journal;
    result.voucherNumber = voucher;

    // The lines with an amount, numbered 1, 2, 3 … in the order shown.
    {
        FbStatement q(t, kAccounting,
                      QStringLiteral("INSERT INTO MUHHAR (KAYNO,HARNO,HKOD,BKAYNO,BORC,ALACAK,CKOD,YIL) "
                                     "VALUES (?,?,?,?,?,?,?,?)"));
        for (const PaymentOrderLine& line : lines) {
            if (line.BORC.isZero() && line.ALACAK.isZero()) continue;
            q.setInt(0, voucher);
            q.setInt(1, ++result.linesWritten);
            q.setText(2, line.HESNO);
            q.setInt(3, line.BKAYNO);
            q.setCurrency(4, line.BORC);
            q.setCurrency(5, line.ALACAK);
            if (line.CKOD) q.setInt(6, *line.CKOD); else q.setNull(6);
            q.setInt(7, request.year);
            q.execute(message);
        }
    }
    if (hook) hook(TransferStep::voucherWritten);

    // The journal number on the order's payroll rows: the unit's (in single-person mode too: the
    // voucher is the unit's), or every unit's.
    {
        FbStatement count(t, kMain, QStringLiteral("SELECT COUNT(*) FROM MEMMAAS WHERE AY=? AND TUR=? AND YIL=?") +
                                        unitCondition);
        run(count, scope, message);
        if (count.next()) result.payrollRowsStamped = static_cast<int>(count.toInteger(0));
        FbStatement q(t, kMain,
                      QStringLiteral("UPDATE MEMMAAS SET YEVNO=? WHERE AY=? AND TUR=? AND YIL=?") + unitCondition);
        run(q, QVariantList{journal} + scope, message);
    }
    if (hook) hook(TransferStep::payrollStamped);

    t.prepare(transferDescription(request, kind, journal));
    if (hook) hook(TransferStep::prepared);
    t.commit();
    return result;
}

namespace {

// What a transfer's description says: the payroll it stamped and the journal number it wrote.
struct DescribedTransfer {
    int year = 0, month = 0, unit = 0, journal = 0;
    QString kind;
};

std::optional<DescribedTransfer> describedTransfer(const QByteArray& description) {
    DescribedTransfer t;
    int found = 0;
    for (const QByteArray& part : description.split(' ')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0) continue;
        const QByteArray name = part.left(eq), value = part.mid(eq + 1);
        bool ok = true;
        if (name == "YIL") t.year = value.toInt(&ok);
        else if (name == "AY") t.month = value.toInt(&ok);
        else if (name == "TUR") t.kind = QString::fromLatin1(value);
        else if (name == "BKOD") t.unit = value.toInt(&ok);
        else if (name == "YEVNO") t.journal = value.toInt(&ok);
        else continue;
        if (!ok) return std::nullopt;
        ++found;
    }
    if (found != 5 || t.journal <= 0) return std::nullopt;
    return t;
}

// Whether the main side of the transfer was committed: every payroll row it stamped carries its
// journal number.
bool mainSideCommitted(const QSqlDatabase& db, const DescribedTransfer& t) {
    FbTransaction read(db, FbTransaction::Mode::ReadSnapshot);
    QVariantList binds{t.journal, t.month, t.kind, QString::number(t.year)};
    if (t.unit != 0) binds << t.unit;
    FbStatement q(read, QStringLiteral("SELECT COUNT(*), SUM(IIF(YEVNO=?,1,0)) FROM MEMMAAS WHERE AY=? AND TUR=? AND YIL=?") +
                            (t.unit != 0 ? QStringLiteral(" AND BKOD=?") : QString()));
    for (int i = 0; i < binds.size(); ++i) q.setValue(i, binds[i]);
    q.execute(QStringLiteral("DİKKAT! Yarım kalan aktarma sonuçlandırılamadı."));
    const bool committed = q.next() && q.toInteger(0) > 0 && q.toInteger(0) == q.toInteger(1);
    read.commit();
    return committed;
}

// Whether the accounting side of the transfer was committed: the voucher of its journal number is
// there.
bool accountingSideCommitted(const QSqlDatabase& accounting, const DescribedTransfer& t) {
    FbTransaction read(accounting, FbTransaction::Mode::Read);
    const std::optional<double> n =
        fbScalar(read, QStringLiteral("SELECT COUNT(*) FROM YEVMIYE WHERE YEVNO=? AND YIL=?"), {t.journal, t.year});
    read.commit();
    return n && *n > 0;
}

}  // namespace

int resolvePendingTransfers(const QSqlDatabase& db, const AccountingLink& link) {
    const QSqlDatabase accounting = link.db();
    // The limbo transactions of the transfers on each side, by their token. A transaction still
    // held by a running transfer is not in limbo: the engine lists only those nobody holds.
    struct Side {
        qint64 id = 0;
        QByteArray description;
    };
    std::map<QByteArray, Side> mainSide, accountingSide;
    for (const FbLimboTransaction& l : fbLimboTransactions(db))
        if (const QByteArray token = tokenOf(l.description); !token.isEmpty()) mainSide[token] = {l.id, l.description};
    for (const FbLimboTransaction& l : fbLimboTransactions(accounting))
        if (const QByteArray token = tokenOf(l.description); !token.isEmpty())
            accountingSide[token] = {l.id, l.description};

    // Both sides are prepared before either is committed. So:
    //  - both sides in limbo: the transfer was decided; both are committed;
    //  - one side in limbo and the other not: the other was either committed (the process ended
    //    between the two commits) or rolled back (it ended before or while preparing, and the
    //    engine rolled the unprepared side back). The engine forgets a prepared transaction once
    //    its owner commits it, so the other side's rows tell which: the payroll rows carrying the
    //    transfer's journal number (all of them), or the voucher of that number. The limbo side
    //    follows. (For a transfer that rewrote an earlier voucher the number was there before;
    //    then either outcome leaves the payroll rows and the voucher agreeing on the number.)
    //    This holds whichever order the engine commits the two sides in: the rule needs only that
    //    prepare() returned for both before commit() began, which transferPaymentOrder ensures by
    //    preparing explicitly.
    // The accounting side is settled first: a crash in the middle leaves the main side in limbo,
    // and the next settling finds the accounting side's outcome in its rows.
    int settled = 0;
    for (const auto& [token, side] : accountingSide) {
        bool commit = mainSide.count(token) > 0;
        if (!commit) {
            const std::optional<DescribedTransfer> t = describedTransfer(side.description);
            commit = t && mainSideCommitted(db, *t);
        }
        fbSettleLimboTransaction(accounting, side.id, commit);
        ++settled;
        if (auto m = mainSide.find(token); m != mainSide.end()) {
            fbSettleLimboTransaction(db, m->second.id, commit);
            mainSide.erase(m);
            ++settled;
        }
    }
    for (const auto& [token, side] : mainSide) {
        const std::optional<DescribedTransfer> t = describedTransfer(side.description);
        fbSettleLimboTransaction(db, side.id, t && accountingSideCommitted(accounting, *t));
        ++settled;
    }
    return settled;
}

}  // namespace bordro::data
