// The month's pension contributions for the pension authority: the list of the persons of one
// insurance kind (pension fund 'E' or social insurance under law 5510 '5') with their month's
// sums, and the transfer file written from it (one line per person, Windows-1254, CR LF, every
// field followed by ";").
#pragma once

#include "core/currency.h"
#include "data/audit.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace bordro::exports {

// "Maaş Türü": which stored payrolls of the month are reported.
enum class PensionPayKind {
    Monthly,           // "Maaş", kind '1'
    Difference,        // "Fark", kind '2'
    Inflation,         // "Enflasyon Farkı", kind '8'
    DifferenceTotal,   // "Fark Toplam", kinds '2' and '8' together
};

enum class PensionOrder { IdentityNumber, PensionNumber };  // "T.C.Kimlik No", "Em.Sicil No"

// The insurance kinds of the file: 'E' "Emekli Sandığı" and '5' "5510 S.Kanun".
inline constexpr QChar kPensionFund = u'E';
inline constexpr QChar kSocialInsurance = u'5';
QString insuranceKindText(QChar insurance);

// What the list and the file are made of.
struct PensionListRequest {
    QString year;                                  // working year, four characters
    int month = 1;                                 // the chosen month, 1..12
    QChar insurance = kPensionFund;                // 'E' or '5'
    PensionPayKind kind = PensionPayKind::Monthly;
    PensionOrder order = PensionOrder::IdentityNumber;
};

// One person of the list: the identifiers, the archived grades of the month and the sums of the
// person's stored rows of the month over every unit and every chosen payroll kind.
struct PensionListRow {
    int PKAYNO = 0;
    QDate KGT;                // seniority entry date; invalid when empty
    QString TCKNO, EMSNO, ADI, SOYADI;
    std::optional<int> KIDEM;
    QString MDUR;
    QDate TERTAR;             // promotion date of the archived card; invalid when empty
    std::optional<int> MDER, MKAD, MEGOS, DER, KAD, EGOS;
    QString DURUM;            // state of the payroll card ('A': suspended)
    Currency EMKESM, ARTIS, EMKESD, DVVIADE, HIZBOR, PCEZA;
    Currency MYOI, MYOP, GSSI, GSSP, PEKFARK;
    // The sums the social-insurance layout reads besides.
    Currency AYTUT, EGOSTUT, KIDAY, TABAY, OZHIZTAZ, GSSMAT;

    QString ADSOY() const { return ADI + QLatin1Char(' ') + SOYADI; }
};

// SORGULA: the persons of the month whose archived insurance kind is the requested one, one row
// per person. A person paid in several units (or by several chosen payroll kinds) is one row:
// every stored row counts once in the sums, and the identifiers and grades come from the row of
// the lowest unit code. Throws DataError.
std::vector<PensionListRow> readPensionList(const QSqlDatabase& db, const PensionListRequest& request);

// The file name of the month: year + month name as the month list writes it ("Ocak") + the
// suffix of the insurance kind and payroll kind, e.g. "2014Ocak_Emekli.TXT", "2024Mart_5510_fark.TXT".
QString pensionFileName(const QString& year, int month, QChar insurance, PensionPayKind kind);
// "Ocak" .. "Aralık".
QString pensionMonthText(int month);
// "Maaş", "Fark", "Enflasyon Farkı", "Fark ve Enflasyon Farkı".
QString payKindText(PensionPayKind kind);

// Field 13 of both layouts: six characters from the seniority entry date and today (six spaces
// for an empty date). The days since the entry date, counted as a date from 30.12.1899, give
// yy + mm + dd; a December date gives the next year's two digits + "01" + dd.
QString serviceTime(const QDate& entryDate, const QDate& today);
// The list's "Hizmet" column: yy "." mm "." dd of the same date ("00" for a year "99").
QString serviceText(const QDate& entryDate, const QDate& today);

// One line (without the line end) of the pension-fund layout (21 fields) and of the
// social-insurance layout (23 fields; `minimumWage` is ASUCR of the period).
QString pensionFundLine(const PensionListRow& row, const QDate& today);
QString socialInsuranceLine(const PensionListRow& row, Currency minimumWage, const QDate& today);

// ASUCR of VEROR for the year and half-year; zero when the period has no row. Throws DataError.
Currency minimumWageOf(const QSqlDatabase& db, const QString& year, QChar halfYear);

// A transfer file could not be made; `message` is the Turkish text for the user, `detail` the cause.
class PensionFileError : public std::runtime_error {
public:
    PensionFileError(const QString& message, const QString& detail)
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

private:
    QString message_, detail_;
};

// The failure message of a transfer file.
inline const QString kPensionFileFailed = QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı...");
inline const QString kPensionFileDone = QStringLiteral("Dosya oluşturma işlemi tamamlandı...");

// The bytes of the transfer file of `rows` (EMKESAKTAR for 'E', GSSAKTAR for '5'). The minimum
// wage is read only for the social-insurance layout, for the half-year of the chosen month.
// Throws PensionFileError (a name that Windows-1254 cannot write, a database error).
QByteArray pensionFileBytes(const QSqlDatabase& db, const PensionListRequest& request,
                            const std::vector<PensionListRow>& rows, const QDate& today);

// Reads the list and writes the transfer file to `path` whole or not at all (an existing file is
// replaced only when the new one is complete). A missing folder is created with its parents; when
// it cannot be, the error names it. An empty list writes nothing: the error says whether the
// month's payroll of the chosen kind is not stored or has nobody of the insurance kind. Returns
// the number of lines written. Throws PensionFileError.
int writePensionFile(const QSqlDatabase& db, const PensionListRequest& request, const QString& path,
                     const QDate& today);

// The audit entry of a transfer: section "EK-LIST", kind 'Y', "YIL:<year> AY:<month of the run>
// SİGORTA TÜRÜ:<insurance kind text>".
data::AuditEntry pensionAuditEntry(const QString& year, int runMonth, QChar insurance);

}  // namespace bordro::exports
