/*
 * Connects to a separate accounting database through Qt's QIBASE driver and reads its units,
 * payees, budget lines and account names. AccountingSettingsStore keeps the server, folder and
 * database kind in QSettings. accountingDatabaseName turns these into a database name, and
 * accountingPassword picks the password. AccountingLink owns one named Qt connection: MUHIBASEAC
 * opens it and loads the TANIM row, and every read goes through link.db(), which throws when the
 * link is not open. createAccountingDatabase builds a local database from scripts bundled as
 * resources.
 */
#include "data/accounting.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/firebirdenv.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace bordro::data {
namespace {

// The headline of every MUHIBASEAC failure; the detail text carries the cause.
const QString kLinkFailed = QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı");

// The personnel budget lines: economic code "01..." (salaries) or "02..." (the employer's social
// security contributions).
const QString kPersonnelLines = QStringLiteral("(G.EKOD LIKE '01%' OR G.EKOD LIKE '02%')");

// Every text value is trimmed, and a null column reads as an empty string.
QString text(const QSqlQuery& q, const char* column) { return q.value(QLatin1String(column)).toString().trimmed(); }

QString firstLineOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DataError(QStringLiteral("DİKKAT! Muhasebe veritabanı şifre dosyası okunamadı: %1").arg(path));
    // Only the first line is used, trimmed, so a trailing newline never becomes part of the
    // password.
    return QString::fromUtf8(f.readLine()).trimmed();
}

AccountingUnit unitFrom(const QSqlQuery& q) {
    // Brace initialization, so the column order here must follow AccountingUnit's field order.
    return {text(q, "BKOD"), text(q, "BIRIM"), text(q, "TADSOY"), text(q, "TGOR"), text(q, "HADSOY"), text(q, "HGOR")};
}

// The trailing space lets callers append "WHERE ..." directly. The LEFT JOIN keeps lines that have
// no EKNKOD row; their ACIK then reads as empty.
const char* const kBudgetLineColumns =
    "SELECT G.KAYNO, G.KKOD, G.FKOD, G.FTIP, G.EKOD, G.ODENEK, G.YIL, E.ACIK FROM GIDBUT G "
    "LEFT JOIN EKNKOD E ON (E.EKOD = G.EKOD) ";

BudgetLine budgetLineFrom(const QSqlQuery& q) {
    BudgetLine line;
    line.KAYNO = q.value(QStringLiteral("KAYNO")).toInt();
    line.KKOD = text(q, "KKOD");
    line.FKOD = text(q, "FKOD");
    line.FTIP = text(q, "FTIP");
    line.EKOD = text(q, "EKOD");
    line.ODENEK = q.value(QStringLiteral("ODENEK")).toDouble();
    line.YIL = text(q, "YIL");
    line.ACIK = text(q, "ACIK");
    return line;
}

// The statements of a creation script: comment lines dropped, split where a line ends with ";".
QStringList scriptStatements(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("DİKKAT! Muhasebe veritabanı betiği okunamadı: %1").arg(resource));
    QStringList statements;
    QString current;
    // A semicolon splits statements only at the end of a line, and "--" marks a comment only at
    // the start of one, so a multi-line CREATE stays one statement. The final ';' is chopped off.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))) continue;
        current += line + '\n';
        if (trimmed.endsWith(';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    // A last statement without a closing ';' is still kept.
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

void runScript(const QSqlDatabase& db, const QStringList& statements) {
    Transaction transaction(db);
    // commit is reached only when every statement has run without throwing.
    for (const QString& sql : statements) execSql(db, sql);
    transaction.commit();
}

}  // namespace

// --- Location ---

AccountingSettingsStore::AccountingSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("TEVRA"), QStringLiteral("DEFTERIX"))) {}

AccountingSettingsStore::AccountingSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

AccountingSettingsStore::~AccountingSettingsStore() = default;

// A value that cannot convert to a string reads as empty. VTSM keeps only its first character, and
// an empty YOL falls back to defaultFolder.
AccountingLocation AccountingSettingsStore::load(const QString& defaultFolder) const {
    auto read = [this](const char* name) {
        const QVariant v = settings_->value(QLatin1String(name));
        return v.canConvert<QString>() ? v.toString().trimmed() : QString();
    };
    AccountingLocation location{read("SRV"), read("YOL"), read("VTSM").left(1)};
    if (location.YOL.isEmpty()) location.YOL = defaultFolder;
    return location;
}

