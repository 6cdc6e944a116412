// What the printed documents of a stored month read from the database: the stored rows of a
// payroll kind of the month with their snapshot, the units with their signatories, the period's rates as the
// sheets print them and the persons' yearly income-tax bases. The reports turn these into the
// lines they print; no statement lives outside this file's functions.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <unordered_map>
#include <vector>

namespace bordro::data {

// A unit of this program with the signatories printed under its payrolls (BIRIM, TUR 'M').
struct UnitSignatoryRow {
    int BKOD = 0;
    QString BIRIM;
    bool regular = false;  // MTUR 'N'
    QString MTUR;          // the unit's kind: 'N' regular; 'K', 'V', 'O', 'M', 'E' the special payrolls' units
    QString TAS, TUN;      // "Düzenleyen": name, title
    QString SAS, SUN;      // "Muhasebe Yetkilisi"
    QString IAS, IUN;      // "Harcama Yetkilisi"
    QString BASLIK;        // title of the detailed sheet
};
std::vector<UnitSignatoryRow> readUnitSignatories(const QSqlDatabase& db);

// The rates of the period the sheets print (MEMKANOR and VEROR of year and half-year); zero when
// the period has no row.
struct PrintedRates {
    double KATSAYI = 0, YOD = 0, TAK = 0, KAK = 0, EYMG = 0, AYRDP = 0, CYRDP1 = 0, CYRDP2 = 0;
    double ASUCR = 0;
    double INDIRIM = 0;   // the personal tax allowance of MEMKANOR ("Ver. İndirimi")
    bool found = false;   // the period has a MEMKANOR row
};
PrintedRates readPrintedRates(const QSqlDatabase& db, const QString& year, QChar halfYear);

// The income-tax bases of the year up to and including `month`, over every payroll kind, per
// person (PKAYNO): the sums of VERMAT and VERMAT1.
struct YearlyTaxBases {
    double VERMAT = 0;
    double VERMAT1 = 0;
};
std::unordered_map<int, YearlyTaxBases> readYearlyTaxBases(const QSqlDatabase& db, int year, int month);

// The stored rows of a month as named values: every column of MEMMAAS under its own name, the
// snapshot's card columns (MEMARSIV: UKOD, MHAL, ESI, COC1, COC2, KIDEM, DER, KAD, GOS, EGOS,
// MDER, MKAD, MGOS, MEGOS, YOP, OHT, RAPOR, KGUN, YEMEKGUN, YIG, GSSTUR, and AADI, ASOYADI, AEMSN
// for its name and pension number), the registry's SADI, SSOYADI, SEMSNO and the card's PERTUR
// and DURUM. Column names are upper case; `values` holds one vector per row in `columns` order.
struct StoredRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> values;
};
// The rows of payroll kind `kind` ('1' monthly, '2' difference, '8' inflation difference, ...) of
// year and month; of one unit when `unit` is given.
StoredRows readStoredRows(const QSqlDatabase& db, int year, int month, std::optional<int> unit, QChar kind = u'1');
// The rows of every payroll kind of year and month (the council, committee and deputy payrolls store
// several kinds in their units); of one unit when `unit` is given.
StoredRows readStoredRowsOfEveryKind(const QSqlDatabase& db, int year, int month, std::optional<int> unit);

}  // namespace bordro::data
