// A small banded page engine shared by every printed document.
//
// A report is a page set-up (A4, orientation, margins in millimetres) and bands: a page header
// on every page, one detail band per record, optional group header and footer bands around the
// records of a group, a summary band after the last record and a page footer on every page.
// Band geometry is in millimetres from the band's top-left corner. A band is bound to at most
// one row: its cells that name a field print that row's value in the cell's format.
//
// The same painting routine draws the pages on a PDF writer and on a printer (print dialog and
// preview), so what is previewed is what is saved and printed.
#pragma once

#include "reports/row.h"

#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace bordro::reports {

// A document could not be written (file not writable, painter refused the device).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// How a cell prints its value.
enum class Format {
    Text,      // as it is
    Amount,    // "#,0.00" Turkish: 1.234,56; an empty value prints 0,00
    Count,     // "#": a whole number, zero prints as an empty cell
    Integer,   // a whole number, zero prints "0"
    General,   // a number with as many decimals as it has (0,15; 1,2345)
};

// The text of `value` in `format`.
QString formatValue(const QVariant& value, Format format);

struct Cell {
    QRectF box;                 // mm within the band
    QString text;               // the fixed text, when no field is named
    QString field;              // the bound row's field printed here
    Format format = Format::Text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double points = 7;
    bool bold = false;
    bool frame = false;         // a thin rectangle around the cell
    bool condensed = false;     // the narrower cut of the font, for columns of large amounts
};

struct Band {
    double height = 0;                       // mm
    std::vector<Cell> cells;
    std::vector<QLineF> lines;               // mm within the band
    const Row* row = nullptr;                // the row the field cells print
    // Free drawing on the same page (character-grid printing, pictures): called with the painter
    // translated to the band's top-left corner and the number of device pixels per millimetre.
    std::function<void(QPainter&, double pixelsPerMm)> paint;

    // Helpers that add a cell and return it for further settings.
    Cell& label(QRectF box, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    Cell& field(QRectF box, const QString& field, Format format,
                Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
    void line(double x1, double y1, double x2, double y2) { lines.emplace_back(x1, y1, x2, y2); }
};

struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;  // left, top, right, bottom

    QPageLayout layout() const;
    // The printable width and height in mm.
    double width() const;
    double height() const;
};

// A document the engine lays out. Bands are asked for when they are painted, so a report over
// ten thousand records never holds ten thousand bands.
class Report {
public:
    virtual ~Report() = default;
    virtual PageSetup pageSetup() const = 0;
    virtual QString title() const { return {}; }

    virtual Band pageHeader(int /*page*/) const { return {}; }
    virtual Band pageFooter(int /*page*/, int /*pageCount*/) const { return {}; }
    virtual qsizetype detailCount() const = 0;
    virtual Band detail(qsizetype index) const = 0;
    // The height of detail `index` without building it (the layout pass asks for every record).
    virtual double detailHeight(qsizetype index) const { return detail(index).height; }
    // A group header before / footer after record `index`, when a group begins / ends there.
    virtual std::optional<Band> groupHeader(qsizetype /*index*/) const { return std::nullopt; }
    virtual std::optional<Band> groupFooter(qsizetype /*index*/) const { return std::nullopt; }
    virtual std::optional<Band> summary() const { return std::nullopt; }
    // Bands per page at most (0: as many as fit). The detailed sheet prints two people a page.
    virtual int detailsPerPage() const { return 0; }
    // Whether every group header starts a new page (a group that is signed on its own).
    virtual bool groupStartsPage() const { return false; }
};

// One band placed on a page.
struct Placement {
    enum Kind { GroupHeader, Detail, GroupFooter, Summary } kind;
    qsizetype index;
    double top;  // mm below the page header
};

// The pages of a report: which bands go on which page. Bands that do not fit the rest of a page
// start the next one; a band taller than a whole page gets a page of its own.
std::vector<std::vector<Placement>> layoutPages(const Report& report);

// Paints every page on `painter`, whose device is a printer or a PDF writer already set to the
// report's page layout. `newPage` turns the device's page.
void paintReport(const Report& report, QPainter& painter, const std::function<bool()>& newPage);

// Writes the report to a PDF file. Throws ReportError.
void writePdf(const Report& report, const QString& file);

// Paints the report on a printer (the preview's and the print dialog's printer).
void printReport(const Report& report, QPrinter& printer);

// Character-grid printing on the pages of a report: the cell is as wide as the letter "X" and as
// high as a line of the painter's current font, numbered from 0 at the top left.
QSizeF characterCell(const QPainter& painter);
// Prints `text` with its top-left corner at the top-left corner of cell (column, row).
void HUCREYAZ(QPainter& painter, int column, int row, const QString& text);
// Double rules in character cells. Style 2: the rule runs through the middle of the row, from
// the middle of `column` for `length` cells; vertical double lines run down two rows from it
// (edges 1 left, 2 right, 3 both). Style 0: the rule lies just above the row and the vertical
// lines run one row down (edges 3: single lines at both ends). Lines are one device pixel wide.
void CIZGICIZ(QPainter& painter, int column, int row, int length, int style, int edges);

}  // namespace bordro::reports
