/*
 * Dialog for the children of one person (PKAYNO): a read-only grid of the stored children, an
 * editor group mirroring the selected child, and the under-6, over-6 and total counts compared
 * with the person's card counts for BKOD. loading_ marks changes made by the code, so they neither
 * set dirty_ nor trigger saving; dirty_ makes a row change, a new row, an update or an exit save
 * through KAYIT first and stop if that fails. editingHNO_ 0 stands for a child not yet stored.
 */
#include "app/registry/tfrmcoc.h"

#include "app/registry/common.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/registry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {

namespace {

// The schooling of a child (COCUK.ODUR).
const data::CodeChoices& schoolings() {
    static const data::CodeChoices list = {{QStringLiteral("O"), QStringLiteral("Okul Öncesi")},
                                           {QStringLiteral("İ"), QStringLiteral("İlköğretim")},
                                           {QStringLiteral("L"), QStringLiteral("Lise")},
                                           {QStringLiteral("Y"), QStringLiteral("Yükseköğretim")}};
    return list;
}

void fillCodes(QComboBox* box, const data::CodeChoices& codes) {
    // A blank first item with empty data lets a child with no schooling or sex code show as blank.
    box->addItem(QString(), QString());
    for (const data::CodeChoice& c : codes) box->addItem(c.text, c.code);
}

}  // namespace

