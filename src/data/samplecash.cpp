/*
 * Fills the main database's cash definitions with ready-made sample sets, but only when MEMNAKTAN
 * is empty. It reads the BIRIM units of TUR 'M' and settles the payment unit, storing unit 2 in
 * PTANIM when none is set. It then calls `store` for each unit according to its MTUR. `store`
 * builds a set's lines, ties the expense accrual lines to cached accounting budget lines when
 * linked, and saves them with a header.
 */
#include "data/samplecash.h"

#include "data/cashdefinitions.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <map>
#include <optional>

namespace bordro::data {
namespace {

// The sample accounting database's units: the finance unit "02" pays the council, the committee
// and the deputies; the regular units 1..3 have units of their own.
QString accountingUnitOf(int bkod) { return bkod >= 1 && bkod <= 3 ? QStringLiteral("0%1").arg(bkod) : QStringLiteral("02"); }

// The economic code of the personnel expense accounts of the ready-made sets.
std::optional<QString> economicCodeOf(const QString& hkod) {
    static const std::map<QString, QString> codes{
        {"630.01.01.01.01", "01.1.1.01"}, {"630.01.01.02.01", "01.1.2.01"}, {"630.01.01.03.01", "01.1.3.01"},
        {"630.01.01.04.01", "01.1.4.01"}, {"630.01.01.05.01", "01.1.5.01"}, {"630.01.01.09.01", "01.1.3.01"},
        {"630.01.05.01.51", "01.1.3.01"}, {"630.01.05.01.52", "01.1.3.01"}, {"630.02.01.06.01", "02.1.6.01"},
    };
    const auto it = codes.find(hkod);
    // An account outside this table gets no economic code, so `store` leaves that line's BKAYNO as
    // readyMadeLines set it.
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

struct SampleUnit {
    int BKOD = 0;
    QString BIRIM, MTUR;
};

}  // namespace

int fillSampleCashDefinitions(const QSqlDatabase& db, const AccountingLink& link, const QString& year) {
    // Any existing line stops the fill before anything is read or written, so a second run returns
    // 0 and leaves PTANIM unchanged.
    if (scalar(db, "SELECT COUNT(*) FROM MEMNAKTAN").toInt() > 0) return 0;

    std::vector<SampleUnit> units;
    {
        QSqlQuery q = execSql(db, "SELECT BKOD, BIRIM, MTUR FROM BIRIM WHERE TUR='M' ORDER BY BKOD");
        while (q.next())
            units.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }
    // A MODEMEBKOD of 0 means no payment unit; only unit 2 with an empty or 'N' MTUR can become
    // one, and otherwise it stays 0.
    int paymentUnit = scalar(db, "SELECT MODEMEBKOD FROM PTANIM").toInt();
    if (paymentUnit == 0) {
        for (const SampleUnit& u : units)
            if (u.BKOD == 2 && (u.MTUR.isEmpty() || u.MTUR == QLatin1String("N"))) paymentUnit = u.BKOD;
        if (paymentUnit != 0) {
            // The payment unit is committed on its own, before any cash line, so it stays even if
            // a later store throws.
            Transaction transaction(db);
            execSql(db, "UPDATE PTANIM SET MODEMEBKOD=?", {paymentUnit});
            transaction.commit();
        }
    }

    const bool linked = link.isConnected();
    // The appropriation variant of the sets is chosen only when linked and the accounting setup's
    // FISOH is 'E'.
    const bool withAppropriation = linked && link.setup().FISOH == QLatin1String("E");
    // The budget line of an accounting unit and economic code, read once each.
    std::map<std::pair<QString, QString>, int> budgetLines;
    // On a miss, reads the lines under "prefix.unit" and caches the first KAYNO, or 0 when there
    // is none; the 0 is cached too, so an empty lookup is not repeated.
    auto budgetLine = [&](const QString& accountingUnit, const QString& ekod) {
        const auto key = std::make_pair(accountingUnit, ekod);
        if (auto it = budgetLines.find(key); it != budgetLines.end()) return it->second;
        int kayno = 0;
        const auto lines = readBudgetLines(link, year, link.budgetPrefix() + '.' + accountingUnit, ekod);
        if (!lines.empty()) kayno = lines.front().KAYNO;
        budgetLines[key] = kayno;
        return kayno;
    };

    int stored = 0;
    auto store = [&](const SampleUnit& unit, const QString& naktur, ReadyMadeSet set) {
        // BKOD 1..3 give "01".."03"; every other unit, e.g. BKOD 7, gives the finance unit "02".
        const QString accountingUnit = accountingUnitOf(unit.BKOD);
        std::vector<CashLine> lines = readyMadeLines(set, withAppropriation, unit.BKOD, naktur, year);
        // MEMNAKTAN.ACIK holds 60 characters; a few of the sets' descriptions are longer.
        for (CashLine& line : lines) line.ACIK = line.ACIK.left(60);
        if (linked) {
            for (CashLine& line : lines) {
                // Only the accrual (debit) lines of the expense accounts have a budget line.
                if (line.TUR != QLatin1String("B")) continue;
                if (const auto ekod = economicCodeOf(line.HKOD.trimmed())) line.BKAYNO = budgetLine(accountingUnit, *ekod);
            }
        }
        CashHeader header;
        header.BKOD = unit.BKOD;
        header.NAKTUR = naktur;
        // KURAD keeps at most 50 characters of the unit's name.
        header.KURAD = unit.BIRIM.left(50);
        header.SAYAD = readyMadeReason(set);
        header.CKOD = 1;  // the salary account at the sample bank
        header.BKOD5 = accountingUnit;
        header.EKLER = QStringLiteral("Bordro, banka listesi (ÖRNEK)");
        // Counts the lines that storeCashDefinitions returns for this unit and kind.
        stored += static_cast<int>(storeCashDefinitions(db, header, lines, year).size());
    };

    // A unit whose MTUR is none of the listed values gets no definitions.
    for (const SampleUnit& unit : units) {
        if (unit.MTUR.isEmpty() || unit.MTUR == QLatin1String("N")) {
            store(unit, QStringLiteral("1"), ReadyMadeSet::civilServants);
            store(unit, QStringLiteral("2"), ReadyMadeSet::civilServants);
            if (unit.BKOD == paymentUnit) store(unit, QStringLiteral("B"), ReadyMadeSet::civilServants);
        } else if (unit.MTUR == QLatin1String("E")) {
            store(unit, QStringLiteral("4"), ReadyMadeSet::council);
        } else if (unit.MTUR == QLatin1String("M") || unit.MTUR == QLatin1String("O")) {
            store(unit, QStringLiteral("5"), ReadyMadeSet::council);
        } else if (unit.MTUR == QLatin1String("V") || unit.MTUR == QLatin1String("K")) {
            store(unit, QStringLiteral("7"), ReadyMadeSet::mayor);
        }
    }
    return stored;
}

}  // namespace bordro::data
