#include "app/records/tfrmkes.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "core/period.h"
#include "data/amounts.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"
#include "data/users.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// TFRMKES columns: PKOD, name, pension number, KES1..KES5, total.
constexpr int kFirstAmount = 3;
constexpr int kTotalColumn = 8;

Currency amountOf(const QTableWidgetItem* item) {
    return item ? Currency::fromUnits(item->data(Qt::UserRole).value<qint64>()) : Currency();
}

void setAmountCell(QTableWidget* table, int row, int column, Currency amount, bool editable) {
    auto* item = new QTableWidgetItem(amountText(amount));
    item->setData(Qt::UserRole, QVariant::fromValue<qint64>(amount.units()));
    item->setTextAlignment(kNumberAlignment);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
}

}  // namespace

std::array<QString, 5> deductionTitles(const QSqlDatabase& db) {
    std::array<QString, 5> titles;
    for (int i = 0; i < 5; ++i) titles[size_t(i)] = QStringLiteral("Kesinti %1").arg(i + 1);
    QSqlQuery q = data::execSql(db, "SELECT KESADI FROM MEMKES ORDER BY HARNO");
    for (int i = 0; i < 5 && q.next(); ++i) titles[size_t(i)] = q.value(0).toString().trimmed();
    return titles;
}

TFRMKES::TFRMKES(const WindowContext& context, int BKOD) : QDialog(context.parent), context_(context), BKOD_(BKOD) {
    setObjectName("TFRMKES");
    setWindowTitle(QStringLiteral("BORDRO KESİNTİLERİ"));
    std::array<QString, 5> titles;
    try {
        titles = deductionTitles(*context_.session);
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    QStringList headers{QStringLiteral("P.Kod"), QStringLiteral("Adı Soyadı"), QStringLiteral("Sicil No")};
    for (const QString& t : titles) headers << t;
    headers << QStringLiteral("Toplam");
    grid_ = recordGrid(this, headers);
    grid_->setObjectName("GRID");
    // Right 3 decides: a change right of 'H' leaves the grid read-only; anything else allows it.
    QString g, k;
    if (context_.rightOf) context_.rightOf(QString::number(data::kDeductionRightCode), g, k);
    editable_ = k != QLatin1String("H");
    if (editable_)
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);

    auto* box = new QGroupBox(QStringLiteral("ALT TOPLAM"), this);
    auto* sums = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
        sums_[size_t(i)] = new QLabel(box);
        sums_[size_t(i)]->setAlignment(Qt::AlignRight);
        sums->addWidget(new QLabel(i < 5 ? titles[size_t(i)] : QStringLiteral("Toplam"), box), 0, i);
        sums->addWidget(sums_[size_t(i)], 1, i);
    }
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(box);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(1000, 600);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column >= kFirstAmount && column < kFirstAmount + 5)
            setAmount(row, column - kFirstAmount + 1, grid_->item(row, column)->text());
    });
    load();
}

void TFRMKES::load() {
    const QSignalBlocker block(grid_);
    grid_->setRowCount(0);
    try {
        QSqlQuery q = data::execSql(*context_.session,
                                    "SELECT B.PKOD,S.ADI||' '||S.SOYADI ADSOY,B.BKOD,B.KES1,B.KES2,B.KES3,B.KES4,B.KES5,"
                                    "S.EMSNO,B.PKAYNO FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                                    "WHERE B.BKOD=:BK ORDER BY B.PKOD",
                                    {BKOD_});
        while (q.next()) {
            const int r = grid_->rowCount();
            grid_->insertRow(r);
            auto* code = new QTableWidgetItem(q.value(0).toString());
            code->setData(Qt::UserRole, q.value(9));
            code->setFlags(code->flags() & ~Qt::ItemIsEditable);
            code->setTextAlignment(kNumberAlignment);
            grid_->setItem(r, 0, code);
            for (const auto& [c, text] : {std::pair{1, q.value(1)}, {2, q.value(8)}}) {
                auto* item = new QTableWidgetItem(text.toString().trimmed());
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid_->setItem(r, c, item);
            }
            Currency total;
            for (int n = 0; n < 5; ++n) {
                // KES1..KES3 are single-precision columns, KES4 and KES5 doubles.
                const Currency amount = n < 3 ? data::amountFromFloatColumn(q.value(3 + n))
                                              : data::amountFromDouble(q.value(3 + n));
                total += amount;
                setAmountCell(grid_, r, kFirstAmount + n, amount, editable_);
            }
            setAmountCell(grid_, r, kTotalColumn, total, false);
        }
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    ALTTOPLAM();
}

void TFRMKES::ALTTOPLAM() {
    std::array<Currency, 6> sums{};
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int n = 0; n < 6; ++n) sums[size_t(n)] += amountOf(grid_->item(r, kFirstAmount + n));
    for (int n = 0; n < 6; ++n) sums_[size_t(n)]->setText(amountText(sums[size_t(n)]));
}

QStringList TFRMKES::subtotalTexts() const {
    QStringList texts;
    for (const QLabel* l : sums_) texts << l->text();
    return texts;
}

