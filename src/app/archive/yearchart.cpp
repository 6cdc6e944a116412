#include "app/archive/yearchart.h"

#include "app/shell/numberfields.h"
#include "exports/outputfile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace bordro::app {
namespace {

// The months as the chart's categories.
const QStringList& monthNames() {
    static const QStringList names = {"Ocak",   "Şubat",  "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    return names;
}

const char* const kBarNames[3] = {"Gelir Toplamı", "Kesinti Toplamı", "Net Ödenen"};
const QColor kBarColours[3] = {QColor(0x2e, 0x6d, 0xb4), QColor(0xc0, 0x50, 0x4d), QColor(0x4e, 0x9a, 0x36)};

// A value axis whose figures are written by the Turkish number module: one label per step, from
// 0 to the top.
QCategoryAxis* valueAxis(const AxisSteps& steps, const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A category ends at its label's value; the first one, "0", ends just above the start.
    axis->setStartValue(-1e-9);
    axis->append(integerText(0), 0);
    for (qint64 v = steps.step; v <= steps.top; v += steps.step) axis->append(integerText(v), double(v));
    axis->setRange(0, double(steps.top));
    axis->setTitleText(title);
    return axis;
}

struct ChartParts {
    QChart* chart = nullptr;
    QBarSet* bars[3] = {};
    QLineSeries* persons = nullptr;
    QCategoryAxis* moneyAxis = nullptr;
    QCategoryAxis* personsAxis = nullptr;
};

// A chart of `totals` under `title`. The amounts leave Currency here, as lira for drawing only.
ChartParts makeChart(const std::vector<data::MonthTotals>& totals, const QString& title) {
    ChartParts parts;
    parts.chart = new QChart;
    parts.chart->setAnimationOptions(QChart::NoAnimation);
    parts.chart->setTitle(title);
    QFont titleFont = parts.chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    parts.chart->setTitleFont(titleFont);
    parts.chart->legend()->setAlignment(Qt::AlignBottom);

    auto* barSeries = new QBarSeries;
    for (int b = 0; b < 3; ++b) {
        parts.bars[b] = new QBarSet(QString::fromUtf8(kBarNames[b]));
        parts.bars[b]->setColor(kBarColours[b]);
        parts.bars[b]->setBorderColor(kBarColours[b].darker(130));
        barSeries->append(parts.bars[b]);
    }
    parts.persons = new QLineSeries;
    parts.persons->setName(QStringLiteral("Kişi Sayısı"));
    parts.persons->setPointsVisible(true);
    QPen pen(QColor(0xe0, 0x8a, 0x1e));
    pen.setWidth(3);
    parts.persons->setPen(pen);

    double moneyMax = 0;
    int personsMax = 0;
    for (int m = 1; m <= 12; ++m) {
        const auto found = std::find_if(totals.begin(), totals.end(), [m](const data::MonthTotals& t) { return t.month == m; });
        const data::MonthTotals month = found != totals.end() ? *found : data::MonthTotals{m, 0, {}, {}, {}};
        const double values[3] = {month.GELTOP.toDouble(), month.KESTOP.toDouble(), month.NET.toDouble()};
        for (int b = 0; b < 3; ++b) {
            parts.bars[b]->append(values[b]);
            moneyMax = std::max(moneyMax, values[b]);
        }
        parts.persons->append(m - 1, month.persons);
        personsMax = std::max(personsMax, month.persons);
    }
    parts.chart->addSeries(barSeries);
    parts.chart->addSeries(parts.persons);

    auto* months = new QBarCategoryAxis;
    months->append(monthNames());
    parts.chart->addAxis(months, Qt::AlignBottom);
    barSeries->attachAxis(months);
    parts.persons->attachAxis(months);

    parts.moneyAxis = valueAxis(axisSteps(moneyMax), QStringLiteral("Tutar (TL)"));
    parts.chart->addAxis(parts.moneyAxis, Qt::AlignLeft);
    barSeries->attachAxis(parts.moneyAxis);
    parts.personsAxis = valueAxis(axisSteps(personsMax), QStringLiteral("Kişi Sayısı"));
    // The money axis draws the grid; a second grid of the persons' steps would only clutter it.
    parts.personsAxis->setGridLineVisible(false);
    parts.chart->addAxis(parts.personsAxis, Qt::AlignRight);
    parts.persons->attachAxis(parts.personsAxis);
    return parts;
}

// The chart on an A4 landscape page: one band as tall as the page, drawing the chart's picture
// scaled to the band (drawn at about 150 dots per inch, sharp enough on paper).
class ChartPage final : public reports::Report {
public:
    explicit ChartPage(QImage picture, QString title) : picture_(std::move(picture)), title_(std::move(title)) {}

    reports::PageSetup pageSetup() const override {
        reports::PageSetup setup;
        setup.orientation = QPageLayout::Landscape;
        setup.marginsMm = QMarginsF(10, 10, 10, 10);
        return setup;
    }
    QString title() const override { return title_; }
    qsizetype detailCount() const override { return 1; }
    reports::Band detail(qsizetype) const override {
        reports::Band band;
        const reports::PageSetup setup = pageSetup();
        const double width = setup.width();
        band.height = std::min(setup.height() - 1, width * picture_.height() / std::max(1, picture_.width()));
        const QImage picture = picture_;
        band.paint = [picture, width, height = band.height](QPainter& painter, double pixelsPerMm) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, width * pixelsPerMm, height * pixelsPerMm), picture);
            painter.restore();
        };
        return band;
    }

