// The bank salary list of a month: who is paid by transfer, how much, into which account; shared by
// the window TFRMBNLIST and the command `bordro bank-file`.
#pragma once

#include "core/currency.h"
#include "data/bankrecords.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::exports {

// The settings, the scope and the persons left out are the data layer's.
using data::BankListScope;
using data::BankSettings;
using data::LeftOutReason;
using data::LeftOutRow;
using data::StaffKind;

// The customer, account and sub-account numbers of an account text BHN for a bank file kind.
struct AccountParts {
    QString MUSNO;
    QString HESNO;
    QString EKNO;
};
AccountParts splitAccount(const QString& BHN, QChar bdtur);

// One row of the list: one person in one unit as the data layer reads it, with what the list adds.
struct BankListRow : data::BankPayRow {
    Currency NET;      // MAAS + FARK - ACIKKES: the amount transferred
    AccountParts account;
};

// The list's rows of the persons paid by transfer (data::readBankPay, in its order) with the net
// amount and the account split for the bank file kind `bdtur`.
std::vector<BankListRow> bankListRows(const std::vector<data::BankPayRow>& pay, QChar bdtur);

// "Ödeme Tutarı": the sum of MAAS of the list (without the differences and held amounts).
Currency paymentTotal(const std::vector<BankListRow>& rows);

// "Dosyaya girmeyen: 3 kişi, 12.345,67": the count and the sum of MAAS of `rows`, beside the list's
// "Ödeme Tutarı" (which is also a sum of MAAS).
QString leftOutSummary(const std::vector<LeftOutRow>& rows);
// One line per reason with its count and sum ("Banka hesap numarası yok: 1 kişi, 1.600,00"),
// reasons without persons omitted.
QString leftOutDetail(const std::vector<LeftOutRow>& rows);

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
