#pragma once

#include "app/shell/windows.h"

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace bordro::app {

class Asker;

// TFRMKONT, "DOSYA  KONTROL İŞLEMİ": runs the data repair of the working year on "BAŞLAT" while the
// gauge shows the step reached. Before the repair deletes any row the window asks, with the count
// of rows per kind; "Hayır" leaves the database as it was. The memo then reports each action, or
// that nothing was changed (declined, or an error, which is also shown).
class TFRMKONT : public QDialog {
    Q_OBJECT
public:
    // Repairs the context's working year (run.workingYear) through its session.
    explicit TFRMKONT(const WindowContext& context, QWidget* parent = nullptr);
    void BASLAT();
    QStringList memoLines() const;
    int gauge() const;

private:
    std::shared_ptr<data::Session> session_;
    Asker& asker_;
    QString workingYear_;
    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    QPushButton* start_;
};

}  // namespace bordro::app
