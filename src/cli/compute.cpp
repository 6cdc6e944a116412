#include "cli/compute.h"


#include "cli/commands.h"
#include "core/file_write.h"
#include "data/boundedread.h"

#include "payroll/cardcolumns.h"
#include "payroll/ratecolumns.h"
#include "payroll/hesapla.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace bordro::cli {
namespace {

using namespace bordro::payroll;

const char* const kComputeUsage =
    "Kullanım: bordro compute [--input DOSYA]\n"
    "\n"
    "Bir JSON belgesindeki bordro kartlarının aylık bordrosunu hesaplar ve sonuçları JSON olarak\n"
    "standart çıktıya yazar. DOSYA verilmezse ya da \"-\" ise girdi standart girdiden okunur.\n"
    "Hatalı girdide hatalı alanı adıyla standart hataya yazar ve 2 koduyla çıkar. 256 MiB'tan\n"
    "büyük girdi okunmaz; 1 koduyla çıkar.\n";

// The largest input read. A card with its history is a few KiB of JSON, so the largest
// institution's month is some tens of MiB; more than this is a wrong file or an endless stream
// (a device, a pipe that never ends), refused before it fills the memory.
constexpr qint64 kInputLimit = 256 * 1024 * 1024;

// A fault of the input, named by the path of the field ("cards[2].GOS").
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw InputError(path.isEmpty() ? what : path + ": " + what);
}

QString child(const QString& path, const char* key)
{
    return path.isEmpty() ? QString::fromLatin1(key) : path + '.' + QString::fromLatin1(key);
}

QString element(const QString& path, qsizetype index)
{
    return path + '[' + QString::number(index) + ']';
}

// A value that is absent or null reads as an empty column.
bool isEmpty(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// One object of the input and the path that names it in messages.
class Fields {
public:
    Fields(QJsonObject object, QString path) : object_(std::move(object)), path_(std::move(path)) {}

    const QString& path() const { return path_; }

    double number(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (isEmpty(value))
            return 0;
        if (!value.isDouble())
            fail(child(path_, key), QStringLiteral("bir sayı olmalı"));
        return value.toDouble();
    }

    // A column of whole numbers (16-bit in the database).
    int integer(const char* key) const
    {
        const double value = number(key);
        if (value != std::trunc(value))
            fail(child(path_, key), QStringLiteral("bir tam sayı olmalı"));
        if (value < -32768 || value > 32767)
            fail(child(path_, key), QStringLiteral("-32768 ile 32767 arasında olmalı"));
        return static_cast<int>(value);
    }

    Currency amount(const char* key) const
    {
        const double value = number(key);
        try {
            return Currency::fromDouble(value);
        } catch (const CurrencyOverflow&) {
            fail(child(path_, key), QStringLiteral("tutar sınır dışı"));
        }
    }

    bool boolean(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (isEmpty(value))
            return false;
        if (!value.isBool())
            fail(child(path_, key), QStringLiteral("true ya da false olmalı"));
        return value.toBool();
    }

    QString text(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (isEmpty(value))
            return {};
        if (!value.isString())
            fail(child(path_, key), QStringLiteral("bir metin olmalı"));
        return value.toString();
    }

    // A one-character code from its list; empty when absent or "". `allowed` lists the codes as
    // text; "Ü" becomes its byte in the database's character set.
    char code(const char* key, std::initializer_list<const char*> allowed) const
    {
        const QString value = text(key);
        if (value.isEmpty())
            return kNoCode;
        QStringList names;
        for (const char* candidate : allowed) {
            const QString name = QString::fromUtf8(candidate);
            if (value == name)
                return name == QStringLiteral("Ü") ? kDurumUnpaidLeave : name.at(0).toLatin1();
            names << name;
        }
        fail(child(path_, key),
             QStringLiteral("'%1' geçersiz; geçerli değerler: %2").arg(value, names.join(QStringLiteral(", "))));
    }

    // What readCardColumns asks of a card row: the JSON number holds the value as typed, so the
    // card's float columns read like the others.
    Currency cardAmount(const char* key) const { return amount(key); }
    double cardNumber(const char* key) const { return number(key); }
    // KGUN is a float column used as a whole number of days: the nearest day, a half to the even day.
    int days(const char* key) const
    {
        const double value = number(key);
        if (value < -32768 || value > 32767)
            fail(child(path_, key), QStringLiteral("-32768 ile 32767 arasında olmalı"));
        return static_cast<int>(std::nearbyint(value));
    }

    // Any one-character code (a column whose values this payroll does not restrict).
    char anyCode(const char* key) const
    {
        const QString value = text(key);
        if (value.isEmpty())
            return kNoCode;
        if (value.size() != 1 || value.at(0).unicode() > 0x7F)
            fail(child(path_, key), QStringLiteral("tek karakterlik bir kod olmalı"));
        return value.at(0).toLatin1();
    }

    Fields object(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (isEmpty(value))
            return Fields(QJsonObject(), child(path_, key));
        if (!value.isObject())
            fail(child(path_, key), QStringLiteral("bir JSON nesnesi olmalı"));
        return Fields(value.toObject(), child(path_, key));
    }

    std::vector<Fields> objects(const char* key) const
    {
        const QJsonValue value = object_.value(QLatin1String(key));
        std::vector<Fields> rows;
        if (isEmpty(value))
            return rows;
        if (!value.isArray())
            fail(child(path_, key), QStringLiteral("bir JSON dizisi olmalı"));
        const QJsonArray array = value.toArray();
        const QString arrayPath = child(path_, key);
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isObject())
                fail(element(arrayPath, i), QStringLiteral("bir JSON nesnesi olmalı"));
            rows.emplace_back(array.at(i).toObject(), element(arrayPath, i));
        }
        return rows;
    }

    bool has(const char* key) const { return !isEmpty(object_.value(QLatin1String(key))); }

