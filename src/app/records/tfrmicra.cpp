#include "app/records/tfrmicra.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

enum Column { cBASTAR, cACIK, cTUTAR, cKESTUT, cDUR };
const QStringList kStates = {QStringLiteral("Devam Ediyor"), QStringLiteral("Tamamlandı")};

QString amountCell(const QVariant& value) {
    return value.isNull() ? QString() : amountText(data::amountFromDouble(value));
}

}  // namespace

TFRMICRA::TFRMICRA(const WindowContext& context, int PKAYNO, QString ADSOY, QString EMSNO, data::DebtKind kind)
    : QDialog(context.parent), context_(context), PKAYNO_(PKAYNO), kind_(kind) {
    const bool garnishment = kind == data::DebtKind::Garnishment;
    setObjectName(garnishment ? "TFRMICRA" : "TFRMHIZBOR");
    setWindowTitle(garnishment ? QStringLiteral("İCRA BİLGİLERİ") : QStringLiteral("HİZMET BORÇLANMASI BİLGİLERİ"));
    if (ADSOY.isEmpty() || EMSNO.isEmpty()) {
        try {
            QSqlQuery q = data::execSql(*context_.session, "SELECT ADI||' '||SOYADI, EMSNO FROM SICIL WHERE PKAYNO=:PK",
                                        {PKAYNO});
            if (q.next()) {
                if (ADSOY.isEmpty()) ADSOY = q.value(0).toString().trimmed();
                if (EMSNO.isEmpty()) EMSNO = q.value(1).toString().trimmed();
            }
        } catch (const data::DataError&) {
        }
    }
    auto* person = new QFormLayout;
    person->addRow(QStringLiteral("Adı Soyadı"), new QLabel(ADSOY, this));
    person->addRow(QStringLiteral("Sicil No"), new QLabel(EMSNO, this));

    grid_ = recordGrid(this, {QStringLiteral("Başlama Tar."), QStringLiteral("Açıklama"),
                              garnishment ? QStringLiteral("İcra Tutarı") : QStringLiteral("Borç Tutarı"),
                              QStringLiteral("Aylık Kesinti"), QStringLiteral("Durumu")});
    grid_->setObjectName("GRID");
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setColumnWidth(cACIK, 260);
    all_ = new QCheckBox(QStringLiteral("Tümü"), this);

    total_ = new QLabel(this);
    total_->setObjectName("TOPLAM");
    deducted_ = new QLabel(this);
    deducted_->setObjectName("ODENEN");
    remaining_ = new QLabel(this);
    remaining_->setObjectName("KALAN");
    auto* totals = new QFormLayout;
    totals->addRow(garnishment ? QStringLiteral("Toplam İcra :") : QStringLiteral("Toplam Tutar :"), total_);
    totals->addRow(QStringLiteral("Ödenen Tutar :"), deducted_);
    totals->addRow(QStringLiteral("Kalan :"), remaining_);

    auto* add = new QPushButton(QStringLiteral("Yeni Satır"), this);
    auto* save = new QPushButton(QStringLiteral("Kayıt"), this);
    auto* remove = new QPushButton(QStringLiteral("Sil"), this);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    exit->setObjectName("CIKIS");
    save->setShortcut(Qt::Key_F5);
    exit->setShortcut(Qt::Key_Escape);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, save, remove, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // The garnishment window's record navigator: first, previous, next, last row; each move
    // recounts the totals.
    if (garnishment) {
        const std::vector<std::pair<QString, int>> moves = {{"|<", -2}, {"<", -1}, {">", 1}, {">|", 2}};
        for (const auto& [caption, step] : moves) {
            auto* b = new QPushButton(caption, this);
            b->setObjectName(QStringLiteral("NAV%1").arg(step + 2));
            b->setAutoDefault(false);
            b->setMaximumWidth(36);
            buttons->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, step] { move(step); });
        }
    }
    buttons->addWidget(all_);
    exit->setAutoDefault(false);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(person);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(add, &QPushButton::clicked, this, &TFRMICRA::YENI);
    connect(save, &QPushButton::clicked, this, &TFRMICRA::KAYIT);
    connect(remove, &QPushButton::clicked, this, &TFRMICRA::SIL);
    // "İptal" leaves the rows as they were stored without asking; "Çıkış" (Esc, the frame) asks
    // first when something typed would be lost.
    connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(exit, &QPushButton::clicked, this, &TFRMICRA::reject);
    connect(all_, &QCheckBox::toggled, this, [this](bool) { applyFilter(); });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int, int column) {
        changed_ = true;
        if (column == cTUTAR) ALTTOPLAM();
    });
    load();
}

