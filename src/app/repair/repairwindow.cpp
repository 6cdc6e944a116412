/*
 * TFRMKONT runs data::runRepair for the working year taken from the context. BASLAT clears the
 * memo and gauge, disables the start button and shows a wait cursor. It then passes hooks that
 * move the gauge and ask the officer when the repair has rows to delete. Whatever the outcome
 * (applied, declined or a DataError), the memo gets a final text, the cursor is restored and
 * BASLAT is enabled again, so the check can be run once more.
 */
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

TFRMKONT::TFRMKONT(const WindowContext& context, QWidget* parent)
    : QDialog(parent), session_(context.session), asker_(*context.asker), workingYear_(context.run.workingYear) {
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
    // "ÇIKIŞ" accepts rather than rejects, so the dialog result does not tell whether a repair
    // ran.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

// The question asked before the repair deletes anything: how many rows, of which kinds.
QString deletionQuestion(const data::RepairReport& found) {
    // %1 is the total row count and %2 one summary line per kind of row.
    return QStringLiteral("DİKKAT! Dosya kontrolü, artık olmayan bir birime ya da personele ait %1 kaydı silecek:\n\n"
                          "%2\n\nBu kayıtlar silinsin mi? \"Hayır\" derseniz hiçbir kayıt değiştirilmez.")
        .arg(found.deletedRows())
        .arg(found.deletionSummary().join('\n'));
}

}  // namespace

void TFRMKONT::BASLAT() {
    memo_->clear();
    gauge_->setValue(0);
    // The deletion question runs its own event loop; without this, a click there could start a
    // second run inside the first.
    start_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto show = [this](const QStringList& lines) {
        memo_->setPlainText(lines.join('\n'));
        // The repair runs on this thread without returning to the event loop, so the memo and
        // gauge are painted at once rather than on the next pass.
        memo_->repaint();
    };
    show({data::kRepairStartLine});
    data::RepairHooks hooks;
    hooks.gauge = [this](int value) {
        gauge_->setValue(value);
        gauge_->repaint();
    };
    // Rows the repair only creates need no question; a deletion is asked about first, with "Hayır"
    // preselected, while the repair's transaction waits.
    hooks.approve = [this](const data::RepairReport& found) {
        if (found.deletedRows() == 0) return true;
        // The normal cursor is shown while the question is open, and the wait cursor is set again
        // because the repair continues after the answer.
        QApplication::restoreOverrideCursor();
        const bool yes = asker_.confirm(this, deletionQuestion(found));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    data::RepairReport report;
    try {
        report = data::runRepair(*session_, workingYear_, hooks);
    } catch (const data::DataError& e) {
        // This path returns early, so the cursor must be restored here as well as after a
        // successful run.
        QApplication::restoreOverrideCursor();
        gauge_->setValue(0);
        show({data::kRepairStartLine, QString(), QStringLiteral("HATA OLUŞTUĞUNDAN HİÇBİR KAYIT DEĞİŞTİRİLMEDİ.")});
        asker_.error(this, e.message(), e.detail());
        start_->setEnabled(true);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (report.applied) {
        show(report.memoLines());
    } else {
        // A report that was not applied is shown as a declined deletion, with the gauge reset to
        // 0.
        gauge_->setValue(0);
        show({data::kRepairStartLine, QString(),
              QStringLiteral("SİLME ONAYLANMADIĞINDAN HİÇBİR KAYIT DEĞİŞTİRİLMEDİ."), QString(), data::kRepairEndLine});
    }
    start_->setEnabled(true);
}

// show joins lines with '\n', so splitting here gives back the same lines, empty ones included.
QStringList TFRMKONT::memoLines() const { return memo_->toPlainText().split('\n'); }
int TFRMKONT::gauge() const { return gauge_->value(); }

}  // namespace bordro::app
