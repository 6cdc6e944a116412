// The leave window `TFRMIZIN` ("PERSONEL İZİN BİLGİLERİ"): the unit's active people, the leaves of
// the selected person with the editor of one leave, the person's leave balance of the working
// year, the printed leave approval form and the yearly entitlement of every listed person.
#pragma once

#include "app/shell/windows.h"
#include "data/leave.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace bordro::reports {
class Report;
}

namespace bordro::app {

template <class Row>
class RowsModel;

// Prints a report: the print dialog, then preview or printer. Returns false when cancelled.
using LeaveFormPrinter = std::function<bool(const reports::Report& report, bool preview, QWidget* parent)>;

inline const QString kLeaveDeleteQuestion = QStringLiteral("DİKKAT! Bu izin bilgileri silinecektir.Onaylıyormusunuz.");
inline const QString kEntitlementQuestion =
    QStringLiteral("DİKKAT! Girdiğiniz miktar bütün personele aktarılacaktır, Onaylıyormusunuz.");
inline const QString kLeaveIncompleteMessage =
    QStringLiteral("DİKKAT! İzin miktarı, izin başlama ve izin bitiş tarihi girilmeden izin kaydedilemez.");
inline const QString kLeaveOrderMessage =
    QStringLiteral("DİKKAT! İzin bitiş tarihi izin başlama tarihinden önce olamaz.");

QString leaveKindText(int ITUR);  // 1 "Yıllık İzin" .. 4 "Ücretsiz İzin"

class TFRMIZIN : public QDialog {
    Q_OBJECT
public:
    // `BKOD` the unit chosen at opening (0: the first); `PKAYNO` the person selected (0: the first).
    TFRMIZIN(const WindowContext& context, int BKOD, int PKAYNO);

    void setPrinter(LeaveFormPrinter printer) { printer_ = std::move(printer); }
    // Asks for the days of "Yıllık İzin Giriş" (a null string: cancelled); a dialog by default.
    void setDaysAsker(std::function<QString()> asker) { daysAsker_ = std::move(asker); }

    bool selectPerson(int PKAYNO);
    bool selectLeave(int HARNO);
    int currentPerson() const;
    data::LeaveBalance shownBalance() const;
    QString editorText(const QString& field) const;  // the editor's widget of a column name
    void setEditorText(const QString& field, const QString& text);
    void setKind(int ITUR);
    bool editing() const { return mode_ != Mode::Browse; }
    // The unit's people (name, pension number, title) and the selected person's leaves (approval
    // date, kind, days, first and last day).
    QTableView* people() const { return people_; }
    QTableView* leaves() const { return leaves_; }

    void EKLE();      // "Ekle" / "İptal"
    void DEGISTIR();  // "Değiştir" / "Kaydet" ("Kayıt" while adding)
    void SIL();
    void YAZDIR();
    void YILLIKIZINLER();
    void YILLIKIZINGIRIS();

private:
    enum class Mode { Browse, Adding, Changing };
    void loadUnits(int BKOD);
    void loadPeople();
    void loadLeaves(int selectHARNO = 0);
    void showLeave();
    void alttoplam();
    void setMode(Mode mode);
    bool save();  // false when a check refused or the database failed; the editor stays open
    int currentHARNO() const;
    const data::LeavePerson* personShown() const;
    const data::LeaveRecord* leaveShown() const;
    QString titleOf(const data::LeavePerson& person) const;
    int workingYear() const;

    WindowContext context_;
    QComboBox* units_ = nullptr;
    RowsModel<data::LeavePerson>* peopleModel_ = nullptr;
    RowsModel<data::LeaveRecord>* leavesModel_ = nullptr;
    QTableView* people_ = nullptr;
    QTableView* leaves_ = nullptr;
    QLineEdit* carried_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* used_ = nullptr;
    QLineEdit* remaining_ = nullptr;
    QWidget* editor_ = nullptr;
    std::map<QString, QLineEdit*> lines_;
    QPlainTextEdit* NOT_ = nullptr;
    QPlainTextEdit* ADRES_ = nullptr;
    QComboBox* ITUR_ = nullptr;
    QPushButton* first_ = nullptr;   // "Ekle" / "İptal"
    QPushButton* second_ = nullptr;  // "Değiştir" / "Kaydet"
    QPushButton* remove_ = nullptr;
    Mode mode_ = Mode::Browse;
    data::LeaveBalance balance_;
    LeaveFormPrinter printer_;
    std::function<QString()> daysAsker_;
};

}  // namespace bordro::app
