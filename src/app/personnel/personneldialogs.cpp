#include "app/personnel/personneldialogs.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

QTableWidget* makeGrid(QWidget* parent, const QStringList& captions) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName("DBGrid1");
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The code columns of the quick-entry grid: the stored code and the text the grid shows.
using CodeList = std::vector<std::pair<QString, QString>>;
const CodeList& codesOf(const QString& column) {
    static const CodeList marital = {{"1", "Evli"}, {"2", "Bekar"}, {"3", "Boşanmış"}};
    static const CodeList spouse = {{"1", "Çalışıyor"}, {"2", "Çalışmıyor"}, {"3", "Emekli"}};
    static const CodeList state = {{"E", "Evet"}, {"H", "Hayır"}, {"A", "Açığa Alınma"}, {"Ü", "Ücretsiz İzin"}};
    static const CodeList yesNo = {{"E", "Evet"}, {"H", "Hayır"}};
    static const CodeList sex = {{"E", "Erkek"}, {"K", "Kadın"}};
    static const CodeList none;
    if (column == "MHAL") return marital;
    if (column == "ESI") return spouse;
    if (column == "DURUM") return state;
    if (column.startsWith("KAZS")) return yesNo;
    if (column == "CINS") return sex;
    return none;
}

QString codeText(const QString& column, const QString& code) {
    for (const auto& [key, text] : codesOf(column))
        if (key == code) return text;
    return code;
}

