/*
 * A dialog over one person's garnishment or service-debt rows. load reads the stored rows and the
 * deducted amount into a RowsModel of text lines, and a RowFilter hides removed rows and, unless
 * "Tümü" is ticked, completed ones. Edits change only these lines in memory, and SIL marks a line
 * removed and remembers its stored number. KAYIT checks every remaining line and hands all of
 * them, with the removals, to storeDebtRows in one call. ALTTOPLAM recounts the totals from the
 * typed amounts, and changed_ decides whether leaving asks first.
 */
#include "app/records/tfrmicra.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/personname.h"
#include "data/session.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

// Column indexes in the order the model's columns are built; edit and the delegates rely on this
// order.
enum Column { cBASTAR, cACIK, cTUTAR, cKESTUT, cDUR };
// The states of a record (DUR).
const data::CodeChoices kStates = {{"D", "Devam Ediyor"}, {"T", "Tamamlandı"}};

// An absent amount shows as an empty cell rather than as zero.
QString amountCell(const std::optional<Currency>& value) { return value ? amountText(*value) : QString(); }

// The state is not looked at, so a new line still holding its default "D" counts as blank when its
// four texts are empty.
bool isBlank(const DebtLine& line) {
    for (const QString* text : {&line.BASTAR, &line.ACIK, &line.TUTAR, &line.KESTUT})
        if (!text->trimmed().isEmpty()) return false;
    return true;
}

}  // namespace

TFRMICRA::TFRMICRA(const WindowContext& context, int PKAYNO, QString ADSOY, QString EMSNO, data::DebtKind kind)
    : QDialog(context.parent), context_(context), PKAYNO_(PKAYNO), kind_(kind) {
    const bool garnishment = kind == data::DebtKind::Garnishment;
    // The object name and all captions follow the kind, which lets the same class serve as
    // TFRMHIZBOR.
    setObjectName(garnishment ? "TFRMICRA" : "TFRMHIZBOR");
    setWindowTitle(garnishment ? QStringLiteral("İCRA BİLGİLERİ") : QStringLiteral("HİZMET BORÇLANMASI BİLGİLERİ"));
    // The stored name is read only when the caller left one of the two empty, and only the empty
    // one is filled.
    if (ADSOY.isEmpty() || EMSNO.isEmpty()) {
        try {
            if (const auto person = data::readPersonName(*context_.session, PKAYNO)) {
                if (ADSOY.isEmpty()) ADSOY = person->ADSOY;
                if (EMSNO.isEmpty()) EMSNO = person->EMSNO;
            }
        } catch (const data::DataError&) {
            // The name stays empty; the rows are read below and show their own failure.
        }
    }
    auto* person = new QFormLayout;
    person->addRow(QStringLiteral("Adı Soyadı"), new QLabel(ADSOY, this));
    person->addRow(QStringLiteral("Sicil No"), new QLabel(EMSNO, this));

    // Each editable column gets a setter that passes the typed text to edit together with its
    // column index.
    const auto editOf = [this](int column) {
        return [this, column](int row, const QString& typed) { return edit(row, column, typed); };
    };
    model_ = new RowsModel<DebtLine>(
        {{QStringLiteral("Başlama Tar."), CellKind::Text, [](const DebtLine& r) { return r.BASTAR; }, editOf(cBASTAR)},
         {QStringLiteral("Açıklama"), CellKind::Text, [](const DebtLine& r) { return r.ACIK; }, editOf(cACIK)},
         {garnishment ? QStringLiteral("İcra Tutarı") : QStringLiteral("Borç Tutarı"), CellKind::Amount,
          [](const DebtLine& r) { return r.TUTAR; }, editOf(cTUTAR)},
         {QStringLiteral("Aylık Kesinti"), CellKind::Amount, [](const DebtLine& r) { return r.KESTUT; }, editOf(cKESTUT)},
         {QStringLiteral("Durumu"), CellKind::Code, [](const DebtLine& r) { return r.DUR; },
          editOf(cDUR)}},
        this);
    shown_ = new RowFilter(this);
    shown_->setSourceModel(model_);
    grid_ = recordView(this, shown_);
    grid_->setObjectName("GRID");
    // recordView turns editing off; this grid is edited in place, so every edit trigger is turned
    // back on.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int c : {cTUTAR, cKESTUT})
        grid_->setItemDelegateForColumn(c, new NumberDelegate(NumberDelegate::Kind::Amount, 2, grid_, context_.asker));
    grid_->setItemDelegateForColumn(cDUR, new CodeDelegate(kStates, grid_));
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
        // Object names come from step + 2, giving NAV0, NAV1, NAV3 and NAV4; move treats -2 and 2
        // as the first and last rows.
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
    // A row shows when it is the row a refused save pointed at, or when it is not removed and
    // either all rows are wanted or it is running ("D").
    shown_->setAccept([this](int row) {
        const DebtLine& line = model_->row(row);
        return row == forcedRow_ || (!line.removed && (all_->isChecked() || line.DUR == QLatin1String("D")));
    });
    // Loading comes last because it refilters and recounts, which needs the filter's rule and
    // every label to exist.
    load();
}

