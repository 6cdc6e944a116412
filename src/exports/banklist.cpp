/*
 * Turns the data layer's pay rows into the month's bank list: bankListRows copies each row, adds
 * its net amount and splits its account text with splitAccount according to the bank file kind.
 * The rest works on that list or on the persons left out of it: the payment total, the
 * count-and-sum texts shown beside it, and the two kind tests (writesTextLayout builds on
 * fillsTemplate). bankFilePath uses writesTextLayout to choose between a .TXT name and a
 * month-named .XLS name. The month name comes from core's monthName.
 */
#include "exports/banklist.h"

#include "core/amount_format.h"
#include "core/period.h"

#include <QStringList>

#include <utility>

namespace bordro::exports {

AccountParts splitAccount(const QString& BHN, QChar bdtur) {
    AccountParts parts;
    const ushort k = bdtur.unicode();
    if (k == 'E' || k == '3') {
        // An IBAN: the customer number is characters 15-22, the account characters 23-26.
        parts.MUSNO = BHN.mid(14, 8);
        parts.HESNO = BHN.mid(22, 4);
        return parts;
    }
    // "customer-account" (or "account-sub-account" for Ziraat); without a dash the whole text is
    // the first part.
    const qsizetype dash = BHN.indexOf('-');
    const QString before = dash < 0 ? BHN : BHN.left(dash);
    // Only the first dash splits, and the second part is cut to 30 characters, so "123-456-7"
    // gives "123" and "456-7". For kind '6' these become HESNO and EKNO; for every other kind,
    // MUSNO and HESNO.
    const QString after = dash < 0 ? QString() : BHN.mid(dash + 1, 30);
    if (k == '6') {
        parts.HESNO = before;
        parts.EKNO = after;
    } else {
        parts.MUSNO = before;
        parts.HESNO = after;
    }
    return parts;
}

namespace {

QString monthText(int month) {
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

std::vector<BankListRow> bankListRows(const std::vector<data::BankPayRow>& pay, QChar bdtur) {
    std::vector<BankListRow> rows;
    rows.reserve(pay.size());
    for (const data::BankPayRow& p : pay) {
        BankListRow r;
        // Slice assignment copies the whole data-layer part of the row; NET and account keep their
        // defaults until the next two lines set them.
        static_cast<data::BankPayRow&>(r) = p;
        // Example: MAAS 1000,00, FARK 50,00 and ACIKKES 200,00 give a NET of 850,00.
        r.NET = r.MAAS + r.FARK - r.ACIKKES;
        r.account = splitAccount(r.BHN, bdtur);
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

QString personsAndSum(int persons, Currency sum) {
    // Example: 3 persons with a sum of 12345.67 give "3 kişi, " followed by formatAmount's text
    // for the sum.
    return QStringLiteral("%1 kişi, %2").arg(persons).arg(QString::fromStdString(formatAmount(sum)));
}

}  // namespace

QString leftOutSummary(const std::vector<LeftOutRow>& rows) {
    Currency sum;
    for (const LeftOutRow& r : rows) sum += r.MAAS;
    return QStringLiteral("Dosyaya girmeyen: ") + personsAndSum(int(rows.size()), sum);
}

QString leftOutDetail(const std::vector<LeftOutRow>& rows) {
    struct Reason {
        LeftOutReason reason;
        QString text;
    };
    // The output lines follow this table's order, and only these three reasons are counted.
    const Reason reasons[] = {
        {LeftOutReason::NoAccount, QStringLiteral("Banka hesap numarası yok")},
        {LeftOutReason::NotByTransfer, QStringLiteral("\"Banka Dosya Aktar\" işareti yok")},
        {LeftOutReason::NothingToPay, QStringLiteral("Ödenecek maaşı yok")},
    };
    QStringList lines;
    for (const Reason& reason : reasons) {
        int persons = 0;
        Currency sum;
        for (const LeftOutRow& r : rows)
            if (r.reason == reason.reason) {
                ++persons;
                sum += r.MAAS;
            }
        // A reason with no persons adds no line, so an empty `rows` gives an empty string.
        if (persons > 0) lines << reason.text + ": " + personsAndSum(persons, sum);
    }
    return lines.join('\n');
}

Currency paymentTotal(const std::vector<BankListRow>& rows) {
    Currency total;
    // Only MAAS is summed, so this total differs from the sum of NET whenever a row has FARK or
    // ACIKKES.
    for (const BankListRow& r : rows) total += r.MAAS;
    return total;
}

bool fillsTemplate(QChar bdtur) { return bdtur == QChar('5') || bdtur == QChar('6'); }

bool writesTextLayout(QChar bdtur) {
    // Every code that is not E, 3, 4, 5 or 6 counts as text layout, including unknown codes.
    return !(bdtur == QChar('E') || bdtur == QChar('3') || bdtur == QChar('4') || fillsTemplate(bdtur));
}

QString bankFilePath(const QString& bankFolder, int month, std::optional<int> unit, bool merge, QChar bdtur,
                     const QString& KMUSNO, const QString& recordType) {
    // Example: no merge, unit 12, a text-layout kind, KMUSNO "123" and record type "001" give
    // "MEM_12-123001.TXT" inside the folder named after the month.
    QString name = merge ? QStringLiteral("BİRLEŞİK_") : QStringLiteral("MEM_");
    if (unit) name += QString::number(*unit) + "-";
    if (writesTextLayout(bdtur))
        name += KMUSNO + recordType + ".TXT";
    else
        name += monthText(month) + ".XLS";
    // The customer number and the typed record type are part of a file name, never of a path.
    name.replace('/', '_').replace('\\', '_');
    return bankFolder + "/" + monthText(month) + "/" + name;
}

QString defaultDescription(int month, const QString& year) {
    return monthText(month) + " " + year + " MEMUR MAAŞLARI";
}

}  // namespace bordro::exports
