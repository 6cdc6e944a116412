/*
 * Reads and writes the promotion values on the payroll cards (MEMBORBIL), using last month's
 * archived rows (MEMARSIV) as the reference. payPeriod and lastMonthOf turn a month and working
 * year into the date range and the previous month that the other functions take. Paid differences
 * are cards that still hold TFA, GF or KIDART equal to last month's archive. They are counted,
 * listed and cleared through one shared FROM and WHERE text. The promotion window's card list
 * attaches last month's values to each card. The write functions each run in their own transaction
 * and set chosen columns, restore them from the archive, or change the promotion date.
 */
#include "data/promotions.h"

#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <unordered_map>
#include <utility>

namespace bordro::data {
namespace {

// The paid differences still on the cards, shared by the count, the clearing and the promotion
// window's lower list: MEMARSIV A (last month's monthly rows) joined with MEMBORBIL B on the
// person and unit; the condition binds :AA (month) and :YL (year).
const QString kArchiveWithCard =
    QStringLiteral("FROM MEMARSIV A JOIN MEMBORBIL B ON (B.PKAYNO=A.PKAYNO AND B.BKOD=A.BKOD) ");
// A card matches when at least one of TFA, GF and KIDART equals last month's archived value and at
// least one of them is non-zero.
const QString kPaidDifferenceCondition = QStringLiteral(
    "WHERE A.AY=:AA AND A.YIL=:YL AND A.TUR='1' AND (B.TFA=A.TFA OR B.GF=A.GF OR B.KIDART=A.KIDART) "
    "AND ((B.TFA<>0) OR (B.GF<>0) OR (B.KIDART<>0))");

// The month comes first and the year as text second, in the order :AA and :YL appear in the
// condition.
QVariantList lastMonthBinds(const LastMonth& last) { return {last.month, QString::number(last.year)}; }

// An absent value becomes a typed null int, so the column is set to NULL.
QVariant nullable(std::optional<int> value) { return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int)); }

// Maps the enum to a fixed column name; only these names reach the SQL text.
const char* columnName(PromotionColumn column) {
    switch (column) {
    case PromotionColumn::EGOS: return "EGOS";
    case PromotionColumn::GF: return "GF";
    case PromotionColumn::TFA: return "TFA";
    case PromotionColumn::KIDEM: return "KIDEM";
    case PromotionColumn::KIDART: return "KIDART";
    case PromotionColumn::EKGF: return "EKGF";
    }
    // Reached only for a value outside the enum's cases.
    return "EGOS";
}

}  // namespace

// Runs from the 15th of the month to the 14th of the next. Month 12 of 2024 gives 15 December 2024
// to 14 January 2025.
PayPeriod payPeriod(int month, int workingYear) {
    const QDate start(workingYear, month, 15);
    return {start, start.addMonths(1).addDays(-1)};
}

// January steps back to December of the previous year; any other month steps back one within the
// year.
LastMonth lastMonthOf(int month, int workingYear) {
    return month == 1 ? LastMonth{workingYear - 1, 12} : LastMonth{workingYear, month - 1};
}

// Counts cards of the unit whose promotion date falls in the period, both ends included, and whose
// GF is still zero or NULL.
int countDuePromotions(const QSqlDatabase& db, int BKOD, const PayPeriod& period) {
    return scalar(db,
                  "SELECT COUNT(*) SAY FROM MEMBORBIL WHERE BKOD=:KK AND (TERTAR BETWEEN :TAR1 AND :TAR2) "
                  "AND (GF=0 OR GF IS NULL)",
                  {BKOD, period.start, period.end})
        .toInt();
}

int countPaidDifferences(const QSqlDatabase& db, const LastMonth& last) {
    return scalar(db, "SELECT COUNT(*) SAY " + kArchiveWithCard + kPaidDifferenceCondition, lastMonthBinds(last)).toInt();
}

