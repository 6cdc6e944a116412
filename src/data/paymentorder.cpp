/*
 * Builds a payment order for one payroll selection and a mode from 1 to 9. selectedRows turns a
 * PaymentOrderRequest into the WHERE clause over MEMMAAS rows M that every reader here shares.
 * readCashNameValues sums those rows into named values. buildPaymentOrder evaluates each cash
 * definition's formula against those values with DORTISLEM; for per-person definitions of the
 * monthly modes it emits one line per row instead. Totals follow the debit and credit sides by TUR
 * and DUR, and a user's lines can be parked in MEMQRNAK and read back or cleared later.
 */
#include "data/paymentorder.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace bordro::data {

namespace {

// The payroll year is compared with YIL as text, so it is bound as its decimal text.
QString yearText(int year) { return QString::number(year); }

// Every public reader here calls this first, so the mode mappings below never see a mode outside 1
// to 9.
void checkMode(int mode) {
    if (mode < 1 || mode > 9)
        throw DataError(QStringLiteral("DİKKAT! Geçersiz ödeme emri türü: %1").arg(mode));
}

// Modes that sum the monthly payroll (kind '1'): the unit's order and the merged order.
bool sumsMonthlyPayroll(int mode) { return mode == 1 || mode == 8; }

// A name and the MEMMAAS column whose sum it is.
struct PlainName {
    const char* name;
    const char* column;
};

// The names whose value is the plain sum of one column, in every mode that has them.
const PlainName kPlainNames[] = {
    {"AYTUT", "AYTUT"},     {"TUTAR", "AYTUT"},       {"EKGOST", "EGOSTUT"},  {"ARTIS1", "ARTIS"},
    {"TERFI", "TERFAR"},    {"TABAN", "TABAY"},       {"KIDEM", "KIDAY"},     {"OHT", "OZHIZTAZ"},
    {"EKOD", "EKODTUT"},    {"GELIR", "GELTOP"},      {"GELTOP", "GELTOP"},   {"OZIND", "OZIN"},
    {"GELVER", "GELVER"},   {"DAMVER", "DAMVER"},     {"DVERVIADE", "DVVIADE"}, {"MAAS", "MAAS"},
    {"NET", "MAAS"},        {"AILEYRD", "AILEYRD"},   {"YANOD", "YANOD"},     {"FAZMES", "FAZMES"},
    {"LOJTAZ", "LOJTAZ"},   {"EKTAZ", "EKTAZ"},       {"DILTAZ", "DILTAZ"},   {"DIGTAZ", "DIGTAZ"},
    {"INDIRIM", "INDIRIM"}, {"HIZBOR", "HIZBOR"},     {"KEFALET", "KEFALET"}, {"KIRA", "KIRA"},
    {"ICRA", "ICRA"},       {"PCEZA", "PCEZA"},       {"SEN1", "SEN1"},       {"SEN2", "SEN2"},
    {"SEN3", "SEN3"},       {"OZELKES", "OZELKES"},   {"KESTOP", "KESTOP"},   {"EKFARK", "EKFARK"},
    {"VIADE", "VIADE"},     {"YEMEK", "YEMEK"},       {"KAZ1", "KAZ1"},       {"KAZ2", "KAZ2"},
    {"KAZ3", "KAZ3"},       {"KAZ4", "KAZ4"},         {"KAZ5", "KAZ5"},       {"KAZ6", "KAZ6"},
    {"KAZ7", "KAZ7"},       {"KAZ8", "KAZ8"},         {"KAZ9", "KAZ9"},       {"KAZ10", "KAZ10"},
    {"MYOI", "MYOI"},       {"MYOP", "MYOP"},         {"GSSI", "GSSI"},       {"GSSP", "GSSP"},
    {"BES", "BES"},         {"KES1", "KES1"},         {"KES2", "KES2"},       {"KES3", "KES3"},
    {"KES4", "KES4"},       {"KES5", "KES5"},         {"ACIKKES", "ACIKKES"},
};

// The MEMMAAS columns the name values read.
const QStringList kSummedColumns = {
    "AYTUT",  "EGOSTUT", "COCYRD", "COCYRD1", "ARTIS",   "EMKESD", "TERFAR", "TABAY",     "KIDAY",     "OZHIZTAZ",
    "EKODTUT", "EMKESM", "GELTOP", "OZIN",    "GELVER",  "DAMVER", "GELVERKES", "DAMVERKES", "DVVIADE", "MAAS",
    "AILEYRD", "YANOD",  "FAZMES", "LOJTAZ",  "EKTAZ",   "DILTAZ", "DIGTAZ", "INDIRIM",   "HIZBOR",    "KEFALET",
    "KIRA",   "ICRA",    "PCEZA",  "SEN1",    "SEN2",    "SEN3",   "OZELKES", "KESTOP",   "EKFARK",    "VIADE",
    "YEMEK",  "KAZ1",    "KAZ2",   "KAZ3",    "KAZ4",    "KAZ5",   "KAZ6",   "KAZ7",      "KAZ8",      "KAZ9",
    "KAZ10",  "MYOI",    "MYOP",   "GSSI",    "GSSP",    "BES",    "KES1",   "KES2",      "KES3",      "KES4",
    "KES5",   "ACIKKES"};

// The names the special payrolls (modes 3 to 7) give a value.
const QStringList kSpecialNames = {"AYTUT", "TUTAR", "EKGOST", "YANOD",  "OHT",    "EKTAZ", "GELIR",
                                   "GELTOP", "GELVER", "DAMVER", "ICRA", "KESTOP", "MAAS",  "NET"};
// The names the difference payrolls (modes 2 and 9) leave without a value.
const QStringList kNoDifferenceNames = {"YEMEK", "KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5", "KAZ6", "KAZ7",
                                        "KAZ8",  "KAZ9", "KAZ10", "BES", "ACIKKES"};

// The WHERE clause (after "WHERE ") and its values that select the order's payroll rows `M`.
struct RowSelection {
    // The clause uses positional ? placeholders, and `binds` holds their values in the order they
    // appear.
    QString where;
    QVariantList binds;
};

// Example: mode 1, year 2024, month 3, unit 5 and person 12 give "M.YIL=? AND M.AY=? AND M.TUR=?
// AND EXISTS (...) AND M.BKOD=? AND M.PKOD=?" with {"2024", 3, "1", 5, 12}. Mode 8 keeps the
// EXISTS test but adds no unit, so it covers every active 'M' unit. Modes 2 and 9 filter by unit
// only when the unit is above 0, and modes 3 to 7 always filter by unit.
RowSelection selectedRows(const PaymentOrderRequest& r) {
    RowSelection s;
    s.where = QStringLiteral("M.YIL=? AND M.AY=? AND M.TUR=?");
    s.binds = {yearText(r.year), r.month, payrollKindOf(r.mode)};
    if (sumsMonthlyPayroll(r.mode)) {
        // Only the institution's own regular units that are still active; EXISTS rather than a
        // join, so that a unit code kept twice in BIRIM cannot count a row twice.
        s.where += QStringLiteral(" AND EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD=M.BKOD AND B.TUR='M' "
                                  "AND B.AKTIF='A')");
        if (r.mode == 1) {
            s.where += QStringLiteral(" AND M.BKOD=?");
            s.binds << r.unit;
            if (r.person) {
                s.where += QStringLiteral(" AND M.PKOD=?");
                s.binds << *r.person;
            }
        }
    } else if (r.mode == 2 || r.mode == 9) {
        if (r.unit > 0) {
            s.where += QStringLiteral(" AND M.BKOD=?");
            s.binds << r.unit;
        }
    } else {
        s.where += QStringLiteral(" AND M.BKOD=?");
        s.binds << r.unit;
    }
    return s;
}

// The budget code parts of `code` as texts.
std::array<QString, 4> codeParts(const QString& code) {
    // payroll::KODCOZ returns four standard strings, and each is converted back to QString.
    const std::array<std::string, 4> parts = payroll::KODCOZ(code.toStdString());
    return {QString::fromStdString(parts[0]), QString::fromStdString(parts[1]), QString::fromStdString(parts[2]),
            QString::fromStdString(parts[3])};
}

void setEconomicFromAccount(PaymentOrderLine& line) {
    // The economic parts E1 to E4 are taken from the first 15 characters of the account number.
    const auto e = codeParts(line.HESNO.left(15));
    line.E1 = e[0];
    line.E2 = e[1];
    line.E3 = e[2];
    line.E4 = e[3];
}

// The amount of `value` on the line's side; the other side stays 0.
void setAmount(PaymentOrderLine& line, Currency value) {
    // TUR 'B' fills BORC and 'A' fills ALACAK. Any other TUR sets neither side, so the line stays
    // zero and its caller drops it.
    if (line.TUR == QLatin1String("B"))
        line.BORC = value;
    else if (line.TUR == QLatin1String("A"))
        line.ALACAK = value;
}

// Copies the definition's account, budget record, DUR and TUR; the amounts and codes start empty.
PaymentOrderLine lineOf(const CashLine& d) {
    PaymentOrderLine line;
    line.HESNO = d.HKOD;
    line.BKAYNO = d.BKAYNO;
    line.DUR = d.DUR;
    line.TUR = d.TUR;
    line.ACIK = d.ACIK.left(50);  // MEMQRNAK.ACIK holds 50 characters
    return line;
}

// The per-person lines of an "Ayrı Ayrı" definition: one line per payroll row whose formula value
// is above 0. The formula is parsed into whitelisted MEMMAAS columns; only those names reach the
// statement, and the value is added up here.
std::vector<PaymentOrderLine> personLines(const QSqlDatabase& db, const PaymentOrderRequest& r, const CashLine& d) {
    // A formula that does not parse, or has no term, is refused with a DataError that names the
    // line.
    const auto terms = payroll::parsePersonFormula(d.HESAP.toStdString());
    static const QRegularExpression plainColumn(QStringLiteral("^[A-Z][A-Z0-9]*$"));
    const auto refuse = [&] {
        throw DataError(QStringLiteral("DİKKAT! %1. satırın (%2) kişi bazında hesap formülü geçersiz: %3")
                            .arg(d.HARNO)
                            .arg(d.HKOD, d.HESAP));
    };
    if (!terms || terms->empty()) refuse();
    QStringList columns;
    for (const auto& term : *terms) {
        const QString column = QString::fromStdString(term.column);
        // Each column name must be an upper-case letter followed by upper-case letters or digits;
        // only such names are put into the statement text.
        if (!plainColumn.match(column).hasMatch()) refuse();
        // A column used by several terms is selected only once.
        if (!columns.contains(column)) columns << column;
    }
    const RowSelection s = selectedRows(r);
    QStringList selected;
    for (const QString& c : columns) selected << QStringLiteral("M.") + c;
    // The person's current-account code comes from SICIL through a LEFT JOIN, so a row with no
    // SICIL match gets a NULL CARIKOD.
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT %1, S.CKOD AS CARIKOD FROM MEMMAAS M "
                                         "LEFT JOIN SICIL S ON S.PKAYNO=M.PKAYNO WHERE %2 ORDER BY M.BKOD, M.PKOD")
                              .arg(selected.join(QLatin1Char(',')), s.where),
                          s.binds);
    std::vector<PaymentOrderLine> lines;
    const NamedRow row(q);
    while (q.next()) {
        Currency value;
        // Each term reads its column again by name, so a repeated term counts each time. Example:
        // terms +MAAS and −KIRA on a row with MAAS 1000 and KIRA 200 give 800.
        for (const auto& term : *terms) {
            const Currency v = row.amount(QString::fromStdString(term.column));
            value += term.sign < 0 ? -v : v;
        }
        // A row whose value is zero or negative gives no line.
        if (value <= Currency()) continue;
        PaymentOrderLine line = lineOf(d);
        setEconomicFromAccount(line);
        // A NULL code becomes nullopt, which writeWorkRows later binds as NULL.
        line.CKOD = row.optionalInteger(u"CARIKOD");
        // Only a credit line carries the person's amount; a debit per-person line stays 0 and is
        // dropped like any empty line.
        if (line.TUR == QLatin1String("A")) line.ALACAK = value;
        // A debit line still has both sides at zero here, so it is dropped.
        if (line.BORC.isZero() && line.ALACAK.isZero()) continue;
        lines.push_back(line);
    }
    return lines;
}