private:
    QJsonObject object_;
    QString path_;
};


InstitutionSettings readSettings(const Fields& p)
{
    InstitutionSettings s;
    s.KEF = p.code("KEF", {"0", "1", "2", "3"});
    s.SEN = p.code("SEN", {"0", "1", "2", "3", "4"});
    s.MKESDUR = p.code("MKESDUR", {"O", "A", "S"});
    s.HBORKESDUR = p.code("HBORKESDUR", {"O", "A"});
    s.ASUCISTISNA = p.code("ASUCISTISNA", kYesNoCodes);
    s.PEKFARK = p.boolean("PEKFARK");
    s.YEMEKGV = p.boolean("YEMEKGV");
    s.YEMEKGSS = p.boolean("YEMEKGSS");
    return s;
}

// Amounts of the rate rows must fit the money type too; ORANLAR converts them.
void checkRateAmounts(const Fields& memkanor, const Fields& veror)
{
    for (const char* key : {"SAKDER1", "SAKDER2", "SAKDER3", "INDIRIM", "YEMEK"})
        memkanor.amount(key);
    for (const char* key : {"UST1", "UST2", "UST3", "UST4", "ASUCR", "AGIUST"})
        veror.amount(key);
}

EarningsKindRow readEarningsKind(const Fields& k)
{
    EarningsKindRow r;
    r.HNO = k.integer("HNO");
    r.ADI = k.text("ADI").toStdString();
    r.DUR = k.code("DUR", {"V", "Y"});
    r.TUR = k.code("TUR", {"S", "D", "P"});
    r.SEK = k.code("SEK", {"1", "2"});
    r.BRUTNET = k.code("BRUTNET", {"B", "N"});
    r.GV = k.code("GV", kYesNoCodes);
    r.DV = k.code("DV", kYesNoCodes);
    r.EMK = k.code("EMK", kYesNoCodes);
    r.IND = k.code("IND", kYesNoCodes);
    r.TUTAR = k.number("TUTAR");
    k.amount("TUTAR");
    return r;
}

DeductionKindRow readDeductionKind(const Fields& k)
{
    DeductionKindRow r;
    r.HARNO = k.integer("HARNO");
    r.KESADI = k.text("KESADI").toStdString();
    r.AKTIF = k.code("AKTIF", {"A", "P"});
    return r;
}

// A union's HTUR as the computation takes it: 'D' is a percent of a salary base, every other code
// (or none) per thousand of the stamp-tax base. So any one character is accepted, as the database
// column holds it; a character outside ASCII reads as no code, as it does from the database.
char duesKind(const Fields& u)
{
    const QString value = u.text("HTUR");
    if (value.isEmpty())
        return kNoCode;
    if (value.size() != 1)
        fail(child(u.path(), "HTUR"), QStringLiteral("tek karakterlik bir kod olmalı"));
    return value.at(0).unicode() < 0x80 ? value.at(0).toLatin1() : kNoCode;
}

