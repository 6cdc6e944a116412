/*
 * Holds four deduction windows. TFRMKES lists every card of a unit with its five deductions and
 * their total. When the change right allows it, the five amount columns are editable, and each
 * accepted edit is written through setAmount before the row and the "ALT TOPLAM" sums change.
 * TFRMKES1 shows one person's monthly deductions, with the seven column totals computed once while
 * it is built. TFRMODE and TFRMODEAKT share one payment layout and the checks of PaymentFields:
 * the first rewrites the payment state of one stored row, the second writes the same values to a
 * list of rows, and each closes only after a successful write.
 */
#include "app/records/tfrmkes.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "data/personname.h"
#include "data/session.h"
#include "data/users.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// TFRMKES columns: PKOD, name, pension number, KES1..KES5, total.
constexpr int kFirstAmount = 3;

// Months 1..12 get their name from monthName; any other value, such as 0 or 13, is shown as the
// bare number.
QString monthText(int month) {
    if (month < 1 || month > 12) return QString::number(month);
    const auto name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// "Kesinti 1" .. "Kesinti 5".
std::array<QString, 5> designTitles() {
    std::array<QString, 5> titles;
    for (int i = 0; i < 5; ++i) titles[size_t(i)] = QStringLiteral("Kesinti %1").arg(i + 1);
    return titles;
}

}  // namespace

// Starts from the design titles and replaces the first ones with the KESADI of the deduction kinds
// in their stored order. With only two kinds, titles 3..5 stay "Kesinti 3".."Kesinti 5"; kinds
// past the fifth are ignored.
std::array<QString, 5> deductionTitles(const data::CodeLists& codes) {
    std::array<QString, 5> titles = designTitles();
    const auto& kinds = codes.deductionKinds();
    for (size_t i = 0; i < 5 && i < kinds.size(); ++i) titles[i] = kinds[i].KESADI;
    return titles;
}

TFRMKES::TFRMKES(const WindowContext& context, int BKOD) : QDialog(context.parent), context_(context), BKOD_(BKOD) {
    setObjectName("TFRMKES");
    setWindowTitle(QStringLiteral("BORDRO KESİNTİLERİ"));
    // The design titles stay in use when reading the code lists fails.
    std::array<QString, 5> titles = designTitles();
    try {
        titles = deductionTitles(context_.session->codeLists());
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    // Right 3 decides: a change right of 'H' leaves the grid read-only; anything else allows it.
    QString g, k;
    // Without a rightOf callback, k stays empty, which is not "H", so the grid is editable.
    if (context_.rightOf) context_.rightOf(QString::number(data::kDeductionRightCode), g, k);
    editable_ = k != QLatin1String("H");

    using Card = data::CardDeductions;
    std::vector<GridColumn<Card>> columns = {
        {QStringLiteral("P.Kod"), CellKind::Number, [](const Card& r) { return QString::number(r.PKOD); }},
        {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Card& r) { return r.ADSOY; }},
        {QStringLiteral("Sicil No"), CellKind::Text, [](const Card& r) { return r.EMSNO; }}};
    // Each amount column takes its heading from titles and writes through setAmount with its
    // 1-based number n, which picks KES[n-1]. The setter captures this, and the destructor turns
    // editing off before the window goes.
    for (int n = 1; n <= 5; ++n)
        columns.push_back({titles[size_t(n - 1)], CellKind::Amount,
                           [n](const Card& r) { return QVariant::fromValue(r.KES[size_t(n - 1)]); },
                           [this, n](int row, const QString& typed) { return setAmount(row, n, typed); }});
    columns.push_back({QStringLiteral("Toplam"), CellKind::Amount, [](const Card& r) { return QVariant::fromValue(r.total()); }});
    model_ = new RowsModel<Card>(std::move(columns), this);
    model_->setEditable(editable_);
    grid_ = recordView(this, model_);
    grid_->setObjectName("GRID");
    // The delegates sit on columns 3..7 (kFirstAmount + 0..4), the five KES columns after P.Kod,
    // name and pension number.
    if (editable_) {
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
        for (int n = 0; n < 5; ++n)
            grid_->setItemDelegateForColumn(kFirstAmount + n,
                                            new NumberDelegate(NumberDelegate::Kind::Amount, 2, grid_, context_.asker));
    }

    auto* box = new QGroupBox(QStringLiteral("ALT TOPLAM"), this);
    auto* sums = new QGridLayout(box);
    // Six label pairs: the five deduction sums, then the grand total in the last column. ALTTOPLAM
    // fills them in the same order.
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
    load();
}

