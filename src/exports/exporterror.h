// A file for an outside party could not be made: `message()` is the Turkish text shown to the user,
// `detail()` the reason in the words of the part that failed (file system, LibreOffice, mail server).
#pragma once

#include <QString>

#include <stdexcept>

namespace bordro::exports {

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString detail_;
};

// The general failure message of the bank files, with the reason as detail.
inline const QString kBankFileFailed = QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı...");

}  // namespace bordro::exports
