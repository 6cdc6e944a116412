#include "exports/pensionfile.h"

#include "core/amount_format.h"
#include "core/cp1254.h"
#include "core/period.h"
#include "core/text_file.h"
#include "data/amounts.h"
#include "data/dataerror.h"
#include "data/sql.h"
#include "exports/outputfile.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <string>

namespace bordro::exports {
namespace {

using data::amountFromDouble;

const char* const kMonthTexts[] = {"Ocak", "Şubat", "Mart",  "Nisan", "Mayıs",  "Haziran",
                                   "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

// The condition on the payroll kind; fixed texts, never built from input.
QString kindCondition(PensionPayKind kind, const QString& column) {
    switch (kind) {
    case PensionPayKind::Monthly: return column + "='1'";
    case PensionPayKind::Difference: return column + "='2'";
    case PensionPayKind::Inflation: return column + "='8'";
    case PensionPayKind::DifferenceTotal: return "(" + column + "='8' OR " + column + "='2')";
    }
    return column + "='1'";
}

std::optional<int> optionalInt(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

QString text(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// An extra indicator left-padded with "0" to four characters ("0000" when empty).
QString paddedIndicator(const std::optional<int>& v) { return text(v).rightJustified(4, u'0'); }

// "0.##" with a point; zero, negative and empty amounts are written `nothing`.
QString fileAmount(Currency amount, const char* nothing) {
    if (amount <= Currency{}) return QString::fromLatin1(nothing);
    return QString::fromStdString(formatTrimmed(amount, '.'));
}

// The date the service time is read from: the days since the entry date counted from 30.12.1899.
QDate serviceDate(const QDate& entryDate, const QDate& today) {
    return QDate(1899, 12, 30).addDays(entryDate.daysTo(today));
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

int lastTwoDigitsOfYear(const QDate& d) { return ((d.year() % 100) + 100) % 100; }

QString withoutSpaces(QString s) { return s.remove(u' '); }

// The sums of a person over the stored rows of the month for the social-insurance layout, read for
// the whole list in one grouped query.
struct InsuranceSums {
    Currency AYTUT, EGOSTUT, KIDAY, TABAY, OZHIZTAZ, GSSMAT, MYOI, MYOP, GSSI, GSSP, PEKFARK;
};

}  // namespace

QString insuranceKindText(QChar insurance) {
    return insurance == kSocialInsurance ? QStringLiteral("5510 S.Kanun") : QStringLiteral("Emekli Sandığı");
}

QString payKindText(PensionPayKind kind) {
    switch (kind) {
    case PensionPayKind::Monthly: return QStringLiteral("Maaş");
    case PensionPayKind::Difference: return QStringLiteral("Fark");
    case PensionPayKind::Inflation: return QStringLiteral("Enflasyon Farkı");
    case PensionPayKind::DifferenceTotal: return QStringLiteral("Fark ve Enflasyon Farkı");
    }
    return QStringLiteral("Maaş");
}

QString pensionMonthText(int month) {
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(kMonthTexts[month - 1]);
}

QString pensionFileName(const QString& year, int month, QChar insurance, PensionPayKind kind) {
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
    if (!entryDate.isValid()) return QStringLiteral("      ");
    const QDate d = serviceDate(entryDate, today);
    const int yy = lastTwoDigitsOfYear(d);
    if (d.month() < 12) return twoDigits(yy) + twoDigits(d.month()) + twoDigits(d.day());
    return twoDigits((yy + 1) % 100) + "01" + twoDigits(d.day());
}

QString serviceText(const QDate& entryDate, const QDate& today) {
    if (!entryDate.isValid()) return {};
    const QDate d = serviceDate(entryDate, today);
    const int yy = lastTwoDigitsOfYear(d);
    return twoDigits(yy == 99 ? 0 : yy) + "." + twoDigits(d.month()) + "." + twoDigits(d.day());
}

std::vector<PensionListRow> readPensionList(const QSqlDatabase& db, const PensionListRequest& request) {
    // Each stored row meets its own archived card (the unit is part of the join), so a person paid
    // in two units is not counted twice; the rows are merged per person below.
    const QString sql =
        "SELECT M.PKAYNO,M.BKOD,S.KGT,S.TCKNO,S.EMSNO,S.ADI,S.SOYADI,A.KIDEM,A.MDUR,A.TERTAR,A.MDER,A.MKAD,"
        "A.MEGOS,A.DER,A.KAD,A.EGOS,B.DURUM,"
        "M.EMKESM,M.ARTIS,M.EMKESD,M.DVVIADE,M.HIZBOR,M.PCEZA,M.MYOI,M.MYOP,M.GSSI,M.GSSP,M.PEKFARK,"
        "M.AYTUT,M.EGOSTUT,M.KIDAY,M.TABAY,M.OZHIZTAZ,M.GSSMAT "
        "FROM MEMMAAS M "
        "JOIN MEMARSIV A ON(M.PKAYNO=A.PKAYNO AND M.BKOD=A.BKOD AND M.AY=A.AY AND M.TUR=A.TUR AND M.YIL=A.YIL) "
        "LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN MEMBORBIL B ON(B.PKAYNO=M.PKAYNO AND M.BKOD=B.BKOD AND M.PKOD=B.PKOD) "
        "WHERE M.AY=:A AND " + kindCondition(request.kind, "M.TUR") + " AND A.GSSTUR=:GT AND M.YIL=:YL "
        "ORDER BY " + QString(request.order == PensionOrder::PensionNumber ? "S.EMSNO" : "S.TCKNO") +
        ",M.PKAYNO,M.BKOD,M.TUR";
    QSqlQuery q = data::execSql(db, sql, {request.month, QString(request.insurance), request.year});
    std::vector<PensionListRow> rows;
    QHash<int, std::size_t> byPerson;
    while (q.next()) {
        const int pkayno = q.value(0).toInt();
        auto found = byPerson.constFind(pkayno);
        if (found == byPerson.constEnd()) {
            PensionListRow r;
            r.PKAYNO = pkayno;
            r.KGT = q.value(2).toDate();
            r.TCKNO = q.value(3).toString().trimmed();
            r.EMSNO = q.value(4).toString().trimmed();
            r.ADI = q.value(5).toString().trimmed();
            r.SOYADI = q.value(6).toString().trimmed();
            r.KIDEM = optionalInt(q.value(7));
            r.MDUR = q.value(8).toString().trimmed();
            r.TERTAR = q.value(9).toDate();
            r.MDER = optionalInt(q.value(10));
            r.MKAD = optionalInt(q.value(11));
            r.MEGOS = optionalInt(q.value(12));
            r.DER = optionalInt(q.value(13));
            r.KAD = optionalInt(q.value(14));
            r.EGOS = optionalInt(q.value(15));
            r.DURUM = q.value(16).toString().trimmed();
            found = byPerson.insert(pkayno, rows.size());
            rows.push_back(r);
        }
        PensionListRow& r = rows[*found];
        Currency* const sums[] = {&r.EMKESM, &r.ARTIS, &r.EMKESD, &r.DVVIADE, &r.HIZBOR, &r.PCEZA,
                                  &r.MYOI,   &r.MYOP,  &r.GSSI,   &r.GSSP,    &r.PEKFARK, &r.AYTUT,
                                  &r.EGOSTUT, &r.KIDAY, &r.TABAY, &r.OZHIZTAZ, &r.GSSMAT};
        int column = 17;
        for (Currency* sum : sums) *sum += amountFromDouble(q.value(column++));
    }
    return rows;
}

QString pensionFundLine(const PensionListRow& r, const QDate& today) {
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
    return fields.join(u';') + u';';
}

QString socialInsuranceLine(const PensionListRow& r, Currency minimumWage, const QDate& today) {
    Currency special = r.OZHIZTAZ;
    Currency salaryBase = r.AYTUT + r.EGOSTUT + r.KIDAY + r.TABAY;
    Currency healthBase = std::max(r.GSSMAT, minimumWage);
    if (r.DURUM == QLatin1String("A")) {  // suspended: half, kept to the four decimals of an amount
        special = special.div(2);
        salaryBase = salaryBase.div(2);
        healthBase = healthBase.div(2);
    }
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

Currency minimumWageOf(const QSqlDatabase& db, const QString& year, QChar halfYear) {
    return amountFromDouble(
        data::scalar(db, "SELECT ASUCR FROM VEROR WHERE YIL=:YL AND DON=:DN ", {year, QString(halfYear)}));
}

QByteArray pensionFileBytes(const QSqlDatabase& db, const PensionListRequest& request,
                            const std::vector<PensionListRow>& rows, const QDate& today) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    try {
        if (request.insurance == kSocialInsurance) {
            const Currency minimumWage = minimumWageOf(db, request.year, QChar(halfYearOf(request.month)));
            for (const PensionListRow& r : rows) lines.push_back(socialInsuranceLine(r, minimumWage, today).toStdString());
        } else {
            for (const PensionListRow& r : rows) lines.push_back(pensionFundLine(r, today).toStdString());
        }
        const std::string bytes = encodeCp1254Lines(lines);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    } catch (const data::DataError& e) {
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
QString emptyListMessage(const QSqlDatabase& db, const PensionListRequest& request) {
    const QString month = pensionMonthText(request.month) + " " + request.year;
    const QString kind = payKindText(request.kind);
    const int stored = data::scalar(db, "SELECT COUNT(*) FROM MEMMAAS M WHERE M.AY=:A AND " +
                                            kindCondition(request.kind, "M.TUR") + " AND M.YIL=:YL",
                                    {request.month, request.year})
                           .toInt();
    if (stored == 0)
        return QStringLiteral("DİKKAT! %1 için kayıtlı %2 bordrosu yok; önce ayın bordrosunu hesaplayıp kaydedin. "
                              "Dosya yazılmadı.")
            .arg(month, kind);
    return QStringLiteral("DİKKAT! %1 %2 bordrosunda sigorta türü %3 olan kimse yok. Dosya yazılmadı.")
        .arg(month, kind, insuranceKindText(request.insurance));
}

}  // namespace

int writePensionFile(const QSqlDatabase& db, const PensionListRequest& request, const QString& path,
                     const QDate& today) {
    std::vector<PensionListRow> rows;
    try {
        rows = readPensionList(db, request);
        // A file without a line would tell the pension authority that nobody was paid: refused,
        // and an earlier file at the path stays as it is.
        if (rows.empty()) throw PensionFileError(emptyListMessage(db, request), {});
    } catch (const data::DataError& e) {
        throw PensionFileError(kPensionFileFailed, e.fullText());
    }
    const QByteArray bytes = pensionFileBytes(db, request, rows, today);
    // The folder of the files (by default the program's "EMKES") is made on first use; when it
    // cannot be, the message names it and says why.
    try {
        createFolder(QFileInfo(path).absolutePath());
    } catch (const OutputFileError& e) {
        throw PensionFileError(kPensionFileFailed + "\n" + QString::fromStdString(e.what()), {});
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const OutputFileError& e) {
        throw PensionFileError(kPensionFileFailed, QString::fromUtf8(e.what()));
    }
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
