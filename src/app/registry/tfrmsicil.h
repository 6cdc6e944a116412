// TFRMSICIL ("SİCİL BİLGİLERİ"): the list of civil registry rows. In choice mode it picks a person
// (the card add of the personnel window); in browse mode it opens the editor. Rows are added and
// changed through TFRMSICBIL and never deleted.
#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/registry.h"

#include <QCollator>
#include <QDialog>
#include <QSortFilterProxyModel>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace bordro::app {

// The order of the registry list: the texts of the sort column the Turkish way ("İ" after "I",
// "Ş" after "S"), equal texts by record number.
class RegistryOrderModel : public QSortFilterProxyModel {
public:
    explicit RegistryOrderModel(QObject* parent);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator collator_;
};

class TFRMSICIL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("SİCİL BİLGİLERİ");

    // Throws data::DataError when the list cannot be read.
    TFRMSICIL(const WindowContext& context, bool choiceMode, QWidget* parent = nullptr);

    // "F2-Ekle", "F4-Değiştir": the editor; after a save the list is read again with the cursor on
    // the stored person.
    void EKLE();
    void DEGISTIR();
    // "F5-Seç" (choice mode): chooses the current person and closes.
    void SEC();

    // The person chosen (choice mode) or last stored; 0 when none.
    int chosenRecord() const { return chosen_; }
    int lastStored() const { return lastStored_; }
    int currentRecord() const;
    bool choiceMode() const { return choiceMode_; }
    // Puts the cursor on a person; false when not listed.
    bool locate(int PKAYNO);
    void setOrder(data::RegistryOrder order);
    void search(const QString& text);

    // The grid as shown (rows in the chosen order).
    QTableView* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }
    QLineEdit* searchBox() const { return search_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requery(int locateOn);
    void openEditor(int mode, int PKAYNO);
    int recordAt(int shownRow) const;
    void showRow(int shownRow);

    WindowContext context_;
    bool choiceMode_ = false;
    data::RegistryOrder order_ = data::RegistryOrder::Name;
    RowsModel<data::RegistryListRow>* model_ = nullptr;
    RegistryOrderModel* orderModel_ = nullptr;
    int chosen_ = 0;
    int lastStored_ = 0;

    QTableView* grid_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    QRadioButton* byNumber_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace bordro::app