void TFRMICRA::load() {
    const QSignalBlocker block(grid_);
    grid_->setRowCount(0);
    rows_.clear();
    removed_.clear();
    try {
        QSqlQuery q = data::execSql(
            *context_.session,
            QStringLiteral("SELECT HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR FROM %1 WHERE PKAYNO=:PK ORDER BY HARNO")
                .arg(data::debtTable(kind_)),
            {PKAYNO_});
        while (q.next())
            addRow(q.value(0).toInt(), dateText(q.value(1).toDate()), q.value(2).toString().trimmed(),
                   amountCell(q.value(3)), amountCell(q.value(4)), q.value(5).toString().trimmed());
        const auto deducted = data::loadDeducted(*context_.session, kind_, data::onePerson(PKAYNO_), std::nullopt);
        deductedAmount_ = deducted.empty() ? Currency() : deducted.begin()->second;
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    if (rows_.empty()) addRow(0, {}, {}, {}, {}, QStringLiteral("D"));
    applyFilter();
    ALTTOPLAM();
}

void TFRMICRA::addRow(int HARNO, const QString& BASTAR, const QString& ACIK, const QString& TUTAR,
                      const QString& KESTUT, const QString& DUR) {
    const QSignalBlocker block(grid_);
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    setRecordCell(grid_, row, cBASTAR, BASTAR);
    setRecordCell(grid_, row, cACIK, ACIK);
    setRecordCell(grid_, row, cTUTAR, TUTAR);
    setRecordCell(grid_, row, cKESTUT, KESTUT);
    for (int c : {cTUTAR, cKESTUT}) grid_->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* state = new QComboBox(grid_);
    state->addItems(kStates);
    state->setCurrentIndex(DUR == QLatin1String("T") ? 1 : 0);
    connect(state, &QComboBox::currentIndexChanged, this, [this](int) {
        changed_ = true;
        applyFilter();
    });
    grid_->setCellWidget(row, cDUR, state);
    rows_.push_back({HARNO, false});
}

QString TFRMICRA::durOf(int row) const {
    const auto* state = qobject_cast<QComboBox*>(grid_->cellWidget(row, cDUR));
    return state && state->currentIndex() == 1 ? QStringLiteral("T") : QStringLiteral("D");
}

bool TFRMICRA::rowIsBlank(int row) const {
    for (int c : {cBASTAR, cACIK, cTUTAR, cKESTUT})
        if (grid_->item(row, c) && !grid_->item(row, c)->text().trimmed().isEmpty()) return false;
    return true;
}

void TFRMICRA::applyFilter() {
    for (int row = 0; row < grid_->rowCount(); ++row)
        grid_->setRowHidden(row, rows_[size_t(row)].removed || (!all_->isChecked() && durOf(row) != "D"));
}

void TFRMICRA::setShowAll(bool all) { all_->setChecked(all); }

void TFRMICRA::ALTTOPLAM() {
    std::vector<payroll::DebtRecord> records;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (rows_[size_t(row)].removed) continue;
        const auto amount = parseTypedAmount(grid_->item(row, cTUTAR) ? grid_->item(row, cTUTAR)->text() : QString());
        if (amount) records.push_back({*amount, Currency(), 'D'});
    }
    const data::DebtBalance b = data::balanceOf(records, deductedAmount_);
    total_->setText(amountText(b.total));
    deducted_->setText(b.deducted > Currency() ? amountText(b.deducted) : QString());
    remaining_->setText(amountText(b.remaining));
}

QString TFRMICRA::totalText() const { return total_->text(); }
QString TFRMICRA::deductedText() const { return deducted_->text(); }
QString TFRMICRA::remainingText() const { return remaining_->text(); }

void TFRMICRA::YENI() {
    addRow(0, {}, {}, {}, {}, QStringLiteral("D"));
    applyFilter();
    grid_->setCurrentCell(grid_->rowCount() - 1, cBASTAR);
}

