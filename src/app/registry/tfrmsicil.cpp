#include "app/registry/tfrmsicil.h"
#include "app/shell/numberfields.h"

#include "app/registry/tfrmsicbil.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {

TFRMSICIL::TFRMSICIL(const WindowContext& context, bool choiceMode, QWidget* parent)
    : QDialog(parent), context_(context), choiceMode_(choiceMode) {
    setObjectName(QStringLiteral("TFRMSICIL"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* sort = new QGroupBox(QStringLiteral("Sıralama"), this);
    auto* sortLayout = new QHBoxLayout(sort);
    byNumber_ = new QRadioButton(QStringLiteral("Sicil No"), sort);
    byName_ = new QRadioButton(QStringLiteral("Adı Soyadı"), sort);
    byName_->setChecked(true);
    sortLayout->addWidget(byNumber_);
    sortLayout->addWidget(byName_);
    top->addWidget(sort);
    top->addWidget(new QLabel(QStringLiteral("Ara"), this));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(search_, 1);
    count_ = new QLabel(this);
    top->addWidget(count_);
    layout->addLayout(top);

    grid_ = new QTableWidget(this);
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Kayıt No"), QStringLiteral("Adı Soyadı"),
                                      QStringLiteral("Emekli Sicil No"), QStringLiteral("T.C.Kimlik No"),
                                      QStringLiteral("Baba Adı")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(1, 240);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("F2-Ekle"), this);
    change_ = new QPushButton(QStringLiteral("F4-Değiştir"), this);
    choose_ = new QPushButton(QStringLiteral("F5-Seç"), this);
    close_ = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    choose_->setVisible(choiceMode_);
    for (QPushButton* b : {add_, change_, choose_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &TFRMSICIL::EKLE);
    connect(change_, &QPushButton::clicked, this, &TFRMSICIL::DEGISTIR);
    connect(choose_, &QPushButton::clicked, this, &TFRMSICIL::SEC);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, &TFRMSICIL::EKLE);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &TFRMSICIL::DEGISTIR);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        if (choiceMode_) SEC();
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (choiceMode_)
            SEC();
        else
            DEGISTIR();
    });
    connect(byNumber_, &QRadioButton::toggled, this, [this](bool on) {
        setOrder(on ? data::RegistryOrder::PensionNumber : data::RegistryOrder::Name);
    });
    connect(search_, &QLineEdit::textChanged, this, &TFRMSICIL::search);

    requery(0);
}

void TFRMSICIL::requery(int locateOn) {
    rows_ = data::readRegistryList(*context_.session, order_);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const data::RegistryListRow& r = rows_[static_cast<size_t>(i)];
        const QStringList cells = {QString::number(r.PKAYNO), r.ADSOY, r.EMSNO, r.TCKNO, r.BABA};
        for (int c = 0; c < cells.size(); ++c) grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
        grid_->item(i, 0)->setTextAlignment(kNumberAlignment);  // the record number
    }
    count_->setText(QString::number(rows_.size()) + QStringLiteral(" Kişi"));
    if (rows_.empty()) return;
    if (locateOn == 0 || !locate(locateOn)) grid_->selectRow(0);
}

int TFRMSICIL::currentRecord() const {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(row)].PKAYNO;
}

bool TFRMSICIL::locate(int PKAYNO) {
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (rows_[static_cast<size_t>(i)].PKAYNO == PKAYNO) {
            grid_->selectRow(i);
            grid_->scrollToItem(grid_->item(i, 0));
            return true;
        }
    return false;
}

void TFRMSICIL::setOrder(data::RegistryOrder order) {
    const int current = currentRecord();
    order_ = order;
    {
        const QSignalBlocker a(byNumber_), b(byName_);
        byNumber_->setChecked(order == data::RegistryOrder::PensionNumber);
        byName_->setChecked(order == data::RegistryOrder::Name);
    }
    try {
        requery(current);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMSICIL::search(const QString& text) {
    if (text.isEmpty()) return;
    const QLocale turkish(QLocale::Turkish);
    const QString wanted = turkish.toUpper(text);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const data::RegistryListRow& r = rows_[static_cast<size_t>(i)];
        const QString value = order_ == data::RegistryOrder::PensionNumber ? r.EMSNO : r.ADSOY;
        if (turkish.toUpper(value).startsWith(wanted)) {
            grid_->selectRow(i);
            grid_->scrollToItem(grid_->item(i, 0));
            return;
        }
    }
}

void TFRMSICIL::openEditor(int mode, int PKAYNO) {
    try {
        TFRMSICBIL editor(context_, static_cast<TFRMSICBIL::Mode>(mode), PKAYNO, this);
        editor.checkSeniority();
        if (editor.exec() != QDialog::Accepted) return;
        lastStored_ = editor.recordNumber();
        requery(lastStored_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMSICIL::EKLE() { openEditor(TFRMSICBIL::Add, 0); }

void TFRMSICIL::DEGISTIR() {
    const int current = currentRecord();
    if (current != 0) openEditor(TFRMSICBIL::Change, current);
}

void TFRMSICIL::SEC() {
    if (!choiceMode_) return;
    const int current = currentRecord();
    if (current == 0) return;
    chosen_ = current;
    accept();
}

void TFRMSICIL::keyPressEvent(QKeyEvent* event) {
    // Registry rows are never deleted: the delete keys of the list do nothing.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace bordro::app
