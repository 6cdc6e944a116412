// The printed documents add up: read back from the PDF, every total equals the sum of the lines
// printed above it in its column (on the detailed sheet, in every person's block too), apart from
// the lines marked "toplam dışı", and the net equals the gross less the deductions plus the
// minimum living allowance less the withheld pay. On a month the payroll computed and stored
// (every kind of line) no line is left unexplained; on rows written by hand the unexplained part
// has a line of its own. The collective sheet of all units closes each unit with its own totals
// and signatories; large totals keep to their columns.
#include "fixture.h"

#include "core/amount_format.h"
#include "core/currency.h"
#include "reports/collectivesheet.h"
#include "reports/detailedsheet.h"
#include "reports/payslips.h"
#include "reports/storedmonth.h"
#include "reports/summaryreport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace bordro {
// Amounts in failure messages as the documents print them.
inline void PrintTo(const Currency& amount, std::ostream* os) { *os << formatAmount(amount); }
}  // namespace bordro

namespace bordro::reports {
namespace {

using namespace bordro::testing;

// A line of one half of a page: the words that are not an amount, and the amount at its end.
struct PrintedLine {
    QString caption;
    std::optional<Currency> amount;
    double y = 0;
};

bool isAmount(const QString& word) {
    static const QRegularExpression amount("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$");
    return amount.match(word).hasMatch();
}

Currency amountOf(QString text) { return Currency::fromText(text.remove('.').toStdString()); }

Currency amountOf(double stored) { return Currency::fromDouble(stored); }

// The lines of `words` top to bottom; words whose tops are within a point of each other are one
// line, its amount the last amount on it.
std::vector<PrintedLine> linesOf(std::vector<PdfWord> words) {
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<std::vector<PdfWord>> grouped;
    for (const PdfWord& w : words) {
        if (grouped.empty() || w.yMin - grouped.back().front().yMin > 1.0) grouped.emplace_back();
        grouped.back().push_back(w);
    }
    std::vector<PrintedLine> lines;
    for (auto& line : grouped) {
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        PrintedLine printed;
        printed.y = line.front().yMin;
        QStringList caption;
        for (const PdfWord& w : line) {
            if (isAmount(w.text)) printed.amount = amountOf(w.text);
            else caption << w.text;
        }
        printed.caption = caption.join(' ');
        lines.push_back(printed);
    }
    return lines;
}

// The lines of a page left of `middle` (or right of it), top to bottom.
std::vector<PrintedLine> halfLines(std::vector<PdfWord> words, bool right, double middle) {
    std::erase_if(words, [&](const PdfWord& w) { return (w.xMin >= middle) != right; });
    return linesOf(std::move(words));
}

// The first line at or after `from` whose caption begins with `caption`.
const PrintedLine* findLine(const std::vector<PrintedLine>& lines, const QString& caption, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].caption.startsWith(caption)) return &lines[i];
    return nullptr;
}

struct Column {
    Currency sum;        // of the lines inside the total
    Currency total;      // the printed total
    int lines = 0;
    QStringList captions;
};

// Adds up the lines after the last line `heading` up to the line `total`, leaving out the lines
// marked outside the total.
Column addUp(const std::vector<PrintedLine>& lines, const QString& heading, const QString& total) {
    Column column;
    std::size_t start = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].caption == heading) start = i + 1;
    EXPECT_LT(start, lines.size()) << "no heading " << heading.toStdString();
    for (std::size_t i = start; i < lines.size(); ++i) {
        const PrintedLine& line = lines[i];
        if (line.caption.startsWith(total)) {
            EXPECT_TRUE(line.amount.has_value()) << total.toStdString();
            column.total = line.amount.value_or(Currency{});
            return column;
        }
        if (!line.amount || line.caption.contains(QStringLiteral("toplam dışı"))) continue;
        column.sum += *line.amount;
        ++column.lines;
        column.captions << line.caption;
    }
    ADD_FAILURE() << "no total " << total.toStdString();
    return column;
}

