// The small windows around the personnel window: the unit transfer TFRMKURDEG ("Kurum
// Değiştirme"), the quick-entry grid TFRMPERGIR, and the person searches TFRMPERARA ("PERSONEL
// ARAMA İŞLEMİ") and TFRMPERARA1 ("ARŞİV PERSONEL ARAMA İŞLEMİ").
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/cards.h"
#endif

#include <QDialog>
#include <QVariantMap>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace bordro::app {

class PersonHitModel;
class QuickEntryModel;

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

    QTableView* grid() const { return grid_; }
    QuickEntryModel* model() const { return model_; }
    int columnOf(const QString& name) const { return int(data::kQuickEntryColumns.indexOf(name)); }
    // Sets a cell as the user would: a code column takes the code ("1", "E"), others the text.
    void setCell(int row, const QString& column, const QString& text);
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The row of a card; -1 when it is not listed.
    int rowOf(int PKAYNO, int BKOD) const;

private:
    void fill();
    void KAYIT();

    WindowContext context_;
    QuickEntryModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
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
    QTableView* grid() const { return grid_; }
    PersonHitModel* model() const { return model_; }
    // Chooses the row (double-click or Enter).
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SORGULA();

    WindowContext context_;
    std::function<void(const QVariantMap&)> done_;
    PersonHitModel* model_ = nullptr;
    QComboBox* units_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QTableView* grid_ = nullptr;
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
    QTableView* grid() const { return grid_; }
    PersonHitModel* model() const { return model_; }
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(bool archived);

    WindowContext context_;
    int BKOD_;
    std::function<void(const QVariantMap&)> done_;
    PersonHitModel* model_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace bordro::app
