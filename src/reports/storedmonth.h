// What the month's printed documents read: the stored kind-'1' payroll rows of a month (MEMMAAS
// joined with its MEMARSIV snapshot, the person's name and title), the unit's signatories, the
// names of the earnings and deduction kinds, the union names and the period's rates.
#pragma once

#include "reports/row.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace bordro::reports {

struct Signatories {
    QString TAS, TUN;  // "Düzenleyen": name, title
    QString SAS, SUN;  // "Muhasebe Yetkilisi"
    QString IAS, IUN;  // "Harcama Yetkilisi"
    QString BASLIK;    // title of the detailed sheet; empty: "MEMUR MAAŞ BORDROSU"
};

struct KindHeading {
    int number = 0;   // HNO 1..10 or HARNO 1..5
    QString name;
};

struct PeriodRates {
    double KATSAYI = 0, YOD = 0, TAK = 0, KAK = 0, EYMG = 0, AYRDP = 0, CYRDP1 = 0, CYRDP2 = 0;
    double ASUCR = 0;  // minimum wage of VEROR ("P.E.K.Alt Sınırı")
};

struct StoredMonth {
    int year = 0;
    int month = 0;
    std::optional<int> unit;   // empty: all regular units
    QString institution;       // PTANIM.KURUM
    QString unitName;          // the unit's name, "TÜMÜ" for all units
    QString periodText;        // "15 MART 2024"
    bool deductedTaxes = false;  // PTANIM.ASUCISTISNA = 'E': the taxes actually deducted print
    Signatories signatories;
    // Headings of the ten earnings columns of the collective sheet: the kind's name, or "KAZn"
    // when the kind has no row; likewise "KESn" for the five special deductions.
    std::array<QString, 10> earningHeadings;
    std::array<QString, 5> deductionHeadings;
    // The kinds in use (MEMHESTUR.DUR = 'V', MEMKES.AKTIF = 'A') in number order: the rows the
    // detailed sheet and the summary pack one under another.
    std::vector<KindHeading> activeEarnings;
    std::vector<KindHeading> activeDeductions;
    QStringList unionNames;    // the first three unions of the program
    PeriodRates rates;
    // One row per stored person, ordered by unit name then PKOD; the stored columns under their
    // own names plus the display fields of the sheets (see storedmonth.cpp).
    std::vector<Row> persons;
};

// Reads the stored month. `unit` empty: every regular unit (BIRIM.MTUR = 'N'). The signatories
// are the chosen unit's; for all units, those of the institution's active unit (PTANIM.MBKOD),
// else of the first unit printed. Throws DataError (database) or ReportError (unknown unit).
StoredMonth readStoredMonth(const QSqlDatabase& db, int year, int month, std::optional<int> unit);

// Fills a row's display fields from its stored columns (the names the sheets print): TOPAYTUT,
// ADSOY, GOR, DK, MDK, FMESTUT, TERFI, ARTIS1, ARTIS2, OHTTUT, EKTAZTUT, DIGTAZTUT, TOPTAZ, GECICI,
// KEFTUT, BESTUT, SENTUT, GVMAT, GELVERK, DAMVERK, KAZnTUT, KESnTUT, NET and the like. Public so
// that tests and benchmarks can build rows without a database.
void addDisplayFields(Row& row, bool deductedTaxes);

}  // namespace bordro::reports
