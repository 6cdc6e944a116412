// The printed payroll lists: one report class that prints any list of the list window from its
// table (data::ListTable) and the header around it (data::ListHeader), and the union dues over a
// date range. Each list has its own report — its title, header cells and column headings:
//   TQRPERYAZ     "PERSONEL İSİM LİSTESİ"                     (A4 landscape: eight columns of text)
//   TQRPEMKYAZ    "EMEKLİ KESENEKLERİ KESİNTİLERİ LİSTESİ"     (insurance kind "Normal")
//   TQRPEMKYAZ1   the same                                    ("5510 S.K.")
//   TQRPGEC       "%12 EMEKLİ KESİNTİSİ LİSTESİ"
//   TQRPSENYAZ    "MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ"
//   TQRPKESYAZ    "MEMUR ÖZEL KESİNTİLER LİSTESİ"              (every special-deduction kind)
//   TQRPKESYAZ1   the same                                    (one kind)
//   TQRPICRYAZ    "MEMUR İCRA KESİNTİSİ LİSTESİ"
//   TQRKIRALST    "MEMUR KİRA LİSTESİ"
//   TQRPVERKYAZ   "VERGİ KESİNTİLERİ LİSTESİ"
//   TQRPKEFYAZ    "MEMUR KEFALET KESİNTİSİ LİSTESİ"
//   TQRPBANYAZ    "AYLIKLARI BANKA VASITASI İLE ÖDENECEK PERSONEL LİSTESİ"   (MBORTUR '1')
//   TQRPBANYAZ2   "BANKA LİSTESİ", grouped by unit: "BİRİMİ : ", "Bölüm Toplamı", "Genel Toplam"
//   TQRBESLST     "B.E.S. KESİNTİSİ LİSTESİ"
//   TQRAGILST     "A.G.İ. LİSTESİ"
//   TQREMANETYAZ  "MEMUR AÇIĞA ALINAN PERSONEL EMANET LİSTESİ"
//   TQRSENDET     "MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ"       (the union dues over a date range)
// Every report but TQRPERYAZ is A4 portrait. Lines carry a running "S.No"; amounts print "#,0.00".
// The totals are printed once, in the summary band after the last line, and are the sums of the
// printed lines (never a query of their own); the grouped bank list prints each unit's total under
// its lines and the grand total at the end. The summary band ends with the unit's signatories
// "Düzenleyen", "Muhasebe Yetkilisi" and "Harcama Yetkilisi"; every page header shows its number.
#pragma once

#include "data/payrolllists.h"
#include "data/session.h"
#include "reports/report.h"

#include <QDate>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace bordro::reports {

enum class ListReport {
    TQRPERYAZ,
    TQRPEMKYAZ,
    TQRPEMKYAZ1,
    TQRPGEC,
    TQRPSENYAZ,
    TQRPKESYAZ,
    TQRPKESYAZ1,
    TQRPICRYAZ,
    TQRKIRALST,
    TQRPVERKYAZ,
    TQRPKEFYAZ,
    TQRPBANYAZ,
    TQRPBANYAZ2,
    TQRBESLST,
    TQRAGILST,
    TQREMANETYAZ,
    TQRSENDET,
};

// The report a list prints as: the pension list by its insurance kind, the special-deduction list
// by its kind ("TÜMÜ" or one), the bank list by the setting MBORTUR (header.bankListFirstForm).
ListReport listReportOf(data::PayrollList list, const data::ListFilter& filter, const data::ListHeader& header);
// "TQRPERYAZ", ...
QString nameOf(ListReport report);
// The report's title: "PERSONEL İSİM LİSTESİ", ... ("BANKA LİSTESİ" for the grouped bank list).
QString titleOf(ListReport report);
// Whether the report is previewed whatever the setting ONIZ says: the first form of the bank list.
bool alwaysPreviewed(ListReport report);