Currency amountAt(const std::vector<PrintedLine>& lines, const QString& caption, std::size_t from = 0) {
    const PrintedLine* line = findLine(lines, caption, from);
    EXPECT_TRUE(line && line->amount) << "no amount for " << caption.toStdString();
    return line && line->amount ? *line->amount : Currency{};
}

constexpr double kPageMiddle = 297.64;  // points: the middle of an A4 portrait page

// What a page of totals says: the two columns added up and the net's four terms.
struct Footing {
    Column earnings, deductions;
    Currency allowance, withheld, net;
    QStringList captions;  // every caption of both halves
};

Footing readFooting(const QString& pdf, int page, const QString& allowance, const QString& withheld) {
    const auto words = pdfWords(pdf, page);
    const auto left = halfLines(words, false, kPageMiddle), right = halfLines(words, true, kPageMiddle);
    Footing f;
    f.earnings = addUp(left, QStringLiteral("K A Z A N Ç L A R"), QStringLiteral("KAZANÇLAR TOPLAMI"));
    f.deductions = addUp(right, QStringLiteral("K E S İ N T İ L E R"), QStringLiteral("KESİNTİLER TOPLAMI"));
    // The lines after the totals (a page of the detailed sheet has a person's block above).
    const PrintedLine* total = nullptr;
    for (const PrintedLine& l : right)
        if (l.caption.startsWith(QStringLiteral("KESİNTİLER TOPLAMI"))) total = &l;
    const std::size_t after = total ? std::size_t(total - right.data()) : 0;
    f.allowance = amountAt(right, allowance, after);
    f.withheld = amountAt(right, withheld, after);
    f.net = amountAt(right, QStringLiteral("NET ÖDEME TOPLAMI"), after);
    for (const auto* half : {&left, &right})
        for (const PrintedLine& l : *half) f.captions << l.caption;
    return f;
}

const QString kUnexplained = QStringLiteral("kalemlere ayrılamayan");

class ComputedMonthDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite() { month_ = new ComputedMonth; }
    static void TearDownTestSuite() {
        delete month_;
        month_ = nullptr;
    }
    static StoredMonth read(std::optional<int> unit) {
        return readStoredMonth(data::Session(month_->database().db()), ComputedMonth::kYear, ComputedMonth::kMonth,
                               unit);
    }
    static QString write(const Report& report, const QString& name) {
        const QString pdf = month_->path(name);
        writePdf(report, pdf);
        return pdf;
    }
    static ComputedMonth* month_;
};
ComputedMonth* ComputedMonthDocuments::month_ = nullptr;

