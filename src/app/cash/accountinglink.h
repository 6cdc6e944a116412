// The accounting link of the windows (MUHIBASEAC of the main window): one data::AccountingLink
// shared by every window through the WindowContext.
#pragma once

#include "app/shell/windows.h"

#include "data/accounting.h"

class QWidget;

namespace bordro::app {

// The target of the context's link from the user's accounting settings (TEVRA/DEFTERIX; the folder
// defaults to the main database's folder), the working year and the accounting password. Throws DataError (an unreadable password file).
data::AccountingTarget accountingTarget(const WindowContext& context);

// Connects the context's accounting link: always when `reconnect`, else only when it is not
// connected. A link without a target takes it from the accounting settings (TEVRA/DEFTERIX) and
// the working year (the main window empties the target when those change). After a link the
// interrupted transfers are settled (resolvePendingTransfers; its failure is shown, the link stays).
// On failure shows "DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı" (unless `quiet`) and
// returns false.
bool MUHIBASEAC(const WindowContext& context, QWidget* parent, bool reconnect = true, bool quiet = false);

}  // namespace bordro::app