private:
    QImage picture_;
    QString title_;
};

}  // namespace

AxisSteps axisSteps(double maximum, int ticks) {
    AxisSteps steps;
    if (!(maximum > 0)) return steps;  // nothing to show: 0 and 1
    const double raw = maximum / std::max(1, ticks);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / magnitude;
    const double factor = scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10;
    steps.step = std::max<qint64>(1, qint64(std::llround(factor * magnitude)));
    // The top lies above the largest value, so that the tallest bar and the line's peak do not
    // touch the chart's upper edge.
    steps.top = (qint64(std::floor(maximum / double(steps.step))) + 1) * steps.step;
    return steps;
}

YearChart::YearChart(QWidget* parent) : QWidget(parent) {
    setObjectName("GRAFIK");
    view_ = new QChartView(this);
    view_->setObjectName("CHARTVIEW");
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(400, 240);
    save_ = new QPushButton(QStringLiteral("PNG Kaydet"), this);
    save_->setObjectName("SBPNG");
    print_ = new QPushButton(QStringLiteral("Grafiği Yazdır"), this);
    print_->setObjectName("SBGRAFYAZ");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(print_);
    layout->addLayout(buttons);
    setTotals({}, {});
}

void YearChart::setTotals(const std::vector<data::MonthTotals>& totals, const QString& title) {
    totals_ = totals;
    const ChartParts parts = makeChart(totals_, title);
    QChart* old = view_->chart();
    view_->setChart(parts.chart);
    delete old;
    chart_ = parts.chart;
    std::copy(std::begin(parts.bars), std::end(parts.bars), std::begin(bars_));
    persons_ = parts.persons;
    moneyAxis_ = parts.moneyAxis;
    personsAxis_ = parts.personsAxis;
}

QString YearChart::title() const { return chart_ ? chart_->title() : QString(); }

QBarSet* YearChart::bars(int which) const { return which >= 0 && which < 3 ? bars_[which] : nullptr; }

QImage YearChart::picture(const QSize& size) const {
    // A chart of its own in a view of its own, so that the picture does not depend on the size the
    // window gives the chart on the screen (or on whether its page was ever shown).
    // The chart fills the picture: square corners, no margin of the view's colour around it. It is
    // laid out at the size of a window (about 1100 pixels wide) and drawn enlarged, so that its
    // letters keep their proportion to the chart in a large picture.
    QChart* chart = makeChart(totals_, title()).chart;
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(12, 8, 12, 4));
    QChartView view;
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    view.setBackgroundBrush(Qt::white);
    view.setChart(chart);
    const double scale = std::max(1.0, size.width() / 1100.0);
    view.resize((QSizeF(size) / scale).toSize());
    // Laid out now (a view never shown gets its size when it is first drawn).
    (void)view.grab();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    view.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), view.viewport()->rect(), Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

void YearChart::savePng(const QString& path, const QSize& size) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture(size).save(&buffer, "PNG"))
        throw exports::OutputFileError(
            QStringLiteral("Grafik resme dönüştürülemedi: %1").arg(path).toStdString());
    exports::writeFileAtomically(path, bytes);
}

std::unique_ptr<reports::Report> YearChart::report() const {
    // A4 landscape less the margins is 277 × 190 mm: at 6 pixels per mm, about 150 dots per inch.
    return std::make_unique<ChartPage>(picture(QSize(1662, 1140)), title());
}

}  // namespace bordro::app
