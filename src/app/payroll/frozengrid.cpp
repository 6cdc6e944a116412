/*
 * Implements the frozen-column overlay and the totals row declared in the header. FrozenColumns
 * puts a second view over the table's left edge and keeps it in step through header signals,
 * scroll-bar links and an event filter, nearly all of which end in update. TotalsRow holds a
 * one-row table fed by a TotalsModel and gives it its own FrozenColumns. In follow it copies the
 * grid's column widths, sideways position and vertical scroll-bar width onto that table.
 */
#include "app/payroll/frozengrid.h"

#include "app/payroll/monthgrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace bordro::app {

FrozenColumns::FrozenColumns(QTableView* table, int count) : QObject(table), table_(table), count_(count) {
    frozen_ = new QTableView(table);
    frozen_->setObjectName(table->objectName() + QStringLiteral("_frozen"));
    // The table's model and selection model are taken once, here. They must be set before
    // construction, because a later setModel on the table is not followed.
    frozen_->setModel(table->model());
    frozen_->setSelectionModel(table->selectionModel());
    // Keyboard focus stays on the table. The overlay is only clicked, never typed into.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(table->editTriggers());
    frozen_->setSelectionBehavior(table->selectionBehavior());
    frozen_->setSelectionMode(table->selectionMode());
    frozen_->verticalHeader()->hide();
    // Widths are never dragged here; they come only from update, which copies the table's.
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    // Both views scroll by pixels so that their rows stay level.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The frozen view is a child of the table. Its viewport is stacked below it so that the
    // overlay paints above the scrolled cells.
    table->viewport()->stackUnder(frozen_);

    // Only a resize of a frozen column changes the overlay's width, so other columns' resizes are
    // ignored.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (section < count_) update();
    });
    connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, this, &FrozenColumns::update);
    // Row heights are copied one section at a time as the table's rows change size.
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { frozen_->setRowHeight(section, size); });
    // The two scroll bars are linked both ways. setValue with an unchanged value emits nothing, so
    // the pair does not loop.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // When the frozen view's range changes, for example after rows arrive, its position may have
    // been clamped. It takes the table's position again.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
            [this] { frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value()); });
    // The header's signals, not the model's: a table's own model outlives its header while the
    // table is destroyed, and its last signals must not reach a half-destroyed table.
    connect(table->horizontalHeader(), &QHeaderView::sectionCountChanged, this, &FrozenColumns::update);
    // The table's signals of the rows, also when the frozen part was clicked.
    connect(frozen_, &QTableView::clicked, table, &QTableView::clicked);
    connect(frozen_, &QTableView::doubleClicked, table, &QTableView::doubleClicked);
    // A click on a frozen name makes its row current, which would scroll the table back to the
    // name's own column; the table keeps its sideways position instead.
    frozen_->viewport()->installEventFilter(this);
    // By the time pressed fires, the press has made the row current through the shared selection,
    // and the table has scrolled to that cell. Restoring the value recorded in eventFilter undoes
    // the sideways jump.
    connect(frozen_, &QTableView::pressed, this, [this] { table_->horizontalScrollBar()->setValue(pressedAt_); });
    table->installEventFilter(this);
    update();
}

// Every column from count_ onward is hidden in the overlay; the frozen ones get the table's
// widths. The overlay is as wide as the frozen columns the table shows. For example, frozen widths
// 120 and 80 with the second hidden in the table give a width of 120.
void FrozenColumns::update() {
    const int columns = table_->model()->columnCount();
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        const bool frozen = c < count_;
        frozen_->setColumnHidden(c, !frozen);
        if (!frozen) continue;
        frozen_->setColumnWidth(c, table_->columnWidth(c));
        if (!table_->isColumnHidden(c)) width += table_->columnWidth(c);
    }
    frozen_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
    QHeaderView* header = table_->horizontalHeader();
    // The overlay's header takes the table's height, so the rows of both views start at the same
    // pixel.
    const int headerHeight = header->isHidden() ? 0 : header->height();
    frozen_->horizontalHeader()->setHidden(header->isHidden());
    if (!header->isHidden()) frozen_->horizontalHeader()->setFixedHeight(headerHeight);
    const int left = table_->verticalHeader()->isHidden() ? 0 : table_->verticalHeader()->width();
    // The overlay sits inside the frame, right of the row header if there is one. It covers the
    // header and viewport but not the horizontal scroll bar.
    frozen_->setGeometry(left + table_->frameWidth(), table_->frameWidth(), width,
                         table_->viewport()->height() + headerHeight);
    // With no visible frozen column (a count of 0 or all of them hidden), the overlay is hidden
    // entirely.
    frozen_->setVisible(width > 0);
    frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
}

