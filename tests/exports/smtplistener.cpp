/*
 * Runs a small SMTP server on a loopback port for the tests. The constructor binds a port the
 * kernel picks and starts a thread that accepts one connection at a time and runs session() on it
 * until the peer quits, closes or goes quiet. A session checks AUTH PLAIN or LOGIN against the
 * pair given to the constructor and refuses MAIL FROM until a login succeeds. After DATA it
 * removes the doubled leading dots and stores the mail under the mutex. ReceivedMail's helpers
 * then pick headers, the base64 attachment and its file name out of the stored text, and
 * decodeHeader expands UTF-8 base64 encoded words.
 */
#include "smtplistener.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bordro::testing {
namespace {

// Binding to port 0 lets the kernel choose a free port; getsockname reads back which one, and it
// is handed out through port in host byte order.
int listenOnLoopback(int& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

// Reads one line ending in CR LF (without it); false when the peer is gone.
bool readLine(int s, QByteArray& buffer, QByteArray& line) {
    // A line already waiting in buffer is returned before anything more is read, so pipelined
    // commands come out one by one, and the bytes after the CR LF stay in buffer for the next
    // call.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n");
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 2);
            return true;
        }
        char chunk[4096];
        pollfd p{s, POLLIN, 0};
        // Waits at most 10 s for data; a timeout or poll error ends the session just like a closed
        // peer, so a stalled client cannot hold serve() forever.
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t n = ::read(s, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, n);
    }
}

// Only the final CR LF comes from here; a multi-line reply such as the EHLO answer carries its
// inner CR LF pairs in text.
void send(int s, const QByteArray& text) {
    const QByteArray line = text + "\r\n";
    (void)!::write(s, line.constData(), size_t(line.size()));
}

}  // namespace

// The socket is bound and listening before the constructor returns, so a client may connect as
// soon as port() is read; serve() runs on thread_ until the destructor.
SmtpListener::SmtpListener(QByteArray user, QByteArray password) : user_(std::move(user)), password_(std::move(password)) {
    listener_ = listenOnLoopback(port_);
    ::listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
}

// stop_ is only looked at between connections, so join waits for a running session to end by QUIT,
// by the peer closing, or by the 10 s read timeout.
SmtpListener::~SmtpListener() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

// Returns a copy taken under the lock, so the caller can go through it while the thread appends
// more.
std::vector<ReceivedMail> SmtpListener::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

void SmtpListener::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms poll lets the loop see stop_ regularly instead of blocking in accept.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int s = ::accept(listener_, nullptr, nullptr);
        if (s < 0) continue;
        session(s);
        ::close(s);
    }
}

