// The bank transfer files of a month's list, one writer per bank file kind (PTANIM.BDTUR):
// the fixed-width text layout, three new spreadsheets and two filled-in bank templates.
#pragma once

#include "exports/banklist.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace bordro::exports {

// Everything a writer needs besides the output path.
struct BankFileInput {
    BankSettings settings;       // KMUSNO, SBKOD, KHESNO (as edited in the window), KURUM, BDTUR
    QString year;                // working year
    int month = 1;
    QString description;         // "Açıklama"
    QString recordType = QStringLiteral("001");  // "Türü"
    QDate paymentDate;           // "Ödeme Tarihi"
    std::vector<BankListRow> rows;
    Currency paymentTotal;       // "Ödeme Tutarı"
    QString earlierFile;         // "Birleştir": the earlier file to merge; empty for none
    bool writeIban = false;      // "IBAN Yaz" (templates only)
    QDateTime createdAt = QDateTime::currentDateTime();  // the header's creation date and time
};

// Checks the bank folder and creates the month's subfolder in it. Throws ExportError with
// "DİKKAT! Belirtilen Klasör Bulunamadı." or "Dosya için İlgili Ay klasörü Oluşturulamadı.".
void prepareBankFolder(const QString& bankFolder, int month);

// Writes the file of the settings' kind at `path` (for the templates: fills the workbook already
// there). Either the whole file is written or the path is left as it was. Throws ExportError.
void writeBankFile(const QString& path, const BankFileInput& input);

// The text layout as bytes (Windows-1254, CR LF); `earlierFile` holds the bytes of the file to
// merge (empty: none). Throws ExportError ("Şube Kodu 4 haneli olmalıdır." among others).
QByteArray bankTextFile(const BankFileInput& input, const QByteArray& earlierFile = {});

}  // namespace bordro::exports
