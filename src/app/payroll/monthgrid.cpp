/*
 * Builds the column definitions of the payroll run's two grids (person data and computed results)
 * and the models behind them. Each RunColumn gives either a text function or a money function over
 * a RunLine. Money columns also answer AmountRole and feed the per-column summaries. RunLinesModel
 * keeps a pointer to the caller's lines. After each show, the first call to totals or
 * contentWidths fills the summaries once, and later calls reuse them. TotalsModel holds the
 * strings of the totals row under a grid.
 */
#include "app/payroll/monthgrid.h"

#include "app/shell/numberfields.h"

#include <QFontMetrics>

#include <array>
#include <cstdint>

namespace bordro::app {
namespace {

// Title code whose special-service compensation the grid does not show (it is still in GELTOP).
constexpr int kNoSpecialServiceTitle = 15;

// Tax rates in percent: "15", "27,5".
QString percentText(double rate) { return rateText(rate, 4); }

// The no-code value gives an empty cell, and the unpaid-leave code is shown as "Ü". Any other code
// is shown as its own Latin-1 letter.
QString codeOf(char c) {
    if (c == payroll::kNoCode) return {};
    if (c == payroll::kDurumUnpaidLeave) return QStringLiteral("Ü");
    return QString(QChar::fromLatin1(c));
}

// Display texts of the codes in the grids.
QString durumText(char c) {
    switch (c) {
    case 'E': return QStringLiteral("Evet");
    case 'H': return QStringLiteral("Hayır");
    case 'D': return QStringLiteral("Diğer");
    case 'A': return QStringLiteral("Açığa Alınma");
    case payroll::kDurumUnpaidLeave: return QStringLiteral("Ücretsiz İzin");
    default: return codeOf(c);
    }
}
QString gssturText(char c) {
    switch (c) {
    case 'E': return QStringLiteral("EMEKLİ SANDIĞI");
    case '5': return QStringLiteral("5510 S.K.");
    case 'Y': return QStringLiteral("YOK");
    case 'V': return QStringLiteral("VEKALET");
    default: return codeOf(c);
    }
}
// Unknown marital codes are shown as stored.
QString mhalText(const QString& c) {
    if (c == QLatin1String("1")) return QStringLiteral("Evli");
    if (c == QLatin1String("2")) return QStringLiteral("Bekar");
    if (c == QLatin1String("3")) return QStringLiteral("Boşanmış");
    return c;
}
QString perturText(char c) {
    switch (c) {
    case 'M': return QStringLiteral("Memur");
    case 'S': return QStringLiteral("Sözleşmeli");
    case 'D': return QStringLiteral("Diğer");
    default: return codeOf(c);
    }
}
QString yesNoText(const QString& c) {
    if (c == QLatin1String("E")) return QStringLiteral("Evet");
    if (c == QLatin1String("H")) return QStringLiteral("Hayır");
    return c;
}

// The index of an archive column of the card, found once per column definition.
std::size_t archiveIndex(const char* column) {
    // An unknown name gives the list's size, an index past every listed column.
    for (std::size_t i = 0; i < data::kArchiveCardColumns.size(); ++i)
        if (qstrcmp(data::kArchiveCardColumns[i], column) == 0) return i;
    return data::kArchiveCardColumns.size();
}
QString archiveText(const data::RunCard& c, std::size_t index) {
    if (index >= c.archive.size()) return {};
    const QVariant& v = c.archive[index];
    // Whole numbers straight to text: the general conversion costs more than the rest of a row.
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    default: return v.toString().trimmed();
    }
}

using Line = data::RunLine;
using Money = std::optional<Currency>;

// The fields are the caption, the text, the money function, the right alignment and the
// whole-number indices. A text column has no money function, so it is never summed or measured as
// an amount.
RunColumn textColumn(const char* caption, std::function<QString(const Line&)> text, bool rightAligned = false) {
    return {QString::fromUtf8(caption), std::move(text), {}, rightAligned, {}};
}
RunColumn moneyColumn(const QString& caption, std::function<Money(const Line&)> money) {
    return {caption, {}, std::move(money), true, {}};
}
// Amounts of the monthly salary proper, empty for persons of salary kind 'D' ("Diğer").
RunColumn salaryPart(const char* caption, Currency payroll::PayrollResult::*field) {
    return moneyColumn(QString::fromUtf8(caption), [field](const Line& l) -> Money {
        if (l.input.card.PERTUR == 'D') return std::nullopt;
        return l.result.*field;
    });
}
RunColumn plain(const char* caption, Currency payroll::PayrollResult::*field) {
    return moneyColumn(QString::fromUtf8(caption), [field](const Line& l) -> Money { return l.result.*field; });
}
// A card number shown as it is stored (the archive columns of the card).
RunColumn number(const char* caption, const char* column) {
    // Giving wholeNumbers lets contentWidths estimate the column width from digit counts instead
    // of building each cell's text.
    const std::size_t index = archiveIndex(column);
    RunColumn c = textColumn(caption, [index](const Line& l) { return archiveText(l.input, index); }, true);
    c.wholeNumbers = {index};
    return c;
}
RunColumn yesNo(const char* caption, const char* column) {
    const std::size_t index = archiveIndex(column);
    return textColumn(caption, [index](const Line& l) { return yesNoText(archiveText(l.input, index)); });
}

// Two stored whole numbers of the card joined by '/' ("8/3").
RunColumn pairColumn(const char* caption, std::size_t first, std::size_t second) {
    // A null part gives an empty text on its side of the slash, e.g. "8/" when the second value is
    // missing.
    RunColumn c = textColumn(caption, [first, second](const Line& l) {
        return archiveText(l.input, first) + "/" + archiveText(l.input, second);
    });
    c.wholeNumbers = {first, second};
    return c;
}

bool isWholeNumber(const QVariant& v) {
    const int type = v.typeId();
    return type == QMetaType::Short || type == QMetaType::Int || type == QMetaType::LongLong;
}

// The number of characters of a whole number's text: its digits and the minus sign.
int digitCount(qint64 n) {
    // For -123, count starts at 2 and m is 123. The steps at 123 and 12 raise it to 4, the length
    // of "-123". Negating n + 1 before adding 1 keeps the smallest qint64 from overflowing.
    int count = n < 0 ? 2 : 1;
    for (quint64 m = n < 0 ? quint64(-(n + 1)) + 1 : quint64(n); m >= 10; m /= 10) ++count;
    return count;
}

// The kuruş a cell shows: the amount rounded to two decimals, a half away from zero, as the
// Turkish amount text rounds it.
std::int64_t shownKurus(Currency amount) {
    const std::int64_t units = amount.units();
    const std::int64_t step = Currency::unitsPerKurus;
    // For a step of s units per kuruş, half a step is added to the magnitude before the division.
    // So 2.5 kuruş becomes 3 and -2.5 becomes -3.
    return units < 0 ? -((-units + step / 2) / step) : (units + step / 2) / step;
}

}  // namespace

