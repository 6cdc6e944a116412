// The archive of stored payrolls as the archive window, its sheets, the export and the command
// line show it: the list with its derived values, the collective sheet TQRARSMBOR, the detailed
// sheet of stored rows, the payslip of one stored row TQRARSPBOR and one person's year TQRESKBOR.
#pragma once

#include "data/archive.h"
#include "data/session.h"
#include "reports/report.h"
#include "reports/storedmonth.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace bordro::reports {

// The archive's payroll kinds by name, in list order ('1'..'8'): "Maaş Bordrosu", "Fark Bordrosu",
// "Ek Bordro", "Encümen Bordrosu", "Meclis Bordrosu", "Olağanüstü Meclis", "Başkan Vekalet Bordrosu"
// and "Enflasyon Farkı Bordrosu" for '8', the inflation difference.
const QStringList& archiveKindNames();
// The name of a kind; empty for a kind outside '1'..'8'.
QString archiveKindName(QChar kind);
// The payment state ODE as the list shows it: '1' "Ödendi", '2' "Ödenmedi", else empty.
QString paymentStateText(const QString& ODE);

struct ArchiveList {
    data::ArchiveFilter filter;
    QString institution;   // PTANIM.KURUM
    bool deductedTaxes = false;  // PTANIM.ASUCISTISNA = 'E', as the stored month's sheets read it
    QString unitText;      // "KURUMU": the chosen unit's name, "Tümü" for every unit
    Signatories signatories;  // the chosen unit's; for every unit, the institution's active unit's
    // The rates of the list's year and the half-year of the chosen month ('2' after June; the first
    // half-year when every month is listed); empty when the period has no row.
    std::optional<PeriodRates> rates;
    // The stored rows (data::readArchiveRows) under their own names, with addArchiveFields.
    std::vector<Row> rows;
    // The names of the stored columns the rows carry (before the derived values), so that a sheet
    // that derives its own values from the stored ones (the detailed sheet) starts from them alone.
    QStringList storedColumns;
};

// Reads the list. Throws DataError.
ArchiveList readArchiveList(const data::Session& session, const data::ArchiveFilter& filter);

// The list's derived values of a row from its stored columns (amounts in kuruş, Currency):
// TOPAYTUT (AYTUT + EGOSTUT), TOPCOC (COC1 + COC2), ACOCYRD (AILEYRD + COCYRD), EMKES (EMKESD +
// EMKESM), DK ("DER/KAD"), TOPTAZ (DILTAZ + DIGTAZ), KAZTOP1 (KAZ3 + KAZ4), KAZTOP2 (KAZ5 + KAZ6),
// SENTUT (SEN1 + SEN2 + SEN3), OZKESB (OZELKES + HIZBOR), ARTIS2 (2 × ARTIS), DON ("YIL/AY"),
// NET (MAAS − ACIKKES), TURAD (the kind's name), ODEAD (the payment state's text), ADSOY and EMSNO
// (the registry's, else the snapshot's), BIRIM (the unit's name) and UNVAN (the snapshot's title)
// when the session's code lists are given. ACOCYRD holds the child aid over six (COCYRD1) too, so
// that "Aile+Çocuk" is all the family and child aid the row paid. GELVERB and DAMVERB are the
// taxes the sheets print: for a row of 2022 or later the taxes deducted (GELVERKES, DAMVERKES,
// after the minimum-wage exemption), before 2022 the computed ones (GELVER, DAMVER). Public so that
// tests and benchmarks build rows without a database.
void addArchiveFields(Row& row, const data::CodeLists* lists = nullptr);

// Whether a stored row of `year` printed the taxes deducted after the minimum-wage exemption
// (2022 and later) rather than the computed ones.
bool deductedTaxesYear(int year);

// The month's name as the archive's sheets print it: "OCAK" .. "ARALIK"; empty outside 1..12.
QString archiveMonthName(int month);

// The name of additional earning n (1..10) or special deduction n (1..5) as the row stored it
// (KAZAn, KESAn); "Kazanç n" / "Kesinti n" when the row stored none.
QString storedEarningCaption(const Row& row, int n);
QString storedDeductionCaption(const Row& row, int n);