TEST_F(ComputedMonthDocuments, SummaryAndDetailedTotalsAddUp) {
    for (const int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        const StoredMonth month = read(unit == 0 ? std::nullopt : std::optional<int>(unit));
        ASSERT_FALSE(month.persons.empty());
        const Currency gross = amountOf(month_->storedSum("GELTOP", unit));
        const Currency deductions = amountOf(month_->storedSum("KESTOP", unit));
        const Currency allowance = amountOf(month_->storedSum("VIADE", unit));
        const Currency withheld = amountOf(month_->storedSum("ACIKKES", unit));

        const QString summaryPdf = write(SummaryReport(month), QStringLiteral("icmal%1.pdf").arg(unit));
        const QString detailedPdf = write(DetailedSheet(month, DetailedMode::Month), QStringLiteral("detay%1.pdf").arg(unit));
        struct Document {
            const char* name;
            Footing footing;
        };
        const Document documents[] = {
            {"summary", readFooting(summaryPdf, 1, QStringLiteral("Asgari Geçim İndirimi"),
                                    QStringLiteral("Açığa Alınan Personel Emaneti"))},
            {"detailed", readFooting(detailedPdf, pdfPageCount(detailedPdf), QStringLiteral("Asgari Geçim İndirimi"),
                                     QStringLiteral("EMANETE ALINAN"))},
        };
        for (const Document& d : documents) {
            SCOPED_TRACE(d.name);
            const Footing& f = d.footing;
            EXPECT_EQ(f.earnings.sum, f.earnings.total) << f.earnings.captions.join(" | ").toStdString();
            EXPECT_EQ(f.deductions.sum, f.deductions.total) << f.deductions.captions.join(" | ").toStdString();
            EXPECT_EQ(f.earnings.total, gross);
            EXPECT_EQ(f.deductions.total, deductions);
            EXPECT_EQ(f.allowance, allowance);
            EXPECT_EQ(f.withheld, withheld);
            EXPECT_EQ(f.net, f.earnings.total - f.deductions.total + f.allowance - f.withheld);
            EXPECT_GT(f.earnings.lines, 15);
            EXPECT_GT(f.deductions.lines, 12);
            // Every amount of a computed month is on a line of its own kind.
            for (const QString& caption : f.captions) EXPECT_FALSE(caption.contains(kUnexplained)) << caption.toStdString();
        }
        if (unit == 0) {
            // The month has each kind of line; a few read back by their captions.
            ASSERT_GT(withheld, Currency{});
            ASSERT_GT(allowance, Currency{});
            const auto right = halfLines(pdfWords(summaryPdf, 1), true, kPageMiddle);
            struct Expect {
                const char* caption;
                const char* expression;
            };
            for (const Expect& e : {Expect{"Para Cezası", "PCEZA"}, Expect{"Kira Kesintisi", "KIRA"},
                                    Expect{"İcra Kesintisi", "ICRA"}, Expect{"Örnek Memur-Sen", "SEN1"},
                                    Expect{"Örnek Kamu-Sen", "SEN2"}, Expect{"B.E.S. Tutarı", "BES"}}) {
                const Currency stored = amountOf(month_->storedSum(QString::fromLatin1(e.expression)));
                EXPECT_GT(stored, Currency{}) << e.caption;
                EXPECT_EQ(amountAt(right, QString::fromUtf8(e.caption)), stored) << e.caption;
            }
            EXPECT_EQ(amountAt(right, QStringLiteral("Para Cezası")), Currency::fromLira(150));
            // The service debt paid in advance is stored but was not deducted.
            EXPECT_EQ(amountAt(right, QStringLiteral("Hizmet Borçlanması")), Currency::fromLira(200));
        }
    }
}

TEST_F(ComputedMonthDocuments, PayslipsAddUpAndLabelEveryValue) {
    const StoredMonth month = read(1);
    const QString pdf = write(Payslips(month), "fis.pdf");
    const int pages = pdfPageCount(pdf);
    EXPECT_EQ(pages, int(month.persons.size() + 1) / 2);  // two a page
    int slips = 0;
    for (int page = 1; page <= pages; ++page) {
        const auto words = pdfWords(pdf, page);
        // Legible at 100 %: no text smaller than about 7 points.
        for (const PdfWord& w : words) EXPECT_GE(w.yMax - w.yMin, 7.5) << w.text.toStdString();
        const auto left = halfLines(words, false, kPageMiddle), right = halfLines(words, true, kPageMiddle);
        // Each slip: its earnings after "KAZANÇLAR" up to "GELİR TOPLAMI", its deductions up to
        // "KESİNTİ TOPLAMI", then the allowance, the withheld pay and the net.
        std::size_t l = 0, r = 0;
        while (const PrintedLine* heading = findLine(left, QStringLiteral("KAZANÇLAR"), l)) {
            SCOPED_TRACE(QStringLiteral("page %1 slip at %2").arg(page).arg(heading->y).toStdString());
            ++slips;
            l = std::size_t(heading - left.data()) + 1;
            Currency earned, deducted;
            const PrintedLine* line = &left[l];
            for (; line < left.data() + left.size() && !line->caption.startsWith(QStringLiteral("GELİR TOPLAMI")); ++line)
                if (line->amount) earned += *line->amount;
            ASSERT_LT(line, left.data() + left.size());
            EXPECT_EQ(line->amount.value_or(Currency{}), earned);
            l = std::size_t(line - left.data()) + 1;
            const PrintedLine* dh = findLine(right, QStringLiteral("KESİNTİLER"), r);
            ASSERT_NE(dh, nullptr);
            line = dh + 1;
            bool incomeTax = false;
            for (; line < right.data() + right.size() && !line->caption.startsWith(QStringLiteral("KESİNTİ TOPLAMI")); ++line) {
                if (line->caption.startsWith(QStringLiteral("Gelir Vergisi (%"))) incomeTax = true;
                if (line->amount) deducted += *line->amount;
            }
            ASSERT_LT(line, right.data() + right.size());
            EXPECT_TRUE(incomeTax);
            const Currency total = line->amount.value_or(Currency{});
            EXPECT_EQ(total, deducted);
            Currency allowance, withheld, net;
            for (++line; line < right.data() + right.size(); ++line) {
                if (line->caption.startsWith(QStringLiteral("Asgari Geçim İndirimi"))) allowance = line->amount.value_or(Currency{});
                if (line->caption.startsWith(QStringLiteral("Açığa Alınan"))) withheld = line->amount.value_or(Currency{});
                if (line->caption.startsWith(QStringLiteral("NET ÖDENEN"))) {
                    net = line->amount.value_or(Currency{});
                    break;
                }
            }
            ASSERT_LT(line, right.data() + right.size());
            EXPECT_EQ(net, earned - total + allowance - withheld);
            r = std::size_t(line - right.data()) + 1;
            for (const PrintedLine* c = dh + 1; c < line; ++c) EXPECT_FALSE(c->caption.contains(kUnexplained));
        }
    }
    EXPECT_EQ(slips, int(month.persons.size()));
}

