#include "data/session.h"

#include <utility>

namespace bordro::data {

Session::Session(QSqlDatabase db) : db_(std::move(db)) {}

Session::~Session() = default;

const CodeLists& Session::codeLists() const {
    if (!codeLists_) codeLists_ = std::make_unique<CodeLists>(db_);
    return *codeLists_;
}

void Session::reloadCodeLists() {
    // Read first, so that a failed read keeps the lists the windows already show.
    auto fresh = std::make_unique<CodeLists>(db_);
    codeLists_ = std::move(fresh);
}

}  // namespace bordro::data
