#include "data/backup.h"

#include "core/file_platform.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/fbstatus.h"
#include "data/firebirdenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QThread>

#include <ibase.h>

#include <vector>

namespace bordro::data {
namespace {

// A parameter buffer of the service manager: tags with one- or two-byte lengths and four-byte
// numbers, all little-endian.
class ServiceParameters {
public:
    explicit ServiceParameters(char first) { bytes_.append(first); }
    ServiceParameters& tag(char t) {
        bytes_.append(t);
        return *this;
    }
    ServiceParameters& shortText(char t, const QByteArray& value) {
        bytes_.append(t);
        bytes_.append(char(value.size()));
        bytes_.append(value);
        return *this;
    }
    ServiceParameters& text(char t, const QByteArray& value) {
        bytes_.append(t);
        bytes_.append(char(value.size() & 0xff));
        bytes_.append(char((value.size() >> 8) & 0xff));
        bytes_.append(value);
        return *this;
    }
    ServiceParameters& number(char t, quint32 value) {
        bytes_.append(t);
        for (int i = 0; i < 4; ++i) bytes_.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Where the service manager of a database is and how the database is named to it: the embedded
// engine's own for a local file, the server's for "server:path".
struct ServiceTarget {
    QByteArray manager;
    QByteArray database;
};

ServiceTarget serviceTarget(const QString& name) {
    if (isLocalDatabaseName(name)) return {"service_mgr", QFile::encodeName(QDir::toNativeSeparators(name))};
    const qsizetype colon = name.indexOf(':');
    return {(name.left(colon) + ":service_mgr").toUtf8(), name.mid(colon + 1).toUtf8()};
}

// One attachment to a service manager, detached on scope exit.
class Service {
public:
    Service(const QByteArray& manager, const QString& password) {
        ServiceParameters spb(isc_spb_version);
        spb.tag(isc_spb_current_version).shortText(isc_spb_user_name, "SYSDBA");
        if (!password.isEmpty()) spb.shortText(isc_spb_password, password.toUtf8());
        if (isc_service_attach(status_, 0, manager.constData(), &handle_, static_cast<unsigned short>(spb.bytes().size()),
                               spb.bytes().constData()))
            throw DataError(QStringLiteral("DİKKAT! Veritabanı servisine bağlanılamadı."), fbStatusText(status_));
    }
    ~Service() {
        if (handle_) isc_service_detach(status_, &handle_);
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // True when the last failure of the engine carries the error code `code`.
    bool failedWith(ISC_STATUS code) const {
        for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status_[i] != isc_arg_end;) {
            if (status_[i] == isc_arg_gds && status_[i + 1] == code) return true;
            i += status_[i] == isc_arg_cstring ? 3 : 2;
        }
        return false;
    }

    // Starts the action; false with the engine's reason in `detail` when it is refused.
    bool start(const ServiceParameters& request, QString& detail) {
        if (!isc_service_start(status_, &handle_, nullptr, static_cast<unsigned short>(request.bytes().size()),
                               request.bytes().constData()))
            return true;
        detail = fbStatusText(status_);
        return false;
    }

    // One round of the conversation: sends `send` (may be empty), asks for `items`. False with the
    // engine's reason when the action failed.
    bool query(const QByteArray& send, const QByteArray& items, std::vector<char>& answer, QString& detail) {
        if (!isc_service_query(status_, &handle_, nullptr, static_cast<unsigned short>(send.size()), send.constData(),
                               static_cast<unsigned short>(items.size()), items.constData(),
                               static_cast<unsigned short>(answer.size()), answer.data()))
            return true;
        detail = fbStatusText(status_);
        return false;
    }

    bool isRunning() {
        const char items[] = {isc_info_svc_running};
        char answer[16];
        if (isc_service_query(status_, &handle_, nullptr, 0, nullptr, sizeof items, items, sizeof answer, answer))
            return false;
        const char* p = answer;
        return *p++ == isc_info_svc_running && isc_vax_integer(p, 4) != 0;
    }

    // Waits until the engine reports the action ended: its output can end before its last work.
    void waitUntilFinished() {
        while (isRunning()) QThread::msleep(20);
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_svc_handle handle_ = 0;
};

// An unsigned little-endian number of `bytes` bytes at `p`; moves `p` past it.
int readLength(const char*& p, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) value |= quint32(static_cast<unsigned char>(p[i])) << (8 * i);
    p += bytes;
    return static_cast<int>(value);
}

// Reads the text output of a running action to its end, line by line.
bool readLines(Service& service, QStringList& lines, QString& detail) {
    std::vector<char> answer(16384);
    const QByteArray items(1, char(isc_info_svc_line));
    for (;;) {
        if (!service.query({}, items, answer, detail)) return false;
        const char* p = answer.data();
        if (*p++ != isc_info_svc_line) return true;
        const int length = readLength(p, 2);
        if (length == 0) return true;
        lines << QString::fromLocal8Bit(p, length);
    }
}

// A temporary file beside `target` that no other name ever had; the engine creates it itself.
QString unusedNameBeside(const QString& target) {
    const QFileInfo info(target);
    for (;;) {
        const QString candidate = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

}  // namespace

qint64 backupDatabase(const QString& name, const QString& password, const QString& file,
                      const BackupProgress& progress) {
    prepareEmbeddedEngine();
    const QString failed = QStringLiteral("DİKKAT! Yedek alınamadı: %1").arg(file);
    if (isLocalDatabaseName(name) && sameFile(name, file))
        throw DataError(QStringLiteral("DİKKAT! Yedek dosyası veritabanının kendisi olamaz: %1. Başka bir dosya adı "
                                       "seçiniz.")
                            .arg(file));
    const QFileInfo target(file);
    if (target.isDir())
        throw DataError(QStringLiteral("DİKKAT! Yedek dosyası adı bir klasörü gösteriyor: %1. Bir dosya adı veriniz.")
                            .arg(file));
    if (!target.absoluteDir().exists())
        throw DataError(QStringLiteral("DİKKAT! Yedeğin yazılacağı klasör yok: %1. Klasörü oluşturunuz ya da başka bir "
                                       "klasör seçiniz.")
                            .arg(target.absolutePath()));

    // QTemporaryFile creates the file new and readable by its owner only: the backup holds
    // personal data.
    QTemporaryFile out(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!out.open())
        throw DataError(failed, QStringLiteral("Klasöre yazılamıyor: %1 (%2)").arg(target.absolutePath(), out.errorString()));

    const ServiceTarget where = serviceTarget(name);
    Service service(where.manager, password);
    ServiceParameters request(isc_action_svc_backup);
    request.text(isc_spb_dbname, where.database).text(isc_spb_bkp_file, "stdout");
    QString detail;
    if (!service.start(request, detail)) throw DataError(failed, detail);

    // The engine sends the backup itself as the action's output ("stdout"), so that the file is
    // written here, by this program, even when the database is on a server.
    std::vector<char> answer(65535);
    const QByteArray items(1, char(isc_info_svc_to_eof));
    qint64 written = 0;
    for (;;) {
        if (!service.query({}, items, answer, detail)) throw DataError(failed, detail);
        const char* p = answer.data();
        int length = 0;
        bool more = false;
        while (*p != isc_info_end) {
            const char item = *p++;
            if (item == isc_info_svc_to_eof) {
                length = readLength(p, 2);
                if (out.write(p, length) != length)
                    throw DataError(failed, QStringLiteral("Dosyaya yazılamadı (%1).").arg(out.errorString()));
                written += length;
                p += length;
            } else if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                more = true;
            } else {
                throw DataError(failed, QStringLiteral("Servisten beklenmeyen cevap (%1).").arg(int(item)));
            }
        }
        if (progress && !progress(written))
            throw DataError(QStringLiteral("Yedekleme durduruldu; yedek dosyası yazılmadı: %1").arg(file));
        if (length == 0 && !more) break;
    }
    service.waitUntilFinished();
    if (written == 0) throw DataError(failed, QStringLiteral("Servis boş bir yedek gönderdi."));
    if (!out.flush() || platform::syncFile(out.handle()) != 0)
        throw DataError(failed, QStringLiteral("Dosya diske yazılamadı (%1).").arg(out.errorString()));
    out.close();
    if (platform::replaceFile(QFile::encodeName(out.fileName()).toStdString(), QFile::encodeName(file).toStdString()) != 0)
        throw DataError(failed, QStringLiteral("Geçici dosyanın adı değiştirilemedi."));
    out.setAutoRemove(false);
    platform::syncFolder(QFile::encodeName(target.absolutePath()).toStdString());  // the rename itself; the file's data are already on disk
    return written;
}

void restoreDatabase(const QString& file, const QString& target, const QString& password,
                     const BackupProgress& progress) {
    prepareEmbeddedEngine();
    const QString failed = QStringLiteral("DİKKAT! Yedek geri yüklenemedi: %1").arg(file);
    if (!isLocalDatabaseName(target))
        throw DataError(QStringLiteral("DİKKAT! Yedek yalnızca bu bilgisayardaki yeni bir dosyaya geri yüklenir: %1. "
                                       "Sunucudaki veritabanını sunucunun yöneticisi geri yükler.")
                            .arg(target));
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw DataError(QStringLiteral("DİKKAT! Hedef dosya zaten var, üzerine yazılmaz: %1. Yeni bir dosya adı "
                                       "veriniz.")
                            .arg(target));
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists())
        throw DataError(QStringLiteral("DİKKAT! Geri yüklenecek klasör yok: %1. Klasörü oluşturunuz ya da başka bir "
                                       "klasör seçiniz.")
                            .arg(targetInfo.absolutePath()));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("DİKKAT! Yedek dosyası okunamadı: %1 (%2)").arg(file, in.errorString()));