// A person's block of the detailed sheet read back from the PDF: the earnings of its two columns
// and their total, the deductions and their total, the lines after it and the taxes withheld as
// the tax block prints them.
struct PersonBlock {
    QString text;                  // every word of the block
    Column earnings, deductions;
    std::map<QString, Currency> after;  // the lines after the deductions total, by caption
    Currency incomeTaxWithheld, stampTaxWithheld;
    QStringList captions;          // of the lines added up
    std::map<QString, Currency> deducted;  // the deduction lines, by caption
};

constexpr double kPointsPerMm = 72 / 25.4;

// Adds the lines of `lines` from `top` to the line `total` into `column`.
void addColumn(const std::vector<PrintedLine>& lines, double top, double totalY, Column& column) {
    for (const PrintedLine& line : lines) {
        if (line.y < top - 0.5 || line.y > totalY - 0.5) continue;
        if (!line.amount || line.caption.contains(QStringLiteral("toplam dışı"))) continue;
        column.sum += *line.amount;
        ++column.lines;
        column.captions << line.caption;
    }
}

// The blocks of persons of a detailed sheet, two a page (the grand-total band has no person).
std::vector<PersonBlock> readPersonBlocks(const QString& pdf) {
    // Page geometry of the sheet, in mm: the left and top margins, the block's height, where the
    // earnings' second column and the deductions begin.
    constexpr double left = 3, top = 5, height = 142.65, secondColumn = left + 67, deductionsColumn = left + 135;
    std::vector<PersonBlock> blocks;
    for (const auto& page : pdfPageWords(pdf)) {
        for (int slot = 0; slot < 2; ++slot) {
            const double from = (top + slot * height) * kPointsPerMm, to = (top + (slot + 1) * height) * kPointsPerMm;
            std::vector<PdfWord> first, second, right, earningsArea;
            PersonBlock b;
            for (const PdfWord& w : page) {
                if (w.yMin < from || w.yMin >= to) continue;
                b.text += w.text + ' ';
                const double x = w.xMin / kPointsPerMm;
                (x < secondColumn ? first : x < deductionsColumn ? second : right).push_back(w);
                if (x < deductionsColumn) earningsArea.push_back(w);
            }
            if (!b.text.contains(QStringLiteral("Adı ve Soyadı"))) continue;
            const auto c1 = linesOf(first), c2 = linesOf(second), d = linesOf(right), rows = linesOf(earningsArea);
            // The lists begin with the line "Aylık Tutar" (above it the header's coefficients).
            const PrintedLine* start = findLine(c1, QStringLiteral("Aylık Tutar"));
            const PrintedLine* grossTotal = findLine(c2, QStringLiteral("KAZANÇLAR TOPLAMI"));
            const PrintedLine* deductionsTotal = findLine(d, QStringLiteral("KESİNTİLER TOPLAMI"));
            EXPECT_TRUE(start && grossTotal && deductionsTotal) << b.text.toStdString();
            if (!start || !grossTotal || !deductionsTotal) continue;
            b.earnings.total = grossTotal->amount.value_or(Currency{});
            b.deductions.total = deductionsTotal->amount.value_or(Currency{});
            addColumn(c1, start->y, grossTotal->y, b.earnings);
            addColumn(c2, start->y, grossTotal->y, b.earnings);
            addColumn(d, start->y, deductionsTotal->y, b.deductions);
            b.captions = b.earnings.captions + b.deductions.captions;
            for (const PrintedLine& line : d)
                if (line.y > start->y - 0.5 && line.y < deductionsTotal->y - 0.5 && line.amount)
                    b.deducted[line.caption] = *line.amount;
            for (const PrintedLine& line : d)
                if (line.y > deductionsTotal->y + 0.5 && line.amount) b.after[line.caption] = *line.amount;
            // The tax block under the earnings total: the withheld column is the last amount.
            const std::size_t below = std::size_t(findLine(rows, QStringLiteral("KAZANÇLAR TOPLAMI")) - rows.data());
            b.incomeTaxWithheld = amountAt(rows, QStringLiteral("Gelir vergisi Tutarı"), below);
            b.stampTaxWithheld = amountAt(rows, QStringLiteral("Damga Vergisi Tutarı"), below);
            blocks.push_back(b);
        }
    }
    return blocks;
}

