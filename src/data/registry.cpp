/*
 * Backs the registry (SICIL) editor, the identity query and the personnel detail list.
 * checkIdentityNumber validates an identity number, and bindValue and readValue convert each
 * column of registryColumns by its kind on the way into and out of SICIL. storeRegistryRow inserts
 * or updates a whole row in one transaction. identityAnswerLines decodes a raw answer file into
 * lines, which readIdentityAnswer maps by fixed positions into an IdentityAnswer.
 * readPersonnelDetails lists active cards with their registry, unit, title and education, then
 * adds one month's payroll amounts.
 */
#include "data/registry.h"

#include "data/amounts.h"
#include "data/children.h"
#include "data/codelists.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>

#include <map>

namespace bordro::data {

// ---- identity number ----------------------------------------------------------------------

IdentityNumberCheck checkIdentityNumber(const QString& number) {
    // Checks run in order and the first failing one is reported: empty, not 11 characters, a
    // non-digit, a leading zero, then the two check digits.
    if (number.isEmpty()) return IdentityNumberCheck::Empty;
    if (number.size() != 11) return IdentityNumberCheck::WrongLength;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return IdentityNumberCheck::NotDigits;
        d[i] = c.unicode() - '0';
    }
    if (d[0] == 0) return IdentityNumberCheck::FirstDigitZero;
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The tenth digit is (7 × digits 1,3,5,7,9 − digits 2,4,6,8) mod 10, kept non-negative: odd
    // sum 1 and even sum 9 give −2, which becomes 8. The eleventh is the sum of the first ten mod
    // 10. For 12345678950: odd 25, even 20, (175 − 20) mod 10 = 5; 45 + 5 = 50 gives 0.
    const int tenth = ((7 * odd - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (int i = 0; i < 10; ++i) firstTen += d[i];
    if (d[9] != tenth || d[10] != firstTen % 10) return IdentityNumberCheck::CheckDigits;
    return IdentityNumberCheck::Valid;
}

// Valid maps to empty text; every other result has its own warning.
QString identityNumberMessage(IdentityNumberCheck check) {
    switch (check) {
    case IdentityNumberCheck::Valid: return {};
    case IdentityNumberCheck::Empty: return QStringLiteral("DİKKAT!! T.C.Kimlik Numarasını Giriniz");
    case IdentityNumberCheck::WrongLength:
        return QStringLiteral("DİKKAT!! T.C.Kimlik Numarası 11 haneli olmalıdır.");
    case IdentityNumberCheck::NotDigits:
        return QStringLiteral("DİKKAT!! T.C.Kimlik Numarası yalnızca rakamlardan oluşmalıdır.");
    case IdentityNumberCheck::FirstDigitZero:
        return QStringLiteral("DİKKAT!! T.C.Kimlik Numarası 0 ile başlayamaz.");
    case IdentityNumberCheck::CheckDigits:
        return QStringLiteral("DİKKAT!! T.C.Kimlik Numarası geçersiz: kontrol haneleri tutmuyor.");
    }
    return {};
}

// ---- registry rows --------------------------------------------------------------------------

namespace {

enum class Kind { Text, Int, Date, Amount };

// Any column not listed here is Text, so a new registry column that needs another kind must be
// added to one of these lists.
Kind kindOf(const QString& column) {
    static const QStringList ints = {"OGRDUR", "ILKOD", "ILCEKOD", "CKOD"};
    static const QStringList dates = {"DTAR", "KGT", "TERTAR"};
    static const QStringList amounts = {"FHTUT", "IHTUT"};
    if (ints.contains(column)) return Kind::Int;
    if (dates.contains(column)) return Kind::Date;
    if (amounts.contains(column)) return Kind::Amount;
    return Kind::Text;
}

// A null of the column's own type, so a bound NULL keeps that type.
QVariant nullOf(Kind kind) {
    switch (kind) {
    case Kind::Int: return QVariant(QMetaType(QMetaType::Int));
    case Kind::Date: return QVariant(QMetaType(QMetaType::QDate));
    case Kind::Amount: return QVariant(QMetaType(QMetaType::Double));
    case Kind::Text: break;
    }
    return QVariant(QMetaType(QMetaType::QString));
}

// The value to bind: NULL for an empty or missing value.
QVariant bindValue(const QString& column, const QVariant& value) {
    const Kind kind = kindOf(column);
    // Text is trimmed and blank text binds NULL, and an invalid date binds NULL. Int uses
    // QVariant::toInt, which turns non-numeric text into 0.
    if (!value.isValid() || value.isNull()) return nullOf(kind);
    switch (kind) {
    case Kind::Text: {
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? nullOf(kind) : QVariant(text);
    }
    case Kind::Date: return value.toDate().isValid() ? QVariant(value.toDate()) : nullOf(kind);
    case Kind::Int: return value.toInt();
    case Kind::Amount:
        // Amounts come as Currency; the double is made here, at the database.
        if (value.metaType() == QMetaType::fromType<Currency>()) return toDatabase(value.value<Currency>());
        return value.toDouble();
    }
    return value;
}

// A column as read from the database into the editor's row.
QVariant readValue(const QString& column, const QVariant& stored) {
    // NULL stays NULL for every kind; text is trimmed and amounts become Currency, the type
    // bindValue takes back.
    if (stored.isNull()) return stored;
    switch (kindOf(column)) {
    case Kind::Text: return stored.toString().trimmed();
    case Kind::Amount: return QVariant::fromValue(amountFromDouble(stored));
    case Kind::Int:
    case Kind::Date: break;
    }
    return stored;
}

}  // namespace

const QStringList& registryColumns() {
    static const QStringList columns = {
        "ADI",   "SOYADI", "TCKNO", "EMSNO", "BABA", "ANA",   "DYER", "DTAR",  "CINS", "ILKOD", "ILCEKOD",
        "ADRES", "OGRDUR", "GKUR",  "KGT",   "TERTAR", "TEL1", "TEL2", "BHN",  "INO",  "MBKOD", "SSN",
        "PERNO", "ISN",    "KSN",   "VERNO", "CKOD", "FHAY",  "FHGUN", "FHTUT", "IHAY", "IHGUN", "IHTUT"};
    return columns;
}

// An empty map when no SICIL row has this PKAYNO; otherwise PKAYNO plus every registry column,
// converted by readValue.
QVariantMap readRegistryRow(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, QStringLiteral("SELECT PKAYNO, %1 FROM SICIL WHERE PKAYNO=:PK").arg(registryColumns().join(", ")),
                          {PKAYNO});
    QVariantMap row;
    if (!q.next()) return row;
    const NamedRow columns(q);
    row.insert(QStringLiteral("PKAYNO"), columns.integer("PKAYNO"));
    for (const QString& column : registryColumns()) row.insert(column, readValue(column, columns.stored(column)));
    return row;
}

int storeRegistryRow(const QSqlDatabase& db, int PKAYNO, const QVariantMap& values,
                     const std::function<void(int)>& beforeCommit) {
    // PKAYNO 0 inserts a new row with a new number and TUR 'M'. Any other value updates that row
    // and throws unless exactly one row changed.
    Transaction transaction(db);
    QVariantList binds;
    for (const QString& column : registryColumns()) binds << bindValue(column, values.value(column));
    int number = PKAYNO;
    if (number == 0) {
        // Rows loaded without the generator (older data, imports) may already hold the next
        // number: the generator is then moved past the highest number in use.
        number = scalar(db, "SELECT GEN_ID(GEN_PKAYNO, 1) FROM RDB$DATABASE").toInt();
        if (scalar(db, "SELECT COUNT(*) FROM SICIL WHERE PKAYNO=?", {number}).toInt() > 0) {
            const int highest = scalar(db, "SELECT MAX(PKAYNO) FROM SICIL").toInt();
            // GEN_ID adds its step and returns the new value, so a step of highest − number + 1
            // lands one past the highest number in use. For example, a generator at 120 with
            // MAX(PKAYNO) 150 steps by 31 to 151.
            number = scalar(db, "SELECT GEN_ID(GEN_PKAYNO, CAST(? AS INTEGER)) FROM RDB$DATABASE", {highest - number + 1}).toInt();
        }
        if (number <= 0 || number > 32767)
            throw DataError(QStringLiteral("DİKKAT! Yeni sicil numarası verilemedi (GEN_PKAYNO: %1).").arg(number));
        QStringList marks;
        for (int i = 0; i < registryColumns().size(); ++i) marks << QStringLiteral("?");
        // binds follow registryColumns order, and the new number is appended for the PKAYNO marker
        // placed after them.
        execSql(db,
                QStringLiteral("INSERT INTO SICIL (%1, PKAYNO, TUR) VALUES (%2, ?, 'M')")
                    .arg(registryColumns().join(", "), marks.join(", ")),
                binds + QVariantList{number});
    } else {
        QStringList sets;
        for (const QString& column : registryColumns()) sets << column + QStringLiteral("=?");
        QSqlQuery q = execSql(db, QStringLiteral("UPDATE SICIL SET %1 WHERE PKAYNO=?").arg(sets.join(", ")),
                              binds + QVariantList{number});
        if (q.numRowsAffected() != 1)
            throw DataError(QStringLiteral("DİKKAT! Sicil kaydı bulunamadı (Kayıt No: %1).").arg(number));
    }
    // beforeCommit gets the final number inside the same transaction, so its writes commit with
    // the row, and anything it throws stops commit() from being reached.
    if (beforeCommit) beforeCommit(number);
    transaction.commit();
    return number;
}

std::vector<RegistryListRow> readRegistryList(const QSqlDatabase& db, RegistryOrder order) {
    // The ORDER BY column is one of two fixed names, never caller text; any order other than
    // PensionNumber sorts by the joined name.
    QSqlQuery q = execSql(db, QStringLiteral("SELECT PKAYNO,ADI||' '||SOYADI ADSOY,EMSNO,TCKNO,BABA FROM SICIL ORDER BY %1")
                                  .arg(order == RegistryOrder::PensionNumber ? "EMSNO" : "ADSOY"));
    std::vector<RegistryListRow> rows;
    const NamedRow c(q);
    while (q.next())
        rows.push_back({c.integer("PKAYNO"), c.text("ADSOY"), c.text("EMSNO"), c.text("TCKNO"), c.text("BABA")});
    return rows;
}

// Empty when MEMBORBIL has no row for this PKAYNO; with several rows, the first one returned is
// used.
std::optional<int> cardSeniority(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, "SELECT KIDEM FROM MEMBORBIL WHERE PKAYNO=:EM", {PKAYNO});
    if (!q.next()) return std::nullopt;
    return NamedRow(q).integer("KIDEM");
}

