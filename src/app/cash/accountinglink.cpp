#include "app/cash/accountinglink.h"

namespace bordro::app {

bool MUHIBASEAC(const WindowContext&, QWidget*, bool, bool) { return false; }

}  // namespace bordro::app