std::vector<RunColumn> personGridColumns() {
    // The archive indices are looked up once per build of the column list, not once per cell.
    const std::size_t der = archiveIndex("DER"), kad = archiveIndex("KAD");
    const std::size_t mder = archiveIndex("MDER"), mkad = archiveIndex("MKAD"), mhal = archiveIndex("MHAL");
    return {
        textColumn("Sicil No", [](const Line& l) { return integerText(l.input.PKOD, false); }, true),
        textColumn("Adı Soyadı", [](const Line& l) { return l.input.ADSOY; }),
        textColumn("Birim", [](const Line& l) { return l.input.BIRIM; }),
        textColumn("Görev Ünvanı", [](const Line& l) { return l.input.UNVAN; }),
        pairColumn("D/K", der, kad),
        pairColumn("E.D/K", mder, mkad),
        number("Gösterge", "GOS"),
        number("Ek Gösterge", "EGOS"),
        number("Kıdem Yılı", "KIDEM"),
        textColumn("Medeni Hali", [mhal](const Line& l) { return mhalText(archiveText(l.input, mhal)); }),
        number("0-6 Yaş", "COC1"),
        number("6 Yaş Ü.", "COC2"),
        textColumn("Hesap Durumu", [](const Line& l) { return durumText(l.input.card.DURUM); }),
        textColumn("Maaş Türü", [](const Line& l) { return perturText(l.input.card.PERTUR); }),
        textColumn("Sigorta Türü", [](const Line& l) { return gssturText(l.input.card.GSSTUR); }),
        number("Yan Ödeme P.", "YOP"),
        number("Özel Hiz.Taz.%", "OHT"),
        number("Ek Ödeme P.", "EKOD"),
        number("Kıstel Yevmiye", "KGUN"),
        yesNo("Kefalet", "KEFALET"),
        yesNo("Sendika", "SENDIKA"),
        yesNo("Vekil Memur", "VEKIL"),
    };
}