    const QString temporary = unusedNameBeside(targetInfo.absoluteFilePath());
    struct RemoveUnlessKept {
        QString path;
        bool keep = false;
        ~RemoveUnlessKept() {
            if (!keep) QFile::remove(path);
        }
    } cleanup{temporary};

    {
        Service service("service_mgr", password);
        ServiceParameters request(isc_action_svc_restore);
        request.text(isc_spb_bkp_file, "stdin")
            .text(isc_spb_dbname, QFile::encodeName(QDir::toNativeSeparators(temporary)))
            .number(isc_spb_options, isc_spb_res_create);
        QString detail;
        if (!service.start(request, detail)) throw DataError(failed, detail);

        // The engine asks for the backup ("stdin") in pieces of the size it names; an empty piece
        // tells it the file has ended.
        std::vector<char> answer(16384);
        const QByteArray items{QByteArray(1, char(isc_info_svc_stdin)) + QByteArray(1, char(isc_info_svc_line))};
        qint64 wanted = 0, read = 0;
        bool ended = false;  // the empty piece was sent
        for (;;) {
            QByteArray send;
            if (wanted > 0) {
                const QByteArray piece = in.read(qMin<qint64>(wanted, 32000));
                if (in.error() != QFileDevice::NoError)
                    throw DataError(QStringLiteral("DİKKAT! Yedek dosyası okunamadı: %1 (%2)").arg(file, in.errorString()));
                read += piece.size();
                ended = piece.isEmpty();
                send.append(char(isc_info_svc_line));
                send.append(char(piece.size() & 0xff));
                send.append(char((piece.size() >> 8) & 0xff));
                send.append(piece);
            }
            if (!service.query(send, items, answer, detail)) throw DataError(failed, detail);
            const char* p = answer.data();
            wanted = 0;
            int lineLength = 0;
            bool more = false;
            while (*p != isc_info_end) {
                const char item = *p++;
                if (item == isc_info_svc_stdin) {
                    wanted = readLength(p, 4);
                } else if (item == isc_info_svc_line) {
                    lineLength = readLength(p, 2);
                    p += lineLength;
                } else if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                    more = true;
                } else {
                    throw DataError(failed, QStringLiteral("Servisten beklenmeyen cevap (%1).").arg(int(item)));
                }
            }
            if (progress && !progress(read))
                throw DataError(QStringLiteral("Geri yükleme durduruldu; veritabanı oluşturulmadı: %1").arg(target));
            if (wanted > 0 || lineLength > 0 || more) continue;
            if (ended || !service.isRunning()) break;
            QThread::msleep(10);  // the engine is busy and wants nothing yet
        }
        // The rest of the engine's work (indexes, the final commit) ends with the end of its output.
        QStringList lines;
        if (!readLines(service, lines, detail)) throw DataError(failed, detail);
        service.waitUntilFinished();
    }
    if (!QFileInfo::exists(temporary)) throw DataError(failed, QStringLiteral("Servis veritabanı dosyası oluşturmadı."));