void AccountingSettingsStore::save(const AccountingLocation& location) {
    // These values are trimmed and cut the same way load reads them, so a saved location reads
    // back unchanged.
    settings_->setValue(QStringLiteral("SRV"), location.SRV.trimmed());
    settings_->setValue(QStringLiteral("YOL"), location.YOL.trimmed());
    settings_->setValue(QStringLiteral("VTSM"), location.VTSM.trimmed().left(1));
    settings_->sync();  // a failed sync leaves the earlier values in force; nothing to report
}

QString accountingDatabaseName(const AccountingLocation& location, const QString& workingYear) {
    QString path = location.YOL;
    if (!path.isEmpty() && !path.endsWith('/') && !path.endsWith('\\')) path += '/';
    // A VTSM starting with '2' uses one fixed file name whatever the year; any other value, empty
    // included, uses the year's file. Folder "C:\DATA", VTSM "1", year "2024" and server "srv"
    // give "srv:C:\DATA/DFTX2024.GDB".
    path += location.VTSM.startsWith('2') ? QStringLiteral("DEFTERIX.GDB") : "DFTX" + workingYear + ".GDB";
    return location.SRV.isEmpty() ? path : location.SRV + ':' + path;
}

QString accountingPassword(const SettingsStore* settings) {
    // Order of precedence: the variable, then the file it names, then the installation password.
    // An empty variable counts as unset.
    if (const QString pw = qEnvironmentVariable("BORDRO_ACCOUNTING_DB_PASSWORD"); !pw.isEmpty()) return pw;
    if (const QString file = qEnvironmentVariable("BORDRO_ACCOUNTING_DB_PASSWORD_FILE"); !file.isEmpty())
        return firstLineOf(file);
    return installationPassword(settings);
}

// --- The link ---

AccountingLink::AccountingLink(QString connectionName) : connectionName_(std::move(connectionName)) {}

AccountingLink::~AccountingLink() {
    // The connection is closed, with a rollback, before its name is removed from Qt's registry.
    disconnect();
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
}

void AccountingLink::setTarget(const AccountingTarget& target) { target_ = target; }

void AccountingLink::MUHIBASEAC() {
    // State is reset first, so an earlier successful link never survives a failed reconnect.
    disconnect();
    prefix_.clear();
    setup_ = {};
    // Every failure below leaves the link closed with an empty prefix: a half-made link (connected
    // but without the institution's row) would let the windows read budget lines of no institution.
    auto fail = [this](const QString& detail) {
        disconnect();
        prefix_.clear();
        setup_ = {};
        throw DataError(kLinkFailed, detail);
    };
    try {
        prepareEmbeddedEngine();
    } catch (const DataError& e) {
        // An engine setup error is turned into the same link failure, with its full text as the
        // detail.
        fail(e.fullText());
    }
    // An existing named connection is reused without being opened; otherwise it is registered once
    // under connectionName_.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_) ? QSqlDatabase::database(connectionName_, false)
                                                               : QSqlDatabase::addDatabase("QIBASE", connectionName_);
    db.setDatabaseName(target_.name);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(target_.password);
    const bool opened = db.open();
    // The password is cleared whether or not the open succeeded.
    db.setPassword({});  // the driver needs it only while connecting
    if (!opened) fail(target_.name + "\n" + db.lastError().text());

    // The statement is finished before a failure closes the connection (a statement left open on a
    // detached connection upsets the engine at exit).
    std::optional<AccountingSetup> setup;
    QString failure;
    try {
        QSqlQuery q = execSql(db, QStringLiteral("SELECT K1,K2,K3,K4,FISOH,SAY,SUNV FROM TANIM"));
        // Only the first TANIM row is used.
        if (q.next())
            setup = AccountingSetup{text(q, "K1"), text(q, "K2"), text(q, "K3"), text(q, "K4"),
                                    text(q, "FISOH"), text(q, "SAY"), text(q, "SUNV")};
        else
            failure = target_.name + QStringLiteral("\nTANIM tablosunda satır yok.");
        q.finish();
    } catch (const DataError& e) {
        failure = target_.name + "\n" + e.detail();
    }
    // fail is called here, outside the try, so its DataError is not caught by the handler above.
    if (!setup) fail(failure);
    setup_ = *setup;
    // The three first codes joined by dots: K1 "01", K2 "02", K3 "03" give "01.02.03".
    prefix_ = setup->K1 + '.' + setup->K2 + '.' + setup->K3;
}

