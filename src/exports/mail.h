// Mailing a file to the bank through SMTP (libcurl): TLS when the server offers it, login with the
// institution's address and a password typed for this one sending (never stored, never logged).
#pragma once

#include <QString>

namespace bordro::data {
class SettingsStore;
}

namespace bordro::exports {

inline const QString kMailSent = QStringLiteral("Gönderme İşlemi Tamamlandı..");
inline const QString kMailFailed = QStringLiteral("Gönderme İşleminde Hata Oluştu..");

// The SMTP port: the per-user setting MAILPORT, 8443 when it is not set or not a port number.
int mailPort(const data::SettingsStore* settings);

struct MailMessage {
    QString server;         // MHOST; "smtps://host" asks for TLS from the first byte
    int port = 8443;
    QString user;           // MAIL
    QString password;       // typed in TFRMMSIFRE
    QString senderName;     // KURUM
    QString senderAddress;  // MAIL
    QString recipient;      // BMAIL, also the reply-to address
    QString subject;        // KURUM + " " + description
    QString attachment;     // the file, attached once
};

// Sends the message with the file as its only part (no body). Throws ExportError(kMailFailed)
// with the reason (libcurl's words) as detail.
void sendMail(const MailMessage& message);

}  // namespace bordro::exports
