#include "app/records/tfrmiznthk.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/leave.h"
#include "data/sql.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {

TFRMIZNTHK::TFRMIZNTHK(const WindowContext& context, int BKOD) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMIZNTHK");
    setWindowTitle(QStringLiteral("YILLIK İZİN HAKLARI"));
    units_ = new QComboBox(this);
    units_->setObjectName("BIRIM");
    years_ = new QComboBox(this);
    years_->setObjectName("YIL");
    grid_ = recordGrid(this, {QStringLiteral("Yıl"), QStringLiteral("Adı Soyadı"), QStringLiteral("İzin Günü"),
                              QStringLiteral("Devir")});
    grid_->setObjectName("GRID");
    auto* carry = new QPushButton(QStringLiteral("Tümünü Aktar"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* choosers = new QFormLayout;
    choosers->addRow(QStringLiteral("Birim"), units_);
    choosers->addRow(QStringLiteral("Yıl"), years_);
    auto* buttons = new QHBoxLayout;
    carry->setAutoDefault(false);
    exit->setAutoDefault(false);
    buttons->addWidget(carry);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choosers);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        QSqlQuery q = data::execSql(*context_.session, "SELECT BIRIM,BKOD FROM BIRIM WHERE TUR='M' ORDER BY BIRIM");
        while (q.next()) units_->addItem(q.value(0).toString().trimmed(), q.value(1).toInt());
        QSqlQuery y = data::execSql(*context_.session, "SELECT DISTINCT YIL FROM MEMMAAS ORDER BY YIL DESC");
        while (y.next()) years_->addItem(y.value(0).toString().trimmed());
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    // The working year is always on the list, even before its first stored payroll.
    if (years_->findText(context_.run.workingYear) < 0 && !context_.run.workingYear.isEmpty())
        years_->insertItem(0, context_.run.workingYear);
    years_->setCurrentIndex(0);
    const int at = units_->findData(BKOD);
    units_->setCurrentIndex(at >= 0 ? at : 0);

    connect(units_, &QComboBox::currentIndexChanged, this, [this](int) { refresh(); });
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int) { refresh(); });
    connect(carry, &QPushButton::clicked, this, &TFRMIZNTHK::AKTAR);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void TFRMIZNTHK::refresh() {
    grid_->setRowCount(0);
    const int BKOD = units_->currentData().toInt();
    QVariantList binds{years_->currentText()};
    QString sql = QStringLiteral(
        "SELECT M.YIL,M.PKAYNO,M.GUN,M.DEVIR,S.ADI||' '||S.SOYADI ADSOY FROM MEMBORBIL B "
        "LEFT JOIN IZINMIKTAR M ON(B.PKAYNO=M.PKAYNO) LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
        "WHERE M.YIL=:YL AND B.DURUM='E'");
    if (BKOD != 0) {
        sql += QStringLiteral(" AND B.BKOD=:BK");
        binds << BKOD;
    }
    sql += QStringLiteral(" ORDER BY B.BKOD,B.PKOD");
    try {
        QSqlQuery q = data::execSql(*context_.session, sql, binds);
        while (q.next()) {
            const int r = grid_->rowCount();
            grid_->insertRow(r);
            setRecordCell(grid_, r, 0, q.value(0).toString().trimmed(), q.value(1));
            setRecordCell(grid_, r, 1, q.value(4).toString().trimmed());
            setRecordCell(grid_, r, 2, QString::number(q.value(2).toInt()));
            setRecordCell(grid_, r, 3, QString::number(q.value(3).toInt()));
        }
        alignNumberColumns(grid_, {2, 3});  // the days
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
}

void TFRMIZNTHK::AKTAR() {
    const int BKOD = units_->currentData().toInt();
    if (BKOD == 0) {
        context_.asker->inform(this, kChooseUnitMessage);
        return;
    }
    bool ok = false;
    int year = context_.run.workingYear.toInt(&ok);
    if (!ok || year <= 0) year = context_.today.year();
    try {
        data::carryOverLeave(*context_.session, BKOD, year);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("İzinler aktarılamadı; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    refresh();
    context_.asker->inform(this, kCarryOverDoneMessage);
}

}  // namespace bordro::app
