// TFRMCOC ("ÇOCUK TANIMLARI"): the children of one person with their ages, the two allowance
// counts (up to six years, older than six) compared with the person's card in the current unit,
// and "Güncelle", which writes the counts into every card of the person.
#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/children.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

class TFRMCOC : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("ÇOCUK TANIMLARI");
    static inline const QString kMismatch = QStringLiteral("HATA! Bordro ile uyuşmazlık var.");
    static inline const QString kUpdateQuestion =
        QStringLiteral("DİKKAT! Bu Bilgiler Personel Çocuk sayılarına aktarılacaktır. Onaylıyormusunuz.");

    // PKAYNO: the person; BKOD: the current unit (its card is compared); name: "Personel Adı"
    // (read from the registry when empty). Throws data::DataError.
    TFRMCOC(const WindowContext& context, int PKAYNO, int BKOD, const QString& name, QWidget* parent = nullptr);

    // "Yeni": an empty row in the editing fields; "Kayıt": stores the row being edited (false and
    // a message when a field is wrong); "Sil": removes the current child after a question.
    void YENI();
    bool KAYIT();
    void SIL();
    // "Güncelle": the question, then the counts into the cards.
    void GUNCELLE();
    // "ESC-Çıkış": stores a pending edit, then closes (stays open when the edit is refused).
    void CIKIS();

    const data::ChildCounts& counts() const { return counts_; }
    bool mismatchShown() const;
    QTableView* grid() const { return grid_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* birthEdit() const { return birth_; }
    QComboBox* schoolBox() const { return school_; }
    QComboBox* sexBox() const { return sex_; }
    QLineEdit* motherEdit() const { return mother_; }
    QLineEdit* fatherEdit() const { return father_; }
    QLabel* youngerLabel() const { return younger_; }
    QLabel* olderLabel() const { return older_; }
    QLabel* totalLabel() const { return total_; }
    // Selects the child row `row` of the grid into the editing fields.
    void selectChild(int row);

protected:
    void reject() override;  // Esc goes through "ESC-Çıkış"

private:
    void requery(int keepHNO);
    void SAYIM();
    void showRow(int row);
    void markDirty();

    WindowContext context_;
    int PKAYNO_;
    int BKOD_;
    RowsModel<data::ChildRow>* model_ = nullptr;
    data::ChildCounts counts_;
    int editingHNO_ = 0;  // 0: a new child
    bool dirty_ = false;
    bool loading_ = false;

    QTableView* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* birth_ = nullptr;
    QComboBox* school_ = nullptr;
    QComboBox* sex_ = nullptr;
    QLineEdit* mother_ = nullptr;
    QLineEdit* father_ = nullptr;
    QLabel* younger_ = nullptr;
    QLabel* older_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* warning_ = nullptr;
};

// TFRMMENU.COCKONTROL: looks for a card of unit BKOD whose child counts no longer match the
// children's ages today; at the first one asks whether to correct the counts now. 1 for Yes, 0 for
// No or when every card matches. Callers run it when PTANIM.BORTEK is 'E' (the personnel window
// then opens TFRMCOC for the person under its cursor). A database error is shown and gives 0.
int COCKONTROL(const WindowContext& context, int BKOD);

inline const QString kChildCheckQuestion =
    QStringLiteral("DİKKAT! Bu ay Personel Çocuk sayılarında Değişiklik bulunmaktadır.\nŞimdi yapmak istermisiniz.");

}  // namespace bordro::app