// debit sums every 'B' line and accrual only those with DUR 'T'. credit sums every 'A' line,
// cheque those with DUR 'C' and deduction those with DUR 'K'. Lines of any other TUR are ignored.
void addToTotals(PaymentOrderTotals& t, const PaymentOrderLine& line) {
    if (line.TUR == QLatin1String("B")) {
        t.debit += line.BORC;
        if (line.DUR == QLatin1String("T")) t.accrual += line.BORC;
    } else if (line.TUR == QLatin1String("A")) {
        t.credit += line.ALACAK;
        if (line.DUR == QLatin1String("C")) t.cheque += line.ALACAK;
        if (line.DUR == QLatin1String("K")) t.deduction += line.ALACAK;
    }
}

}  // namespace

// Modes 2 and 9 share the text "Fark"; a mode outside 1 to 9 gives an empty text.
QString cashKindText(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("Maaş");
    case 2: return QStringLiteral("Fark");
    case 3: return QStringLiteral("Ek Ödeme");
    case 4: return QStringLiteral("Encümen");
    case 5: return QStringLiteral("Meclis");
    case 6: return QStringLiteral("Olağanüstü Meclis");
    case 7: return QStringLiteral("Vekalet");
    case 8: return QStringLiteral("Birleşik");
    case 9: return QStringLiteral("Fark");
    default: return {};
    }
}