// Login state and the collected envelope last for this one connection only.
void SmtpListener::session(int s) {
    QByteArray buffer, line;
    ReceivedMail mail;
    bool authenticated = false;
    send(s, "220 127.0.0.1 ESMTP sinama");
    // A refused login only counts and answers 535; the session goes on, so the client may try
    // again on the same connection.
    auto checkLogin = [&](const QByteArray& user, const QByteArray& password) {
        if (user == user_ && password == password_) {
            authenticated = true;
            mail.user = user;
            send(s, "235 2.7.0 Authentication successful");
        } else {
            ++refused_;
            send(s, "535 5.7.8 Authentication credentials invalid");
        }
    };
    while (readLine(s, buffer, line)) {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO")) {
            send(s, "250-127.0.0.1\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME");
        } else if (upper.startsWith("HELO")) {
            send(s, "250 127.0.0.1");
        } else if (upper.startsWith("AUTH PLAIN")) {
            // mid(10) skips "AUTH PLAIN"; when no credentials follow on the command line, the 334
            // reply asks for them on the next line.
            QByteArray encoded = line.mid(10).trimmed();
            if (encoded.isEmpty()) {
                send(s, "334 ");
                if (!readLine(s, buffer, encoded)) return;
            }
            // PLAIN decodes to authorization id, NUL, user, NUL, password, so parts 1 and 2 are
            // the user and the password; value() gives an empty array for a missing part, which
            // then fails the check.
            const QList<QByteArray> parts = QByteArray::fromBase64(encoded).split('\0');
            checkLogin(parts.value(1), parts.value(2));
        } else if (upper.startsWith("AUTH LOGIN")) {
            QByteArray user = line.mid(10).trimmed(), password;
            if (user.isEmpty()) {
                send(s, "334 VXNlcm5hbWU6");
                if (!readLine(s, buffer, user)) return;
            }
            send(s, "334 UGFzc3dvcmQ6");
            if (!readLine(s, buffer, password)) return;
            checkLogin(QByteArray::fromBase64(user), QByteArray::fromBase64(password));
        } else if (upper.startsWith("MAIL FROM:")) {
            // Refusing MAIL FROM before a login is what keeps received_ empty after a wrong
            // password.
            if (!authenticated) {
                send(s, "530 5.7.0 Authentication required");
                continue;
            }
            mail.mailFrom = line.mid(10).trimmed();
            mail.mailFrom = mail.mailFrom.mid(1, mail.mailFrom.indexOf('>') - 1);
            send(s, "250 OK");
        } else if (upper.startsWith("RCPT TO:")) {
            QByteArray to = line.mid(8).trimmed();
            mail.recipients << to.mid(1, to.indexOf('>') - 1);
            send(s, "250 OK");
        } else if (upper == "DATA") {
            send(s, "354 End data with <CR><LF>.<CR><LF>");
            QByteArray data;
            for (;;) {
                if (!readLine(s, buffer, line)) return;
                if (line == ".") break;
                // The sender doubles a leading dot, so one is removed: a line sent as "..DH" is
                // stored as ".DH". Every stored line ends in CR LF.
                if (line.startsWith("..")) line.remove(0, 1);
                data += line + "\r\n";
            }
            mail.data = data;
            {
                std::lock_guard lock(mutex_);
                received_.push_back(mail);
            }
            send(s, "250 OK queued");
        } else if (upper == "QUIT") {
            send(s, "221 Bye");
            return;
        } else if (upper == "RSET" || upper == "NOOP") {
            send(s, "250 OK");
        } else {
            // Any other command, STARTTLS included, gets 502 and the session continues.
            send(s, "502 Command not implemented");
        }
    }
}

// Only the top-level header is searched, up to the first blank line; folded lines (CR LF followed
// by a space or tab) are joined first, so a long encoded Subject comes back as one value. Names
// match without regard to case, and the first matching line wins.
QByteArray ReceivedMail::header(const QByteArray& name) const {
    const qsizetype end = data.indexOf("\r\n\r\n");
    QByteArray head = data.left(end);
    head.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray& l : head.split('\n')) {
        const QByteArray line = l.trimmed();
        if (line.toLower().startsWith(name.toLower() + ":")) return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The offsets found in the lowercase copy hold for data too, since changing ASCII case keeps the
// length. The body starts after the blank line that follows the marker and ends before the next
// "\r\n--" boundary line; its line breaks are dropped before decoding.
QByteArray ReceivedMail::attachment() const {
    const qsizetype start = data.toLower().indexOf("content-transfer-encoding: base64");
    if (start < 0) return {};
    const qsizetype body = data.indexOf("\r\n\r\n", start) + 4;
    const qsizetype end = data.indexOf("\r\n--", body);
    QByteArray encoded = data.mid(body, end - body);
    encoded.replace("\r\n", "");
    return QByteArray::fromBase64(encoded);
}

// Takes the first quoted filename parameter anywhere in the mail; without one the result is empty.
QString ReceivedMail::attachmentName() const {
    static const QRegularExpression name("filename=\"([^\"]*)\"");
    return name.match(QString::fromUtf8(data)).captured(1);
}

// Each pass replaces the first encoded word left in the text with its decoded UTF-8, until none is
// left; the text around the words stays as it was.
QString decodeHeader(const QByteArray& value) {
    static const QRegularExpression word("=\\?UTF-8\\?B\\?([^?]*)\\?=", QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromUtf8(value);
    QRegularExpressionMatch m;
    while ((m = word.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1())));
    return text;
}

// The port was free and is closed again before it is returned, so connecting to it fails, as the
// no-server test needs.
int unusedPort() {
    int port = 0;
    const int s = listenOnLoopback(port);
    ::close(s);
    return port;
}

}  // namespace bordro::testing