Currency afterTotal(const PersonBlock& b, const QString& caption) {
    for (const auto& [c, amount] : b.after)
        if (c.startsWith(caption)) return amount;
    ADD_FAILURE() << "no " << caption.toStdString() << " after the deductions total";
    return {};
}

// The amount of the deduction line `caption` (0 when the block has no such line).
Currency deducted(const PersonBlock& b, const QString& caption) {
    const auto it = b.deducted.find(caption);
    return it == b.deducted.end() ? Currency{} : it->second;
}

// Checks that a person's block adds up and agrees with the person's stored row: each total is
// the sum of the lines above it, the pay is the earnings less the deductions plus the minimum
// living allowance, the amount paid the pay less what is withheld from a suspended person, and
// the tax block's withheld taxes are the ones among the deductions.
// Rows written by hand have a pay of their own, not the one their totals give.
void expectBlockAddsUp(const PersonBlock& b, const Row& person, bool computed = true) {
    SCOPED_TRACE(person.text("ADSOY").toStdString());
    EXPECT_TRUE(b.text.contains(person.text("ADSOY")));
    EXPECT_EQ(b.earnings.sum, b.earnings.total) << b.earnings.captions.join(" | ").toStdString();
    EXPECT_EQ(b.deductions.sum, b.deductions.total) << b.deductions.captions.join(" | ").toStdString();
    EXPECT_EQ(b.earnings.total, person.amount("GELTOP"));
    EXPECT_EQ(b.deductions.total, person.amount("KESTOP"));
    EXPECT_GE(b.earnings.lines, 20);
    EXPECT_GE(b.deductions.lines, 18);
    const Currency allowance = afterTotal(b, QStringLiteral("Asgari Geçim İndirimi"));
    const Currency pay = afterTotal(b, QStringLiteral("MAAŞ TUTARI"));
    const Currency withheld = afterTotal(b, QStringLiteral("EMANETE ALINAN"));
    const Currency net = afterTotal(b, QStringLiteral("NET ÖDEME TOPLAMI"));
    EXPECT_EQ(allowance, person.amount("VIADE"));
    EXPECT_EQ(withheld, person.amount("ACIKKES"));
    EXPECT_EQ(pay, person.amount("MAAS"));
    if (computed) {
        EXPECT_EQ(pay, b.earnings.total - b.deductions.total + allowance);
    }
    EXPECT_EQ(net, withheld > Currency{} ? pay - withheld : pay);
    EXPECT_EQ(b.incomeTaxWithheld, deducted(b, QStringLiteral("Gelir vergisi Kesilen")));
    EXPECT_EQ(b.stampTaxWithheld, deducted(b, QStringLiteral("Damga Vergisi Kesilen")));
}