UnionRow readUnion(const Fields& u)
{
    UnionRow r;
    r.SENKOD = u.integer("SENKOD");
    r.TUR = u.anyCode("TUR");
    r.SENDIKA = u.text("SENDIKA").toStdString();
    r.ORN = u.number("ORN");
    r.HTUR = duesKind(u);
    return r;
}

std::vector<DebtRecord> readDebts(const Fields& card, const char* key)
{
    std::vector<DebtRecord> records;
    for (const Fields& d : card.objects(key))
        records.push_back({d.amount("TUTAR"), d.amount("KESTUT"), d.code("DUR", {"D", "T", "0"})});
    return records;
}

// One card with what its person's earlier payrolls contribute.
struct CardInput {
    PayrollCard card;
    PayrollHistory history;
    std::vector<DebtRecord> garnishments;
    std::vector<DebtRecord> serviceDebts;
};

CardInput readCard(const Fields& c)
{
    CardInput in;
    PayrollCard& k = in.card;
    readCardColumns(c, k);

    const Fields past = c.object("GECMIS");
    in.history.VERMAT = past.amount("VERMAT");
    in.history.VERMAT1 = past.amount("VERMAT1");
    in.history.ICRA_ODENEN = past.amount("ICRA_ODENEN");
    in.history.HIZBOR_ODENEN = past.amount("HIZBOR_ODENEN");
    in.garnishments = readDebts(c, "ICRA_KAYITLARI");
    in.serviceDebts = readDebts(c, "HIZBOR_KAYITLARI");
    return in;
}

// An amount as a JSON number: the exact four-decimal value, trailing zero decimals dropped.
void appendAmount(std::string& out, Currency amount)
{
    const std::int64_t units = amount.units();
    const std::uint64_t magnitude =
        units < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (units < 0)
        out += '-';
    out += std::to_string(magnitude / Currency::unitsPerLira);
    std::uint64_t fraction = magnitude % Currency::unitsPerLira;
    if (fraction == 0)
        return;
    char digits[5] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10), char('0' + fraction / 10 % 10),
                      char('0' + fraction % 10), '\0'};
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out += '.';
    out.append(digits, static_cast<std::size_t>(length));
}

// A rate in percent as the rate table holds it, never rounded to four decimals like an amount:
// the computation's rate to 15 significant digits (as many as a double carries exactly from a
// decimal; the digits beyond are the noise of rate ÷ 100 × 100, which would write 27.5 as
// 27.500000000000004), then the shortest decimal of that, without exponent. So 15.123456 stays
// 15.123456 and 27.5 stays 27.5. A rate beyond the money range is refused as an amount would be.
void appendRate(std::string& out, double percent)
{
    (void)Currency::fromDouble(percent);  // throws CurrencyOverflow beyond the range, or for NaN
    char digits[400];  // the longest fixed form in the range: 0.000…05 down to the smallest double
    auto written = std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::scientific, 14);
    double rate = 0;
    if (written.ec == std::errc())
        std::from_chars(digits, written.ptr, rate);
    if (rate == 0) {
        out += '0';  // also -0
        return;
    }
    written = std::to_chars(digits, digits + sizeof digits, rate, std::chars_format::fixed);
    out.append(digits, written.ptr);
}

