/*
 * Turns a Report's bands into pages. layoutPages decides which band goes on which page and at what
 * height, paintReport walks that plan and draws each band with BandPainter, and writePdf and
 * printReport supply the painting device. All band geometry is in millimetres and is scaled to
 * device pixels only when drawn, so a report lays out the same on a printer and in a 600 dpi PDF.
 * formatValue renders a row's values for field cells, while HUCREYAZ and CIZGICIZ place text and
 * lines on a grid of character cells instead.
 */
#include "reports/report.h"

#include "core/amount_format.h"
#include "core/file_write.h"
#include "data/amounts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bordro::reports {
namespace {

// The one font family of the printed documents; it carries every Turkish letter.
const QString kFontFamily = QStringLiteral("DejaVu Sans");
// Lower bound for text shrunk to fit its cell.
constexpr double kSmallestPoints = 3.0;

// Device pixels per millimetre; at 600 dpi this is 600 / 25.4 ≈ 23.6.
double pixelsPerMmOf(const QPainter& painter) { return painter.device()->logicalDpiX() / 25.4; }

QRectF toPixels(const QRectF& mm, double scale) {
    return QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale);
}

// Draws one band with its top-left corner `topMm` below the printable area's top.
class BandPainter {
public:
    explicit BandPainter(QPainter& painter) : painter_(painter), scale_(pixelsPerMmOf(painter)) {}

    // Each band is drawn in its own saved painter state, shifted down by its top. Lines are drawn
    // first, then cells, then the band's own paint callback, which gets the painter and scale in
    // another saved state so its changes do not leak.
    void draw(const Band& band, double topMm) {
        painter_.save();
        painter_.translate(0, topMm * scale_);
        // A 0.15 mm pen, but never thinner than one device pixel.
        painter_.setPen(QPen(Qt::black, std::max(1.0, 0.15 * scale_)));
        for (const QLineF& l : band.lines)
            painter_.drawLine(QLineF(l.x1() * scale_, l.y1() * scale_, l.x2() * scale_, l.y2() * scale_));
        for (const Cell& cell : band.cells) drawCell(cell, band.row);
        if (band.paint) {
            painter_.save();
            band.paint(painter_, scale_);
            painter_.restore();
        }
        painter_.restore();
    }

private:
    void drawCell(const Cell& cell, const Row* row) {
        const QRectF box = toPixels(cell.box, scale_);
        // The frame is drawn even when the cell turns out to have no text.
        if (cell.frame) painter_.drawRect(box);
        // Fixed-text cells print their text and field cells are formatted from the band's row; a
        // field cell with no row prints nothing.
        const QString text = cell.field.isEmpty() ? cell.text
                             : row              ? formatValue(row->value(cell.field), cell.format)
                                                : QString();
        if (text.isEmpty()) return;
        QFont font(kFontFamily);
        font.setPointSizeF(cell.points);
        font.setBold(cell.bold);
        if (cell.condensed) font.setStretch(QFont::SemiCondensed);
        // No ligatures: "Terfi" must read back as typed, not with the single glyph "ﬁ".
        font.setStyleStrategy(QFont::PreferNoShaping);
        // A text wider than its cell is set smaller rather than run into its neighbour.
        const double room = box.width() - 0.6 * scale_;
        const double width = QFontMetricsF(font, painter_.device()).horizontalAdvance(text);
        // Room is the cell less 0.3 mm padding on each side. A 9 pt text measuring 100 px in 80 px
        // of room is set at 9 × 80 / 100 = 7.2 pt, and never below 3 pt.
        if (width > room && room > 0)
            font.setPointSizeF(std::max(kSmallestPoints, cell.points * room / width));
        painter_.setFont(font);
        const QRectF inner = box.adjusted(0.3 * scale_, 0, -0.3 * scale_, 0);
        // TextDontClip lets a text that is still too wide at the 3 pt floor run past its box
        // instead of being cut.
        painter_.drawText(inner, int(cell.align) | Qt::TextDontClip | Qt::TextSingleLine, text);
    }

    QPainter& painter_;
    double scale_;
};

// Six decimals in Turkish notation with a comma as decimal separator: 1.5 gives "1,500000" and
// then "1,5", and 2 gives "2".
QString generalNumber(double value) {
    QString text = QLocale(QLocale::Turkish).toString(value, 'f', 6);
    // Trailing zero decimals are dropped, and the comma with them.
    if (text.contains(',')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith(',')) text.chop(1);
    }
    // A tiny negative such as -0.0000001 becomes "-0,000000", trims to "-0", and is printed as
    // plain 0.
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

}  // namespace

