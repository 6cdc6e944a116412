// The page engine: value formats, where bands fall on pages, page numbers, the same pages on a
// PDF writer and on a printer, and character-grid drawing.
#include "fixture.h"

#include "reports/preview.h"
#include "reports/report.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

namespace bordro::reports {
namespace {

using bordro::testing::pdfText;

TEST(Formats, ValuesPrintAsTheSheetsWantThem) {
    struct Case {
        QVariant value;
        Format format;
        const char* text;
    };
    // Trailing zeros are dropped in General: 20.0 prints "20" while 0.15 keeps its digits. In the
    // Amount cases, 1234567.005 rounds up to ",01" and an empty QVariant prints "0,00". In the
    // Count cases, zero prints as an empty string, while Integer prints "0".
    const Case cases[] = {
        {1234.56, Format::Amount, "1.234,56"},     {QVariant(), Format::Amount, "0,00"},
        {-0.5, Format::Amount, "-0,50"},           {1234567.005, Format::Amount, "1.234.567,01"},
        {0, Format::Count, ""},                    {2, Format::Count, "2"},
        {0, Format::Integer, "0"},                 {1100, Format::Integer, "1100"},
        {0.15, Format::General, "0,15"},           {0.354507, Format::General, "0,354507"},
        {20.0, Format::General, "20"},             {QString(" Ayşe "), Format::Text, "Ayşe"},
    };
    // The streamed text names the failing case, since one loop covers every row of the table.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), QString::fromUtf8(c.text)) << c.text;
}

// A report of fixed band heights; details bound to rows of one amount each.
class TestReport : public Report {
public:
    // Row i holds TUTAR = 1000.25 + i, so detail 0 shows 1.000,25 and detail 3 shows 1.003,25. The
    // Output tests look for these values.
    TestReport(int details, double detailHeight, int perPage = 0) : height_(detailHeight), perPage_(perPage) {
        for (int i = 0; i < details; ++i) {
            Row row;
            row.set("TUTAR", 1000.0 + i + 0.25);
            rows_.push_back(row);
        }
    }
    // With 10 mm margins the test comments count 277 mm of page height. The 20 mm header and 10 mm
    // footer leave 247 mm for bands.
    PageSetup pageSetup() const override { return {QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)}; }
    Band pageHeader(int page) const override {
        Band b;
        b.height = 20;
        // The page number in the header lets the output tests tell each printed page apart.
        b.label(QRectF(0, 0, 100, 8), QStringLiteral("ÜST BİLGİ %1").arg(page));
        return b;
    }
    Band pageFooter(int page, int count) const override {
        Band b;
        b.height = 10;
        // The label puts the page number next to the page count. This works only if the engine
        // knows the total before it paints any footer.
        b.label(QRectF(0, 0, 190, 8), QStringLiteral("Sayfa %1 / %2").arg(page).arg(count), Qt::AlignRight);
        return b;
    }
    qsizetype detailCount() const override { return qsizetype(rows_.size()); }
    Band detail(qsizetype i) const override {
        Band b;
        b.height = height_;
        // The band points into rows_, so rows_ must not grow while the bands built here are still
        // in use.
        b.row = &rows_[std::size_t(i)];
        b.label(QRectF(0, 0, 40, 6), QStringLiteral("Kişi %1").arg(i + 1));
        b.field(QRectF(40, 0, 40, 6), "TUTAR", Format::Amount);
        b.field(QRectF(80, 0, 40, 6), "YOK", Format::Amount);  // a field the row has not
        // Only detail 0 paints grid content, so the PDF test expects that text exactly once, on
        // the first page.
        if (i == 0)  // character-grid printing on the same page
            b.paint = [](QPainter& painter, double) {
                painter.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
                HUCREYAZ(painter, 70, 0, QStringLiteral("HÜCREDEKİ YAZI"));
                CIZGICIZ(painter, 70, 1, 14, 2, 3);
            };
        return b;
    }
    std::optional<Band> groupFooter(qsizetype i) const override {
        // A footer follows every groupEvery_-th detail, and zero turns groups off. With
        // groupEvery_ = 5, footers come after details 4 and 9 and are numbered 1 and 2.
        if (groupEvery_ == 0 || (i + 1) % groupEvery_ != 0) return std::nullopt;
        Band b;
        b.height = 20;
        b.label(QRectF(0, 0, 100, 6), QStringLiteral("GRUP TOPLAMI %1").arg((i + 1) / groupEvery_));
        return b;
    }
    // A summary is always returned, so even an empty report yields one page holding only S.
    std::optional<Band> summary() const override {
        Band b;
        b.height = summaryHeight_;
        b.label(QRectF(0, 0, 100, 6), QStringLiteral("GENEL TOPLAM"));
        return b;
    }
    int detailsPerPage() const override { return perPage_; }

