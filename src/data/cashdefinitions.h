// The cash definitions behind the payment order: one header per unit and kind (MEMNAKBIL) and the
// account lines of a unit, kind and year (MEMNAKTAN), the ready-made line sets ("Memur Maaşı",
// "Başkan", "Encümen/Meclis") and the two copies from the previous year.
#pragma once

#include "data/accounting.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

// The definition kinds (NAKTUR): '1'..'7' in the order of the window's list "Nakit Türü", and 'B',
// the merged order of every unit ("Birleşik Nakit").
inline constexpr const char* kCashKindNames[] = {"Maaş Bordrosu", "Fark Bordrosu", "Ek Ödeme", "Encümen",
                                                 "Meclis", "Olağanüstü Meclis", "Vekalet"};

struct CashHeader {
    int BKOD = 0;
    QString NAKTUR;
    QString KURAD, SAYAD;
    std::optional<int> CKOD;  // payee in the accounting database
    QString BKOD5;            // accounting unit code
    QString EKLER;
    bool stored = false;      // read from MEMNAKBIL (false: none there yet)
};

struct CashLine {
    int HARNO = 0;  // 0: a new line (numbered from GEN_HARNO when stored)
    int BKOD = 0;
    QString NAKTUR, YIL, HKOD;
    int BKAYNO = 0;  // accounting budget line; 0 when none
    QString TUR;     // 'B' debit, 'A' credit
    QString DUR;     // 'T', 'K', 'C' or empty
    QString ACIK, HESAP;
    QString HESAPDUR;  // 'A' "Ayrı Ayrı"; anything else "Toplam"
    bool operator==(const CashLine&) const = default;
};

// The unit's header of the kind; `stored` false (and the key filled) when there is none.
CashHeader readCashHeader(const QSqlDatabase& db, int bkod, const QString& naktur);
// The lines of the unit, kind and year in HARNO order.
std::vector<CashLine> readCashLines(const QSqlDatabase& db, int bkod, const QString& naktur, const QString& year);

// "Kayıt": stores the header (inserted or updated; the columns no window edits are kept) and makes
// `lines` the unit's lines of the kind and year (removed lines deleted, changed ones updated, new
// ones numbered from GEN_HARNO), in one transaction. Returns the lines as stored (with their
// numbers). Throws DataError; nothing is stored then.
std::vector<CashLine> storeCashDefinitions(const QSqlDatabase& db, const CashHeader& header,
                                           const std::vector<CashLine>& lines, const QString& year);

enum class ReadyMadeSet { civilServants, mayor, council };  // "Memur Maaşı", "Başkan", "Encümen/Meclis"
// The set's lines (HARNO 0, no budget line, HESAPDUR empty) for the unit, kind and year, with the
// appropriation lines when `withAppropriation` (TANIM.FISOH 'E').
std::vector<CashLine> readyMadeLines(ReadyMadeSet set, bool withAppropriation, int bkod, const QString& naktur,
                                     const QString& year);
// The reason for issue a set fills into an empty header ("AYLIK MEMUR MAAŞLARI", ...).
QString readyMadeReason(ReadyMadeSet set);

// "Önceki Yıldan Getir": replaces the unit's lines of the kind and `year` by copies of the previous
// year's lines, in one transaction; a copied line's budget line is re-pointed to `year`'s line with
// the same codes when `link` is connected and one exists, else it keeps its number. Returns the
// number of lines copied. Throws DataError (nothing changed). Years before 2021 copy nothing.
int copyCashLinesFromPreviousYear(const QSqlDatabase& db, const AccountingLink* link, int bkod,
                                  const QString& naktur, const QString& year);
// "Nakit Güncelle": replaces every unit's and kind's lines of `year` by copies of the previous
// year's, each with the budget line of `year` with the same codes (0 when there is none), in one
// transaction. Returns the number of lines copied. Years before 2021 copy nothing. Every copied
// line (in both copies) takes its own number from GEN_HARNO. Throws DataError, changing nothing,
// when `link` is not connected (every line would lose its budget line) or anything fails.
int copyAllCashLinesFromPreviousYear(const QSqlDatabase& db, const AccountingLink* link, const QString& year);

}  // namespace bordro::data
