/*
 * Stores a unit's cash definitions: one header per unit and kind in MEMNAKBIL, and numbered lines
 * per year in MEMNAKTAN. Reading returns the header, flagged when a row exists, and the year's
 * lines. Storing writes the header and then brings the year's lines in step with the edited list
 * in one transaction, returning the lines with the numbers they got. Ready-made sets are built
 * from constant tables without writing anything. The copy functions replace a year's lines with
 * the previous year's, renumbered and, through the accounting link, mapped to the new year's
 * budget lines.
 */
#include "data/cashdefinitions.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/debts.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSet>
#include <QSqlQuery>

#include <map>

namespace bordro::data {

namespace {

// NULL for an empty text, so that an empty column reads back as it was left.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Fills every field of a line from the current row of the query the NamedRow reads.
CashLine lineOf(const NamedRow& r) {
    CashLine l;
    l.HARNO = r.integer("HARNO");
    l.BKOD = r.integer("BKOD");
    l.NAKTUR = r.text("NAKTUR");
    l.YIL = r.text("YIL");
    l.HKOD = r.text("HKOD");
    l.BKAYNO = r.integer("BKAYNO");
    l.TUR = r.text("TUR");
    l.DUR = r.text("DUR");
    l.ACIK = r.text("ACIK");
    l.HESAP = r.text("HESAP");
    l.HESAPDUR = r.text("HESAPDUR");
    return l;
}

constexpr char kLineColumns[] = "HARNO,BKOD,NAKTUR,YIL,HKOD,BKAYNO,TUR,DUR,ACIK,HESAP,HESAPDUR";

// `where` goes into the statement text, so callers pass fixed conditions with ? placeholders and
// put the values in `binds`; lines come ordered by HARNO, then BKOD, then NAKTUR.
std::vector<CashLine> readLines(const QSqlDatabase& db, const QString& where, const QVariantList& binds) {
    QSqlQuery q = execSql(db, QStringLiteral("SELECT %1 FROM MEMNAKTAN WHERE %2 ORDER BY HARNO, BKOD, NAKTUR")
                                  .arg(QLatin1String(kLineColumns), where),
                          binds);
    std::vector<CashLine> lines;
    // Made once before the loop; it reads each row as q advances.
    const NamedRow r(q);
    while (q.next())
        lines.push_back(lineOf(r));
    return lines;
}

// Inserts `l` as a new line with its own number from GEN_HARNO (a number the table does not hold
// yet). Returns the number.
int insertLine(const QSqlDatabase& db, const CashLine& l) {
    // The HARNO the line already carries is ignored: every insert takes a fresh number.
    const int HARNO = nextHARNO(db, QStringLiteral("MEMNAKTAN"));
    // HARNO is a SMALLINT and the driver binds a larger number wrapped round, without an error: a
    // generator past the column's range must stop the store instead of writing negative numbers.
    if (HARNO < 1 || HARNO > 32767)
        throw DataError(QStringLiteral("DİKKAT! Nakit tanımı satır numarası sınır dışında."),
                        QStringLiteral("GEN_HARNO: %1").arg(HARNO));
    // NAKTUR, YIL, BKOD and BKAYNO are bound as they are; the free texts become NULL when empty.
    execSql(db,
            "INSERT INTO MEMNAKTAN (HARNO,NAKTUR,HKOD,TUR,DUR,ACIK,HESAP,BKOD,HESAPDUR,YIL,BKAYNO) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            {HARNO, l.NAKTUR, textOrNull(l.HKOD), textOrNull(l.TUR), textOrNull(l.DUR), textOrNull(l.ACIK),
             textOrNull(l.HESAP), l.BKOD, textOrNull(l.HESAPDUR), l.YIL, l.BKAYNO});
    return HARNO;
}

// The year before `year` ("2024" → "2023"); nothing for a year before 2021, which the copies leave
// alone (definitions carry their year only since 2021).
std::optional<QString> previousYearToCopy(const QString& year) {
    // The comparison is textual, which orders four-digit years correctly: "2021" gives "2020" and
    // "2020" gives nothing. "20a1" passes the comparison but fails toInt below, so it also gives
    // nothing.
    if (year.size() != 4 || year < QLatin1String("2021"))
        return std::nullopt;
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(y - 1);
}

}  // namespace

