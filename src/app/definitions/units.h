// TFRMKURTAN ("BİRİM TANIMLAR"): the units of this payroll (BIRIM rows with TUR='M'), their payroll
// kind, active flag, signatories and heading; deleting a unit with all its payroll data and
// copying a unit with its cards and cash definitions.
#pragma once

#include "app/shell/windows.h"
#include "data/definitions.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QGroupBox;

namespace bordro::app {

class RecordModel;

class TFRMKURTAN : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Idle, Adding, Changing };
    // The payroll kinds of the "Maaş Türü" list, by position.
    static inline const QStringList kKindCodes = {"N", "M", "E", "O", "V", "K"};

    explicit TFRMKURTAN(const WindowContext& context, QWidget* parent = nullptr);

    void EKLE();    // "Ekle" in idle mode, "Kayıt" otherwise
    void DEGIS();   // "Değiş" in idle mode, "İptal" otherwise
    void SIL();     // "Sil": delete the current unit with its payroll data
    void KOPYALA(const QString& newName);  // "Birim Kopyala" with the name typed
    // "Nakit Güncelle": replaces every unit's cash lines of the working year by the previous year's
    // (from 2021 on, after a confirmation), with the new year's budget lines.
    void NAKITGUNCELLE();
    // Asks for the new unit's name ("Birim Adı Giriniz"); tests put their own answer in.
    std::function<QString(QWidget*)> askName;

    Mode mode() const { return mode_; }
    int currentUnit() const;  // BKOD of the current unit, 0 when there is none
    void selectUnit(int bkod);
    QTableView* list() const { return list_; }
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QComboBox* kindList() const { return kind_; }
    QComboBox* activeList() const { return active_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* windowButton(const QString& text) const;

private:
    void reload(int keep);
    void showCurrent();
    void setMode(Mode mode);
    void openCash(int mode);

    WindowContext context_;
    RecordModel* model_;
    QTableView* list_;
    QGroupBox* details_;
    QMap<QString, QLineEdit*> fields_;
    QComboBox* kind_;
    QComboBox* active_;
    QPushButton* add_;
    QPushButton* change_;
    QPushButton* delete_;
    QList<QPushButton*> windowButtons_;
    Mode mode_ = Mode::Idle;
    data::Record editing_;
    bool allowed_ = true;
};

}  // namespace bordro::app
