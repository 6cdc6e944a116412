#pragma once

#include <QString>
#include <stdexcept>

namespace bordro::data {

// A failure of the database layer. `message()` is the Turkish text meant for the user; `detail()`
// carries the driver's own words (never a password) for the details of a message box or a log.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}

    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }
    QString fullText() const { return detail_.isEmpty() ? message_ : message_ + "\n" + detail_; }

private:
    QString message_;
    QString detail_;
};

}  // namespace bordro::data
