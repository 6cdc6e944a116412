#pragma once

#include "core/currency.h"
#include "data/connection.h"
#include "data/settings.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <map>
#include <optional>

namespace bordro::cli {

// Exit codes of the `bordro` command.
enum ExitCode : int {
    kOk = 0,
    kFailed = 1,          // the operation failed; standard error says why
    kUsage = 2,           // unknown command or option
    kDatabaseNewer = 3,   // the database belongs to a newer program
};

// Runs the command line `args` (without the program name). Output goes to `out`, errors to `err`.
int run(const QStringList& args, QTextStream& out, QTextStream& err);

// The database a command works on: `option` (--db) when given, else the one the settings name.
// Empty, with the reason written to `err`, when it names a local file that does not exist.
QString existingDatabaseName(const QString& option, const data::UserSettings& settings, QTextStream& err);

// Whether a command may work on a database of an earlier schema version.
enum class OlderDatabase {
    Refused,   // the command reads or writes payroll tables: the database is upgraded first
    Accepted,  // the command only needs the database to exist (init and sample --keep-existing)
};

// Opens the database `name` for a command and checks its schema version before anything else reads
// it. Returns kOk with `database` open when the command may work on it. Otherwise the reason is on
// `err`, `database` is closed again, nothing was written, and the return value is the command's
// exit code: kDatabaseNewer for a newer program's database, kFailed for an unreadable version or
// a refused older one. A failed connection throws DataError, as Database::open does.
int openCheckedDatabase(data::Database& database, const QString& name, const QString& password, QTextStream& err,
                        OlderDatabase older = OlderDatabase::Refused);

// The one way a command opens its database: the database `option` (--db) names, else the one the
// settings name, which must exist when it is a local file; then openCheckedDatabase.
int openCommandDatabase(data::Database& database, const QString& option, const data::SettingsStore& store,
                        const data::UserSettings& settings, QTextStream& err);

// One option of a command: "--name VALUE" (or "--name=VALUE") when `valueName` is given, the flag
// "--name" otherwise. `missingValue` replaces the general "--name seçeneği bir değer ister." where a
// command says more; a hidden option is left out of the help.
struct CommandOption {
    QString name;  // without the dashes
    QString valueName;
    QString description;
    QString missingValue = {};
    bool hidden = false;
};

// The options of one command, read by QCommandLineParser. -h and --help print the command's help.
class CommandLine {
public:
    // `usage` is printed after a usage error and begins the help; `errorPrefix` begins every
    // error line ("bordro run: "). Arguments that are not options are refused unless
    // `positional` is set.
    CommandLine(QString usage, QList<CommandOption> options, QString errorPrefix, bool positional = false);

    // Reads `args` (what follows the command's name). Returns nothing when the command goes on;
    // otherwise its exit code, with what it printed: kOk after the help on `out`, kUsage after the
    // error and the usage on `err` (an unknown option, a missing or empty value, an option given
    // a value it does not take, an argument that is not an option).
    std::optional<int> parse(const QStringList& args, QTextStream& out, QTextStream& err);

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    QStringList values(const QString& name) const { return parser_.values(name); }
    QStringList positionalArguments() const { return parser_.positionalArguments(); }

    // Writes the error line and the usage to `err`; returns kUsage.
    int usageError(const QString& error, QTextStream& err) const;
    // The usage followed by the list of options ("Seçenekler:"), unless setHelp gave another text.
    QString help() const;
    void setHelp(const QString& text) { help_ = text; }
    const QString& usage() const { return usage_; }

private:
    QString parseError(const QStringList& args) const;
    QString missingValueText(const QString& name) const;
    const CommandOption* option(const QString& name) const;

    QString usage_;
    QList<CommandOption> options_;
    QString errorPrefix_;
    bool positional_;
    QString help_;
    QCommandLineParser parser_;
};

// The values of --year (four digits), --month (1-12) and --unit (a unit code above 0) when `line`
// has them: an error text, empty when the value is taken or the option was not given.
QString yearOption(const CommandLine& line, int& year);
QString monthOption(const CommandLine& line, int& month);
QString unitOption(const CommandLine& line, std::optional<int>& unit);
// The common options' lines of the help.
CommandOption yearHelp();
CommandOption monthHelp();
CommandOption unitHelp();
CommandOption databaseHelp();

// Requests to end the program (SIGTERM, SIGINT, SIGHUP) while a command stores. A request that came
// just after a commit used to fail the statements that followed it, and the command reported a
// stored month as failed. noteEndRequests(), called after the connection is open, installs handlers
// that only note the request: before the commit the store is rolled back and reported as not
// stored; after it, the month is reported as stored. They stay until the process ends, which the
// command does right after.
void noteEndRequests();
bool endRequested();

// The unit totals of a computed run printed by the payroll commands: one line per unit in code
// order, then "TOPLAM", the sum of those lines.
class UnitTotalsTable {
public:
    UnitTotalsTable() { all_.name = QStringLiteral("TOPLAM"); }
    void add(int BKOD, const QString& unitName, Currency gross, Currency deductions, Currency net);
    void print(QTextStream& out) const;

private:
    struct Sum {
        QString name;
        int persons = 0;
        Currency gross, deductions, net;
    };
    std::map<int, Sum> units_;
    Sum all_;
};

// Writes a failure of the data, export or report layers to standard error: "bordro: " and the
// message, then the engine's detail when there is one.
template <typename Error>
void printError(const Error& e, QTextStream& err) {
    err << "bordro: " << e.message() << "\n";
    if (!e.detail().isEmpty()) err << e.detail() << "\n";
}

// A failure of the data or report layers while a command works: the message (and the detail) on
// standard error. Returns the exit code of a failed command.
int failed(const std::exception& e, QTextStream& err);

}  // namespace bordro::cli