// Without a stored row the header carries only BKOD and NAKTUR, and `stored` stays false.
CashHeader readCashHeader(const QSqlDatabase& db, int bkod, const QString& naktur) {
    CashHeader h;
    h.BKOD = bkod;
    h.NAKTUR = naktur;
    QSqlQuery q = execSql(db, "SELECT KURAD,SAYAD,CKOD,BKOD5,EKLER FROM MEMNAKBIL WHERE BKOD=? AND NAKTUR=?",
                          {bkod, naktur});
    if (q.next()) {
        const NamedRow r(q);
        h.KURAD = r.text("KURAD");
        h.SAYAD = r.text("SAYAD");
        // CKOD is read as an optional integer, so a NULL stays apart from a code of 0.
        h.CKOD = r.optionalInteger("CKOD");
        h.BKOD5 = r.text("BKOD5");
        h.EKLER = r.text("EKLER");
        h.stored = true;
    }
    return h;
}

std::vector<CashLine> readCashLines(const QSqlDatabase& db, int bkod, const QString& naktur, const QString& year) {
    return readLines(db, QStringLiteral("BKOD=? AND NAKTUR=? AND YIL=?"), {bkod, naktur, year});
}

std::vector<CashLine> storeCashDefinitions(const QSqlDatabase& db, const CashHeader& header,
                                           const std::vector<CashLine>& lines, const QString& year) {
    // The header and every line change share this transaction, and it is committed only after the
    // last line is written.
    Transaction t(db);
    const QVariantList key{header.BKOD, header.NAKTUR};
    // A missing CKOD is bound as a NULL of integer type.
    const QVariant ckod = header.CKOD ? QVariant(*header.CKOD) : QVariant(QMetaType(QMetaType::Int));
    const QVariantList values{textOrNull(header.KURAD), textOrNull(header.SAYAD), ckod, textOrNull(header.BKOD5),
                              textOrNull(header.EKLER)};
    // Whether a header is there is asked of the database, not of `header.stored`: another
    // workstation may have added one since the window read it. Only the columns the window edits are
    // written; the others stay as they are.
    if (scalar(db, "SELECT COUNT(*) FROM MEMNAKBIL WHERE BKOD=? AND NAKTUR=?", key).toInt() > 0)
        execSql(db, "UPDATE MEMNAKBIL SET KURAD=?,SAYAD=?,CKOD=?,BKOD5=?,EKLER=? WHERE BKOD=? AND NAKTUR=?",
                values + key);
    else
        execSql(db, "INSERT INTO MEMNAKBIL (KURAD,SAYAD,CKOD,BKOD5,EKLER,BKOD,NAKTUR) VALUES (?,?,?,?,?,?,?)",
                values + key);

    // The line numbers the database holds now for this unit, kind and year, read inside the
    // transaction.
    QSet<int> stored;
    {
        QSqlQuery q = execSql(db, "SELECT HARNO FROM MEMNAKTAN WHERE BKOD=? AND NAKTUR=? AND YIL=?",
                              {header.BKOD, header.NAKTUR, year});
        while (q.next())
            stored.insert(q.value(0).toInt());
    }
    // A line with HARNO 0 is new and never matches a stored number.
    QSet<int> kept;
    for (const CashLine& l : lines)
        if (l.HARNO != 0)
            kept.insert(l.HARNO);
    for (const int HARNO : stored)
        if (!kept.contains(HARNO))
            execSql(db, "DELETE FROM MEMNAKTAN WHERE HARNO=? AND BKOD=? AND NAKTUR=? AND YIL=?",
                    {HARNO, header.BKOD, header.NAKTUR, year});

    std::vector<CashLine> result;
    result.reserve(lines.size());
    for (CashLine l : lines) {
        // A line always belongs to the header's unit and kind and to the year being edited.
        l.BKOD = header.BKOD;
        l.NAKTUR = header.NAKTUR;
        l.YIL = year;
        // Only numbers read above are updated; the key columns HARNO, BKOD, NAKTUR and YIL are the
        // WHERE clause and stay as they are.
        if (l.HARNO != 0 && stored.contains(l.HARNO)) {
            execSql(db,
                    "UPDATE MEMNAKTAN SET HKOD=?,TUR=?,DUR=?,ACIK=?,HESAP=?,HESAPDUR=?,BKAYNO=? "
                    "WHERE HARNO=? AND BKOD=? AND NAKTUR=? AND YIL=?",
                    {textOrNull(l.HKOD), textOrNull(l.TUR), textOrNull(l.DUR), textOrNull(l.ACIK), textOrNull(l.HESAP),
                     textOrNull(l.HESAPDUR), l.BKAYNO, l.HARNO, l.BKOD, l.NAKTUR, l.YIL});
        } else {
            // New, or removed meanwhile by another workstation: stored as a new line.
            l.HARNO = insertLine(db, l);
        }
        // The result keeps the input order, with the numbers actually stored, so the caller can
        // replace its list with it.
        result.push_back(l);
    }
    t.commit();
    return result;
}