// The kind under which the cash definitions are read: mode 8 reads the 'B' definitions, and mode 9
// reads those of mode 2.
QString cashDefinitionKind(int mode) {
    if (mode == 8) return QStringLiteral("B");
    if (mode == 9) return QStringLiteral("2");
    if (mode >= 1 && mode <= 7) return QString::number(mode);
    return {};
}

// The MEMMAAS TUR the mode reads: mode 8 reads the monthly payroll '1', and mode 9 reads the rows
// of kind '8'.
QString payrollKindOf(int mode) {
    if (mode == 8) return QStringLiteral("1");
    if (mode == 9) return QStringLiteral("8");
    if (mode >= 1 && mode <= 7) return QString::number(mode);
    return {};
}

// The number of MEMMAAS rows the order would read, counted with the same selection as the sums.
int countOrderPayrollRows(const QSqlDatabase& db, const PaymentOrderRequest& request) {
    checkMode(request.mode);
    const RowSelection s = selectedRows(request);
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM MEMMAAS M WHERE %1").arg(s.where), s.binds).toInt();
}

// Sums every column of kSummedColumns over the selected rows, derives the combined names, then
// trims the set to the names the mode uses.
payroll::CashNameValues readCashNameValues(const QSqlDatabase& db, const PaymentOrderRequest& request) {
    checkMode(request.mode);
    const RowSelection s = selectedRows(request);
    QStringList selected;
    for (const QString& c : kSummedColumns) selected << QStringLiteral("M.") + c;
    // Each row read and added as an amount: the sums are exact to the 0.0001, whatever the number
    // of rows. GIRISDUR marks the rows whose person entered the pension fund this month.
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT %1, CASE WHEN EXISTS (SELECT 1 FROM MEMARSIV A WHERE "
                                         "A.PKAYNO=M.PKAYNO AND A.BKOD=M.BKOD AND A.YIL=M.YIL AND A.AY=M.AY AND "
                                         "A.TUR=M.TUR AND A.YIG='E') THEN 1 ELSE 0 END AS GIRISDUR "
                                         "FROM MEMMAAS M WHERE %2")
                              .arg(selected.join(QLatin1Char(',')), s.where),
                          s.binds);
    std::map<QString, Currency> sums;
    Currency giris;
    const NamedRow row(q);
    while (q.next()) {
        // A column met for the first time starts from a zero Currency in the map.
        for (const QString& c : kSummedColumns) sums[c] += row.amount(c);
        // GIRIS is the sum of EMKESD over the rows that GIRISDUR flags.
        if (row.integer(u"GIRISDUR") == 1) giris += row.amount(u"EMKESD");
    }

    payroll::CashNameValues all;
    // Each plain name takes the sum of its column, and several names can share one column; for
    // example, AYTUT and TUTAR both take AYTUT.
    for (const PlainName& n : kPlainNames) all[n.name] = sums[QString::fromLatin1(n.column)];
    // COCYRD combines the sums of COCYRD and COCYRD1.
    all["COCYRD"] = sums["COCYRD"] + sums["COCYRD1"];
    all["ARTIS2"] = sums["ARTIS"] + sums["ARTIS"];
    all["GIRIS"] = giris;
    // The entry amount is taken out of both EMKESD and EMKESM: an EMKESD sum of 5000 with GIRIS
    // 800 leaves EMKESD at 4200.
    all["EMKESD"] = sums["EMKESD"] - giris;
    all["EMKESM"] = sums["EMKESM"] - giris;

    const int mode = request.mode;
    // The monthly modes 1 and 8 keep every name and add the two post-exemption tax names.
    if (sumsMonthlyPayroll(mode)) {
        // The tax columns after the minimum-wage exemption are plain names of the monthly payroll.
        all["GELVERKES"] = sums["GELVERKES"];
        all["DAMVERKES"] = sums["DAMVERKES"];
        // Only the unit's own order (mode 1) with ASUCISTISNA 'E' replaces GELVER and DAMVER by
        // their post-exemption sums.
        if (mode == 1 && request.ASUCISTISNA == QLatin1String("E")) {
            all["GELVER"] = sums["GELVERKES"];
            all["DAMVER"] = sums["DAMVERKES"];
        }
        // Open deductions are withheld from the pay: the cheque is that much smaller.
        if (sums["ACIKKES"] > Currency()) {
            // Example: MAAS 50000 with ACIKKES 1200 gives MAAS and NET of 48800; an ACIKKES of
            // zero leaves both as summed.
            all["MAAS"] = sums["MAAS"] - sums["ACIKKES"];
            all["NET"] = all["MAAS"];
        }
        return all;
    }
    // The difference modes keep every name except those of kNoDifferenceNames.
    if (mode == 2 || mode == 9) {
        for (const QString& n : kNoDifferenceNames) all.erase(n.toStdString());
        return all;
    }
    // Modes 3 to 7 copy only the names of kSpecialNames into a new set.
    payroll::CashNameValues special;
    for (const QString& n : kSpecialNames) special[n.toStdString()] = all[n.toStdString()];
    return special;
}