// Whole years from KGT to today as two digits: a negative count shows "00" and 105 shows "05". An
// invalid KGT gives empty text.
QString seniorityYearsText(const QDate& KGT, const QDate& today) {
    if (!KGT.isValid()) return {};
    const int years = originYears(KGT, today);
    return QStringLiteral("%1").arg(years < 0 ? 0 : years % 100, 2, 10, QLatin1Char('0'));
}

namespace {
// The statement names its two columns CODE and TEXT.
std::vector<CodeText> codeTexts(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = execSql(db, sql, binds);
    std::vector<CodeText> rows;
    const NamedRow c(q);
    while (q.next()) rows.push_back({c.integer("CODE"), c.text("TEXT")});
    return rows;
}
}  // namespace

std::vector<CodeText> provinces(const QSqlDatabase& db) {
    return codeTexts(db, "SELECT ILKOD CODE, ILADI TEXT FROM IL ORDER BY ILKOD");
}

std::vector<CodeText> districts(const QSqlDatabase& db, int ILKOD) {
    return codeTexts(db, "SELECT ILCEKOD CODE, ILCE TEXT FROM ILCE WHERE ILKOD=? ORDER BY ILCE", {ILKOD});
}

std::vector<CodeText> educationLevels(const QSqlDatabase& db) {
    return codeTexts(db, "SELECT TKOD CODE, ACIK TEXT FROM TNM WHERE TUR=7 ORDER BY TKOD");
}