    // These public knobs let each layout case change the group size and summary height after
    // construction.
    int groupEvery_ = 0;
    double summaryHeight_ = 100;

private:
    std::vector<Row> rows_;
    double height_;
    int perPage_;
};

// Each page as a text "D0 D1 G4 S" of its bands.
std::vector<std::string> describe(const Report& report) {
    // Summary bands print without an index. Any kind other than Detail, GroupFooter or GroupHeader
    // is shown as S.
    std::vector<std::string> pages;
    for (const auto& page : layoutPages(report)) {
        std::string text;
        for (const Placement& p : page) {
            if (!text.empty()) text += ' ';
            const char* kind = p.kind == Placement::Detail ? "D" : p.kind == Placement::GroupFooter ? "G"
                               : p.kind == Placement::GroupHeader                                  ? "H"
                                                                                                    : "S";
            text += kind + (p.kind == Placement::Summary ? std::string() : std::to_string(p.index));
        }
        pages.push_back(text);
    }
    return pages;
}

TEST(Layout, BandsThatDoNotFitStartTheNextPage) {
    // 277 mm high, less a 20 mm header and a 10 mm footer: 247 mm for bands.
    TestReport grouped(10, 50);
    grouped.groupEvery_ = 5;
    // In mm, page 1 fits D0–D3 (200), and D4 would reach 250 > 247. Page 2 holds D4, G4, D5, D6,
    // D7 = 270? No: D4 + G4 = 70, plus D5–D7 = 220. D8 would reach 270. Page 3 holds D8, D9, G9, S
    // = 220.
    EXPECT_EQ(describe(grouped), (std::vector<std::string>{"D0 D1 D2 D3", "D4 G4 D5 D6 D7", "D8 D9 G9 S"}));

    TestReport twoAPage(5, 100, 2);
    twoAPage.summaryHeight_ = 50;
    // Details of 100 mm never fit three to a page (300 > 247). The last page holds D4 + S = 150.
    EXPECT_EQ(describe(twoAPage), (std::vector<std::string>{"D0 D1", "D2 D3", "D4 S"}));

    TestReport empty(0, 50);
    EXPECT_EQ(describe(empty), (std::vector<std::string>{"S"}));

    // A summary taller than the room left goes to a page of its own.
    TestReport tallSummary(4, 50);
    tallSummary.summaryHeight_ = 60;
    // Four details use 200 mm, and adding the 60 mm summary gives 260 > 247.
    EXPECT_EQ(describe(tallSummary), (std::vector<std::string>{"D0 D1 D2 D3", "S"}));
}

TEST(Output, PdfAndPrinterGetTheSamePagesWithNumbersAndBoundValues) {
    QTemporaryDir dir;
    TestReport report(10, 50);
    const QString pdf = dir.filePath("rapor.pdf");
    // This layout has no groups: pages hold D0–D3, then D4–D7, then D8, D9 and S, which gives
    // three pages.
    writePdf(report, pdf);
    const QString text = pdfText(pdf);
    EXPECT_EQ(bordro::testing::pdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / 3").arg(page))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("ÜST BİLGİ %1").arg(page))) << page;
    }
    // Each person's own amount; the field the rows lack prints 0,00.
    const QString first = pdfText(pdf, 1, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("1.000,25")));
    EXPECT_TRUE(first.contains(QStringLiteral("1.003,25")));
    EXPECT_FALSE(first.contains(QStringLiteral("1.004,25")));
    // Each of the four details on page 1 prints one YOK field, which the rows lack.
    EXPECT_EQ(first.count(QStringLiteral("0,00")), 4);
    EXPECT_EQ(first.count(QStringLiteral("HÜCREDEKİ YAZI")), 1);

