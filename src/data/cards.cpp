/*
 * Reads and writes the per-unit payroll cards of persons (MEMBORBIL rows keyed by PKAYNO, BKOD and
 * PKOD) together with the registry columns of SICIL, and serves the person searches, the quick
 * entry grid and the correction of a stored month row (MEMMAAS with its MEMARSIV snapshot and the
 * MEMKANOR rates). Card values travel as maps keyed by upper-case column names, and sameValue
 * decides which of them count as changed, both for the UPDATE statements and for the change text
 * passed to DEGALAN. Each write opens a Transaction, checks that the rows it touches exist, writes
 * an audit row only when a stamp is given, and commits as its last step, so any DataError thrown
 * earlier leaves the work uncommitted.
 */
#include "data/cards.h"

#include "data/connection.h"
#include "core/amount_format.h"
#include "core/number_text.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/pensionpersons.h"
#include "data/sql.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace bordro::data {
namespace {

// NULL and text that is blank after trimming both count as empty, so "  " and NULL match; a stored
// 0 reads as "0" and is not empty.
bool isEmptyValue(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Two values of a column are the same when both are empty, or equal as numbers, dates or texts.
bool sameValue(const QVariant& a, const QVariant& b) {
    // When either side is empty they match only if both are: NULL against "" matches, NULL against
    // 0 does not.
    if (isEmptyValue(a) || isEmptyValue(b)) return isEmptyValue(a) && isEmptyValue(b);
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Numbers are compared as numbers only when neither side is a QString, so the text "1.50"
    // against the double 1.5 falls through to the text comparison and differs. The tolerance is
    // relative: for x = 1000 the gap may be up to 1e-6, and below 1 it is an absolute 1e-9, so 0.1
    // + 0.2 matches 0.3.
    if (aNumber && bNumber && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return qAbs(x - y) <= 1e-9 * qMax(1.0, qAbs(x));
    return a.toString().trimmed() == b.toString().trimmed();
}

// An empty record means the driver could not describe the table; the driver's last error goes into
// the DataError.
QSqlRecord tableRecord(const QSqlDatabase& db, const QString& table) {
    QSqlRecord record = db.record(table);
    if (record.isEmpty())
        throw DataError(QStringLiteral("DİKKAT! %1 tablosu okunamadı.").arg(table), db.lastError().text());
    return record;
}

// Keys are upper-cased so that lookups such as "PKAYNO" work whatever case the driver reports, and
// text is trimmed of surrounding spaces so it compares equal to typed values.
QVariantMap rowMap(const QSqlQuery& q) {
    QVariantMap map;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        QVariant v = q.value(r.fieldName(i));
        // A NULL reads as an empty value, not as the zero of its column's type.
        if (v.isNull()) v = QVariant();
        else if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        map.insert(r.fieldName(i).toUpper(), v);
    }
    return map;
}

// The columns of `after` whose values differ from `before`, restricted to `columns`.
QStringList changedColumns(const QStringList& columns, const QVariantMap& before, const QVariantMap& after) {
    QStringList changed;
    // A column missing from `after` is left alone and is not taken as cleared; only columns
    // present in both the table and `after` can be reported.
    for (const QString& c : columns)
        if (after.contains(c) && !sameValue(before.value(c), after.value(c))) changed << c;
    return changed;
}

// A record in `table`'s column order holding `values`, for DEGALAN.
QSqlRecord asRecord(const QSqlRecord& layout, const QVariantMap& values) {
    // Columns the map lacks get an invalid QVariant, so an empty map gives an all-null record,
    // which is the empty side of the insert and delete change texts.
    QSqlRecord r = layout;
    for (int i = 0; i < r.count(); ++i) r.setValue(i, values.value(r.fieldName(i)));
    return r;
}

// Without a stamp nothing is audited; the description is cut to kAuditDescriptionLength before the
// row is inserted.
void writeAudit(const QSqlDatabase& db, const std::optional<AuditStamp>& stamp, QChar kind,
                const QString& section, const QString& text, int record1) {
    if (!stamp) return;
    insertAuditRow(db, stamp->user, {text.left(kAuditDescriptionLength), section, kind, record1}, stamp->now);
}

// The rows of the person searches: the card searches name the pension number EMSNO (the
// registry's), the archive search EMSN (the snapshot's); a column a search does not select reads
// as empty.
PersonHit hitOf(const NamedRow& r) {
    const auto has = [&r](const char* column) { return r.has(column); };
    PersonHit h;
    // PKAYNO and PKOD are read from every search; the other columns fall back to 0 or an empty
    // text when the query did not select them.
    h.PKAYNO = r.integer("PKAYNO");
    h.BKOD = has("BKOD") ? r.integer("BKOD") : 0;
    h.PKOD = r.integer("PKOD");
    h.BIRIM = has("BIRIM") ? r.text("BIRIM") : QString();
    h.ADSOY = r.text("ADSOY");
    h.UNVAN = has("UNVAN") ? r.text("UNVAN") : QString();
    // The card searches select EMSNO and the archive search selects EMSN, so whichever is present
    // fills the same field.
    h.EMSNO = has("EMSNO") ? r.text("EMSNO") : r.text("EMSN");
    return h;
}

CardListRow cardListRow(const NamedRow& r) {
    return {r.integer("PKAYNO"), r.integer("BKOD"), r.integer("PKOD"), r.text("EMSNO"), r.text("ADSOY"),
            r.text("DURUM")};
}

CardPerson cardPerson(const NamedRow& r) {
    return {r.integer("PKAYNO"), r.text("ADI"), r.text("SOYADI"), r.text("BABA"), r.text("EMSNO"), r.text("TCKNO")};
}

// Only the columns of kQuickEntryCardColumns go into the editable card map, with text trimmed so
// unchanged cells compare equal to what is typed back.
QuickEntryRow quickEntryRow(const NamedRow& r) {
    QuickEntryRow row;
    row.PKAYNO = r.integer("PKAYNO");
    row.BKOD = r.integer("BKOD");
    row.PKOD = r.integer("PKOD");
    row.BIRIM = r.text("BIRIM");
    row.ADSOY = r.text("ADSOY");
    row.GOREV = r.text("GOREV");
    row.CINS = r.text("CINS");
    row.TCKNO = r.text("TCKNO");
    for (const QString& column : kQuickEntryCardColumns) {
        QVariant v = r.value(column);
        if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        row.card.insert(column, v);
    }
    return row;
}

StoredRates storedRates(const NamedRow& r) {
    const auto rate = [&r](const char* column) {
        // A NULL rate becomes an empty optional, so a missing rate stays apart from a stored zero.
        return r.isNull(column) ? std::optional<double>() : std::optional<double>(r.number(column));
    };
    return {rate("KATSAYI"), rate("YOD"), rate("TAK"), rate("EYMG")};
}

}  // namespace

// With `all` false, cards marked 'H' are hidden; the explicit IS NULL keeps cards with no DURUM,
// which `<>` alone would drop. The LEFT JOIN keeps a card even when it has no SICIL row.
std::vector<CardListRow> readCardList(const QSqlDatabase& db, int BKOD, bool all) {
    QString sql = QStringLiteral(
        "SELECT B.PKAYNO,B.BKOD,B.PKOD,S.EMSNO,S.ADI||' '||S.SOYADI ADSOY,B.DURUM FROM MEMBORBIL B "
        "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) WHERE B.BKOD=?");
    if (!all) sql += QStringLiteral(" AND (B.DURUM<>'H' OR B.DURUM IS NULL)");
    sql += QStringLiteral(" ORDER BY B.PKOD,B.PKAYNO");
    QSqlQuery q = execSql(db, sql, {BKOD});
    std::vector<CardListRow> rows;
    const NamedRow row(q);
    while (q.next()) rows.push_back(cardListRow(row));
    return rows;
}

std::optional<CardPerson> readCardPerson(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, "SELECT PKAYNO,ADI,SOYADI,BABA,EMSNO,TCKNO FROM SICIL WHERE PKAYNO=?", {PKAYNO});
    // No registry row gives an empty optional rather than an error.
    if (!q.next()) return std::nullopt;
    return cardPerson(NamedRow(q));
}