void appendResult(std::string& out, const PayrollResult& r)
{
    bool first = true;
    const auto field = [&](const char* name) {
        out += first ? "{\"" : ", \"";
        first = false;
        out += name;
        out += "\": ";
    };
    const auto amount = [&](const char* name, Currency value) {
        field(name);
        appendAmount(out, value);
    };
    field("PKAYNO");
    out += std::to_string(r.PKAYNO);
    field("BKOD");
    out += std::to_string(r.BKOD);
    amount("AYTUT", r.AYTUT);
    amount("EGOSTUT", r.EGOSTUT);
    amount("EKAYTUT", r.EKAYTUT);
    amount("EKEGOSTUT", r.EKEGOSTUT);
    amount("TOPAYTUT", r.TOPAYTUT);
    amount("TABAY", r.TABAY);
    amount("KIDAY", r.KIDAY);
    amount("YANOD", r.YANOD);
    amount("OHTTUT", r.OHTTUT);
    amount("EKODTUT", r.EKODTUT);
    amount("LOJTAZ", r.LOJTAZ);
    amount("EKTAZTUT", r.EKTAZTUT);
    amount("DILTAZ", r.DILTAZ);
    amount("DIGTAZTUT", r.DIGTAZTUT);
    amount("TOPTAZ", r.TOPTAZ);
    amount("FMESTUT", r.FMESTUT);
    amount("YEMEK", r.YEMEK);
    amount("AILEYRD", r.AILEYRD);
    amount("COCYRD", r.COCYRD);
    amount("COCYRD1", r.COCYRD1);
    amount("TCOCYRD", r.TCOCYRD);
    amount("ARTIS1", r.ARTIS1);
    amount("ARTIS2", r.ARTIS2);
    amount("TERFI", r.TERFI);
    static const char* const kazNames[10] = {"KAZ1TUT", "KAZ2TUT", "KAZ3TUT", "KAZ4TUT", "KAZ5TUT",
                                             "KAZ6TUT", "KAZ7TUT", "KAZ8TUT", "KAZ9TUT", "KAZ10TUT"};
    for (std::size_t i = 0; i < 10; ++i)
        amount(kazNames[i], r.KAZTUT[i]);
    amount("INDIRIM", r.INDIRIM);
    amount("GVMAT", r.GVMAT);
    field("GVOR");
    appendRate(out, r.GVOR);
    amount("TOPMAT", r.TOPMAT);
    amount("GELVER", r.GELVER);
    amount("GVMAT1", r.GVMAT1);
    field("GVOR1");
    appendRate(out, r.GVOR1);
    amount("TOPMAT1", r.TOPMAT1);
    amount("GELVER1", r.GELVER1);
    amount("GELVERK", r.GELVERK);
    amount("DVMAT", r.DVMAT);
    amount("DAMVER", r.DAMVER);
    amount("DVMAT1", r.DVMAT1);
    amount("DAMVER1", r.DAMVER1);
    amount("DAMVERK", r.DAMVERK);
    amount("AGIMAT", r.AGIMAT);
    amount("ASGIND", r.ASGIND);
    static const char* const kesNames[5] = {"KES1TUT", "KES2TUT", "KES3TUT", "KES4TUT", "KES5TUT"};
    for (std::size_t i = 0; i < 5; ++i)
        amount(kesNames[i], r.KESTUT[i]);
    amount("OZKES", r.OZKES);
    amount("ICRA", r.ICRA);
    amount("HIZBOR", r.HIZBOR);
    amount("KEFTUT", r.KEFTUT);
    amount("SEN1", r.SEN1);
    amount("SEN2", r.SEN2);
    amount("SEN3", r.SEN3);
    amount("SENTUT", r.SENTUT);
    amount("GSSMAT", r.GSSMAT);
    amount("MYOI", r.MYOI);
    amount("MYOP", r.MYOP);
    amount("GSSI", r.GSSI);
    amount("GSSP", r.GSSP);
    amount("PEKFARK", r.PEKFARK);
    amount("EKMAT", r.EKMAT);
    amount("EMKESM", r.EMKESM);
    amount("EMKESD", r.EMKESD);
    amount("GECICI", r.GECICI);
    amount("BESTUT", r.BESTUT);
    amount("GELTOP", r.GELTOP);
    amount("KESTOP", r.KESTOP);
    amount("MAAS", r.MAAS);
    amount("ACIKKES", r.ACIKKES);
    amount("NET", r.NET);
    amount("KIRA", r.KIRA);
    amount("PCEZA", r.PCEZA);
    out += '}';
}

