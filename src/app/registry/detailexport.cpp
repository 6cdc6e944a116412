#include "app/registry/detailexport.h"

#include "exports/outputfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>

#include <cmath>

namespace bordro::app::registry {

const QStringList& detailHeadings() {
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

namespace {
double kurus(double amount) { return std::round(amount * 100.0) / 100.0; }
}  // namespace

QVariantList detailCells(const data::PersonnelDetailRow& r, const QString& periodText) {
    const QVariant empty;
    return {
        r.ADSOY,
        r.SNFKOD,
        r.UNVAN,
        r.BIRIM,
        periodText,
        r.DER,
        QStringLiteral("%1/%2").arg(r.DER).arg(r.KAD),
        r.OGRDUR,
        empty,
        r.YOP,
        r.OHT,
        r.EKOD,
        kurus(r.KAZ6),
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        data::maritalText(r.MHAL),
        data::spouseText(r.ESI),
        kurus(r.VIADE),
        kurus(r.AILEYRD),
        // The older children under the "older" heading and the younger under the "younger" one.
        r.COC2,
        r.COC1,
        kurus(r.COCYRDTOP),
        kurus(r.FAZMES),
        kurus(r.FAZMES),
        kurus(r.FAZMES),
        kurus(r.FAZMES),
        empty,
        kurus(r.SENDIKA),
        r.KGT.isValid() ? QVariant(r.KGT) : empty,
        empty,
    };
}

void writeDetailWorkbook(const QString& path, const std::vector<data::PersonnelDetailRow>& rows,
                         const QString& periodText) {
    const QFileInfo target(path);
    if (!target.dir().exists())
        throw exports::OutputFileError(QStringLiteral("Klasör bulunamadı: %1").arg(target.absolutePath()).toStdString());
    exports::requireRegularOutput(path);
    // The workbook is written beside its final place and takes that place only when complete.
    QString temporaryPath;
    {
        QTemporaryFile reserve(target.dir().filePath(QStringLiteral(".%1.XXXXXX.xlsx").arg(target.completeBaseName())));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw exports::OutputFileError(
                QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, reserve.errorString()).toStdString());
        temporaryPath = reserve.fileName();
    }
    const QByteArray file = QFile::encodeName(temporaryPath);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) {
        QFile::remove(temporaryPath);
        throw exports::OutputFileError(
            QStringLiteral("Dosya yazılamadı: %1 (çalışma kitabı oluşturulamadı)").arg(path).toStdString());
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "PERSONEL");
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd.mm.yyyy");

    lxw_error failure = LXW_NO_ERROR;
    auto check = [&](lxw_error error) {
        if (error != LXW_NO_ERROR && failure == LXW_NO_ERROR) failure = error;
    };
    const QStringList& headings = detailHeadings();
    for (int c = 0; c < headings.size(); ++c)
        check(worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(c), headings[c].toUtf8().constData(), heading));
    worksheet_set_row(sheet, 1, 45, nullptr);
    worksheet_set_column(sheet, 0, 0, 28, nullptr);
    worksheet_set_column(sheet, 1, static_cast<lxw_col_t>(headings.size() - 1), 16, nullptr);

    lxw_row_t line = 2;
    for (const data::PersonnelDetailRow& r : rows) {
        const QVariantList cells = detailCells(r, periodText);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant& v = cells[c];
            const auto col = static_cast<lxw_col_t>(c);
            switch (v.typeId()) {
            case QMetaType::QString:
                if (!v.toString().isEmpty())
                    check(worksheet_write_string(sheet, line, col, v.toString().toUtf8().constData(), nullptr));
                break;
            case QMetaType::Int: check(worksheet_write_number(sheet, line, col, v.toInt(), nullptr)); break;
            case QMetaType::Double: check(worksheet_write_number(sheet, line, col, v.toDouble(), amount)); break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0.0};
                check(worksheet_write_datetime(sheet, line, col, &when, date));
                break;
            }
            default: break;
            }
        }
        ++line;
    }
    errno = 0;
    check(workbook_close(workbook));
    const int systemError = errno;
    if (failure != LXW_NO_ERROR) {
        QFile::remove(temporaryPath);
        // The library's own words, and the system's reason when a write of it failed.
        QString reason = QString::fromUtf8(lxw_strerror(failure));
        if (systemError != 0) reason = QString::fromStdString(fileErrorReason(systemError));
        throw exports::OutputFileError(
            QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, reason).toStdString(), systemError);
    }
    // A list of persons: readable by the owner only, like every file with personal data.
    exports::replaceFileWith(path, temporaryPath);
}

}  // namespace bordro::app::registry