QStringList cardColumns(const QSqlDatabase& db) {
    // The names come in the table's column order and are upper-cased to match the keys of rowMap.
    const QSqlRecord r = tableRecord(db, "MEMBORBIL");
    QStringList columns;
    for (int i = 0; i < r.count(); ++i) columns << r.fieldName(i).toUpper();
    return columns;
}

QVariantMap readCard(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    QSqlQuery q = execSql(db, "SELECT * FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {PKAYNO, BKOD});
    // An empty map means the person has no card in that unit.
    return q.next() ? rowMap(q) : QVariantMap();
}

int cardCount(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    return scalar(db, "SELECT COUNT(*) SONUC FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {PKAYNO, BKOD}).toInt();
}

// Turns a stored code into the text shown in the change description; any code not listed here is
// shown as stored.
QString cardFieldText(const QString& field, const QVariant& value) {
    const QString v = value.toString().trimmed();
    if (field == QLatin1String("DURUM")) {
        if (v == "E") return QStringLiteral("Evet");
        if (v == "H") return QStringLiteral("Hayır");
        if (v == "D") return QStringLiteral("Diğer");
        if (v == "A") return QStringLiteral("Açığa Alınma");
        return v;  // 'Ü' (unpaid leave) shows as stored
    }
    if (field == QLatin1String("GSSTUR")) {
        if (v == "E") return QStringLiteral("EMEKLİ SANDIĞI");
        if (v == "5") return QStringLiteral("5510 S.K.");
        if (v == "Y") return QStringLiteral("YOK");
        if (v == "V") return QStringLiteral("VEKALET");
        return v;
    }
    if (field == QLatin1String("PERTUR")) return textOfCode(personnelKinds(), v);
    if (field == QLatin1String("ESI")) return textOfCode(spouseStates(), v);
    static const QStringList yesNoFields = {"KAZS7", "KAZS8", "KAZS9", "KAZS10", "AGI", "ACOCYRD", "BES", "KISZAMAN"};
    if (yesNoFields.contains(field)) return textOfCode(yesNo(), v);
    // A blank value is passed on as null, so cardDisplayText never has to handle whitespace.
    return cardDisplayText(field, v.isEmpty() ? QVariant() : value);
}

QVariant cardValueFromText(const QSqlDatabase& db, const QString& column, const QString& text,
                           const QString& label) {
    const QString t = text.trimmed();
    // Blank input becomes a null value, which clears the column when it is written.
    if (t.isEmpty()) return {};
    const QSqlRecord layout = tableRecord(db, "MEMBORBIL");
    const int i = layout.indexOf(column);
    // The column's type comes from the table layout; a name the table does not have is treated as
    // text.
    const QMetaType::Type type = i < 0 ? QMetaType::QString : QMetaType::Type(layout.field(i).metaType().id());
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: {
        bool ok = false;
        // All integer column types are held to the 16-bit range, so "40000" is refused even for a
        // LongLong column.
        const int v = t.toInt(&ok);
        if (!ok || v < -32768 || v > 32767)
            throw DataError(QStringLiteral("DİKKAT! \"%1\" alanına tam sayı girmelisiniz: %2").arg(label, t));
        return v;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Typed the Turkish way ("1.234,56", "1234,56", "1234.56"), two decimals as the card
        // editor of the payroll window takes them.
        const auto reading = readDecimal(t.toStdString(), 2);
        if (!reading)
            throw DataError(QStringLiteral("DİKKAT! \"%1\" alanına geçerli bir tutar girmelisiniz. %2")
                                .arg(label, QString::fromStdString(reading.error)));
        return *reading.value;
    }
    case QMetaType::QDate: {
        // Only the GG.AA.YYYY form is accepted, and a day that is not in the calendar gives an
        // invalid date and is refused.
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            throw DataError(QStringLiteral("DİKKAT! \"%1\" alanındaki tarih geçersiz: %2 (GG.AA.YYYY biçiminde, "
                                           "takvimde olan bir gün girmelisiniz)")
                                .arg(label, t));
        return d;
    }
    // "E", "1" and "true" in any case are true; every other text is false.
    case QMetaType::Bool: return t == QLatin1String("E") || t == QLatin1String("1") || t.toLower() == "true";
    default: return t;
    }
}

QString cardChanges(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after) {
    const QSqlRecord layout = tableRecord(db, "MEMBORBIL");
    // Keys of `after` override those of `before`; keys found only in `before` keep their old
    // value.
    QVariantMap merged = before;
    for (auto it = after.begin(); it != after.end(); ++it) merged.insert(it.key(), it.value());
    // Values equal as values (a float read back and the same number typed) are not changes.
    for (auto it = merged.begin(); it != merged.end(); ++it)
        if (sameValue(before.value(it.key()), it.value())) it.value() = before.value(it.key());
    // With an empty `before`, every non-empty value of `after` shows up as a change, which is how
    // insertCard and deleteCard describe a whole card.
    return DEGALAN(asRecord(layout, before), asRecord(layout, merged), cardFieldText);
}

QString cardAuditText(const QVariantMap& card, const QString& ADSOY, const QString& unitName,
                      const QString& changes) {
    // PKOD is taken from the card map, so the caller decides whether the old or the new code
    // appears.
    return (QStringLiteral("P.Kod-ADI:") + card.value("PKOD").toString() + "-" + ADSOY + " Birimi :" + unitName +
            "-" + changes)
        .left(kAuditDescriptionLength);
}

void insertCard(const QSqlDatabase& db, const QVariantMap& card, const std::optional<QString>& EMSNO,
                const QString& ADSOY, const QString& unitName, const std::optional<AuditStamp>& stamp) {
    // PKAYNO, BKOD and PKOD are required because they make up the key that updateCard and
    // deleteCard later use to find the row.
    const QStringList columns = cardColumns(db);
    for (const char* key : {"PKAYNO", "BKOD", "PKOD"})
        if (isEmptyValue(card.value(key)))
            throw DataError(QStringLiteral("DİKKAT! Kartın %1 değeri eksik.").arg(QLatin1String(key)));
    Transaction t(db);
    // The duplicate check runs inside the transaction, just before the insert.
    if (cardCount(db, card.value("PKAYNO").toInt(), card.value("BKOD").toInt()) > 0) throw DataError(kCardExistsMessage);
    QStringList names, marks;
    QVariantList binds;
    for (const QString& c : columns) {
        // Keys the table does not have are skipped, and so are empty values, which leaves those
        // columns to the database's defaults.
        if (!card.contains(c) || isEmptyValue(card.value(c))) continue;
        names << c;
        marks << "?";
        binds << card.value(c);
    }
    execSql(db, QStringLiteral("INSERT INTO MEMBORBIL(%1) VALUES(%2)").arg(names.join(','), marks.join(',')), binds);
    if (EMSNO) {
        // A pension number that was given but is blank is refused after the insert and before the
        // commit, so the new card is not committed either.
        if (EMSNO->trimmed().isEmpty()) throw DataError(QStringLiteral("DİKKAT! Emekli Sicil No boş bırakılamaz."));
        writePensionNumber(db, card.value("PKAYNO").toInt(), EMSNO->trimmed());
    }
    // The audit kind 'Y' marks an insert; the change text lists every non-empty value of the new
    // card.
    writeAudit(db, stamp, 'Y', kCardAuditSection,
               cardAuditText(card, ADSOY, unitName, cardChanges(db, {}, card)), card.value("PKAYNO").toInt());
    t.commit();
}

QString updateCard(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after,
                   const QString& ADSOY, const QString& unitName, const std::optional<AuditStamp>& stamp) {
    const QStringList columns = cardColumns(db);
    // The changed columns and the change text are worked out before the transaction opens; with no
    // change, nothing is written or audited and an empty text is returned.
    const QStringList changed = changedColumns(columns, before, after);
    if (changed.isEmpty()) return {};
    QStringList sets;
    QVariantList binds;
    for (const QString& c : changed) {
        sets << c + "=?";
        binds << after.value(c);
    }
    // The key comes from `before`, so a changed PKOD still finds the row by its old code and the
    // SET clause writes the new one.
    binds << before.value("PKAYNO") << before.value("BKOD") << before.value("PKOD");
    const QString changes = cardChanges(db, before, after);
    Transaction t(db);
    QSqlQuery q = execSql(db,
                          QStringLiteral("UPDATE MEMBORBIL SET %1 WHERE PKAYNO=? AND BKOD=? AND PKOD=?").arg(sets.join(',')),
                          binds);
    // Zero affected rows means the row under the old key is gone or its key was changed elsewhere
    // since it was read.
    if (q.numRowsAffected() == 0)
        throw DataError(QStringLiteral("DİKKAT! Kart bulunamadı; başka bir kullanıcı silmiş veya değiştirmiş olabilir."));
    QVariantMap merged = before;
    // The audit text is built from the merged card so that it shows the new PKOD.
    for (const QString& c : changed) merged.insert(c, after.value(c));
    writeAudit(db, stamp, 'D', kCardAuditSection, cardAuditText(merged, ADSOY, unitName, changes),
               before.value("PKAYNO").toInt());
    t.commit();
    return changes;
}

void deleteCard(const QSqlDatabase& db, const QVariantMap& card, const QString& ADSOY,
                const QString& unitName, const std::optional<AuditStamp>& stamp) {
    Transaction t(db);
    QSqlQuery q = execSql(db, "DELETE FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=? AND PKOD=?",
                          {card.value("PKAYNO"), card.value("BKOD"), card.value("PKOD")});
    // The audit row (kind 'S') is written only after a row was actually deleted.
    if (q.numRowsAffected() == 0) throw DataError(QStringLiteral("DİKKAT! Silinecek kart bulunamadı."));
    writeAudit(db, stamp, 'S', kCardAuditSection, cardAuditText(card, ADSOY, unitName, cardChanges(db, {}, card)),
               card.value("PKAYNO").toInt());
    t.commit();
}

void moveCard(const QSqlDatabase& db, int PKAYNO, int PKOD, int fromBKOD, int toBKOD) {
    // Moving to the same unit does nothing and opens no transaction.
    if (fromBKOD == toBKOD) return;
    Transaction t(db);
    // A person may hold only one card per unit, so the move is refused when the target unit
    // already has one.
    if (cardCount(db, PKAYNO, toBKOD) > 0) throw DataError(kCardExistsMessage);
    QSqlQuery q = execSql(db, "UPDATE MEMBORBIL SET BKOD=? WHERE PKAYNO=? AND PKOD=? AND BKOD=?",
                          {toBKOD, PKAYNO, PKOD, fromBKOD});
    if (q.numRowsAffected() == 0) throw DataError(QStringLiteral("DİKKAT! Aktarılacak kart bulunamadı."));
    t.commit();
}

std::vector<ServiceClass> readServiceClasses(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT SNFKOD,SINIF FROM HIZSNF ORDER BY SNFKOD");
    std::vector<ServiceClass> classes;
    const NamedRow r(q);
    while (q.next()) {
        classes.push_back({r.integer("SNFKOD"), r.text("SINIF")});
    }
    return classes;
}

std::vector<ServiceSubClass> readServiceSubClasses(const QSqlDatabase& db, int SNFKOD) {
    QSqlQuery q = execSql(db, "SELECT ALTKOD,ACIK FROM HIZSNF1 WHERE SNFKOD=? ORDER BY ALTKOD", {SNFKOD});
    std::vector<ServiceSubClass> subClasses;
    const NamedRow r(q);
    while (q.next()) {
        subClasses.push_back({r.text("ALTKOD"), r.text("ACIK")});
    }
    return subClasses;
}

std::vector<KindRow> earningRows(const CodeLists& lists) {
    std::vector<KindRow> rows;
    // Only earnings numbered 1 to 10 whose DUR starts with 'V' are offered; the flag is true when
    // TUR is "S".
    for (const EarningKindCode& k : lists.earningKinds())
        if (k.HNO >= 1 && k.HNO <= 10 && k.DUR.startsWith(QLatin1Char('V')))
            rows.push_back({k.HNO, k.ADI, k.TUR == QLatin1String("S")});
    return rows;
}

std::vector<KindRow> deductionRows(const CodeLists& lists) {
    std::vector<KindRow> rows;
    for (const DeductionKindCode& k : lists.deductionKinds())
        if (k.HARNO >= 1 && k.HARNO <= 5 && k.active()) rows.push_back({k.HARNO, k.KESADI, false});
    return rows;
}

// The editable card map is checked first, so a value edited there overrides the fixed field of the
// same name; an unknown column gives a null value.
QVariant QuickEntryRow::value(const QString& column) const {
    if (card.contains(column)) return card.value(column);
    if (column == QLatin1String("BKOD")) return BKOD;
    if (column == QLatin1String("PKOD")) return PKOD;
    if (column == QLatin1String("BIRIM")) return BIRIM;
    if (column == QLatin1String("ADSOY")) return ADSOY;
    if (column == QLatin1String("GOREV")) return GOREV;
    if (column == QLatin1String("CINS")) return CINS;
    if (column == QLatin1String("TCKNO")) return TCKNO;
    return {};
}

std::vector<QuickEntryRow> readQuickEntryRows(const QSqlDatabase& db) {
    // Only cards marked 'E' are offered, and unit names come only from BIRIM rows of kind 'M'.
    QSqlQuery q = execSql(
        db,
        "SELECT B.PKAYNO,B.BKOD,B.PKOD,BR.BIRIM,S.ADI||' '||S.SOYADI ADSOY,U.UNVAN GOREV,B.MHAL,B.ESI,B.COC1,"
        "B.COC2,B.DER,B.KAD,B.GOS,B.EGOS,B.YOP,B.OHT,S.CINS,S.TCKNO,B.DIGCOC,B.DURUM,B.KAZS1,B.KAZS2,B.KAZS3,"
        "B.KAZS4 FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
        "LEFT JOIN BIRIM BR ON(BR.BKOD=B.BKOD AND BR.TUR='M') LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
        "WHERE B.DURUM='E' ORDER BY BR.BIRIM,B.PKOD,B.PKAYNO");
    std::vector<QuickEntryRow> rows;
    const NamedRow row(q);
    while (q.next()) rows.push_back(quickEntryRow(row));
    return rows;
}

void saveQuickEntry(const QSqlDatabase& db, const std::vector<QuickEntryChange>& changes) {
    // One transaction covers every row, so one missing card or one blank PKOD discards the whole
    // batch.
    Transaction t(db);
    for (const QuickEntryChange& c : changes) {
        QStringList sets;
        QVariantList binds;
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it) {
            // Only quick-entry columns can be written; any other key is dropped silently.
            if (!kQuickEntryCardColumns.contains(it.key())) continue;
            if (it.key() == QLatin1String("PKOD") && isEmptyValue(it.value()))
                throw DataError(QStringLiteral("DİKKAT! Personel Kodunu Girmelisiniz ."));
            sets << it.key() + "=?";
            binds << it.value();
        }
        if (sets.isEmpty()) continue;
        // The row is found by the PKOD the change carries, so a change that also sets PKOD updates
        // the row under that code.
        binds << c.PKAYNO << c.BKOD << c.PKOD;
        QSqlQuery q = execSql(
            db, QStringLiteral("UPDATE MEMBORBIL SET %1 WHERE PKAYNO=? AND BKOD=? AND PKOD=?").arg(sets.join(',')), binds);
        if (q.numRowsAffected() == 0)
            throw DataError(QStringLiteral("DİKKAT! Kart bulunamadı; başka bir kullanıcı silmiş veya değiştirmiş olabilir."));
    }
    t.commit();
}

