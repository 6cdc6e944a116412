#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace bordro::app {

class Asker;

// TFRMCALYIL, "ÇALIŞMA YILI": the working year CYIL and the run's half-year. "Tamam" accepts a
// four-digit year (anything else is refused with a message and the dialog stays open); the caller
// then stores the year and takes the half-year. Esc and the window frame cancel: nothing changes.
class TFRMCALYIL : public QDialog {
    Q_OBJECT
public:
    TFRMCALYIL(const QString& year, const QString& halfYear, Asker& asker, QWidget* parent = nullptr);
    QString year() const;
    QString halfYear() const;  // "1" or "2": the chosen item's position + 1

    void accept() override;

private:
    Asker& asker_;
    QLineEdit* year_;
    QComboBox* half_;
};

}  // namespace bordro::app
