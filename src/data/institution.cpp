#include "data/institution.h"

#include "data/dataerror.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace bordro::data {

Institution readInstitution(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db,
                          "SELECT CYIL, KURUM, MAIL, FORM, BORTEK, MKESDUR, HBORKESDUR, ONIZ, OTOODE, TUR, "
                          "IZL, UDUR, ASUCISTISNA, PEKFARK, YEMEKGV, YEMEKGSS, MBKOD, MODEMEBKOD, NVIUSR, LOGO "
                          "FROM PTANIM");
    if (!q.next()) throw DataError(QStringLiteral("DİKKAT! Kurum tanımları (PTANIM) bulunamadı."));
    auto text = [&](int i) { return q.value(i).toString().trimmed(); };
    auto boolText = [&](int i) {
        // The flag as its text "True"/"False" shows it, first character only.
        return q.value(i).isNull() ? QString() : (q.value(i).toBool() ? QStringLiteral("T") : QStringLiteral("F"));
    };
    Institution t;
    t.CYIL = text(0).left(4);
    t.KURUM = text(1);
    t.MAIL = text(2);
    t.FORM = text(3);
    t.BORTEK = text(4);
    t.MKESDUR = text(5);
    t.HBORKESDUR = text(6);
    t.ONIZ = text(7);
    t.OTOODE = text(8);
    t.TUR = text(9).left(1);
    t.IZL = text(10).left(1);
    t.UDUR = text(11);
    t.ASUCISTISNA = text(12);
    t.PEKFARK = q.value(13).toBool();
    t.YEMEKGV = boolText(14);
    t.YEMEKGSS = boolText(15);
    t.MBKOD = q.value(16).toInt();
    t.MODEMEBKOD = q.value(17).toInt();
    t.NVIUSR = text(18);
    t.LOGO = q.value(19).toByteArray();
    return t;
}

void saveWorkingYear(const QSqlDatabase& db, const QString& year) {
    execSql(db, "UPDATE PTANIM SET CYIL=?", {year.left(4)});
}

}  // namespace bordro::data