bool AccountingLink::isConnected() const {
    // contains is checked first so that no unknown name is ever looked up with database().
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void AccountingLink::disconnect() {
    // Nothing is done when the connection was never registered. A closed connection stays
    // registered for the next MUHIBASEAC.
    if (!QSqlDatabase::contains(connectionName_)) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) {
        db.rollback();  // never keeps half a change
        db.close();
    }
}

QSqlDatabase AccountingLink::db() const {
    if (!isConnected()) throw DataError(QStringLiteral("DİKKAT! Muhasebe veritabanına bağlanılmadı."), target_.name);
    return QSqlDatabase::database(connectionName_, false);
}

// --- Reads ---

std::vector<AccountingUnit> readAccountingUnits(const AccountingLink& link, const QString& year) {
    // When link.allYears() is true the query adds a YIL filter and binds year; otherwise year is
    // ignored.
    const bool byYear = link.allYears();
    QSqlQuery q = execSql(link.db(),
                          QStringLiteral("SELECT BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR FROM BIRIM%1 ORDER BY BIRIM, BKOD")
                              .arg(byYear ? QStringLiteral(" WHERE YIL=:YL") : QString()),
                          byYear ? QVariantList{year} : QVariantList{});
    std::vector<AccountingUnit> units;
    while (q.next()) units.push_back(unitFrom(q));
    return units;
}

std::optional<AccountingUnit> readAccountingUnit(const AccountingLink& link, const QString& bkod, const QString& year) {
    const bool byYear = link.allYears();
    QVariantList binds{bkod};
    if (byYear) binds << year;
    QSqlQuery q = execSql(link.db(),
                          QStringLiteral("SELECT BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR FROM BIRIM WHERE BKOD=:BK%1")
                              .arg(byYear ? QStringLiteral(" AND YIL=:YL") : QString()),
                          binds);
    if (!q.next()) return std::nullopt;
    return unitFrom(q);
}

std::vector<Payee> readPayees(const AccountingLink& link) {
    QSqlQuery q = execSql(link.db(), QStringLiteral("SELECT CKOD,CARI,YETKILI,VERDA,VERNO,TCKNO FROM CARI ORDER BY CARI, CKOD"));
    std::vector<Payee> payees;
    while (q.next())
        payees.push_back({q.value(QStringLiteral("CKOD")).toInt(), text(q, "CARI"), text(q, "YETKILI"), text(q, "VERDA"),
                          text(q, "VERNO"), text(q, "TCKNO")});
    return payees;
}

// Restricted to personnel lines, so a KAYNO under another economic code reads as not found.
std::optional<BudgetLine> readBudgetLine(const AccountingLink& link, int kayno, const QString& year) {
    const bool byYear = link.allYears();
    QVariantList binds{kayno};
    if (byYear) binds << year;
    QSqlQuery q = execSql(link.db(),
                          QString::fromLatin1(kBudgetLineColumns) + "WHERE " + kPersonnelLines + " AND G.KAYNO=:KN" +
                              (byYear ? QStringLiteral(" AND G.YIL=:YL") : QString()),
                          binds);
    if (!q.next()) return std::nullopt;
    return budgetLineFrom(q);
}

std::vector<BudgetLine> readBudgetLines(const AccountingLink& link, const QString& year, const QString& kkod,
                                        const std::optional<QString>& ekod) {
    // Bound in the order the placeholders appear: YL, KK, then EK only when ekod is given.
    QVariantList binds{year, kkod};
    if (ekod) binds << *ekod;
    QSqlQuery q = execSql(link.db(),
                          QString::fromLatin1(kBudgetLineColumns) + "WHERE G.YIL=:YL AND G.KKOD=:KK AND " +
                              kPersonnelLines + (ekod ? QStringLiteral(" AND G.EKOD=:EK") : QString()) +
                              " ORDER BY G.KKOD, G.FKOD, G.FTIP, G.EKOD, G.KAYNO",
                          binds);
    std::vector<BudgetLine> lines;
    while (q.next()) lines.push_back(budgetLineFrom(q));
    return lines;
}