    // The printer (print dialog and preview) paints the same pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath("yazici.pdf");
    printer.setOutputFileName(printed);
    printReport(report, printer);
    // Equal extracted text for both outputs shows the printer path paints the same bands and page
    // numbers as writePdf.
    EXPECT_EQ(pdfText(printed), text);
    EXPECT_EQ(bordro::testing::pdfPageCount(printed), 3);

    // The target's parent folders do not exist, so writing fails and must surface as ReportError.
    EXPECT_THROW(writePdf(report, dir.filePath("yok/klasor/rapor.pdf")), ReportError);
}

TEST(Output, ThePreviewShowsTheSamePagesAndSavesThemAsPdf) {
    QTemporaryDir dir;
    TestReport report(10, 50);
    const QString written = dir.filePath("rapor.pdf");
    writePdf(report, written);
    const QString saved = dir.filePath("onizleme.pdf");
    int previewPages = -1;
    bool savedFromPreview = false;
    // A zero-delay single shot fires only once an event loop runs. The checks after previewReport
    // therefore rely on it running one while the dialog is visible.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) previewPages = widget->pageCount();
            // The preview's save action is looked up by its object name, savePdf. When triggered,
            // it writes to the path returned by the callback passed below.
            if (auto* save = dialog->findChild<QAction*>(QStringLiteral("savePdf"))) {
                save->trigger();
                savedFromPreview = true;
            }
            // Rejecting the dialog ends the preview so that previewReport returns.
            dialog->reject();
        }
    });
    previewReport(report, nullptr, [&saved](QWidget*) { return saved; });
    EXPECT_EQ(previewPages, 3);
    ASSERT_TRUE(savedFromPreview);
    EXPECT_EQ(pdfText(saved), pdfText(written));
}

// The window's printer in its two steps: a cancelled print dialog says so (the caller then does
// nothing), an accepted one leaves the printer chosen for the document that follows.
TEST(Output, TheDialogPrinterAsksFirstAndPrintsAfterwards) {
    TestReport report(10, 50);
    const std::unique_ptr<Printer> printer = dialogPrinter();
    // Answers the next print dialog; gives up after a few seconds so that a missing one fails.
    auto answer = [](bool accept, bool* seen) {
        // The timer has no parent and frees itself with deleteLater once it stops.
        auto* timer = new QTimer;
        timer->setInterval(20);
        // The count lives in a shared_ptr because the copied, non-mutable lambda must keep it
        // across calls. 250 tries at 20 ms give about five seconds.
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, accept, seen, tries] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            // Only polls that find no dialog count toward the limit.
            if (!dialog && ++*tries < 250) return;
            timer->stop();
            timer->deleteLater();
            // If the timer gives up, seen stays false and the caller's EXPECT_TRUE fails.
            if (!dialog) return;
            *seen = true;
            if (accept) dialog->accept();
            else dialog->reject();
        });
        timer->start();
    };
    bool seen = false;
    answer(false, &seen);
    // choose blocks in the modal dialog while the timer answers it from the event loop.
    EXPECT_FALSE(printer->choose(report.pageSetup(), nullptr));
    EXPECT_TRUE(seen);

    seen = false;
    answer(true, &seen);
    ASSERT_TRUE(printer->choose(report.pageSetup(), nullptr));
    EXPECT_TRUE(seen);
    int previewPages = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) previewPages = widget->pageCount();
            dialog->reject();
        }
    });
    // The true argument appears to request a preview. The check below expects a preview dialog
    // showing the three pages.
    printer->print(report, true, nullptr);
    EXPECT_EQ(previewPages, 3);
}