// TQRARSMBOR: the collective sheet of the listed rows, A4 landscape, two lines per row in 24
// columns, the column totals (equal to the sums of the printed lines) and the signatures.
class ArchiveCollectiveSheet : public Report {
public:
    explicit ArchiveCollectiveSheet(const ArchiveList& list);

    PageSetup pageSetup() const override;
    QString title() const override { return QStringLiteral("MEMUR MAAŞ BORDROSU"); }
    Band pageHeader(int page) const override;
    qsizetype detailCount() const override { return qsizetype(list_.rows.size()); }
    Band detail(qsizetype index) const override;
    std::optional<Band> summary() const override;

    const Row& totals() const { return totals_; }

private:
    QString monthsOnPage(int page) const;

    const ArchiveList& list_;
    Row totals_;
    QString earning1_, earning2_;                // the captions of column 10
    mutable std::vector<QString> pageMonths_;    // "AİT OLDUĞU AY" of each page, found once
    mutable bool pageMonthsKnown_ = false;
};

// The detailed sheet (DetailedSheet, DetailedMode::Archive) over the list: the listed rows with
// the sheets' display fields, the captions of the six additional earnings and five deductions
// taken from the row `current` (KAZA1..KAZA6, KESA1..KESA5), the unit and period of the list.
// Each row carries its own period: MAASAYI (the month's name and the year) and the rates of its
// year and half-year (R_KATSAYI, R_YOD, R_TAK, R_KAK, R_AYRDP, R_EYMG, R_ASUCR), which the sheet's
// header prints; TOPMAT and TOPMAT1, the person's yearly bases up to the row's month. Throws
// DataError.
StoredMonth archiveDetailedMonth(const data::Session& session, const ArchiveList& list, qsizetype current);

// TQRARSPBOR: the payslip of one stored row, A4 landscape.
struct ArchivePayslipData {
    data::StoredRowKey key;
    Row row;                 // the stored row, its snapshot and the list's derived values
    QString unitName;        // "KURUMU"
    std::optional<data::StoredRates> rates;
    Currency TOPMAT;         // the year's income-tax bases up to the row's month ("Top.Ver.Mat")
    std::array<QString, 6> earningCaptions;  // the row's KAZA1..KAZA6
    // The taxes printed: the deducted ones (GELVERKES, DAMVERKES) for a row of 2022 or later, the
    // computed ones (GELVER, DAMVER) before.
    bool deductedTaxes = true;
};
// Reads one stored row for its payslip; empty when there is no such row. Throws DataError.
std::optional<ArchivePayslipData> readArchivePayslip(const data::Session& session, const data::StoredRowKey& key);

class ArchivePayslip : public Report {
public:
    explicit ArchivePayslip(ArchivePayslipData data);

    PageSetup pageSetup() const override;
    QString title() const override { return QStringLiteral("MEMUR MAAŞ BORDROSU"); }
    qsizetype detailCount() const override { return 1; }
    Band detail(qsizetype index) const override;

private:
    ArchivePayslipData data_;
};

// TQRESKBOR ("BORDRO LİSTESİ"): one person's stored rows of a year.
struct PersonYear {
    QString institution;
    int year = 0;
    QString EMSNO, ADSOY;
    // data::readPersonYear's columns, with AYAD (the month's name, "OCAK" .. "ARALIK") and TURAD
    // ('1' "Maaş", '2' "Fark", else "Diğer").
    std::vector<Row> rows;
};
PersonYear readPersonYearList(const data::Session& session, const data::PersonYearQuery& query);

class PersonYearList : public Report {
public:
    explicit PersonYearList(const PersonYear& year);

    PageSetup pageSetup() const override;
    QString title() const override { return QStringLiteral("BORDRO LİSTESİ"); }
    Band pageHeader(int page) const override;
    qsizetype detailCount() const override { return qsizetype(year_.rows.size()); }
    Band detail(qsizetype index) const override;
    std::optional<Band> summary() const override;

    Currency total() const { return total_; }  // the sum of the printed MAAS

private:
    const PersonYear& year_;
    Currency total_;
};

}  // namespace bordro::reports
