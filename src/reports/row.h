// One record of a printed document: named values, as a query row or a computed record carries
// them. Cells of a band name the field they print; the band is bound to one row.
#pragma once

#include "core/currency.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace bordro::reports {

// The names of a family of rows, shared by all of them so that a row is a plain vector of
// values (ten thousand persons of a sheet stay small).
class RowColumns {
public:
    int indexOf(const QString& name) const { return index_.value(name, -1); }
    int add(const QString& name);
    int size() const { return int(index_.size()); }

private:
    QHash<QString, int> index_;
};

class Row {
public:
    explicit Row(std::shared_ptr<RowColumns> columns = std::make_shared<RowColumns>())
        : columns_(std::move(columns)) {}
    // A row whose values are given in the order of the columns' positions (value i under the name
    // at position i), as a statement's row comes.
    Row(std::shared_ptr<RowColumns> columns, std::vector<QVariant> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    void set(const QString& name, const QVariant& value);
    void setAmount(const QString& name, Currency amount) { set(name, amount.toDouble()); }

    // An unknown field reads as an invalid QVariant (printed empty or as 0).
    QVariant value(const QString& name) const;
    // An amount column as the database gives it (a double; empty is 0), to the nearest 0.0001.
    Currency amount(const QString& name) const;
    QString text(const QString& name) const { return value(name).toString().trimmed(); }
    int integer(const QString& name) const { return qRound(value(name).toDouble()); }

    // The value at a position of the columns (RowColumns::indexOf / add), for code that resolves
    // its fields once for a whole family of rows instead of hashing the names of every row. An
    // unknown position (-1) or one the row has no value at reads as an invalid QVariant.
    const QVariant& valueAt(int index) const;
    void setAt(int index, QVariant value);

    const std::shared_ptr<RowColumns>& columns() const { return columns_; }

private:
    std::shared_ptr<RowColumns> columns_;
    std::vector<QVariant> values_;
};

}  // namespace bordro::reports