// Column order: fixed earnings, named extra earnings, tax and deductions, named extra deductions,
// and the totals. Each named column captures its own slot n. Skipping an empty caption therefore
// leaves the other captions on their own KAZTUT or KESTUT amounts.
std::vector<RunColumn> resultGridColumns(const std::array<QString, 10>& earnings,
                                          const std::array<QString, 5>& deductions) {
    using R = payroll::PayrollResult;
    std::vector<RunColumn> list = {
        textColumn("Adı Soyadı", [](const Line& l) { return l.input.ADSOY; }),
        textColumn("Hesap Durumu", [](const Line& l) { return durumText(l.input.card.DURUM); }),
        textColumn("Kıstel Gün",
                   [](const Line& l) { return l.input.card.KGUN > 0 ? integerText(l.input.card.KGUN) : QString(); }, true),
        salaryPart("Aylık Tutar", &R::AYTUT),
        salaryPart("Ek Gös.Tutarı", &R::EGOSTUT),
        salaryPart("Emk.Aylık", &R::EKAYTUT),
        salaryPart("Emk.Ek Gös.", &R::EKEGOSTUT),
        salaryPart("Taban Ay.", &R::TABAY),
        salaryPart("Kıdem Ay.", &R::KIDAY),
        salaryPart("Yan Ödeme", &R::YANOD),
        salaryPart("Toplam Aylık", &R::TOPAYTUT),
        moneyColumn(QStringLiteral("Öz.Hiz.Taz."),
                    [](const Line& l) -> Money {
                        // For this title code the cell is empty, so the amount is neither shown
                        // nor summed, though GELTOP still holds it.
                        if (l.input.UKOD == kNoSpecialServiceTitle) return std::nullopt;
                        return l.result.OHTTUT;
                    }),
        plain("Ek Ödeme", &R::EKODTUT),
        plain("Lojman Taz.", &R::LOJTAZ),
        plain("Ek Tazminat", &R::EKTAZTUT),
        plain("Dil Taz.", &R::DILTAZ),
        plain("Diğer Taz.", &R::DIGTAZTUT),
        plain("Fazla Mesai", &R::FMESTUT),
        plain("Yemek", &R::YEMEK),
        plain("Aile Yrd.", &R::AILEYRD),
        plain("Çocuk Yrd.", &R::TCOCYRD),
        plain("Terfi Farkı", &R::TERFI),
        plain("% 100 Artış", &R::ARTIS1),
    };
    for (std::size_t n = 0; n < earnings.size(); ++n)
        if (!earnings[n].isEmpty())
            list.push_back(moneyColumn(earnings[n], [n](const Line& l) -> Money { return l.result.KAZTUT[n]; }));
    std::vector<RunColumn> rest = {
        plain("GELİR TOPLAMI", &R::GELTOP),
        plain("G.V.Matrahı", &R::GVMAT),
        textColumn("G.V.Oranı %", [](const Line& l) { return percentText(l.result.GVOR); }, true),
        plain("Gelir Ver.", &R::GELVER),
        textColumn("A.Ü.G.V.Oranı %", [](const Line& l) { return percentText(l.result.GVOR1); }, true),
        plain("Gelir Ver.Kes.", &R::GELVERK),
        plain("Damga V.", &R::DAMVER),
        plain("Damga V.Kes.", &R::DAMVERK),
        plain("Em.Kes.(M)", &R::EMKESM),
        plain("Em.Kes.(D)", &R::EMKESD),
        plain("G.S.S.(%12)", &R::GECICI),
        plain("M.Y.O.İşveren", &R::MYOI),
        plain("M.Y.O.Personel", &R::MYOP),
        plain("G.S.S.İşveren", &R::GSSI),
        plain("G.S.S.Personel", &R::GSSP),
        plain("Sendika", &R::SENTUT),
        textColumn("Sendika Adı", [](const Line& l) { return QString::fromUtf8(l.result.unionName()); }),
        plain("Kefalet", &R::KEFTUT),
        plain("İcra", &R::ICRA),
        plain("Hizmet Borç.", &R::HIZBOR),
        plain("Kira", &R::KIRA),
        plain("Para Cezası", &R::PCEZA),
        plain("B.E.S.", &R::BESTUT),
    };
    // The rest list only groups the middle columns so that they can be appended after the variable
    // earnings.
    for (RunColumn& c : rest) list.push_back(std::move(c));
    for (std::size_t n = 0; n < deductions.size(); ++n)
        if (!deductions[n].isEmpty())
            list.push_back(moneyColumn(deductions[n], [n](const Line& l) -> Money { return l.result.KESTUT[n]; }));
    std::vector<RunColumn> totals = {
        plain("KESİNTİ TOPLAMI", &R::KESTOP),
        plain("A.G.İ.", &R::ASGIND),
        plain("NET MAAŞ", &R::MAAS),
        plain("Emanete Alınan", &R::ACIKKES),
    };
    for (RunColumn& c : totals) list.push_back(std::move(c));
    return list;
}

