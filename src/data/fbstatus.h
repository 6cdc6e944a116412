// The text of a Firebird status vector, for the detail of an error message. Included only by the
// data layer's own sources, which see the client library's header.
#pragma once

#include <QChar>
#include <QString>

#include <ibase.h>

namespace bordro::data {

// Every message of `status`, in order, joined by `separator`.
QString fbStatusText(const ISC_STATUS* status, QChar separator = QLatin1Char(' '));

}  // namespace bordro::data