// Every person's block of the detailed sheet adds up, in each of its modes: the caller's rows
// (the payroll view), the month with its totals, and one person (the payslip of the run window).
TEST_F(ComputedMonthDocuments, DetailedSheetPersonBlocksAddUp) {
    const StoredMonth all = read(std::nullopt), unit = read(1);
    struct Case {
        const char* name;
        const StoredMonth& month;
        DetailedMode mode;
        std::optional<int> person;
    };
    const Case cases[] = {{"caller", all, DetailedMode::CallerRows, std::nullopt},
                          {"month", unit, DetailedMode::Month, std::nullopt},
                          {"one", all, DetailedMode::OnePerson, ComputedMonth::kDaily}};
    std::vector<PersonBlock> everyone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const Row*> persons;
        for (const Row& row : c.month.persons)
            if (!c.person || row.integer("PKAYNO") == *c.person) persons.push_back(&row);
        ASSERT_FALSE(persons.empty());
        const auto blocks =
            readPersonBlocks(write(DetailedSheet(c.month, c.mode, c.person), QStringLiteral("kisi-%1.pdf").arg(c.name)));
        ASSERT_EQ(blocks.size(), persons.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            expectBlockAddsUp(blocks[i], *persons[i]);
            // A computed month explains every amount by a line of its own kind.
            for (const QString& caption : blocks[i].captions)
                EXPECT_FALSE(caption.contains(kUnexplained)) << caption.toStdString();
        }
        if (c.mode == DetailedMode::CallerRows) everyone = blocks;
    }
    ASSERT_EQ(everyone.size(), all.persons.size());

    // Each kind of deduction of the month is on its own lines: added over the persons, the lines
    // give the stored sums.
    struct Kind {
        QString caption;
        QString expression;
    };
    std::vector<Kind> kinds = {{"Para Cezası", "PCEZA"},
                               {"Kira Kesintisi", "KIRA"},
                               {"İcra Kesintisi", "ICRA"},
                               {"Sendika Kesintisi Tutarı", "SEN1+SEN2+SEN3"},
                               {"Bireysel Emeklilik Sigortası", "BES"},
                               {"Emekli Keseneği (Memur)", "EMKESM"},
                               {"G.S.S. Memur H.(%5)", "GSSP"}};
    for (const KindHeading& k : all.activeDeductions) kinds.push_back({k.name, QStringLiteral("KES%1").arg(k.number)});
    for (const Kind& k : kinds) {
        Currency printedSum;
        for (const PersonBlock& b : everyone) printedSum += deducted(b, k.caption);
        const Currency stored = amountOf(month_->storedSum(k.expression));
        EXPECT_GT(stored, Currency{}) << k.caption.toStdString();
        EXPECT_EQ(printedSum, stored) << k.caption.toStdString();
    }
    // The fine; the service debt deducted, and the one paid in advance, which is not deducted.
    auto blockOf = [&](int pkayno) -> const PersonBlock& {
        for (std::size_t i = 0; i < all.persons.size(); ++i)
            if (all.persons[i].integer("PKAYNO") == pkayno) return everyone[i];
        ADD_FAILURE() << "no person " << pkayno;
        return everyone.front();
    };
    EXPECT_EQ(deducted(blockOf(ComputedMonth::kFined), QStringLiteral("Para Cezası")), Currency::fromLira(150));
    EXPECT_GT(deducted(blockOf(ComputedMonth::kDebtDeducted), QStringLiteral("Hizmet Borçlanması")), Currency{});
    EXPECT_EQ(deducted(blockOf(ComputedMonth::kDebtInAdvance), QStringLiteral("Hizmet Borçlanması")), Currency{});
    EXPECT_GT(afterTotal(blockOf(ComputedMonth::kSuspended), QStringLiteral("EMANETE ALINAN")), Currency{});
    // The pension base is printed, outside every total.
    EXPECT_TRUE(everyone.front().text.contains(QStringLiteral("Emekli Keseneği Matrahı")));
    EXPECT_FALSE(everyone.front().captions.join('|').contains(QStringLiteral("Matrah")));
}

