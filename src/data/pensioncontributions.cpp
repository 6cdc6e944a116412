/*
 * Reads the stored payroll rows of one month for the pension contribution list and merges them
 * into one row per person. It also counts the month's stored rows and reads the ASUCR of VEROR for
 * a year and half-year. The list query and the count share the kind condition, so both always
 * cover the same payroll kinds.
 */
#include "data/pensioncontributions.h"

#include "data/amounts.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QHash>
#include <QSqlQuery>

namespace bordro::data {
namespace {

// The condition on the payroll kind; fixed texts, never built from input.
QString kindCondition(PensionPayKind kind, const QString& column) {
    // DifferenceTotal is wrapped in parentheses so its OR stays inside the surrounding AND
    // conditions of the WHERE clause.
    switch (kind) {
    case PensionPayKind::Monthly: return column + "='1'";
    case PensionPayKind::Difference: return column + "='2'";
    case PensionPayKind::Inflation: return column + "='8'";
    case PensionPayKind::DifferenceTotal: return "(" + column + "='8' OR " + column + "='2')";
    }
    // Reached only for a value outside the enum's cases, which is then treated as the monthly kind
    // '1'.
    return column + "='1'";
}

}  // namespace

std::vector<PensionListRow> readPensionList(const QSqlDatabase& db, const PensionListRequest& request) {
    // Each stored row meets its own archived card (the unit is part of the join), so a person paid
    // in two units is not counted twice; the rows are merged per person below. The card's state is
    // named apart from the archive's columns.
    const QString sql =
        "SELECT M.PKAYNO,M.BKOD,S.KGT,S.TCKNO,S.EMSNO,S.ADI,S.SOYADI,A.KIDEM,A.MDUR,A.TERTAR,A.MDER,A.MKAD,"
        "A.MEGOS,A.DER,A.KAD,A.EGOS,B.DURUM CARD_DURUM,"
        "M.EMKESM,M.ARTIS,M.EMKESD,M.DVVIADE,M.HIZBOR,M.PCEZA,M.MYOI,M.MYOP,M.GSSI,M.GSSP,M.PEKFARK,"
        "M.AYTUT,M.EGOSTUT,M.KIDAY,M.TABAY,M.OZHIZTAZ,M.GSSMAT "
        "FROM MEMMAAS M "
        "JOIN MEMARSIV A ON(M.PKAYNO=A.PKAYNO AND M.BKOD=A.BKOD AND M.AY=A.AY AND M.TUR=A.TUR AND M.YIL=A.YIL) "
        "LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN MEMBORBIL B ON(B.PKAYNO=M.PKAYNO AND M.BKOD=B.BKOD AND M.PKOD=B.PKOD) "
        "WHERE M.AY=:A AND " + kindCondition(request.kind, "M.TUR") + " AND A.GSSTUR=:GT AND M.YIL=:YL "
        "ORDER BY " + QString(request.order == PensionOrder::PensionNumber ? "S.EMSNO" : "S.TCKNO") +
        ",M.PKAYNO,M.BKOD,M.TUR";
    // The values follow the order in which :A, :GT and :YL appear in the statement; the ORDER BY
    // column is one of two fixed names, never taken from input.
    QSqlQuery q = execSql(db, sql, {request.month, QString(request.insurance), request.year});
    const NamedRow row(q);
    std::vector<PensionListRow> rows;
    // Maps PKAYNO to an index into rows rather than a pointer, because push_back may reallocate
    // the vector and leave pointers dangling.
    QHash<int, std::size_t> byPerson;
    while (q.next()) {
        const int pkayno = row.integer("PKAYNO");
        auto found = byPerson.constFind(pkayno);
        // Only a person's first row fills the identifiers and grades. Rows come ordered by PKAYNO
        // and then BKOD, so for a person in units 3 and 7 these values come from unit 3, and the
        // unit 7 row only adds to the sums.
        if (found == byPerson.constEnd()) {
            PensionListRow r;
            r.PKAYNO = pkayno;
            r.KGT = row.date("KGT");
            r.TCKNO = row.text("TCKNO");
            r.EMSNO = row.text("EMSNO");
            r.ADI = row.text("ADI");
            r.SOYADI = row.text("SOYADI");
            r.KIDEM = row.optionalInteger("KIDEM");
            r.MDUR = row.text("MDUR");
            r.TERTAR = row.date("TERTAR");
            r.MDER = row.optionalInteger("MDER");
            r.MKAD = row.optionalInteger("MKAD");
            r.MEGOS = row.optionalInteger("MEGOS");
            r.DER = row.optionalInteger("DER");
            r.KAD = row.optionalInteger("KAD");
            r.EGOS = row.optionalInteger("EGOS");
            r.DURUM = row.text("CARD_DURUM");
            found = byPerson.insert(pkayno, rows.size());
            rows.push_back(r);
        }
        PensionListRow& r = rows[*found];
        struct Sum {
            const char* column;
            Currency PensionListRow::*member;
        };
        // Each entry pairs a selected column with the member it adds to. A new summed amount needs
        // both a column in the SELECT and an entry here.
        static constexpr Sum kSums[] = {
            {"EMKESM", &PensionListRow::EMKESM}, {"ARTIS", &PensionListRow::ARTIS},
            {"EMKESD", &PensionListRow::EMKESD}, {"DVVIADE", &PensionListRow::DVVIADE},
            {"HIZBOR", &PensionListRow::HIZBOR}, {"PCEZA", &PensionListRow::PCEZA},
            {"MYOI", &PensionListRow::MYOI},     {"MYOP", &PensionListRow::MYOP},
            {"GSSI", &PensionListRow::GSSI},     {"GSSP", &PensionListRow::GSSP},
            {"PEKFARK", &PensionListRow::PEKFARK}, {"AYTUT", &PensionListRow::AYTUT},
            {"EGOSTUT", &PensionListRow::EGOSTUT}, {"KIDAY", &PensionListRow::KIDAY},
            {"TABAY", &PensionListRow::TABAY},   {"OZHIZTAZ", &PensionListRow::OZHIZTAZ},
            {"GSSMAT", &PensionListRow::GSSMAT},
        };
        for (const Sum& sum : kSums) r.*sum.member += row.amount(sum.column);
    }
    return rows;
}

int storedPayrollRows(const QSqlDatabase& db, const PensionListRequest& request) {
    // Counts without joining MEMARSIV, so rows of every insurance kind are counted.
    return scalar(db, "SELECT COUNT(*) FROM MEMMAAS M WHERE M.AY=:A AND " + kindCondition(request.kind, "M.TUR") +
                          " AND M.YIL=:YL",
                  {request.month, request.year})
        .toInt();
}

Currency minimumWageOf(const QSqlDatabase& db, const QString& year, QChar halfYear) {
    // The half-year character is bound as a one-character string for DON.
    return amountFromDouble(scalar(db, "SELECT ASUCR FROM VEROR WHERE YIL=:YL AND DON=:DN ", {year, QString(halfYear)}));
}

}  // namespace bordro::data
