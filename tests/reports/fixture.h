// A small institution with a stored month, written straight into MEMMAAS and MEMARSIV with SQL,
// and the tools that read a PDF back (pdftotext).
#pragma once

#include "data/connection.h"
#include "payroll/rates.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace bordro::testing {

// The stored month of the fixture.
inline constexpr int kYear = 2024;
inline constexpr int kMonth = 3;
inline constexpr int kUnitA = 1;       // regular, 15 persons
inline constexpr int kUnitB = 2;       // regular, 3 persons
inline constexpr int kCouncil = 3;     // council unit (MTUR 'M'), 1 person: never on the monthly sheets
inline constexpr int kDailyPerson = 3;     // PERTUR 'D'
inline constexpr int kSuspended = 5;       // ACIKKES > 0
inline constexpr int kUnpaidLeave = 6;     // card DURUM 'Ü', a partial month
inline constexpr int kLeftAfterwards = 7;  // card marked 'H' after the month was stored

class Fixture {
public:
    Fixture();
    ~Fixture();
    const data::Database& database() const { return *db_; }
    QString databaseFile() const { return file_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // SUM(expression) over the fixture month's kind-'1' rows of a unit (0: the regular units).
    double storedSum(const QString& expression, int unit) const;

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> db_;
};

// A month the payroll computed and stored from the sample institution's cards, with every kind of
// line a month can have: a fine, rent, garnishment, the minimum living allowance, union dues,
// private pension, special deductions, a suspended person, a person paid by the day, a partial
// month, unpaid leave, a service debt deducted and one paid in advance, a part-time person
// without the minimum-wage exemption. Three regular units.
class ComputedMonth {
public:
    static constexpr int kYear = 2024;
    static constexpr int kMonth = 12;
    static constexpr int kFined = 31;          // "Para Cezası" 150,00
    static constexpr int kSuspended = 5;
    static constexpr int kDaily = 8;
    static constexpr int kDebtInAdvance = 10;  // service debt on the card, paid in advance
    static constexpr int kDebtDeducted = 12;
    static constexpr int kPartTime = 11;       // KISZAMAN 'E'
    static constexpr int kUnpaidLeave = 23;
    static constexpr int kPartialMonth = 17;

    ComputedMonth();
    ~ComputedMonth();
    const data::Database& database() const { return *db_; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // SUM(expression) over the month's kind-'1' rows (unit 0: all of them).
    double storedSum(const QString& expression, int unit = 0) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<data::Database> db_;
};

// A word of a PDF page and its box in points (pdftotext -bbox).
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
std::vector<PdfWord> pdfWords(const QString& pdf, int page);
// The words of every page, in one pass.
std::vector<std::vector<PdfWord>> pdfPageWords(const QString& pdf);

// The text of a PDF (pdftotext -layout), every page or pages first..last (1-based).
QString pdfText(const QString& pdf, int first = 0, int last = 0);
int pdfPageCount(const QString& pdf);

// Every amount written "#,0.00" Turkish style in a text, as text ("1.234,56"), in order.
QStringList amountsIn(const QString& text);
// The amounts "#,0.00" of a printed line that stand alone: not the first digits of a longer
// number (such as a rate printed with seven decimals).
QStringList amountsOn(const QString& line);
// A printed amount ("1.234,56") in kuruş.
qint64 kurus(const QString& amount);

// A tax table of four brackets (15, 20, 27 and 35 % above 100.000, 200.000 and 500.000) and the
// stamp duty at 7,59 per thousand, for the sheets computed in the test itself.
payroll::VerorRow fourBracketTax();

// An amount from the database as the sheets print it.
QString printed(double amount);

QString bordroExecutable();

// What a run of the program left behind.
struct CommandOutcome {
    int exitCode = -1;
    QString out, err;
};
using PrintOutcome = CommandOutcome;

// Runs the program with `args` in `environment` and waits for it to end (two minutes at the most).
CommandOutcome runCommand(const QStringList& args,
                          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Runs `bordro print` with `args` and waits for it to end (two minutes at the most).
PrintOutcome runPrint(const QStringList& args);

}  // namespace bordro::testing
