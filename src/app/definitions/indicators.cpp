/*
 * Sets up two dialogs over the grade indicator data. TFRMGOSTAN edits three tables in tabbed
 * RecordModel grids: the grade indicators keyed by DER, the extra indicators keyed by SNFKOD,
 * ALTKOD and DER and filtered by the chosen class, and the unit allowances keyed by BKOD and DER
 * and filtered by the chosen unit. Each row read carries an "_"-prefixed copy of its key columns,
 * so a poster can still update the stored row after a key cell was edited. Switching class or unit
 * first posts the pending rows of that grid, and closing posts all three grids. TFRMGOS shows the
 * grade table read-only; a double-click on a step cell builds a result map from its arguments
 * according to MODE, then accepts.
 */
#include "app/definitions/indicators.h"

#include "app/definitions/common.h"
#include "app/definitions/recordmodel.h"
#include "app/shell/asker.h"
#include "data/cards.h"
#include "data/dataerror.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using Kind = RecordModel::Kind;

// Column 0 is DER and column k is step k (K1..K12, headed 1..12). TFRMGOS relies on this, turning
// a double-clicked column straight into a step number.
QList<RecordModel::Column> gradeColumns(bool editable) {
    QList<RecordModel::Column> columns{RecordModel::make("DER", QStringLiteral("D/K"), Kind::Integer, editable)};
    for (int k = 1; k <= 12; ++k)
        columns << RecordModel::make(QStringLiteral("K%1").arg(k), QString::number(k), Kind::Integer, editable);
    return columns;
}

// Remembers a row's key values as read, so that a changed key still finds its stored row.
void rememberKeys(data::Record& r, const QStringList& keys) {
    // With keys {"DER"} and a row whose DER is 5, this adds "_DER" = 5. It runs when rows are read
    // and after each store, so editing DER later leaves "_DER" pointing at the stored row.
    for (const QString& k : keys) r[QStringLiteral("_") + k] = r.value(k);
}
// Turns the shadow columns back into plain key names: "_DER" = 5 becomes DER = 5, the where-record
// of an update.
data::Record storedKeys(const data::Record& r, const QStringList& keys) {
    data::Record where;
    for (const QString& k : keys) where[k] = r.value(QStringLiteral("_") + k);
    return where;
}
// Takes the list by value and returns it, so a read result can be passed straight through to
// setRecords.
QList<data::Record> withKeys(QList<data::Record> rows, const QStringList& keys) {
    for (data::Record& r : rows) rememberKeys(r, keys);
    return rows;
}

using KeyedStore = decltype(&data::storeGradeIndicators);

// Stores a grid row of a table whose keys may change: inserted as new, updated where the keys
// were as read.
std::function<void(data::Record&, bool)> keyedPoster(std::shared_ptr<data::Session> session, KeyedStore store,
                                                     const QStringList& keys) {
    // The session is captured by shared pointer, so the poster can keep it alive. An inserted row
    // is stored with no where-record; an existing row is matched by the keys it had when last read
    // or stored. The shadow keys are refreshed only after store returns, so a second edit of the
    // same row finds it under its new keys. If store throws, the row keeps its old shadow keys.
    return [session, store, keys](data::Record& r, bool inserted) {
        store(*session, r, inserted ? std::nullopt : std::optional<data::Record>(storedKeys(r, keys)));
        rememberKeys(r, keys);
    };
}

// A null value, an invalid value or a value whose toInt() is 0 counts as empty, so a blank cell, 0
// and non-numeric text are all treated alike.
bool emptyNumber(const QVariant& v) { return v.isNull() || !v.isValid() || v.toInt() == 0; }

}  // namespace

// ---- TFRMGOSTAN ------------------------------------------------------------------------------

