/*
 * Sends one file as the only MIME part of a mail through libcurl's SMTP support. sendMail checks
 * the server text, both addresses and the attachment before any curl handle exists, so bad input
 * fails without a connection. It then builds the envelope recipient list, the header lines and the
 * MIME part, sets them on one easy handle and runs a single transfer. Every failure, from a check
 * or from libcurl, is thrown by `failed` as ExportError(kMailFailed) with the reason as detail.
 * curl_global_init runs once per process, guarded by a once_flag.
 */
#include "exports/mail.h"

#include "data/settings.h"
#include "exports/exporterror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace bordro::exports {

int mailPort(const data::SettingsStore* settings) {
    // A null store, a missing or non-numeric value, or a value outside 1 to 65535 (for example "0"
    // or "70000") all give 8443.
    if (!settings) return 8443;
    bool ok = false;
    const int port = settings->value(QStringLiteral("MAILPORT")).toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 8443;
}

namespace {

// Always throws, so code after a failed check never runs.
void failed(const QString& reason) { throw ExportError(kMailFailed, reason); }

// A header value may not break the header block.
QString oneLine(const QString& value, const char* what) {
    // A CR or LF would end the header line early, and a NUL would end the C string handed to
    // libcurl, so all three are rejected.
    if (value.contains('\r') || value.contains('\n') || value.contains(QChar(0)))
        failed(QStringLiteral("%1 satır sonu içeremez.").arg(QString::fromLatin1(what)));
    return value;
}

// An address as the SMTP envelope and the headers take it.
QString address(const QString& value, const char* what) {
    const QString a = oneLine(value.trimmed(), what);
    // The address is later wrapped in angle brackets in the envelope and in the headers, so
    // brackets and spaces are refused and an '@' is required; " a b@c " is rejected after
    // trimming.
    if (a.isEmpty() || a.contains('<') || a.contains('>') || a.contains(' ') || !a.contains('@'))
        failed(QStringLiteral("Geçersiz %1: %2").arg(QString::fromLatin1(what), a));
    return a;
}

// RFC 2047 encoded word for text outside ASCII (Turkish names and subjects).
QByteArray encodedWord(const QString& text) {
    bool ascii = true;
    // Control characters and DEL also count as non-ASCII, so a subject holding a tab is encoded as
    // well.
    for (QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii) return text.toLatin1();
    // Example: a subject with a Turkish letter becomes =?UTF-8?B?…?= with its UTF-8 bytes in
    // Base64; pure printable ASCII is sent as it is.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void append(std::unique_ptr<curl_slist, ListDeleter>& list, const QByteArray& line) {
    // libcurl returns the head of the list, which is the same node as the old head once the list
    // is non-empty. On failure it returns null and the old list stays intact and owned.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown) failed(QStringLiteral("Bellek yetersiz."));
    (void)list.release();
    list.reset(grown);
}

}  // namespace

void sendMail(const MailMessage& m) {
    static std::once_flag init;
    // call_once makes the global initialisation happen exactly once, even when two threads send at
    // the same time.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    QString host = oneLine(m.server.trimmed(), "Sunucu");
    QString scheme = QStringLiteral("smtp");
    for (const char* prefix : {"smtps://", "smtp://"}) {
        if (host.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
            scheme = QString::fromLatin1(prefix).chopped(3);
            host = host.mid(qsizetype(qstrlen(prefix)));
        }
    }
    // Refusing '/', '@' and spaces keeps paths and credentials out of the URL built below.
    if (host.isEmpty() || host.contains('/') || host.contains('@') || host.contains(' '))
        failed(QStringLiteral("Geçersiz posta sunucusu: %1").arg(m.server));
    const QString sender = address(m.senderAddress, "gönderen adresi");
    const QString recipient = address(m.recipient, "alıcı adresi");
    if (!QFileInfo(m.attachment).isFile()) failed(QStringLiteral("Gönderilecek dosya bulunamadı: %1").arg(m.attachment));

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) failed(QStringLiteral("Posta bağlantısı hazırlanamadı."));
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = (scheme + "://" + host + ":" + QString::number(m.port)).toUtf8();
    const QByteArray user = m.user.toUtf8();
    // Not const, so the byte copy can be overwritten once the transfer is over.
    QByteArray password = m.password.toUtf8();
    const QByteArray from = "<" + sender.toUtf8() + ">";
    const QByteArray attachmentPath = QFile::encodeName(m.attachment);
    const QByteArray attachmentName = QFileInfo(m.attachment).fileName().toUtf8();

    std::unique_ptr<curl_slist, ListDeleter> recipients;
    append(recipients, "<" + recipient.toUtf8() + ">");
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // The C locale makes the day and month names English, and the time is UTC with the zone
    // written as +0000.
    append(headers, "Date: " + QLocale::c().toString(QDateTime::currentDateTimeUtc(), "ddd, dd MMM yyyy HH:mm:ss").toLatin1() +
                        " +0000");
    append(headers, "From: " + encodedWord(oneLine(m.senderName, "Gönderen adı")) + " <" + sender.toUtf8() + ">");
    append(headers, "To: <" + recipient.toUtf8() + ">");
    append(headers, "Reply-To: <" + recipient.toUtf8() + ">");
    append(headers, "Subject: " + encodedWord(oneLine(m.subject, "Konu")));

    // The message has a single part: the file, Base64-encoded and named only by its file name, not
    // its folder path.
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(curl.get()));
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_filedata(part, attachmentPath.constData());
    curl_mime_filename(part, attachmentName.constData());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // CURLUSESSL_TRY upgrades to TLS when the server offers it and otherwise continues in plain
    // text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // With CURLOPT_MIMEPOST, libcurl sends the CURLOPT_HTTPHEADER lines as the mail's header block
    // on SMTP too.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // errorText lives on this stack frame until the function returns, so it outlasts the perform
    // call that fills it.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // 30 seconds to connect and 300 seconds for the whole sending.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    const CURLcode result = curl_easy_perform(c);
    // The password bytes are zeroed before the result is checked, so this happens on failure too.
    password.fill('\0');
    if (result != CURLE_OK) {
        QString reason = QString::fromUtf8(curl_easy_strerror(result));
        // The reason joins libcurl's general text for the code with the error buffer's specific
        // detail when the buffer was filled.
        if (errorText[0]) reason += ": " + QString::fromUtf8(errorText);
        failed(reason);
    }
}

}  // namespace bordro::exports