std::vector<PersonHit> searchPersons(const QSqlDatabase& db, int BKOD, const QString& name, bool byCode) {
    QString sql = QStringLiteral(
        "SELECT B.BKOD,B.PKAYNO,BR.BIRIM,B.PKOD,S.ADI,S.SOYADI,S.ADI||' '||S.SOYADI ADSOY,U.UNVAN,S.EMSNO "
        "FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) LEFT JOIN UNTAN U ON(U.UKOD=B.UKOD) "
        "LEFT JOIN BIRIM BR ON(BR.BKOD=B.BKOD) WHERE BR.TUR='M'");
    QVariantList binds;
    // A BKOD of 0 searches every unit.
    if (BKOD != 0) {
        sql += QStringLiteral(" AND B.BKOD=?");
        binds << BKOD;
    }
    if (!name.isEmpty()) {
        // The typed text is matched literally: '%' and '_' are escaped.
        QString pattern;
        for (QChar c : name) {
            // '!' is escaped as well because it is the ESCAPE character; "a_b" becomes the pattern
            // "%a!_b%". Only the first name ADI is searched.
            if (c == '%' || c == '_' || c == '!') pattern += '!';
            pattern += c;
        }
        sql += QStringLiteral(" AND S.ADI LIKE ? ESCAPE '!'");
        binds << '%' + pattern + '%';
    }
    // Column 7 of the select list is ADSOY, so the default order is by full name.
    sql += byCode ? QStringLiteral(" ORDER BY B.PKOD") : QStringLiteral(" ORDER BY 7");
    std::vector<PersonHit> hits;
    QSqlQuery q = execSql(db, sql, binds);
    const NamedRow row(q);
    while (q.next()) hits.push_back(hitOf(row));
    return hits;
}

