/*
 * Reads the values printed beside a payment order's lines. The unit row and institution name come
 * from the main database in one read transaction. Only after it commits, and only with a connected
 * link, are the accounting unit's name and the payee's details read.
 */
#include "data/paymentorderprint.h"

#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"

namespace bordro::data {

PaymentOrderPrintValues readPaymentOrderPrintValues(const QSqlDatabase& db, const AccountingLink* link, int unit,
                                                    const QString& kurad, const QString& bkod5,
                                                    std::optional<int> ckod, const QString& year) {
    PaymentOrderPrintValues v;
    {
        Transaction read(db);
        // Only units with TUR 'M' match; for any other BKOD, such as unit 0, the unit's name and
        // signatories stay empty.
        QSqlQuery q = execSql(db, QStringLiteral("SELECT BIRIM,TAS,SAS,IAS,TUN,SUN,IUN FROM BIRIM WHERE BKOD=:BK AND TUR='M'"),
                              {unit});
        const NamedRow row(q);
        if (q.next()) {
            v.unitName = row.text("BIRIM");
            v.TAS = row.text("TAS");
            v.SAS = row.text("SAS");
            v.IAS = row.text("IAS");
            v.TUN = row.text("TUN");
            v.SUN = row.text("SUN");
            v.IUN = row.text("IUN");
        }
        // Trimming makes a KURAD of only spaces count as empty, so the unit's name is used next.
        v.institutionName = kurad.trimmed();
        if (v.institutionName.isEmpty()) v.institutionName = v.unitName;
        if (v.institutionName.isEmpty()) v.institutionName = scalar(db, QStringLiteral("SELECT KURUM FROM PTANIM")).toString().trimmed();
        read.commit();
    }
    if (link && link->isConnected()) {
        // A blank BKOD5 skips the lookup, leaving accountingUnitName empty.
        if (!bkod5.trimmed().isEmpty())
            if (const auto u = readAccountingUnit(*link, bkod5.trimmed(), year)) v.accountingUnitName = u->BIRIM;
        if (ckod) {
            // Every payee is read and scanned; the first with the same CKOD is taken, and none
            // found leaves CARI, TCKNO and VERDA empty.
            for (const Payee& p : readPayees(*link)) {
                if (p.CKOD != *ckod) continue;
                v.CARI = p.CARI;
                v.TCKNO = p.TCKNO;
                v.VERDA = p.VERDA;
                break;
            }
        }
    }
    return v;
}

}  // namespace bordro::data
