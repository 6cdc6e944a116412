// The month's pension contributions for the pension authority: the list of the persons of one
// insurance kind (pension fund 'E' or social insurance under law 5510 '5') with their month's
// sums, and the transfer file written from it (one line per person, Windows-1254, CR LF, every
// field followed by ";").
#pragma once

#include "core/currency.h"
#include "data/audit.h"
#include "data/pensioncontributions.h"
#include "data/session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace bordro::exports {

// The request, the list's rows and the insurance kinds are the data layer's.
using data::kPensionFund;
using data::kSocialInsurance;
using data::PensionListRequest;
using data::PensionListRow;
using data::PensionOrder;
using data::PensionPayKind;

QString insuranceKindText(QChar insurance);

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
QByteArray pensionFileBytes(const data::Session& session, const PensionListRequest& request,
                            const std::vector<PensionListRow>& rows, const QDate& today);

// Reads the list and writes the transfer file to `path` whole or not at all (an existing file is
// replaced only when the new one is complete). A missing folder is created with its parents; when
// it cannot be, the error names it. An empty list writes nothing: the error says whether the
// month's payroll of the chosen kind is not stored or has nobody of the insurance kind. Returns
// the number of lines written. Throws PensionFileError.
int writePensionFile(const data::Session& session, const PensionListRequest& request, const QString& path,
                     const QDate& today);

// The audit entry of a transfer: section "EK-LIST", kind 'Y', "YIL:<year> AY:<month of the run>
// SİGORTA TÜRÜ:<insurance kind text>".
data::AuditEntry pensionAuditEntry(const QString& year, int runMonth, QChar insurance);

}  // namespace bordro::exports
