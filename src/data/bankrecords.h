// What the bank salary list of a month reads and writes: the institution's bank and mail settings,
// the persons paid by transfer with their month's sums, the persons with pay whom the list leaves
// out, the units with pay, and taking a person off the list.
#pragma once

#include "core/currency.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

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

// Empty settings when the institution has no row. Throws DataError.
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

// One person in one unit paid by transfer: a positive month pay, an account number and the
// transfer mark ("Banka Dosya Aktar", MBKOD 'E' or "Evet").
struct BankPayRow {
    int BKOD = 0;
    QString BIRIM;
    QString TCKNO, EMSNO, ADSOY, ADI, SOYADI, BHN, INO;
    int PKOD = 0;
    int PKAYNO = 0;
    Currency MAAS;     // month pay: every payroll kind but '2' and '8'
    Currency FARK;     // difference payrolls, when the scope asks for them
    Currency ACIKKES;  // amounts held in trust
};

// The persons of the list, ordered by unit, person code and record number. The differences and
// the held amounts are the person's rows of the same unit. Throws DataError.
std::vector<BankPayRow> readBankPay(const QSqlDatabase& db, const BankListScope& scope);

// Why a person with stored pay in the list's month and scope is not in the list (and so not in the
// file).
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
// and these together hold every positive month pay of the scope. Throws DataError.
std::vector<LeftOutRow> readLeftOut(const QSqlDatabase& db, const BankListScope& scope);

// The codes of the units with a positive pay stored in the month. Throws DataError.
std::vector<int> unitsWithPay(const QSqlDatabase& db, const QString& year, int month);

// "Listeden Çıkar": the person is no longer paid by transfer (MBKOD 'H'), in one transaction.
void removeFromBankList(const QSqlDatabase& db, int PKAYNO);

}  // namespace bordro::data
