/*
 * Builds the personnel detail list: the fixed headings, the 35 typed cells of one person, and the
 * workbook writer that puts the headings in one row and each person's cells in the rows after it.
 * Headings and cells are matched by position only: cell c of a person is written under heading c,
 * so an entry added, removed or moved in one list must be mirrored in the other. The period text
 * given by the caller is the same for every row.
 */
#include "app/registry/detailexport.h"

#include "exports/xlsxworkbook.h"

namespace bordro::app::registry {

const QStringList& detailHeadings() {
    // Built once on first call and returned by reference; the heading texts, trailing spaces and
    // line break included, go into the workbook exactly as written.
    static const QStringList headings = {
        QStringLiteral("ADI SOYADI"),
        QStringLiteral("HİZMET SINIFI"),
        QStringLiteral("UNVAN"),
        QStringLiteral("GÖREV YAPTIĞI ŞB.MÜD. "),
        QStringLiteral("MAAŞ DÖNEMİ"),
        QStringLiteral("DERECESİ"),
        QStringLiteral("AYLIK ALDIĞI DERECE/KADEME"),
        QStringLiteral("ÖĞRENİM DURUMU"),
        QStringLiteral("EK GÖSTERGE PUANI"),
        QStringLiteral("YAN ÖDEME PUANI"),
        QStringLiteral("ÖHT PUANI"),
        QStringLiteral("EK ÖDEME PUANI"),
        QStringLiteral("SOSYAL DENGE BÜRÜT TUTARI"),
        QStringLiteral("VEKALETEN GÖREV YAPTIĞI KADRO (VARSA) "),
        QStringLiteral("VEKALET ETTİĞİ GÖREV KADRO DERECESİ"),
        QStringLiteral("VEKALET YAN ÖDEME FARK (TUTAR)"),
        QStringLiteral("VEKALET ÖZEL HİZMET FARK (TUTAR) "),
        QStringLiteral("VEKALET    EK ÖDEME FARK (TUTAR) "),
        QStringLiteral("VEKALET SOSYAL DENGE FARK (TUTAR)"),
        QStringLiteral("VEKALET AYLIĞI"),
        QStringLiteral("EVLİLİK DURUMU"),
        QStringLiteral("EŞİ ÇALIŞIYORMU"),
        QStringLiteral("AGİ TUTARI"),
        QStringLiteral("AİLE YARDIMI"),
        QStringLiteral("6 YAŞINDAN BÜYÜK ÇOCUK SAYISI"),
        QStringLiteral("6 YAŞINDAN KÜÇÜK ÇOCUK SAYISI"),
        QStringLiteral("ÇOCUK YARDIMI TUTARI"),
        QStringLiteral("İTFAİYE MAKTU MESAİ TUTARI"),
        QStringLiteral("ZABITA MAKTU MESAİ TUTARI"),
        QStringLiteral("TEMSİL TAZMİNATI"),
        QStringLiteral("MUHTELİF KAZANÇ"),
        QStringLiteral("YEMEK KESİNTİSİ TUTARI"),
        QStringLiteral("SENDİKA AİDATI"),
        QStringLiteral("İŞE BAŞLAMA TARİHİ"),
        QStringLiteral("ASLİ KADROSUNA ATANMA USULÜ \n(MÜDÜR KADROSUNDA BULUNANLAR İÇİN)"),
    };
    return headings;
}

std::vector<DetailCell> detailCells(const data::PersonnelDetailRow& r, const QString& periodText) {
    using C = DetailCell;
    // A default cell is of kind Empty, which the writer skips, leaving the spreadsheet cell blank.
    const C empty;
    // The order here is the order of detailHeadings(); derece and kademe are joined as text, so 3
    // and 2 give "3/2", and KGT becomes an empty cell when it is no date.
    return {
        C::ofText(r.ADSOY),
        C::ofWhole(r.SNFKOD),
        C::ofText(r.UNVAN),
        C::ofText(r.BIRIM),
        C::ofText(periodText),
        C::ofWhole(r.DER),
        C::ofText(QStringLiteral("%1/%2").arg(r.DER).arg(r.KAD)),
        C::ofText(r.OGRDUR),
        empty,
        C::ofWhole(r.YOP),
        C::ofWhole(r.OHT),
        C::ofWhole(r.EKOD),
        C::ofAmount(r.KAZ6),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofWhole(0),
        C::ofText(data::maritalText(r.MHAL)),
        C::ofText(data::spouseText(r.ESI)),
        C::ofAmount(r.VIADE),
        C::ofAmount(r.AILEYRD),
        // The older children under the "older" heading and the younger under the "younger" one.
        C::ofWhole(r.COC2),
        C::ofWhole(r.COC1),
        C::ofAmount(r.COCYRDTOP),
        C::ofAmount(r.FAZMES),
        C::ofAmount(r.FAZMES),
        C::ofAmount(r.FAZMES),
        C::ofAmount(r.FAZMES),
        empty,
        C::ofAmount(r.SENDIKA),
        C::ofDate(r.KGT),
        empty,
    };
}

void writeDetailWorkbook(const QString& path, const std::vector<data::PersonnelDetailRow>& rows,
                         const QString& periodText) {
    exports::XlsxWorkbook book(path, QStringLiteral("PERSONEL"));
    const QStringList& headings = detailHeadings();
    // Headings go in row 1 with the heading style; person rows begin at 2 below.
    for (int c = 0; c < headings.size(); ++c) book.text(1, c, headings[c], exports::XlsxWorkbook::Style::Heading);
    book.setRowHeight(1, 45);
    // The name column gets width 28, and the columns from 1 to the last heading's index (34 for 35
    // headings) get 16.
    book.setColumnWidth(0, 0, 28);
    book.setColumnWidth(1, static_cast<int>(headings.size() - 1), 16);

    int line = 2;
    for (const data::PersonnelDetailRow& r : rows) {
        const std::vector<DetailCell> cells = detailCells(r, periodText);
        // The switch picks the writer call by the cell's kind, so amounts, whole numbers and dates
        // are stored as such rather than as text.
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const DetailCell& cell = cells[static_cast<size_t>(c)];
            switch (cell.kind) {
            case DetailCell::Kind::Text: book.text(line, c, cell.text); break;
            case DetailCell::Kind::Whole: book.number(line, c, cell.whole); break;
            case DetailCell::Kind::Amount: book.amount(line, c, cell.amount); break;
            case DetailCell::Kind::Date: book.date(line, c, cell.date); break;
            case DetailCell::Kind::Empty: break;
            }
        }
        // One spreadsheet row per person in the order of `rows`; an empty vector leaves only the
        // heading row.
        ++line;
    }
    // A list of persons: readable by the owner only, like every file with personal data.
    book.save(FileAccess::OwnerOnly);
}

}  // namespace bordro::app::registry