// The definitions, header and name values are read first. Each definition then gives either
// per-person lines or one formula line, and the journal number is read last. A null or
// disconnected `link` leaves the budget codes empty.
PaymentOrder buildPaymentOrder(const QSqlDatabase& db, const AccountingLink* link, const PaymentOrderRequest& request) {
    checkMode(request.mode);
    PaymentOrder order;
    order.request = request;
    const QString kind = cashDefinitionKind(request.mode);
    const QString year = yearText(request.year);
    const std::vector<CashLine> definitions = readCashLines(db, request.unit, kind, year);
    order.header = readCashHeader(db, request.unit, kind);
    const payroll::CashNameValues values = readCashNameValues(db, request);
    const bool budgetCodes = link != nullptr && link->isConnected();

    for (const CashLine& d : definitions) {
        // Per-person handling applies only in modes 1 and 8; in the other modes an 'A' definition
        // goes through the formula path below like any other.
        if (sumsMonthlyPayroll(request.mode) && d.HESAPDUR == QLatin1String("A")) {
            for (PaymentOrderLine& line : personLines(db, request, d)) {
                addToTotals(order.totals, line);
                order.lines.push_back(std::move(line));
            }
            continue;
        }
        PaymentOrderLine line = lineOf(d);
        // Budget codes are looked up only for a definition tied to a budget record (BKAYNO above
        // 0); when readBudgetLine finds nothing, the codes stay empty.
        if (budgetCodes && d.BKAYNO > 0) {
            // A DataError from the budget lookup leaves the line without budget codes. The error
            // is recorded only in modes 1 and 8; in the other modes it is dropped and the line
            // goes on.
            try {
                if (const auto b = readBudgetLine(*link, d.BKAYNO, year)) {
                    const auto k = codeParts(b->KKOD), f = codeParts(b->FKOD), e = codeParts(b->EKOD);
                    // These are comma expressions: each code's four parts go to their four fields
                    // in one statement.
                    line.K1 = k[0], line.K2 = k[1], line.K3 = k[2], line.K4 = k[3];
                    line.F1 = f[0], line.F2 = f[1], line.F3 = f[2], line.F4 = f[3];
                    line.FT = b->FTIP.left(2);
                    line.E1 = e[0], line.E2 = e[1], line.E3 = e[2], line.E4 = e[3];
                }
            } catch (const DataError& e) {
                // The line goes on without budget codes; the monthly orders report the failure.
                if (sumsMonthlyPayroll(request.mode))
                    order.budgetLineErrors.push_back(QStringLiteral("HATA\r%1. satır (%2)\r%3")
                                                         .arg(d.HARNO)
                                                         .arg(d.HKOD, e.fullText()));
            }
        }
        // When no budget line supplied E1, the economic parts come from the account number
        // instead.
        if (line.E1.isEmpty()) setEconomicFromAccount(line);
        setAmount(line, payroll::DORTISLEM(d.HESAP.toStdString(), values));
        // A line whose formula gives zero, or whose TUR is neither 'A' nor 'B', is left out of
        // both the order and the totals.
        if (line.BORC.isZero() && line.ALACAK.isZero()) continue;
        addToTotals(order.totals, line);
        order.lines.push_back(std::move(line));
    }
    order.journalNumber = readJournalNumber(db, request);
    return order;
}

