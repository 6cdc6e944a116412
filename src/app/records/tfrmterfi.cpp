/*
 * Runs a unit's promotion list and the grid of every card's promotion date. TFRMTERFI reads the
 * unit's promotion cards into the upper grid and last month's paid differences into the lower one.
 * A typed cell is deferred through a zero-delay timer to editColumn, which finds the card again by
 * PKAYNO. "Yeni Gösterge" opens TFRMGOS in mode 3, whose answer goes to applyPickedColumns, and
 * writes are followed by loadUpper, which keeps the selected card. TFRMTERDEG writes a typed date
 * at once and shows the stored date again when the write is refused; both destructors turn editing
 * off so a late commit reaches no handler.
 */
#include "app/records/tfrmterfi.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/definitions.h"
#include "data/session.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

// The columns of the upper list typed in the grid, and the card columns they write.
const std::vector<std::pair<QString, data::PromotionColumn>> kEditable = {
    {"EGOS", data::PromotionColumn::EGOS},   {"GF", data::PromotionColumn::GF},
    {"TFA", data::PromotionColumn::TFA},     {"KIDEM", data::PromotionColumn::KIDEM},
    {"KIDART", data::PromotionColumn::KIDART}, {"EKGF", data::PromotionColumn::EKGF}};

// Empty when both parts are zero, otherwise "DER/KAD": 9 and 3 give "9/3", while 0 and 2 still
// give "0/2".
QString dk(int DER, int KAD) { return DER == 0 && KAD == 0 ? QString() : QStringLiteral("%1/%2").arg(DER).arg(KAD); }
// A zero shows as an empty cell, so a zero and an unset value look the same in the grid.
QString number(int value) { return value == 0 ? QString() : QString::number(value); }

// Falls back to today's year when the run's working year is not a positive integer, such as "0" or
// an empty text.
int workingYearOf(const WindowContext& context) {
    bool ok = false;
    const int year = context.run.workingYear.toInt(&ok);
    return ok && year > 0 ? year : context.today.year();
}

}  // namespace

