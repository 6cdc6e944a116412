#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace bordro::app {

// TFRMCALYIL, "ÇALIŞMA YILI": the working year CYIL and the run's half-year. Whichever way the
// dialog is left, the caller stores the year and takes the half-year (as the dialog's row is
// posted after it closes).
class TFRMCALYIL : public QDialog {
    Q_OBJECT
public:
    TFRMCALYIL(const QString& year, const QString& halfYear, QWidget* parent = nullptr);
    QString year() const;
    QString halfYear() const;  // "1" or "2": the chosen item's position + 1

private:
    QLineEdit* year_;
    QComboBox* half_;
};

}  // namespace bordro::app
