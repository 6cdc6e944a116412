// The client of the rate service: one request ("MKAT1" legal rates, "MKAT2" tax rates) for a year
// and period, answered by one number per line.
#pragma once

#include <QString>

#include <vector>

namespace bordro::data {
class SettingsStore;
}

namespace bordro::rateservice {

// Settings names of the service's address. Without a host the service is not configured.
inline constexpr const char* kHostSetting = "ORANSUNUCU";
inline constexpr const char* kPortSetting = "ORANPORT";
inline constexpr quint16 kDefaultPort = 1965;

struct ServiceAddress {
    QString host;
    quint16 port = kDefaultPort;
    bool configured() const { return !host.trimmed().isEmpty(); }
};

// The address kept in the settings (default: no host, port 1965; a port that is not a number from
// 1 to 65535 counts as the default).
ServiceAddress serviceAddress(const data::SettingsStore* settings);

enum class Request { LegalRates, TaxRates };

// "MKAT1" or "MKAT2".
QString requestName(Request request);
// 29 or 20.
int answerLines(Request request);
// Connection time-out: 1 000 ms for the legal rates, 15 000 ms for the tax rates.
int connectTimeoutMs(Request request);
// How long the client waits for each further answer line.
inline constexpr int kReadTimeoutMs = 15000;

// What the service answered. `values` holds the numbers read before the first failure, in the
// order of the answer; `complete` is true when every line of the answer was a number.
struct Answer {
    std::vector<double> values;
    bool complete = false;
    QString failure;  // why it stopped, for logs and tests (the user sees one message)
};

// Connects, sends the request lines (name, year, period, an empty line), reads the answer and
// disconnects. Blocks the calling thread for at most the time-outs.
Answer fetch(const ServiceAddress& address, Request request, const QString& year, const QString& period,
             int readTimeoutMs = kReadTimeoutMs);

}  // namespace bordro::rateservice
