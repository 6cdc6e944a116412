// The bank salary list of a month: who is paid by transfer, how much, into which account; shared by
// the window TFRMBNLIST and the command `bordro bank-file`.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::exports {

// The bank settings of the institution (PTANIM) and the mail addresses.
struct BankSettings {
    QString KMUSNO;  // institution's customer number at the bank
    QString SBKOD;   // branch code
    QString BDTUR;   // bank file kind: 'T', 'E', '3', '4', '5', '6'; anything else is the text file
    QString TTBA;    // bank name
    QString TTSA;    // branch name
    QString KHESNO;  // institution's account number
    QString KURUM;   // institution name
    QString MAIL;    // own mail address (also the SMTP user name)
    QString BMAIL;   // the bank's mail address
    QString MHOST;   // SMTP server
    QChar kind() const { return BDTUR.isEmpty() ? QChar('T') : BDTUR.at(0); }
};

// Throws data::DataError.
BankSettings readBankSettings(const QSqlDatabase& db);

// The staff kind radio of the list: "Tümü", "Memur" (regular units), "Diğer Personel".
enum class StaffKind { All, Civil, Other };

struct BankListScope {
    QString year;                 // YIL, four characters
    int month = 1;                // AY
    std::optional<int> unit;      // one unit (BKOD), or every unit
    StaffKind staff = StaffKind::Civil;
    bool withDifferences = true;  // "Farkı Ekle": add the difference payrolls (kinds '2' and '8')
};

// The customer, account and sub-account numbers of an account text BHN for a bank file kind.
struct AccountParts {
    QString MUSNO;
    QString HESNO;
    QString EKNO;
};
AccountParts splitAccount(const QString& BHN, QChar bdtur);

// One row of the list: one person in one unit.
struct BankListRow {
    int BKOD = 0;
    QString BIRIM;
    QString TCKNO, EMSNO, ADSOY, ADI, SOYADI, BHN, INO;
    int PKOD = 0;
    int PKAYNO = 0;
    Currency MAAS;     // month pay: every payroll kind but '2' and '8'
    Currency FARK;     // difference payrolls, when asked for
    Currency ACIKKES;  // amounts held in trust
    Currency NET;      // MAAS + FARK - ACIKKES: the amount transferred
    AccountParts account;
};

// The list, ordered by unit, person code and record number. Throws data::DataError.
std::vector<BankListRow> readBankList(const QSqlDatabase& db, const BankListScope& scope, QChar bdtur);

// "Ödeme Tutarı": the sum of MAAS of the list (without the differences and held amounts).
Currency paymentTotal(const std::vector<BankListRow>& rows);

// Why a person with stored pay in the list's month and scope is not in the list (and so not in the
// file): the list takes only persons with a positive month pay, an account number and the transfer
// mark ("Banka Dosya Aktar", MBKOD 'E' or "Evet").
enum class LeftOutReason {
    NothingToPay,   // no stored row of the month with a positive pay
    NoAccount,      // BHN empty
    NotByTransfer,  // MBKOD neither 'E' nor "Evet" (paid otherwise, or taken off the list)
};

// One person in one unit left out of the list.
struct LeftOutRow {
    int BKOD = 0;
    QString BIRIM;
    int PKAYNO = 0;
    QString ADSOY;
    Currency MAAS;  // the month pay the list would have shown (the positive rows, kinds but '2' and '8')
    LeftOutReason reason = LeftOutReason::NoAccount;
};

// The persons with stored rows of the month in the scope (same year, month, unit or staff kind and
// payroll kinds as the list) whom the list leaves out, by unit and record number. The list's rows
// and these together hold every positive month pay of the scope. Throws data::DataError.
std::vector<LeftOutRow> readLeftOut(const QSqlDatabase& db, const BankListScope& scope);

// "Dosyaya girmeyen: 3 kişi, 12.345,67": the count and the sum of MAAS of `rows`, beside the list's
// "Ödeme Tutarı" (which is also a sum of MAAS).
QString leftOutSummary(const std::vector<LeftOutRow>& rows);
// One line per reason with its count and sum ("Banka hesap numarası yok: 1 kişi, 1.600,00"),
// reasons without persons omitted.
QString leftOutDetail(const std::vector<LeftOutRow>& rows);

// The units with pay in the month, for the unit choice.
struct UnitChoice {
    int BKOD = 0;
    QString BIRIM;
};
std::vector<UnitChoice> unitsWithPay(const QSqlDatabase& db, const QString& year, int month);

// "Listeden Çıkar": the person is no longer paid by transfer (MBKOD 'H'), in one transaction.
void removeFromBankList(const QSqlDatabase& db, int pkayno);

// True for the kinds that write the text layout ('T' and every unknown code).
bool writesTextLayout(QChar bdtur);
// True for the template kinds '5' and '6'.
bool fillsTemplate(QChar bdtur);

// The output file for a scope: the bank folder, the month's subfolder, and the name made of
// "MEM_" (or "BİRLEŞİK_" for a merge), the unit code, and the customer number with the record type
// (text layout) or the month name (spreadsheets).
QString bankFilePath(const QString& bankFolder, int month, std::optional<int> unit, bool merge, QChar bdtur,
                     const QString& KMUSNO, const QString& recordType);

// "OCAK 2024 MEMUR MAAŞLARI"
QString defaultDescription(int month, const QString& year);

}  // namespace bordro::exports