TFRMICRA::~TFRMICRA() {
    // A grid editor still open when the window goes is committed while the dialog hides; by then
    // the window's edits must no longer be called.
    model_->setEditable(false);
}

void TFRMICRA::load() {
    std::vector<DebtLine> lines;
    // A reload forgets pending removals and the forced row, since the lines are replaced by the
    // stored ones.
    removed_.clear();
    forcedRow_ = -1;
    try {
        for (const data::DebtRow& r : data::readDebtRows(*context_.session, kind_, PKAYNO_))
            lines.push_back({r.HARNO, dateText(r.BASTAR), r.ACIK, amountCell(r.TUTAR), amountCell(r.KESTUT),
                             r.DUR == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("D")});
        const auto deducted = data::loadDeducted(*context_.session, kind_, data::onePerson(PKAYNO_), std::nullopt);
        // The first entry's amount is taken; an empty result counts as nothing deducted.
        deductedAmount_ = deducted.empty() ? Currency() : deducted.begin()->second;
    } catch (const data::DataError& e) {
        // If only the deducted amount fails, the rows already read stay and deductedAmount_ keeps
        // its former value.
        showDataError(*context_.asker, this, e);
    }
    // An empty list still gets one blank line to type into; KAYIT skips it as long as it stays
    // blank.
    if (lines.empty()) lines.push_back({});
    model_->setRows(std::move(lines));
    applyFilter();
    ALTTOPLAM();
}

// Returns false only for an unknown column or a state text that is not one of kStates; otherwise
// only the line in memory changes, never the database.
bool TFRMICRA::edit(int row, int column, const QString& typed) {
    DebtLine& line = model_->row(row);
    QString* field = nullptr;
    QString value = typed;
    switch (column) {
    case cBASTAR: field = &line.BASTAR; break;
    case cACIK: field = &line.ACIK; break;
    case cTUTAR:
    case cKESTUT: {
        field = column == cTUTAR ? &line.TUTAR : &line.KESTUT;
        // A number shows as the grid shows amounts; any other text stays as typed until "Kayıt".
        if (const std::optional<Currency> amount = parseTypedAmount(typed)) value = amountText(*amount);
        break;
    }
    case cDUR: {
        // The chosen text is turned back into its code through kStates; an unknown text refuses
        // the edit.
        const std::optional<QString> code = codeOfText(kStates, typed);
        if (!code) return false;
        field = &line.DUR;
        value = *code;
        break;
    }
    default: return false;
    }
    // An editor closed without a change changes nothing (and asks nothing on leaving).
    if (*field == value) return true;
    *field = value;
    changed_ = true;
    // Only the amount enters the totals, so changing the monthly deduction does not recount.
    if (column == cTUTAR) ALTTOPLAM();
    // A changed state may take the row out of the list: filtered once the editor has closed.
    if (column == cDUR) QTimer::singleShot(0, this, [this] { applyFilter(); });
    return true;
}

QAbstractItemModel* TFRMICRA::model() const { return model_; }

int TFRMICRA::currentRow() const {
    const QModelIndex current = grid_->currentIndex();
    // The view's row is mapped through the filter, because hidden rows make view and model row
    // numbers differ.
    return current.isValid() ? shown_->mapToSource(current).row() : -1;
}

void TFRMICRA::applyFilter() {
    // A cell being typed is handed over first (moving the current cell commits its editor), so
    // that no editor stays open on a row the filter takes out.
    const int row = currentRow();
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    grid_->setCurrentIndex(QModelIndex());
    shown_->refilter();
    // The former cell becomes current again only if its row is still shown; otherwise the grid is
    // left with no current cell.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex shown = shown_->mapFromSource(model_->index(row, column));
        if (shown.isValid()) grid_->setCurrentIndex(shown);
    }
}

void TFRMICRA::setShowAll(bool all) { all_->setChecked(all); }

// Only rows that are not removed and whose amount text reads as a number count. Each is passed
// with an empty second amount and state 'D', and balanceOf sets the deducted amount against their
// sum.
void TFRMICRA::ALTTOPLAM() {
    std::vector<payroll::DebtRecord> records;
    for (const DebtLine& line : model_->rows()) {
        if (line.removed) continue;
        if (const auto amount = parseTypedAmount(line.TUTAR)) records.push_back({*amount, Currency(), 'D'});
    }
    const data::DebtBalance b = data::balanceOf(records, deductedAmount_);
    total_->setText(amountText(b.total));
    // When nothing, or less than nothing, was deducted, the label stays empty instead of showing
    // zero.
    deducted_->setText(b.deducted > Currency() ? amountText(b.deducted) : QString());
    remaining_->setText(amountText(b.remaining));
}

