#include "app/repair/repairwindow.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/repair.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace bordro::app {

TFRMKONT::TFRMKONT(const QSqlDatabase& db, Asker& asker, const QString& workingYear, QWidget* parent)
    : QDialog(parent), db_(db), asker_(asker), workingYear_(workingYear) {
    setObjectName("TFRMKONT");
    setWindowTitle(QStringLiteral("DOSYA  KONTROL İŞLEMİ"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("MEMO");
    memo_->setReadOnly(true);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("GAUGE");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    start_ = new QPushButton(QStringLiteral("BAŞLAT"), this);
    auto* exit = new QPushButton(QStringLiteral("ÇIKIŞ"), this);
    for (QPushButton* b : {start_, exit}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addWidget(gauge_);
    layout->addLayout(buttons);
    resize(620, 420);
    connect(start_, &QPushButton::clicked, this, &TFRMKONT::BASLAT);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

void TFRMKONT::BASLAT() {
    memo_->clear();
    gauge_->setValue(0);
    start_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    data::RepairSink sink;
    sink.line = [this](const QString& line) {
        memo_->appendPlainText(line);
        memo_->repaint();
    };
    sink.gauge = [this](int value) {
        gauge_->setValue(value);
        gauge_->repaint();
    };
    try {
        data::runRepair(db_, workingYear_, sink);
    } catch (const data::DataError& e) {
        QApplication::restoreOverrideCursor();
        asker_.error(this, e.message(), e.detail());
        start_->setEnabled(true);
        return;
    }
    QApplication::restoreOverrideCursor();
    start_->setEnabled(true);
}

QStringList TFRMKONT::memoLines() const { return memo_->toPlainText().split('\n'); }
int TFRMKONT::gauge() const { return gauge_->value(); }

}  // namespace bordro::app