// ---- Ready-made line sets ------------------------------------------------------------------

namespace {

// One constant line of a ready-made set, copied into CashLine's HKOD, TUR, DUR, ACIK and HESAP by
// appendSet.
struct SetLine {
    const char* HKOD;
    char TUR;
    char DUR;  // 0: empty
    const char* ACIK;
    const char* HESAP;
};

// HESAP texts are column names joined with '+'; these fragments are shared by several lines and
// sets.
constexpr char kSalaryBasic[] = "AYTUT+EKGOST+TABAN+KIDEM";
constexpr char kSalaryAllowances[] = "YANOD+OHT+EKTAZ+DILTAZ+DIGTAZ+EKGOR+ARTIS1+EKOD";
constexpr char kSalaryExtras[] = "KAZ1+KAZ2+KAZ3+KAZ4+KAZ5+KAZ6+KAZ7+KAZ8+KAZ9+KAZ10";
constexpr char kSalarySocial[] = "EMKESD+DVERVIADE+GSSI+MYOI";
constexpr char kWithholding[] = "Diğer Ücretler ve Ücret Sayılan Ödemelerden Yapılan Tevkifatlar.";
constexpr char kStampTax[] = "Ücret ve Ücret Sayılan Ödemelere Ait Damga Vergisi";

// "Memur Maaşı": accruals, deductions, the cheque, and the expense and income reflection lines.
const SetLine kCivilServants[] = {
    {"630.01.01.01.01", 'B', 'T', "Temel Maaşlar", kSalaryBasic},
    {"630.01.01.02.01", 'B', 'T', "Zamlar ve Tazminatlar", kSalaryAllowances},
    {"630.01.01.03.01", 'B', 'T', "Ödenekler", kSalaryExtras},
    {"630.01.01.04.01", 'B', 'T', "Sosyal Haklar", "AILEYRD+COCYRD"},
    {"630.01.01.05.01", 'B', 'T', "Ek Çalışma Karşılıkları", "FAZMES"},
    {"630.01.01.09.01", 'B', 'T', "Diğer Giderler", "EKFARK"},
    {"630.02.01.06.01", 'B', 'T', "Sosyal Güvenlik Primi Ödemeleri", kSalarySocial},
    {"630.01.05.01.51", 'B', 'T', "Belediye Başkanına Yapılan Ödemeler", "KAZ6"},
    {"360.01.01.02", 'B', 0, kWithholding, "VIADE"},
    {"360.01.01.02", 'A', 'K', kWithholding, "GELVER"},
    {"360.03.01", 'A', 'K', kStampTax, "DAMVER"},
    {"361.01.01.01", 'A', 'K', "% 16 Aylık Aidat Kesintisi", "EMKESM"},
    {"361.01.02.01", 'A', 'K', "% 20 Aylık Aidatı Devlet Katkısı", "EMKESD"},
    {"361.10.01.01", 'A', 'K', "Malüllük,Yaşlılık ve Emeklilik Primi", "GSSP+MYOP"},
    {"361.10.02.01", 'A', 'K', "Malüllük,Yaşlılık ve Emeklilik Primi", "GSSI+MYOI"},
    {"361.01.02.04", 'A', 'K', "%12 GSS PRİMİ", "DVERVIADE"},
    {"361.99.04", 'A', 'K', "Sosyal Güvenlik Destekleme Primi", "BES"},
    {"333.10.03.01.99", 'A', 'K', "Türkiye KAMU-SEN e Bağlı Diğer Sendikalar", "SEN1"},
    {"333.10.03.01", 'A', 'K', "Türkiye KAMU-SEN e Bağlı Sendikalar", "SEN2"},
    {"333.10.03.01", 'A', 'K', "Türkiye KAMU-SEN e Bağlı  Sendikalar", "SEN3"},
    {"333.03.01", 'A', 'K', "Normal İcra Kesintisi", "ICRA"},
    {"362.02.06.02", 'A', 'K', "Kefalet Aidatı Aylık Keseneği", "KEFALET"},
    {"361.01.01.03", 'A', 'K', "% 100 Artış Kesenekleri(Memurdan)", "ARTIS1"},
    {"361.01.02.03", 'A', 'K', "% 100 Artış Kesenekleri(Devlet)", "ARTIS1"},
    {"333.02.99", 'A', 'K', "Kişilere Ait Diğer Emanetler", "KES1+KES2+KES3+KES4+KES5"},
    {"333.09.02", 'A', 'K', "Kişi Borcu", "ACIKKES"},
    {"320", 'A', 'K', "Bireysel Emeklilik", "BES"},
    {"600.03.06.01.01", 'A', 'K', "Lojman Kira Geliri", "KIRA"},
    {"361.11", 'A', 'K', "Hizmet Borçlanması Keseneği", "HIZBOR"},
    {"103.01", 'A', 'C', "Verilen Çekler Hesabı", "MAAS"},
    {"830.01.01.01.01", 'B', 0, "Temel Maaşlar", kSalaryBasic},
    {"830.01.01.02.01", 'B', 0, "Zamlar ve Tazminatlar", kSalaryAllowances},
    {"830.01.01.03.01", 'B', 0, "Ödenekler", kSalaryExtras},
    {"830.01.01.04.01", 'B', 0, "Sosyal Haklar", "AILEYRD+COCYRD"},
    {"830.01.01.05.01", 'B', 0, "Ek Çalışma Karşılıkları", "FAZMES"},
    {"830.01.01.09.01", 'B', 0, "Diğer Giderler", "EKFARK"},
    {"830.02.01.06.01", 'B', 0, "Sosyal Güvenlik Primi Ödemeleri", kSalarySocial},
    {"835", 'A', 0, "GİDER YANSITMA HESABI",
     "AYTUT+EKGOST+TABAN+KIDEM+YANOD+OHT+EKTAZ+DILTAZ+DIGTAZ+ARTIS1+EKGOR+ARTIS1+KAZ1+KAZ2+KAZ3+KAZ4+KAZ5+KAZ6+"
     "KAZ7+KAZ8+KAZ9+KAZ10+AILEYRD+COCYRD+FAZMES+EMKESD+GSSI+MYOI+DVERVIADE+ARTIS1+EKOD+EKFARK"},
    {"800.03.06.01.01", 'A', 0, "Lojman Kira Geliri", "KIRA"},
    {"805", 'B', 0, "Gelir Yansıtma Hesabı", "KIRA"},
};

// Each pair of lines below carries the same description and HESAP, once with TUR 'B' and once with
// 'A', and no DUR.
constexpr char kAppropriationPay[] =
    "AYTUT+EKGOST+TABAN+KIDEM+YANOD+OHT+EKTAZ+DILTAZ+DIGTAZ+EKGOR+ARTIS1+KAZ1+KAZ2+KAZ3+KAZ4+KAZ5+KAZ6+KAZ7+KAZ8+"
    "KAZ9+KAZ10+AILEYRD+COCYRD+FAZMES+EKOD";
// Appended after kCivilServants only when appropriation lines are asked for.
const SetLine kCivilServantsAppropriation[] = {
    {"905.01.01", 'B', 0, "MEMURLAR", kAppropriationPay},
    {"900.01.01", 'A', 0, "MEMURLAR", kAppropriationPay},
    {"905.02.01", 'B', 0, "MEMURLAR", kSalarySocial},
    {"900.02.01", 'A', 0, "MEMURLAR", kSalarySocial},
};

// "Başkan": the mayor's pay.
const SetLine kMayor[] = {
    {"630.01.05.01.51", 'B', 'T', "Belediye Başkanına Yapılan Ödemeler", "KAZ6"},
    {"630.01.01.04.01", 'B', 0, "Sosyal Haklar", "AILEYRD+COCYRD"},
    {"360.01.01.02", 'B', 'T', kWithholding, "VIADE"},
    {"360.01.01.01", 'A', 'K', kWithholding, "GELVER"},
    {"360.03.01", 'A', 'K', kStampTax, "DAMVER"},
    {"600.03.06.01.01", 'A', 'K', "Lojman Kira Geliri", "KIRA"},
    {"103.01", 'A', 'C', "Verilen Çekler Hesabı", "MAAS"},
    {"830.01.05.01.51", 'B', 0, "Belediye Başkanına Yapılan Ödemeler", "KAZ6"},
    {"830.01.01.04.01", 'B', 0, "Sosyal Haklar", "AILEYRD+COCYRD"},
    {"835", 'A', 0, "GİDER YANSITMA HESABI", "KAZ6+AILEYRD+COCYRD"},
    {"800.03.06.01.01", 'A', 0, "Lojman Kira Geliri", "KIRA"},
};
// Appended after kMayor only when appropriation lines are asked for.
const SetLine kMayorAppropriation[] = {
    {"905.01.05", 'B', 0, "DİĞER PERSONEL", "KAZ6"},
    {"900.01.05", 'A', 0, "DİĞER PERSONEL", "KAZ6"},
    {"905.01.01", 'B', 0, "Sosyal Yardım", "AILEYRD+COCYRD"},
    {"900.01.01", 'A', 0, "Sosyal Yardım", "AILEYRD+COCYRD"},
};

// "Encümen/Meclis": the fees of committee and council members.
const SetLine kCouncil[] = {
    {"630.01.05.01.52", 'B', 'T', "Belediye Meclis Üyelerne Yapılan Ödemeler", "GELTOP"},
    {"333.03.01", 'A', 'K', "Normal İcra Kesintisi", "ICRA"},
    {"360.01.01.01", 'A', 'K', kWithholding, "GELVER"},
    {"360.03.01", 'A', 'K', kStampTax, "DAMVER"},
    {"103.01", 'A', 'C', "Verilen Çekler Hesabı", "MAAS"},
    {"830.01.05.01.52", 'B', 0, "Belediye Meclis Üyelerne Yapılan Ödemeler", "GELTOP"},
    {"835", 'A', 0, "GİDER YANSITMA HESABI", "GELTOP"},
};
// Appended after kCouncil only when appropriation lines are asked for.
const SetLine kCouncilAppropriation[] = {
    {"905.01.05", 'B', 0, "DİĞER PERSONEL", "GELTOP"},
    {"900.01.05", 'A', 0, "DİĞER PERSONEL", "GELTOP"},
};

// The array is taken by reference, so N is its length and the loop walks every constant line; each
// line gets the unit, kind and year passed in.
template <std::size_t N>
void appendSet(std::vector<CashLine>& lines, const SetLine (&set)[N], int bkod, const QString& naktur,
               const QString& year) {
    for (const SetLine& s : set) {
        CashLine l;
        l.BKOD = bkod;
        l.NAKTUR = naktur;
        l.YIL = year;
        // The constants are decoded as UTF-8, which keeps the Turkish letters of the texts.
        l.HKOD = QString::fromUtf8(s.HKOD);
        l.TUR = QChar(s.TUR);
        // DUR 0 leaves the field empty, which the store binds as NULL through textOrNull.
        if (s.DUR != 0)
            l.DUR = QChar(s.DUR);
        // Cut to the column (ACIK is 60 characters; the withholding lines' text is longer).
        l.ACIK = QString::fromUtf8(s.ACIK).left(60);
        l.HESAP = QString::fromUtf8(s.HESAP);
        lines.push_back(l);
    }
}

}  // namespace