std::vector<PersonHit> searchArchivePersons(const QSqlDatabase& db, int BKOD, bool archived, bool byCode) {
    // Archived persons are grouped one per PKAYNO, name and EMSN, with their smallest PKOD; by
    // code they are ordered on that PKOD (column 6) and PKAYNO, otherwise on first name, surname
    // and PKAYNO. BKOD is used only in the non-archive search.
    QSqlQuery q = archived
                      ? execSql(db, byCode ? QStringLiteral("SELECT PKAYNO,ADI||' '||SOYADI ADSOY,ADI,SOYADI,EMSN,"
                                                            "MIN(PKOD) PKOD FROM MEMARSIV GROUP BY PKAYNO,ADI,SOYADI,"
                                                            "EMSN ORDER BY 6,1")
                                           : QStringLiteral("SELECT PKAYNO,ADI||' '||SOYADI ADSOY,ADI,SOYADI,EMSN,"
                                                            "MIN(PKOD) PKOD FROM MEMARSIV GROUP BY PKAYNO,ADI,SOYADI,"
                                                            "EMSN ORDER BY 3,4,1"))
                      : execSql(db,
                                "SELECT S.PKAYNO,B.PKOD,S.ADI||' '||S.SOYADI ADSOY,S.EMSNO,B.BKOD FROM SICIL S "
                                "LEFT JOIN MEMBORBIL B ON(B.PKAYNO=S.PKAYNO) WHERE B.BKOD=? ORDER BY 3",
                                {BKOD});
    std::vector<PersonHit> hits;
    const NamedRow row(q);
    while (q.next()) hits.push_back(hitOf(row));
    return hits;
}