QString TFRMICRA::totalText() const { return total_->text(); }
QString TFRMICRA::deductedText() const { return deducted_->text(); }
QString TFRMICRA::remainingText() const { return remaining_->text(); }

void TFRMICRA::YENI() {
    // The new line is appended, refiltered so it shows (it is running and not removed), and made
    // current on its start-date cell.
    const int row = model_->appendRow({});
    applyFilter();
    const QModelIndex shown = shown_->mapFromSource(model_->index(row, cBASTAR));
    if (shown.isValid()) grid_->setCurrentIndex(shown);
}

void TFRMICRA::move(int step) {
    // Positions count the shown rows, not the model's. With three shown rows and the second
    // current, 1 goes to the third, 1 again stays there because of the clamp, and -2 goes to the
    // first.
    const int shown = shown_->rowCount();
    if (shown == 0) return;
    const QModelIndex current = grid_->currentIndex();
    int index = current.isValid() ? current.row() : 0;
    if (step == -2) index = 0;
    else if (step == 2) index = shown - 1;
    else index = std::clamp(index + step, 0, shown - 1);
    selectRow(grid_, index, current.isValid() ? current.column() : 0);
    ALTTOPLAM();
}

void TFRMICRA::SIL() {
    const int row = currentRow();
    if (row < 0 || model_->row(row).removed) return;
    DebtLine& line = model_->row(row);
    line.removed = true;
    // A line never stored is only hidden; a stored one is queued so KAYIT deletes it.
    if (line.HARNO != 0) {
        removed_.push_back(line.HARNO);
        changed_ = true;
    }
    // The forced row is released when it is removed, so the filter can hide it.
    if (forcedRow_ == row) forcedRow_ = -1;
    applyFilter();
    ALTTOPLAM();
}

void TFRMICRA::reject() {
    // Without changes the window closes without asking.
    if (changed_ && !context_.asker->confirm(this, kDebtLeaveQuestion)) return;
    QDialog::reject();
}

void TFRMICRA::KAYIT() {
    std::vector<data::DebtRow> rows;
    // Walks every model row, including hidden completed ones, so all the person's rows are stored,
    // not only those shown.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const DebtLine& line = model_->row(row);
        // Removed lines are already in removed_, and new blank lines are dropped silently; a
        // stored line that was emptied is still checked and refused for its amount.
        if (line.removed || (line.HARNO == 0 && isBlank(line))) continue;
        // Forces the row to show even if the filter would hide it, puts the cursor on its amount
        // cell, tells the reason, and ends KAYIT with nothing stored.
        const auto refuse = [&](const QString& message) {
            forcedRow_ = row;
            applyFilter();
            const QModelIndex shown = shown_->mapFromSource(model_->index(row, cTUTAR));
            if (shown.isValid()) grid_->setCurrentIndex(shown);
            context_.asker->inform(this, message);
        };
        const QString start = line.BASTAR.trimmed();
        bool dateOk = true;
        const std::optional<QDate> BASTAR = parseTypedDate(start, dateOk);
        // An empty start date is allowed and stored as a null date; only a text that is not a real
        // date is refused.
        if (!dateOk) return refuse(invalidDateMessage(QStringLiteral("Başlama tarihi"), start));
        const std::optional<Currency> amount = parseTypedAmount(line.TUTAR.trimmed());
        // The amount must read as a number above zero, so "0" and "abc" are both refused.
        if (!amount || *amount <= Currency()) return refuse(kDebtAmountMessage);
        const QString instalmentText = line.KESTUT.trimmed();
        const std::optional<Currency> instalment = parseTypedAmount(instalmentText);
        // An empty monthly deduction is stored as zero, but a typed text that is not a number is
        // refused.
        if (!instalmentText.isEmpty() && !instalment)
            return refuse(QStringLiteral("DİKKAT! Aylık kesinti tutarı geçersiz: \"%1\".").arg(instalmentText));
        // The description is cut to its first 60 characters.
        rows.push_back({line.HARNO, BASTAR.value_or(QDate()), line.ACIK.trimmed().left(60), *amount,
                        instalment.value_or(Currency()), line.DUR});
    }
    try {
        data::storeDebtRows(*context_.session, kind_, PKAYNO_, rows, removed_);
    } catch (const data::DataError& e) {
        // The window stays open with the typed rows, so the user can correct them and try again.
        context_.asker->error(this, QStringLiteral("Kayıt yapılamadı; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    // accept closes without going through the overridden reject and its question.
    accept();
}

}  // namespace bordro::app