// period_ and last_ are computed once from the run month and working year and stay fixed while the
// window is open.
TFRMTERFI::TFRMTERFI(const WindowContext& context, int BKOD)
    : QDialog(context.parent),
      context_(context),
      BKOD_(BKOD),
      period_(data::payPeriod(context.run.month, workingYearOf(context))),
      last_(data::lastMonthOf(context.run.month, workingYearOf(context))) {
    setObjectName("TFRMTERFI");
    setWindowTitle(QStringLiteral("TERFİ LİSTESİ"));
    filter_ = new QComboBox(this);
    filter_->setObjectName("FILTRE");
    filter_->addItems({QStringLiteral("Tarihi Gelenler"), QStringLiteral("Tüm Personel")});
    // Set before the signal is connected at the end of the constructor, so no load happens here;
    // refresh() does the first load.
    filter_->setCurrentIndex(context_.run.institution.FORM == QLatin1String("E") ? 0 : 1);

    using Card = data::PromotionCard;
    using C = GridColumn<Card>;
    // Keeps the new-grade cells blank until the card is promoted.
    const auto shownIfPromoted = [](std::function<QString(const Card&)> text) {
        return [text](const Card& r) { return r.promoted() ? text(r) : QString(); };
    };
    // The order is relied on below: columns 9 to 14 must line up with kEditable, so inserting a
    // column here shifts which cells are typed into.
    std::vector<C> upperColumns = {
        {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Card& r) { return r.ADSOY; }},
        {QStringLiteral("Em. Sicil No"), CellKind::Text, [](const Card& r) { return r.EMSNO; }},
        {QStringLiteral("Terfi Tarihi"), CellKind::Text, [](const Card& r) { return dateText(r.TERTAR); }},
        {QStringLiteral("K.Yılı"), CellKind::Number, [](const Card& r) { return number(r.CKIDEM); }},
        {QStringLiteral("D/K"), CellKind::Number, [](const Card& r) { return dk(r.CDER, r.CKAD); }},
        {QStringLiteral("Göst"), CellKind::Number, [](const Card& r) { return number(r.CGOS); }},
        {QStringLiteral("Ek Gös"), CellKind::Number, [](const Card& r) { return number(r.CEGOS); }},
        {QStringLiteral("D / K"), CellKind::Number, shownIfPromoted([](const Card& r) { return dk(r.DER, r.KAD); })},
        {QStringLiteral("Göst"), CellKind::Number, shownIfPromoted([](const Card& r) { return number(r.GOS); })},
        {QStringLiteral("Ek Gös."), CellKind::Number, [](const Card& r) { return number(r.EGOS); }},
        {QStringLiteral("G.Farkı"), CellKind::Number, [](const Card& r) { return number(r.GF); }},
        {QStringLiteral("F.Ayı"), CellKind::Number, [](const Card& r) { return number(r.TFA); }},
        {QStringLiteral("K.Yılı"), CellKind::Number, [](const Card& r) { return number(r.KIDEM); }},
        {QStringLiteral("Artış"), CellKind::Number, [](const Card& r) { return number(r.KIDART); }},
        {QStringLiteral("Ek G.Farkı"), CellKind::Number, [](const Card& r) { return number(r.EKGF); }}};
    // The typed columns: EGOS, GF, TFA, KIDEM, KIDART, EKGF (columns 9 to 14). A typed value is
    // written once the editor has closed; the list is then read again.
    for (int i = 0; i < int(kEditable.size()); ++i) {
        // The name is copied into the callback because the loop variable does not outlive the
        // constructor.
        const QString name = kEditable[size_t(i)].first;
        const size_t column = size_t(9 + i);
        upperColumns[column].edit = [this, name](int row, const QString& typed) {
            // The card number is taken now, because the row index can point at another card after
            // the list is reloaded.
            const int PKAYNO = upperModel_->row(row).PKAYNO;
            // Deferred to the next event-loop turn so the editor has closed before editColumn
            // reloads the model under it; if the card has left the list meanwhile, the typed value
            // is dropped.
            QTimer::singleShot(0, this, [this, name, typed, PKAYNO] {
                if (selectCard(PKAYNO)) editColumn(name, typed);
            });
            // The model row is left as it was; the stored value appears when editColumn reloads
            // the list.
            return false;
        };
    }
    upperModel_ = new RowsModel<Card>(std::move(upperColumns), this);
    upper_ = recordView(this, upperModel_);
    upper_->setObjectName("TERFILER");
    upper_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    upper_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* newGrade = new QAction(QStringLiteral("Yeni Gösterge"), upper_);
    auto* undo = new QAction(QStringLiteral("Sil"), upper_);
    // Enabled only when a window named TFRMGOS is registered.
    newGrade->setEnabled(windowAvailable("TFRMGOS"));
    upper_->addAction(newGrade);
    upper_->addAction(undo);
    using Paid = data::PaidDifference;
    lowerModel_ = new RowsModel<Paid>(
        {{QStringLiteral("Adı ve Soyadı"), CellKind::Text, [](const Paid& r) { return r.ADSOY; }},
         {QStringLiteral("Em. Sicil No"), CellKind::Text, [](const Paid& r) { return r.EMSNO; }},
         {QStringLiteral("Terfi Tarihi"), CellKind::Text, [](const Paid& r) { return dateText(r.TERTAR); }},
         {QStringLiteral("Kıd.Yılı"), CellKind::Number, [](const Paid& r) { return number(r.KIDEM); }},
         {QStringLiteral("D/K"), CellKind::Number, [](const Paid& r) { return dk(r.DER, r.KAD); }},
         {QStringLiteral("Göst"), CellKind::Number, [](const Paid& r) { return number(r.GOS); }},
         {QStringLiteral("Ek Gös"), CellKind::Number, [](const Paid& r) { return number(r.EGOS); }},
         {QStringLiteral("Fark Ayı"), CellKind::Number, [](const Paid& r) { return number(r.TFA); }},
         {QStringLiteral("G.Farkı"), CellKind::Number, [](const Paid& r) { return number(r.GF); }}},
        this);
    lower_ = recordView(this, lowerModel_);
    lower_->setObjectName("GECENAY");

    auto* upperBox = new QGroupBox(QStringLiteral("Bu Ay Yapılacak Terfi Listesi"), this);
    auto* upperLayout = new QVBoxLayout(upperBox);
    auto* heads = new QHBoxLayout;
    heads->addWidget(new QLabel(QStringLiteral("Filtre"), upperBox));
    heads->addWidget(filter_);
    heads->addStretch();
    heads->addWidget(new QLabel(QStringLiteral("Mevcut Bilgiler  |  Yeni Artış Bilgileri"), upperBox));
    upperLayout->addLayout(heads);
    upperLayout->addWidget(upper_);
    auto* lowerBox = new QGroupBox(QStringLiteral("Geçen Ay Yapılmış Terfi Listesi"), this);
    auto* lowerLayout = new QVBoxLayout(lowerBox);
    lowerLayout->addWidget(lower_);
    auto* clear = new QPushButton(QStringLiteral("Önceki Ay Terfil Artışlarını Sil"), lowerBox);
    auto* note = new QLabel(QStringLiteral("Önceki ay yapılmış terfi farklarını siliniz."), lowerBox);
    auto* lowerButtons = new QHBoxLayout;
    lowerButtons->addWidget(clear);
    lowerButtons->addWidget(note);
    lowerButtons->addStretch();
    lowerLayout->addLayout(lowerButtons);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    clear->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    // The upper list gets three parts of the height to the lower list's two.
    layout->addWidget(upperBox, 3);
    layout->addWidget(lowerBox, 2);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(1180, 640);

    // Switching between due and all staff reloads the upper list, keeping the selected card when
    // it is still listed.
    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int) { loadUpper(); });
    connect(newGrade, &QAction::triggered, this, &TFRMTERFI::YENIGOSTERGE);
    connect(undo, &QAction::triggered, this, &TFRMTERFI::SIL);
    connect(clear, &QPushButton::clicked, this, &TFRMTERFI::GECENAYSIL);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

