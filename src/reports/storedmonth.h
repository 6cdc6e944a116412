// What the month's printed documents read: the stored kind-'1' payroll rows of a month (MEMMAAS
// joined with its MEMARSIV snapshot, the person's name and title), the unit's signatories, the
// names of the earnings and deduction kinds, the union names and the period's rates.
#pragma once

#include "data/session.h"
#include "reports/row.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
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
    double INDIRIM = 0;  // the personal tax allowance ("Ver. İndirimi")
};

struct StoredMonth {
    QChar kind = u'1';         // the payroll kind of the rows; null for every kind (special)
    // The council, committee and deputy payrolls (readSpecialMonth): every kind of the units whose
    // kind MTUR is not 'N'.
    bool special = false;
    int year = 0;
    int month = 0;
    std::optional<int> unit;   // empty: all regular units
    QString institution;       // PTANIM.KURUM
    QString unitName;          // the unit's name, "TÜMÜ" for all units
    QString unitKind;          // the unit's MTUR ('N', 'K', 'V', 'O', 'M', 'E'); empty for all units
    QString periodText;        // "15 MART 2024"
    bool deductedTaxes = false;  // PTANIM.ASUCISTISNA = 'E': the taxes actually deducted print
    Signatories signatories;
    // The signatories of every unit of the program (by BKOD): a sheet of all units signs each unit's
    // part with that unit's own signatories.
    std::map<int, Signatories> unitSignatories;
    // Headings of the ten earnings columns of the collective sheet: the kind's name, or empty
    // when the kind has no row; likewise for the five special deductions.
    std::array<QString, 10> earningHeadings;
    std::array<QString, 5> deductionHeadings;
    // The kinds in use (MEMHESTUR.DUR = 'V', MEMKES.AKTIF = 'A') in number order: the rows the
    // detailed sheet and the summary pack one under another.
    std::vector<KindHeading> activeEarnings;
    std::vector<KindHeading> activeDeductions;
    QStringList unionNames;    // the first three unions of the program
    PeriodRates rates;
    // One row per stored person, ordered by unit name then PKOD; the stored columns under their
    // own names plus the display fields of the sheets (see storedmonth.cpp) and the unit's kind
    // MTUR.
    std::vector<Row> persons;
};

// Reads the stored month. `unit` empty: every regular unit (BIRIM.MTUR = 'N'). The signatories
// are the chosen unit's; for all units, those of the institution's active unit (PTANIM.MBKOD),
// else of the first unit printed. Throws DataError (database) or ReportError (unknown unit).
// The session's code lists give the titles, kinds, unions and marital texts.
// `kind` is the payroll kind of the rows read: '1' the monthly payroll, '2' the difference, '8' the
// inflation difference.
StoredMonth readStoredMonth(const data::Session& session, int year, int month, std::optional<int> unit,
                            QChar kind = u'1');

// The stored rows of the council, committee and deputy payrolls of a month: every payroll kind
// ('4'..'7', ...) of the units whose kind MTUR is not 'N' (`unit` empty), or of the one unit. The
// rest as readStoredMonth (the period's rates included).
StoredMonth readSpecialMonth(const data::Session& session, int year, int month, std::optional<int> unit);

// Fills a row's display fields from its stored columns (the names the sheets print): TOPAYTUT,
// ADSOY, GOR, DK, MDK, FMESTUT, TERFI, ARTIS1, ARTIS2, OHTTUT, EKTAZTUT, DIGTAZTUT, TOPTAZ, GECICI,
// KEFTUT, BESTUT, SENTUT, GVMAT, GELVERK, DAMVERK, KAZnTUT, KESnTUT, NET and the like, and the
// parts of the gross and of the deductions (see below). Public so that tests and benchmarks can
// build rows without a database.
void addDisplayFields(Row& row, bool deductedTaxes);

// The parts of a person's gross (GELTOP) and deductions (KESTOP), one field per printed line:
// "G_" + column for the gross, "K_" + column for the deductions. A stored column is not always
// what the person was paid or had deducted: a person paid by the day ('D') has salary columns
// outside the gross, a partial month stores the card's other compensation without paying it, a
// person on unpaid leave keeps only the health premium, a service debt paid in advance is stored
// but not deducted, and the taxes deducted are the ones after the minimum-wage exemption only when
// it applied. The parts follow what the gross and the deductions hold, so that printed lines add
// up to the totals; what a stored row holds beyond its columns is in G_FARK / K_FARK (zero for a
// row the payroll computed). A difference row ('2', '8') pays and deducts only the columns the
// difference computes; the columns it copies from the card for the record are not parts.
// Paid besides the gross less the deductions, outside both: O_VIADE, the minimum living allowance
// of a monthly row, and O_FAIZ, the late-payment interest of an inflation-difference row ('8'),
// so that MAAS = GELTOP − KESTOP + O_VIADE + O_FAIZ.
struct PartLine {
    const char* caption;
    const char* field;
};
// The gross's parts in the order of the summary payroll; "% 100 Artış" is in the gross twice.
const std::vector<PartLine>& grossParts();
// The deductions' parts in the order of the summary payroll, without the union and special
// deduction lines (SEN1..3, KES1..5 follow their own rules of naming).
const std::vector<PartLine>& deductionParts();

// The caption of earnings kind `number` (1..10) or special-deduction kind (1..5): the kind's
// name, or the name stored with the month's rows, or a plain Turkish caption.
QString earningCaption(const StoredMonth& month, int number);
QString deductionCaption(const StoredMonth& month, int number);

}  // namespace bordro::reports