// Empty both when the district is unknown and when its ILKOD is NULL.
std::optional<int> provinceOfDistrict(const QSqlDatabase& db, int ILCEKOD) {
    const QVariant v = scalar(db, "SELECT ILKOD FROM ILCE WHERE ILCEKOD=?", {ILCEKOD});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}

// Only the first PTANIM row is read; without one, both texts are empty.
IdentityServiceLogin identityServiceLogin(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT NVIUSR, NVIPSWD FROM PTANIM");
    if (!q.next()) return {};
    const NamedRow c(q);
    return {c.text("NVIUSR"), c.text("NVIPSWD")};
}

// ---- identity query answer ------------------------------------------------------------------

QStringList identityAnswerLines(const QByteArray& bytes) {
    // The bytes are read as UTF-8 first; any invalid sequence makes the whole answer be read again
    // as windows-1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1254");
        text = ansi.decode(bytes);
    }
    // A leading byte-order mark is dropped, and CR LF and lone CR both become LF, so line
    // positions count the same for every line ending.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line ending
    return lines;
}

// Lines are matched by fixed position after trimming. Every early return keeps the malformed-file
// message and the default state; only a service error, a mismatch or a complete read change them.
IdentityAnswerRead readIdentityAnswer(const QStringList& rawLines, const QString& asked) {
    QStringList lines;
    for (const QString& line : rawLines) lines << line.trimmed();
    // Line n of the file (1-based).
    auto line = [&](int n) { return lines.at(n - 1); };
    IdentityAnswerRead result;
    result.message = kIdentityFileMalformedMessage;
    if (lines.isEmpty()) return result;
    if (line(1) == QLatin1String("HK1:1")) {
        if (lines.size() < 2 || line(2).isEmpty()) return result;
        result.state = IdentityAnswerState::ServiceError;
        result.message = line(2);
        return result;
    }
    if (line(1) != QLatin1String("HK1:0") || lines.size() < 3) return result;
    if (line(3) != asked.trimmed()) {
        result.state = IdentityAnswerState::Mismatch;
        result.message = kIdentityMismatchMessage;
        return result;
    }
    if (lines.size() < 21) return result;
    IdentityAnswer& a = result.answer;
    QString* person[] = {&a.TCKNO, &a.ADI, &a.SOYADI, &a.BABA, &a.ANA, &a.MEDENIHAL};
    for (int i = 0; i < 6; ++i) *person[i] = line(3 + i);
    const QString birth = line(9);
    a.DTAR = QDate::fromString(birth, QStringLiteral("d/M/yyyy"));
    if (!birth.isEmpty() && !a.DTAR.isValid()) return result;
    QString* rest[] = {&a.CINSIYET, &a.DYER, &a.AILESIRANO, &a.BIREYSIRANO, &a.MAHALLEKOY,
                       &a.CILTNO,   &a.IL,   &a.ILKODU,     &a.ILCE,        &a.ILCEKODU};
    for (int i = 0; i < 10; ++i) *rest[i] = line(10 + i);
    if (line(21) == QLatin1String("HK2:0")) {
        if (lines.size() < 36) return result;
        a.addressFound = true;
        QString* address[] = {&a.AIL,     &a.AILKODU, &a.AILCE,       &a.AILCEKODU,  &a.BELDE,
                              &a.BELDEKODU, &a.KOY,   &a.MAHALLE,     &a.MAHALLEKODU, &a.CADDESOKAK,
                              &a.CADDESOKAKKODU, &a.DISKAPINO, &a.ICKAPINO};
        for (int i = 0; i < 13; ++i) *address[i] = line(24 + i);
    } else if (line(21) == QLatin1String("HK2:1")) {
        if (lines.size() < 22) return result;
        a.addressError = line(22);
    } else {
        return result;
    }
    result.state = IdentityAnswerState::Found;
    result.message.clear();
    return result;
}

