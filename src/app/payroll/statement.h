// The statement of one person's month ("BORDRO HESABI"), shared by the run's single-person view
// TFRMPBOR1 and the calculator TFRMPBOR: the head (name, title, pension number, insurance kind,
// unit), the earnings "H A K E D İ Ş L E R", the deductions "K E S İ N T İ L E R", the taxes with
// the columns "Hesaplanan" and "Kesilen", and "NET MAAŞ TUTARI".
#pragma once

#include "data/payrollinputs.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace bordro::app {

// What MAASGOSTER shows.
struct StatementInput {
    const data::RunCard* person = nullptr;
    const payroll::PayrollResult* result = nullptr;
    const payroll::RateContext* rates = nullptr;
    // The extra earnings lines (KAZnTUT), recomputed by the caller where its rules say so.
    std::array<Currency, 10> earnings{};
};

class PayrollStatement : public QWidget {
    Q_OBJECT
public:
    explicit PayrollStatement(QWidget* parent = nullptr);

    // MAASGOSTER: fills the statement. Every amount starts at "0"; salary lines only for a
    // personnel kind other than 'D', the pension indicator lines only when not zero; a person on
    // unpaid leave shows only the employer's general-health premium (as earning, as deduction and
    // as the two totals).
    void MAASGOSTER(const StatementInput& input);

    // The lines shown, by key: "H:" earnings, "K:" deductions, "V:" taxes computed, "VK:" taxes
    // deducted, then the field (H:AYTUT, K:GECICI, H:KAZ3TUT, NET, ...).
    QStringList shownLines() const;
    QString text(const QString& key) const;
    QString caption(const QString& key) const;
    QString headText(const QString& caption) const;

private:
    struct Line {
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
    };
    void addLine(QGridLayout* grid, int row, int column, const QString& key, const QString& caption);

    QMap<QString, Line> lines_;
    QMap<QString, QLabel*> head_;
};

}  // namespace bordro::app
