// TFRMMAASBIL ("PERSONEL BORDRO BİLGİLERİ"): one stored payroll row of one person and month, its
// input snapshot and the period's rates. The pop-up entry "Değiştir" lets the officer correct the
// stored amounts by hand ("Kayıt" stores them with an audit row, "İptal" drops them); nothing is
// recomputed. "Maaş Fişi Yazdır" prints the payslip of the stored row (any payroll kind).
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/cards.h"
#endif

#include <QDialog>
#include <QMap>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QFormLayout;

namespace bordro::reports {
class Report;
}

namespace bordro::app {

class TFRMMAASBIL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PERSONEL BORDRO BİLGİLERİ");
    using Printer = std::function<bool(const reports::Report& report, bool preview, QWidget* parent)>;

    TFRMMAASBIL(const WindowContext& context, const data::StoredRowKey& key, QWidget* parent = nullptr);

    bool hasRow() const { return row_.has_value(); }
    void setPrinter(Printer printer) { printer_ = std::move(printer); }

    // "Değiştir": the amounts become editable and the buttons read "Kayıt" and "İptal".
    void DEGISTIR();
    bool editing() const { return editing_; }
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QString shownValue(const QString& name) const;  // a shown value by column or computed name (NET, TCOCYRD)
    // The captions of the extra-earning and special-deduction rows shown, top to bottom.
    QStringList earningCaptions() const { return earningCaptions_; }
    QStringList deductionCaptions() const { return deductionCaptions_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* switchButton() const { return switch_; }
    QPushButton* payslipButton() const { return payslip_; }

private:
    void build();
    void addValue(const QString& column, QFormLayout* form, const QString& label);
    void refreshComputed();
    void KAYIT();
    void IPTAL();
    void printPayslip();
    void setEditing(bool on);

    WindowContext context_;
    data::StoredRowKey key_;
    std::optional<data::StoredRow> row_;
    Printer printer_;
    bool editing_ = false;
    QMap<QString, QLineEdit*> fields_;
    QMap<QString, QLabel*> computed_;
    QStringList earningCaptions_, deductionCaptions_;
    QStackedWidget* pages_ = nullptr;
    QPushButton* switch_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* payslip_ = nullptr;
    QAction* change_ = nullptr;
};

}  // namespace bordro::app