// The filter sees events before the view acts on them. So the table's sideways position is
// recorded before the press changes the current row.
bool FrozenColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frozen_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        pressedAt_ = table_->horizontalScrollBar()->value();
    // Resizes, shows and layout requests of the table all move or size the overlay, so each of
    // them lays it out again.
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                              event->type() == QEvent::LayoutRequest))
        update();
    // No event is consumed; the watched objects still get everything.
    return QObject::eventFilter(watched, event);
}

// The totals table is exactly one row high: the grid's default row height plus both frame edges.
// It has no headers, no selection and no focus.
TotalsRow::TotalsRow(QTableView* grid, int frozen, QWidget* parent) : QWidget(parent), grid_(grid) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    table_ = new QTableView(this);
    model_ = new TotalsModel(table_);
    table_->setModel(model_);
    table_->setObjectName(grid->objectName() + QStringLiteral("_totals"));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(false);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    table_->setFixedHeight(table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
    QFont bold = table_->font();
    bold.setBold(true);
    table_->setFont(bold);
    layout->addWidget(table_, 1);
    scrollGap_ = new QWidget(this);
    // The gap starts at zero width; follow sets it once the grid's scroll bar is known.
    scrollGap_->setFixedWidth(0);
    layout->addWidget(scrollGap_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The FrozenColumns is made after the model is set on table_, since it takes the model and
    // selection model in its constructor.
    frozen_ = new FrozenColumns(table_, frozen);

    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TotalsRow::follow);
    // A change in the grid's sideways range means its total column width changed, so the widths
    // are copied again.
    connect(grid->horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, &TotalsRow::follow);
    connect(grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, table_->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    // The row's own range may follow the grid's a moment later; it then takes the grid's position.
    connect(table_->horizontalScrollBar(), &QAbstractSlider::rangeChanged, this,
            [this] { table_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value()); });
    // The grid's resizes, and the showing or hiding of its vertical scroll bar, change the widths
    // or the gap, so both are watched.
    grid->installEventFilter(this);
    grid->verticalScrollBar()->installEventFilter(this);
}

void TotalsRow::setTexts(const QStringList& texts, const QList<bool>& amounts) {
    model_->setTexts(texts, amounts);
    follow();
}

void TotalsRow::follow() {
    // Only the columns both models have are copied, so a totals list that is longer or shorter
    // than the grid indexes nothing past either end.
    const int columns = std::min(model_->columnCount(), grid_->model()->columnCount());
    for (int c = 0; c < columns; ++c) table_->setColumnWidth(c, grid_->columnWidth(c));
    const QScrollBar* bar = grid_->verticalScrollBar();
    // isVisibleTo is relative to the grid, so the gap is right even before the grid's window is
    // shown.
    scrollGap_->setFixedWidth(bar->isVisibleTo(grid_) ? bar->width() : 0);
    table_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value());
    // The overlay is laid out after the widths, since its own width is the sum of the frozen ones.
    frozen_->update();
}

bool TotalsRow::eventFilter(QObject* watched, QEvent* event) {
    // Resizes and shows of either watched object, the grid or its vertical scroll bar, trigger a
    // full follow.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) follow();
    return QWidget::eventFilter(watched, event);
}

}  // namespace bordro::app
