// TFRMVEKPER: the deputy cards window ("VEKALET MAAŞLARI"), a child window of the main window's
// workspace. It lists the payroll cards of one deputy unit (BIRIM.MTUR 'K'), shows the card under
// the cursor with the person stood in for, edits one card at a time ("Ekle"/"Değiş"/"Sil" while
// browsing, "Kayıt"/"İptal" while adding or changing), links the card to the stood-for person
// chosen in the person search and opens the single-person payroll window in its deputy mode.
#pragma once

#include "app/shell/windows.h"
#ifndef Q_MOC_RUN
#include "app/shell/rowsmodel.h"
#include "data/deputycards.h"
#endif

#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::app {

class DecimalField;

class TFRMVEKPER : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("VEKALET MAAŞLARI");

    TFRMVEKPER(const WindowContext& context, QWidget* parent = nullptr);
    ~TFRMVEKPER() override;

    enum class State { Browsing, Adding, Changing };
    State state() const { return state_; }
    int unit() const { return unit_; }
    // The card under the cursor (every MEMBORBIL column by name); empty when there is none.
    const QVariantMap& card() const { return card_; }

    // Starts a new card for the registry row PKAYNO (what the registry list in choice mode hands
    // back to "Ekle"); refuses a person who already holds a card in the unit.
    void addCardFor(int PKAYNO);
    // Links the card under the cursor to the card of PKAYNO in BKOD (what the person search hands
    // back).
    void linkTo(int PKAYNO, int BKOD);

private:
    void buildWindow();
    void fillUnits();
    void unitChosen();
    void requery(int person = 0);
    void cursorMoved();
    void showCard();
    void setState(State state);

    void EKLE();
    void KAYIT();
    void DEGIS();
    void IPTAL();
    void SIL();
    void chooseStoodFor();
    void clearLink();
    void computePayroll();

    std::optional<data::AuditStamp> auditStamp() const;
    QString unitName() const;
    int currentPerson() const;

    WindowContext context_;
    State state_ = State::Browsing;
    int unit_ = 0;
    QVariantMap card_;
    std::vector<data::DeputyUnit> units_;

    QComboBox* unitBox_ = nullptr;
    QCheckBox* all_ = nullptr;
    QTableView* list_ = nullptr;
    RowsModel<data::DeputyCardRow>* model_ = nullptr;
    QGroupBox* panel_ = nullptr;
    DecimalField* PKOD_ = nullptr;
    QComboBox* UKOD_ = nullptr;
    QComboBox* DURUM_ = nullptr;
    QComboBox* GSSTUR_ = nullptr;
    DecimalField* GOS_ = nullptr;
    DecimalField* EGOS_ = nullptr;
    DecimalField* OHT_ = nullptr;
    DecimalField* EKOD_ = nullptr;
    DecimalField* YOP_ = nullptr;
    DecimalField* OTURUM_ = nullptr;
    QLineEdit* EMSNO_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* TCKNO_ = nullptr;
    QLabel* standName_ = nullptr;
    QLabel* standEMSNO_ = nullptr;
    QLabel* standTCKNO_ = nullptr;
    QLabel* standUnit_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* compute_ = nullptr;
    QPushButton* exit_ = nullptr;
};

}  // namespace bordro::app
