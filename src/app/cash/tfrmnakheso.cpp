/*
 * A dialog that builds a formula by picking names. The constructor lays payroll::cashFormulaNames
 * out row by row in kColumns cells, pads the last row with empty strings, and shows them in a
 * read-only table without headers. A double-click calls addName, which appends the picked name to
 * the text in the "HESAP" line edit. "Kayıt" and "İptal" only accept or reject; the caller reads
 * formula() afterwards.
 */
#include "app/cash/tfrmnakheso.h"

#include "app/shell/rowsmodel.h"
#include "payroll/cashformula.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace bordro::app {

// One line of the six-column name list.
struct FormulaNameRow {
    // Cells past the end of the name list stay empty strings, which addName ignores.
    std::array<QString, TFRMNAKHESO::kColumns> names;
};

TFRMNAKHESO::TFRMNAKHESO(const QString& formula, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFRMNAKHESO"));
    setWindowTitle(kCaption);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);

    formula_ = new QLineEdit(formula, this);
    formula_->setObjectName(QStringLiteral("HESAP"));

    std::vector<GridColumn<FormulaNameRow>> columns;
    // Headers are hidden, so the columns have no titles. Each lambda captures its own column index
    // c.
    for (int c = 0; c < kColumns; ++c)
        columns.push_back({QString(), CellKind::Text,
                           [c](const FormulaNameRow& r) { return QVariant(r.names[std::size_t(c)]); }});
    std::vector<FormulaNameRow> rows;
    const auto& all = payroll::cashFormulaNames();
    // Worked example: with 14 names and kColumns 6, new rows start at i = 0, 6 and 12. Names 12
    // and 13 fill cells 0 and 1 of the third row, and cells 2 to 5 stay empty.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i % kColumns == 0)
            rows.emplace_back();
        // Each name is read as Latin-1 bytes with an explicit length, so no terminating zero is
        // needed.
        rows.back().names[i % kColumns] = QString::fromLatin1(all[i].data(), qsizetype(all[i].size()));
    }
    model_ = new RowsModel<FormulaNameRow>(std::move(columns), this);
    model_->setRows(std::move(rows));
    names_ = new QTableView(this);
    names_->setObjectName(QStringLiteral("names"));
    names_->setModel(model_);
    // Without editing, a double-click picks a name instead of opening a cell editor.
    names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_->setSelectionMode(QAbstractItemView::SingleSelection);
    names_->horizontalHeader()->setVisible(false);
    names_->verticalHeader()->setVisible(false);
    names_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    names_->setToolTip(QStringLiteral("Seçmek İçin Çift Tıklayınız"));

    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    save_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("HESAP"), this));
    top->addWidget(formula_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(names_, 1);
    layout->addLayout(buttons);
    resize(680, 420);

    connect(names_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { addName(index.row(), index.column()); });
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TFRMNAKHESO::~TFRMNAKHESO() = default;

QString TFRMNAKHESO::formula() const { return formula_->text(); }

void TFRMNAKHESO::addName(int row, int column) {
    // Ignores indexes outside the grid, for example from a direct call.
    if (row < 0 || row >= model_->rowCount() || column < 0 || column >= kColumns)
        return;
    const QString name = model_->row(row).names[std::size_t(column)];
    // The padded empty cells of the last row add nothing.
    if (name.isEmpty())
        return;
    const QString current = formula_->text();
    // Example: text "MAAS" and a pick "SGK" give "MAAS+SGK". With an empty box the pick alone
    // becomes the formula.
    formula_->setText(current.isEmpty() ? name : current + u'+' + name);
}

}  // namespace bordro::app