// Character-grid drawing on an image: black pixels where the lines must be, none elsewhere.
class Grid : public ::testing::Test {
protected:
    // Text is 20 px monospace, and characterCell gives the grid cell. All pixel expectations below
    // are derived from that cell size.
    Grid() : image_(600, 400, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(20);
        painter_.setFont(font);
        cell_ = characterCell(painter_);
    }
    // A pixel counts as ink when its gray value is under 128 on the white fill.
    bool black(int x, int y) { return qGray(image_.pixel(x, y)) < 128; }
    int w() const { return int(cell_.width()); }
    int h() const { return int(cell_.height()); }
    // Painting must end before pixels are read back from the image.
    void finish() { painter_.end(); }

    QImage image_;
    QPainter painter_;
    QSizeF cell_;
};

TEST_F(Grid, StyleTwoDrawsADoubleRuleThroughTheRowAndDoubleEdges) {
    CIZGICIZ(painter_, 2, 3, 4, 2, 3);
    finish();
    // The lines run through cell centres: column 2 and row 3 start at 2.5 and 3.5 cells. The rule
    // spans four cell widths to x2.
    const int x = 2 * w() + w() / 2, x2 = x + 4 * w(), y = 3 * h() + h() / 2;
    for (int px = x; px <= x2; px += 3) {
        EXPECT_TRUE(black(px, y) && black(px, y + 1)) << px;
        // Two pixels at each end are skipped so the edges' own pixels are not taken for a third
        // rule line.
        if (px > x + 2 && px < x2 - 2) {
            EXPECT_FALSE(black(px, y + 3)) << px;
        }
    }
    // Edges reach down two rows from the rule, and stop before y + 2h + 2.
    for (int py = y; py <= y + 2 * h(); py += 3)
        EXPECT_TRUE(black(x, py) && black(x + 1, py) && black(x2, py) && black(x2 + 1, py)) << py;
    EXPECT_FALSE(black(x, y + 2 * h() + 2));
    EXPECT_FALSE(black(x - 1, y + 5));
}

TEST_F(Grid, StyleTwoWithoutLengthDrawsOnlyTheVerticalSeparator) {
    CIZGICIZ(painter_, 5, 2, 0, 2, 1);
    finish();
    // With length zero, x2 does not exist. Only the two-pixel line at column 5's centre is
    // expected, with nothing one cell to its right.
    const int x = 5 * w() + w() / 2, y = 2 * h() + h() / 2;
    for (int py = y; py <= y + 2 * h(); py += 2) EXPECT_TRUE(black(x, py) && black(x + 1, py)) << py;
    EXPECT_FALSE(black(x + 2, y));
    EXPECT_FALSE(black(x - 1, y));
    EXPECT_FALSE(black(x + w(), y));
}

TEST_F(Grid, StyleZeroRuleLiesAboveTheRowWithSingleEdges) {
    CIZGICIZ(painter_, 1, 4, 3, 0, 3);
    finish();
    // Here y is the row's top edge, not its centre. The rule must sit in the two pixels above it.
    const int x = w() + w() / 2, x2 = x + 3 * w(), y = 4 * h();
    for (int px = x + 2; px < x2; px += 3) {
        EXPECT_TRUE(black(px, y - 2) && black(px, y - 1)) << px;
        EXPECT_FALSE(black(px, y)) << px;
    }
    for (int py = y; py <= y + h(); py += 2) {
        EXPECT_TRUE(black(x, py) && black(x2 + 1, py)) << py;
        // Single edges lie at x and at x2 + 1, so the pixels just inside them stay white.
        EXPECT_FALSE(black(x + 1, py) || black(x2, py)) << py;
    }
}

TEST_F(Grid, TextStartsAtTheCellsTopLeftCorner) {
    HUCREYAZ(painter_, 3, 2, QStringLiteral("İŞ"));
    finish();
    bool inside = false, before = false;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            if (!black(x, y)) continue;
            // Any ink outside columns 3–5 of row 2 sets before, including ink after the text.
            if (x >= 3 * w() && y >= 2 * h() && y < 3 * h() && x < 6 * w()) inside = true;
            else before = true;
        }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(before);
}

}  // namespace
}  // namespace bordro::reports
