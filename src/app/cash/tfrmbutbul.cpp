/*
 * A dialog that lists budget lines and can return the one the user picks. The constructor builds a
 * combo of economic-code descriptions headed by "TÜMÜ" and a five-column grid, then fills both
 * from the accounting link if MUHIBASEAC can connect it without a message. listLines turns the
 * combo's choice into an optional economic code and replaces the grid's rows with the lines of the
 * working year for KKOD_. In mode 1, choose stores the double-clicked row and accepts; ESCCIKIS
 * and reject clear the choice. Both set mayClose_ before the dialog finishes, and closeEvent
 * refuses every close until one of them has.
 */
#include "app/cash/tfrmbutbul.h"

#include "app/cash/accountinglink.h"
#include "app/shell/asker.h"
#include "app/shell/rowsmodel.h"
#include "data/dataerror.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {

namespace {
// First combo entry. Index 0 means "no economic-code filter" in listLines.
const QString kAll = QStringLiteral("TÜMÜ");
}

TFRMBUTBUL::TFRMBUTBUL(const WindowContext& context, int mode, const QString& KKOD, QWidget* parent)
    : QDialog(parent ? parent : context.parent), context_(context), mode_(mode), KKOD_(KKOD) {
    setObjectName(QStringLiteral("TFRMBUTBUL"));
    setWindowTitle(kCaption);
    // No close box: the window is left by "ESC-Çıkış" or by choosing a line.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);

    codes_ = new QComboBox(this);
    codes_->setObjectName(QStringLiteral("economicCodes"));
    hint_ = new QLabel(QStringLiteral("Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız:"), this);
    // The double-click hint only makes sense in choosing mode, where choose acts.
    hint_->setVisible(mode_ == 1);

    model_ = new RowsModel<data::BudgetLine>(
        {{QStringLiteral("Kurumsal Kod"), CellKind::Text, [](const data::BudgetLine& l) { return QVariant(l.KKOD); }},
         {QStringLiteral("Fonksiyonel"), CellKind::Text, [](const data::BudgetLine& l) { return QVariant(l.FKOD); }},
         {QStringLiteral("F.Tipi"), CellKind::Text, [](const data::BudgetLine& l) { return QVariant(l.FTIP); }},
         {QStringLiteral("Ekonomik Kod"), CellKind::Text, [](const data::BudgetLine& l) { return QVariant(l.EKOD); }},
         {QStringLiteral("Açıklama"), CellKind::Text, [](const data::BudgetLine& l) { return QVariant(l.ACIK); }}},
        this);
    grid_ = makeListView(this, QStringLiteral("budgetLines"));
    grid_->setModel(model_);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 110);
    grid_->setColumnWidth(1, 100);
    grid_->setColumnWidth(2, 60);
    grid_->setColumnWidth(3, 100);
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    exit->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(" Ekonomik Kod"), this));
    top->addWidget(codes_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(hint_);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(760, 480);

    // The lists stay empty when the accounting database cannot be reached.
    const QString year = context_.run.workingYear;
    codes_->addItem(kAll);
    // With reconnect false and quiet true, an existing connection is kept and a failed one shows
    // no message. The combo then holds only "TÜMÜ" and the grid stays empty.
    if (context_.accounting && MUHIBASEAC(context_, this, false, true)) {
        try {
            // A throwing read never assigns, so economicCodes_ stays empty after the error is
            // shown.
            economicCodes_ = data::readEconomicCodes(*context_.accounting, year);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    // Combo index i+1 shows economicCodes_[i].ACIK, but listLines finds the code by matching the
    // description, not by index.
    for (const data::EconomicCode& c : economicCodes_)
        codes_->addItem(c.ACIK);
    codes_->setCurrentIndex(0);
    // The first list is unfiltered because index 0 ("TÜMÜ") was just selected.
    listLines();

    // activated fires only on a user choice, so setCurrentIndex above does not list twice.
    connect(codes_, &QComboBox::activated, this, [this] { listLines(); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(exit, &QPushButton::clicked, this, &TFRMBUTBUL::ESCCIKIS);
}

TFRMBUTBUL::~TFRMBUTBUL() = default;

const std::vector<data::BudgetLine>& TFRMBUTBUL::lines() const { return model_->rows(); }

void TFRMBUTBUL::listLines() {
    // Stays empty for "TÜMÜ", which readBudgetLines receives as "no economic-code filter".
    std::optional<QString> ekod;
    const QString description = codes_->currentText();
    if (codes_->currentIndex() > 0) {
        // Two codes may share a description: the first one read is taken.
        for (const data::EconomicCode& c : economicCodes_)
            if (c.ACIK == description) {
                ekod = c.EKOD;
                break;
            }
    }
    std::vector<data::BudgetLine> lines;
    // No connection attempt is made here. Without a connected link the grid is emptied rather than
    // kept.
    if (context_.accounting && context_.accounting->isConnected()) {
        try {
            lines = data::readBudgetLines(*context_.accounting, context_.run.workingYear, KKOD_, ekod);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    // Rows are replaced as a whole, and the first row is selected only when there is one.
    model_->setRows(std::move(lines));
    if (model_->rowCount() > 0)
        selectRow(grid_, 0);
}

void TFRMBUTBUL::choose(int row) {
    // A double-click in list-only mode (0) or on a row outside the model is ignored.
    if (mode_ != 1 || row < 0 || row >= model_->rowCount())
        return;
    chosen_ = model_->row(row);
    // Must be set before accept so closeEvent does not refuse the close.
    mayClose_ = true;
    accept();
}

void TFRMBUTBUL::ESCCIKIS() {
    // Clears the choice, so chosen() reports nothing after leaving this way.
    chosen_.reset();
    mayClose_ = true;
    QDialog::reject();
}

// Esc reaches reject, so it behaves exactly like the "ESC-Çıkış" button.
void TFRMBUTBUL::reject() { ESCCIKIS(); }

// Close requests from the window frame are ignored until choose or ESCCIKIS has set mayClose_.
void TFRMBUTBUL::closeEvent(QCloseEvent* event) {
    if (mayClose_)
        event->accept();
    else
        event->ignore();
}

}  // namespace bordro::app