TFRMTERFI::~TFRMTERFI() {
    // A grid editor still open when the window goes is committed while the dialog hides; by then
    // the window's edits must no longer be called.
    upperModel_->setEditable(false);
}

void TFRMTERFI::refresh() {
    loadUpper();
    loadLower();
}

const std::vector<TFRMTERFI::Row>& TFRMTERFI::rows() const { return upperModel_->rows(); }

void TFRMTERFI::loadUpper() {
    // PKAYNO 0 stands for no selection, so the first row is selected unless a card itself has
    // number 0.
    const int keep = current() ? current()->PKAYNO : 0;
    std::vector<Row> rows;
    try {
        // "Tarihi Gelenler" compares the card's promotion date, as the due check does.
        rows = data::readPromotionCards(*context_.session, BKOD_, last_,
                                        filter_->currentIndex() == 0 ? std::optional(period_) : std::nullopt);
    } catch (const data::DataError& e) {
        // On a failed read rows stays empty, and the grid is cleared below.
        showDataError(*context_.asker, this, e);
    }
    // The kept card's row when found, otherwise the first row, or -1 for an empty list; when two
    // rows share a PKAYNO the last one wins.
    int at = rows.empty() ? -1 : 0;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].PKAYNO == keep) at = i;
    upperModel_->setRows(std::move(rows));
    if (at >= 0) selectRow(upper_, at);
}

