// The payroll lists (see payrolllists.h): one statement per list over the stored rows MEMMAAS of
// the working year (the personnel list over the cards), read by column name into the list's
// typed columns; the bank list's differences in one grouped statement beside it.
#include "data/payrolllists.h"

#include "core/period.h"
#include "core/rounding.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <array>
#include <functional>

namespace bordro::data {

namespace {

// ---- Names ----------------------------------------------------------------------------------

struct ListNames {
    // Key of the entry; namesOf and listOfCommandName search the table by it, or by `command`.
    PayrollList list;
    // Name used to pick the list by text; listOfCommandName compares it exactly, so the case must
    // match.
    const char* command;
    // Short caption, returned by buttonCaptionOf.
    const char* caption;
    // Printed title, returned by headingOf.
    const char* heading;
};

// One entry per list. namesOf takes the first entry whose key matches, so a list added to
// PayrollList without an entry here silently gets the personnel names.
const ListNames kNames[] = {
    {PayrollList::personnel, "personnel", "Personel Listesi", "PERSONEL LİSTESİ"},
    {PayrollList::pension, "pension", "Emekli Kesenekleri", "EMEKLİ KESENEKLERİ LİSTESİ"},
    {PayrollList::pension12, "pension12", "Emekli Kesenek %12", "EMEKLİ KESENEKLERİNİN %12 Sİ"},
    {PayrollList::unionDues, "union", "Sendika Listesi", "SENDİKA LİSTESİ"},
    {PayrollList::specialDeductions, "special-deductions", "Özel Kesinti Listesi", "ÖZEL KESİNTİ LİSTESİ"},
    {PayrollList::garnishment, "garnishment", "İcra Listesi", "İCRA LİSTESİ"},
    {PayrollList::rent, "rent", "Kira Listesi", "KİRA LİSTESİ"},
    {PayrollList::tax, "tax", "Vergi Kesintileri", "VERGİ KESİNTİLERİ LİSTESİ"},
    {PayrollList::guarantee, "guarantee", "Kefalet Listesi", "KEFALET LİSTESİ"},
    {PayrollList::bank, "bank", "Banka Listesi", "BANKA LİSTESİ"},
    {PayrollList::privatePension, "private-pension", "B.E.S.Listesi", "B.E.S LİSTESİ"},
    {PayrollList::allowance, "allowance", "A.G.İ.Listesi", "A.G.İ. LİSTESİ"},
    {PayrollList::safekeeping, "safekeeping", "Emanet Listesi", "EMANET LİSTESİ"},
};

// Linear search over the short table; a list with no entry falls back to kNames[0], the personnel
// names, rather than failing.
const ListNames& namesOf(PayrollList list) {
    for (const ListNames& n : kNames)
        if (n.list == list) return n;
    return kNames[0];
}

// The education codes of SICIL.OGRDUR as the personnel list shows them.
QString educationText(const QVariant& code) {
    // Indexed by code − 1, so code 1 is "İlköğretim" and code 7 is "Okuryazar"; the order must
    // follow the stored codes.
    static const char* const kTexts[] = {"İlköğretim", "Ortaokul",      "Lise",     "Yüksekokul",
                                         "Lisans",     "Yüksek Lisans", "Okuryazar"};
    // A NULL code shows as an empty cell.
    if (code.isNull()) return {};
    bool ok = false;
    // The code is trimmed first, so a stored " 3" is read as 3 and shows "Lise".
    const int n = code.toString().trimmed().toInt(&ok);
    // A code that is not a number, or is outside 1..7, is shown as stored (trimmed), not dropped;
    // for example "9" shows "9".
    if (!ok || n < 1 || n > 7) return code.toString().trimmed();
    return QString::fromUtf8(kTexts[n - 1]);
}

// No month means the whole year and shows "TÜMÜ"; a month outside 1..12 shows an empty text;
// otherwise the month's name from monthName.
QString monthTextOf(std::optional<int> month) {
    if (!month) return QStringLiteral("TÜMÜ");
    if (*month < 1 || *month > 12) return {};
    const std::string_view name = monthName(*month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// ---- Columns --------------------------------------------------------------------------------

using CellReader = std::function<ListCell(const NamedRow&)>;

// One column of a list and how its cell is read from a result row; columnsOf returns them in the
// order the cells are stored in each ListRow.
struct ColumnReader {
    ListColumn column;
    CellReader read;
};

// NamedRow::text gives the column's text as the cell.
ListCell textCell(const NamedRow& row, const QString& field) { return row.text(field); }

// A text column is never summed; `printed` false keeps the column in the table while flagging it
// as not printed.
ColumnReader text(const QString& field, const QString& heading, bool printed = true) {
    return {{field, heading, CellKind::text, false, printed},
            [field](const NamedRow& row) { return textCell(row, field); }};
}
// A stored amount as the lists show it: to the kuruş. A stored row may hold a fraction of a
// kuruş (a base computed to 0.0001); the table keeps the kuruş the line prints, so that a total
// is always the sum of the printed lines and a derived column the sum of its printed parts.
Currency listedAmount(const NamedRow& row, const QString& field) { return roundedToKurus(row.amount(field)); }

// `summed` decides whether ListTable::totals and totalsOfUnit add the column up; it defaults to
// true for amounts.
ColumnReader amount(const QString& field, const QString& heading, bool summed = true) {
    return {{field, heading, CellKind::amount, summed},
            [field](const NamedRow& row) -> ListCell { return listedAmount(row, field); }};
}
// An amount derived from stored ones: the sum of `parts`, each taken `times` times.
ColumnReader sumOf(const QString& field, const QString& heading, QStringList parts, int times = 1) {
    // The field name only labels the derived column; it need not exist in the statement, but every
    // name in `parts` must be selected.
    return {{field, heading, CellKind::amount, true}, [parts, times](const NamedRow& row) -> ListCell {
                Currency sum;
                for (const QString& p : parts)
                    for (int i = 0; i < times; ++i) sum += listedAmount(row, p);
                return sum;
            }};
}

// Every statement selects the person's name under this alias (ADI, a space, SOYADI), and ORDER BY
// 1 sorts by it.
const QString kName = QStringLiteral("ADSOY");

// The special-deduction kinds' names by HARNO 1..5 ("" when the kind is not defined).
std::array<QString, 5> deductionKindNames(const QSqlDatabase& db) {
    // Entries stay empty for kinds that have no MEMKES row.
    std::array<QString, 5> names;
    // The query keeps HARNO to 1..5, so HARNO − 1 below is always a valid index into the five
    // names.
    QSqlQuery q = execSql(db, QStringLiteral("SELECT HARNO,KESADI FROM MEMKES WHERE HARNO BETWEEN 1 AND 5"));
    const NamedRow row(q);
    while (q.next()) names[std::size_t(row.integer("HARNO") - 1)] = row.text("KESADI");
    return names;
}

// The columns of each list, in cell order; `kinds` is only used by the special-deduction list,
// which is the only list for which readPayrollList fills it.
std::vector<ColumnReader> columnsOf(PayrollList list, const ListFilter& filter, const std::array<QString, 5>& kinds) {
    switch (list) {
    case PayrollList::personnel:
        // The personnel list reads the cards (personnelStatement), not the stored payroll rows, so
        // it has no month or amounts.
        return {text(kName, "Adı ve Soyadı"),
                text("UNVAN", "Görev Ünvanı"),
                {{"OGRDUR", "Öğrenim Durumu", CellKind::text, false},
                 [](const NamedRow& row) -> ListCell { return educationText(row.value("OGRDUR")); }},
                {{"KGT", "İşe Giriş Tar", CellKind::date, false},
                 [](const NamedRow& row) -> ListCell {
                     // A missing or invalid date gives an empty cell instead of an invalid QDate.
                     const QDate d = row.date("KGT");
                     return d.isValid() ? ListCell(d) : ListCell();
                 }},
                text("EMSNO", "Em. Sicil No"),
                text("TCKNO", "T.C.Kimlik No"),
                text("BHN", "Banka Hesap No"),
                {{"KIDEM", "Kıdem Yılı", CellKind::integer, false},
                 [](const NamedRow& row) -> ListCell {
                     // A NULL seniority stays empty; it is not shown as 0.
                     if (row.isNull("KIDEM")) return {};
                     return qint64(row.integer("KIDEM"));
                 }}};
    case PayrollList::pension:
        // Normal insurance lists the pension deductions; any other kind lists the four employer
        // and employee shares. rowsStatement selects the matching GSSTUR rows for each case.
        if (filter.insurance == InsuranceKind::normal)
            return {text(kName, "Adı ve Soyadı"),          text("EMSNO", "Emekli Sic.No."),
                    amount("EMKESM", "Memur Kes."),         amount("EMKESD", "Devlet Kes."),
                    sumOf("EMKES", "ToplamKesinti", {"EMKESM", "EMKESD"}), sumOf("TARTIS", "Artış", {"ARTIS"}, 2),
                    amount("HIZBOR", "Borçlanma")};
        // The other insurance kind: TOPLAM is the sum of the four shares, each rounded to the
        // kuruş first.
        return {text(kName, "Adı ve Soyadı"),
                text("EMSNO", "Emekli Sic.No."),
                amount("MYOI", "M.Y.O.İşveren%11"),
                amount("MYOP", "M.Y.O.Memur %9"),
                amount("GSSI", "GSS.İşveren%7,5"),
                amount("GSSP", "GSS.Memur%5"),
                sumOf("TOPLAM", "Toplam", {"MYOI", "MYOP", "GSSI", "GSSP"})};
    case PayrollList::pension12:
        // Only the stored DVVIADE amount; rowsStatement takes these rows without the card
        // condition.
        return {text("EMSNO", "Emekli Sicil No"), text(kName, "Üyenin Adı Soyadı"), amount("DVVIADE", "Tutarı")};
    case PayrollList::unionDues:
        // The dues are the sum of the three stored dues SEN1..SEN3. The union name comes from the
        // card's SENKOD and is kept but not printed.
        return {text("EMSNO", "Üye No"), text(kName, "Üyenin Adı Soyadı"),
                sumOf("SENTUT", "Tutarı", {"SEN1", "SEN2", "SEN3"}), text("SENDIKA", "Sendika", false)};
    case PayrollList::specialDeductions: {
        // A kind with no name in MEMKES gets the heading "Kesinti n"; for example kind 3 with no
        // name gives "Kesinti 3".
        auto heading = [&](int n) {
            const QString& name = kinds[std::size_t(n - 1)];
            return name.isEmpty() ? QStringLiteral("Kesinti %1").arg(n) : name;
        };
        std::vector<ColumnReader> c{text(kName, "Adı ve Soyadı"), text("EMSNO", "S.S.N")};
        // A chosen kind lists only its own column and no total. A kind outside 1..5 leaves just
        // the two text columns; ruleOf and matchesNothing then make sure no row is read.
        if (filter.deductionKind) {
            const int n = *filter.deductionKind;
            if (n >= 1 && n <= 5) c.push_back(amount(QStringLiteral("KES%1").arg(n), heading(n)));
            return c;
        }
        // Without a chosen kind, all five columns are listed, then their sum.
        for (int n = 1; n <= 5; ++n) c.push_back(amount(QStringLiteral("KES%1").arg(n), heading(n)));
        c.push_back(sumOf("KESTOP", "TOPLAM", {"KES1", "KES2", "KES3", "KES4", "KES5"}));
        return c;
    }
    case PayrollList::garnishment:
        return {text("EMSNO", "Emekli Sicil No"), text(kName, "Adı Soyadı"), amount("ICRA", "Kesinti Tutarı"),
                text("UNVAN", "Görevi", false)};
    case PayrollList::rent:
        return {text(kName, "Üyenin Adı Soyadı"), text("UNVAN", "Görevi"), text("EMSNO", "Emekli Sicil No"),
                amount("KIRA", "Tutarı")};
    case PayrollList::tax:
        return {text(kName, "Adı ve Soyadı"),
                text("EMSNO", "Emekli Sic.No."),
                amount("VERMAT", "G.V.Matrahı"),
                // Stored as a fraction (0.15), shown as a percent rate (15,00).
                {{"VEROR", "G.V.Oranı", CellKind::rate, false},
                 [](const NamedRow& row) -> ListCell {
                     // The stored fraction is turned into a percent rounded to four decimals; for
                     // example 0.153456789 × 100 × 10000 = 153456.789, rounded to 153457, shown as
                     // 15.3457.
                     return double(std::llround(row.number("VEROR") * 100.0 * 10000.0)) / 10000.0;
                 }},
                amount("GELVER", "G.V.Tutarı"),
                amount("DVMAT", "D.V.Matrahı"),
                amount("DAMVER", "D.V.Tutarı")};
    case PayrollList::guarantee:
        return {text("EMSNO", "Em.Sic.No."), text(kName, "Adı Soyadı"), amount("KEFALET", "Kesinti Tutarı")};
    case PayrollList::bank:
        // FARK, TOPLAM, OZKES and NET are filled after the read (the differences come from their
        // own grouped statement).
        return {text(kName, "Adı ve Soyadı"),
                text("TCKNO", "T.C.Kimlik No"),
                text("BHN", "Banka H.No"),
                amount("MAAS", "Maaş Tutarı"),
                {{"FARK", "Maaş Farkı", CellKind::amount, true}, [](const NamedRow&) -> ListCell { return Currency(); }},
                {{"TOPLAM", "Toplam", CellKind::amount, true}, [](const NamedRow&) -> ListCell { return Currency(); }},
                {{"OZKES", "Kesinti T.", CellKind::amount, true}, [](const NamedRow&) -> ListCell { return Currency(); }},
                {{"NET", "Ele Geçen", CellKind::amount, true}, [](const NamedRow&) -> ListCell { return Currency(); }}};
    // Both bases are shown but not added up in the totals.
    case PayrollList::privatePension:
        return {text("TCKNO", "T.C.Kimlik No"), text("EMSNO", "Emekli Sicil No"), text(kName, "Adı Soyadı"),
                amount("BES", "B.E.S.Tutarı"),  amount("EKMAT", "Em.Kes.Matrahı", false),
                amount("GSSMAT", "GSS.Matrahı", false)};
    case PayrollList::allowance:
        return {text("EMSNO", "Emekli Sicil No"), text(kName, "Adı Soyadı"), amount("VIADE", "Tutarı")};
    case PayrollList::safekeeping:
        // The TCKNO column is read but not printed.
        return {text("EMSNO", "Emekli Sicil No"), text(kName, "Adı Soyadı"), amount("ACIKKES", "Kesinti Tutarı"),
                text("TCKNO", "T.C.Kimlik No", false)};
    }
    // Only reached for a value outside the enumerators; the table then has no columns.
    return {};
}

// ---- Statements -----------------------------------------------------------------------------

struct Statement {
    // The SQL text with named placeholders, extended step by step.
    QString sql;
    // Values appended in the order their placeholders are added to `sql` (year, then month, unit,
    // union code).
    QVariantList binds;
};

// Which stored rows a list takes and whether it leaves out the cards marked 'H'.
struct RowRule {
    // When true, only kind '1' rows (the monthly payroll) are read; when false, every kind of the
    // year is read.
    bool monthlyOnly = true;   // TUR='1'
    // When true, the row's card (MEMBORBIL of the same person and unit) is joined, and rows whose
    // card has DURUM 'H' are left out.
    bool cardCondition = true; // the row's card not marked 'H'
    // Appended as it stands after the common conditions; it must begin with " AND".
    QString condition;         // the list's own condition on the row
};

// The row rule of each list that rowsStatement reads.
RowRule ruleOf(PayrollList list, const ListFilter& filter) {
    switch (list) {
    case PayrollList::pension: return {true, true, {}};
    case PayrollList::pension12: return {true, false, {}};
    case PayrollList::unionDues: return {true, true, QStringLiteral(" AND B.SENDIKA='E'")};
    case PayrollList::specialDeductions:
        if (filter.deductionKind) {
            const int n = *filter.deductionKind;
            // An invalid kind gets a condition that is never true, so the statement is still valid
            // but returns no row.
            if (n < 1 || n > 5) return {true, true, QStringLiteral(" AND 1=0")};  // no such kind
            // Only rows where the chosen kind's amount is positive.
            return {true, true, QStringLiteral(" AND M.KES%1>0").arg(n)};
        }
        // Rows where at least one kind is non-zero in total. Each NULL counts as 0, so one NULL
        // column does not drop the row.
        return {true, true,
                QStringLiteral(" AND COALESCE(M.KES1,0)+COALESCE(M.KES2,0)+COALESCE(M.KES3,0)+COALESCE(M.KES4,0)"
                               "+COALESCE(M.KES5,0)>0")};
    case PayrollList::garnishment: return {false, true, QStringLiteral(" AND M.ICRA>0")};
    case PayrollList::rent: return {false, true, QStringLiteral(" AND M.KIRA>0")};
    // With differences, every kind is taken; otherwise only the monthly rows.
    case PayrollList::tax: return {!filter.withDifferences, false, {}};
    case PayrollList::guarantee: return {false, false, QStringLiteral(" AND M.KEFALET>0")};
    case PayrollList::privatePension: return {true, false, QStringLiteral(" AND M.BES>0")};
    case PayrollList::allowance: return {true, false, QStringLiteral(" AND M.VIADE>0")};
    case PayrollList::safekeeping: return {true, false, QStringLiteral(" AND M.ACIKKES>0")};
    case PayrollList::personnel:
    // The personnel and bank lists have their own statements, so they fall to the default rule.
    case PayrollList::bank: break;
    }
    return {};
}

// The year is bound as text, e.g. year 2024 as "2024", matching the four-character year of the
// stored rows.
QString yearText(const ListFilter& filter) { return QString::number(filter.year); }

// The month and unit conditions on the stored rows M (bound after the year).
void addPeriod(Statement& s, const ListFilter& filter, const QString& alias = QStringLiteral("M")) {
    // No month means the whole year: no condition and no bind.
    if (filter.month) {
        s.sql += QStringLiteral(" AND %1.AY=:AA").arg(alias);
        s.binds << *filter.month;
    }
}
// No unit means every unit. The alias lets the same condition apply to the card table B or to the
// difference rows D.
void addUnit(Statement& s, const ListFilter& filter, const QString& alias = QStringLiteral("M")) {
    if (filter.unit) {
        s.sql += QStringLiteral(" AND %1.BKOD=:BK").arg(alias);
        s.binds << *filter.unit;
    }
}

// Cards of the chosen unit (or all units) that are not marked 'H', with the person and the title.
// There is no year or month condition, and no year bind.
Statement personnelStatement(const ListFilter& filter) {
    Statement s{QStringLiteral("SELECT S.ADI||' '||S.SOYADI AS ADSOY,S.EMSNO,S.KGT,U.UNVAN,S.OGRDUR,S.TCKNO,S.BHN,"
                               "B.BKOD,B.KIDEM,B.PKAYNO FROM MEMBORBIL B JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                               "LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) WHERE COALESCE(B.DURUM,'')<>'H'"),
                {}};
    addUnit(s, filter, QStringLiteral("B"));
    // Sorted by unit code, then by name (column 1), then by person.
    s.sql += QStringLiteral(" ORDER BY B.BKOD,1,B.PKAYNO");
    return s;
}

// Every stored row of the year except the difference kinds '2' and '8'; those are added through
// differenceStatement instead. ACIKKES is read for NET.
Statement bankStatement(const ListFilter& filter) {
    Statement s{QStringLiteral("SELECT S.ADI||' '||S.SOYADI AS ADSOY,S.TCKNO,S.BHN,M.MAAS,M.ACIKKES,M.PKAYNO,M.AY,"
                               "M.BKOD,M.TUR FROM MEMMAAS M JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
                               "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') "
                               "WHERE M.YIL=:YL AND M.TUR<>'2' AND M.TUR<>'8'"),
                {yearText(filter)}};
    addPeriod(s, filter);
    // A chosen unit takes precedence over the bank choice. "Others" uses COALESCE, so rows whose
    // unit did not join count as others.
    if (filter.unit) addUnit(s, filter);
    else if (filter.bank == BankChoice::civilServants) s.sql += QStringLiteral(" AND B.MTUR='N'");
    else if (filter.bank == BankChoice::others) s.sql += QStringLiteral(" AND COALESCE(B.MTUR,'')<>'N'");
    // Within a person the rows come by month and then by kind, so each month's monthly row '1'
    // comes before its other kinds; fillBankAmounts depends on this order.
    s.sql += QStringLiteral(" ORDER BY M.BKOD,1,M.PKAYNO,M.AY,M.TUR");
    return s;
}

// The difference of each person, month and unit: the amount paid (MAAS − ACIKKES) of the
// person's difference rows (kinds '2' and '8'); a row whose MAAS is not positive counts 0.
Statement differenceStatement(const ListFilter& filter) {
    // The paid amount of each row; for example MAAS 1000 with ACIKKES 150 adds 850, with a NULL
    // ACIKKES adds 1000, and MAAS −20 adds 0.
    Statement s{QStringLiteral("SELECT D.PKAYNO,D.AY,D.BKOD,"
                               "SUM(CASE WHEN D.MAAS>0 THEN D.MAAS-COALESCE(D.ACIKKES,0) ELSE 0 END) AS FARK "
                               "FROM MEMMAAS D WHERE D.YIL=:YL AND (D.TUR='2' OR D.TUR='8')"),
                {yearText(filter)}};
    addPeriod(s, filter, QStringLiteral("D"));
    addUnit(s, filter, QStringLiteral("D"));
    // Grouping gives at most one difference per person, month and unit, which is the key
    // fillBankAmounts looks up.
    s.sql += QStringLiteral(" GROUP BY D.PKAYNO,D.AY,D.BKOD");
    return s;
}

// One line per person, month, unit and tax rate: a person taxed at two rates in a month gets two
// lines, each with the sums of its rows.
Statement taxStatement(const ListFilter& filter) {
    Statement s{QStringLiteral("SELECT S.ADI||' '||S.SOYADI AS ADSOY,S.EMSNO,M.PKAYNO,M.AY,M.BKOD,M.VEROR,"
                               "SUM(M.VERMAT) AS VERMAT,SUM(M.GELVER) AS GELVER,SUM(M.DAMVER) AS DAMVER,"
                               "SUM(M.DVMAT) AS DVMAT FROM MEMMAAS M JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
                               "WHERE M.YIL=:YL"),
                {yearText(filter)}};
    addPeriod(s, filter);
    // Without differences, only the monthly rows are summed; with them, every kind of the month is
    // added into the same line.
    if (!filter.withDifferences) s.sql += QStringLiteral(" AND M.TUR='1'");
    addUnit(s, filter);
    s.sql += QStringLiteral(" GROUP BY S.ADI,S.SOYADI,S.EMSNO,M.YIL,M.AY,M.PKOD,M.BKOD,M.PKAYNO,M.VEROR"
                            " ORDER BY M.BKOD,1,M.PKAYNO,M.AY,M.VEROR");
    return s;
}

// Every other list: the stored rows of the year with the person, the row's own card where the
// list needs it, and the list's columns.
Statement rowsStatement(PayrollList list, const ListFilter& filter) {
    // The select list, joins and conditions are built from the list and its RowRule, then the
    // common tail is appended.
    const RowRule rule = ruleOf(list, filter);
    const bool withCard = rule.cardCondition;
    QString select = QStringLiteral("SELECT S.ADI||' '||S.SOYADI AS ADSOY,S.EMSNO,S.TCKNO,M.PKAYNO,M.AY,M.BKOD");
    QString from = QStringLiteral(" FROM MEMMAAS M JOIN SICIL S ON(S.PKAYNO=M.PKAYNO)");
    // A LEFT JOIN, so a row without a matching card stays unless a later condition on B needs a
    // value.
    if (withCard) from += QStringLiteral(" LEFT JOIN MEMBORBIL B ON(B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD)");
    switch (list) {
    case PayrollList::pension:
        select += QStringLiteral(",M.EMKESM,M.EMKESD,M.ARTIS,M.HIZBOR,M.MYOI,M.MYOP,M.GSSI,M.GSSP");
        break;
    case PayrollList::pension12: select += QStringLiteral(",M.DVVIADE"); break;
    case PayrollList::unionDues:
        select += QStringLiteral(",M.SEN1,M.SEN2,M.SEN3,N.SENDIKA");
        // Depends on the card join; the union list's rule always asks for the card.
        from += QStringLiteral(" LEFT JOIN SENDIKA N ON(N.SENKOD=B.SENKOD AND N.TUR='M')");
        break;
    case PayrollList::specialDeductions: select += QStringLiteral(",M.KES1,M.KES2,M.KES3,M.KES4,M.KES5"); break;
    case PayrollList::garnishment:
        select += QStringLiteral(",M.ICRA,U.UNVAN");
        // Title of the card's UKOD; the garnishment and rent rules both join the card, so B is
        // present.
        from += QStringLiteral(" LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD)");
        break;
    case PayrollList::rent:
        select += QStringLiteral(",M.KIRA,U.UNVAN");
        from += QStringLiteral(" LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD)");
        break;
    case PayrollList::guarantee: select += QStringLiteral(",M.KEFALET"); break;
    case PayrollList::privatePension: select += QStringLiteral(",M.BES,M.EKMAT,M.GSSMAT"); break;
    case PayrollList::allowance: select += QStringLiteral(",M.VIADE"); break;
    case PayrollList::safekeeping: select += QStringLiteral(",M.ACIKKES"); break;
    case PayrollList::personnel:
    case PayrollList::tax:
    case PayrollList::bank: break;
    }
    // The year is the first bind, so later binds must follow in the order their placeholders are
    // appended.
    Statement s{select + from + QStringLiteral(" WHERE M.YIL=:YL"), {yearText(filter)}};
    addPeriod(s, filter);
    if (rule.monthlyOnly) s.sql += QStringLiteral(" AND M.TUR='1'");
    addUnit(s, filter);
    // COALESCE keeps rows with no card or with a NULL DURUM; only DURUM 'H' is left out.
    if (withCard) s.sql += QStringLiteral(" AND COALESCE(B.DURUM,'')<>'H'");
    // The insurance kind is checked on the card, so a pension row whose card did not join is never
    // listed.
    if (list == PayrollList::pension)
        s.sql += filter.insurance == InsuranceKind::normal ? QStringLiteral(" AND B.GSSTUR='E'")
                                                           : QStringLiteral(" AND B.GSSTUR='5'");
    s.sql += rule.condition;
    // A union code is only applied to the union list, and always through the card's SENKOD.
    if (list == PayrollList::unionDues && filter.unionCode) {
        s.sql += QStringLiteral(" AND B.SENKOD=:SK");
        s.binds << *filter.unionCode;
    }
    // Same order as the bank list: unit, name, person, month, kind.
    s.sql += QStringLiteral(" ORDER BY M.BKOD,1,M.PKAYNO,M.AY,M.TUR");
    return s;
}

// The statements a list runs, in order: readPayrollList runs the first, and the bank difference
// statement is run again by fillBankAmounts.
std::vector<Statement> statementsOf(PayrollList list, const ListFilter& filter) {
    switch (list) {
    case PayrollList::personnel: return {personnelStatement(filter)};
    case PayrollList::tax: return {taxStatement(filter)};
    case PayrollList::bank:
        if (filter.withDifferences) return {bankStatement(filter), differenceStatement(filter)};
        return {bankStatement(filter)};
    default: return {rowsStatement(list, filter)};
    }
}

// A filter that can match nothing: a month outside 1..12 or a deduction kind outside 1..5.
bool matchesNothing(PayrollList list, const ListFilter& filter) {
    // A month outside 1..12 rules out every list that filters by month; the personnel list ignores
    // the month, so it is still read.
    if (filter.month && (*filter.month < 1 || *filter.month > 12)) return list != PayrollList::personnel;
    if (list == PayrollList::specialDeductions && filter.deductionKind &&
        (*filter.deductionKind < 1 || *filter.deductionKind > 5))
        return true;
    return false;
}

// The key of a person's difference: person, month and unit.
struct PersonMonth {
    int PKAYNO, AY, BKOD;
    friend bool operator==(const PersonMonth&, const PersonMonth&) = default;
};
// Lets PersonMonth be used as a QHash and QSet key; it hashes the same three fields that
// operator== compares.
size_t qHash(const PersonMonth& k, size_t seed = 0) { return qHashMulti(seed, k.PKAYNO, k.AY, k.BKOD); }

// The bank list's FARK, TOPLAM, OZKES and NET of each row. A person's difference of a month and
// unit is added once, to the first listed row of that month and unit (the monthly row comes
// first), so that a person with a further payroll kind in the month is not paid it twice.
void fillBankAmounts(const QSqlDatabase& db, ListTable& table) {
    // Stays empty without differences, so every FARK is 0.
    QHash<PersonMonth, Currency> differences;
    if (table.filter.withDifferences) {
        const Statement s = differenceStatement(table.filter);
        QSqlQuery q = execSql(db, s.sql, s.binds);
        const NamedRow row(q);
        while (q.next())
            differences.insert({row.integer("PKAYNO"), row.integer("AY"), row.integer("BKOD")},
                               listedAmount(row, "FARK"));
    }
    // All five columns are always present in the bank list, so these indices are never −1 here.
    const int maas = table.columnOf("MAAS"), fark = table.columnOf("FARK"), toplam = table.columnOf("TOPLAM"),
              ozkes = table.columnOf("OZKES"), net = table.columnOf("NET");
    // The keys whose difference has already been given to a row.
    QSet<PersonMonth> paid;
    for (ListRow& r : table.rows) {
        const PersonMonth key{r.PKAYNO, r.AY, r.BKOD};
        Currency difference;
        // Only the first row of a person, month and unit gets the difference. For example, a
        // monthly row MAAS 5000, ACIKKES 200 and difference 300 gives FARK 300, TOPLAM 5300, NET
        // 5100; a later row of the same month and unit gets FARK 0.
        if (!paid.contains(key)) {
            paid.insert(key);
            difference = differences.value(key);
        }
        const Currency MAAS = std::get<Currency>(r.cells[std::size_t(maas)]);
        // The extra last cell is the row's ACIKKES, appended by readPayrollList. It is read and
        // then removed, so that the cells line up with the columns again.
        const Currency ACIKKES = std::get<Currency>(r.cells.back());
        r.cells.pop_back();
        const Currency OZKES;  // the special-deduction amount has no source: 0
        r.cells[std::size_t(fark)] = difference;
        r.cells[std::size_t(toplam)] = MAAS + difference;
        r.cells[std::size_t(ozkes)] = OZKES;
        // NET is what the person receives: salary minus open deductions, plus the difference,
        // minus OZKES (always 0 here).
        r.cells[std::size_t(net)] = MAAS - ACIKKES + difference - OZKES;
    }
}

}  // namespace

// ---- Names ----------------------------------------------------------------------------------

QString commandNameOf(PayrollList list) { return QString::fromLatin1(namesOf(list).command); }

// Exact, case-sensitive match against the command names; an unknown name gives nullopt.
std::optional<PayrollList> listOfCommandName(const QString& name) {
    for (const ListNames& n : kNames)
        if (name == QLatin1String(n.command)) return n.list;
    return std::nullopt;
}

// Both texts are stored as UTF-8 for the Turkish letters.
QString buttonCaptionOf(PayrollList list) { return QString::fromUtf8(namesOf(list).caption); }
QString headingOf(PayrollList list) { return QString::fromUtf8(namesOf(list).heading); }

// ---- The table ------------------------------------------------------------------------------

int ListTable::columnOf(const QString& field) const {
    // Returns the first column with that field, or −1 when there is none.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return int(i);
    return -1;
}

std::vector<Currency> ListTable::totals() const {
    // One sum per column, zero for columns that are not summed.
    std::vector<Currency> sums(columns.size());
    for (const ListRow& row : rows)
        for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            if (columns[i].summed)
                if (const auto* amount = std::get_if<Currency>(&row.cells[i])) sums[i] += *amount;
    return sums;
}

// Same sums as totals, over the rows of one unit only.
std::vector<Currency> ListTable::totalsOfUnit(int BKOD) const {
    std::vector<Currency> sums(columns.size());
    for (const ListRow& row : rows) {
        if (row.BKOD != BKOD) continue;
        for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            if (columns[i].summed)
                if (const auto* amount = std::get_if<Currency>(&row.cells[i])) sums[i] += *amount;
    }
    return sums;
}

// ---- The reads ------------------------------------------------------------------------------

QStringList payrollListStatements(PayrollList list, const ListFilter& filter) {
    // The SQL texts a list would run, without their bound values, in the order they run. The
    // special-deduction list also reads the kind names first.
    QStringList out;
    if (list == PayrollList::specialDeductions) out << QStringLiteral("SELECT HARNO,KESADI FROM MEMKES WHERE HARNO BETWEEN 1 AND 5");
    for (const Statement& s : statementsOf(list, filter)) out << s.sql;
    return out;
}

// Reads one list into a table: its columns, then one row per result row, with the bank amounts
// filled at the end.
ListTable readPayrollList(const QSqlDatabase& db, PayrollList list, const ListFilter& filter) {
    ListTable table;
    table.list = list;
    table.filter = filter;

    // The list, the kind names and the bank differences are all read in one transaction, so they
    // see the same data.
    Transaction read(db);  // one snapshot for the list (and the bank list's differences)
    std::array<QString, 5> kinds;
    if (list == PayrollList::specialDeductions) kinds = deductionKindNames(db);
    const std::vector<ColumnReader> specs = columnsOf(list, filter, kinds);
    // The columns are set before the nothing-matches check, so an empty result still has its
    // headings.
    for (const ColumnReader& c : specs) table.columns.push_back(c.column);
    // An impossible month or kind returns the empty table without running the statement.
    if (matchesNothing(list, filter)) return table;

    // Only the first statement is run here; for the bank list the difference statement is run by
    // fillBankAmounts.
    const Statement s = statementsOf(list, filter).front();
    QSqlQuery q = execSql(db, s.sql, s.binds);
    const NamedRow row(q);
    while (q.next()) {
        ListRow r;
        r.BKOD = row.integer("BKOD");
        r.PKAYNO = row.integer("PKAYNO");
        // Personnel rows come from cards and have no month; AY is 0 for them.
        r.AY = list == PayrollList::personnel ? 0 : row.integer("AY");
        // One extra cell for the bank list's ACIKKES.
        r.cells.reserve(specs.size() + 1);
        for (const ColumnReader& c : specs) r.cells.push_back(c.read(row));
        if (list == PayrollList::bank) r.cells.push_back(listedAmount(row, "ACIKKES"));  // taken off by fillBankAmounts
        table.rows.push_back(std::move(r));
    }
    // Runs inside the same transaction, before it is committed.
    if (list == PayrollList::bank) fillBankAmounts(db, table);
    read.commit();
    return table;
}

// The header of a printed list: institution and bank text, the signatory names of a unit, the
// period, the union and the deduction names.
ListHeader readListHeader(const QSqlDatabase& db, PayrollList list, const ListFilter& filter) {
    ListHeader h;
    Transaction read(db);
    // The signatory unit defaults to PTANIM's MBKOD; a chosen unit replaces it.
    int signatoryUnit = 0;
    {
        QSqlQuery q = execSql(db, QStringLiteral("SELECT KURUM,MBKOD,TTBA,TTSA,MBORTUR,ONIZ FROM PTANIM"));
        const NamedRow row(q);
        // Only the first PTANIM row is used; with no row, the institution fields stay empty and
        // the signatory unit stays 0.
        if (q.next()) {
            h.KURUM = row.text("KURUM");
            signatoryUnit = row.integer("MBKOD");
            h.bankName = row.text("TTBA") + QStringLiteral(" / ") + row.text("TTSA");
            // The first bank-list form is used only when MBORTUR is exactly "1"; preview only when
            // ONIZ is "E".
            h.bankListFirstForm = row.text("MBORTUR") == QLatin1String("1");
            h.preview = row.text("ONIZ") == QLatin1String("E");
        }
    }
    if (filter.unit) signatoryUnit = *filter.unit;
    // "TÜMÜ" when no unit is chosen, even though signatory names are still read from MBKOD's unit.
    h.unitName = QStringLiteral("TÜMÜ");
    {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT BIRIM,TAS,TUN,SAS,SUN,IAS,IUN FROM BIRIM WHERE BKOD=:BK AND TUR='M'"),
                              {signatoryUnit});
        const NamedRow row(q);
        if (q.next()) {
            if (filter.unit) h.unitName = row.text("BIRIM");
            h.TAS = row.text("TAS");
            h.TUN = row.text("TUN");
            h.SAS = row.text("SAS");
            h.SUN = row.text("SUN");
            h.IAS = row.text("IAS");
            h.IUN = row.text("IUN");
        } else if (filter.unit) {
            // A chosen unit that does not exist as a unit of this program gives an empty unit name
            // and empty signatories.
            h.unitName.clear();
        }
    }
    h.monthText = monthTextOf(filter.month);
    // The month text, a space, then the year; for the whole year it starts with "TÜMÜ".
    h.periodText = h.monthText + QLatin1Char(' ') + QString::number(filter.year);
    if (list == PayrollList::unionDues) {
        if (filter.unionCode) {
            QSqlQuery q = execSql(
                db, QStringLiteral("SELECT SENKOD,SENDIKA,ADRES,BHNO FROM SENDIKA WHERE SENKOD=:SK AND TUR='M'"),
                {*filter.unionCode});
            const NamedRow row(q);
            // An unknown union code leaves the union fields at their defaults.
            if (q.next()) {
                h.SENKOD = row.integer("SENKOD");
                h.SENDIKA = row.text("SENDIKA");
                h.ADRES = row.text("ADRES");
                h.BHNO = row.text("BHNO");
            }
        } else {
            // Without a code, the union header reads "TÜMÜ" for every union.
            h.SENDIKA = QStringLiteral("TÜMÜ");
        }
    }
    // Always five entries, empty for kinds with no name, whatever the list.
    for (const QString& name : deductionKindNames(db)) h.deductionNames << name;
    read.commit();
    return h;
}

// Union dues of every stored row dated within [from, to], optionally of one unit, with the totals
// of the three dues.
UnionDuesPeriod readUnionDuesPeriod(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                    std::optional<int> unit) {
    UnionDuesPeriod period;
    // An invalid bound returns an empty period without any read.
    if (!from.isValid() || !to.isValid()) return period;
    // Only rows whose three dues add up to more than 0 are read; the person and the card are LEFT
    // JOINed, so a row without them still counts.
    Statement s{QStringLiteral("SELECT S.ADI||' '||S.SOYADI AS ADSOY,S.TCKNO,M.SEN1,M.SEN2,M.SEN3,B.SENKOD,M.PKAYNO,"
                               "M.TAR FROM MEMMAAS M LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
                               "LEFT JOIN MEMBORBIL B ON(B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD) "
                               "WHERE COALESCE(M.SEN1,0)+COALESCE(M.SEN2,0)+COALESCE(M.SEN3,0)>0 "
                               "AND M.TAR BETWEEN :TAR1 AND :TAR2"),
                {from, to}};
    // The years of the range as well, so that the read takes the period index instead of reading
    // every stored row (TAR is computed, not indexed).
    if (from.year() >= 1000 && to.year() <= 9999) {
        s.sql += QStringLiteral(" AND M.YIL BETWEEN :YL1 AND :YL2");
        s.binds << QString::number(from.year()) << QString::number(to.year());
    }
    if (unit) {
        s.sql += QStringLiteral(" AND M.BKOD=:BK");
        s.binds << *unit;
    }
    s.sql += QStringLiteral(" ORDER BY M.PKAYNO,M.YIL,M.AY,M.TUR");
    // The read transaction begins once the statement is complete.
    Transaction read(db);
    QSqlQuery q = execSql(db, s.sql, s.binds);
    const NamedRow row(q);
    while (q.next()) {
        UnionDuesRow r;
        r.ADSOY = row.text("ADSOY");
        r.TCKNO = row.text("TCKNO");
        r.PKAYNO = row.integer("PKAYNO");
        r.SENKOD = row.integer("SENKOD");
        // Each due is rounded to the kuruş, so the period totals are sums of the printed rows.
        r.SEN1 = listedAmount(row, "SEN1");
        r.SEN2 = listedAmount(row, "SEN2");
        r.SEN3 = listedAmount(row, "SEN3");
        r.TAR = row.date("TAR");
        // The totals add the rounded dues across every unit and union read.
        period.SEN1 += r.SEN1;
        period.SEN2 += r.SEN2;
        period.SEN3 += r.SEN3;
        period.rows.push_back(std::move(r));
    }
    read.commit();
    return period;
}

}  // namespace bordro::data