RunLinesModel::RunLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

// The vector is not copied; it must stay alive and unchanged while the model shows it. Clearing
// the summaries inside the reset keeps totals from describing the previous lines.
void RunLinesModel::show(const std::vector<data::RunLine>* lines, std::vector<RunColumn> columns) {
    beginResetModel();
    lines_ = lines;
    columns_ = std::move(columns);
    summaries_.clear();  // found when the totals or the widths are first asked for
    endResetModel();
}

void RunLinesModel::summarize() const {
    // The cache counts as filled when it has one entry per column. show clears it, so the next
    // call after a show computes again.
    if (summaries_.size() == columns_.size()) return;
    summaries_.assign(columns_.size(), MoneySummary{});
    // Without lines, every summary stays empty, so totals are zero and widths are empty.
    if (!lines_) return;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const RunColumn& column = columns_[c];
        if (!column.money) continue;
        MoneySummary& summary = summaries_[c];
        for (const data::RunLine& line : *lines_) {
            const Money amount = column.money(line);
            if (!amount) continue;
            // The kuruş shown are summed, not the exact amounts. For example, three amounts of
            // 0.333 each show 0.33, and the total is 0.99 rather than 1.00.
            summary.kurus += shownKurus(*amount);
            // The widest text is taken to be that of the smallest or the largest amount, so a
            // money column needs only two texts measured.
            if (!summary.any || *amount < summary.smallest) summary.smallest = *amount;
            if (!summary.any || *amount > summary.largest) summary.largest = *amount;
            summary.any = true;
        }
    }
}