// Rows written straight into the table: their totals are not the sums of their columns. The
// documents still add up, the part no column explains on a line of its own.
TEST(HandWrittenRows, TheUnexplainedPartHasItsOwnLine) {
    Fixture f;
    const StoredMonth month = readStoredMonth(data::Session(f.database().db()), kYear, kMonth, kUnitA);
    const QString pdf = f.path("icmal.pdf");
    writePdf(SummaryReport(month), pdf);
    const Footing footing = readFooting(pdf, 1, QStringLiteral("Asgari Geçim İndirimi"),
                                        QStringLiteral("Açığa Alınan Personel Emaneti"));
    EXPECT_EQ(footing.earnings.sum, footing.earnings.total);
    EXPECT_EQ(footing.deductions.sum, footing.deductions.total);
    EXPECT_EQ(footing.earnings.total, amountOf(f.storedSum("GELTOP", kUnitA)));
    EXPECT_EQ(footing.deductions.total, amountOf(f.storedSum("KESTOP", kUnitA)));
    EXPECT_TRUE(footing.earnings.captions.join('|').contains(kUnexplained));
    EXPECT_TRUE(footing.deductions.captions.join('|').contains(kUnexplained));
}

// The detailed sheet's blocks of the same rows add up too, each with its own unexplained part; a
// kind out of use that still has an amount is on a line under its name.
TEST(HandWrittenRows, DetailedSheetBlocksAddUpWithTheUnexplainedPart) {
    Fixture f;
    const StoredMonth month = readStoredMonth(data::Session(f.database().db()), kYear, kMonth, kUnitA);
    const QString pdf = f.path("detay.pdf");
    writePdf(DetailedSheet(month, DetailedMode::CallerRows), pdf);
    const auto blocks = readPersonBlocks(pdf);
    ASSERT_EQ(blocks.size(), month.persons.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        expectBlockAddsUp(blocks[i], month.persons[i], false);
        EXPECT_TRUE(blocks[i].captions.join('|').contains(kUnexplained));
        EXPECT_TRUE(blocks[i].captions.contains(QStringLiteral("Eski Prim")));
    }
}

// The blocks of a sheet's text from the line before each line containing `marker` (the caption
// stands on the second line of a totals block) to the next such block.
QStringList blocksFrom(const QString& text, const QString& marker) {
    QStringList blocks;
    QString previous;
    for (const QString& line : text.split('\n')) {
        if (line.contains(marker)) {
            if (!blocks.isEmpty()) blocks.back().chop(previous.size() + 1);
            blocks << previous + '\n';
        }
        if (!blocks.isEmpty()) blocks.back() += line + '\n';
        previous = line;
    }
    return blocks;
}

TEST(CollectiveSheetOfAllUnits, EachUnitHasItsTotalsAndSignatoriesThenTheGrandTotal) {
    Fixture f;
    const StoredMonth month = readStoredMonth(data::Session(f.database().db()), kYear, kMonth, std::nullopt);
    ASSERT_EQ(month.persons.size(), 18u);
    const QString pdf = f.path("toplu.pdf");
    writePdf(CollectiveSheet(month), pdf);
    // FEN İŞLERİ's 15 persons on two pages, ZABITA's 3 on a page of their own.
    ASSERT_EQ(pdfPageCount(pdf), 3);
    const QString text = pdfText(pdf);
    const QStringList pages = text.split('\f');
    EXPECT_TRUE(pages[0].contains(QStringLiteral(": FEN İŞLERİ")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral(": FEN İŞLERİ")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral(": ZABITA")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("Ayşe Yılmaz")));

    const QStringList totals = blocksFrom(text, QStringLiteral("TOPLAM"));  // letter-spaced captions read back joined
    ASSERT_EQ(totals.size(), 3);  // FEN İŞLERİ, ZABITA, the grand total
    struct Part {
        int unit;
        QStringList signatories, others;
    };
    const Part parts[] = {
        {kUnitA, {"Deniz Hazırlar", "Sevgi Sayar", "Kemal Harcar", "Başkan Yrd."}, {"Nur Yazan", "Ece Veren"}},
        {kUnitB, {"Nur Yazan", "Can Sayman", "Ece Veren", "Şef"}, {"Deniz Hazırlar", "Kemal Harcar"}},
        {0, {}, {"Deniz Hazırlar", "Nur Yazan", "Düzenleyen"}},
    };
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(parts[i].unit);
        const QString& block = totals[qsizetype(i)];
        EXPECT_EQ(block.contains(QRegularExpression(QStringLiteral("GENEL\\s+TOPLAM"))), parts[i].unit == 0);
        const QStringList amounts = amountsIn(block);
        for (const char* expression : {"GELTOP", "KESTOP", "MAAS-ACIKKES", "AYTUT+EGOSTUT", "PCEZA", "ICRA", "KES1"})
            EXPECT_TRUE(amounts.contains(printed(f.storedSum(QString::fromLatin1(expression), parts[i].unit))))
                << expression;
        for (const QString& s : parts[i].signatories) EXPECT_TRUE(block.contains(s)) << s.toStdString();
        for (const QString& s : parts[i].others) EXPECT_FALSE(block.contains(s)) << s.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("18 / E-1018")));
    for (const char* s : {"KAZ4", "KAZ7", "KES5"}) EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
}

