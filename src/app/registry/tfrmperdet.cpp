/*
 * Lists the personnel details of one unit or of all units in a read-only grid and exports them to
 * a workbook. The constructor builds the unit chooser, a grid over RowsModel<Line> whose column
 * kinds are fixed once from a probe row, and the path field with its buttons, then lists the
 * starting unit. LISTELE is the refresh path: it finds the latest payroll month for the chosen
 * unit, reads rows_, turns each row into a Line of display cells and replaces the model rows.
 * AKTAR writes rows_ and the period of the last listing, so an export follows what the grid shows.
 */
#include "app/registry/tfrmperdet.h"

#include "app/registry/common.h"
#include "app/registry/detailexport.h"
#include "app/shell/asker.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "exports/outputfile.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// A heading of the list broken at spaces into at most three lines, each of about 14 characters
// or as few more as it takes, so that the long headings ("VEKALET SOSYAL DENGE FARK (TUTAR)")
// stand whole in narrow columns.
QString headerLines(const QString& heading) {
    // simplified() collapses runs of whitespace, so the split yields only real words.
    const QStringList words = heading.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    // Width grows by one until greedy packing gives at most three lines. For "VEKALET SOSYAL DENGE
    // FARK (TUTAR)" at width 14: "VEKALET SOSYAL" is exactly 14 and fits. "DENGE FARK" is 10, and
    // adding " (TUTAR)" would make 18, so "(TUTAR)" starts the third line and the loop stops at
    // 14. A word longer than the width gets a line of its own. The loop ends once the width
    // reaches the whole heading's length.
    for (int width = 14;; ++width) {
        lines.clear();
        for (const QString& word : words) {
            if (!lines.isEmpty() && lines.last().size() + 1 + word.size() <= width) lines.last() += QLatin1Char(' ') + word;
            else lines << word;
        }
        if (lines.size() <= 3) break;
    }
    return lines.join(QLatin1Char('\n'));
}

// A cell's value in the grid: texts and whole numbers as text, amounts and dates as values for
// the model's cell texts.
QVariant gridValue(const registry::DetailCell& cell) {
    // The Empty kind falls through to an invalid QVariant.
    switch (cell.kind) {
    case registry::DetailCell::Kind::Text: return cell.text;
    case registry::DetailCell::Kind::Whole: return QString::number(cell.whole);
    case registry::DetailCell::Kind::Amount: return QVariant::fromValue(cell.amount);
    case registry::DetailCell::Kind::Date: return cell.date;
    case registry::DetailCell::Kind::Empty: break;
    }
    return {};
}

}  // namespace

// One listed person with the cells of the list, made once per listing.
struct TFRMPERDET::Line {
    // Cells are indexed by column position in the order of detailHeadings. The getter for column c
    // reads cells[c].
    std::vector<registry::DetailCell> cells;
};

