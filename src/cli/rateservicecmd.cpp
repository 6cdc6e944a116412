/*
 * Implements the "rate-service" command. It checks --port, --rates and --bind, then reads the
 * rates file into a RateServer. The server's per-request log callback writes through a LogWriter
 * on standard output. The command then blocks in the Qt event loop until the process is stopped.
 * Bad options go through usageError or return kUsage, and a rates file that cannot be read prints
 * the error's full text and returns kFailed.
 */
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
namespace {

const char* const kRateServiceUsage =
    "Kullanım: bordro rate-service --port PORT --rates DOSYA [--bind ADRES]\n"
    "\n"
    "Oran dosyasındaki kanuni ve vergi oranlarını oran servisi olarak sunar; durdurulana kadar\n"
    "çalışır.\n";

}  // namespace

int runRateService(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandLine line(kRateServiceUsage,
                     {{"port", "PORT", "Dinlenecek bağlantı noktası (0: sistem seçer)."},
                      {"rates", "DOSYA", "Sunulacak oranların dosyası."},
                      {"bind", "ADRES", "Dinlenecek adres (varsayılan 127.0.0.1)."}},
                     QStringLiteral("bordro rate-service: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    const QString ratesPath = line.value("rates");
    // Without --bind the service listens on the loopback address only.
    const QString bind = line.isSet("bind") ? line.value("bind") : QStringLiteral("127.0.0.1");
    bool portOk = false;
    // A missing --port gives an empty value, so toInt fails and the check below rejects it.
    // Examples: "abc" fails the parse, "70000" fails the range, and "0" passes and lets the system
    // pick the port.
    const int port = line.value("port").toInt(&portOk);
    if (!portOk || port < 0 || port > 65535 || ratesPath.isEmpty())
        return line.usageError(QStringLiteral("--port 0 ile 65535 arasında bir sayı, --rates bir oran dosyası ister."), err);
    // The address text is parsed as an IP address, not resolved, so a host name such as
    // "localhost" gives a null address and is refused here.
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
    // This reads the port from the server rather than the option, so with --port 0 the printed
    // line shows the port the system actually chose.
    log.write(QStringLiteral("Oran servisi %1:%2 adresinde dinliyor").arg(bind).arg(server.port()));
    // exec returns only when the event loop quits, and a nonzero exit code from it is reported as
    // a failure.
    return QCoreApplication::exec() == 0 ? kOk : kFailed;
}

}  // namespace bordro::cli
