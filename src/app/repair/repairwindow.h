#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace bordro::app {

class Asker;

// TFRMKONT, "DOSYA  KONTROL İŞLEMİ": runs the data repair of the working year on "BAŞLAT",
// reporting each action in the memo while the gauge shows the step reached.
class TFRMKONT : public QDialog {
    Q_OBJECT
public:
    TFRMKONT(const QSqlDatabase& db, Asker& asker, const QString& workingYear, QWidget* parent = nullptr);
    void BASLAT();
    QStringList memoLines() const;
    int gauge() const;

private:
    QSqlDatabase db_;
    Asker& asker_;
    QString workingYear_;
    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    QPushButton* start_;
};

}  // namespace bordro::app
