// The year at a glance: the monthly totals of a year of stored payrolls as a chart. Three bars per
// month on the money axis (gross GELTOP, deductions KESTOP, net NET) and the number of persons paid
// as a line on a second axis at the right; the months by their Turkish names and the axes'
// figures in the Turkish form ("1.250.000"), whatever the machine's locale. The chart is saved as
// a PNG picture and printed on an A4 landscape page through the reports' print path.
#pragma once

#include <QString>
#include <QWidget>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/archive.h"
#include "reports/report.h"

#include <memory>
#include <vector>
#endif

class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QPushButton;

namespace bordro::app {

class YearChart : public QWidget {
    Q_OBJECT
public:
    explicit YearChart(QWidget* parent = nullptr);

    // Shows `totals` (twelve entries, months 1..12 in order) under `title`.
    void setTotals(const std::vector<data::MonthTotals>& totals, const QString& title);
    const std::vector<data::MonthTotals>& totals() const { return totals_; }
    QString title() const;

    QChart* chart() const { return chart_; }
    QChartView* view() const { return view_; }
    // The bars: 0 gross, 1 deductions, 2 net (lira per month); the persons' line (x = month − 1).
    QBarSet* bars(int which) const;
    QLineSeries* persons() const { return persons_; }
    QCategoryAxis* moneyAxis() const { return moneyAxis_; }
    QCategoryAxis* personsAxis() const { return personsAxis_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* printButton() const { return print_; }

    // The chart as a picture of `size` pixels (the page's and the PNG's).
    QImage picture(const QSize& size) const;
    // Writes the chart as a PNG picture of `size` to `path`: a temporary name beside it, renamed
    // when complete. Throws exports::OutputFileError; an earlier file stays then.
    void savePng(const QString& path, const QSize& size = QSize(1600, 900)) const;
    // The chart on an A4 landscape page, for the print dialog and the preview.
    std::unique_ptr<reports::Report> report() const;

private:
    std::vector<data::MonthTotals> totals_;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QBarSet* bars_[3] = {};
    QLineSeries* persons_ = nullptr;
    QCategoryAxis* moneyAxis_ = nullptr;
    QCategoryAxis* personsAxis_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
};

// The limits of an axis of whole numbers from 0 to above `maximum`: the step (1, 2 or 5 times a
// power of ten, at least 1) and the top (the first multiple of the step above `maximum`), about
// `ticks` steps in all.
struct AxisSteps {
    qint64 step = 1;
    qint64 top = 1;
};
AxisSteps axisSteps(double maximum, int ticks = 5);

}  // namespace bordro::app