// Nothing is written here. The base set comes first and the appropriation lines follow it: civil
// servants give 40 lines, 44 with appropriation; the mayor gives 11 or 15; the council gives 7 or
// 9.
std::vector<CashLine> readyMadeLines(ReadyMadeSet set, bool withAppropriation, int bkod, const QString& naktur,
                                     const QString& year) {
    std::vector<CashLine> lines;
    switch (set) {
    case ReadyMadeSet::civilServants:
        appendSet(lines, kCivilServants, bkod, naktur, year);
        if (withAppropriation)
            appendSet(lines, kCivilServantsAppropriation, bkod, naktur, year);
        break;
    case ReadyMadeSet::mayor:
        appendSet(lines, kMayor, bkod, naktur, year);
        if (withAppropriation)
            appendSet(lines, kMayorAppropriation, bkod, naktur, year);
        break;
    case ReadyMadeSet::council:
        appendSet(lines, kCouncil, bkod, naktur, year);
        if (withAppropriation)
            appendSet(lines, kCouncilAppropriation, bkod, naktur, year);
        break;
    }
    return lines;
}

// The text of each set; the empty result is reached only for a value outside the enum.
QString readyMadeReason(ReadyMadeSet set) {
    switch (set) {
    case ReadyMadeSet::civilServants:
        return QStringLiteral("AYLIK MEMUR MAAŞLARI");
    case ReadyMadeSet::mayor:
        return QStringLiteral("AYLIK BAŞKAN MAAŞI");
    case ReadyMadeSet::council:
        return QStringLiteral("ENCÜMEN/MECLİS HUZUR HAKLARI");
    }
    return {};
}

