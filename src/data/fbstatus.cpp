/*
 * Joins a Firebird status vector's messages into one text, using the client library's own message
 * formatting.
 */
#include "data/fbstatus.h"

namespace bordro::data {

QString fbStatusText(const ISC_STATUS* status, QChar separator) {
    QString text;
    char buffer[1024];
    const ISC_STATUS* p = status;
    // fb_interpret moves p past each message it writes and returns 0 once none remain.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty()) text += separator;
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}

}  // namespace bordro::data
