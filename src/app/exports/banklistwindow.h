#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "exports/banklist.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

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

    // The open dialogs ("Birleştir", "Gönder"); the file dialog unless replaced (tests).
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The file types of the output chooser for a bank file kind: the layout's own extension
    // first, then "Tüm Dosyalar (*)".
    static QStringList outputFilters(QChar bdtur);

    void SORGULA();           // fills the list, "Ödeme Tutarı" and the persons left out
    void DosyaOlustur();      // "Dosya Oluştur"
    void Gonder();            // "Gönder"
    void ListedenCikar(int row);  // pop-up "Listeden Çıkar" on a row of the list

    const std::vector<exports::BankListRow>& rows() const;
    const std::vector<exports::LeftOutRow>& leftOut() const { return leftOut_; }
    QString outputPath() const;

private:
    void fillUnits();
    void updateOutputPath();
    void chooseOutput();  // the small button beside "Dosya Yeri": a Save dialog
    exports::BankListScope scope() const;
    int month() const;
    QString bankFolder() const;

    WindowContext context_;
    exports::BankSettings settings_;
    RowsModel<exports::BankListRow>* list_;
    std::vector<exports::LeftOutRow> leftOut_;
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
    QLabel* leftOutLabel_;
    QLineEdit* output_;
    QCheckBox* merge_;
    QCheckBox* iban_;
    QTableView* grid_;
};

}  // namespace bordro::app
