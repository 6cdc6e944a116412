// The payroll lists (see payrolllists.h). The reads are placeholders until they are written: each
// one refuses with a DataError.
#include "data/payrolllists.h"

#include "data/dataerror.h"

namespace bordro::data {

namespace {
[[noreturn]] void notYet() {
    throw DataError(QStringLiteral("Bu işlem henüz hazır değil."));
}
}  // namespace

int ListTable::columnOf(const QString& field) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return int(i);
    return -1;
}

std::vector<Currency> ListTable::totals() const {
    std::vector<Currency> sums(columns.size());
    for (const ListRow& row : rows)
        for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            if (columns[i].summed)
                if (const auto* amount = std::get_if<Currency>(&row.cells[i])) sums[i] += *amount;
    return sums;
}

std::vector<Currency> ListTable::totalsOfUnit(int BKOD) const {
    std::vector<Currency> sums(columns.size());
    for (const ListRow& row : rows) {
        if (row.BKOD != BKOD) continue;
        for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            if (columns[i].summed)
                if (const auto* amount = std::get_if<Currency>(&row.cells[i])) sums[i] += *amount;
    }
    return sums;
}

QString commandNameOf(PayrollList) { notYet(); }
std::optional<PayrollList> listOfCommandName(const QString&) { notYet(); }
QString buttonCaptionOf(PayrollList) { notYet(); }
QString headingOf(PayrollList) { notYet(); }
ListTable readPayrollList(const QSqlDatabase&, PayrollList, const ListFilter&) { notYet(); }
QStringList payrollListStatements(PayrollList, const ListFilter&) { notYet(); }
ListHeader readListHeader(const QSqlDatabase&, PayrollList, const ListFilter&) { notYet(); }
UnionDuesPeriod readUnionDuesPeriod(const QSqlDatabase&, const QDate&, const QDate&, std::optional<int>) { notYet(); }

}  // namespace bordro::data
