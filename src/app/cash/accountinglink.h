// The accounting link of the windows (MUHIBASEAC of the main window): one data::AccountingLink
// shared by every window through the WindowContext.
#pragma once

#include "app/shell/windows.h"

class QWidget;

namespace bordro::app {

// Connects the context's accounting link: always when `reconnect`, else only when it is not
// connected. A link without a target takes it from the accounting settings (TEVRA/DEFTERIX) and
// the working year. On failure shows "DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı" (unless
// `quiet`) and returns false.
bool MUHIBASEAC(const WindowContext& context, QWidget* parent, bool reconnect = true, bool quiet = false);

}  // namespace bordro::app
