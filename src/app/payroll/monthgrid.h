// The grids of the monthly payroll window as models over the computed month: one table model per
// grid (the person grid's card columns, the result grid's computed columns) over the run's lines,
// and the one-row model of the result grid's totals. A cell's text is made when a view asks for
// it, with the one Turkish number module, so a month of ten thousand persons costs its lines and
// nothing per cell.
#pragma once

#include "core/currency.h"
#include "data/payrollinputs.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFontMetrics;

namespace bordro::app {

// A column of a grid: its caption and what one line shows in it. A money column gives the amount
// (no value: the cell is empty) and shows it the Turkish way; the other columns give their text.
struct RunColumn {
    QString caption;
    std::function<QString(const data::RunLine&)> text;
    std::function<std::optional<Currency>(const data::RunLine&)> money;
    bool rightAligned = true;
    // For a column that shows stored whole numbers of the card (one, or two joined by '/'): their
    // places in RunCard::archive, so that the widest text is found without making every text.
    std::vector<std::size_t> wholeNumbers;
    bool summed() const { return bool(money); }
};

// The person grid: number, name, unit, title and the card's values with their code texts.
std::vector<RunColumn> personGridColumns();
// The result grid: the name, the computed month's amounts, the extra earnings and special
// deductions in use (captioned by their names; empty names are kinds not in use), the totals.
std::vector<RunColumn> resultGridColumns(const std::array<QString, 10>& earnings,
                                          const std::array<QString, 5>& deductions);

// A grid's model over the lines of a computed month. The lines are the window's; the model is
// reset whenever the window computes them again.
class RunLinesModel final : public QAbstractTableModel {
public:
    // The amount of a money cell in units of Currency (qlonglong); no value for other cells.
    static constexpr int AmountRole = Qt::UserRole + 1;

    explicit RunLinesModel(QObject* parent = nullptr);

    // Shows `lines` (kept by the caller while shown) in `columns`.
    void show(const std::vector<data::RunLine>* lines, std::vector<RunColumn> columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<RunColumn>& columns() const { return columns_; }
    // The totals row: `first` in the first column, then the sum of every money column as shown
    // (each cell rounded to the kuruş it shows), empty for the other columns.
    QStringList totals(const QString& first) const;

    // The width in pixels of the widest text each column shows in any row, in the font of
    // `metrics`, measured as the sum of the characters' advances. A money column's widest text
    // is that of its largest or its smallest amount, so only those two are formatted.
    std::vector<int> contentWidths(const QFontMetrics& metrics) const;

private:
    // What one pass over the rows finds for a money column.
    struct MoneySummary {
        std::int64_t kurus = 0;  // the sum of the amounts as shown
        bool any = false;        // whether any row shows an amount
        Currency smallest, largest;
    };
    void summarize() const;

    const std::vector<data::RunLine>* lines_ = nullptr;
    std::vector<RunColumn> columns_;
    mutable std::vector<MoneySummary> summaries_;  // by column (money columns); empty until needed
};

// The one row of a grid's totals: one text per column, amounts right-aligned.
class TotalsModel final : public QAbstractTableModel {
public:
    explicit TotalsModel(QObject* parent = nullptr);

    void setTexts(const QStringList& texts, const QList<bool>& rightAligned);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList texts_;
    QList<bool> rightAligned_;
};

}  // namespace bordro::app