// DISTINCT returns each economic code of the year once, together with its description.
std::vector<EconomicCode> readEconomicCodes(const AccountingLink& link, const QString& year) {
    QSqlQuery q = execSql(link.db(),
                          "SELECT DISTINCT G.EKOD, E.ACIK FROM GIDBUT G LEFT JOIN EKNKOD E ON (E.EKOD = G.EKOD) "
                          "WHERE G.YIL=:YL AND " + kPersonnelLines + " ORDER BY G.EKOD",
                          {year});
    std::vector<EconomicCode> codes;
    while (q.next()) codes.push_back({text(q, "EKOD"), text(q, "ACIK")});
    return codes;
}

std::optional<int> counterpartBudgetLine(const AccountingLink& link, int oldKayno, const QString& oldYear,
                                         const QString& year) {
    // The new-year line is the one with the same KKOD, EKOD and FKOD. The lowest KAYNO wins, and
    // no personnel filter applies here.
    QSqlQuery old = execSql(link.db(), QStringLiteral("SELECT KAYNO,KKOD,EKOD,FKOD FROM GIDBUT WHERE KAYNO=:KK AND YIL=:YY"),
                            {oldKayno, oldYear});
    if (!old.next()) return std::nullopt;
    // Compared as stored (trailing blanks are not significant to the database's text comparison).
    const QVariant kkod = old.value(QStringLiteral("KKOD")), ekod = old.value(QStringLiteral("EKOD")),
                   fkod = old.value(QStringLiteral("FKOD"));
    const QVariant found = scalar(link.db(),
                                  QStringLiteral("SELECT FIRST 1 KAYNO FROM GIDBUT WHERE KKOD=:KK AND EKOD=:EK AND "
                                                 "FKOD=:FK AND YIL=:YL ORDER BY KAYNO"),
                                  {kkod, ekod, fkod, year});
    // No matching row and a null KAYNO both read as not found.
    if (!found.isValid() || found.isNull()) return std::nullopt;
    return found.toInt();
}

std::optional<QString> readAccountName(const AccountingLink& link, const QString& hkod, const QString& year) {
    const bool byYear = link.allYears();
    QVariantList binds{hkod};
    if (byYear) binds << year;
    QSqlQuery q = execSql(link.db(),
                          QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD=:HK%1")
                              .arg(byYear ? QStringLiteral(" AND YIL=:YL") : QString()),
                          binds);
    if (!q.next()) return std::nullopt;
    return text(q, "ACIK");
}

// --- A minimal accounting database ---

void createAccountingDatabase(const QString& name, const QString& password, const std::optional<QString>& sampleYear) {
    // The year is checked first because it is pasted into the SQL text, not bound.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (sampleYear && !fourDigits.match(*sampleYear).hasMatch())
        throw DataError(QStringLiteral("DİKKAT! Örnek muhasebe verisinin yılı dört rakam olmalıdır: %1").arg(*sampleYear));
    // Remote names are refused before any script is read.
    if (!isLocalDatabaseName(name))
        throw DataError(QStringLiteral("DİKKAT! Muhasebe veritabanı yalnızca yerel bir dosya olarak oluşturulur: %1").arg(name));
    const QStringList schema = scriptStatements(QStringLiteral(":/seed/accounting/schema.sql"));
    QStringList sample;
    if (sampleYear) {
        // The year is four digits (checked above): it goes into the script's text as a literal.
        for (QString sql : scriptStatements(QStringLiteral(":/seed/accounting/sample.sql")))
            sample << sql.replace(QStringLiteral("{YIL}"), *sampleYear);
    }
    // The database is built under buildName, as passed by buildDatabaseFile. The schema and the
    // sample run in separate transactions, and a DataError is rethrown with buildName replaced by
    // the requested name in both its message and detail.
    buildDatabaseFile(name, [&](const QString& buildName) {
        try {
            createDatabaseFile(buildName, password);
            Database database(QStringLiteral("bordro-accounting-create"));
            database.open(buildName, password);
            runScript(database.db(), schema);  // the definitions are committed before rows use them
            if (!sample.isEmpty()) runScript(database.db(), sample);
            database.close();
        } catch (const DataError& e) {
            // The message names the database the user asked for, not the temporary file.
            throw DataError(QString(e.message()).replace(buildName, name), QString(e.detail()).replace(buildName, name));
        }
    });
}

}  // namespace bordro::data