// The keys are read first in their own scope, so the query has finished before the updates; BKOD 0
// means every unit.
int clearPaidDifferences(const QSqlDatabase& db, const LastMonth& last, int BKOD) {
    Transaction t(db);
    std::vector<std::pair<int, int>> cards;
    {
        QVariantList binds = lastMonthBinds(last);
        if (BKOD != 0) binds << BKOD;
        QSqlQuery q = execSql(db,
                              "SELECT A.PKAYNO, A.BKOD " + kArchiveWithCard + kPaidDifferenceCondition +
                                  (BKOD != 0 ? QStringLiteral(" AND A.BKOD=:BK") : QString()),
                              binds);
        const NamedRow row(q);
        while (q.next()) cards.emplace_back(row.integer("PKAYNO"), row.integer("BKOD"));
    }
    // Clears the four difference columns on each matched card; EGOS and the other grade columns
    // are left as they are.
    for (const auto& [PKAYNO, cardUnit] : cards)
        execSql(db, "UPDATE MEMBORBIL SET TFA=NULL,GF=NULL,EKGF=NULL,KIDART=NULL WHERE PKAYNO=:PK AND BKOD=:BK",
                {PKAYNO, cardUnit});
    t.commit();
    // Returns the number of keys the query matched.
    return static_cast<int>(cards.size());
}

// ---- The promotion window ----------------------------------------------------------------------

std::vector<PromotionCard> readPromotionCards(const QSqlDatabase& db, int BKOD, const LastMonth& last,
                                              const std::optional<PayPeriod>& due) {
    std::vector<PromotionCard> cards;
    {
        QString sql = QStringLiteral(
            "SELECT B.PKAYNO,B.PKOD,B.BKOD,S.EMSNO,B.TERTAR,B.KIDEM,B.DER,B.KAD,B.GOS,B.MKAD,B.MDER,B.MGOS,B.EGOS,"
            "B.MEGOS,B.GF,B.EKGF,B.TFA,B.KIDART,S.ADI||' '||S.SOYADI ADSOY,B.SNFKOD,B.SNFALTKOD FROM MEMBORBIL B "
            "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) WHERE B.BKOD=:BK AND B.DURUM='E'");
        QVariantList binds{BKOD};
        // With a period, only cards whose promotion date lies in it, both ends included, are
        // listed.
        if (due) {
            sql += QStringLiteral(" AND B.TERTAR>=:TT1 AND B.TERTAR<=:TT2");
            binds << due->start << due->end;
        }
        sql += QStringLiteral(" ORDER BY B.PKOD");
        QSqlQuery q = execSql(db, sql, binds);
        const NamedRow row(q);
        while (q.next()) {
            PromotionCard c;
            c.PKAYNO = row.integer("PKAYNO");
            c.PKOD = row.integer("PKOD");
            c.BKOD = row.integer("BKOD");
            c.EMSNO = row.text("EMSNO");
            c.TERTAR = row.date("TERTAR");
            c.KIDEM = row.integer("KIDEM");
            c.DER = row.integer("DER");
            c.KAD = row.integer("KAD");
            c.GOS = row.integer("GOS");
            c.MKAD = row.integer("MKAD");
            c.MDER = row.integer("MDER");
            c.MGOS = row.integer("MGOS");
            c.EGOS = row.integer("EGOS");
            c.MEGOS = row.integer("MEGOS");
            c.GF = row.integer("GF");
            c.EKGF = row.integer("EKGF");
            c.TFA = row.integer("TFA");
            c.KIDART = row.integer("KIDART");
            c.ADSOY = row.text("ADSOY");
            c.SNFKOD = row.integer("SNFKOD");
            c.SNFALTKOD = row.text("SNFALTKOD");
            cards.push_back(c);
        }
    }
    // Last month's archived monthly rows of the unit, read once for every card.
    struct Archived {
        // The archived values that each card shows in its C-prefixed fields.
        int DER, KAD, GOS, EGOS, KIDEM;
    };
    // Keyed by person alone, because the query is limited to the unit; when a person has several
    // rows, emplace keeps the first.
    std::unordered_map<int, Archived> archived;
    {
        QSqlQuery a = execSql(db,
                              "SELECT PKAYNO,DER,KAD,GOS,EGOS,KIDEM FROM MEMARSIV WHERE BKOD=:BK AND AY=:A "
                              "AND TUR='1' AND YIL=:YL",
                              {BKOD, last.month, QString::number(last.year)});
        const NamedRow aRow(a);
        while (a.next())
            archived.emplace(aRow.integer("PKAYNO"), Archived{aRow.integer("DER"), aRow.integer("KAD"), aRow.integer("GOS"),
                                                            aRow.integer("EGOS"), aRow.integer("KIDEM")});
    }
    for (PromotionCard& c : cards) {
        const auto it = archived.find(c.PKAYNO);
        // An archived row with GOS 0 is treated like no row, and the card's own values are shown.
        if (it != archived.end() && it->second.GOS != 0) {
            c.CDER = it->second.DER;
            c.CKAD = it->second.KAD;
            c.CGOS = it->second.GOS;
            c.CEGOS = it->second.EGOS;
            c.CKIDEM = it->second.KIDEM;
        } else {  // no archive row of last month: the card's current values
            c.CDER = c.DER;
            c.CKAD = c.KAD;
            c.CGOS = c.GOS;
            c.CEGOS = c.EGOS;
            c.CKIDEM = c.KIDEM;
        }
    }
    return cards;
}

