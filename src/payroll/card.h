// The payroll card of one person in one unit (`MEMBORBIL`): the columns the computation reads.
//
// Amount columns are amounts (read from the database by rounding to the nearest 0.0001); integer
// columns are ints; one-character codes are chars, kNoCode for an empty column. The codes are
// the bytes of the database's character set, Windows-1254, so the payment state "Ü" (unpaid
// leave) is the byte 0xDC.
#pragma once

#include "core/currency.h"
#include "payroll/rates.h"

#include <array>

namespace bordro::payroll {

// Payment states `DURUM`.
inline constexpr char kDurumPaid = 'E';
inline constexpr char kDurumSuspended = 'A';       // "Açığa Alınma"
inline constexpr char kDurumUnpaidLeave = '\xDC';  // "Ücretsiz İzin", 'Ü' in Windows-1254

struct PayrollCard {
    int PKAYNO = 0;
    int BKOD = 0;

    // Indicators, seniority and points.
    int GOS = 0, EGOS = 0;     // indicator and additional indicator of pay
    int MGOS = 0, MEGOS = 0;   // the same for the pension
    int KIDEM = 0;             // years of service
    int YOP = 0;               // side-payment points
    int OHT = 0;               // special-service compensation, percent of EYMM
    int EKOD = 0;              // additional payment, percent of EYMM

    // Compensations and overtime.
    Currency LTAZ, DTAZ, DIGTAZ;  // lodging, language, other
    double EKTAZ = 0;             // additional compensation, percent of EYMM
    Currency MESAI;               // overtime pay
    int YEMEKGUN = 0;             // meal days

    // Extra earnings kinds 1..10: KAZ[n-1] is the column KAZn (amount or points, by the kind),
    // KAZS[n-1] the column KAZSn ('E': the person receives fixed kind n).
    std::array<Currency, 10> KAZ;
    std::array<char, 10> KAZS{};

    // Family.
    int COC1 = 0, COC2 = 0;      // children 0..6, over 6
    char MHAL = kNoCode;         // '1' married, '2' single, '3' divorced
    char ESI = kNoCode;          // '1' spouse employed, '2' not employed, '3' retired
    char ACOCYRD = kNoCode;      // 'E': family and child allowances are paid
    int DIGCOC = 0;              // children counted for the minimum living allowance
    char AGI = kNoCode;          // 'E': the person receives the minimum living allowance

    // Month and kind of pay.
    int KGUN = 0;                // days worked in a partial month; 0 = full month
    char KISTEMKES = kNoCode;    // 'E': pension deductions are taken in a partial month
    char VEKIL = kNoCode;        // 'E': paid as a deputy (two thirds)
    int RAPOR = 0;               // sick-report days
    int TFA = 0, GF = 0, EKGF = 0, KIDART = 0;  // promotion
    char PERTUR = kNoCode;       // 'M' civil servant, 'S' contract, 'D' other
    char GSSTUR = kNoCode;       // 'E' pension fund, '5' law 5510, 'Y' none, 'V' deputy; empty = 'E'
    char DURUM = kNoCode;        // 'E' paid, 'A' suspended, 'Ü' unpaid leave
    char KISZAMAN = kNoCode;     // 'E': part-time

    // Tax allowances.
    int SAKDER = 0;              // disability degree 0..3
    Currency OZIN;               // private insurance

    // Deductions.
    std::array<Currency, 5> KES;  // KES[n-1] is the column KESn
    Currency PCEZA, KIRA;         // fine, rent
    Currency HIZBOR;              // service-debt amount (used unless debts come from the records)
    bool HIZBORDUR = false;       // "Peşin Ödeme": the service debt is paid in advance, not deducted
    char KEFALET = kNoCode;       // 'E': guarantee deduction
    char YIG = kNoCode;           // 'E': first-entry fee this month
    char SENDIKA = kNoCode;       // 'E': union member
    int SENKOD = 0;               // union code
    char BES = kNoCode;           // 'E': private pension
    double BESORAN = 0;           // private pension rate, percent
};

}  // namespace bordro::payroll