// ---- Copies from the previous year -----------------------------------------------------------

namespace {

// The budget line of `year` that line `oldKayno` of `oldYear` becomes, looked up once per number.
class BudgetLineMap {
public:
    // Holds a reference to `link`, so the link must outlive the map.
    BudgetLineMap(const AccountingLink& link, QString oldYear, QString year)
        : link_(link), oldYear_(std::move(oldYear)), year_(std::move(year)) {}
    // Not-found results are cached too, so a number without a counterpart is looked up only once.
    std::optional<int> operator()(int oldKayno) {
        const auto it = cache_.find(oldKayno);
        if (it != cache_.end())
            return it->second;
        const std::optional<int> found = counterpartBudgetLine(link_, oldKayno, oldYear_, year_);
        cache_.emplace(oldKayno, found);
        return found;
    }

private:
    const AccountingLink& link_;
    QString oldYear_, year_;
    std::map<int, std::optional<int>> cache_;
};

}  // namespace

int copyCashLinesFromPreviousYear(const QSqlDatabase& db, const AccountingLink* link, int bkod,
                                  const QString& naktur, const QString& year) {
    // A year before 2021 returns 0 without opening a transaction or touching any line.
    const std::optional<QString> previous = previousYearToCopy(year);
    if (!previous)
        return 0;
    // Without a connected link, the copied lines keep their old budget line numbers.
    const bool linked = link != nullptr && link->isConnected();
    std::optional<BudgetLineMap> budget;
    if (linked)
        budget.emplace(*link, *previous, year);

    // One transaction: a failing insert or budget-line lookup leaves the year as it was, never
    // half copied.
    Transaction t(db);
    // Read inside the transaction, so the rows deleted and inserted below belong to the same view
    // of the table.
    std::vector<CashLine> lines =
        readLines(db, QStringLiteral("YIL=? AND BKOD=? AND NAKTUR=?"), {*previous, bkod, naktur});
    for (CashLine& l : lines) {
        l.YIL = year;
        // A BKAYNO of 0 or below is never looked up and stays as it is.
        if (budget && l.BKAYNO > 0)
            l.BKAYNO = (*budget)(l.BKAYNO).value_or(l.BKAYNO);  // no counterpart: the old number stays
    }
    // The year's lines of this unit and kind are removed even when the previous year has none; the
    // year is then left empty and 0 is returned.
    execSql(db, "DELETE FROM MEMNAKTAN WHERE YIL=? AND BKOD=? AND NAKTUR=?", {year, bkod, naktur});
    // Each copy gets a fresh HARNO from insertLine; the old number is not kept.
    for (const CashLine& l : lines)
        insertLine(db, l);
    t.commit();
    return static_cast<int>(lines.size());
}

