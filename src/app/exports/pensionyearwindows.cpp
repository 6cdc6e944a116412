/*
 * Provides the yearly pension records window and the monthly notice-form window, plus two helpers
 * both share: a warning text for stored payrolls whose records are empty, and the guided fill of
 * those records from the payrolls. TFRMEMKES loads units on first show, lists a unit's persons and
 * shows the selected person's records through RecordGridModel, which hands each edited row back to
 * the window to be checked, stored and reloaded. TFRMEKIHR reloads its units on every show and
 * recomputes the month's sums, officer and district whenever the unit changes. Both windows
 * refresh their note and data after a successful fill. Both print through a replaceable printer
 * function.
 */
#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "core/amount_format.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "data/pensionrecords.h"
#include "exports/pensionreports.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace bordro::app {
namespace {

// First entry of the notice window's unit box, added without a code; TFRMEKIHR::unit() treats
// index 0 as no single unit, which sums every unit.
const QString kAll = QStringLiteral("TÜMÜ");

// Month name turned into a QString from its UTF-8 bytes; used both for grid cells and for the
// period text of the notice window.
QString monthText(int month) { return QString::fromUtf8(monthName(month).data()); }

// A grid value as an amount, in the forms the number fields accept; an empty cell is zero.
// Nothing, with the reason in `refusal`, for anything else.
std::optional<Currency> cellAmount(const QString& text, QString& refusal) {
    // A blank or all-space cell counts as a zero amount, so a new record may leave amounts empty;
    // `refusal` is left untouched on this path and on success.
    if (text.trimmed().isEmpty()) return Currency{};
    const auto reading = readAmountText(text);
    if (reading) return *reading.value;
    // On failure the reader's own message becomes the refusal text, which the caller shows after
    // "DİKKAT!".
    refusal = QString::fromStdString(reading.error);
    return std::nullopt;
}


// A note in the window's own words above the buttons: wrapped, in the warning colour, hidden when
// there is nothing to say.
QLabel* makeNote(QWidget* parent) {
    // Created hidden; setNote shows it only when there is text, so the layout keeps no empty red
    // line.
    auto* note = new QLabel(parent);
    note->setObjectName("NOTKAYIT");
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a00000;"));
    note->setVisible(false);
    return note;
}

// An empty text both clears and hides the label, which is how the windows drop a note once the
// records are filled.
void setNote(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

}  // namespace

// The records grid of TFRMEMKES: the texts of the person's records (month number, month name and
// the six amounts) and, while a person is chosen, one empty line that takes a new record. Every
// cell but the month name is editable; an edited text is kept in the cell and handed to the
// window, which stores the row and shows the records again.
class RecordGridModel : public QAbstractTableModel {
public:
    // Column 0 is the month number, 1 the month name, and 2 to 7 the six amounts; recordEdited and
    // the delegates rely on this order.
    static constexpr int kColumns = 8;
    using Line = std::array<QString, kColumns>;

    // `edited` receives the row index after a cell's new text has been stored in the line.
    RecordGridModel(std::function<void(int row)> edited, QObject* parent)
        : QAbstractTableModel(parent), edited_(std::move(edited)) {}

