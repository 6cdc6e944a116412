/*
 * Stores record values by position: RowColumns gives each field name a dense index shared by a
 * family of rows, and each Row keeps a vector indexed by those positions.
 */
#include "reports/row.h"

#include "data/amounts.h"

namespace bordro::reports {

// A known name keeps its position and a new one takes the next, so the third distinct name added
// gets 2.
int RowColumns::add(const QString& name) {
    auto it = index_.constFind(name);
    if (it != index_.constEnd()) return *it;
    const int index = int(index_.size());
    index_.insert(name, index);
    return index;
}

void Row::set(const QString& name, const QVariant& value) {
    const auto index = std::size_t(columns_->add(name));
    // Grows the vector just far enough to reach the position; any skipped positions stay invalid
    // QVariants.
    if (values_.size() <= index) values_.resize(index + 1);
    values_[index] = value;
}

QVariant Row::value(const QString& name) const {
    const int index = columns_->indexOf(name);
    if (index < 0 || std::size_t(index) >= values_.size()) return {};
    return values_[std::size_t(index)];
}

const QVariant& Row::valueAt(int index) const {
    static const QVariant none;
    return index >= 0 && std::size_t(index) < values_.size() ? values_[std::size_t(index)] : none;
}

void Row::setAt(int index, QVariant value) {
    const auto at = std::size_t(index);
    if (values_.size() <= at) values_.resize(at + 1);
    values_[at] = std::move(value);
}

Currency Row::amount(const QString& name) const { return data::amountFromDouble(value(name)); }

}  // namespace bordro::reports