    const CheckReport check = checkDatabase(temporary, password);
    if (!check.sound) throw DataError(failed, check.lines.join('\n'));
    if (platform::renameWithoutReplacing(QFile::encodeName(temporary).toStdString(),
                                         QFile::encodeName(targetInfo.absoluteFilePath()).toStdString()) != 0) {
        if (QFileInfo::exists(target))
            throw DataError(QStringLiteral("DİKKAT! Hedef dosya geri yükleme sırasında oluştu, üzerine yazılmaz: %1. "
                                           "Yeni bir dosya adı veriniz.")
                                .arg(target));
        throw DataError(failed, QStringLiteral("Geçici dosyanın adı değiştirilemedi."));
    }
    cleanup.keep = true;
    platform::syncFolder(QFile::encodeName(targetInfo.absolutePath()).toStdString());  // the database is in place; a failed sync changes nothing for it
}

CheckReport checkDatabase(const QString& name, const QString& password) {
    prepareEmbeddedEngine();
    const ServiceTarget where = serviceTarget(name);
    CheckReport report;
    QString detail;
    {
        Service service(where.manager, password);
        ServiceParameters request(isc_action_svc_repair);
        request.text(isc_spb_dbname, where.database).number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
        if (service.start(request, detail) && readLines(service, report.lines, detail)) {
            service.waitUntilFinished();
            // A sound database gives no output at all; anything else names what the engine found.
            report.sound = report.lines.isEmpty();
            return report;
        }
        if (!service.failedWith(isc_cant_validate)) {
            report.lines << detail;
            return report;
        }
    }
    // The full validation needs the database to itself. While others work on it, the engine
    // validates every table and index page by page instead ("online" validation).
    report.partial = true;
    Service service(where.manager, password);
    ServiceParameters request(isc_action_svc_validate);
    request.text(isc_spb_dbname, where.database);
    QStringList output;
    if (!service.start(request, detail) || !readLines(service, output, detail)) {
        report.lines << detail;
        return report;
    }
    service.waitUntilFinished();
    // Each table and index ends with "is ok" or "N ERRORS found"; the findings are the latter.
    for (const QString& line : output)
        if (line.contains(QStringLiteral("error"), Qt::CaseInsensitive)) report.lines << line.trimmed();
    report.sound = report.lines.isEmpty() && !output.isEmpty();
    if (output.isEmpty()) report.lines << QStringLiteral("Denetimden sonuç alınamadı.");
    return report;
}

}  // namespace bordro::data