bool TFRMKES::setAmount(int row, int n, const QString& typed) {
    if (!editable_ || row < 0 || row >= grid_->rowCount() || n < 1 || n > 5) return false;
    const int column = kFirstAmount + n - 1;
    const Currency before = amountOf(grid_->item(row, column));
    const std::optional<Currency> amount = typed.trimmed().isEmpty() ? Currency() : parseTypedAmount(typed);
    const auto show = [&](Currency value) {
        const QSignalBlocker block(grid_);
        setAmountCell(grid_, row, column, value, editable_);
        Currency total;
        for (int k = 0; k < 5; ++k) total += amountOf(grid_->item(row, kFirstAmount + k));
        setAmountCell(grid_, row, kTotalColumn, total, false);
        ALTTOPLAM();
    };
    if (!amount || amount->isNegative()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Geçerli bir tutar giriniz: \"%1\".").arg(typed.trimmed()));
        show(before);
        return false;
    }
    const int PKAYNO = grid_->item(row, 0)->data(Qt::UserRole).toInt();
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, QStringLiteral("UPDATE MEMBORBIL SET KES%1=:KS WHERE PKAYNO=:PK AND BKOD=:BK").arg(n),
                      {data::toDatabase(*amount), PKAYNO, BKOD_});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Kesinti kaydedilemedi; kart değiştirilmedi."), e.fullText());
        show(before);
        return false;
    }
    show(*amount);
    return true;
}

TFRMKES1::TFRMKES1(const WindowContext& context, int PKAYNO, int BKOD, QString ADSOY) : QDialog(context.parent) {
    setObjectName("TFRMKES1");
    setWindowTitle(QStringLiteral("YILLIK KESİNTİ LİSTESİ"));
    std::array<QString, 5> titles;
    try {
        titles = deductionTitles(*context.session);
        if (ADSOY.isEmpty())
            ADSOY = data::scalar(*context.session, "SELECT ADI||' '||SOYADI FROM SICIL WHERE PKAYNO=:PK", {PKAYNO})
                        .toString()
                        .trimmed();
    } catch (const data::DataError& e) {
        showDataError(*context.asker, this, e);
    }
    QStringList headers{QStringLiteral("Yıl"), QStringLiteral("Ay")};
    for (const QString& t : titles) headers << t;
    headers << QStringLiteral("İcra") << QStringLiteral("Kira");
    grid_ = recordGrid(this, headers);
    grid_->setObjectName("GRID");
    std::array<Currency, 7> sums{};
    try {
        QSqlQuery q = data::execSql(*context.session,
                                    "SELECT YIL,AY,KES1,KES2,KES3,KES4,KES5,ICRA,KIRA FROM MEMMAAS "
                                    "WHERE PKAYNO=:PK AND BKOD=:BK ORDER BY YIL,AY,TUR",
                                    {PKAYNO, BKOD});
        while (q.next()) {
            const int r = grid_->rowCount();
            grid_->insertRow(r);
            setRecordCell(grid_, r, 0, q.value(0).toString().trimmed());
            const int month = q.value(1).toInt();
            setRecordCell(grid_, r, 1,
                          month >= 1 && month <= 12 ? QString::fromUtf8(monthName(month).data(), monthName(month).size())
                                                    : QString::number(month));
            for (int i = 0; i < 7; ++i) {
                const Currency amount = data::amountFromDouble(q.value(2 + i));
                sums[size_t(i)] += amount;
                setRecordCell(grid_, r, 2 + i, amountText(amount));
                grid_->item(r, 2 + i)->setTextAlignment(kNumberAlignment);
            }
        }
    } catch (const data::DataError& e) {
        showDataError(*context.asker, this, e);
    }
    auto* box = new QGroupBox(QStringLiteral("Toplamlar"), this);
    auto* totals = new QGridLayout(box);
    for (int i = 0; i < 7; ++i) {
        totals_[size_t(i)] = new QLabel(amountText(sums[size_t(i)]), box);
        totals_[size_t(i)]->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(headers[2 + i], box), 0, i);
        totals->addWidget(totals_[size_t(i)], 1, i);
    }
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ADSOY, this));
    layout->addWidget(grid_, 1);
    layout->addWidget(box);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(900, 560);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList TFRMKES1::totalTexts() const {
    QStringList texts;
    for (const QLabel* l : totals_) texts << l->text();
    return texts;
}

StoredRowKey StoredRowKey::from(const QVariantMap& a) {
    return {a.value("PKAYNO").toInt(), a.value("BKOD").toInt(), a.value("YIL").toString(), a.value("AY").toInt(),
            a.value("TUR", QStringLiteral("1")).toString()};
}