// Built once on first use: the 42 listed names plus KAZ1 to KAZ10 and KES1 to KES5, 57 names in
// all. updateStoredRow also uses it to decide which names may be placed in the SQL text.
const QStringList& storedRowAmountColumns() {
    static const QStringList columns = [] {
        QStringList list = {"AYTUT",  "EGOSTUT", "TABAY",  "KIDAY",  "YANOD",   "OZHIZTAZ", "EKODTUT", "FAZMES",
                            "LOJTAZ", "EKTAZ",   "DILTAZ", "DIGTAZ", "AILEYRD", "COCYRD",   "COCYRD1", "ARTIS",
                            "TERFAR", "GELTOP",  "EMKESM", "EMKESD", "GSSI",    "GSSP",     "MYOI",    "MYOP",
                            "VERMAT", "GELVER",  "DAMVER", "VIADE",  "INDIRIM", "OZIN",     "HIZBOR",  "ICRA",
                            "KIRA",   "PCEZA",   "SEN1",   "SEN2",   "SEN3",    "KEFALET",  "BES",     "KESTOP",
                            "MAAS",   "ACIKKES"};
        for (int n = 1; n <= 10; ++n) list << QStringLiteral("KAZ%1").arg(n);
        for (int n = 1; n <= 5; ++n) list << QStringLiteral("KES%1").arg(n);
        return list;
    }();
    return columns;
}

