// The wait cursor over the whole program while a window reads or stores: set when made, put back
// when it goes out of scope, also when the work throws.
#pragma once

#include <QApplication>

namespace bordro::app {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace bordro::app