void TFRMICRA::move(int step) {
    std::vector<int> shown;
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (!grid_->isRowHidden(row)) shown.push_back(row);
    if (shown.empty()) return;
    const auto at = std::find(shown.begin(), shown.end(), grid_->currentRow());
    int index = at == shown.end() ? 0 : int(at - shown.begin());
    if (step == -2) index = 0;
    else if (step == 2) index = int(shown.size()) - 1;
    else index = std::clamp(index + step, 0, int(shown.size()) - 1);
    grid_->setCurrentCell(shown[size_t(index)], grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
    ALTTOPLAM();
}

void TFRMICRA::SIL() {
    const int row = grid_->currentRow();
    if (row < 0 || rows_[size_t(row)].removed) return;
    rows_[size_t(row)].removed = true;
    if (rows_[size_t(row)].HARNO != 0) {
        removed_.push_back(rows_[size_t(row)].HARNO);
        changed_ = true;
    }
    applyFilter();
    ALTTOPLAM();
}

void TFRMICRA::reject() {
    if (changed_ && !context_.asker->confirm(this, kDebtLeaveQuestion)) return;
    QDialog::reject();
}

void TFRMICRA::KAYIT() {
    struct Checked {
        int HARNO;
        QVariant BASTAR;
        QString ACIK;
        Currency TUTAR, KESTUT;
        QString DUR;
    };
    std::vector<Checked> rows;
    const auto text = [this](int row, int column) {
        return grid_->item(row, column) ? grid_->item(row, column)->text().trimmed() : QString();
    };
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const Row& r = rows_[size_t(row)];
        if (r.removed || (r.HARNO == 0 && rowIsBlank(row))) continue;
        const auto refuse = [&](const QString& message) {
            grid_->setRowHidden(row, false);
            grid_->setCurrentCell(row, cTUTAR);
            context_.asker->inform(this, message);
        };
        bool dateOk = true;
        const std::optional<QDate> start = parseTypedDate(text(row, cBASTAR), dateOk);
        if (!dateOk) return refuse(invalidDateMessage(QStringLiteral("Başlama tarihi"), text(row, cBASTAR)));
        const std::optional<Currency> amount = parseTypedAmount(text(row, cTUTAR));
        if (!amount || *amount <= Currency()) return refuse(kDebtAmountMessage);
        const std::optional<Currency> instalment = parseTypedAmount(text(row, cKESTUT));
        if (!text(row, cKESTUT).isEmpty() && !instalment)
            return refuse(QStringLiteral("DİKKAT! Aylık kesinti tutarı geçersiz: \"%1\".").arg(text(row, cKESTUT)));
        rows.push_back({r.HARNO, start ? QVariant(*start) : QVariant(QMetaType(QMetaType::QDate)),
                        text(row, cACIK).left(60), *amount, instalment.value_or(Currency()), durOf(row)});
    }
    const QString table = data::debtTable(kind_);
    try {
        data::Transaction t(*context_.session);
        for (const int HARNO : removed_)
            data::execSql(*context_.session, QStringLiteral("DELETE FROM %1 WHERE PKAYNO=:PK AND HARNO=:HN").arg(table),
                          {PKAYNO_, HARNO});
        for (const Checked& r : rows) {
            const QVariantList values{r.BASTAR, r.ACIK, data::toDatabase(r.TUTAR), data::toDatabase(r.KESTUT), r.DUR};
            if (r.HARNO != 0) {
                data::execSql(*context_.session,
                              QStringLiteral("UPDATE %1 SET BASTAR=:BT, ACIK=:AC, TUTAR=:TT, KESTUT=:KT, DUR=:DR "
                                             "WHERE PKAYNO=:PK AND HARNO=:HN")
                                  .arg(table),
                              values + QVariantList{PKAYNO_, r.HARNO});
            } else {
                const int HARNO = data::nextHARNO(*context_.session, table);
                data::execSql(*context_.session,
                              QStringLiteral("INSERT INTO %1 (PKAYNO, HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR) "
                                             "VALUES (:PK, :HN, :BT, :AC, :TT, :KT, :DR)")
                                  .arg(table),
                              QVariantList{PKAYNO_, HARNO} + values);
            }
        }
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Kayıt yapılamadı; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    accept();
}

}  // namespace bordro::app