std::optional<StoredRow> readStoredRow(const QSqlDatabase& db, const StoredRowKey& key) {
    QSqlQuery result = execSql(db, "SELECT * FROM MEMMAAS WHERE PKAYNO=? AND AY=? AND TUR=? AND YIL=? AND BKOD=?",
                               {key.PKAYNO, key.AY, key.TUR, key.YIL, key.BKOD});
    // No stored row for the key gives an empty optional, and the archive, rates and registry are
    // then not read.
    if (!result.next()) return std::nullopt;
    StoredRow row;
    {
        const NamedRow r(result);
        for (const QString& column : storedRowAmountColumns())
            if (!r.isNull(column)) row.amounts.insert(column, r.amount(column));
        for (int n = 1; n <= 10; ++n) {
            const QString column = QStringLiteral("KAZA%1").arg(n);
            row.captions.insert(column, r.text(column));
        }
        for (int n = 1; n <= 5; ++n) {
            const QString column = QStringLiteral("KESA%1").arg(n);
            row.captions.insert(column, r.text(column));
        }
    }
    QSqlQuery archive = execSql(db, "SELECT * FROM MEMARSIV A WHERE A.PKAYNO=? AND AY=? AND TUR=? AND YIL=? AND BKOD=?",
                                {key.PKAYNO, key.AY, key.TUR, key.YIL, key.BKOD});
    // The snapshot is read with the same five key fields; without one, `archive` stays as it was
    // default-built.
    if (archive.next()) row.archive = rowMap(archive);
    QSqlQuery rates = execSql(db, "SELECT KATSAYI,YOD,TAK,EYMG FROM MEMKANOR WHERE YIL=? AND DON=?",
                              {key.YIL, key.AY <= 6 ? QStringLiteral("1") : QStringLiteral("2")});
    if (rates.next()) row.rates = storedRates(NamedRow(rates));
    // The name and pension number are filled only when the person is still in SICIL.
    if (const auto person = readCardPerson(db, key.PKAYNO)) {
        row.ADSOY = person->ADSOY();
        row.EMSNO = person->EMSNO;
    }
    return row;
}