// The same copy for every unit and kind of the year at once.
int copyAllCashLinesFromPreviousYear(const QSqlDatabase& db, const AccountingLink* link, const QString& year) {
    const std::optional<QString> previous = previousYearToCopy(year);
    if (!previous)
        return 0;
    // Every copied line takes the budget line of the new year: without the accounting database
    // every line would lose its budget line, so the copy is refused instead.
    if (link == nullptr || !link->isConnected())
        throw DataError(QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı"));
    BudgetLineMap budget(*link, *previous, year);

    Transaction t(db);
    std::vector<CashLine> lines = readLines(db, QStringLiteral("YIL=?"), {*previous});
    for (CashLine& l : lines) {
        l.YIL = year;
        // Unlike the copy of one unit, a line without a counterpart loses its budget line: old
        // number 57 with no match becomes 0.
        l.BKAYNO = l.BKAYNO > 0 ? budget(l.BKAYNO).value_or(0) : 0;
    }
    // The whole year is deleted for every unit and kind before the copies are inserted.
    execSql(db, "DELETE FROM MEMNAKTAN WHERE YIL=?", {year});
    for (const CashLine& l : lines)
        insertLine(db, l);
    t.commit();
    return static_cast<int>(lines.size());
}

}  // namespace bordro::data
