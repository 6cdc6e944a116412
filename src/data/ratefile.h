// The rates of the rate service: the order of its answer lines, the number form of a line and the
// rates file the server answers from.
//
// Rates file (UTF-8 text). One section per year and period, "[YIL/DON]" with a four-digit year and
// the period code 1, 2 or 3; in it one "COLUMN = number" line for each of the 29 legal-rate and the
// 20 tax-rate columns of the answers, every one of them present exactly once. Numbers have an
// optional sign, digits and at most one decimal separator ('.' or ','), no thousands grouping.
// Blank lines and lines starting with '#' are ignored.
//
//   # Resmî oranlar
//   [2024/2]
//   KATSAYI = 0.354507
//   YOD = 0.112473
//   ...
//   AGIUST = 0
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace bordro::data {

// The columns of the legal-rate answer ("MKAT1", 29 lines) and the tax-rate answer ("MKAT2", 20
// lines), in the order of the lines.
const QStringList& legalRateServiceColumns();
const QStringList& taxRateServiceColumns();

// Reads one number as the service writes it (see above). Empty when the text is not such a number.
std::optional<double> parseRateNumber(const QString& text);

// The values of one period, in the order of the two answers.
struct PeriodRates {
    std::vector<double> legal;  // 29
    std::vector<double> tax;    // 20
};

struct RatesFile {
    // Keyed by (year, period code).
    std::map<std::pair<QString, QString>, PeriodRates> periods;
    const PeriodRates* find(const QString& year, const QString& period) const;
};

// The largest rates file read: one period takes about 1 KiB, so a century of periods is some
// 300 KiB; anything beyond this is not a rates file and is refused.
inline constexpr qint64 kRatesFileLimit = 4 * 1024 * 1024;

// Reads a rates file. Throws DataError with a Turkish message naming the file and the line, or
// saying that the file is larger than kRatesFileLimit.
RatesFile readRatesFile(const QString& path);
RatesFile parseRatesText(const QString& text, const QString& name);

// Writes a value as an answer line carries it: decimal point, no grouping, up to 15 significant digits.
QString rateNumberText(double value);

}  // namespace bordro::data