std::vector<PaidDifference> readPaidDifferences(const QSqlDatabase& db, const LastMonth& last, int BKOD) {
    std::vector<PaidDifference> rows;
    QSqlQuery q = execSql(db,
                          "SELECT S.ADI||' '||S.SOYADI ADSOY,S.EMSNO,A.TERTAR,A.KIDEM,A.DER,A.KAD,A.GOS,A.EGOS,"
                          "A.TFA,A.GF " +
                              kArchiveWithCard + "LEFT JOIN SICIL S ON (S.PKAYNO=A.PKAYNO) " + kPaidDifferenceCondition +
                              " AND A.BKOD=:BK ORDER BY A.PKOD",
                          lastMonthBinds(last) + QVariantList{BKOD});
    const NamedRow row(q);
    while (q.next()) {
        PaidDifference r;
        r.ADSOY = row.text("ADSOY");
        r.EMSNO = row.text("EMSNO");
        r.TERTAR = row.date("TERTAR");
        r.KIDEM = row.integer("KIDEM");
        r.DER = row.integer("DER");
        r.KAD = row.integer("KAD");
        r.GOS = row.integer("GOS");
        r.EGOS = row.integer("EGOS");
        r.TFA = row.integer("TFA");
        r.GF = row.integer("GF");
        rows.push_back(r);
    }
    return rows;
}

// Checks the eleven columns that writePromotion can set; KIDART and EKGF are not among them.
bool PromotionColumns::empty() const {
    for (const std::optional<int>* c : {&KAD, &DER, &GOS, &TFA, &KIDEM, &MDER, &MKAD, &MGOS, &GF, &EGOS, &MEGOS})
        if (c->has_value()) return false;
    return true;
}

void writePromotion(const QSqlDatabase& db, int PKAYNO, int BKOD, const PromotionColumns& columns) {
    // The column names come from this list; the values are bound.
    const std::pair<const char*, const std::optional<int>*> named[] = {
        {"KAD", &columns.KAD},     {"DER", &columns.DER},   {"GOS", &columns.GOS},   {"TFA", &columns.TFA},
        {"KIDEM", &columns.KIDEM}, {"MDER", &columns.MDER}, {"MKAD", &columns.MKAD}, {"MGOS", &columns.MGOS},
        {"GF", &columns.GF},       {"EGOS", &columns.EGOS}, {"MEGOS", &columns.MEGOS}};
    QStringList assignments;
    QVariantList values;
    // Builds one positional placeholder for each present column: GOS 3 and TFA 1 give
    // "GOS=?,TFA=?" with the values {3, 1}.
    for (const auto& [name, value] : named) {
        if (!value->has_value()) continue;
        assignments << QLatin1String(name) + QStringLiteral("=?");
        values << **value;
    }
    // With nothing to set, no statement runs and no transaction is opened.
    if (assignments.isEmpty()) return;
    Transaction t(db);
    // PKAYNO and BKOD follow the column values, matching the two placeholders of the WHERE clause.
    execSql(db, "UPDATE MEMBORBIL SET " + assignments.join(',') + " WHERE PKAYNO=? AND BKOD=?",
            values + QVariantList{PKAYNO, BKOD});
    t.commit();
}

