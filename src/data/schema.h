#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace bordro::data {

// The schema version that the base tables below carry; the upgrade chain takes it to the
// program's own version.
inline constexpr int kBaseSchemaVersion = 18006;

// Values a new database is created with.
struct NewDatabaseOptions {
    QDate today = QDate::currentDate();  // working year CYIL and the half-year of the first upgrade
    QString tevraPassword;               // initial password of the built-in user "TEVRA"
};

// Creates the tables, generators and indexes of a database at schema version 18.006 and fills the
// one PTANIM row, the built-in user, the print settings and the read-only lists. The built-in
// user's password is stored as that version stored it, in the clear (five characters): this is
// the old database that upgrade step 23.002 converts. createNewDatabase never writes it so. Runs in one
// transaction for the definitions and one for the rows. The upgrade chain then takes the database
// to the current version; a new database is always "the base plus the chain", so a new database
// and an upgraded old one cannot drift apart.
void createBaseSchema(const QSqlDatabase& db, const NewDatabaseOptions& options);

// Creates the database file `name` (see databaseName), the base schema and runs the whole
// upgrade chain, adds the built-in user with the hash of `options.tevraPassword`, then runs `fill`
// on it (the sample institution, for instance). A local file is built under a temporary name and
// put in place only when complete, so `name` is either absent or a complete database, whatever
// happens meanwhile (see buildDatabaseFile); a database on a server is created in place. Throws
// DataError; an existing file is never touched.
void createNewDatabase(const QString& name, const QString& password, const NewDatabaseOptions& options,
                       const std::function<void(const QSqlDatabase&)>& fill = {});

// A sorted, name-independent description of the user schema (tables, columns with type, width,
// character set, collation, nullability, default and computed source; indexes, keys and
// generators). Two databases with equal descriptions have the same schema.
QStringList describeSchema(const QSqlDatabase& db);

}  // namespace bordro::data