// Gives the same totals that buildPaymentOrder accumulates, computed afresh from a list of lines.
PaymentOrderTotals orderTotals(const std::vector<PaymentOrderLine>& lines) {
    PaymentOrderTotals t;
    for (const PaymentOrderLine& line : lines) addToTotals(t, line);
    return t;
}

// Unlike orderTotals, accrual comes from the caller, debit counts only 'B' lines with an empty
// DUR, and deduction is derived as debit − cheque rather than summed from 'K' lines. Example: a
// debit of 10000 and a cheque of 7000 give a deduction of 3000.
PaymentOrderTotals recalculatedTotals(const std::vector<PaymentOrderLine>& lines, Currency accrual) {
    PaymentOrderTotals t;
    t.accrual = accrual;
    for (const PaymentOrderLine& line : lines) {
        if (line.TUR == QLatin1String("A")) {
            t.credit += line.ALACAK;
            if (line.DUR == QLatin1String("C")) t.cheque += line.ALACAK;
        } else if (line.TUR == QLatin1String("B") && line.DUR.isEmpty()) {
            t.debit += line.BORC;
        }
    }
    t.deduction = t.debit - t.cheque;
    return t;
}

// The highest YEVNO among the payroll rows of the month, kind and year; mode 8 and unit 0 add no
// unit filter. A NULL maximum (no rows) or a value not above 0 gives 0.
int readJournalNumber(const QSqlDatabase& db, const PaymentOrderRequest& request) {
    checkMode(request.mode);
    QString sql = QStringLiteral("SELECT MAX(YEVNO) FROM MEMMAAS WHERE AY=? AND TUR=? AND YIL=?");
    QVariantList binds{request.month, payrollKindOf(request.mode), yearText(request.year)};
    if (request.mode != 8 && request.unit != 0) {
        sql += QStringLiteral(" AND BKOD=?");
        binds << request.unit;
    }
    const double n = scalar(db, sql, binds).toDouble();
    return n > 0 ? static_cast<int>(n) : 0;
}

