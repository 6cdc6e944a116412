/*
 * Builds the pension authority's monthly transfer file: each list row becomes one ';'-terminated
 * line in the pension-fund or the social-insurance layout, and the lines are encoded to
 * Windows-1254 and written atomically. writePensionFile is the entry point: it reads the list from
 * the data layer, refuses an empty list with a message saying why, builds the bytes with
 * pensionFileBytes, makes the folder and writes. Every failure leaves as PensionFileError, with
 * kPensionFileFailed or a specific message, and the underlying text as detail. serviceText gives
 * the list's dotted form of the same service date that serviceTime writes.
 */
#include "exports/pensionfile.h"

#include "core/amount_format.h"
#include "core/cp1254.h"
#include "core/period.h"
#include "core/text_file.h"
#include "data/dataerror.h"
#include "exports/outputfile.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

namespace bordro::exports {
namespace {

// Indexed by month - 1 in pensionMonthText, which rejects months outside 1..12 first; the
// spellings with Turkish letters are read with fromUtf8.
const char* const kMonthTexts[] = {"Ocak", "Şubat", "Mart",  "Nisan", "Mayıs",  "Haziran",
                                   "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

// An absent value yields an empty string, so the field still keeps its place between separators.
QString text(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// An extra indicator left-padded with "0" to four characters ("0000" when empty).
QString paddedIndicator(const std::optional<int>& v) { return text(v).rightJustified(4, u'0'); }

// "0.##" with a point; zero, negative and empty amounts are written `nothing`.
QString fileAmount(Currency amount, const char* nothing) {
    // The placeholder differs by layout: the pension-fund line passes "0.0", the social-insurance
    // line "0.00".
    if (amount <= Currency{}) return QString::fromLatin1(nothing);
    return QString::fromStdString(formatTrimmed(amount, '.'));
}

// The date the service time is read from: the days since the entry date counted from 30.12.1899.
QDate serviceDate(const QDate& entryDate, const QDate& today) {
    // Example: 400 days of service gives 30.12.1899 + 2 = 1.1.1900, + 365 = 1.1.1901, + 33 =
    // 3.2.1901.
    return QDate(1899, 12, 30).addDays(entryDate.daysTo(today));
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// The extra + 100 keeps the result in 0..99 even for a negative year, where C++ % keeps the sign
// of the dividend.
int lastTwoDigitsOfYear(const QDate& d) { return ((d.year() % 100) + 100) % 100; }

QString withoutSpaces(QString s) { return s.remove(u' '); }

}  // namespace

QString insuranceKindText(QChar insurance) {
    // Any character other than kSocialInsurance, kPensionFund included, gives the pension-fund
    // text.
    return insurance == kSocialInsurance ? QStringLiteral("5510 S.Kanun") : QStringLiteral("Emekli Sandığı");
}

QString payKindText(PensionPayKind kind) {
    switch (kind) {
    case PensionPayKind::Monthly: return QStringLiteral("Maaş");
    case PensionPayKind::Difference: return QStringLiteral("Fark");
    case PensionPayKind::Inflation: return QStringLiteral("Enflasyon Farkı");
    case PensionPayKind::DifferenceTotal: return QStringLiteral("Fark ve Enflasyon Farkı");
    }
    // Reached only for a value outside the four enumerators; it falls back to the monthly text.
    return QStringLiteral("Maaş");
}

QString pensionMonthText(int month) {
    // Outside 1..12 the result is empty, so a file name built with it has no month name.
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(kMonthTexts[month - 1]);
}

QString pensionFileName(const QString& year, int month, QChar insurance, PensionPayKind kind) {
    // The same rule as insuranceKindText: anything but kSocialInsurance gets "_Emekli". With month
    // 12, 'E' and Inflation the name is the year followed by "Aralık_Emekli_efark.TXT".
    QString suffix = insurance == kSocialInsurance ? QStringLiteral("_5510") : QStringLiteral("_Emekli");
    switch (kind) {
    case PensionPayKind::Monthly: break;
    case PensionPayKind::Difference: suffix += "_fark"; break;
    case PensionPayKind::Inflation: suffix += "_efark"; break;
    case PensionPayKind::DifferenceTotal: suffix += "_farktoplam"; break;
    }
    return year + pensionMonthText(month) + suffix + ".TXT";
}

QString serviceTime(const QDate& entryDate, const QDate& today) {
    // Six spaces keep the field's fixed width when there is no entry date.
    if (!entryDate.isValid()) return QStringLiteral("      ");
    const QDate d = serviceDate(entryDate, today);
    const int yy = lastTwoDigitsOfYear(d);
    // For 400 days the date is 3.2.1901, written "010203".
    if (d.month() < 12) return twoDigits(yy) + twoDigits(d.month()) + twoDigits(d.day());
    // December rolls to January of the next year, keeping the day: 3653 days gives 31.12.1909,
    // written "100131"; a year 99 wraps to "00" through % 100.
    return twoDigits((yy + 1) % 100) + "01" + twoDigits(d.day());
}

QString serviceText(const QDate& entryDate, const QDate& today) {
    if (!entryDate.isValid()) return {};
    const QDate d = serviceDate(entryDate, today);
    const int yy = lastTwoDigitsOfYear(d);
    // Unlike serviceTime there is no December roll. With 0 days the date is 30.12.1899, written
    // "00.12.30" rather than "99.12.30".
    return twoDigits(yy == 99 ? 0 : yy) + "." + twoDigits(d.month()) + "." + twoDigits(d.day());
}

QString pensionFundLine(const PensionListRow& r, const QDate& today) {
    // Only month and day of the promotion date are written, e.g. "0315"; the field is empty when
    // there is none.
    const QString promotion = r.TERTAR.isValid() ? r.TERTAR.toString("MMdd") : QString();
    const QStringList fields = {
        r.TCKNO,
        withoutSpaces(r.EMSNO),
        r.ADI,
        r.SOYADI,
        QStringLiteral(" "),
        promotion,
        text(r.MDER),
        text(r.MKAD),
        paddedIndicator(r.MEGOS),
        text(r.DER),
        text(r.KAD),
        paddedIndicator(r.EGOS),
        serviceTime(r.KGT, today),
        fileAmount(r.EMKESM, "0.0"),
        fileAmount(r.ARTIS, "0.0"),
        fileAmount(r.EMKESD, "0.0"),
        fileAmount(r.ARTIS, "0.0"),
        fileAmount(r.DVVIADE, "0.0"),
        fileAmount(r.HIZBOR, "0.0"),
        fileAmount(r.PCEZA, "0.0"),
        QStringLiteral("0.0"),
    };
    // The trailing ';' gives the last field its own terminator too, so a line of 21 fields carries
    // 21 separators.
    return fields.join(u';') + u';';
}

QString socialInsuranceLine(const PensionListRow& r, Currency minimumWage, const QDate& today) {
    Currency special = r.OZHIZTAZ;
    Currency salaryBase = r.AYTUT + r.EGOSTUT + r.KIDAY + r.TABAY;
    // The period's minimum wage is a floor for the health base: a smaller GSSMAT is raised to it.
    Currency healthBase = std::max(r.GSSMAT, minimumWage);
    if (r.DURUM == QLatin1String("A")) {  // suspended: half, kept to the four decimals of an amount
        // Halving comes after the minimum-wage floor, so a suspended row's health base can fall to
        // half the minimum wage.
        special = special.div(2);
        salaryBase = salaryBase.div(2);
        healthBase = healthBase.div(2);
    }
    // Here an absent EGOS is written "0", not padded to four digits as in the pension-fund layout;
    // single spaces fill the unused fields.
    const QStringList fields = {
        r.TCKNO,
        withoutSpaces(r.EMSNO),
        r.ADI,
        r.SOYADI,
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        text(r.MDER),
        text(r.MKAD),
        r.EGOS ? QString::number(*r.EGOS) : QStringLiteral("0"),
        serviceTime(r.KGT, today),
        QStringLiteral("30"),
        fileAmount(special, "0.00"),
        fileAmount(salaryBase, "0.00"),
        fileAmount(r.PEKFARK, "0.00"),
        fileAmount(healthBase, "0.00"),
        fileAmount(r.MYOP, "0.00"),
        fileAmount(r.GSSP, "0.00"),
        fileAmount(r.MYOI, "0.00"),
        fileAmount(r.GSSI, "0.00"),
        QStringLiteral(" "),
    };
    return fields.join(u';') + u';';
}

QByteArray pensionFileBytes(const data::Session& session, const PensionListRequest& request,
                            const std::vector<PensionListRow>& rows, const QDate& today) {
    // Lines are collected as UTF-8 std::string for encodeCp1254Lines; no line end is added here.
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    try {
        if (request.insurance == kSocialInsurance) {
            // The minimum wage is read once per file, and only for this layout, using the
            // half-year of the requested month.
            const Currency minimumWage = data::minimumWageOf(session, request.year, QChar(halfYearOf(request.month)));
            for (const PensionListRow& r : rows) lines.push_back(socialInsuranceLine(r, minimumWage, today).toStdString());
        } else {
            for (const PensionListRow& r : rows) lines.push_back(pensionFundLine(r, today).toStdString());
        }
        const std::string bytes = encodeCp1254Lines(lines);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    } catch (const data::DataError& e) {
        // The handlers for DataError and UnmappableCharacter come before the general
        // std::exception one, so each keeps its own detail under the common failure message.
        throw PensionFileError(kPensionFileFailed, e.fullText());
    } catch (const UnmappableCharacter& e) {
        throw PensionFileError(kPensionFileFailed,
                               QStringLiteral("Windows-1254 ile yazılamayan bir harf: %1").arg(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        throw PensionFileError(kPensionFileFailed, QString::fromUtf8(e.what()));
    }
}

namespace {

// Why the list of the request is empty, as the refusal says it.
QString emptyListMessage(const data::Session& session, const PensionListRequest& request) {
    // E.g. month 3 gives "Mart " followed by the year text.
    const QString month = pensionMonthText(request.month) + " " + request.year;
    const QString kind = payKindText(request.kind);
    // The two empty cases are told apart by counting stored payroll rows: none means the month's
    // payroll was never saved, some means none of them has the chosen insurance kind.
    if (data::storedPayrollRows(session, request) == 0)
        return QStringLiteral("DİKKAT! %1 için kayıtlı %2 bordrosu yok; önce ayın bordrosunu hesaplayıp kaydedin. "
                              "Dosya yazılmadı.")
            .arg(month, kind);
    return QStringLiteral("DİKKAT! %1 %2 bordrosunda sigorta türü %3 olan kimse yok. Dosya yazılmadı.")
        .arg(month, kind, insuranceKindText(request.insurance));
}

}  // namespace

int writePensionFile(const data::Session& session, const PensionListRequest& request, const QString& path,
                     const QDate& today) {
    std::vector<PensionListRow> rows;
    try {
        rows = data::readPensionList(session, request);
        // A file without a line would tell the pension authority that nobody was paid: refused,
        // and an earlier file at the path stays as it is.
        if (rows.empty()) throw PensionFileError(emptyListMessage(session, request), {});
    } catch (const data::DataError& e) {
        // A DataError from reading the list or from the count in emptyListMessage ends here with
        // the common failure message.
        throw PensionFileError(kPensionFileFailed, e.fullText());
    }
    // The bytes are built before the folder is made, so an encoding or database failure leaves no
    // new folder behind.
    const QByteArray bytes = pensionFileBytes(session, request, rows, today);
    // The folder of the files (by default the program's "EMKES") is made on first use; when it
    // cannot be, the message names it and says why.
    try {
        createFolder(QFileInfo(path).absolutePath());
    } catch (const OutputFileError& e) {
        // Here the folder's reason is appended to the message on a new line and the detail is left
        // empty, unlike the other failures, which put the cause in the detail.
        throw PensionFileError(kPensionFileFailed + "\n" + QString::fromStdString(e.what()), {});
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const OutputFileError& e) {
        throw PensionFileError(kPensionFileFailed, QString::fromUtf8(e.what()));
    }
    // One line was written per row, so the row count is the line count.
    return int(rows.size());
}

data::AuditEntry pensionAuditEntry(const QString& year, int runMonth, QChar insurance) {
    data::AuditEntry entry;
    entry.section = QStringLiteral("EK-LIST");
    entry.kind = u'Y';
    entry.description =
        QStringLiteral("YIL:%1 AY:%2 SİGORTA TÜRÜ:%3").arg(year).arg(runMonth).arg(insuranceKindText(insurance));
    return entry;
}

}  // namespace bordro::exports
