// One workstation's access to the database: the connection and what is kept per connection.
//
// Windows, reports, exports and the command line hold a `Session`, never a connection of their
// own: they hand the session to the data functions (it converts to the connection those functions
// take) and read the code lists from it. Statements and transactions stay inside `src/data`.
#pragma once

#include "data/codelists.h"

#include <QSqlDatabase>

#include <memory>

namespace bordro::data {

class Session {
public:
    explicit Session(QSqlDatabase db);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The connection the data functions run their statements on.
    const QSqlDatabase& connection() const { return db_; }
    operator const QSqlDatabase&() const { return db_; }  // NOLINT: a session is passed as its connection

    // The code lists, read on first use and kept until reloadCodeLists().
    const CodeLists& codeLists() const;
    // Reads the code lists again (after a definitions window stored a code table).
    void reloadCodeLists();

private:
    QSqlDatabase db_;
    mutable std::unique_ptr<CodeLists> codeLists_;
};

}  // namespace bordro::data