TFRMPERDET::TFRMPERDET(const WindowContext& context, int BKOD, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("TFRMPERDET"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Birim"), this));
    units_ = new QComboBox(this);
    // Item data 0 stands for all units. chosenUnit returns it, and it is passed as the unit to
    // latestPayrollMonth and readPersonnelDetails.
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    // The regular units of this program that are not closed, by name.
    for (const data::UnitCode& unit : context_.session->codeLists().units())
        if (unit.MTUR == QLatin1String("N") && unit.open()) units_->addItem(unit.BIRIM, unit.BKOD);
    top->addWidget(units_, 1);
    top->addWidget(new QLabel(QStringLiteral("Maaş Dönemi"), this));
    period_ = new QLabel(this);
    period_->setMinimumWidth(80);
    period_->setFrameShape(QFrame::StyledPanel);
    top->addWidget(period_);
    count_ = new QLabel(this);
    top->addWidget(count_);
    layout->addLayout(top);

    // The cells of every column are of one kind: amounts and the date are shown by the model.
    std::vector<GridColumn<Line>> columns;
    // Column kinds come from this probe rather than from real rows, so they stay fixed even when a
    // listing is empty. A column whose probe cell is Empty becomes a Text column.
    data::PersonnelDetailRow probe;
    probe.KGT = QDate(2000, 1, 1);  // a row whose date column holds a date
    const std::vector<registry::DetailCell> sample = registry::detailCells(probe, {});
    // The probe must yield at least as many cells as detailHeadings has entries, because the same
    // index c is used on both.
    for (int c = 0; c < static_cast<int>(registry::detailHeadings().size()); ++c) {
        const registry::DetailCell::Kind kind = sample[static_cast<size_t>(c)].kind;
        const CellKind cellKind = kind == registry::DetailCell::Kind::Amount  ? CellKind::Amount
                                  : kind == registry::DetailCell::Kind::Whole ? CellKind::Number
                                  : kind == registry::DetailCell::Kind::Date  ? CellKind::Date
                                                                              : CellKind::Text;
        // c is captured by value, so each column's getter reads its own cell.
        columns.push_back({headerLines(registry::detailHeadings()[c]), cellKind,
                           [c](const Line& line) { return gridValue(line.cells[static_cast<size_t>(c)]); }});
    }
    model_ = new RowsModel<Line>(std::move(columns), this);
    model_->setNumberHeadersAligned(false);  // the headings are centred
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Dosya Yolu"), this));
    // The default file name sits in the user's home folder; the field stays editable.
    path_ = new QLineEdit(QDir(QDir::homePath()).filePath(QStringLiteral("PER.xlsx")), this);
    bottom->addWidget(path_, 1);
    auto* export_ = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    export_->setObjectName(QStringLiteral("AKTAR"));
    auto* close = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    // With autoDefault off, pressing Enter in the path field presses neither the export button nor
    // the close button.
    for (QPushButton* b : {export_, close}) b->setAutoDefault(false);
    bottom->addWidget(export_);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(export_, &QPushButton::clicked, this, &TFRMPERDET::AKTAR);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // A code that is not offered, such as a closed unit, gives -1 from findData and falls back to
    // index 0, "TÜMÜ".
    const int start = units_->findData(BKOD);
    units_->setCurrentIndex(start < 0 ? 0 : start);
    // The signal is connected after the start index is set, so that first selection neither calls
    // the callback nor lists. The LISTELE at the end of the constructor does the first listing.
    connect(units_, &QComboBox::currentIndexChanged, this, [this] {
        // The callback runs before listing, so it learns of the choice even when the listing then
        // fails.
        if (unitChosen_) unitChosen_(chosenUnit());
        // A DataError from a later change is shown here, because a signal handler has no caller to
        // throw to. The first listing at the end of the constructor throws to the constructor's
        // caller instead.
        try {
            LISTELE();
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    });
    LISTELE();
}

int TFRMPERDET::chosenUnit() const { return units_->currentData().toInt(); }

// Listing happens through the currentIndexChanged connection. Choosing the unit that is already
// current returns true and does not relist.
bool TFRMPERDET::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    if (index == units_->currentIndex()) return true;
    units_->setCurrentIndex(index);
    return true;
}

QString TFRMPERDET::periodText() const {
    // A month_ outside 1..12, such as the initial 0, gives an empty period text.
    if (month_ < 1 || month_ > 12) return {};
    const std::string_view name = monthName(month_);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void TFRMPERDET::LISTELE() {
    const int unit = chosenUnit();
    // The month is found for this unit and working year, and the rows are read for that month. The
    // period label, the count and every cell follow from these two reads.
    month_ = data::latestPayrollMonth(*context_.session, context_.run.workingYear, unit);
    rows_ = data::readPersonnelDetails(*context_.session, context_.run.workingYear, month_, unit);
    period_->setText(periodText());
    count_->setText(QString::number(rows_.size()) + QStringLiteral(" Kişi"));
    std::vector<Line> lines;
    lines.reserve(rows_.size());
    // Each row's cells receive the period text derived from the month_ just read.
    for (const data::PersonnelDetailRow& row : rows_) lines.push_back({registry::detailCells(row, periodText())});
    model_->setRows(std::move(lines));
    // Every column as wide as its heading and its widest cell.
    grid_->resizeColumnsToContents();
}

bool TFRMPERDET::AKTAR() {
    // The path is trimmed. An empty path is refused and focus returns to the field, so no file is
    // attempted.
    const QString path = path_->text().trimmed();
    if (path.isEmpty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Dosya Yolu giriniz."));
        path_->setFocus();
        return false;
    }
    // Only OutputFileError is caught and reported here; any other exception leaves AKTAR.
    try {
        registry::writeDetailWorkbook(path, rows_, periodText());
    } catch (const exports::OutputFileError& e) {
        context_.asker->error(this, kFailed, QString::fromStdString(e.what()));
        return false;
    }
    context_.asker->inform(this, kDone);
    return true;
}

}  // namespace bordro::app