TFRMGOSTAN::TFRMGOSTAN(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMGOSTAN");
    setWindowTitle(QStringLiteral("GÖSTERGE TANIMLARI"));
    tabs_ = new QTabWidget(this);
    Asker& asker = *context.asker;

    indicators_ = new RecordModel(gradeColumns(true), this);
    // A row with no DER is dropped instead of stored, so an appended row left blank never reaches
    // the table.
    indicators_->discard = [](const data::Record& r) { return emptyNumber(r.value("DER")); };
    indicators_->poster = keyedPoster(context.session, &data::storeGradeIndicators, {"DER"});
    indicatorGrid_ = recordGrid(this, indicators_, asker);
    indicatorGrid_->setObjectName("GRIDGOSTAN");
    // Insertion appends an empty record and puts the cursor on its DER cell.
    allowRowInsertion(indicatorGrid_, [this] {
        const int row = indicators_->appendRecord({});
        indicatorGrid_->setCurrentIndex(indicators_->index(row, 0));
    });
    definitions::addTabPage(tabs_, QStringLiteral("Gösterge"), indicatorGrid_);

    // Extra indicators of the chosen class: the class name and the sub-class description shown.
    classes_ = new QComboBox(this);
    classes_->setObjectName("CBSINIF");
    // This column has no stored column; it is computed and shows the class combo's current text on
    // every row.
    RecordModel::Column className = RecordModel::make("", QStringLiteral("Hizmet Sınıfı"));
    className.computed = [this](const data::Record&) { return classes_->currentText(); };
    // Column 1 (ALTKOD) is a code column whose choices chooseClass fills through setCodes(1, ...).
    extras_ = new RecordModel({className, RecordModel::code("ALTKOD", QStringLiteral("Alt Sınıf"), {}, true),
                               RecordModel::make("DER", QStringLiteral("Derece"), Kind::Integer, true),
                               RecordModel::make("EKGOS", QStringLiteral("Ek Gösterge"), Kind::Number, true)},
                              this);
    // Both SNFKOD and DER must be non-empty for the row to be stored. addExtra presets SNFKOD, so
    // only DER decides for rows added here.
    extras_->discard = [](const data::Record& r) { return emptyNumber(r.value("SNFKOD")) || emptyNumber(r.value("DER")); };
    const auto extraPoster = keyedPoster(context.session, &data::storeExtraIndicator, {"SNFKOD", "ALTKOD", "DER"});
    extras_->poster = [this, extraPoster](data::Record& r, bool inserted) {
        if (inserted) r["SNFKOD"] = currentClass_;  // a new row belongs to the class shown
        extraPoster(r, inserted);
    };
    extraGrid_ = recordGrid(this, extras_, asker);
    extraGrid_->setObjectName("GRIDEKGOSTAN");
    allowRowInsertion(extraGrid_, [this] { addExtra(); });
    // SNFKOD is kept as each item's data. If the read fails, the error is reported and the list
    // stays empty; the dialog still opens.
    try {
        for (const data::ServiceClass& c : data::readServiceClasses(*context.session))
            classes_->addItem(c.SINIF, c.SNFKOD);
    } catch (const data::DataError& e) {
        asker.error(this, e.message(), e.detail());
    }
    definitions::addTabPage(tabs_, QStringLiteral("Ek Gösterge"), extraGrid_, classes_);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so the setCurrentIndex
    // inside chooseClass does not call it again.
    connect(classes_, &QComboBox::activated, this, &TFRMGOSTAN::chooseClass);

    // Unit allowances per grade, copied into a new card of the unit.
    units_ = new QComboBox(this);
    units_->setObjectName("CBBIRIM");
    allowances_ = new RecordModel({RecordModel::make("DER", QStringLiteral("Derece"), Kind::Integer, true),
                                   RecordModel::make("EKGOST", QStringLiteral("Ek Göst."), Kind::Integer, true),
                                   RecordModel::make("LOJMAN", QStringLiteral("LojmanTaz."), Kind::Number, true),
                                   RecordModel::make("OHT", QStringLiteral("Öz.Hiz.Taz."), Kind::Integer, true)},
                                  this);
    allowances_->discard = [](const data::Record& r) { return emptyNumber(r.value("DER")); };
    // BKOD is part of the key, so moving a row to another unit is not possible from the grid. The
    // unit is set only on insert.
    const auto allowancePoster = keyedPoster(context.session, &data::storeUnitAllowance, {"BKOD", "DER"});
    allowances_->poster = [this, allowancePoster](data::Record& r, bool inserted) {
        // Uses the unit shown when the row is posted. addAllowance refuses to add a row while no
        // unit is chosen.
        if (inserted) r["BKOD"] = units_->currentData().toInt();
        allowancePoster(r, inserted);
    };
    allowanceGrid_ = recordGrid(this, allowances_, asker);
    allowanceGrid_->setObjectName("GRIDELOHT");
    allowRowInsertion(allowanceGrid_, [this] { addAllowance(); });
    try {
        for (const data::UnitCode& u : context.session->codeLists().units()) units_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        asker.error(this, e.message(), e.detail());
    }
    definitions::addTabPage(tabs_, QStringLiteral("Birim Tazminatları"), allowanceGrid_, units_);
    connect(units_, &QComboBox::activated, this, &TFRMGOSTAN::chooseUnit);

    auto* exit = definitions::plainButton(this, QStringLiteral("Çıkış"));
    // Çıkış goes through the overridden reject, which posts every grid before closing.
    connect(exit, &QPushButton::clicked, this, &TFRMGOSTAN::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    resize(900, 520);

    try {
        // The indicator rows get a shadow DER, so a changed DER still updates its stored row.
        indicators_->setRecords(withKeys(data::readGradeIndicators(*context.session), {"DER"}));
    } catch (const data::DataError& e) {
        asker.error(this, e.message(), e.detail());
    }
    // The models are still empty here, so the postAll inside chooseClass and chooseUnit has
    // nothing to store. findData gives -1 when MBKOD is not listed; the first unit is then shown.
    if (classes_->count() > 0) chooseClass(0);
    const int active = units_->findData(context.run.institution.MBKOD);
    if (units_->count() > 0) chooseUnit(active >= 0 ? active : 0);
}

void TFRMGOSTAN::chooseClass(int index) {
    // Pending rows of the class shown are posted first. If posting fails, nothing is read and
    // currentClass_ keeps the class those rows belong to.
    if (!extras_->postAll(*context_.asker, this)) return;
    // Needed when this is called from code (the constructor) rather than from the combo itself.
    classes_->setCurrentIndex(index);
    currentClass_ = classes_->currentData().toInt();
    // The sub-classes of the class, shown by their description.
    QList<QPair<QString, QString>> subClasses;
    try {
        // A sub-class with code A and description X becomes the pair ("A", "A - X"): the code is
        // stored, the longer text is shown.
        for (const data::Record& r : data::readSubClasses(*context_.session, currentClass_))
            subClasses << qMakePair(r.value("ALTKOD").toString(), r.value("ALTKOD").toString() + " - " + r.value("ACIK").toString());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // Runs even after a failed read, leaving column 1 with no choices. It runs before readExtras
    // so the rows read show their descriptions.
    extras_->setCodes(1, subClasses);
    readExtras();
}

void TFRMGOSTAN::readExtras() {
    try {
        // All three key columns get shadow copies, because an edit may change ALTKOD or DER.
        extras_->setRecords(withKeys(data::readExtraIndicators(*context_.session, currentClass_), {"SNFKOD", "ALTKOD", "DER"}));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMGOSTAN::chooseUnit(int index) {
    // As in chooseClass, a failed post keeps the grid on the unit whose rows it holds.
    if (!allowances_->postAll(*context_.asker, this)) return;
    units_->setCurrentIndex(index);
    readAllowances();
}

void TFRMGOSTAN::readAllowances() {
    try {
        allowances_->setRecords(withKeys(data::readUnitAllowances(*context_.session, units_->currentData().toInt()), {"BKOD", "DER"}));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMGOSTAN::addExtra() {
    // SNFKOD is preset so the discard rule keeps the row. The cursor goes to column 1, because
    // column 0 is computed.
    const int row = extras_->appendRecord({{"SNFKOD", currentClass_}});
    extraGrid_->setCurrentIndex(extras_->index(row, 1));
}

void TFRMGOSTAN::addAllowance() {
    // With no unit chosen, a row would be stored under BKOD 0, so none is added.
    if (units_->currentIndex() < 0) return;
    const int row = allowances_->appendRecord({});
    allowanceGrid_->setCurrentIndex(allowances_->index(row, 0));
}

bool TFRMGOSTAN::postAll() {
    // && stops at the first grid whose posting fails, and the later grids are left unposted.
    return indicators_->postAll(*context_.asker, this) && extras_->postAll(*context_.asker, this) &&
           allowances_->postAll(*context_.asker, this);
}

void TFRMGOSTAN::reject() {
    // The dialog stays open while any grid cannot be posted.
    if (postAll()) QDialog::reject();
}

// ---- TFRMGOS ---------------------------------------------------------------------------------

TFRMGOS::TFRMGOS(const WindowContext& context, const QVariantMap& arguments, QWidget* parent)
    : QDialog(parent), context_(context), arguments_(arguments) {
    setObjectName("TFRMGOS");
    setWindowTitle(QStringLiteral("GÖSTERGE TANIMLARI"));
    model_ = new RecordModel(gradeColumns(false), this);
    grid_ = recordGrid(this, model_, *context.asker);
    grid_->setObjectName("GRIDGOS");
    // Together with the next line, this lets single cells be selected but not edited, so a
    // double-click picks one step.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    resize(760, 460);
    try {
        // The rows are kept apart from the model so pick can read a row by its index. A failed
        // read leaves rows_ empty, and every pick then returns false.
        rows_ = data::readGradeIndicators(*context.session);
    } catch (const data::DataError& e) {
        context.asker->error(this, e.message(), e.detail());
    }
    model_->setRecords(rows_);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double-click on column 0 (DER) is ignored; column k maps to step k.
        if (i.column() > 0) pick(i.row(), i.column());
    });
}

bool TFRMGOS::pick(int gradeRow, int step) {
    // Returns false on any row or step outside the table, leaving result_ untouched and the picker
    // open.
    if (gradeRow < 0 || gradeRow >= rows_.size() || step < 1 || step > 12) return false;
    const data::Record& row = rows_[gradeRow];
    // For step 3 this reads K3. A missing column gives 0, which counts as an empty step.
    const int g = row.value(QStringLiteral("K%1").arg(step)).toInt();
    if (g == 0) return false;  // an empty step
    const int grade = row.value("DER").toInt();
    // A missing MODE counts as 1. A MODE other than 1 or 2 takes the mode 3 branch.
    const int mode = arguments_.value("MODE", 1).toInt();
    const int a = arguments_.value("GOS").toInt();
    const int b = arguments_.value("EGOS").toInt();
    Asker& asker = *context_.asker;
    QVariantMap r;
    if (mode == 1) {
        // GF here is the old indicator minus the new one: with GOS 1500 and g 1320, GF is 180.
        r = {{"GF", a - g}, {"TFA", 1}, {"KAD", step}, {"DER", grade}, {"GOS", g}};
        if (arguments_.value("YENI").toBool()) {
            // An explicit BKOD argument wins over the active unit MBKOD.
            const int unit = arguments_.contains("BKOD") ? arguments_.value("BKOD").toInt() : context_.run.institution.MBKOD;
            try {
                // When the unit has no allowance row for the grade, EGOS, LTAZ and OHT are left
                // out of the result.
                if (const std::optional<data::Record> allowance = data::unitAllowance(*context_.session, unit, grade)) {
                    r["EGOS"] = allowance->value("EKGOST");
                    r["LTAZ"] = allowance->value("LOJMAN");
                    r["OHT"] = allowance->value("OHT");
                }
            } catch (const data::DataError& e) {
                asker.error(this, e.message(), e.detail());
            }
        }
    } else if (mode == 2) {
        r = {{"MKAD", step}, {"MDER", grade}, {"MGOS", g}};
    } else {
        const int rowGrade = arguments_.value("DER").toInt();
        const int current = arguments_.value("CGOS").toInt();
        // Asks only when the picked DER number is larger than the row's. Refusing either question
        // returns false before anything is written.
        if (grade > rowGrade && !asker.confirm(this, QStringLiteral("DİKKAT! Derece Düşürme işlemi, Onaylıyormusunuz?")))
            return false;
        if (grade == rowGrade && g < current &&
            !asker.confirm(this, QStringLiteral("DİKKAT! Kademe Düşürme işlemi, Onaylıyormusunuz?")))
            return false;
        // Seniority rises by one up to 25: 24 becomes 25, and 25 stays 25.
        const int seniority = arguments_.value("KIDEM").toInt();
        // GF here is the new indicator minus the current one: with CGOS 1320 and g 1400, GF is 80.
        r = {{"KAD", step},   {"DER", grade},  {"GOS", g},   {"TFA", 1},
             {"KIDEM", seniority < 25 ? seniority + 1 : seniority},
             {"MDER", grade}, {"MKAD", step}, {"MGOS", g}, {"GF", g - current}};
    }
    // The extra indicator of the row's class and sub-class at the picked grade.
    try {
        // Looked up for every mode by the row's class, sub-class and the picked grade.
        const std::optional<double> extra = data::extraIndicator(*context_.session, arguments_.value("SNFKOD").toInt(),
                                                                 arguments_.value("SNFALTKOD").toString(), grade);
        // Only a positive value that the user confirms changes the result. Declining keeps the
        // values set above, and the pick still succeeds.
        if (extra && *extra > 0 && asker.confirm(this, QStringLiteral("DİKKAT! Ek gösterge DEĞİŞECEK, Onaylıyormusunuz?"))) {
            // Rounds to the nearest integer, with halves away from zero: 2200.5 becomes 2201.
            const int e = int(std::lround(*extra));
            // With e 2200, g 1400, b 2000 and a 1320, d is 280. In modes 1 and 3, d replaces the
            // GF set above.
            const int d = e + g - b - a;
            if (mode == 1) {
                r["EGOS"] = e;
                r["GF"] = d;
            } else if (mode == 2) {
                r["MEGOS"] = e;
            } else {
                r["EGOS"] = e;
                r["MEGOS"] = e;
                r["GF"] = d;
            }
        }
    } catch (const data::DataError& e) {
        // A failed lookup is reported, but the result built so far is still returned and the
        // picker closes.
        asker.error(this, e.message(), e.detail());
    }
    result_ = r;
    accept();
    return true;
}

}  // namespace bordro::app