// Reads the whole document, computes every card and returns the output text. Throws InputError.
std::string compute(const QByteArray& input, QString& warning)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(input, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail(QString(), QStringLiteral("girdi geçerli bir JSON değil (konum %1): %2")
                            .arg(parseError.offset)
                            .arg(parseError.errorString()));
    if (!document.isObject())
        fail(QString(), QStringLiteral("girdi bir JSON nesnesi olmalı"));
    const Fields root(document.object(), QString());

    // The period: YIL is a text of four digits; AY a month 1..12 (a missing month reads as 0,
    // which is no month).
    const QString year = root.text("YIL");
    if (root.has("YIL") && (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](QChar ch) {
                                return ch >= '0' && ch <= '9';
                            })))
        fail(QStringLiteral("YIL"), QStringLiteral("dört rakamlı bir yıl olmalı"));
    const int month = root.integer("AY");
    if (month < 1 || month > 12)
        fail(QStringLiteral("AY"), QStringLiteral("1 ile 12 arasında bir ay olmalı"));

    const InstitutionSettings settings = readSettings(root.object("PTANIM"));
    const Fields memkanorFields = root.object("MEMKANOR");
    const Fields verorFields = root.object("VEROR");
    const Fields isckanorFields = root.object("ISCKANOR");
    checkRateAmounts(memkanorFields, verorFields);
    const MemkanorRow memkanor = readMemkanorColumns(memkanorFields);
    const VerorRow veror = readVerorColumns(verorFields);
    const IsckanorRow isckanor{isckanorFields.number("SHI"), isckanorFields.number("ISSIZI")};

    std::vector<EarningsKindRow> earningsKinds;
    for (const Fields& row : root.objects("MEMHESTUR"))
        earningsKinds.push_back(readEarningsKind(row));
    std::vector<DeductionKindRow> deductionKinds;
    for (const Fields& row : root.objects("MEMKES"))
        deductionKinds.push_back(readDeductionKind(row));
    std::vector<UnionRow> unions;
    for (const Fields& row : root.objects("SENDIKA"))
        unions.push_back(readUnion(row));

    std::vector<CardInput> cards;
    for (const Fields& row : root.objects("cards"))
        cards.push_back(readCard(row));

    RateContext rates;
    try {
        rates = ORANLAR(memkanor, veror, isckanor, earningsKinds, deductionKinds, unions, settings);
    } catch (const CurrencyOverflow&) {
        fail(QStringLiteral("MEMKANOR"), QStringLiteral("oranlardan hesaplanan tutar sınır dışı"));
    }
    if (rates.ratesMissing)
        warning = QString::fromUtf8(RateContext::kRatesMissingWarning.data(),
                                    static_cast<qsizetype>(RateContext::kRatesMissingWarning.size()));

    std::string out = "{\"results\": [";
    PayrollResult result;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardInput& in = cards[i];
        in.history.ICRA_KAYITLARI = in.garnishments;
        in.history.HIZBOR_KAYITLARI = in.serviceDebts;
        out += i == 0 ? "\n  " : ",\n  ";
        try {
            HESAPLA(in.card, rates, in.history, result);
            appendResult(out, result);  // the rates in percent are range-checked here
        } catch (const CurrencyOverflow&) {
            fail(element(QStringLiteral("cards"), static_cast<qsizetype>(i)),
                 QStringLiteral("hesaplanan bir tutar sınır dışı"));
        }
    }
    out += cards.empty() ? "]}\n" : "\n]}\n";
    return out;
}

}  // namespace

int runCompute(const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(kComputeUsage,
                     {{"input", "DOSYA", "JSON girdi dosyası (verilmezse ya da \"-\" ise standart girdi).",
                       "--input seçeneği bir dosya adı ister."}},
                     QStringLiteral("bordro compute: "));
    if (const auto code = line.parse(args, out, err)) return *code;
    if (line.values("input").size() > 1)
        return line.usageError(QStringLiteral("--input yalnızca bir kez verilir."), err);
    const QString inputName = line.isSet("input") ? line.value("input") : QStringLiteral("-");

    QFile file;
    const bool opened = inputName == "-" ? file.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)
                                         : (file.setFileName(inputName),
                                            file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    if (!opened) {
        err << "bordro compute: girdi dosyası okunamadı: " << inputName << " (" << file.errorString() << ")\n";
        return kUsage;
    }
    const QString shownName = inputName == "-" ? QStringLiteral("standart girdi") : inputName;
    const data::BoundedRead read = data::readAtMost(file, kInputLimit);
    if (read.tooLarge) {
        err << "bordro compute: girdi çok büyük: " << shownName << " en çok " << data::sizeLimitText(kInputLimit)
            << " olabilir. Doğru dosyanın verildiğini kontrol edin.\n";
        return kFailed;
    }
    if (!read.error.isEmpty()) {
        err << "bordro compute: girdi okunamadı: " << shownName << " (" << read.error << ")\n";
        return kFailed;
    }
    const QByteArray& input = read.bytes;

    try {
        QString warning;
        const std::string text = compute(input, warning);
        if (!warning.isEmpty())
            err << "bordro compute: " << warning << "\n";
        // Written on standard output (usually redirected to a file): every byte is checked and,
        // for a file, synced, so a full disk ends with exit 1 and the reason, never with 0.
        const auto* device = qobject_cast<const QFile*>(out.device());
        if (device && device->handle() == 1) {
            out.flush();
            writeStandardOutputWhole(text);
        } else {
            out << QString::fromStdString(text);
        }
        return kOk;
    } catch (const FileWriteError& e) {
        err << "bordro compute: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    } catch (const InputError& e) {
        err << "bordro compute: " << QString::fromStdString(e.what()) << "\n";
        return kUsage;
    }
}

}  // namespace bordro::cli