QString storedRowAuditText(const StoredRowKey& key, Currency MAAS) {
    // MAAS is written with two decimals and a '.' separator.
    return QStringLiteral("PKAYNO:%1 BKOD:%2YIL:%3AY: %4TUT: %5")
        .arg(key.PKAYNO)
        .arg(key.BKOD)
        .arg(key.YIL)
        .arg(key.AY)
        .arg(QString::fromStdString(formatFixed(MAAS, 2, '.')));
}

void updateStoredRow(const QSqlDatabase& db, const StoredRowKey& key, const StoredRow& before,
                     const QMap<QString, Currency>& corrected, const std::optional<AuditStamp>& stamp) {
    QStringList sets;
    QVariantList binds;
    for (auto it = corrected.begin(); it != corrected.end(); ++it) {
        // Every name is checked against the amount columns before any SQL runs, because the names
        // are joined into the statement text.
        if (!storedRowAmountColumns().contains(it.key()))
            throw DataError(QStringLiteral("DİKKAT! %1 bu pencereden düzeltilemez.").arg(it.key()));
        // An amount equal to the one read is skipped; an amount that was NULL before is always
        // written.
        if (before.amounts.contains(it.key()) && before.amounts.value(it.key()) == it.value()) continue;
        sets << it.key() + "=?";
        binds << it.value().toDouble();  // the database's double, only here
    }
    // With nothing changed, no transaction is opened and no audit row is written.
    if (sets.isEmpty()) return;
    binds << key.PKAYNO << key.AY << key.TUR << key.YIL << key.BKOD;
    Transaction t(db);
    QSqlQuery q = execSql(
        db, QStringLiteral("UPDATE MEMMAAS SET %1 WHERE PKAYNO=? AND AY=? AND TUR=? AND YIL=? AND BKOD=?").arg(sets.join(',')),
        binds);
    if (q.numRowsAffected() == 0) throw DataError(QStringLiteral("DİKKAT! Bordro kaydı bulunamadı."));
    // The audit shows the corrected MAAS when one was given, otherwise the stored one; an amount
    // that was NULL before reads as the map's default value.
    const Currency paid = corrected.contains("MAAS") ? corrected.value("MAAS") : before.amounts.value("MAAS");
    writeAudit(db, stamp, 'D', QStringLiteral("ARŞİV"), storedRowAuditText(key, paid), 0);
    t.commit();
}

}  // namespace bordro::data