void TFRMTERFI::loadLower() {
    std::vector<data::PaidDifference> rows;
    try {
        // Last month's paid differences of the unit, cleared by GECENAYSIL.
        rows = data::readPaidDifferences(*context_.session, last_, BKOD_);
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    lowerModel_->setRows(std::move(rows));
}

const TFRMTERFI::Row* TFRMTERFI::current() const {
    // Null when there is no current row or it is past the end; the pointer is valid only until the
    // next setRows, so callers copy the row before asking or writing.
    const int r = upper_ ? currentRow(upper_) : -1;
    return r >= 0 && r < upperModel_->rowCount() ? &upperModel_->row(r) : nullptr;
}

bool TFRMTERFI::selectCard(int PKAYNO) {
    for (int i = 0; i < upperModel_->rowCount(); ++i)
        if (upperModel_->row(i).PKAYNO == PKAYNO) {
            selectRow(upper_, i);
            return true;
        }
    return false;
}

void TFRMTERFI::YENIGOSTERGE() {
    const Row* row = current();
    if (!row) return;
    // A card already promoted this month is refused before the table opens.
    if (row->promoted()) {
        context_.asker->inform(this, kAlreadyPromotedMessage);
        return;
    }
    // The indicator table in promotion mode asks its own questions (a lower grade or step, the
    // extra indicator) and hands back the card columns of the promotion.
    const int PKAYNO = row->PKAYNO;
    const int BKOD = row->BKOD;
    // The callback captures PKAYNO and BKOD rather than the row, since the list may be reloaded
    // before the table answers.
    openWindow(context_, WindowRequest{"TFRMGOS",
                                       {{"MODE", 3},
                                        {"PKAYNO", PKAYNO},
                                        {"BKOD", BKOD},
                                        {"DER", row->DER},
                                        {"KAD", row->KAD},
                                        {"GOS", row->GOS},
                                        {"EGOS", row->EGOS},
                                        {"CGOS", row->CGOS},
                                        {"KIDEM", row->KIDEM},
                                        {"SNFKOD", row->SNFKOD},
                                        {"SNFALTKOD", row->SNFALTKOD}},
                                       [this, PKAYNO, BKOD](const QVariantMap& picked) {
                                           applyPickedColumns(PKAYNO, BKOD, picked);
                                       }});
}

void TFRMTERFI::applyPickedColumns(int PKAYNO, int BKOD, const QVariantMap& picked) {
    // Only the promotion's columns are written.
    data::PromotionColumns columns;
    // Only names present in picked are set; an absent name leaves its optional empty, so that
    // column is not written. A value that is not a number becomes 0 through toInt.
    const std::pair<const char*, std::optional<int>*> named[] = {
        {"KAD", &columns.KAD},     {"DER", &columns.DER},   {"GOS", &columns.GOS},   {"TFA", &columns.TFA},
        {"KIDEM", &columns.KIDEM}, {"MDER", &columns.MDER}, {"MKAD", &columns.MKAD}, {"MGOS", &columns.MGOS},
        {"GF", &columns.GF},       {"EGOS", &columns.EGOS}, {"MEGOS", &columns.MEGOS}};
    for (const auto& [name, value] : named)
        if (picked.contains(QLatin1String(name))) *value = picked.value(QLatin1String(name)).toInt();
    // Nothing picked means no write and no reload.
    if (columns.empty()) return;
    try {
        data::writePromotion(*context_.session, PKAYNO, BKOD, columns);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi kaydedilemedi; kart değiştirilmedi."), e.fullText());
    }
    loadUpper();
    // Reselects the promoted card even when a different row was current before the reload.
    selectCard(PKAYNO);
}

void TFRMTERFI::applyNewGrade(int DER, int KAD, int GOS) {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    if (row.promoted()) {
        context_.asker->inform(this, kAlreadyPromotedMessage);
        return;
    }
    // A larger grade number is a lower grade.
    if (DER > row.DER && !context_.asker->confirm(this, kGradeDownQuestion)) return;
    // Within the same grade, an indicator below last month's CGOS counts as a step down.
    if (DER == row.DER && GOS < row.CGOS && !context_.asker->confirm(this, kStepDownQuestion)) return;
    // Seniority rises by one up to 25: 24 becomes 25, 25 stays 25.
    const int KIDEM = row.KIDEM < 25 ? row.KIDEM + 1 : row.KIDEM;
    // The pay difference is the indicator rise over last month: GOS 1500 with CGOS 1320 gives 180.
    int GF = GOS - row.CGOS;
    data::PromotionColumns columns;
    columns.DER = DER;
    columns.KAD = KAD;
    columns.GOS = GOS;
    columns.TFA = 1;
    columns.KIDEM = KIDEM;
    // The M columns receive the same new grade, step and indicator.
    columns.MDER = DER;
    columns.MKAD = KAD;
    columns.MGOS = GOS;
    try {
        // No extra indicator for the class, subclass and grade counts as 0, so no question is
        // asked.
        const int EKGOS = qRound(data::extraIndicator(*context_.session, row.SNFKOD, row.SNFALTKOD, DER).value_or(0));
        if (EKGOS > 0 && context_.asker->confirm(this, kExtraIndicatorQuestion)) {
            columns.EGOS = EKGOS;
            columns.MEGOS = EKGOS;
            // With the extra indicator the difference covers both rises: EKGOS 2200, GOS 1500,
            // CEGOS 1600 and CGOS 1320 give 2200+1500-1600-1320 = 780; declining keeps the plain
            // indicator difference.
            GF = EKGOS + GOS - row.CEGOS - row.CGOS;
        }
        columns.GF = GF;
        data::writePromotion(*context_.session, row.PKAYNO, row.BKOD, columns);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi kaydedilemedi; kart değiştirilmedi."), e.fullText());
    }
    // Reloads after a failure as well, so the grid shows what is stored.
    loadUpper();
}

void TFRMTERFI::SIL() {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    if (!context_.asker->confirm(this, kUndoPromotionQuestion)) return;
    try {
        // A false result means last month's payroll record was not found; the message is shown and
        // the list is not reloaded.
        if (!data::undoPromotion(*context_.session, row.PKAYNO, row.BKOD, last_)) {
            context_.asker->inform(this, kNoArchiveMessage);
            return;
        }
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi geri alınamadı; kart değiştirilmedi."), e.fullText());
    }
    loadUpper();
}

// Clears without asking; on failure both lists stay as shown, and only a success refreshes them.
void TFRMTERFI::GECENAYSIL() {
    try {
        data::clearPaidDifferences(*context_.session, last_, BKOD_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Farklar silinemedi; kartlar değiştirilmedi."), e.fullText());
        return;
    }
    context_.asker->inform(this, QStringLiteral("Günelleme işlemi tamamlandı."));
    refresh();
}

void TFRMTERFI::editColumn(const QString& column, const QString& typed) {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    bool ok = true;
    const QString text = typed.trimmed();
    // An empty entry is checked as 0 but written as no value (see typedValue below).
    const int value = text.isEmpty() ? 0 : text.toInt(&ok);
    // Accepts only integers from -32768 to 32767: "40000" or "abc" is refused, and the reload puts
    // back the stored value.
    if (!ok || value < -32768 || value > 32767) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Tam sayı giriniz: \"%1\".").arg(text));
        loadUpper();
        return;
    }
    // Seniority years above 25 are refused, the same cap applyNewGrade keeps.
    if (column == QLatin1String("KIDEM") && value > 25) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Kıdem yılı 25'ten büyük olamaz."));
        loadUpper();
        return;
    }
    const auto named = std::find_if(kEditable.begin(), kEditable.end(), [&](const auto& c) { return c.first == column; });
    // An unknown column name is ignored without a message.
    if (named == kEditable.end()) return;
    const data::PromotionColumn which = named->second;
    const std::optional<int> typedValue = text.isEmpty() ? std::nullopt : std::optional<int>(value);
    // A higher extra indicator than last month's is paid as its difference.
    const std::optional<int> EKGF = which == data::PromotionColumn::EGOS && value > row.CEGOS
                                        ? std::optional<int>(value - row.CEGOS)
                                        : std::nullopt;
    try {
        data::writePromotionColumn(*context_.session, row.PKAYNO, row.BKOD, which, typedValue, EKGF);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Kart kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
    }
    // Reloads after a failed write too, so the grid shows the stored values.
    loadUpper();
}