    // The whole grid is reset at once; any open editor and the current index are discarded by the
    // reset.
    void setLines(std::vector<Line> lines) {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }
    // Reads the stored text with no range check; callers pass rows and columns taken from the
    // model itself.
    QString text(int row, int column) const { return lines_[std::size_t(row)][std::size_t(column)]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
        // Every column but the month name is aligned as a number.
        if (role == Qt::TextAlignmentRole && index.column() != 1) return QVariant(kNumberAlignment.toInt());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const QString kHeads[kColumns] = {QStringLiteral("AY"),       QStringLiteral("Aylar"),
                                                 QStringLiteral("% 15"),     QStringLiteral("% 20"),
                                                 QStringLiteral("Artış"),    QStringLiteral("Hiz.Borç."),
                                                 QStringLiteral("İ.Tashihi"), QStringLiteral("İ.Para.C.")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
            return kHeads[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // The month name is derived from the month number, so it alone stays read-only.
        if (index.isValid() && index.column() != 1) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Refuses anything but an edit of an editable cell; the month-name column therefore never
        // reaches the callback.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        // The text is stored before the callback so that the window reads the edited value through
        // text().
        lines_[std::size_t(index.row())][std::size_t(index.column())] = value.toString();
        emit dataChanged(index, index);
        // The callback can reset the model, so nothing here touches `index` after it returns.
        edited_(index.row());  // may show the records again
        return true;
    }

private:
    std::function<void(int row)> edited_;
    std::vector<Line> lines_;
};

QString recordFillNote(const exports::PensionRecordPlan& plan) {
    // With nothing missing the note is empty, which hides it in both windows.
    const int missing = plan.missing();
    if (missing == 0) return {};
    // A plan for one month gets the single-month wording; a yearly plan also names how many months
    // have empty records.
    if (plan.month)
        return QStringLiteral("DİKKAT! %1 bordrosu kaydedilmiş, fakat bu ayın %2 emekli kesenek kaydı boş: tutarlar "
                              "eksik ya da 0,00 görünür. Kayıtları kaydedilmiş bordrodan doldurmak için \"Bordrodan "
                              "Doldur\" düğmesine basınız.")
            .arg(exports::recordPlanScope(plan))
            .arg(missing);
    return QStringLiteral("DİKKAT! %1 bordrosu kaydedilmiş %2 ayın %3 emekli kesenek kaydı boş: icmalde bu tutarlar "
                          "eksik ya da 0,00 görünür. Kayıtları kaydedilmiş bordrolardan doldurmak için \"Bordrodan "
                          "Doldur\" düğmesine basınız.")
        .arg(exports::recordPlanScope(plan))
        .arg(exports::monthsMissing(plan))
        .arg(missing);
}

// Returns true only when records were actually written, so callers refresh their views just in
// that case.
bool fillRecordsFromPayroll(const WindowContext& context, QWidget* parent, std::optional<int> month) {
    const QString year = context.run.workingYear;
    try {
        const exports::PensionRecordPlan plan = data::planPensionRecords(*context.session, year, month);
        const QString scope = exports::recordPlanScope(plan);
        // With no stored payroll in the scope there is nothing to copy from, so the user is told
        // and nothing is asked.
        if (plan.storedMonths.empty()) {
            context.asker->inform(parent, QStringLiteral("%1 için kaydedilmiş bordro yok; doldurulacak kayıt yok.").arg(scope));
            return false;
        }
        const int missing = plan.missing();
        const int differing = plan.count(exports::RecordFill::Differs);
        // Nothing to write: every stored month already has matching records.
        if (missing == 0 && differing == 0) {
            context.asker->inform(parent, QStringLiteral("Doldurulacak kayıt yok: %1 emekli kesenek kayıtları kaydedilmiş "
                                                         "bordrolarla aynı.")
                                              .arg(scope));
            return false;
        }
        // Missing records are filled only after a Yes; a No stops before the overwrite question is
        // asked.
        if (missing > 0 &&
            !context.asker->confirm(parent, QStringLiteral("%1 için kaydedilmiş bordrolardan %2 emekli kesenek kaydı "
                                                           "doldurulacak (%3 yeni, %4 boş kayıt). Onaylıyor musunuz?")
                                                .arg(scope)
                                                .arg(missing)
                                                .arg(plan.count(exports::RecordFill::New))
                                                .arg(plan.count(exports::RecordFill::Empty))))
            return false;
        // Typed records that differ are replaced only on a second Yes; the question is asked only
        // when such records exist. Example: missing 3 and differing 2 gives two questions, and Yes
        // then No writes just the 3 missing records.
        const bool overwrite =
            differing > 0 &&
            context.asker->confirm(parent, QStringLiteral("Elle girilmiş %1 kayıt kaydedilmiş bordrodan farklı (%2). "
                                                          "Bunların yerine de bordrodaki tutarlar yazılsın mı? Hayır "
                                                          "derseniz elle girilen tutarlar olduğu gibi kalır.")
                                               .arg(differing)
                                               .arg(exports::differingExamples(plan)));
        // Example: missing 0 and differing 2 with No to the overwrite question leaves nothing to
        // write, so no fill is run and false is returned.
        if (missing == 0 && !overwrite) return false;
        // The fill works out its own plan again with the chosen overwrite, and the count reported
        // comes from that result.
        const exports::PensionRecordPlan done = data::fillPensionRecords(*context.session, year, month, overwrite);
        context.asker->inform(parent, QStringLiteral("Emekli kesenek kayıtları dolduruldu: %1 kayıt.")
                                          .arg(data::recordsWritten(done, overwrite)));
        return true;
    } catch (const data::DataError& e) {
        // A storage error ends the fill with a message and counts as nothing written.
        context.asker->error(parent, e.message(), e.detail());
        return false;
    }
}

// --- TFRMEMKES -----------------------------------------------------------------------------------

TFRMEMKES::TFRMEMKES(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    // Sets up the unit box, the person list, the editable records grid, the fill note and the four
    // buttons; units and persons are loaded later, in showEvent.
    setObjectName("TFRMEMKES");
    setWindowTitle(QStringLiteral("EMEKLİ KESENEKLERİ"));
    unit_ = new QComboBox(this);
    unit_->setObjectName("CBBIRIM");
    // Today's date, split into its parts, feeds the label as day, month name, year and day name.
    const DateParts today = TARIHBUL(Date{std::chrono::year{context_.today.year()},
                                          std::chrono::month{unsigned(context_.today.month())},
                                          std::chrono::day{unsigned(context_.today.day())}});
    date_ = new QLabel(QStringLiteral("%1 %2 %3 %4")
                           .arg(today.day)
                           .arg(QString::fromStdString(today.monthName))
                           .arg(today.year)
                           .arg(QString::fromStdString(today.dayName)),
                       this);
    auto* personBox = new QGroupBox(QStringLiteral("PERSONEL LİSTESİ"), this);
    personList_ = new RowsModel<exports::YearlyPerson>(
        {
            {QStringLiteral("Adı ve Soyadı"), CellKind::Text, [](const exports::YearlyPerson& p) { return p.ADSOY(); }},
            {QStringLiteral("Emekli Sisil No"), CellKind::Text, [](const exports::YearlyPerson& p) { return p.EMSNO; }},
        },
        this);
    persons_grid_ = makeListView(personBox, QStringLiteral("GRIDPER"));
    persons_grid_->setModel(personList_);
    persons_grid_->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(personBox))->addWidget(persons_grid_);
    // Edits are ignored while `filling_` is set, so that replacing the lines in code is never
    // taken for a user edit.
    recordModel_ = new RecordGridModel(
        [this](int row) {
            if (!filling_) recordEdited(row);
        },
        this);
    records_grid_ = new QTableView(this);
    records_grid_->setObjectName("GRIDKES");
    records_grid_->setModel(recordModel_);
    // The six amounts are typed in the Turkish number field, which refuses a text that is not one.
    for (int c = 2; c < RecordGridModel::kColumns; ++c)
        records_grid_->setItemDelegateForColumn(
            c, new NumberDelegate(NumberDelegate::Kind::Amount, 2, records_grid_, context_.asker));
    records_grid_->verticalHeader()->setVisible(false);
    records_grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    records_grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    note_ = makeNote(this);
    auto* fill = new QPushButton(QStringLiteral("Bordrodan Doldur"), this);
    fill->setObjectName("BTDOLDUR");
    fill->setToolTip(QStringLiteral("Yılın emekli kesenek kayıtlarını kaydedilmiş aylık bordrolardan doldurur."));
    auto* yearly = new QPushButton(QStringLiteral("Yıllık İcmal Yazdır"), this);
    auto* single = new QPushButton(QStringLiteral("Tek Yazdır"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // Without auto-default, pressing Enter to finish a cell edit does not also press one of these
    // buttons.
    for (QPushButton* b : {fill, yearly, single, exit}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Birim"), this));
    top->addWidget(unit_, 1);
    top->addStretch();
    top->addWidget(date_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(personBox, 2);
    middle->addWidget(records_grid_, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fill);
    buttons->addStretch();
    buttons->addWidget(yearly);
    buttons->addWidget(single);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(1100, 600);

    // Changing the unit reloads the persons and, through chooseUnit, the records of the first
    // person.
    connect(unit_, &QComboBox::currentIndexChanged, this, &TFRMEMKES::chooseUnit);
    connect(persons_grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes made in code while the person list is refilled are skipped; chooseUnit
        // shows the records itself afterwards.
        if (!filling_) showRecords();
    });
    connect(fill, &QPushButton::clicked, this, &TFRMEMKES::BordrodanDoldur);
    connect(yearly, &QPushButton::clicked, this, &TFRMEMKES::YillikIcmalYazdir);
    connect(single, &QPushButton::clicked, this, &TFRMEMKES::TekYazdir);
    connect(exit, &QPushButton::clicked, this, [this] {
        // Clearing the flag makes the next showEvent reload units, persons and note; closing by
        // other means keeps the loaded state.
        prepared_ = false;  // prepared again at the next opening
        reject();
    });
}

void TFRMEMKES::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads only once per opening, so showing the window again after it was hidden does not reset
    // the user's unit and person.
    if (prepared_) return;
    prepared_ = true;
    try {
        // On a load error the message is shown and `units_` keeps its earlier contents.
        units_ = exports::pensionUnits(context_.session->codeLists());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // Signals are blocked while the box is refilled so chooseUnit runs once, explicitly, rather
    // than once for each added item.
    const QSignalBlocker block(unit_);
    unit_->clear();
    for (const exports::PensionUnit& u : units_) unit_->addItem(u.BIRIM, u.BKOD);
    // With no units the index is -1, so unit() gives nothing and the person list stays empty.
    unit_->setCurrentIndex(units_.empty() ? -1 : 0);
    chooseUnit(unit_->currentIndex());
    showNote();
}

void TFRMEMKES::showNote() {
    QString text;
    try {
        // The note covers the whole working year, so it counts missing records across every stored
        // month.
        text = recordFillNote(data::planPensionRecords(*context_.session, context_.run.workingYear, std::nullopt));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    setNote(note_, text);
}

void TFRMEMKES::BordrodanDoldur() {
    // Nothing is reloaded when the fill wrote no records or was refused.
    if (!fillRecordsFromPayroll(context_, this, std::nullopt)) return;
    showRecords();
    showNote();
}

// Gives the code stored with the selected unit; with no selection (index -1) there is no unit.
std::optional<int> TFRMEMKES::unit() const {
    if (unit_->currentIndex() < 0) return std::nullopt;
    return unit_->currentData().toInt();
}

const exports::YearlyPerson* TFRMEMKES::selectedPerson() const {
    // Returns a pointer into the person list's rows; it is valid only until the list is set again.
    const int row = currentRow(persons_grid_);
    if (row < 0 || row >= personList_->rowCount()) return nullptr;
    return &personList_->rows()[std::size_t(row)];
}

void TFRMEMKES::chooseUnit(int) {
    std::vector<exports::YearlyPerson> persons;
    if (const auto code = unit()) {
        try {
            // On a load error the message is shown and the unit is listed without persons.
            persons = data::yearlyPersons(*context_.session, *code);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    // The flag covers the list reset and the first-row selection, so the selection handler does
    // not load records halfway through; a single showRecords follows.
    filling_ = true;
    personList_->setRows(std::move(persons));
    if (personList_->rowCount() > 0) persons_grid_->selectRow(0);
    filling_ = false;
    showRecords();
}

void TFRMEMKES::showRecords() {
    const exports::YearlyPerson* person = selectedPerson();
    records_.clear();
    if (person) {
        try {
            // On a load error the grid still shows the empty line for the person, with no records
            // above it.
            records_ = data::pensionRecords(*context_.session, person->PKAYNO, context_.run.workingYear);
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
        }
    }
    // A unit without cards closes the records grid; otherwise one empty line takes a new record.
    std::vector<RecordGridModel::Line> lines;
    // A stored month outside 1–12 keeps its number in the first cell but takes January's name,
    // since only 1–12 have names.
    for (const exports::PensionRecord& r : records_)
        lines.push_back({QString::number(r.AY), monthText(r.AY < 1 || r.AY > 12 ? 1 : r.AY), amountText(r.MEM),
                         amountText(r.DEV), amountText(r.ARTIS), amountText(r.BORC), amountText(r.ITAS),
                         amountText(r.CEZA)});
    // The extra blank line is where a new record is typed; records_ has no entry for it, which is
    // how recordEdited tells it apart.
    if (person) lines.push_back({});
    filling_ = true;
    // With no person selected the grid is disabled and has no lines at all.
    records_grid_->setEnabled(person != nullptr);
    recordModel_->setLines(std::move(lines));
    filling_ = false;
}

void TFRMEMKES::recordEdited(int row) {
    const exports::YearlyPerson* selected = selectedPerson();
    if (!selected) return;
    // The selected person is copied because the values are needed after the store and the reload
    // that follows.
    const exports::YearlyPerson person = *selected;
    auto cell = [&](int c) { return recordModel_->text(row, c); };
    // Rows at or beyond the loaded records are the blank line. Example: with 4 records, row 4 is
    // new and rows 0 to 3 are stored records.
    const bool isNew = row >= int(records_.size());
    // Amounts typed into the blank line are kept until a month is given. Example: typing 500,00
    // under "% 15" stores nothing, and typing 3 under AY then stores month 3 with 500,00.
    if (isNew && cell(0).trimmed().isEmpty()) return;  // the month comes first
    bool ok = false;
    const int month = cell(0).trimmed().toInt(&ok);
    if (!ok || month < 1 || month > 12) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Ay 1 ile 12 arasında olmalıdır."));
        // Reloading drops the rejected text, so the grid again shows what is stored.
        showRecords();
        return;
    }
    exports::PensionRecord record;
    // An existing row starts from its loaded record, so fields not shown in the grid keep their
    // stored values.
    if (!isNew) record = records_[std::size_t(row)];
    // Before a row is stored it belongs to the card's unit, kind '1', the working year and the person.
    record.PKAYNO = person.PKAYNO;
    record.BKOD = person.BKOD;
    record.TUR = QStringLiteral("1");
    record.YIL = context_.run.workingYear;
    record.AY = month;
    // Columns 2 to 7 map in order to MEM, DEV, ARTIS, BORC, ITAS and CEZA; `amounts[c - 2]` relies
    // on this order.
    Currency* const amounts[] = {&record.MEM, &record.DEV, &record.ARTIS, &record.BORC, &record.ITAS, &record.CEZA};
    for (int c = 2; c < 8; ++c) {
        QString refusal;
        const std::optional<Currency> value = cellAmount(cell(c), refusal);
        if (!value) {
            context_.asker->inform(this, QStringLiteral("DİKKAT! %1").arg(refusal));
            // One refused amount cancels the whole row: nothing is stored and the grid is
            // reloaded.
            showRecords();
            return;
        }
        *amounts[c - 2] = *value;
    }
    std::optional<exports::PensionRecord> before;
    // The store receives the row as it was loaded, or nothing for a new record.
    if (!isNew) before = records_[std::size_t(row)];
    try {
        data::storePensionRecord(*context_.session, before, record);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // Reloads even after a failed store, so the grid shows only what was actually saved.
    showRecords();
}

void TFRMEMKES::print(const std::vector<exports::YearlyPerson>& persons, bool withDialog) {
    const QString oniz = context_.run.institution.ONIZ;
    // The institution's ONIZ chooses the output: "E" previews, "H" prints, and any other value
    // prints nothing and shows no message.
    if (oniz != QLatin1String("E") && oniz != QLatin1String("H")) return;  // neither preview nor printer
    try {
        exports::YearlyPensionSheet sheet(
            exports::yearlySheetHeader(*context_.session, context_.run.workingYear, unit().value_or(0), unit_->currentText()),
            exports::yearlySheetLines(*context_.session, persons, context_.run.workingYear));
        printer_(sheet, oniz == QLatin1String("E"), withDialog, this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    } catch (const reports::ReportError& e) {
        // Report errors carry no detail, so only their message is shown.
        context_.asker->error(this, e.message(), {});
    }
}

// The summary covers every listed person of the unit and asks through the print dialog first.
void TFRMEMKES::YillikIcmalYazdir() { print(persons(), true); }

void TFRMEMKES::TekYazdir() {
    // Prints just the selected person, without the dialog; with no selection nothing happens.
    if (const exports::YearlyPerson* person = selectedPerson()) print({*person}, false);
}

// --- TFRMEKIHR -----------------------------------------------------------------------------------

TFRMEKIHR::TFRMEKIHR(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    // Builds the unit box, the period label, the amount and signature panels, the note and the
    // three buttons; data is loaded in showEvent and SORGULA.
    setObjectName("TFRMEKIHR");
    setWindowTitle(QStringLiteral("Emekli Kesenekleri İcmal ve İhbar Fişi"));
    unit_ = new QComboBox(this);
    unit_->setObjectName("CBBIRIM");
    // The period is fixed at the run's month and working year; formValues builds the same text for
    // the form.
    auto* period = new QLabel(monthText(context_.run.month) + " " + context_.run.workingYear, this);
    period->setObjectName("LBDONEM");

    auto* left = new QGroupBox(this);
    auto* leftForm = new QFormLayout(left);
    paymentDate_ = new QLineEdit(left);
    paymentDate_->setObjectName("EDODETAR");
    paymentDate_->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    leftForm->addRow(QStringLiteral("Ödeme Tarihi"), paymentDate_);
    // The captions set both the order and the count of the amount boxes; SORGULA fills them from a
    // list of values in the same order.
    const QString captions[] = {QStringLiteral("%16 Em. Kes."),      QStringLiteral("%25 Artış"),
                                QStringLiteral("%100 Artış"),        QStringLiteral("Kurum Karşılıkları"),
                                QStringLiteral("Hizmet Borçlanması"), QStringLiteral("% 12 Tedavi Kes"),
                                QStringLiteral("TOPLAM")};
    for (const QString& caption : captions) {
        auto* box = new QLineEdit(left);
        box->setAlignment(Qt::AlignRight);
        amounts_.push_back(box);
        leftForm->addRow(caption, box);
    }
    auto* right = new QGroupBox(this);
    auto* rightForm = new QFormLayout(right);
    // The bank box starts with a preset name, which the user may change; district and issue date
    // are filled by SORGULA.
    bank_ = new QLineEdit(QStringLiteral("T.C. ZİRAAT BANKASI"), right);
    district_ = new QLineEdit(right);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bank_, 2);
    bankRow->addWidget(district_, 1);
    rightForm->addRow(QStringLiteral("Banka / Şube"), bankRow);
    issueDate_ = new QLineEdit(right);
    correspondent_ = new QLineEdit(right);
    officerName_ = new QLineEdit(right);
    officerTitle_ = new QLineEdit(right);
    rightForm->addRow(QStringLiteral("Düzenleme Tarihi"), issueDate_);
    rightForm->addRow(QStringLiteral("Muhabir No"), correspondent_);
    rightForm->addRow(QStringLiteral("Yetkili Adı Soyadı"), officerName_);
    rightForm->addRow(QStringLiteral("Ünvanı"), officerTitle_);

    note_ = makeNote(this);
    auto* fill = new QPushButton(QStringLiteral("Bordrodan Doldur"), this);
    fill->setObjectName("BTDOLDUR");
    fill->setToolTip(QStringLiteral("Ayın emekli kesenek kayıtlarını kaydedilmiş aylık bordrodan doldurur."));
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // Without auto-default, pressing Enter in a text box does not also press one of these buttons.
    for (QPushButton* b : {fill, print, exit}) b->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Birim"), this));
    top->addWidget(unit_, 1);
    top->addStretch();
    top->addWidget(period);
    auto* panels = new QHBoxLayout;
    panels->addWidget(left);
    panels->addWidget(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fill);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panels);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(820, 380);

    connect(unit_, &QComboBox::currentIndexChanged, this, &TFRMEKIHR::SORGULA);
    connect(fill, &QPushButton::clicked, this, &TFRMEKIHR::BordrodanDoldur);
    connect(print, &QPushButton::clicked, this, &TFRMEKIHR::Yazdir);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Unlike TFRMEMKES, this window reloads its units and returns to "TÜMÜ" every time it is shown.
void TFRMEKIHR::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    try {
        units_ = exports::pensionUnits(context_.session->codeLists());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    {
        // Signals are blocked while the box is refilled so SORGULA runs once, after the loop,
        // rather than once for each item.
        const QSignalBlocker block(unit_);
        unit_->clear();
        unit_->addItem(kAll);
        for (const exports::PensionUnit& u : units_) unit_->addItem(u.BIRIM, u.BKOD);
        unit_->setCurrentIndex(0);
    }
    SORGULA();
}

std::optional<int> TFRMEKIHR::unit() const {
    // Index 0 is "TÜMÜ" and -1 is no selection; both mean no single unit, which the sums treat as
    // every unit.
    if (unit_->currentIndex() <= 0) return std::nullopt;
    return unit_->currentData().toInt();
}

void TFRMEKIHR::SORGULA() {
    // The sums are reset first, so a failed query shows zeros rather than the previous unit's
    // amounts.
    sums_ = {};
    data::UnitSignatories officer;
    QString district;
    try {
        // "TÜMÜ" sums every unit; it has no officer of its own.
        sums_ = data::noticeSums(*context_.session, context_.run.workingYear, context_.run.month, unit());
        district = data::institutionPlace(*context_.session).district;
        if (const auto code = unit()) officer = data::unitSignatories(*context_.session, *code);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    const Currency values[] = {sums_.MEM, sums_.ART25, sums_.ART100, sums_.KURUM, sums_.BORC, sums_.TEDAVI, sums_.total()};
    // The seven values match the seven boxes. Example: with MEM 100,00, ART25 25,00 and the rest
    // 0,00, the boxes read 100,00, 25,00, five times 0,00, and TOPLAM shows total().
    for (std::size_t i = 0; i < amounts_.size(); ++i) amounts_[i]->setText(amountText(values[i]));
    district_->setText(district);
    // Each query overwrites the issue date and the officer boxes, replacing anything typed into
    // them.
    issueDate_->setText(context_.today.toString("dd.MM.yyyy"));
    officerName_->setText(officer.SAS);
    officerTitle_->setText(officer.SUN);
    // The sums come from the yearly records; a stored month whose records are empty would print
    // zeros, so the window says so.
    QString note;
    try {
        // This note covers only the run's month, matching the month whose sums are shown.
        note = recordFillNote(data::planPensionRecords(*context_.session, context_.run.workingYear, context_.run.month));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    setNote(note_, note);
}

void TFRMEKIHR::BordrodanDoldur() {
    // Fills only the run's month, then recomputes the sums and the note once records were written.
    if (fillRecordsFromPayroll(context_, this, context_.run.month)) SORGULA();
}

exports::NoticeFormValues TFRMEKIHR::formValues() const {
    exports::NoticeFormValues v;
    v.paymentDate = paymentDate_->text();
    v.institution = context_.run.institution.KURUM;
    v.bank = bank_->text();
    v.district = district_->text();
    // The period is built from the run's month and working year, the same text the window's label
    // shows.
    v.period = monthText(context_.run.month) + " " + context_.run.workingYear;
    v.issueDate = issueDate_->text();
    v.correspondentNo = correspondent_->text();
    v.officerName = officerName_->text();
    v.officerTitle = officerTitle_->text();
    v.sums = sums_;  // the computed values: edits of the amount boxes do not reach the form
    return v;
}

void TFRMEKIHR::Yazdir() {
    const exports::PensionNoticeForm form(formValues());
    try {
        // The preview is always asked for with the dialog first, unlike TFRMEMKES, which follows
        // ONIZ.
        printer_(form, true, true, this);  // always the preview, whatever ONIZ says
    } catch (const reports::ReportError& e) {
        context_.asker->error(this, e.message(), {});
    }
}

}  // namespace bordro::app
