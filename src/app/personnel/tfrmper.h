// TFRMPER: the personnel window ("PERSONEL BİLGİLERİ"), a child window of the main window's
// workspace. It lists the payroll cards of one unit, shows the card under the cursor and edits
// one card at a time: "Ekle"/"Değiş"/"Sil" while browsing, "Kayıt"/"İptal" while adding or
// changing. Its button panel opens the person's other records.
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/cards.h"
#endif

#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QSortFilterProxyModel;
class QTableView;

namespace bordro::app {

class CardListModel;

// An item of a choice list on the card: the stored key and its text.
struct CardChoice {
    QVariant key;
    QString text;
};

// The checks the opening of the window runs at the start of a month, supplied by the windows of
// promotions and children. A check left unset reports nothing.
struct StartOfMonthChecks {
    // FORM = 'E': promotions due in the unit (TERKONTROL, then TFRMTERFI) and last month's paid
    // increases still on the cards (ARTISKONTROL, then ARTISSIL).
    std::function<void(const WindowContext&, int BKOD)> promotions;
    // BORTEK = 'E': a card of the unit whose child counts no longer match the children's ages,
    // and the officer wants to correct them now (COCKONTROL), opens TFRMCOC for the person under
    // the cursor.
    std::function<bool(const WindowContext&, int BKOD)> childrenChanged;
};
void setStartOfMonthChecks(StartOfMonthChecks checks);
// The checks of the promotions and children windows, which the window runs unless a test sets others.
StartOfMonthChecks defaultStartOfMonthChecks();

class TFRMPER : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PERSONEL BİLGİLERİ");
    static inline const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");
    // "Geçmiş Bord." and "Matrahlar" without a person in the list.
    static inline const QString kChoosePersonMessage = QStringLiteral("DİKKAT! Önce listeden bir personel seçiniz.");
    static inline const QString kChooseUnit = QStringLiteral("DİKKAT!! Birim Seçiniz");
    static inline const QString kDeleteQuestion =
        QStringLiteral("DİKKAT! Bu kişiye ait tüm bilgiler silinecektir.Onaylıyormusunuz.");

    enum class State { Browsing, Adding, Changing };

    // `BKOD`: the unit to start on; 0 takes the institution's active unit.
    TFRMPER(const WindowContext& context, int BKOD, QWidget* parent = nullptr);
    ~TFRMPER() override;

    // Chooses a unit by its code (the unit change of the chooser); false when it is not listed.
    bool chooseUnit(int BKOD);
    int currentUnit() const { return unit_; }
    // Puts the cursor on a person's card; false when the list does not hold it.
    bool selectPerson(int PKAYNO);
    int currentPerson() const;
    // The people of the list, in the order shown.
    QList<int> listedPersons() const;
    State state() const { return state_; }

    // "Ekle" after the registry's choice: a new card of `PKAYNO` in the current unit.
    void addCardFor(int PKAYNO);
    // "Başka Birime Aktar.": the unit-transfer dialog for the current card.
    void transferCard();

    QComboBox* unitList() const { return units_; }
    QCheckBox* allBox() const { return all_; }
    QLineEdit* searchBox() const { return search_; }
    QTableView* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QTabWidget* pages() const { return pages_; }
    // The editor of a card column (or of a registry value shown: ADSOY, BABA, EMSICNO, TCKNO).
    QWidget* field(const QString& column) const;
    // Types a text into a field, or chooses the item with that code in a choice list.
    bool setFieldText(const QString& column, const QString& text);
    QString fieldText(const QString& column) const;
    // The captions of the extra-earning and special-deduction rows shown, top to bottom.
    QStringList earningCaptions() const;
    QStringList deductionCaptions() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QString column;
        QString label;
        QLineEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        bool registry = false;   // a value of SICIL shown on the card, not edited here
        QString loaded;          // the text or code shown when the card was loaded
    };

    void buildWindow();
    QWidget* buildCard();
    void buildPanel(QWidget* host);
    Field& addEdit(QFormLayout* form, const QString& label, const QString& column, bool registry = false);
    Field& addChoice(QFormLayout* form, const QString& label, const QString& column,
                     const std::vector<CardChoice>& items);
    void fillUnits();
    void unitChanged();
    void requery(std::optional<int> keepPerson = std::nullopt);
    void KAZANCDUZENLE();
    void KESBASLIK();
    void loadCard();
    void showCard(const QVariantMap& card, const std::optional<data::CardPerson>& person);
    void fillSubClasses();
    void maritalStateChanged();
    void setState(State state);
    void EKLE();
    void DEGIS();
    void KAYIT();
    void IPTAL();
    void SIL();
    void search(const QString& text);
    void openGradePicker(bool pension);
    void openRecordWindow(const QString& name, bool needsUnit);
    void quickEntry();
    void editRegistry();
    void runStartOfMonthChecks();
    void closeWindow();
    std::optional<data::AuditStamp> auditStamp() const;
    QString unitName() const;
    std::vector<Field*> fieldsOf(const QString& column);
    QVariant fieldValue(const Field& f) const;  // the code or text now shown
    QString shownText(const Field& f) const;

    WindowContext context_;
    int unit_ = 0;
    QString unitKind_;
    State state_ = State::Browsing;
    bool closing_ = false;
    QVariantMap card_;                        // the card as read (empty while adding)
    std::optional<data::CardPerson> person_;  // the person of the card shown
    QStringList columns_;

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::unique_ptr<Field>> rowFields_;  // the extra-earning and deduction rows

    QComboBox* units_ = nullptr;
    QCheckBox* all_ = nullptr;
    QLineEdit* search_ = nullptr;
    CardListModel* listModel_ = nullptr;
    QSortFilterProxyModel* listProxy_ = nullptr;
    QTableView* list_ = nullptr;
    QWidget* cardArea_ = nullptr;
    QGroupBox* registryGroup_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QGroupBox* earningsGroup_ = nullptr;
    QFormLayout* earningRows_ = nullptr;
    QFormLayout* deductionRows_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* salaryGrade_ = nullptr;
    QPushButton* pensionGrade_ = nullptr;
    QList<QPushButton*> panelButtons_;
    QAction* transfer_ = nullptr;
    QAction* registryEdit_ = nullptr;
};

}  // namespace bordro::app
