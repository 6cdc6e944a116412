// The columns of a payroll card row (`MEMBORBIL`) that the computation reads, in one place, so
// that every reader of cards — the database run and `bordro compute` — fills the same fields the
// same way.
#pragma once

#include "payroll/card.h"

#include <initializer_list>

namespace bordro::payroll {

inline constexpr std::initializer_list<const char*> kYesNoCodes = {"E", "H"};

// Fills `k` from one card row. `Row` is any row source that answers:
//   int integer(const char* column)               16-bit integer columns
//   int days(const char* column)                  KGUN: a float column used as a whole day count
//   Currency cardAmount(const char* column)       the card's 32-bit float amount columns
//   Currency amount(const char* column)           its double amount columns (KES4, KES5)
//   double cardNumber(const char* column)         a 32-bit float percentage column (EKTAZ)
//   double number(const char* column)             a double percentage column (BESORAN)
//   char code(const char* column, std::initializer_list<const char*> allowed)
//                                                 one-character codes ("Ü" becomes kDurumUnpaidLeave)
//   bool boolean(const char* column)
// An empty column reads as 0, an empty code or kNoCode; a source may refuse a value outside
// `allowed`.
template <class Row>
void readCardColumns(const Row& row, PayrollCard& k)
{
    static constexpr const char* kKaz[10] = {"KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5",
                                             "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10"};
    static constexpr const char* kKazs[10] = {"KAZS1", "KAZS2", "KAZS3", "KAZS4", "KAZS5",
                                              "KAZS6", "KAZS7", "KAZS8", "KAZS9", "KAZS10"};
    k.PKAYNO = row.integer("PKAYNO");
    k.BKOD = row.integer("BKOD");
    k.GOS = row.integer("GOS");
    k.EGOS = row.integer("EGOS");
    k.MGOS = row.integer("MGOS");
    k.MEGOS = row.integer("MEGOS");
    k.KIDEM = row.integer("KIDEM");
    k.YOP = row.integer("YOP");
    k.OHT = row.integer("OHT");
    k.EKOD = row.integer("EKOD");
    k.LTAZ = row.cardAmount("LTAZ");
    k.DTAZ = row.cardAmount("DTAZ");
    k.DIGTAZ = row.cardAmount("DIGTAZ");
    k.EKTAZ = row.cardNumber("EKTAZ");
    k.MESAI = row.cardAmount("MESAI");
    k.YEMEKGUN = row.integer("YEMEKGUN");
    for (int i = 0; i < 10; ++i) {
        k.KAZ[i] = row.cardAmount(kKaz[i]);
        k.KAZS[i] = row.code(kKazs[i], kYesNoCodes);
    }
    k.COC1 = row.integer("COC1");
    k.COC2 = row.integer("COC2");
    k.MHAL = row.code("MHAL", {"1", "2", "3"});
    k.ESI = row.code("ESI", {"1", "2", "3"});
    k.ACOCYRD = row.code("ACOCYRD", kYesNoCodes);
    k.DIGCOC = row.integer("DIGCOC");
    k.AGI = row.code("AGI", kYesNoCodes);
    k.KGUN = row.days("KGUN");
    k.KISTEMKES = row.code("KISTEMKES", kYesNoCodes);
    k.VEKIL = row.code("VEKIL", kYesNoCodes);
    k.RAPOR = row.integer("RAPOR");
    k.TFA = row.integer("TFA");
    k.GF = row.integer("GF");
    k.EKGF = row.integer("EKGF");
    k.KIDART = row.integer("KIDART");
    k.PERTUR = row.code("PERTUR", {"M", "S", "D"});
    k.GSSTUR = row.code("GSSTUR", {"E", "5", "Y", "V"});
    k.DURUM = row.code("DURUM", {"E", "H", "A", "Ü", "D"});
    k.KISZAMAN = row.code("KISZAMAN", kYesNoCodes);
    k.SAKDER = row.integer("SAKDER");
    k.OZIN = row.cardAmount("OZIN");
    k.KES[0] = row.cardAmount("KES1");
    k.KES[1] = row.cardAmount("KES2");
    k.KES[2] = row.cardAmount("KES3");
    k.KES[3] = row.amount("KES4");
    k.KES[4] = row.amount("KES5");
    k.PCEZA = row.cardAmount("PCEZA");
    k.KIRA = row.cardAmount("KIRA");
    k.HIZBOR = row.cardAmount("HIZBOR");
    k.HIZBORDUR = row.boolean("HIZBORDUR");
    k.KEFALET = row.code("KEFALET", kYesNoCodes);
    k.YIG = row.code("YIG", kYesNoCodes);
    k.SENDIKA = row.code("SENDIKA", kYesNoCodes);
    k.SENKOD = row.integer("SENKOD");
    k.BES = row.code("BES", kYesNoCodes);
    k.BESORAN = row.number("BESORAN");
}

}  // namespace bordro::payroll
