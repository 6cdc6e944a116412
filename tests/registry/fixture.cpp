/*
 * Builds the small test institution through plain SQL on the workplace's own database.
 * prepareInstitution creates the database and must run first, because every other helper writes
 * into it. addPerson, addCard and addChild then insert the rows a test needs. contextOf wraps the
 * same connection in a session, so a window under test reads exactly the rows these helpers wrote.
 */
#include "fixture.h"

#include "data/institution.h"
#include "data/sql.h"

#include <QDir>
#include <QWidget>

namespace bordro::testing {

void prepareInstitution(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    // CYIL '2024' is what contextOf later reads back as the working year.
    data::execSql(db, "UPDATE PTANIM SET IZL='E', UDUR='E', CYIL='2024'");
    // Each entry is BKOD, name and MTUR. Units 1 and 2 get 'N', and unit 3 gets 'M', which matches
    // kCouncil.
    const char* units[][3] = {{"1", "FEN İŞLERİ", "N"}, {"2", "ZABITA", "N"}, {"3", "MECLİS", "M"}};
    for (const auto& u : units)
        data::execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (?, ?, 'M', ?, 'A')",
                      {QString::fromUtf8(u[0]).toInt(), QString::fromUtf8(u[1]), QString::fromUtf8(u[2])});
    data::execSql(db, "INSERT INTO UNTAN (UKOD, UNVAN) VALUES (1, 'MÜHENDİS')");
    data::execSql(db, "INSERT INTO UNTAN (UKOD, UNVAN) VALUES (2, 'ZABITA MEMURU')");
}

int addPerson(QSqlDatabase db, int PKAYNO, const QString& first, const QString& last, const QString& TCKNO,
              const QDate& KGT) {
    data::execSql(db,
                  "INSERT INTO SICIL (PKAYNO, TUR, TCKNO, EMSNO, ADI, SOYADI, KGT) VALUES (?, 'M', ?, ?, ?, ?, ?)",
                  {PKAYNO, TCKNO, QStringLiteral("E%1").arg(PKAYNO, 5, 10, QChar('0')), first, last,
                   KGT.isValid() ? QVariant(KGT) : QVariant(QMetaType(QMetaType::QDate))});
    return PKAYNO;
}

void addCard(QSqlDatabase db, int PKAYNO, int BKOD, int PKOD, const QVariantMap& columns) {
    // These are the defaults, with DURUM 'E'. A key in `columns` that matches a default replaces
    // it in place (the detail test's {"DURUM","H"} works this way); any other key is appended as a
    // new column.
    QStringList names = {"PKAYNO", "BKOD", "PKOD", "DURUM"};
    QVariantList values = {PKAYNO, BKOD, PKOD, QStringLiteral("E")};
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const int at = static_cast<int>(names.indexOf(it.key()));
        if (at >= 0) {
            values[at] = it.value();
        } else {
            names << it.key();
            values << it.value();
        }
    }
    QStringList marks;
    // One placeholder per column keeps the bind count equal to `values`.
    for (int i = 0; i < names.size(); ++i) marks << "?";
    data::execSql(db, QStringLiteral("INSERT INTO MEMBORBIL (%1) VALUES (%2)").arg(names.join(","), marks.join(",")),
                  values);
}

int addChild(QSqlDatabase db, int PKAYNO, int HNO, const QString& name, const QDate& birth) {
    data::execSql(db, "INSERT INTO COCUK (PKAYNO, HNO, ADSOY, DTAR) VALUES (?, ?, ?, ?)",
                  {PKAYNO, HNO, name, birth.isValid() ? QVariant(birth) : QVariant(QMetaType(QMetaType::QDate))});
    return HNO;
}

int countOf(QSqlDatabase db, const QString& sql, const QVariantList& binds) {
    return data::scalar(db, sql, binds).toInt();
}

app::WindowContext contextOf(Workplace& place, ScriptedAsker& asker, const QDate& today) {
    app::WindowContext c;
    // The session shares the workplace's connection, so the window sees every row the helpers
    // inserted.
    c.session = std::make_shared<data::Session>(place.db());
    c.asker = &asker;
    c.settings = &place.settings();
    c.today = today;
    c.run.institution = data::readInstitution(*c.session);
    // The working year comes from the stored CYIL, while the month comes from `today`.
    c.run.workingYear = c.run.institution.CYIL;
    c.run.month = today.month();
    c.user = {QStringLiteral("TEVRA"), QStringLiteral("Deneme Kullanıcısı")};
    return c;
}

void screenshot(QWidget* window, const QString& name) {
    // The folder is created on every call, so a screenshot can be the first file written there.
    QDir().mkpath(screenshotFolder());
    window->grab().save(QDir(screenshotFolder()).filePath(name + QStringLiteral(".png")));
}

}  // namespace bordro::testing
