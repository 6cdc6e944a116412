// Mailing the bank file to an SMTP listener the test starts on 127.0.0.1.
#include "smtplistener.h"

#include "exports/exporterror.h"
#include "exports/mail.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bordro::exports {
namespace {

// Each test gets a fresh temporary folder that holds the attachment written in SetUp, and
// message() builds a mail aimed at the loopback listener on a given port.
class BankMail : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name carries Turkish letters, so attachmentName() shows whether the name
        // survives the mail encoding.
        attachment_ = dir_.filePath("BİRLEŞİK_12345001.TXT");
        QFile f(attachment_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1254 bytes, CR LF, a line starting with a dot and every byte value.
        for (int i = 0; i < 256; ++i) bytes_.append(char(i));
        // The 256 bytes are wrapped in leading lines, one of them starting with a dot, and a
        // closing line. bytes_ keeps the exact content for the comparison with the decoded
        // attachment.
        bytes_ = "H00000012345001\r\n.DH\xDE\xFC\r\n" + bytes_ + "\r\nT0000001\r\n";
        f.write(bytes_);
    }
    // Only the port and the password vary between tests, so each test changes just the field it
    // probes.
    MailMessage message(int port, const QString& password) const {
        MailMessage m;
        m.server = "127.0.0.1";
        m.port = port;
        m.user = "maas@belediye.example";
        m.password = password;
        m.senderName = "ÖRNEK BELEDİYESİ";
        m.senderAddress = "maas@belediye.example";
        m.recipient = "banka@banka.example";
        m.subject = "ÖRNEK BELEDİYESİ MART 2024 MEMUR MAAŞLARI";
        m.attachment = attachment_;
        return m;
    }
    QTemporaryDir dir_;
    QString attachment_;
    QByteArray bytes_;
};

// received() is read right after sendMail returns and copies the mails whose DATA the listener's
// thread has finished.
TEST_F(BankMail, ReachesTheListenerWithSenderSubjectAndAttachment) {
    testing::SmtpListener listener("maas@belediye.example", "gizli15karakter");
    sendMail(message(listener.port(), "gizli15karakter"));
    const auto mails = listener.received();
    ASSERT_EQ(mails.size(), 1u);
    const testing::ReceivedMail& mail = mails[0];
    EXPECT_EQ(mail.user, "maas@belediye.example");
    EXPECT_EQ(mail.mailFrom, "maas@belediye.example");
    EXPECT_EQ(mail.recipients, QList<QByteArray>{"banka@banka.example"});
    // Subject and From are compared after decodeHeader, so the checks hold whether or not the
    // sender encodes the Turkish letters.
    EXPECT_EQ(testing::decodeHeader(mail.header("Subject")), "ÖRNEK BELEDİYESİ MART 2024 MEMUR MAAŞLARI");
    EXPECT_EQ(testing::decodeHeader(mail.header("From")), "ÖRNEK BELEDİYESİ <maas@belediye.example>");
    // To and Reply-To are compared as sent: a bare address in angle brackets, without a display
    // name.
    EXPECT_EQ(mail.header("To"), "<banka@banka.example>");
    EXPECT_EQ(mail.header("Reply-To"), "<banka@banka.example>");
    // Equality with bytes_ shows that every byte value, the CR LF pairs and the line starting with
    // a dot came through the base64 part.
    EXPECT_EQ(mail.attachment(), bytes_);
    EXPECT_EQ(mail.attachmentName(), "BİRLEŞİK_12345001.TXT");
    EXPECT_EQ(mail.data.count("Content-Disposition"), 1);  // one part: the file, once
    // The password is nowhere in what was sent after the login.
    EXPECT_FALSE(mail.data.contains("gizli15karakter"));
}

// The listener counts the refused login and stores nothing, since it refuses MAIL FROM until a
// login succeeds.
TEST_F(BankMail, RefusedLoginIsAFailureWithTheReason) {
    testing::SmtpListener listener("maas@belediye.example", "dogru");
    try {
        sendMail(message(listener.port(), "yanlis"));
        ADD_FAILURE() << "sent with a wrong password";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), "Gönderme İşleminde Hata Oluştu..");
        // The detail carries the server's reason, but never the password that was tried.
        EXPECT_TRUE(e.detail().contains("Login denied", Qt::CaseInsensitive)) << e.detail().toStdString();
        EXPECT_FALSE(e.detail().contains("yanlis"));
    }
    EXPECT_TRUE(listener.received().empty());
    EXPECT_GE(listener.refusedLogins(), 1);
}

// unusedPort() finds a free port and closes it again, so nothing listens there when sendMail
// connects.
TEST_F(BankMail, NoServerIsAFailureWithTheReason) {
    try {
        sendMail(message(testing::unusedPort(), "gizli"));
        ADD_FAILURE() << "sent without a server";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), kMailFailed);
        EXPECT_TRUE(e.detail().contains("connect", Qt::CaseInsensitive)) << e.detail().toStdString();
    }
}

// The first two cases would put CR LF into a header or into the SMTP envelope; each must throw,
// and the listener must end with no stored mail.
TEST_F(BankMail, HeaderInjectionAndMissingFilesAreRefused) {
    testing::SmtpListener listener("maas@belediye.example", "gizli");
    MailMessage m = message(listener.port(), "gizli");
    // The CR LF would start an extra Bcc header line.
    m.subject = "MART\r\nBcc: baskasi@example.com";
    EXPECT_THROW(sendMail(m), ExportError);
    m = message(listener.port(), "gizli");
    // Here it would close the RCPT TO address and add a second RCPT command.
    m.recipient = "banka@banka.example>\r\nRCPT TO:<baskasi@example.com";
    EXPECT_THROW(sendMail(m), ExportError);
    m = message(listener.port(), "gizli");
    // No file exists at this path in the fixture's folder.
    m.attachment = dir_.filePath("yok.txt");
    EXPECT_THROW(sendMail(m), ExportError);
    EXPECT_TRUE(listener.received().empty());
}

}  // namespace
}  // namespace bordro::exports