std::vector<int> RunLinesModel::contentWidths(const QFontMetrics& metrics) const {
    // The advances of the Latin and Turkish letters, looked up once each.
    std::array<int, 0x180> advances;
    // -1 marks a character whose advance has not been measured yet.
    advances.fill(-1);
    auto widthOf = [&](const QString& text) {
        int width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < advances.size()) {
                int& advance = advances[u];
                if (advance < 0) advance = metrics.horizontalAdvance(ch);
                width += advance;
            } else {
                width += metrics.horizontalAdvance(ch);
            }
        }
        return width;
    };
    std::vector<int> widths(columns_.size(), 0);
    if (!lines_) return widths;
    summarize();
    // Whole numbers are at most as wide as their characters at the widest digit's advance.
    int digit = 0;
    // One advance, the widest among the digits and the minus sign, is used for every character of
    // a whole number, so the estimate is never narrower than the text.
    for (const char d : QByteArrayView("0123456789-")) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
    const int slash = metrics.horizontalAdvance(QLatin1Char('/'));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const RunColumn& column = columns_[c];
        int& widest = widths[c];
        if (column.money) {
            const MoneySummary& summary = summaries_[c];
            if (summary.any)
                widest = std::max(widthOf(amountText(summary.smallest)), widthOf(amountText(summary.largest)));
            continue;
        }
        for (const data::RunLine& line : *lines_) {
            bool numbers = !column.wholeNumbers.empty();
            // With k numbers joined, k - 1 slashes are counted. For "8/3" that is one slash plus
            // two digit widths.
            int width = int(column.wholeNumbers.size() - (numbers ? 1 : 0)) * slash;
            for (std::size_t place : column.wholeNumbers) {
                const QVariant& v = line.input.archive[place];
                // A null value adds no digits, matching its empty text.
                if (v.isNull()) continue;
                // If any value in the line is not a whole number, that line is measured by its
                // real text instead.
                if (!isWholeNumber(v)) {
                    numbers = false;
                    break;
                }
                width += digitCount(v.toLongLong()) * digit;
            }
            widest = std::max(widest, numbers ? width : widthOf(column.text(line)));
        }
    }
    return widths;
}

int RunLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !lines_ ? 0 : int(lines_->size());
}

int RunLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RunLinesModel::data(const QModelIndex& index, int role) const {
    // A null line pointer, or an index past the rows or columns, gives an empty value.
    if (!index.isValid() || !lines_ || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const RunColumn& column = columns_[std::size_t(index.column())];
    const data::RunLine& line = (*lines_)[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (column.money) {
            const Money amount = column.money(line);
            return amount ? amountText(*amount) : QString();
        }
        return column.text(line);
    case Qt::TextAlignmentRole:
        return column.rightAligned ? QVariant(int(kNumberAlignment)) : QVariant();
    // AmountRole gives the raw units as a qlonglong. It is empty for text columns and for empty
    // money cells.
    case AmountRole:
        if (column.money)
            if (const Money amount = column.money(line)) return qlonglong(amount->units());
        return {};
    default: return {};
    }
}

QVariant RunLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and out-of-range sections get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[std::size_t(section)].caption;
    return {};
}

Qt::ItemFlags RunLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // the grids show; the card editor edits
}

// The list has one entry per column so that it lines up with TotalsRow. The first entry is the
// caller's label, and any column that summed() rejects is left blank.
QStringList RunLinesModel::totals(const QString& first) const {
    summarize();
    QStringList texts;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c == 0) {
            texts << first;
            continue;
        }
        const RunColumn& column = columns_[c];
        if (!column.summed()) {
            texts << QString();
            continue;
        }
        // The sum of what the rows show, so that the totals row equals the sum of the rows above.
        texts << amountText(Currency::fromUnits(summaries_[c].kurus * Currency::unitsPerKurus));
    }
    return texts;
}

TotalsModel::TotalsModel(QObject* parent) : QAbstractTableModel(parent) {}

// rightAligned may be shorter than texts; a column without an entry is left-aligned.
void TotalsModel::setTexts(const QStringList& texts, const QList<bool>& rightAligned) {
    beginResetModel();
    texts_ = texts;
    rightAligned_ = rightAligned;
    endResetModel();
}

// There is always exactly one row, even with no texts, so the totals strip keeps its height.
int TotalsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

int TotalsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(texts_.size()); }

QVariant TotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() != 0 || index.column() >= texts_.size()) return {};
    if (role == Qt::DisplayRole) return texts_[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() < rightAligned_.size() && rightAligned_[index.column()])
        return int(kNumberAlignment);
    return {};
}

// Cells are enabled but not selectable, which matches the totals table's NoSelection.
Qt::ItemFlags TotalsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace bordro::app