TFRMKES::~TFRMKES() {
    // A grid editor still open when the window goes is committed while the dialog hides; by then
    // the window's edits must no longer be called.
    model_->setEditable(false);
}

const data::CardDeductions& TFRMKES::card(int row) const { return model_->row(row); }

// A read failure shows the error and leaves the grid with no cards, so ALTTOPLAM sums over
// nothing.
void TFRMKES::load() {
    std::vector<data::CardDeductions> cards;
    try {
        cards = data::readCardDeductions(*context_.session, BKOD_);
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    model_->setRows(std::move(cards));
    ALTTOPLAM();
}

void TFRMKES::ALTTOPLAM() {
    // sums[5] accumulates each card's total() rather than adding up the five column sums.
    std::array<Currency, 6> sums{};
    for (const data::CardDeductions& card : model_->rows()) {
        for (int n = 0; n < 5; ++n) sums[size_t(n)] += card.KES[size_t(n)];
        sums[5] += card.total();
    }
    for (int n = 0; n < 6; ++n) sums_[size_t(n)]->setText(amountText(sums[size_t(n)]));
}

QStringList TFRMKES::subtotalTexts() const {
    QStringList texts;
    for (const QLabel* l : sums_) texts << l->text();
    return texts;
}

// Called by the setter of a grid amount column. Blank input stores a zero amount. Text that
// parseTypedAmount rejects, or a negative amount, gets a message and returns false, and the cell
// keeps its value. The database write comes first, so the card and the sums change only after it
// succeeds. For example, an edit in the second deduction column passes n = 2 and updates KES[1].
bool TFRMKES::setAmount(int row, int n, const QString& typed) {
    // Refuses calls once the destructor has turned editing off, as well as a row index outside the
    // model and a column number outside 1..5.
    if (!editable_ || row < 0 || row >= model_->rowCount() || n < 1 || n > 5) return false;
    const std::optional<Currency> amount = typed.trimmed().isEmpty() ? Currency() : parseTypedAmount(typed);
    if (!amount || amount->isNegative()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Geçerli bir tutar giriniz: \"%1\".").arg(typed.trimmed()));
        return false;
    }
    data::CardDeductions& card = model_->row(row);
    try {
        data::writeCardDeduction(*context_.session, card.PKAYNO, BKOD_, n, *amount);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Kesinti kaydedilemedi; kart değiştirilmedi."), e.fullText());
        return false;
    }
    card.KES[size_t(n - 1)] = *amount;
    model_->rowChanged(row);
    ALTTOPLAM();
    return true;
}