TFRMTERDEG::TFRMTERDEG(const WindowContext& context) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMTERDEG");
    setWindowTitle(QStringLiteral("PERONEL TERFİ TARİHLERİ"));
    using D = data::PromotionDate;
    // The unit's name from the code lists (read once per session; a failure shows no name).
    const auto unitName = [session = context_.session](int BKOD) {
        try {
            return session->codeLists().unitName(BKOD);
        } catch (const data::DataError&) {
            return QString();
        }
    };
    // Only the date column has an edit callback; the other three are shown only.
    model_ = new RowsModel<D>(
        {{QStringLiteral("P.Kod"), CellKind::Number, [](const D& r) { return QString::number(r.PKOD); }},
         {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const D& r) { return r.ADSOY; }},
         {QStringLiteral("Birim"), CellKind::Text,
          [unitName](const D& r) { return unitName(r.BKOD); }},
         {QStringLiteral("Terfi Tarihi"), CellKind::Text, [](const D& r) { return dateText(r.TERTAR); },
          [this](int row, const QString& typed) { return setDate(row, typed); }}},
        this);
    grid_ = recordView(this, model_);
    grid_->setObjectName("GRID");
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(640, 560);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    load();
}

TFRMTERDEG::~TFRMTERDEG() {
    // A grid editor still open when the window goes is committed while the dialog hides; by then
    // the window's edits must no longer be called.
    model_->setEditable(false);
}

const std::vector<data::PromotionDate>& TFRMTERDEG::rows() const { return model_->rows(); }

// On a failed read the grid is left empty.
void TFRMTERDEG::load() {
    std::vector<data::PromotionDate> rows;
    try {
        rows = data::readPromotionDates(*context_.session);
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    model_->setRows(std::move(rows));
}

bool TFRMTERDEG::setDate(int row, const QString& typed) {
    // An index outside the model is refused without a message.
    if (row < 0 || row >= model_->rowCount()) return false;
    data::PromotionDate& card = model_->row(row);
    bool ok = true;
    // ok is false for an unreadable entry; a readable entry without a date is written as an
    // invalid QDate.
    const std::optional<QDate> date = parseTypedDate(typed, ok);
    // Rereads the stored date; if that read fails too, the row keeps the date it showed. Either
    // way the row is repainted so the typed text disappears.
    const auto restore = [&] {
        try {
            card.TERTAR = data::promotionDate(*context_.session, card.PKAYNO, card.BKOD);
        } catch (const data::DataError&) {
            // The row keeps the date it showed.
        }
        model_->rowChanged(row);
    };
    if (!ok) {
        context_.asker->inform(this, invalidDateMessage(QStringLiteral("Terfi tarihi"), typed));
        restore();
        return false;
    }
    // The card is written first and the row changes only after success, so the grid never shows an
    // unsaved date.
    try {
        data::writePromotionDate(*context_.session, card.PKAYNO, card.BKOD, date.value_or(QDate()));
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi tarihi kaydedilemedi."), e.fullText());
        restore();
        return false;
    }
    card.TERTAR = date.value_or(QDate());
    model_->rowChanged(row);
    return true;
}

}  // namespace bordro::app