// A cell as the reports print it: amounts "1.234,56", whole numbers without separators, rates
// with two decimals ("15,00"), dates "gg.aa.yyyy", text as it stands; an empty cell prints empty.
QString listCellText(const data::ListCell& cell);

// The union dues over a date range as a table with the columns of its report: ADSOY, TCKNO, SEN1,
// SEN2, SEN3 (amounts, summed) and TAR (the payroll row's date), so that it prints and exports like
// any list.
data::ListTable unionDuesTable(const data::UnionDuesPeriod& period);

class PayrollListReport : public Report {
public:
    // Prints `table` as `report`. The table and the header are copied.
    PayrollListReport(ListReport report, data::ListTable table, data::ListHeader header);
    // Prints `table` as the report of its list (listReportOf).
    PayrollListReport(data::ListTable table, data::ListHeader header);

    ListReport report() const { return report_; }
    QString title() const override;
    PageSetup pageSetup() const override;

    Band pageHeader(int page) const override;
    qsizetype detailCount() const override { return qsizetype(table_.rows.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype index) const override;
    std::optional<Band> groupHeader(qsizetype index) const override;
    std::optional<Band> groupFooter(qsizetype index) const override;
    std::optional<Band> summary() const override;

    // The printed column headings, left to right, "S.No" first.
    QStringList headings() const;
    // The header cells printed above the columns: caption and value, in order.
    std::vector<std::pair<QString, QString>> headerCells() const;
    // The caption of the totals line ("T O P L A M ", "TOPLAM TUTAR", "Genel Toplam"); empty for
    // a report without totals.
    QString totalsCaption() const;
    // The printed totals: per printed column (headings() order), the sum of that column over the
    // printed lines; nothing for a column without a total.
    std::vector<std::optional<Currency>> totals() const;
    // The grouped bank list: the units in print order with the sum of NET over their lines.
    std::vector<std::pair<QString, Currency>> unitTotals() const;

    // The date range of the union dues report (TQRSENDET), printed in its header.
    void setPeriod(const QDate& from, const QDate& to);
    // The units' names by code, for the group headings "BİRİMİ : " of the grouped bank list (a
    // table column BIRIM, when the table has one, goes first; a unit named nowhere shows its code).
    void setUnitNames(std::map<int, QString> names) { unitNames_ = std::move(names); }

    struct Column {
        QString field;      // the table's field; empty for "S.No"
        QString heading;
        double width = 0;   // mm
        bool summed = false;
        QStringList parts;  // a column the report adds up from these fields of the row
    };

private:
    void build();
    QString cellText(qsizetype row, std::size_t column) const;
    std::optional<Currency> cellAmount(qsizetype row, std::size_t column) const;
    Band headingsBand(double top) const;
    bool grouped() const { return report_ == ListReport::TQRPBANYAZ2; }
    QString unitNameOf(qsizetype row) const;

    ListReport report_;
    data::ListTable table_;
    data::ListHeader header_;
    QDate from_, to_;
    std::map<int, QString> unitNames_;
    std::vector<Column> columns_;
    std::vector<int> tableColumn_;  // per printed column: the table's column, or -1
    std::vector<std::pair<qsizetype, qsizetype>> groups_;  // first and last line of each unit
    std::vector<Currency> groupSums_;                       // the sum of NET of each unit's lines
    // The group that begins (or ends) at line `index`, or -1.
    int groupStartingAt(qsizetype index) const;
    int groupEndingAt(qsizetype index) const;
};

// The report of a list as the window and the command print it: listReportOf's report of the
// table, with the units' names of the session's code lists.
std::unique_ptr<PayrollListReport> makeListReport(const data::Session& session, data::ListTable table,
                                                  data::ListHeader header);

// The union dues report TQRSENDET of `period` (from `from` to `to`).
std::unique_ptr<PayrollListReport> unionDuesReport(const data::UnionDuesPeriod& period, const data::ListHeader& header,
                                                   const QDate& from, const QDate& to);

}  // namespace bordro::reports
