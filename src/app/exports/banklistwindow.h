#pragma once

#include "app/shell/windows.h"
#include "exports/banklist.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace bordro::app {

// TFRMBNLIST, "BANKA LİSTESİ": the persons paid by transfer in a month with their net amounts,
// the bank transfer file in the institution's bank file kind ("Dosya Oluştur") and its mailing to
// the bank ("Gönder").
class TFRMBNLIST : public QDialog {
    Q_OBJECT
public:
    // Picks a file: caption, starting folder, filter. nullopt when the user cancels.
    using FileChooser = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

    // `month`: the month to start on (the run's payroll month when 0).
    TFRMBNLIST(const WindowContext& context, int month = 0);

    // The open dialogs ("Birleştir", the small button beside "Dosya Yeri", "Gönder"); the file
    // dialog unless replaced (tests).
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    void SORGULA();           // fills the list and "Ödeme Tutarı"
    void DosyaOlustur();      // "Dosya Oluştur"
    void Gonder();            // "Gönder"
    void ListedenCikar(int row);  // pop-up "Listeden Çıkar" on a row of the list

    const std::vector<exports::BankListRow>& rows() const { return rows_; }
    QString outputPath() const;

private:
    void fillUnits();
    void updateOutputPath();
    void chooseOutput();
    exports::BankListScope scope() const;
    int month() const;
    QString bankFolder() const;

    WindowContext context_;
    exports::BankSettings settings_;
    std::vector<exports::BankListRow> rows_;
    QString fileToSend_;
    QString lastDefaultDescription_;
    FileChooser chooseFile_;

    QLineEdit* bankName_;
    QLineEdit* customerNo_;
    QLineEdit* branch_;
    QLineEdit* accountNo_;
    QComboBox* month_;
    QComboBox* unit_;
    QRadioButton* staffAll_;
    QRadioButton* staffCivil_;
    QRadioButton* staffOther_;
    QCheckBox* withDifferences_;
    QLineEdit* description_;
    QLineEdit* recordType_;
    QDateEdit* paymentDate_;
    QLineEdit* total_;
    QLineEdit* output_;
    QCheckBox* merge_;
    QCheckBox* iban_;
    QTableWidget* grid_;
};

}  // namespace bordro::app