// Joins the non-empty parts with single spaces, then appends "/" and the inner door number when
// there is one, so door 12 with inner door 3 ends in "12/3".
QString identityAnswerAddress(const IdentityAnswer& a) {
    QStringList parts;
    for (const QString* part : {&a.BELDE, &a.KOY, &a.MAHALLE, &a.CADDESOKAK, &a.DISKAPINO})
        if (!part->isEmpty()) parts << *part;
    QString address = parts.join(QLatin1Char(' '));
    if (!a.ICKAPINO.isEmpty()) address += QLatin1Char('/') + a.ICKAPINO;
    return address;
}

// ---- personnel detail list -------------------------------------------------------------------

namespace {

// The columns of a listed card (MEMBORBIL with its registry row, unit, title and education).
void readDetailColumns(const NamedRow& c, PersonnelDetailRow& r) {
    r.PKAYNO = c.integer("PKAYNO");
    r.ADSOY = c.text("ADSOY");
    r.SNFKOD = c.integer("SNFKOD");
    r.UNVAN = c.text("UNVAN");
    r.DER = c.integer("DER");
    r.KAD = c.integer("KAD");
    r.EGOS = c.integer("EGOS");
    r.YOP = c.integer("YOP");
    r.OHT = c.integer("OHT");
    r.EKOD = c.integer("EKOD");
    r.MHAL = c.text("MHAL");
    r.ESI = c.text("ESI");
    r.KGT = c.date("KGT");
    r.BKOD = c.integer("BKOD");
    r.BIRIM = c.text("BIRIM");
    r.COC1 = c.integer("COC1");
    r.COC2 = c.integer("COC2");
    r.KIDEM = c.integer("KIDEM");
    r.OGRDUR = c.text("OGRDUR");
}

// The amounts of a stored monthly payroll row (MEMMAAS) the list shows; the sums are taken on the
// amounts, not on the stored doubles.
void readMonthAmounts(const NamedRow& c, PersonnelDetailRow& r) {
    r.COCYRDTOP = c.amount("COCYRD") + c.amount("COCYRD1");
    r.AILEYRD = c.amount("AILEYRD");
    r.VIADE = c.amount("VIADE");
    r.FAZMES = c.amount("FAZMES");
    r.KAZ6 = c.amount("KAZ6");
    r.SENDIKA = c.amount("SEN1") + c.amount("SEN2") + c.amount("SEN3");
}

}  // namespace

