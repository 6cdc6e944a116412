// The payment order ("ÖDEME EMRİ BELGESİ") of a stored payroll: the name values summed from the
// stored rows of the order's mode, the lines of the unit's cash definitions evaluated over them
// (per-person lines for "Ayrı Ayrı" definitions), the budget codes of each line from the
// accounting database, the five totals, the journal number already stamped on the payroll rows,
// the per-user work rows (MEMQRNAK), and the transfer of the order as a voucher into the
// accounting database.
//
// The transfer writes the voucher (YEVMIYE, MUHHAR) and stamps its journal number on the payroll
// rows (MEMMAAS.YEVNO) in ONE two-phase transaction across the two databases: both are committed
// or neither. A transfer cut short between the two phases leaves both sides prepared ("in limbo");
// resolvePendingTransfers settles them the same way on both sides before anything else reads them.
#pragma once

#include "core/currency.h"
#include "data/accounting.h"
#include "data/cashdefinitions.h"
#include "payroll/cashformula.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace bordro::data {

// The order's modes: 1 monthly payroll, 2 difference, 3..7 special payrolls ("Ek Ödeme",
// "Encümen", "Meclis", "Olağanüstü Meclis", "Vekalet"), 8 every unit ("Birleşik"), 9 inflation
// difference.
struct PaymentOrderRequest {
    int mode = 1;
    int year = 0;
    int month = 1;
    int unit = 0;                    // BKOD; in mode 8 the payment unit; 0 in modes 2 and 9: every unit
    std::optional<int> person;       // mode 1 single person: the person's PKOD in the unit
    QString ASUCISTISNA;             // the institution's run value ("E": GELVERKES/DAMVERKES in mode 1)
};

// "Nakit Türü" of a mode ("Maaş", "Fark", "Ek Ödeme", ..., "Birleşik", "Fark"); empty outside 1..9.
QString cashKindText(int mode);
// The definitions' kind (NAKTUR) of a mode: '1', '2', '3'..'7', 'B', '2'.
QString cashDefinitionKind(int mode);
// The payroll kind (MEMMAAS.TUR) a mode sums: '1', '2', '3'..'7', '1', '8'.
QString payrollKindOf(int mode);

// The number of payroll rows the order's mode selects (0: nothing stored for the order).
int countOrderPayrollRows(const QSqlDatabase& db, const PaymentOrderRequest& request);

// MAASHESAPLA, FARKHESAPLA, EKODHESAPLA: the value of every formula name over the mode's selected
// payroll rows (names without a value in the mode are absent and count 0). The rows are read and
// added as amounts, exact to the 0.0001. Modes 1 and 8 read only units with BIRIM.TUR 'M' and
// AKTIF 'A' and give GELVERKES and DAMVERKES their own sums; GIRIS counts the rows whose snapshot
// (MEMARSIV of the same person, unit, year, month and kind) has YIG 'E'. Throws DataError.
payroll::CashNameValues readCashNameValues(const QSqlDatabase& db, const PaymentOrderRequest& request);

// One line of the order (one MEMQRNAK row).
struct PaymentOrderLine {
    QString HESNO;
    int BKAYNO = 0;
    QString K1, K2, K3, K4, F1, F2, F3, F4, FT, E1, E2, E3, E4;
    Currency BORC, ALACAK;
    QString ACIK;
    QString DUR;  // 'T', 'K', 'C' or empty
    QString TUR;  // 'B' or 'A'
    std::optional<int> CKOD;  // payee of a per-person line
    QString HKOD() const { return HESNO.left(3); }
    bool operator==(const PaymentOrderLine&) const = default;
};

struct PaymentOrderTotals {
    Currency accrual;    // STTAH "Tahakkuk Toplamı"
    Currency debit;      // STBTOP "Borç Toplamı"
    Currency credit;     // STATOP "Alacak Toplamı"
    Currency deduction;  // STKES "Kesinti Toplamı"
    Currency cheque;     // STODE "Ödenecek Çekler"
    bool operator==(const PaymentOrderTotals&) const = default;
};

struct PaymentOrder {
    PaymentOrderRequest request;
    CashHeader header;                    // the unit's header of the mode's kind
    std::vector<PaymentOrderLine> lines;  // lines with an amount, in definition order
    PaymentOrderTotals totals;            // as built
    int journalNumber = 0;                // YEVNO found on the payroll rows; 0 when none
    // Definitions whose budget line could not be read, modes 1 and 8 only:
    // "HATA\r<HARNO>. satır (<HKOD>)\r<the database's error>".
    std::vector<QString> budgetLineErrors;
};