QString formatValue(const QVariant& value, Format format) {
    switch (format) {
    case Format::Text:
        return value.toString().trimmed();
    case Format::Amount:
        return QString::fromStdString(formatAmount(data::amountFromDouble(value)));
    case Format::Count: {
        // Counts round to the nearest whole number (2.5 gives 3) and print nothing for zero, so
        // empty count columns stay blank.
        const long long n = std::llround(value.toDouble());
        return n == 0 ? QString() : QString::number(n);
    }
    case Format::Integer:
        // Unlike Count, Integer prints zero as "0".
        return QString::number(std::llround(value.toDouble()));
    case Format::General:
        return generalNumber(value.toDouble());
    }
    return {};
}

// Both builders append a new cell and return the stored one, so the caller can set its size,
// weight and other flags right away.
Cell& Band::label(QRectF box, const QString& text, Qt::Alignment align) {
    Cell cell;
    cell.box = box;
    cell.text = text;
    cell.align = align;
    cells.push_back(cell);
    return cells.back();
}

Cell& Band::field(QRectF box, const QString& name, Format format, Qt::Alignment align) {
    Cell cell;
    cell.box = box;
    cell.field = name;
    cell.format = format;
    cell.align = align;
    cells.push_back(cell);
    return cells.back();
}

QPageLayout PageSetup::layout() const {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, marginsMm, QPageLayout::Millimeter);
}

// Printable size in millimetres: portrait A4 with margins 10, 8, 10, 8 gives 210 − 20 = 190 wide
// and 297 − 16 = 281 high.
double PageSetup::width() const {
    const double full = orientation == QPageLayout::Landscape ? 297.0 : 210.0;
    return full - marginsMm.left() - marginsMm.right();
}

double PageSetup::height() const {
    const double full = orientation == QPageLayout::Landscape ? 210.0 : 297.0;
    return full - marginsMm.top() - marginsMm.bottom();
}

// Fills pages top to bottom in band order: for each detail its group header, the detail and its
// group footer, and after all details the summary. Each Placement records its top relative to the
// bottom of the page header.
std::vector<std::vector<Placement>> layoutPages(const Report& report) {
    const PageSetup setup = report.pageSetup();
    std::vector<std::vector<Placement>> pages;
    double room = 0;      // height left on the current page
    double used = 0;      // height used below the page header
    int detailsOnPage = 0;
    const int perPage = report.detailsPerPage();

    auto startPage = [&] {
        const int page = int(pages.size()) + 1;
        pages.emplace_back();
        // The footer height is asked for with a page count of 0, since the count is only known
        // once layout ends; paintReport asks again with the real count.
        room = setup.height() - report.pageHeader(page).height - report.pageFooter(page, 0).height;
        used = 0;
        detailsOnPage = 0;
    };
    auto place = [&](Placement::Kind kind, qsizetype index, double height) {
        // A detailsPerPage of zero or less sets no limit on details per page.
        const bool full = kind == Placement::Detail && perPage > 0 && detailsOnPage >= perPage;
        // A band that does not fit opens a new page unless the current page is still empty; then
        // it is placed anyway, so a band taller than a page gets a page of its own. With no header
        // or footer, two 111.2 mm slips on a 281 mm page leave 58.6 mm, so the third starts page
        // two.
        if (pages.empty() || ((height > room || full) && !pages.back().empty())) startPage();
        pages.back().push_back({kind, index, used});
        used += height;
        room -= height;
        if (kind == Placement::Detail) ++detailsOnPage;
    };

    startPage();
    const qsizetype count = report.detailCount();
    for (qsizetype i = 0; i < count; ++i) {
        if (auto header = report.groupHeader(i)) {
            // A group that starts a page opens one only when the current page already holds
            // something.
            if (report.groupStartsPage() && !pages.back().empty()) startPage();
            place(Placement::GroupHeader, i, header->height);
        }
        place(Placement::Detail, i, report.detailHeight(i));
        if (auto footer = report.groupFooter(i)) place(Placement::GroupFooter, i, footer->height);
    }
    // The summary has no detail index, so 0 is stored for it.
    if (auto summary = report.summary()) place(Placement::Summary, 0, summary->height);
    return pages;
}

void paintReport(const Report& report, QPainter& painter, const std::function<bool()>& newPage) {
    const PageSetup setup = report.pageSetup();
    // The whole plan is made first, so the page count is known for every footer.
    const auto pages = layoutPages(report);
    const int pageCount = int(pages.size());
    BandPainter bands(painter);
    for (int p = 0; p < pageCount; ++p) {
        // Each page after the first needs a new page from the device; a refused one stops painting
        // with an error.
        if (p > 0 && !newPage()) throw ReportError(QStringLiteral("Yeni sayfa açılamadı."));
        const int page = p + 1;
        const Band header = report.pageHeader(page);
        bands.draw(header, 0);
        for (const Placement& item : pages[std::size_t(p)]) {
            // Placement tops are measured below the page header, so the header's height is added
            // back.
            const double top = header.height + item.top;
            switch (item.kind) {
            case Placement::GroupHeader:
                bands.draw(*report.groupHeader(item.index), top);
                break;
            case Placement::Detail:
                bands.draw(report.detail(item.index), top);
                break;
            case Placement::GroupFooter:
                bands.draw(*report.groupFooter(item.index), top);
                break;
            case Placement::Summary:
                bands.draw(*report.summary(), top);
                break;
            }
        }
        const Band footer = report.pageFooter(page, pageCount);
        // The footer sits at the bottom of the printable area whatever the page holds.
        bands.draw(footer, setup.height() - footer.height);
    }
}

