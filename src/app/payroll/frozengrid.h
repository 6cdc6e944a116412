// Wide grids that stay readable while they scroll sideways: the first columns (the person's name)
// stay in view, and a totals row under the grid follows its columns.
#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>

class QTableView;

namespace bordro::app {

class TotalsModel;

// Keeps the first `count` columns of `table` in view while it scrolls sideways: a second view over
// the same model and selection shows them, laid over the table's left edge, with the same column
// widths, row heights and vertical position. A click or a double click on it acts on the table's
// own rows, since both share the selection. Its owner deletes it before the table, so that nothing
// of the table reaches it while the table is destroyed.
class FrozenColumns : public QObject {
    Q_OBJECT
public:
    FrozenColumns(QTableView* table, int count);

    QTableView* view() const { return frozen_; }
    int count() const { return count_; }
    // Lays the frozen view out again over the table's current columns.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* table_;
    QTableView* frozen_;
    int count_;
    int pressedAt_ = 0;  // the table's sideways position when the frozen part was pressed
};

// A row of totals under a grid: a one-row view with the grid's columns at the same widths, moved
// sideways with the grid, its first `frozen` columns kept in view as the grid's are.
class TotalsRow : public QWidget {
    Q_OBJECT
public:
    TotalsRow(QTableView* grid, int frozen, QWidget* parent);

    QTableView* table() const { return table_; }
    FrozenColumns* frozen() const { return frozen_; }
    // One text per column of the grid (empty: nothing shown); amounts are right-aligned.
    void setTexts(const QStringList& texts, const QList<bool>& amounts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QTableView* grid_;
    QTableView* table_;
    TotalsModel* model_;
    QWidget* scrollGap_;  // as wide as the grid's vertical scroll bar, so that both scroll alike
    FrozenColumns* frozen_;
};

}  // namespace bordro::app