// A choice list in the cells of a code column; the cell keeps the code in Qt::UserRole.
class CodeDelegate final : public QStyledItemDelegate {
public:
    CodeDelegate(QString column, QObject* parent) : QStyledItemDelegate(parent), column_(std::move(column)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItem(QString(), QString());
        for (const auto& [code, text] : codesOf(column_)) box->addItem(text, code);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const int i = box->findData(index.data(Qt::UserRole).toString());
        box->setCurrentIndex(i < 0 ? 0 : i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        model->setData(index, box->currentData().toString(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    }

private:
    QString column_;
};

// The columns of the quick entry grid that hold numbers (codes, counts, points): right-aligned.
const QStringList kQuickEntryNumberColumns = {"BKOD", "PKOD", "COC1", "COC2", "DER", "KAD",
                                              "GOS",  "EGOS", "YOP",  "OHT",  "DIGCOC"};

const QStringList kQuickEntryCaptions = {
    "Birim Kodu", "Kodu",    "Birim Adı",   "Adı Soyadı",  "Görevi", "Medeni Hali", "Eşi Çalışıyor", "0-6 Yaş",
    "6 Yaş Ü.",   "Der.",    "Kad.",        "Gösterge",    "Ek Gös.", "Yan Ödeme",  "Öz.Hiz.Taz.%",  "Cinsiyeti",
    "T.C.K. No",  "A.G.İ Çoc.", "Hesap Durumu", "Kazanç 1", "Kazanç 2", "Kazanç 3",  "Kazanç 4"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFRMKURDEG

TFRMKURDEG::TFRMKURDEG(const WindowContext& context, int PKAYNO, int PKOD, int BKOD, const QString& unitName,
                       const QString& ADSOY, QWidget* parent)
    : QDialog(parent), context_(context), PKAYNO_(PKAYNO), PKOD_(PKOD), BKOD_(BKOD) {
    setObjectName("TFRMKURDEG");
    setWindowTitle(QStringLiteral("Kurum Değiştirme"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Önceki Birim"), new QLabel(QStringLiteral("%1 - %2").arg(BKOD).arg(unitName), this));
    form->addRow(QStringLiteral("Personel Adı"), new QLabel(ADSOY, this));
    units_ = new QComboBox(this);
    units_->addItem(QStringLiteral("Seçiniz...."), 0);
    try {
        for (const data::UnitRow& u : data::readUnits(*context_.session, false)) units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    form->addRow(QStringLiteral("Yeni Birim"), units_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &TFRMKURDEG::KAYIT);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRMKURDEG::KAYIT() {
    const int target = units_->currentData().toInt();
    if (units_->currentIndex() <= 0 || target == 0) {
        reject();
        return;
    }
    try {
        data::moveCard(*context_.session, PKAYNO_, PKOD_, BKOD_, target);
    } catch (const data::DataError& e) {
        // Refused or failed: nothing moved; the user may choose another unit or leave.
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    movedTo_ = target;
    accept();
}

// ---------------------------------------------------------------------------------------------
// TFRMPERGIR

TFRMPERGIR::TFRMPERGIR(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMPERGIR");
    setWindowTitle(kCaption);
    resize(1200, 600);
    auto* layout = new QVBoxLayout(this);
    grid_ = makeGrid(this, kQuickEntryCaptions);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (const QString& column : data::kQuickEntryCardColumns)
        if (!codesOf(column).empty()) grid_->setItemDelegateForColumn(columnOf(column), new CodeDelegate(column, grid_));
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("F6-İptal"), this);
    cancel_->setShortcut(Qt::Key_F6);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &TFRMPERGIR::KAYIT);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    fill();
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == columnOf("MHAL")) updateSpouseCell(item->row());
    });
}

void TFRMPERGIR::fill() {
    try {
        rows_ = data::readQuickEntryRows(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    QSignalBlocker block(grid_);
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const QVariantMap& values = rows_[std::size_t(r)].values;
        for (int c = 0; c < int(data::kQuickEntryColumns.size()); ++c) {
            const QString column = data::kQuickEntryColumns[c];
            const QString raw = values.value(column).toString().trimmed();
            const bool editable = data::kQuickEntryCardColumns.contains(column);
            QTableWidgetItem* item = editable ? new QTableWidgetItem(codeText(column, raw))
                                              : readOnlyItem(codeText(column, raw));
            item->setData(Qt::UserRole, raw);
            if (kQuickEntryNumberColumns.contains(column)) item->setTextAlignment(kNumberAlignment);
            grid_->setItem(r, c, item);
        }
        updateSpouseCell(r);
    }
    grid_->resizeColumnsToContents();
}

// The spouse's work state is kept for married people only.
void TFRMPERGIR::updateSpouseCell(int row) {
    QTableWidgetItem* marital = grid_->item(row, columnOf("MHAL"));
    QTableWidgetItem* spouse = grid_->item(row, columnOf("ESI"));
    if (!marital || !spouse) return;
    const bool married = marital->data(Qt::UserRole).toString() == QLatin1String("1");
    spouse->setFlags(married ? spouse->flags() | Qt::ItemIsEditable : spouse->flags() & ~Qt::ItemIsEditable);
}

void TFRMPERGIR::setCell(int row, const QString& column, const QString& text) {
    QTableWidgetItem* item = grid_->item(row, columnOf(column));
    if (!item || !(item->flags() & Qt::ItemIsEditable)) return;
    if (!codesOf(column).empty()) {
        item->setData(Qt::UserRole, text);
        item->setText(codeText(column, text));
    } else {
        item->setText(text);
        item->setData(Qt::UserRole, text);
    }
}

int TFRMPERGIR::rowOf(int PKAYNO, int BKOD) const {
    for (int r = 0; r < int(rows_.size()); ++r)
        if (rows_[std::size_t(r)].PKAYNO == PKAYNO && rows_[std::size_t(r)].values.value("BKOD").toInt() == BKOD) return r;
    return -1;
}

void TFRMPERGIR::KAYIT() {
    std::vector<data::QuickEntryChange> changes;
    try {
        for (int r = 0; r < int(rows_.size()); ++r) {
            const data::QuickEntryRow& row = rows_[std::size_t(r)];
            data::QuickEntryChange change{row.PKAYNO, row.values.value("BKOD").toInt(), row.values.value("PKOD").toInt(), {}};
            for (const QString& column : data::kQuickEntryCardColumns) {
                const int c = columnOf(column);
                QTableWidgetItem* item = grid_->item(r, c);
                const QString now = codesOf(column).empty() ? item->text().trimmed() : item->data(Qt::UserRole).toString();
                if (now == row.values.value(column).toString().trimmed()) continue;
                if (column == QLatin1String("PKOD") && now.isEmpty()) {
                    grid_->setCurrentCell(r, c);
                    context_.asker->inform(this, QStringLiteral("DİKKAT! Personel Kodunu Girmelisiniz ."));
                    return;
                }
                change.changes.insert(column, data::cardValueFromText(*context_.session, column, now, kQuickEntryCaptions[c]));
            }
            if (!change.changes.isEmpty()) changes.push_back(change);
        }
        data::saveQuickEntry(*context_.session, changes);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------
// TFRMPERARA

TFRMPERARA::TFRMPERARA(const WindowContext& context, std::function<void(const QVariantMap&)> done, QWidget* parent)
    : QDialog(parent), context_(context), done_(std::move(done)) {
    setObjectName("TFRMPERARA");
    setWindowTitle(kCaption);
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Birim"), this));
    units_ = new QComboBox(this);
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        for (const data::UnitRow& u : data::readUnits(*context_.session, false)) units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    top->addWidget(units_, 1);
    top->addWidget(new QLabel(QStringLiteral("Adı"), this));
    name_ = new QLineEdit(this);
    top->addWidget(name_, 1);
    byCode_ = new QRadioButton(QStringLiteral("Kod "), this);
    byName_ = new QRadioButton(QStringLiteral("Ad-Soyad"), this);
    byName_->setChecked(true);
    top->addWidget(byCode_);
    top->addWidget(byName_);
    layout->addLayout(top);
    grid_ = makeGrid(this, {QStringLiteral("Kodu"), QStringLiteral("Birim Adı"), QStringLiteral("Adı ve Soyadı"),
                            QStringLiteral("Görevi")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* exit = new QPushButton(QStringLiteral("ESC Çıkış"), this);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(name_, &QLineEdit::textChanged, this, &TFRMPERARA::SORGULA);
    connect(units_, &QComboBox::currentIndexChanged, this, &TFRMPERARA::SORGULA);
    connect(byCode_, &QRadioButton::toggled, this, &TFRMPERARA::SORGULA);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { choose(row); });
    SORGULA();
    name_->setFocus();
}

void TFRMPERARA::SORGULA() {
    try {
        hits_ = data::searchPersons(*context_.session, units_->currentData().toInt(), name_->text(), byCode_->isChecked());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        hits_.clear();
    }
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < int(hits_.size()); ++r) {
        const data::PersonHit& h = hits_[std::size_t(r)];
        grid_->setItem(r, 0, readOnlyItem(integerText(h.PKOD, false)));
        grid_->item(r, 0)->setTextAlignment(kNumberAlignment);
        grid_->setItem(r, 1, readOnlyItem(h.BIRIM));
        grid_->setItem(r, 2, readOnlyItem(h.ADSOY));
        grid_->setItem(r, 3, readOnlyItem(h.UNVAN));
    }
    if (!hits_.empty()) grid_->setCurrentCell(0, 0);
}

void TFRMPERARA::choose(int row) {
    if (row < 0 || row >= int(hits_.size())) return;
    const data::PersonHit& h = hits_[std::size_t(row)];
    if (done_) done_({{"PKAYNO", h.PKAYNO}, {"BKOD", h.BKOD}, {"PKOD", h.PKOD}});
    accept();
}

void TFRMPERARA::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(grid_->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TFRMPERARA1

TFRMPERARA1::TFRMPERARA1(const WindowContext& context, int BKOD, std::function<void(const QVariantMap&)> done,
                         QWidget* parent)
    : QDialog(parent), context_(context), BKOD_(BKOD), done_(std::move(done)) {
    setObjectName("TFRMPERARA1");
    setWindowTitle(kCaption);
    resize(620, 480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    byCode_ = new QRadioButton(QStringLiteral("Kod "), this);
    byName_ = new QRadioButton(QStringLiteral("Ad-Soyad"), this);
    byName_->setChecked(true);
    top->addWidget(byCode_);
    top->addWidget(byName_);
    top->addStretch(1);
    layout->addLayout(top);
    grid_ = makeGrid(this, {QStringLiteral("Kodu"), QStringLiteral("Adı ve Soyadı"), QStringLiteral("Emekli Sicil No")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a sort lists every archived person instead of the unit's people.
    connect(byCode_, &QRadioButton::clicked, this, [this] { fill(true); });
    connect(byName_, &QRadioButton::clicked, this, [this] { fill(true); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { choose(row); });
    fill(false);
}

void TFRMPERARA1::fill(bool archived) {
    try {
        hits_ = data::searchArchivePersons(*context_.session, BKOD_, archived, byCode_->isChecked());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        hits_.clear();
    }
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < int(hits_.size()); ++r) {
        const data::PersonHit& h = hits_[std::size_t(r)];
        grid_->setItem(r, 0, readOnlyItem(integerText(h.PKOD, false)));
        grid_->item(r, 0)->setTextAlignment(kNumberAlignment);
        grid_->setItem(r, 1, readOnlyItem(h.ADSOY));
        grid_->setItem(r, 2, readOnlyItem(h.EMSNO));
    }
    if (!hits_.empty()) grid_->setCurrentCell(0, 0);
}

void TFRMPERARA1::choose(int row) {
    if (row < 0 || row >= int(hits_.size())) return;
    if (done_) done_({{"PKAYNO", hits_[std::size_t(row)].PKAYNO}});
    accept();
}

void TFRMPERARA1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(grid_->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace bordro::app
