/*
 * Reads what the tax refund list needs: the units whose monthly (TUR '1') rows of the year carry a
 * VIADE amount, the year's VEROR rates, and, for one month, the listed persons with their
 * allowance card, the VIADE of each earlier month and the yearly allowance computed from them. A
 * whole list is read in one read transaction, with grouped queries over the scope (one unit or
 * all). Every failed read is reported with one message, the driver's text kept in the detail.
 */
#include "data/taxrefund.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"
#include "payroll/amount_math.h"
#include "payroll/ratecolumns.h"

#include <QHash>
#include <QSqlQuery>

#include <utility>

namespace bordro::data {
namespace {

const QString kReadFailure = QStringLiteral("DİKKAT! Vergi iade bordrosunun bilgileri okunamadı.");

QString yearText(int year) { return QString::number(year); }

// A one-character card code as the engine sees it; kNoCode for an empty column.
char codeOf(const QString& text) {
    // An empty column and a non-ASCII first character both become kNoCode, since the engine's
    // codes are single bytes; only the first character of a longer text counts.
    if (text.isEmpty()) return payroll::kNoCode;
    const QChar c = text.at(0);
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : payroll::kNoCode;
}

using UnitPerson = std::pair<int, int>;  // BKOD, PKOD

// Runs `read` and turns a failed statement into the sheet's own message (the driver's words kept
// in the detail).
template <class F>
auto reading(F&& read) {
    try {
        return read();
    } catch (const DataError& e) {
        // The driver's text becomes the detail; when the failed error has no detail, its message
        // is kept there instead.
        throw DataError(kReadFailure, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

TaxRefundRates readRates(const QSqlDatabase& db, int year) {
    TaxRefundRates rates;
    // The first half-year with a VEROR row wins: '1' when present, else '2'. With neither, the
    // rates keep their defaults and halfYear stays null, which warning() reports as rates not
    // defined.
    for (const char* half : {"1", "2"}) {
        QSqlQuery q = execSql(db, "SELECT * FROM VEROR WHERE YIL=? AND DON=?", {yearText(year), QString::fromLatin1(half)});
        if (q.next()) {
            rates.veror = payroll::readVerorColumns(NamedRow(q));
            rates.halfYear = QChar::fromLatin1(half[0]);
            break;
        }
    }
    return rates;
}

}  // namespace

// Twelve months of the minimum wage of the half-year read, e.g. ASUCR 17002.12 gives 204025.44.
Currency TaxRefundRates::yearlyMinimumWage() const { return payroll::times(Currency::fromDouble(veror.ASUCR), 12); }

QString TaxRefundRates::warning(int year) const {
    // First half-year rates need no warning; second half-year rates mean January to June had no
    // row and its values were borrowed.
    if (halfYear == QChar('1')) return {};
    if (halfYear == QChar('2'))
        return QStringLiteral("DİKKAT! %1 yılının Ocak-Haziran vergi oranları tanımlı değil; asgari ücret ve indirim "
                              "oranları Temmuz-Aralık oranlarından alındı.")
            .arg(year);
    return QStringLiteral("DİKKAT! %1 yılının vergi oranları tanımlı değil; asgari ücret ve indirim oranları sıfır "
                          "alındı. Oranları Vergi Oranları penceresinden tanımlayınız.")
        .arg(year);
}

std::vector<TaxRefundUnit> loadTaxRefundUnits(const QSqlDatabase& db, int year) {
    return reading([&] {
        std::vector<TaxRefundUnit> units;
        QSqlQuery q = execSql(db,
                              "SELECT DISTINCT M.BKOD, B.BIRIM FROM MEMMAAS M "
                              "LEFT JOIN BIRIM B ON (B.BKOD=M.BKOD AND B.TUR='M') "
                              "WHERE M.TUR='1' AND M.YIL=? AND M.VIADE>0 ORDER BY M.BKOD",
                              {yearText(year)});
        const NamedRow row(q);
        while (q.next()) {
            // Two unit rows of one code (TUR 'M') would list the code twice: the first name is kept.
            if (!units.empty() && units.back().BKOD == row.integer("BKOD")) continue;
            units.push_back({row.integer("BKOD"), row.text("BIRIM")});
        }
        return units;
    });
}

TaxRefundRates loadTaxRefundRates(const QSqlDatabase& db, int year) {
    return reading([&] { return readRates(db, year); });
}

TaxRefundList loadTaxRefundList(const QSqlDatabase& db, int year, int month, std::optional<int> BKOD) {
    // Thrown outside reading(), so this message is not replaced by the read-failure message; the
    // month also indexes the twelve-slot month array below.
    if (month < 1 || month > 12)
        throw DataError(QStringLiteral("DİKKAT! Ay 1 ile 12 arasında olmalıdır."), QStringLiteral("AY:%1").arg(month));
    TaxRefundList list;
    list.year = year;
    list.month = month;
    list.unit = BKOD;
    // One read transaction: the persons, their cards and their earlier months are of one moment.
    Transaction read(db);
    reading([&] {
        list.rates = readRates(db, year);
        const QString unitCondition = BKOD ? QStringLiteral(" AND M.BKOD=?") : QString();
        // The unit code is appended last because the unit condition is the last placeholder of
        // each statement.
        const auto binds = [&](QVariantList values) {
            if (BKOD) values << *BKOD;
            return values;
        };

        // The persons of the month.
        {
            QSqlQuery q = execSql(db,
                                  "SELECT M.BKOD, M.PKOD, M.PKAYNO, S.EMSNO, B.BIRIM, S.ADI, S.SOYADI, M.VIADE "
                                  "FROM MEMMAAS M "
                                  "LEFT JOIN BIRIM B ON (B.BKOD=M.BKOD AND B.TUR='M') "
                                  "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
                                  "WHERE M.TUR='1' AND M.AY=? AND M.YIL=? AND M.VIADE>0" +
                                      unitCondition + " ORDER BY M.BKOD, M.PKOD, M.PKAYNO",
                                  binds({month, yearText(year)}));
            const NamedRow row(q);
            while (q.next()) {
                TaxRefundLine& line = list.lines.emplace_back();
                line.BKOD = row.integer("BKOD");
                line.PKOD = row.integer("PKOD");
                line.PKAYNO = row.integer("PKAYNO");
                line.EMSNO = row.text("EMSNO");
                line.BIRIM = row.text("BIRIM");
                line.ADSOY = (row.text("ADI") + QLatin1Char(' ') + row.text("SOYADI")).trimmed();
                line.VIADE = row.amount("VIADE");
            }
        }
        // With no person listed, the cards and earlier months are not read; the lambda returns 0
        // only because reading() returns what the callable returns.
        if (list.lines.empty()) return 0;

        // The cards of the listed units, by unit and PKOD (the first card of a pair).
        QHash<UnitPerson, payroll::AllowanceCard> cards;
        {
            // "WHERE 1=1" lets the optional unit condition always start with AND.
            QSqlQuery q = execSql(db,
                                  "SELECT M.BKOD, M.PKOD, M.MHAL, M.ESI, M.COC1, M.COC2, M.DIGCOC FROM MEMBORBIL M "
                                  "WHERE 1=1" + unitCondition + " ORDER BY M.BKOD, M.PKOD, M.PKAYNO",
                                  binds({}));
            const NamedRow row(q);
            while (q.next()) {
                const UnitPerson key{row.integer("BKOD"), row.integer("PKOD")};
                // Cards come in PKAYNO order within unit and PKOD, so the card with the lowest
                // PKAYNO is kept.
                if (cards.contains(key)) continue;
                payroll::AllowanceCard card;
                card.MHAL = codeOf(row.text("MHAL"));
                card.ESI = codeOf(row.text("ESI"));
                card.COC1 = row.integer("COC1");
                card.COC2 = row.integer("COC2");
                card.DIGCOC = row.integer("DIGCOC");
                cards.insert(key, card);
            }
        }

        // The allowance of the earlier months of the year, of every person of the scope at once.
        QHash<UnitPerson, std::array<Currency, 12>> earlier;
        // Skipped in January, where AY>=1 AND AY<1 would match nothing.
        if (month > 1) {
            QSqlQuery q = execSql(db,
                                  "SELECT M.BKOD, M.PKOD, M.AY, SUM(M.VIADE) AS VIADE FROM MEMMAAS M "
                                  "WHERE M.TUR='1' AND M.YIL=? AND M.AY>=1 AND M.AY<?" +
                                      unitCondition + " GROUP BY M.BKOD, M.PKOD, M.AY",
                                  binds({yearText(year), month}));
            const NamedRow row(q);
            while (q.next()) {
                const int m = row.integer("AY");
                // AY runs 1..month-1 here (AY>=1 and AY<month, month at most 12), so m-1 is a
                // valid index 0..10.
                earlier[{row.integer("BKOD"), row.integer("PKOD")}][std::size_t(m - 1)] = row.amount("VIADE");
            }
        }

        for (TaxRefundLine& line : list.lines) {
            const UnitPerson key{line.BKOD, line.PKOD};
            if (const auto card = cards.constFind(key); card != cards.constEnd()) {
                // A person without a card keeps a default-constructed card and cardFound false.
                line.card = *card;
                line.cardFound = true;
            }
            // Earlier amounts are looked up by unit and PKOD; the current month's slot is then set
            // from this line's own VIADE, e.g. for March slots 0 and 1 come from the query and
            // slot 2 is this line's amount.
            if (const auto months = earlier.constFind(key); months != earlier.constEnd()) line.months = *months;
            line.months[std::size_t(month - 1)] = line.VIADE;
            line.allowance = payroll::yearlyAllowanceOf(line.card, list.rates.veror, line.VIADE);
        }
        return 0;
    });
    return list;
}

}  // namespace bordro::data