// Restores nine grade and seniority columns from last month's archived row and clears GF, EKGF and
// TFA; KIDART is not touched.
bool undoPromotion(const QSqlDatabase& db, int PKAYNO, int BKOD, const LastMonth& last) {
    Transaction t(db);
    QSqlQuery a = execSql(db,
                          "SELECT DER,KAD,GOS,MDER,MKAD,MGOS,EGOS,MEGOS,KIDEM FROM MEMARSIV A "
                          "WHERE A.BKOD=:BK AND A.AY=:AA AND YIL=:YL AND A.TUR='1' AND PKAYNO=:PK",
                          {BKOD, last.month, QString::number(last.year), PKAYNO});
    const NamedRow aRow(a);
    // Without an archived row nothing is updated and false is returned, without a commit.
    if (!a.next()) return false;
    QVariantList values;
    // The values are collected in the order of the UPDATE's placeholders, DER first and KIDEM
    // last; that order must be kept.
    for (const char* column : {"DER", "KAD", "GOS", "MDER", "MKAD", "MGOS", "EGOS", "MEGOS", "KIDEM"})
        values << aRow.stored(column);
    execSql(db,
            "UPDATE MEMBORBIL SET DER=:DR,KAD=:KD,GOS=:GS,MDER=:MD,MKAD=:MK,MGOS=:MG,EGOS=:EG,MEGOS=:ME,"
            "KIDEM=:KM,GF=NULL,EKGF=NULL,TFA=NULL WHERE PKAYNO=:PK AND BKOD=:BK",
            values + QVariantList{PKAYNO, BKOD});
    t.commit();
    return true;
}

void writePromotionColumn(const QSqlDatabase& db, int PKAYNO, int BKOD, PromotionColumn column,
                          std::optional<int> value, std::optional<int> EKGF) {
    Transaction t(db);
    // An absent value sets the column to NULL through nullable.
    execSql(db, QStringLiteral("UPDATE MEMBORBIL SET %1=:V WHERE PKAYNO=:PK AND BKOD=:BK").arg(columnName(column)),
            {nullable(value), PKAYNO, BKOD});
    // EKGF is written only when given; otherwise it keeps its value.
    if (EKGF) execSql(db, "UPDATE MEMBORBIL SET EKGF=:EK WHERE PKAYNO=:PK AND BKOD=:BK", {*EKGF, PKAYNO, BKOD});
    t.commit();
}

// ---- Promotion dates ---------------------------------------------------------------------------

std::vector<PromotionDate> readPromotionDates(const QSqlDatabase& db) {
    // Lists the cards of every unit, by unit and card code; cards without a registry row keep an
    // empty name.
    std::vector<PromotionDate> rows;
    QSqlQuery q = execSql(db,
                          "SELECT B.PKOD,B.TERTAR,B.BKOD,S.ADI||' '||S.SOYADI ADSOY,B.PKAYNO "
                          "FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) ORDER BY B.BKOD,B.PKOD");
    const NamedRow row(q);
    while (q.next())
        rows.push_back({row.integer("PKAYNO"), row.integer("BKOD"), row.integer("PKOD"), row.text("ADSOY"),
                        row.date("TERTAR")});
    return rows;
}

// Reads a single card's date; whatever scalar returns is converted with toDate.
QDate promotionDate(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    return scalar(db, "SELECT TERTAR FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK", {PKAYNO, BKOD}).toDate();
}

// An invalid date is bound as a typed null QDate, which clears the promotion date.
void writePromotionDate(const QSqlDatabase& db, int PKAYNO, int BKOD, const QDate& TERTAR) {
    Transaction t(db);
    execSql(db, "UPDATE MEMBORBIL SET TERTAR=:TT WHERE PKAYNO=:PK AND BKOD=:BK",
            {TERTAR.isValid() ? QVariant(TERTAR) : QVariant(QMetaType(QMetaType::QDate)), PKAYNO, BKOD});
    t.commit();
}

}  // namespace bordro::data
