// The small windows around the personnel window: the unit transfer TFRMKURDEG ("Kurum
// Değiştirme"), the quick-entry grid TFRMPERGIR, and the person searches TFRMPERARA ("PERSONEL
// ARAMA İŞLEMİ") and TFRMPERARA1 ("ARŞİV PERSONEL ARAMA İŞLEMİ").
#pragma once

#include "app/shell/windows.h"
#include "data/cards.h"

#include <QDialog>
#include <QVariantMap>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace bordro::app {

// Moves the current card to another unit of this program.
class TFRMKURDEG : public QDialog {
    Q_OBJECT
public:
    TFRMKURDEG(const WindowContext& context, int PKAYNO, int PKOD, int BKOD, const QString& unitName,
               const QString& ADSOY, QWidget* parent = nullptr);

    QComboBox* newUnit() const { return units_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The unit the card went to; 0 while it has not moved.
    int movedTo() const { return movedTo_; }

private:
    void KAYIT();

    WindowContext context_;
    int PKAYNO_, PKOD_, BKOD_;
    int movedTo_ = 0;
    QComboBox* units_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The cards of every active person in one grid for a quick correction of the family and grade
// columns. Edits are held until "Kayıt", which writes them all in one transaction and closes;
// "F6-İptal" drops them and closes.
class TFRMPERGIR : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PERSONEL BİLGİLERİ");

    explicit TFRMPERGIR(const WindowContext& context, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    int columnOf(const QString& name) const { return data::kQuickEntryColumns.indexOf(name); }
    // Sets a cell as the user would: a code column takes the code ("1", "E"), others the text.
    void setCell(int row, const QString& column, const QString& text);
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The row of a card; -1 when it is not listed.
    int rowOf(int PKAYNO, int BKOD) const;

private:
    void fill();
    void KAYIT();
    void updateSpouseCell(int row);

    WindowContext context_;
    std::vector<data::QuickEntryRow> rows_;
    QTableWidget* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Person search over the cards of this program's units. A choice hands {"PKAYNO", "BKOD",
// "PKOD"} to `done` and ends the dialog with Accepted.
class TFRMPERARA : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PERSONEL ARAMA İŞLEMİ");

    TFRMPERARA(const WindowContext& context, std::function<void(const QVariantMap&)> done, QWidget* parent = nullptr);

    QComboBox* unitList() const { return units_; }
    QLineEdit* nameBox() const { return name_; }
    QRadioButton* byCode() const { return byCode_; }
    QRadioButton* byName() const { return byName_; }
    QTableWidget* grid() const { return grid_; }
    // Chooses the row (double-click or Enter).
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SORGULA();

    WindowContext context_;
    std::function<void(const QVariantMap&)> done_;
    std::vector<data::PersonHit> hits_;
    QComboBox* units_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

// Person search for the past-payroll windows: the people of the caller's unit, or, once a sort
// is chosen, every person of the archive. A choice hands {"PKAYNO"} to `done`.
class TFRMPERARA1 : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("ARŞİV PERSONEL ARAMA İŞLEMİ");

    TFRMPERARA1(const WindowContext& context, int BKOD, std::function<void(const QVariantMap&)> done,
                QWidget* parent = nullptr);

    QRadioButton* byCode() const { return byCode_; }
    QRadioButton* byName() const { return byName_; }
    QTableWidget* grid() const { return grid_; }
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(bool archived);

    WindowContext context_;
    int BKOD_;
    std::function<void(const QVariantMap&)> done_;
    std::vector<data::PersonHit> hits_;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

}  // namespace bordro::app
