/*
 * Reads the institution settings from the first row of PTANIM into an Institution, and writes the
 * working year back.
 */
#include "data/institution.h"

#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace bordro::data {

Institution readInstitution(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db,
                          "SELECT CYIL, KURUM, MAIL, FORM, BORTEK, MKESDUR, HBORKESDUR, ONIZ, OTOODE, TUR, "
                          "IZL, UDUR, ASUCISTISNA, PEKFARK, YEMEKGV, YEMEKGSS, MBKOD, MODEMEBKOD, NVIUSR, LOGO "
                          "FROM PTANIM");
    // A database with no PTANIM row throws instead of returning empty settings.
    if (!q.next()) throw DataError(QStringLiteral("DİKKAT! Kurum tanımları (PTANIM) bulunamadı."));
    const NamedRow row(q);
    auto text = [&](const char* column) { return row.text(column); };
    auto boolText = [&](const char* column) {
        // The flag as its text "True"/"False" shows it, first character only.
        const QVariant v = row.value(column);
        // A NULL flag becomes an empty string, so it stays distinct from false; for example, true
        // gives "T".
        return v.isNull() ? QString() : (v.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
    };
    Institution t;
    // The year is cut to its first four characters, the same width saveWorkingYear stores.
    t.CYIL = text("CYIL").left(4);
    t.KURUM = text("KURUM");
    t.MAIL = text("MAIL");
    t.FORM = text("FORM");
    t.BORTEK = text("BORTEK");
    t.MKESDUR = text("MKESDUR");
    t.HBORKESDUR = text("HBORKESDUR");
    t.ONIZ = text("ONIZ");
    t.OTOODE = text("OTOODE");
    // TUR and IZL keep only their first character.
    t.TUR = text("TUR").left(1);
    t.IZL = text("IZL").left(1);
    t.UDUR = text("UDUR");
    t.ASUCISTISNA = text("ASUCISTISNA");
    t.PEKFARK = row.boolean("PEKFARK");
    t.YEMEKGV = boolText("YEMEKGV");
    t.YEMEKGSS = boolText("YEMEKGSS");
    t.MBKOD = row.integer("MBKOD");
    t.MODEMEBKOD = row.integer("MODEMEBKOD");
    t.NVIUSR = text("NVIUSR");
    // LOGO is read as raw bytes, not as text.
    t.LOGO = row.stored("LOGO").toByteArray();
    return t;
}

void saveWorkingYear(const QSqlDatabase& db, const QString& year) {
    // With no WHERE clause, every PTANIM row gets the year, while readInstitution reads only the
    // first row.
    execSql(db, "UPDATE PTANIM SET CYIL=?", {year.left(4)});
}

}  // namespace bordro::data