// Replaces the user's work rows. The delete and every insert run in one transaction, so a failing
// insert leaves the commit unreached. Amounts pass through toDatabase, and a missing CKOD is bound
// as NULL.
void writeWorkRows(const QSqlDatabase& db, int userNo, const std::vector<PaymentOrderLine>& lines) {
    Transaction t(db);
    execSql(db, QStringLiteral("DELETE FROM MEMQRNAK WHERE USRNO=?"), {userNo});
    for (const PaymentOrderLine& l : lines)
        execSql(db,
                QStringLiteral("INSERT INTO MEMQRNAK (USRNO,HESNO,BKAYNO,K1,K2,K3,K4,F1,F2,F3,F4,FT,E1,E2,E3,E4,"
                               "BORC,ALACAK,ACIK,DUR,TUR,CKOD) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {userNo, l.HESNO, l.BKAYNO, l.K1, l.K2, l.K3, l.K4, l.F1, l.F2, l.F3, l.F4, l.FT, l.E1, l.E2, l.E3,
                 l.E4, toDatabase(l.BORC), toDatabase(l.ALACAK), l.ACIK, l.DUR, l.TUR,
                 l.CKOD ? QVariant(*l.CKOD) : QVariant()});
    t.commit();
}

// Reads back the lines stored by writeWorkRows inside a transaction; amounts are read with
// amount(), and a NULL CKOD becomes nullopt.
std::vector<PaymentOrderLine> readWorkRows(const QSqlDatabase& db, int userNo) {
    Transaction t(db);
    // The table has no line number: record-key order is the order writeWorkRows inserted them in
    // unless the engine reused the space of deleted rows.
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT HESNO,BKAYNO,K1,K2,K3,K4,F1,F2,F3,F4,FT,E1,E2,E3,E4,BORC,ALACAK,ACIK,"
                                         "DUR,TUR,CKOD FROM MEMQRNAK WHERE USRNO=? ORDER BY RDB$DB_KEY"),
                          {userNo});
    std::vector<PaymentOrderLine> lines;
    const NamedRow row(q);
    while (q.next()) {
        PaymentOrderLine l;
        l.HESNO = row.text(u"HESNO");
        l.BKAYNO = row.integer(u"BKAYNO");
        l.K1 = row.text(u"K1"), l.K2 = row.text(u"K2"), l.K3 = row.text(u"K3"), l.K4 = row.text(u"K4");
        l.F1 = row.text(u"F1"), l.F2 = row.text(u"F2"), l.F3 = row.text(u"F3"), l.F4 = row.text(u"F4");
        l.FT = row.text(u"FT");
        l.E1 = row.text(u"E1"), l.E2 = row.text(u"E2"), l.E3 = row.text(u"E3"), l.E4 = row.text(u"E4");
        l.BORC = row.amount(u"BORC");
        l.ALACAK = row.amount(u"ALACAK");
        l.ACIK = row.text(u"ACIK");
        l.DUR = row.text(u"DUR");
        l.TUR = row.text(u"TUR");
        l.CKOD = row.optionalInteger(u"CKOD");
        lines.push_back(std::move(l));
    }
    t.commit();
    return lines;
}

// Removes every work row of the user in one transaction; for a user with none, the commit changes
// nothing.
void clearWorkRows(const QSqlDatabase& db, int userNo) {
    Transaction t(db);
    execSql(db, QStringLiteral("DELETE FROM MEMQRNAK WHERE USRNO=?"), {userNo});
    t.commit();
}

}  // namespace bordro::data
