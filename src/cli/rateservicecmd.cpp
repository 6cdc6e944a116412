#include "cli/rateservicecmd.h"

#include "cli/commands.h"
#include "data/dataerror.h"
#include "data/ratefile.h"
#include "rateservice/logwriter.h"
#include "rateservice/rateserver.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

namespace bordro::cli {

int runRateService(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString portText, ratesPath, bind = QStringLiteral("127.0.0.1");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--port") ok = value(portText);
        else if (a == "--rates") ok = value(ratesPath);
        else if (a == "--bind") ok = value(bind);
        else {
            err << QStringLiteral("Bilinmeyen seçenek: %1\n").arg(a);
            return kUsage;
        }
        if (!ok) {
            err << QStringLiteral("%1 seçeneği bir değer ister.\n").arg(a);
            return kUsage;
        }
    }
    bool portOk = false;
    const int port = portText.toInt(&portOk);
    if (!portOk || port < 0 || port > 65535 || ratesPath.isEmpty()) {
        err << QStringLiteral("Kullanım: bordro rate-service --port PORT --rates DOSYA [--bind ADRES]\n");
        return kUsage;
    }
    const QHostAddress address(bind);
    if (address.isNull()) {
        err << QStringLiteral("Geçersiz dinleme adresi: %1\n").arg(bind);
        return kUsage;
    }
    data::RatesFile rates;
    try {
        rates = data::readRatesFile(ratesPath);
    } catch (const data::DataError& e) {
        err << e.fullText() << "\n";
        return kFailed;
    }
    // The log goes to standard output through its own writer: a reader that stalls or goes away
    // costs log lines, never the service (a closed pipe is an error to the writer, not the end of
    // the process).
    out.flush();
    rateservice::ignoreBrokenPipe();
    rateservice::LogWriter log(fileno(stdout));
    rateservice::RateServer server(std::move(rates), [&log](const QString& line) { log.write(line); });
    QString error;
    if (!server.listen(address, quint16(port), error)) {
        err << QStringLiteral("Oran servisi %1:%2 adresinde dinleyemedi: %3\n").arg(bind).arg(port).arg(error);
        return kFailed;
    }
    log.write(QStringLiteral("Oran servisi %1:%2 adresinde dinliyor").arg(bind).arg(server.port()));
    return QCoreApplication::exec() == 0 ? kOk : kFailed;
}

}  // namespace bordro::cli
