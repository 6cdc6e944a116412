// The month's pension contributions as the stored payrolls hold them: the persons of one insurance
// kind (pension fund 'E' or social insurance under law 5510 '5') with their month's sums, for the
// contribution list and the transfer file written from it; and the values the file reads besides.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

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

// The persons of the month whose archived insurance kind is the requested one, one row per
// person. A person paid in several units (or by several chosen payroll kinds) is one row: every
// stored row counts once in the sums, and the identifiers and grades come from the row of the
// lowest unit code. Throws DataError.
std::vector<PensionListRow> readPensionList(const QSqlDatabase& db, const PensionListRequest& request);

// How many stored payroll rows the request's month and payroll kinds have (every insurance kind).
// Throws DataError.
int storedPayrollRows(const QSqlDatabase& db, const PensionListRequest& request);

// ASUCR of VEROR for the year and half-year; zero when the period has no row. Throws DataError.
Currency minimumWageOf(const QSqlDatabase& db, const QString& year, QChar halfYear);

}  // namespace bordro::data