double ledgerDateNumber(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

QDate ledgerDate(const QVariant& number) {
    if (number.isNull() || !number.isValid()) return {};
    return QDate(1899, 12, 30).addDays(qint64(number.toDouble()));
}

namespace {

// The three payment fields with their checks; the values to bind, or nothing after a message.
struct PaymentFields {
    QComboBox* state;
    QLineEdit* number;
    QLineEdit* date;
    std::optional<QVariantList> values(Asker& asker, QWidget* parent) const {
        bool ok = true;
        const QString typedNumber = number->text().trimmed();
        const double no = typedNumber.isEmpty() ? 0 : typedNumber.toDouble(&ok);
        if (!ok || no < 0) {
            asker.inform(parent, QStringLiteral("DİKKAT! Yevmiye numarası bir sayı olmalıdır: \"%1\".").arg(typedNumber));
            return std::nullopt;
        }
        const std::optional<QDate> d = parseTypedDate(date->text(), ok);
        if (!ok) {
            asker.inform(parent, invalidDateMessage(QStringLiteral("Yevmiye tarihi"), date->text()));
            return std::nullopt;
        }
        return QVariantList{QString::number(state->currentIndex() + 1),
                            typedNumber.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(no),
                            d ? QVariant(ledgerDateNumber(*d)) : QVariant(QMetaType(QMetaType::Double))};
    }
};

const char* kPaymentUpdate =
    "UPDATE MEMMAAS SET ODE=:OD,ODENO=:ON,ODETAR=:OT WHERE PKAYNO=:PK AND BKOD=:BK AND YIL=:YL AND AY=:AY AND TUR=:TR";

QVariantList keyBinds(const StoredRowKey& k) { return {k.PKAYNO, k.BKOD, k.YIL, k.AY, k.TUR}; }

QDialog* paymentLayout(QDialog* dialog, QComboBox*& state, QLineEdit*& number, QLineEdit*& date, const QString& okText) {
    dialog->setWindowTitle(QStringLiteral("MAAŞ ÖDEME BİLGİLERİ"));
    state = new QComboBox(dialog);
    state->setObjectName("ODE");
    number = new QLineEdit(dialog);
    number->setObjectName("ODENO");
    date = new QLineEdit(dialog);
    date->setObjectName("ODETAR");
    date->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Durum"), state);
    form->addRow(QStringLiteral("Yevmiye No"), number);
    form->addRow(QStringLiteral("Yevmiye Tarihi"), date);
    auto* ok = new QPushButton(okText, dialog);
    ok->setObjectName("TAMAM");
    auto* cancel = new QPushButton(QStringLiteral("İptal"), dialog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return dialog;
}

}  // namespace

TFRMODE::TFRMODE(const WindowContext& context, const StoredRowKey& key)
    : QDialog(context.parent), context_(context), key_(key) {
    setObjectName("TFRMODE");
    paymentLayout(this, state_, number_, date_, QStringLiteral("Kayıt"));
    state_->addItems({QStringLiteral("1-Ödendi"), QStringLiteral("2-Ödenmedi")});
    try {
        QSqlQuery q = data::execSql(*context_.session,
                                    "SELECT ODE,ODENO,ODETAR FROM MEMMAAS WHERE PKAYNO=:PK AND BKOD=:BK AND YIL=:YL "
                                    "AND AY=:AY AND TUR=:TR",
                                    keyBinds(key_));
        if (q.next()) {
            state_->setCurrentIndex(q.value(0).toString().trimmed() == QLatin1String("2") ? 1 : 0);
            if (!q.value(1).isNull()) number_->setText(QString::number(q.value(1).toLongLong()));
            date_->setText(dateText(ledgerDate(q.value(2))));
        }
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    connect(findChild<QPushButton*>("TAMAM"), &QPushButton::clicked, this, [this] {
        if (KAYIT()) accept();
    });
}

bool TFRMODE::KAYIT() {
    const std::optional<QVariantList> values = PaymentFields{state_, number_, date_}.values(*context_.asker, this);
    if (!values) return false;
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, kPaymentUpdate, *values + keyBinds(key_));
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Ödeme bilgisi kaydedilemedi."), e.fullText());
        return false;
    }
    return true;
}

TFRMODEAKT::TFRMODEAKT(const WindowContext& context, std::vector<StoredRowKey> rows)
    : QDialog(context.parent), context_(context), rows_(std::move(rows)) {
    setObjectName("TFRMODEAKT");
    paymentLayout(this, state_, number_, date_, QStringLiteral("Aktar"));
    state_->addItems({QStringLiteral("Ödendi"), QStringLiteral("Ödenmedi")});
    connect(findChild<QPushButton*>("TAMAM"), &QPushButton::clicked, this, [this] {
        if (AKTAR()) accept();
    });
}

bool TFRMODEAKT::AKTAR() {
    const std::optional<QVariantList> values = PaymentFields{state_, number_, date_}.values(*context_.asker, this);
    if (!values) return false;
    try {
        data::Transaction t(*context_.session);
        for (const StoredRowKey& key : rows_) data::execSql(*context_.session, kPaymentUpdate, *values + keyBinds(key));
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Ödeme bilgileri aktarılamadı; hiçbir satır değiştirilmedi."),
                              e.fullText());
        return false;
    }
    return true;
}

}  // namespace bordro::app
