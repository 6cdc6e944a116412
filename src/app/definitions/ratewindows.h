// TFRMKANTAN ("KANUNİ ORANLAR") keeps the legal rates (MEMKANOR) and TFRMVERTAN ("VERGİ ORANLARI")
// the tax rates (VEROR) of a year and period. Each window holds one row of its period, opened in
// insert state when the period has none; the rate service fills it on request.
#pragma once

#include "app/shell/windows.h"
#include "data/definitions.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bordro::app {

// The year field and the period list both windows open their period with.
class RatePeriodWindow : public QDialog {
    Q_OBJECT
public:
    enum class RowState { Edit, Insert };

    // Sets the year field and the period code ('1', '2', '3') and opens that period.
    void setPeriod(const QString& year, const QString& period);
    QString year() const;
    QString period() const;  // '1', '2' or '3'
    RowState rowState() const { return state_; }
    const data::Record& row() const { return row_; }
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QLineEdit* yearEdit() const { return year_; }
    QComboBox* periodList() const { return periods_; }
    // The row with the fields' current values.
    data::Record currentRow() const;

protected:
    RatePeriodWindow(const WindowContext& context, QWidget* parent);
    QWidget* periodBar();
    QLineEdit* addField(QWidget* parent, const QString& column);
    virtual void openPeriod() = 0;
    void showRow();
    void collect();
    // Asks the rate service; a missing address or a failure shows its message and returns the
    // values read so far with `complete` false.
    struct Download {
        std::vector<double> values;
        bool complete = false;
        bool asked = false;
    };
    Download download(bool legal);

    WindowContext context_;
    data::Record row_;
    RowState state_ = RowState::Insert;
    QMap<QString, QLineEdit*> fields_;
    QLineEdit* year_;
    QComboBox* periods_;
};

class TFRMKANTAN : public RatePeriodWindow {
    Q_OBJECT
public:
    explicit TFRMKANTAN(const WindowContext& context, QWidget* parent = nullptr);
    void GUNCELLE();  // "Güncelle": the rate service's legal rates of the period
    void KAYIT();     // "Kayıt" and "Çıkış": store the row and close
    void AKTAR();     // "Önceki Dönemden Aktar"
    QPushButton* updateButton() const { return update_; }

protected:
    void openPeriod() override;

private:
    bool post();
    QPushButton* update_;
};

class TFRMVERTAN : public RatePeriodWindow {
    Q_OBJECT
public:
    static inline const QStringList kOptionColumns = {"KAZVEROR", "SOZPERVOR", "ENCMECVOR", "BSKYRDVOR"};

    explicit TFRMVERTAN(const WindowContext& context, QWidget* parent = nullptr);
    void GUNCELLE();  // "Oranları Güncelle"
    void KAYIT();     // refuses an empty or zero first bracket, otherwise stores and closes
    void CIKIS();     // closes; closing stores the row
    QString lowerLimit(int bracket) const;  // the text of "Alt Sınır" of bracket 1..4
    QComboBox* optionList(const QString& column) const { return options_.value(column); }
    QWidget* panel() const { return panel_; }
    QPushButton* updateButton() const { return update_; }

protected:
    void openPeriod() override;
    void reject() override;

private:
    bool post();
    void showLowerLimits();
    void showOptions();
    QWidget* panel_;
    QPushButton* update_;
    QLabel* lower_[4];
    QMap<QString, QComboBox*> options_;
    bool stored_ = false;
};

}  // namespace bordro::app