// Totals of nine digits (a month of ten thousand persons) print whole, at the sheet's size, each
// inside its own column.
TEST(CollectiveSheetColumns, NineDigitTotalsStayInTheirColumns) {
    StoredMonth month;
    month.year = 2024;
    month.month = 12;
    month.unit = 1;
    month.unitName = QStringLiteral("FEN İŞLERİ");
    auto columns = std::make_shared<RowColumns>();
    for (int p = 1; p <= 2; ++p) {
        Row row(columns);
        row.set("BKOD", 1);
        row.set("PKAYNO", p);
        row.set("ADI", QStringLiteral("Kişi"));
        row.set("SOYADI", QString::number(p));
        for (const char* column :
             {"AILEYRD", "COCYRD", "COCYRD1", "AYTUT", "TABAY", "KIDAY", "OZHIZTAZ", "FAZMES", "YANOD", "TERFAR", "ARTIS",
              "MYOI", "GSSI", "EMKESD", "DVVIADE", "LOJTAZ", "EKODTUT", "KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5", "KAZ6",
              "KAZ7", "KAZ8", "KAZ9", "KAZ10", "YEMEK", "EKTAZ", "GELTOP", "GELVER", "DAMVER", "GSSP", "EMKESM", "MYOP",
              "ICRA", "KIRA", "BES", "SEN1", "KEFALET", "HIZBOR", "PCEZA", "KES1", "KES2", "KES3", "KES4", "KES5",
              "ACIKKES", "KESTOP", "MAAS"})
            row.set(QLatin1String(column), 449999999.99);
        addDisplayFields(row, false);
        month.persons.push_back(row);
    }
    const QTemporaryDir dir;
    const QString pdf = dir.filePath("genis.pdf");
    writePdf(CollectiveSheet(month), pdf);
    const auto words = pdfWords(pdf, 1);
    double personHeight = 0;
    std::vector<PdfWord> totals;
    for (const PdfWord& w : words) {
        if (w.text == QStringLiteral("449.999.999,99")) personHeight = std::max(personHeight, w.yMax - w.yMin);
        if (w.text == QStringLiteral("899.999.999,98")) totals.push_back(w);
    }
    ASSERT_GT(personHeight, 0);
    EXPECT_GE(totals.size(), 40u);  // every column's totals, printed whole
    for (const PdfWord& total : totals) {
        // At the size of the persons' amounts (not shrunk to fit) and clear of every other word.
        EXPECT_NEAR(total.yMax - total.yMin, personHeight, 0.05) << total.xMin;
        for (const PdfWord& other : words) {
            if (&other == &total || other.yMax <= total.yMin || other.yMin >= total.yMax) continue;
            if (other.xMin == total.xMin && other.yMin == total.yMin) continue;
            EXPECT_TRUE(other.xMax <= total.xMin || other.xMin >= total.xMax)
                << total.text.toStdString() << " at " << total.xMin << " meets " << other.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace bordro::reports