TFRMCOC::TFRMCOC(const WindowContext& context, int PKAYNO, int BKOD, const QString& name, QWidget* parent)
    : QDialog(parent), context_(context), PKAYNO_(PKAYNO), BKOD_(BKOD) {
    setObjectName(QStringLiteral("TFRMCOC"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(820, 480);
    QString personName = name;
    // Without a name from the caller, the person's ADI and SOYADI are read and joined, trimmed so
    // that one missing part leaves no stray space.
    if (personName.isEmpty()) {
        const QVariantMap row = data::readRegistryRow(*context_.session, PKAYNO_);
        personName = (row.value("ADI").toString() + QLatin1Char(' ') + row.value("SOYADI").toString()).trimmed();
    }

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Personel Adı"), this));
    auto* person = new QLabel(personName, this);
    person->setObjectName(QStringLiteral("PERSONELADI"));
    person->setFrameShape(QFrame::StyledPanel);
    head->addWidget(person, 1);
    layout->addLayout(head);

    using Child = data::ChildRow;
    // The context's date, not the clock, drives ages and counts, so the grid and SAYIM agree.
    const QDate today = context_.today;
    model_ = new RowsModel<Child>(
        {
            {QStringLiteral("Adı ve Soyadı"), CellKind::Text, [](const Child& c) { return QVariant(c.ADSOY); }},
            {QStringLiteral("Doğum Tar."), CellKind::Date, [](const Child& c) { return c.DTAR.isValid() ? QVariant(c.DTAR) : QVariant(); }},
            {QStringLiteral("Yaşı"), CellKind::Number,
             [today](const Child& c) { return QVariant(QString::number(data::COCUKYAS(c.DTAR, today))); }},
            {QStringLiteral("Öğrenim Drm"), CellKind::Code, [](const Child& c) { return QVariant(c.ODUR); }, {}, schoolings()},
            {QStringLiteral("Cinsiyeti"), CellKind::Code, [](const Child& c) { return QVariant(c.CINS); }, {}, data::sexes()},
            {QStringLiteral("Ana Adı"), CellKind::Text, [](const Child& c) { return QVariant(c.ANA); }},
            {QStringLiteral("Baba Adı"), CellKind::Text, [](const Child& c) { return QVariant(c.BABA); }},
        },
        this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 200);
    layout->addWidget(grid_, 1);

    auto* editor = new QGroupBox(QStringLiteral("Çocuk Bilgileri"), this);
    auto* form = new QGridLayout(editor);
    name_ = new QLineEdit(editor);
    name_->setMaxLength(25);
    birth_ = new QLineEdit(editor);
    birth_->setMaxLength(10);
    birth_->setPlaceholderText(QStringLiteral("GG.AA.YYYY"));
    school_ = new QComboBox(editor);
    fillCodes(school_, schoolings());
    sex_ = new QComboBox(editor);
    fillCodes(sex_, data::sexes());
    mother_ = new QLineEdit(editor);
    mother_->setMaxLength(20);
    father_ = new QLineEdit(editor);
    father_->setMaxLength(20);
    form->addWidget(new QLabel(QStringLiteral("Adı ve Soyadı"), editor), 0, 0);
    form->addWidget(name_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Doğum Tar."), editor), 0, 2);
    form->addWidget(birth_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Öğrenim Drm"), editor), 1, 0);
    form->addWidget(school_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Cinsiyeti"), editor), 1, 2);
    form->addWidget(sex_, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Ana Adı"), editor), 2, 0);
    form->addWidget(mother_, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Baba Adı"), editor), 2, 2);
    form->addWidget(father_, 2, 3);
    layout->addWidget(editor);

    auto* countsLine = new QHBoxLayout;
    auto addCount = [&](const QString& caption, QLabel*& label) {
        countsLine->addWidget(new QLabel(caption, this));
        label = new QLabel(this);
        label->setMinimumWidth(24);
        label->setFrameShape(QFrame::StyledPanel);
        countsLine->addWidget(label);
    };
    addCount(QStringLiteral("6 Yaş Altı:"), younger_);
    addCount(QStringLiteral("6 Yaş Üstü:"), older_);
    addCount(QStringLiteral("Toplam :"), total_);
    warning_ = new QLabel(kMismatch, this);
    warning_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    warning_->setVisible(false);
    countsLine->addWidget(warning_);
    countsLine->addStretch();
    layout->addLayout(countsLine);

    auto* buttons = new QHBoxLayout;
    auto* yeni = new QPushButton(QStringLiteral("Yeni"), this);
    auto* kayit = new QPushButton(QStringLiteral("Kayıt"), this);
    auto* sil = new QPushButton(QStringLiteral("Sil"), this);
    auto* guncelle = new QPushButton(QStringLiteral("Güncelle"), this);
    auto* cikis = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    for (QPushButton* b : {yeni, kayit, sil, guncelle, cikis}) {
        b->setAutoDefault(false);
        b->setObjectName(b->text());
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(yeni, &QPushButton::clicked, this, &TFRMCOC::YENI);
    connect(kayit, &QPushButton::clicked, this, &TFRMCOC::KAYIT);
    connect(sil, &QPushButton::clicked, this, &TFRMCOC::SIL);
    connect(guncelle, &QPushButton::clicked, this, &TFRMCOC::GUNCELLE);
    connect(cikis, &QPushButton::clicked, this, &TFRMCOC::CIKIS);

    // textEdited and activated fire only on user action, not on setText or setCurrentIndex, so
    // filling the editor in showRow does not mark it dirty.
    for (QLineEdit* e : {name_, birth_, mother_, father_}) connect(e, &QLineEdit::textEdited, this, &TFRMCOC::markDirty);
    for (QComboBox* c : {school_, sex_}) connect(c, &QComboBox::activated, this, &TFRMCOC::markDirty);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previousIndex) {
        const int row = current.isValid() ? current.row() : -1;
        const int previous = previousIndex.isValid() ? previousIndex.row() : -1;
        // Changes made while loading, and a click on the row already current, are ignored.
        if (loading_ || row == previous) return;
        // If the pending edit cannot be saved, the editor keeps the typed values and is not
        // refilled from the clicked row.
        if (dirty_ && !KAYIT()) return;
        showRow(row);
    });

    requery(0);
}

void TFRMCOC::markDirty() {
    if (!loading_) dirty_ = true;
}

void TFRMCOC::requery(int keepHNO) {
    // loading_ keeps the row-change handler quiet while the model is reset and a row is selected;
    // the editor is filled once, explicitly, afterwards.
    loading_ = true;
    model_->setRows(data::readChildren(*context_.session, PKAYNO_));
    const std::vector<data::ChildRow>& children = model_->rows();
    // Example: HNOs 4, 7, 9 with keepHNO 7 select row 1; keepHNO 12 falls back to row 0; no
    // children give -1, which blanks the editor.
    int keepRow = children.empty() ? -1 : 0;
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        if (children[static_cast<size_t>(i)].HNO == keepHNO) keepRow = i;
    if (keepRow >= 0) grid_->selectRow(keepRow);
    loading_ = false;
    showRow(keepRow);
    SAYIM();
}

void TFRMCOC::showRow(int row) {
    loading_ = true;
    const bool valid = row >= 0 && row < model_->rowCount();
    // An invalid row gives a default ChildRow, so the editor is blanked and editingHNO_ takes the
    // default row's HNO.
    const data::ChildRow c = valid ? model_->row(row) : data::ChildRow{};
    editingHNO_ = c.HNO;
    name_->setText(c.ADSOY);
    birth_->setText(registry::dateText(c.DTAR));
    // findData returns -1 for a code not in the list, which max turns into the blank first item.
    school_->setCurrentIndex(std::max(0, school_->findData(c.ODUR)));
    sex_->setCurrentIndex(std::max(0, sex_->findData(c.CINS)));
    mother_->setText(c.ANA);
    father_->setText(c.BABA);
    dirty_ = false;
    loading_ = false;
}

// Setting the current index runs the row-change handler, which saves a pending edit before showing
// the row.
void TFRMCOC::selectChild(int row) { grid_->setCurrentIndex(model_->index(row, 0)); }

void TFRMCOC::SAYIM() {
    std::vector<QDate> births;
    for (const data::ChildRow& c : model_->rows()) births.push_back(c.DTAR);
    counts_ = data::countChildren(births, context_.today);
    younger_->setText(QString::number(counts_.younger));
    older_->setText(QString::number(counts_.older));
    total_->setText(QString::number(counts_.total()));
    bool differs = false;
    try {
        const std::optional<data::ChildCounts> card = data::cardChildCounts(*context_.session, PKAYNO_, BKOD_);
        // No card counts (nullopt) means no warning; only counts that are present and unequal show
        // it.
        differs = card && *card != counts_;
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    warning_->setVisible(differs);
}

// isHidden reads the label's own flag, so the answer holds even while the dialog itself is not
// shown.
bool TFRMCOC::mismatchShown() const { return !warning_->isHidden(); }

void TFRMCOC::YENI() {
    if (dirty_ && !KAYIT()) return;
    // Clearing the selection under loading_ keeps the handler from refilling the editor;
    // showRow(-1) then blanks it for a new child.
    loading_ = true;
    grid_->clearSelection();
    grid_->setCurrentIndex(QModelIndex());
    loading_ = false;
    showRow(-1);
    name_->setFocus();
}

bool TFRMCOC::KAYIT() {
    // An unchanged stored child needs no write and counts as saved.
    if (!dirty_ && editingHNO_ != 0) return true;
    if (!dirty_ && editingHNO_ == 0 && name_->text().trimmed().isEmpty() && birth_->text().trimmed().isEmpty())
        return true;  // an untouched empty row is not a child
    bool ok = true;
    // An empty date field is allowed and stored as no date; text that parses to no real date, such
    // as "31.02.2020", is refused.
    const std::optional<QDate> birth = registry::parseTypedDate(birth_->text(), ok);
    if (!ok) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Doğum Tarihi geçersiz: \"%1\". Tarihi GG.AA.YYYY "
                                                    "biçiminde giriniz.")
                                         .arg(birth_->text().trimmed()));
        birth_->setFocus();
        return false;
    }
    if (birth && *birth > context_.today) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Doğum Tarihi bugünden sonra olamaz."));
        birth_->setFocus();
        return false;
    }
    data::ChildRow child;
    child.HNO = editingHNO_;
    child.ADSOY = name_->text().trimmed();
    child.DTAR = birth.value_or(QDate());
    child.ODUR = school_->currentData().toString();
    child.CINS = sex_->currentData().toString();
    child.ANA = mother_->text().trimmed();
    child.BABA = father_->text().trimmed();
    try {
        // storeChild returns the child's HNO, new or kept, so the reload reselects the stored
        // child.
        const int hno = data::storeChild(*context_.session, PKAYNO_, child);
        dirty_ = false;
        requery(hno);
    } catch (const data::DataError& e) {
        // On failure dirty_ stays set and false is returned, so the caller's row change, new row
        // or exit is abandoned.
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    return true;
}

void TFRMCOC::SIL() {
    // A new, unstored row has nothing to delete.
    if (editingHNO_ == 0) return;
    if (!context_.asker->confirm(this, QStringLiteral("DİKKAT! Seçili çocuk kaydı silinecektir. Onaylıyormusunuz.")))
        return;
    try {
        data::deleteChild(*context_.session, PKAYNO_, editingHNO_);
        dirty_ = false;
        requery(0);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMCOC::GUNCELLE() {
    if (dirty_ && !KAYIT()) return;
    // Pending edits are saved first so counts_ reflect them, since KAYIT's reload recounts.
    if (!context_.asker->confirm(this, kUpdateQuestion)) return;
    try {
        data::writeChildCountsToCards(*context_.session, PKAYNO_, counts_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // Recounting re-reads the card counts, so the warning reflects what the cards now hold, also
    // after a failed write.
    SAYIM();
}

void TFRMCOC::CIKIS() {
    if (dirty_ && !KAYIT()) return;
    // The base reject is called directly; calling this class's reject would come back to CIKIS.
    QDialog::reject();
}

// Esc and other routes to reject go through CIKIS, so a pending edit is saved before closing, or
// the dialog stays open.
void TFRMCOC::reject() { CIKIS(); }

int COCKONTROL(const WindowContext& context, int BKOD) {
    try {
        // Only whether a first mismatching person exists matters; with none the check returns 0
        // without asking.
        if (!data::firstChildCountMismatch(*context.session, BKOD, context.today)) return 0;
    } catch (const data::DataError& e) {
        context.asker->error(context.parent, e.message(), e.detail());
        return 0;
    }
    // 1 only when a mismatch exists and the user confirms the question; 0 also after a shown data
    // error.
    return context.asker->confirm(context.parent, kChildCheckQuestion) ? 1 : 0;
}

}  // namespace bordro::app
