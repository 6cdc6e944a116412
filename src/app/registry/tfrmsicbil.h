// TFRMSICBIL ("SİCİL BİLGİLERİ"): the editor of one civil registry row, in add mode (1) or change
// mode (2). "Kayıt" checks the row, stores it with its audit row in one transaction and closes;
// "Çıkış" closes without storing. "NVI" runs the identity query and, when the officer accepts the
// answer in TFRMNONAY, copies it into the fields (stored with the next "Kayıt").
#pragma once

#include "app/shell/windows.h"
#include "data/registry.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bordro::app {

class TFRMSICBIL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("SİCİL BİLGİLERİ");
    static inline const QString kSeniorityWarning =
        QStringLiteral("DİKKAT! İşe Giriş tarihi ile Maaş Kıdem yılı Uyumsuz.. Düzeltiniz.");
    enum Mode { Add = 1, Change = 2 };

    // Reads the row (change mode) and the lookup lists. Throws data::DataError.
    TFRMSICBIL(const WindowContext& context, Mode mode, int PKAYNO, QWidget* parent = nullptr);

    // The warning of an entry date that does not match the seniority of the payroll card; shown
    // once when the window opens.
    void checkSeniority();

    // "Kayıt": the checks in order, then the store; true when stored (the window is then accepted).
    bool KAYIT();
    // "NVI": the identity query.
    void NVISORGULA();

    Mode mode() const { return mode_; }
    int recordNumber() const { return PKAYNO_; }
    QLineEdit* field(const QString& column) const { return edits_.value(column); }
    QComboBox* lookup(const QString& column) const { return lookups_.value(column); }
    QString seniorityText() const;
    QPushButton* saveButton() const { return save_; }
    QPushButton* queryButton() const { return query_; }

private:
    void buildWindow();
    void loadRow();
    void fillDistricts(int ILKOD);
    void selectCode(QComboBox* box, const QVariant& code);
    void updateSeniority();
    bool refuse(const QString& message, QWidget* focus);
    void copyAnswer(const data::IdentityAnswer& answer);

    WindowContext context_;
    Mode mode_;
    int PKAYNO_ = 0;
    QVariantMap row_;
    QMap<QString, QLineEdit*> edits_;
    QMap<QString, QComboBox*> lookups_;
    QLabel* seniority_ = nullptr;
    QLabel* recordNo_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace bordro::app
