/*
 * Reads and checks the rates file that the rate service answers from. readRatesFile loads at most
 * kRatesFileLimit bytes and passes the UTF-8 text to parseRatesText. parseRatesText walks the text
 * line by line, fills one PeriodRates per "[YEAR/PERIOD]" section in the order of the two fixed
 * column lists, and throws DataError at the first bad line. parseRateNumber reads the service's
 * number form for every value, and rateNumberText writes it back.
 */
#include "data/ratefile.h"

#include "data/boundedread.h"
#include "data/dataerror.h"

#include <QFile>
#include <QRegularExpression>

#include <set>

namespace bordro::data {

// parseRatesText stores each value at its column's index in this list, and PeriodRates::legal
// follows the same order, so reordering the list moves values between answer lines.
const QStringList& legalRateServiceColumns() {
    static const QStringList columns = {
        "KATSAYI", "YOD",     "KAK",     "TAK",    "TAG",    "EYMG",   "EMKESM", "EMKESD", "MYOI",   "MYOP",
        "GSSI",    "GSSP",    "SAKDER1", "SAKDER2", "SAKDER3", "AYRDP", "CYRDP1", "CYRDP2", "RPOR",   "SENDIKA",
        "KEF",     "EGOSK",   "EGOSB",   "EGOSEB", "EGOS4",  "EGOS5",  "EGOS6",  "EGOS7",  "BES"};
    return columns;
}

const QStringList& taxRateServiceColumns() {
    static const QStringList columns = {"UST1",   "OR1",    "UST2",   "OR2",    "UST3",   "OR3",  "UST4",
                                        "OR4",    "DVER",   "BEKOR",  "EV1OR",  "EV2OR",  "COC1OR", "COC2OR",
                                        "COC3OR", "COC4OR", "COC5OR", "COC6OR", "ASUCR",  "AGIUST"};
    return columns;
}

std::optional<double> parseRateNumber(const QString& text) {
    // One optional sign, 1 to 15 digits, and optionally one '.' or ',' followed by 1 to 15 digits.
    // "-0,5" gives -0.5, while ".5", "1.234,5" and "1e3" are refused before any conversion.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,15}([.,][0-9]{1,15})?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch()) return std::nullopt;
    QString plain = trimmed;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// QString::number's 'g' form always uses a point and drops trailing zeros, so 0.354507 stays
// "0.354507" and 0.1 + 0.2 comes out as "0.3".
QString rateNumberText(double value) { return QString::number(value, 'g', 15); }

const PeriodRates* RatesFile::find(const QString& year, const QString& period) const {
    const auto found = periods.find({year, period});
    return found == periods.end() ? nullptr : &found->second;
}

RatesFile parseRatesText(const QString& text, const QString& name) {
    // Spaces inside the brackets are allowed, so "[ 2024 / 2 ]" opens the same section as
    // "[2024/2]".
    static const QRegularExpression header(QStringLiteral("^\\[\\s*([0-9]{4})\\s*/\\s*([123])\\s*\\]$"));
    static const QRegularExpression assignment(QStringLiteral("^([A-Z0-9]+)\\s*=\\s*(.*)$"));
    const QStringList& legal = legalRateServiceColumns();
    const QStringList& tax = taxRateServiceColumns();

    RatesFile file;
    auto fail = [&](int line, const QString& what) {
        throw DataError(QStringLiteral("Oran dosyası %1, satır %2: %3").arg(name).arg(line).arg(what));
    };
    std::pair<QString, QString> current;
    PeriodRates rates;
    std::set<QString> seen;
    int sectionLine = 0;
    // Stores the finished section only when every column of both lists was given. Otherwise it
    // throws, naming all missing columns and pointing at the section's header line.
    auto finish = [&](int line) {
        if (current.first.isEmpty()) return;
        QStringList missing;
        for (const QString& c : legal + tax)
            if (!seen.count(c)) missing << c;
        if (!missing.isEmpty())
            fail(sectionLine, QStringLiteral("[%1/%2] dönemi eksik: %3")
                                  .arg(current.first, current.second, missing.join(QStringLiteral(", "))));
        file.periods[current] = rates;
        (void)line;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // A header first closes the previous section, so that section is already in file.periods
        // when the duplicate check below runs. Lines were trimmed, so "\r\n" endings read the same
        // as "\n".
        if (const auto h = header.match(line); h.hasMatch()) {
            finish(lineNo);
            current = {h.captured(1), h.captured(2)};
            if (file.periods.count(current)) fail(lineNo, QStringLiteral("[%1/%2] dönemi iki kez yazılmış.").arg(current.first, current.second));
            rates = PeriodRates{std::vector<double>(size_t(legal.size()), 0.0), std::vector<double>(size_t(tax.size()), 0.0)};
            seen.clear();
            sectionLine = lineNo;
            continue;
        }
        const auto a = assignment.match(line);
        // The checks run in this order: unreadable line, value before any header, unknown column,
        // repeated column, bad number. The first failure throws and no part of the file is
        // returned.
        if (!a.hasMatch()) fail(lineNo, QStringLiteral("anlaşılmayan satır \"%1\".").arg(line.left(40)));
        if (current.first.isEmpty()) fail(lineNo, QStringLiteral("değer bir [YIL/DÖNEM] başlığından önce."));
        const QString column = a.captured(1);
        const qsizetype li = legal.indexOf(column);
        const qsizetype ti = tax.indexOf(column);
        if (li < 0 && ti < 0) fail(lineNo, QStringLiteral("bilinmeyen sütun %1.").arg(column));
        if (seen.count(column)) fail(lineNo, QStringLiteral("%1 iki kez yazılmış.").arg(column));
        const std::optional<double> value = parseRateNumber(a.captured(2));
        if (!value) fail(lineNo, QStringLiteral("%1 için sayı değil: \"%2\".").arg(column, a.captured(2).left(40)));
        seen.insert(column);
        if (li >= 0) rates.legal[size_t(li)] = *value;
        else rates.tax[size_t(ti)] = *value;
    }
    // The last section has no following header, so it is closed here; text without any section
    // yields an empty RatesFile and no error.
    finish(int(lines.size()));
    return file;
}

RatesFile readRatesFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DataError(QStringLiteral("Oran dosyası okunamadı: %1").arg(path), f.errorString());
    const BoundedRead read = readAtMost(f, kRatesFileLimit);
    if (read.tooLarge)
        throw DataError(QStringLiteral("Oran dosyası çok büyük: %1 en çok %2 olabilir. Doğru dosyanın verildiğini "
                                       "kontrol edin.")
                            .arg(path, sizeLimitText(kRatesFileLimit)));
    if (!read.error.isEmpty()) throw DataError(QStringLiteral("Oran dosyası okunamadı: %1").arg(path), read.error);
    return parseRatesText(QString::fromUtf8(read.bytes), path);
}

}  // namespace bordro::data