// Limited to one unit when BKOD is not 0. Returns 0 when there are no rows, since a NULL MAX
// converts to 0.
int latestPayrollMonth(const QSqlDatabase& db, const QString& year, int BKOD) {
    QString sql = QStringLiteral("SELECT MAX(AY) AY FROM MEMMAAS M WHERE YIL=:YY AND TUR='1'");
    QVariantList binds{year};
    if (BKOD != 0) {
        sql += QStringLiteral(" AND BKOD=:BK");
        binds << BKOD;
    }
    return scalar(db, sql, binds).toInt();
}

std::vector<PersonnelDetailRow> readPersonnelDetails(const QSqlDatabase& db, const QString& year, int month, int BKOD) {
    // The TUR conditions in WHERE make the LEFT JOINs to BIRIM and SICIL drop cards without a unit
    // or registry row of type 'M'; title and education may still be missing.
    QString sql = QStringLiteral(
        "SELECT B.PKAYNO,S.ADI||' '||S.SOYADI ADSOY,B.SNFKOD,U.UNVAN,B.DER,B.KAD,B.EGOS,B.YOP,B.OHT,B.EKOD,B.MHAL,"
        "B.ESI,S.KGT,B.BKOD,BR.BIRIM,B.COC1,B.COC2,B.KIDEM,T.ACIK OGRDUR FROM MEMBORBIL B "
        "LEFT JOIN SICIL S ON(B.PKAYNO=S.PKAYNO) LEFT JOIN BIRIM BR ON(B.BKOD=BR.BKOD) "
        "LEFT JOIN UNTAN U ON(B.UKOD=U.UKOD) LEFT JOIN TNM T ON(T.TKOD=S.OGRDUR) "
        "WHERE B.DURUM='E' AND BR.TUR='M' AND S.TUR='M'");
    QVariantList binds;
    if (BKOD != 0) {
        sql += QStringLiteral(" AND B.BKOD=:BB");
        binds << BKOD;
    }
    sql += QStringLiteral(" ORDER BY BR.BIRIM, B.PKOD, B.PKAYNO");
    std::vector<PersonnelDetailRow> rows;
    {
        QSqlQuery q = execSql(db, sql, binds);
        const NamedRow c(q);
        while (q.next()) {
            PersonnelDetailRow r;
            readDetailColumns(c, r);
            rows.push_back(r);
        }
    }
    // month 0 or less returns the cards without amounts.
    if (month <= 0 || rows.empty()) return rows;
    // The amounts of the month for every listed card, read in one pass.
    QString amountsSql = QStringLiteral(
        "SELECT PKAYNO,BKOD,COCYRD,COCYRD1,AILEYRD,VIADE,FAZMES,KAZ6,SEN1,SEN2,SEN3 FROM MEMMAAS M "
        "WHERE YIL=:YY AND AY=:AA AND TUR='1'");
    QVariantList amountBinds{year, month};
    if (BKOD != 0) {
        amountsSql += QStringLiteral(" AND BKOD=:BB");
        amountBinds << BKOD;
    }
    QSqlQuery q = execSql(db, amountsSql, amountBinds);
    const NamedRow c(q);
    // PersonnelDetailRow only holds amounts here, keyed by (PKAYNO, BKOD). A card with no payroll
    // row that month keeps its default amounts, and if one key has several rows, the last one read
    // wins.
    std::map<std::pair<int, int>, PersonnelDetailRow> amounts;
    while (q.next()) readMonthAmounts(c, amounts[{c.integer("PKAYNO"), c.integer("BKOD")}]);
    for (PersonnelDetailRow& r : rows) {
        const auto found = amounts.find({r.PKAYNO, r.BKOD});
        if (found == amounts.end()) continue;
        const PersonnelDetailRow& a = found->second;
        r.COCYRDTOP = a.COCYRDTOP;
        r.AILEYRD = a.AILEYRD;
        r.VIADE = a.VIADE;
        r.FAZMES = a.FAZMES;
        r.KAZ6 = a.KAZ6;
        r.SENDIKA = a.SENDIKA;
    }
    return rows;
}

namespace {
// Empty text when the code is not in the list.
QString listedText(const CodeChoices& list, const QString& code) {
    for (const CodeChoice& item : list)
        if (item.code == code) return item.text;
    return {};
}
}  // namespace

QString maritalText(const QString& MHAL) { return listedText(maritalStates(), MHAL); }

QString spouseText(const QString& ESI) { return listedText(spouseStates(), ESI); }

}  // namespace bordro::data