// Builds the order: the unit's definitions of the mode's kind and year evaluated over the name
// values, per-person lines of "Ayrı Ayrı" definitions in modes 1 and 8, the budget codes from
// `link` when it is connected (else from the account code), the totals and the journal number.
// A per-person formula that is not MEMMAAS columns joined by '+' and '-' is refused: DataError
// naming the definition (its line number and account), nothing built. Per-person lines come from the
// rows the sums read: the single person in mode 1 "Tek Kişi", regular active units in mode 8.
PaymentOrder buildPaymentOrder(const QSqlDatabase& db, const AccountingLink* link, const PaymentOrderRequest& request);

// The totals of lines as the build adds them (accrual: debits of 'T'; deduction: credits of 'K';
// cheque: credits of 'C').
PaymentOrderTotals orderTotals(const std::vector<PaymentOrderLine>& lines);
// "Yeniden Hesapla": the totals rebuilt from edited lines (credit: credits of 'A' lines; cheque:
// credits of 'A' lines with 'C'; debit: debits of 'B' lines with an empty DUR; deduction: debit −
// cheque); the accrual total stays `accrual`.
PaymentOrderTotals recalculatedTotals(const std::vector<PaymentOrderLine>& lines, Currency accrual);

// The journal number stamped on the order's payroll rows (the highest there; 0 when none).
int readJournalNumber(const QSqlDatabase& db, const PaymentOrderRequest& request);

// --- The per-user work rows (MEMQRNAK), each call one transaction ---
// Replaces the user's work rows by `lines`.
void writeWorkRows(const QSqlDatabase& db, int userNo, const std::vector<PaymentOrderLine>& lines);
// The user's work rows, in the order of their record keys: the table has no line number, and the
// engine places the rows one writeWorkRows inserts in that order unless it reuses the space of
// deleted rows; a caller that needs the exact order keeps its own lines.
std::vector<PaymentOrderLine> readWorkRows(const QSqlDatabase& db, int userNo);
// Deletes the user's work rows.
void clearWorkRows(const QSqlDatabase& db, int userNo);

// --- The transfer ("Muhasebeye Aktar") ---

// The header values of the voucher as the window shows them.
struct VoucherHeader {
    QDate date;      // "Tarihi" (YEVTAR)
    QString BKOD5;   // accounting unit
    std::optional<int> CKOD;  // payee
    QString SAYAD;   // reason for issue
    QString EKLER;   // attachments
};

struct TransferResult {
    int journalNumber = 0;   // YEVNO
    int voucherNumber = 0;   // KAYNO of YEVMIYE
    int linesWritten = 0;    // MUHHAR rows
    int payrollRowsStamped = 0;
    bool rewritten = false;  // an earlier voucher of the payroll was rewritten
};

// Points of the transfer where a test may make it fail (throw from the hook) or stop the process.
enum class TransferStep { voucherWritten, payrollStamped, prepared };

// Writes the order as a voucher and stamps its journal number (see the file comment). A payroll
// already carrying a journal number whose voucher exists rewrites that voucher (same numbers, new
// lines); one whose voucher is gone gets a new voucher and number. Refuses an order with no accrual
// ("DİKKAT Maaş Yapılmamış.."). Throws DataError; on any failure neither database is changed.
TransferResult transferPaymentOrder(const QSqlDatabase& db, const AccountingLink& link, const PaymentOrder& order,
                                    const std::vector<PaymentOrderLine>& lines, const PaymentOrderTotals& totals,
                                    const VoucherHeader& header,
                                    const std::function<void(TransferStep)>& hook = {});

// Settles transfers that were cut short after both sides were prepared or while one side was (their
// limbo transactions, paired by the description the transfer prepared them with): both sides in
// limbo are committed; a side left alone in limbo follows the other side, committed when the other
// side's rows show the transfer (the voucher of its journal number, or every payroll row of its
// scope carrying that number), else rolled back. A transfer still running elsewhere is not in
// limbo and is left to finish. Call it before reading the payroll rows or the voucher of a
// transfer (opening the order window, the command). Returns the number of transactions settled.
// Throws DataError.
int resolvePendingTransfers(const QSqlDatabase& db, const AccountingLink& link);

}  // namespace bordro::data
