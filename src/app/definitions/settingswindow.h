// TFRMGENTAN ("GENEL TANIMLAR"): the institution settings of the one PTANIM row, the output folders
// of the bank and pension files and the rate service's address in the settings store, the location
// of the accounting database (tab "Muhasebe": server, folder, layout; in the accounting settings
// store TEVRA/DEFTERIX), and the institution logo. Opened read-only; "Değiştir" opens the panels for editing.
#pragma once

#include "app/shell/windows.h"
#include "data/accounting.h"
#include "data/definitions.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace bordro::app {

class TFRMGENTAN : public QDialog {
    Q_OBJECT
public:
    // The file dialog's filter of the logo.
    static inline const QString kLogoFilter =
        QStringLiteral("All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)");

    explicit TFRMGENTAN(const WindowContext& context, QWidget* parent = nullptr);

    void DEGISTIR();  // "Değiştir" in view mode, "Kayıt" in edit mode
    void CIKIS();     // "Çıkış": stores the row and the folders, closes
    void LOGOYUKLE(); // the logo's load button: asks for the file (see askLogoFile)
    void loadLogo(const QString& file);  // loads the picture and stores it at once
    void LOGOSIL();   // the clear button
    // Asks for the logo file; tests put their own answer in.
    std::function<QString(QWidget*)> askLogoFile;

    bool editing() const { return editing_; }
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* field(const QString& name) const { return fields_.value(name); }
    QComboBox* list(const QString& name) const { return lists_.value(name); }
    QCheckBox* check(const QString& column) const { return checks_.value(column); }
    QLabel* logo() const { return logo_; }
    QPushButton* changeButton() const { return change_; }
    const data::Record& row() const { return row_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readDistricts();
    void collect();
    bool post();
    void storeFolders();
    void storeAccountingLocation();
    QString accountingDefaultFolder() const;
    void showLogo();
    void setPanelsEnabled(bool enabled);

    WindowContext context_;
    data::Record row_;
    QTabWidget* tabs_;
    QMap<QString, QLineEdit*> fields_;
    QMap<QString, QComboBox*> lists_;
    QMap<QString, QCheckBox*> checks_;
    data::AccountingLocation accounting_;  // as shown when the window opened (or last stored)
    QLabel* logo_;
    QPushButton* change_;
    bool editing_ = false;
    bool leaving_ = false;
};

}  // namespace bordro::app