void writePdf(const Report& report, const QString& file) {
    const std::filesystem::path target(file.toStdU16String());
    try {
        // Refused before the pages are drawn, not after.
        requireRegularTarget(target);
    } catch (const FileWriteError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
    // The document is made in memory and written to the disk in one checked step, so a failure
    // (a full disk) never leaves a cut PDF at the target nor loses an earlier one there.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        // Scoped so the painter and writer are done with the buffer before its bytes are read
        // below.
        QPdfWriter writer(&document);
        // At 600 dpi, BandPainter's scale here is about 23.6 pixels per millimetre.
        writer.setResolution(600);
        writer.setPageLayout(report.pageSetup().layout());
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("Bordro"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(file));
        paintReport(report, painter, [&writer] { return writer.newPage(); });
        if (!painter.end()) throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(file));
    }
    const QByteArray& bytes = document.data();
    try {
        // The pages name persons and their pay: readable by the owner only.
        writeFileWhole(target, std::string_view(bytes.constData(), std::size_t(bytes.size())), FileAccess::OwnerOnly);
    } catch (const FileWriteError& e) {
        // Errors with no system code carry their own message; the others get the file name and the
        // system's reason.
        if (e.systemError() == 0) throw ReportError(QString::fromUtf8(e.what()));
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)")
                              .arg(file, QString::fromStdString(fileErrorReason(e.systemError()))));
    }
}

void printReport(const Report& report, QPrinter& printer) {
    printer.setPageLayout(report.pageSetup().layout());
    printer.setDocName(report.title());
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(QStringLiteral("Yazıcıya yazılamadı."));
    paintReport(report, painter, [&printer] { return printer.newPage(); });
    painter.end();
}

// One character cell of the painter's current font: the width of "X" and the line height. HUCREYAZ
// and CIZGICIZ place by this grid, so their positions follow whatever font is set before the call.
QSizeF characterCell(const QPainter& painter) {
    const QFontMetrics metrics(painter.font(), painter.device());
    return QSizeF(metrics.horizontalAdvance(QLatin1Char('X')), metrics.height());
}

void HUCREYAZ(QPainter& painter, int column, int row, const QString& text) {
    const QSizeF cell = characterCell(painter);
    const QPointF topLeft(column * cell.width(), row * cell.height());
    // The huge rectangle with no clipping only anchors the text at the cell's top-left corner.
    painter.drawText(QRectF(topLeft, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Draws a doubled horizontal line, two pixel rows, from the middle of the cell at column to length
// cells further, with optional vertical edges. Style 2 puts the line mid-row with edges two rows
// deep, style 0 just above the row's top with edges one row deep, and any other style draws
// nothing. Edges 1 is the left, 2 the right and 3 both.
void CIZGICIZ(QPainter& painter, int column, int row, int length, int style, int edges) {
    const QSizeF cellSize = characterCell(painter);
    const int w = int(cellSize.width());
    const int h = int(cellSize.height());
    painter.save();
    // Antialiasing off and a 1-pixel pen make each doubled line two crisp pixel rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(painter.pen().color(), 1));
    auto hline = [&](int x1, int x2, int y) {
        // A zero or negative length draws no horizontal line.
        if (x2 > x1) painter.drawLine(QLine(x1, y, x2, y));
    };
    auto vline = [&](int x, int y1, int y2) { painter.drawLine(QLine(x, y1, x, y2)); };
    // With 10 × 20 px cells, column 2, row 3 and length 5 give x from 25 to 75, and style 2 draws
    // at y = 70 and 71.
    const int x = column * w + w / 2;
    const int x2 = x + length * w;
    if (style == 2) {
        const int y = row * h + h / 2;
        hline(x, x2, y);
        hline(x, x2, y + 1);
        if (edges == 1 || edges == 3) { vline(x, y, y + 2 * h); vline(x + 1, y, y + 2 * h); }
        if (edges == 2 || edges == 3) { vline(x2, y, y + 2 * h); vline(x2 + 1, y, y + 2 * h); }
    } else if (style == 0) {
        const int y = row * h;
        hline(x, x2, y - 2);
        hline(x, x2, y - 1);
        if (edges == 1) { vline(x, y - 1, y + h); vline(x + 1, y - 1, y + h); }
        if (edges == 2) { vline(x2, y - 1, y + h); vline(x2 + 1, y - 1, y + h); }
        if (edges == 3) { vline(x, y - 1, y + h); vline(x2 + 1, y - 1, y + h); }
    }
    painter.restore();
}

}  // namespace bordro::reports