// ADSOY is read from the person record only when the caller passed none; if no record is found,
// the heading label stays empty.
TFRMKES1::TFRMKES1(const WindowContext& context, int PKAYNO, int BKOD, QString ADSOY) : QDialog(context.parent) {
    setObjectName("TFRMKES1");
    setWindowTitle(QStringLiteral("YILLIK KESİNTİ LİSTESİ"));
    std::array<QString, 5> titles = designTitles();
    std::vector<data::MonthDeductions> months;
    try {
        titles = deductionTitles(context.session->codeLists());
        if (ADSOY.isEmpty())
            if (const auto person = data::readPersonName(*context.session, PKAYNO)) ADSOY = person->ADSOY;
        months = data::readMonthDeductions(*context.session, PKAYNO, BKOD);
    } catch (const data::DataError& e) {
        showDataError(*context.asker, this, e);
    }
    using M = data::MonthDeductions;
    // The seven amounts of a row: KES1..KES5, ICRA, KIRA.
    const auto amountOf = [](const M& m, int i) { return i < 5 ? m.KES[size_t(i)] : i == 5 ? m.ICRA : m.KIRA; };
    std::vector<GridColumn<M>> columns = {
        {QStringLiteral("Yıl"), CellKind::Text, [](const M& m) { return m.YIL; }},
        {QStringLiteral("Ay"), CellKind::Text, [](const M& m) { return monthText(m.AY); }}};
    QStringList headers;
    for (const QString& t : titles) headers << t;
    headers << QStringLiteral("İcra") << QStringLiteral("Kira");
    // The totals are summed here, before months is moved into the model, and are not recomputed
    // later.
    std::array<Currency, 7> sums{};
    for (const M& m : months)
        for (int i = 0; i < 7; ++i) sums[size_t(i)] += amountOf(m, i);
    // Columns 2..8 follow headers: the five deduction titles, then İcra and Kira, matching the
    // index i of amountOf.
    for (int i = 0; i < 7; ++i)
        columns.push_back({headers[i], CellKind::Amount, [amountOf, i](const M& m) { return QVariant::fromValue(amountOf(m, i)); }});
    auto* model = new RowsModel<M>(std::move(columns), this);
    model->setRows(std::move(months));
    grid_ = recordView(this, model);
    grid_->setObjectName("GRID");
    auto* box = new QGroupBox(QStringLiteral("Toplamlar"), this);
    auto* totals = new QGridLayout(box);
    for (int i = 0; i < 7; ++i) {
        totals_[size_t(i)] = new QLabel(amountText(sums[size_t(i)]), box);
        totals_[size_t(i)]->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(headers[i], box), 0, i);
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

namespace {

// The three payment fields with their checks; the values to bind, or nothing after a message.
struct PaymentFields {
    QComboBox* state;
    QLineEdit* number;
    QLineEdit* date;
    // A number that does not parse or is negative, such as "-5" or "12a", gets a message and
    // nothing is returned. A blank number binds no ODENO, and a date with no value binds a null
    // QDate. The state binds as "1" for the first entry and "2" for the second (index + 1).
    std::optional<data::PaymentState> values(Asker& asker, QWidget* parent) const {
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
        return data::PaymentState{QString::number(state->currentIndex() + 1),
                                  typedNumber.isEmpty() ? std::nullopt : std::optional<double>(no),
                                  d.value_or(QDate())};
    }
};

// Builds the shared form. Only cancel is connected here; each caller finds the OK button by its
// object name "TAMAM" and connects it to its own save, so that name must stay.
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

TFRMODE::TFRMODE(const WindowContext& context, const data::StoredRowKey& key)
    : QDialog(context.parent), context_(context), key_(key) {
    setObjectName("TFRMODE");
    paymentLayout(this, state_, number_, date_, QStringLiteral("Kayıt"));
    state_->addItems({QStringLiteral("1-Ödendi"), QStringLiteral("2-Ödenmedi")});
    try {
        if (const auto paid = data::readPaymentState(*context_.session, key_)) {
            // Only a stored "2" selects the second entry; any other ODE shows as the first.
            state_->setCurrentIndex(paid->ODE == QLatin1String("2") ? 1 : 0);
            // The stored number is shown as a whole number through QVariant's toLongLong.
            if (paid->ODENO) number_->setText(QString::number(QVariant(*paid->ODENO).toLongLong()));
            date_->setText(dateText(paid->ODETAR));
        }
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    connect(findChild<QPushButton*>("TAMAM"), &QPushButton::clicked, this, [this] {
        // The dialog stays open when KAYIT refused or failed, so the user can correct the fields.
        if (KAYIT()) accept();
    });
}

bool TFRMODE::KAYIT() {
    const std::optional<data::PaymentState> values = PaymentFields{state_, number_, date_}.values(*context_.asker, this);
    if (!values) return false;
    try {
        // The single key is wrapped in a list, the same write that AKTAR uses for many rows.
        data::writePaymentState(*context_.session, {key_}, *values);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Ödeme bilgisi kaydedilemedi."), e.fullText());
        return false;
    }
    return true;
}

TFRMODEAKT::TFRMODEAKT(const WindowContext& context, std::vector<data::StoredRowKey> rows)
    : QDialog(context.parent), context_(context), rows_(std::move(rows)) {
    setObjectName("TFRMODEAKT");
    paymentLayout(this, state_, number_, date_, QStringLiteral("Aktar"));
    // These entries differ from TFRMODE's in text only; values still maps index 0 to "1" and index
    // 1 to "2".
    state_->addItems({QStringLiteral("Ödendi"), QStringLiteral("Ödenmedi")});
    connect(findChild<QPushButton*>("TAMAM"), &QPushButton::clicked, this, [this] {
        // As in TFRMODE, a refused check or a failed write keeps the dialog open.
        if (AKTAR()) accept();
    });
}

bool TFRMODEAKT::AKTAR() {
    const std::optional<data::PaymentState> values = PaymentFields{state_, number_, date_}.values(*context_.asker, this);
    if (!values) return false;
    try {
        // The same checked values go to every key in rows_ in a single call.
        data::writePaymentState(*context_.session, rows_, *values);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Ödeme bilgileri aktarılamadı; hiçbir satır değiştirilmedi."),
                              e.fullText());
        return false;
    }
    return true;
}

}  // namespace bordro::app
