/*
 * The payroll month window: it computes the month of the chosen unit, lists it in a person grid
 * and a result grid, edits one person's card, and prints or stores the month. The constructor
 * builds the widgets, fills the unit list and the earning and deduction slots, locks the editor,
 * and then calls SORGULA. SORGULA replaces run_ from the session and refills both models. Both
 * grids and the card editor follow the one index current_, and filling_ stops the selection
 * signals from echoing back while the code moves the grids itself. The editor keeps a snapshot in
 * shown_ at each loadCard, so that saving writes only the columns that changed. Printing a sheet
 * first stores the month through BORDROYAZ and then prints either the stored rows or the computed
 * lines.
 */
#include "app/payroll/tfrmmbor.h"

#include "app/cash/accountinglink.h"
#include "app/payroll/windowparts.h"

#include "core/number_text.h"
#include "app/records/monthchecks.h"
#include "app/registry/tfrmcoc.h"

#include "app/payroll/frozengrid.h"
#include "app/payroll/monthgrid.h"
#include "app/payroll/runsheet.h"
#include "app/payroll/tfrmpbor.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "core/amount_format.h"
#include "core/number_text.h"
#include "core/period.h"
#include "data/cardstore.h"
#include "data/dataerror.h"
#include "data/payrollstore.h"
#include "reports/collectivesheet.h"
#include "reports/detailedsheet.h"
#include "reports/payslips.h"
#include "reports/preview.h"
#include "reports/storedmonth.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using data::CardColumnKind;

// The busy cursor for the length of a computation or a store.
// The store step's questions and messages, shown through the window's Asker.
class AskerStoreDialog final : public data::StoreDialog {
public:
    // The asker is held by reference, so it must outlive the dialog; store() keeps this dialog on
    // its stack for the length of one BORDROYAZ call.
    AskerStoreDialog(Asker& asker, QWidget* parent) : asker_(asker), parent_(parent) {}
    // The store step's yes/no question, answered by the officer through the window's confirm box.
    bool ask(const QString& question) override { return asker_.confirm(parent_, question); }
    void tell(const QString& message) override { asker_.inform(parent_, message); }

private:
    Asker& asker_;
    QWidget* parent_;
};

// The columns that stay in view while the grids scroll sideways: number and name of the person
// grid, the name of the result grid.
constexpr int kFrozenPersonColumns = 2;
// Passed both to the result grid's FrozenColumns and to its TotalsRow, so the two use the same
// count of leading columns.
constexpr int kFrozenResultColumns = 1;

using Choices = QList<QPair<QString, QVariant>>;

// Each pair is the text shown in the box and the code stored in the card; setControlValue finds
// the code with findData.
const Choices kYesNo = {{"Evet", "E"}, {"Hayır", "H"}};
const Choices kDurumChoices = {{"Evet", "E"}, {"Hayır", "H"}, {"Açığa Alınma", "A"}, {"Ücretsiz İzin", "Ü"}};
const Choices kPerturChoices = {{"Memur", "M"}, {"Sözleşmeli", "S"}, {"Diğer", "D"}};
const Choices kGssturChoices = {{"Emekli Sandığı", "E"}, {"5510 S.K.", "5"}, {"Yok", "Y"}, {"Vekalet", "V"}};
// The same codes as kYesNo in the reverse order, so a new box shows "Hayır" first.
const Choices kKiszamanChoices = {{"Hayır", "H"}, {"Evet", "E"}};

// A choice list of the card editor from a fixed code list: its texts, storing the codes.
Choices choicesOf(const data::CodeChoices& list) {
    // The text is what the box shows and the code is what controlValue hands back, so the card
    // store only ever sees codes.
    Choices choices;
    for (const data::CodeChoice& c : list) choices.append({c.text, c.code});
    return choices;
}

// A read-only grid of whole rows, one current person.
QTableView* makeGrid(QWidget* parent, const QString& name, RunLinesModel* model) {
    // The grid is parented to the given widget and reads the shared model; no cell can be edited
    // in place, because changes go through the card editor.
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    // Rows as high as their text needs, so that more persons show in the workspace's height.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// Every column as wide as its caption and as the widest text of any row. The header measures the
// caption; the model finds the widest text of the rows without laying out every cell, which for
// ten thousand persons would take the view seconds.
void fitColumns(QTableView* grid, const RunLinesModel* model) {
    // One width per model column, each measured with the grid's own font.
    const std::vector<int> widths = model->contentWidths(QFontMetrics(grid->font()));
    // The item's text margins on both sides, the grid line and a little room for kerning.
    const int padding =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0) + 2;
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColumnWidth(c, std::max(header->sectionSizeHint(c), widths[std::size_t(c)] + padding));
}

// A control's value in the type the card store reads: int, double, text code or bool.
QVariant controlValue(QWidget* w) {
    // Any other widget gives an invalid QVariant, which editedChanges compares against the same
    // invalid value in shown_, so such a control never counts as changed.
    if (auto* s = qobject_cast<QSpinBox*>(w)) return s->value();
    if (auto* d = qobject_cast<AmountField*>(w)) return d->storedValue();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentData();
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked();
    return {};
}

// The reverse of controlValue. An invalid value sets a spin box to 0 and a check box to unchecked,
// because toInt and toBool return those for it.
void setControlValue(QWidget* w, const QVariant& v) {
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(v.toInt());
    else if (auto* d = qobject_cast<AmountField*>(w)) d->setStoredValue(v);
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(v.toBool());
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // If the code were missing from the list, the box would keep its old entry; adding the
        // code lets a later save write the stored code back unchanged.
        int index = c->findData(v);
        if (index < 0) {
            // A code the list does not offer is kept as it stands.
            c->addItem(v.toString(), v);
            index = c->count() - 1;
        }
        c->setCurrentIndex(index);
    }
}

}  // namespace

// A function-local static, so every window shares one pair of callbacks and replacing either one
// affects them all. runMonthStartChecks tests each callback before calling it.
TFRMMBOR::MonthStartChecks& TFRMMBOR::monthStartChecks() {
    // The promotion checks and the children check of the records and registry windows; tests
    // may put in their own.
    static MonthStartChecks checks{
        [](const WindowContext& context, QWidget* window) {
            // The promotion checks run only when the window really is a payroll window, for the
            // unit chosen in it.
            if (auto* payroll = qobject_cast<TFRMMBOR*>(window)) runPromotionChecks(context, payroll->currentUnit());
        },
        [](const WindowContext& context) {
            auto* payroll = qobject_cast<TFRMMBOR*>(context.parent);
            // True only when the parent is a payroll window and COCKONTROL returns 1 for its unit;
            // runMonthStartChecks then shows the children message.
            return payroll && COCKONTROL(context, payroll->currentUnit()) == 1;
        },
    };
    return checks;
}

// context.asker must be non-null and must outlive the window, because asker_ binds to what it
// points to.
TFRMMBOR::TFRMMBOR(const WindowContext& context, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker) {
    setObjectName("TFRMMBOR");
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    // FormActivate: the unit list, the kinds' captions, then the list of the preselected unit.
    buildWindow();
    // The unit list comes before readUnitSignatories, so currentUnit already reads the preselected
    // unit.
    COMBODOLDUR();
    readUnitSignatories();
    KAZANCDUZENLE();
    KESDUZENLE();
    // The editor is locked before the first SORGULA, so the card that loads first shows read-only.
    lockEditor(true);
    SORGULA();
}

// Each dimension is the smaller of the layout's hint and kPreferredSize.
QSize TFRMMBOR::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

TFRMMBOR::~TFRMMBOR() {
    // The helpers of the grids go first, while the grids they follow are whole.
    delete totals_;
    delete frozenResults_;
    // The grids and the other widgets are children of the window and are deleted with it after
    // this body.
    delete frozenPersons_;
}

// Builds the header (unit, period, rates, scope, exit), the "Bordro Bilgileri" and "Maaşlar"
// pages, and then the connections that need the grids' selection models.
void TFRMMBOR::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Birim Adı"), this), 0, 0);
    units_ = new QComboBox(this);
    units_->setObjectName("ComboBox1");
    units_->setMinimumWidth(220);
    header->addWidget(units_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral(" Maaş Dönemi"), this), 1, 0);
    period_ = new QLabel(this);
    header->addWidget(period_, 1, 1);
    const QStringList rateCaptions = {QStringLiteral(" Katsayı"),  QStringLiteral(" Yan Öd.Kat."),
                                      QStringLiteral(" Taban Ayl.Kat."), QStringLiteral(" E.Y.M.M."),
                                      QStringLiteral(" İndirim"),  QStringLiteral(" Kıdem Ay.Kat.")};
    for (int i = 0; i < rateCaptions.size(); ++i) {
        auto* value = new QLabel(this);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(70);
        // Two rows of caption/value pairs. For example i = 3 (" E.Y.M.M.") goes to row 1, with its
        // caption in column 4 and its value in column 5.
        header->addWidget(new QLabel(rateCaptions[i], this), i % 2, 2 + (i / 2) * 2);
        header->addWidget(value, i % 2, 3 + (i / 2) * 2);
        // The order of rateLabels_ must match the order of values[] in SORGULA; headerText finds a
        // label by its caption.
        rateLabels_ << qMakePair(rateCaptions[i], value);
    }
    auto* scope = new QGroupBox(this);
    scope->setObjectName("RG2");
    // The two choices one under the other, so that the header fits the workspace's width.
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->setContentsMargins(6, 2, 6, 2);
    scopeLayout->setSpacing(0);
    all_ = new QRadioButton(QStringLiteral("Tümü"), scope);
    one_ = new QRadioButton(QStringLiteral("Tek Kişi"), scope);
    all_->setChecked(true);
    scopeLayout->addWidget(all_);
    scopeLayout->addWidget(one_);
    // clicked, unlike toggled, is not sent by the setChecked calls in chooseScope, so those calls
    // cannot re-enter it.
    connect(all_, &QRadioButton::clicked, this, [this] { chooseScope(false); });
    connect(one_, &QRadioButton::clicked, this, [this] { chooseScope(true); });
    // Columns 2 to 7 hold the three rate pairs, so the scope box and the exit button start at
    // column 8 and each spans both rows.
    header->addWidget(scope, 0, 8, 2, 1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    header->addWidget(exit, 0, 9, 2, 1);
    connect(exit, &QPushButton::clicked, this, &TFRMMBOR::closeWindow);
    outer->addLayout(header);

    pages_ = new QTabWidget(this);

    // "Bordro Bilgileri": the person grid, the card editor and the button column.
    auto* dataPage = new QWidget(pages_);
    auto* dataLayout = new QHBoxLayout(dataPage);
    auto* split = new QSplitter(Qt::Vertical, dataPage);
    personModel_ = new RunLinesModel(this);
    personGrid_ = makeGrid(split, "DBGrid1", personModel_);
    frozenPersons_ = new FrozenColumns(personGrid_, kFrozenPersonColumns);
    split->addWidget(personGrid_);
    // With stretch factors 1 and 2, the card editor gets twice the grid's share of any extra
    // height.
    split->addWidget(buildCardEditor());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    dataLayout->addWidget(split, 1);

    auto* column = new QVBoxLayout;
    edit_ = new QPushButton(QStringLiteral("Düzenle"), dataPage);
    edit_->setObjectName("SBDUZ");
    connect(edit_, &QPushButton::clicked, this, &TFRMMBOR::DUZENLE);
    column->addWidget(edit_);
    // An empty window name means the button needs no other window. The "available" property is
    // kept so that lockEditor can re-enable only the buttons that were available.
    auto addButton = [this, dataPage, column](const QString& caption, const QString& window,
                                              std::function<void()> action) {
        auto* b = new QPushButton(caption, dataPage);
        const bool available = window.isEmpty() || windowAvailable(window);
        b->setProperty("available", available);
        if (!available) b->setToolTip(kNotYetAvailable);
        b->setEnabled(available);
        connect(b, &QPushButton::clicked, this, std::move(action));
        column->addWidget(b);
        buttonColumn_ << b;
        return b;
    };
    // No window name, so this button is always available.
    addButton(QStringLiteral("Bordro Hesapla"), {}, [this] { BORDROHESAPLA(); });
    // Windows of the other subsystems, opened by name with the current person and unit.
    // The past months and the bases of the person under the cursor.
    const auto personWindow = [this](const QString& name) {
        if (!currentLine()) {
            asker_.inform(this, kChoosePersonMessage);
            return;
        }
        // The current person's keys are passed, the unit is not overridden, and the list is not
        // recomputed afterwards.
        openOther(name, false, false);
    };
    addButton(QStringLiteral("Geçmiş Bord."), "TFRMESKIBIL", [personWindow] { personWindow("TFRMESKIBIL"); });
    addButton(QStringLiteral("Matrahlar"), "TFRMMATRAH", [personWindow] { personWindow("TFRMMATRAH"); });
    // Passing true, true makes the chosen unit (unless it is "Tümü") override the person's BKOD
    // and recomputes the month after openWindow returns.
    addButton(QStringLiteral("Hızlı Giriş"), "TFRMPERGIR", [this] { openOther("TFRMPERGIR", true, true); });
    addButton(QStringLiteral("İzin Bilgileri"), "TFRMIZIN", [this] { openOther("TFRMIZIN", false, false); });
    addButton(QStringLiteral("İcra Bilgileri"), "TFRMICRA", [this] { openOther("TFRMICRA", false, true); });
    addButton(QStringLiteral("Kesintiler"), "TFRMKES", [this] {
        // Unit 0 is "Tümü", which this window refuses.
        if (currentUnit() == 0) {
            asker_.inform(this, kChooseUnitMessage);
            return;
        }
        openOther("TFRMKES", true, true);
    });
    addButton(QStringLiteral("Kes.İcmali"), "TFRMKES1", [this] { openOther("TFRMKES1", false, true); });
    addButton(QStringLiteral("Terfiler"), "TFRMTERFI", [this] { openOther("TFRMTERFI", true, true); });
    addButton(QStringLiteral("Çocuk Listesi"), "TFRMCOC", [this] { openOther("TFRMCOC", false, false); });
    addButton(QStringLiteral("Hizmet Borçlanması"), "TFRMHIZBOR", [this] { openOther("TFRMHIZBOR", false, true); });
    column->addStretch();
    dataLayout->addLayout(column);
    pages_->addTab(dataPage, QStringLiteral("Bordro Bilgileri"));

    // "Maaşlar": the result grid and the print buttons.
    auto* payPage = new QWidget(pages_);
    auto* payLayout = new QVBoxLayout(payPage);
    resultModel_ = new RunLinesModel(this);
    resultGrid_ = makeGrid(payPage, "DBGrid2", resultModel_);
    frozenResults_ = new FrozenColumns(resultGrid_, kFrozenResultColumns);
    payLayout->addWidget(resultGrid_, 1);
    totals_ = new TotalsRow(resultGrid_, kFrozenResultColumns, payPage);
    payLayout->addWidget(totals_);
    auto* payButtons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Bordro Yazdır"), payPage);
    auto* printMenu = new QMenu(print);
    collective_ = printMenu->addAction(QStringLiteral("Toplu Yaz"));
    detailed_ = printMenu->addAction(QStringLiteral("Detay Yaz"));
    printMenu->addSeparator();
    // The month as it is stored, printed again without storing it again.
    QMenu* storedMenu = printMenu->addMenu(QStringLiteral("Kayıtlı Bordroyu Yazdır"));
    storedCollective_ = storedMenu->addAction(QStringLiteral("Toplu Yaz"));
    storedDetailed_ = storedMenu->addAction(QStringLiteral("Detay Yaz"));
    print->setMenu(printMenu);
    connect(collective_, &QAction::triggered, this, &TFRMMBOR::TOPLUYAZ);
    connect(detailed_, &QAction::triggered, this, &TFRMMBOR::DETAYYAZ);
    connect(storedCollective_, &QAction::triggered, this, [this] { KAYITLIYAZ(false); });
    connect(storedDetailed_, &QAction::triggered, this, [this] { KAYITLIYAZ(true); });
    payButtons->addWidget(print);
    auto* slips = new QPushButton(QStringLiteral("Fiş Yazdır"), payPage);
    connect(slips, &QPushButton::clicked, this, &TFRMMBOR::FISYAZ);
    payButtons->addWidget(slips);
    auto addWindowButton = [this, payPage, payButtons](const QString& caption, const QString& window,
                                                       std::function<void()> action) {
        auto* b = new QPushButton(caption, payPage);
        b->setEnabled(windowAvailable(window));
        if (!b->isEnabled()) b->setToolTip(kNotYetAvailable);
        connect(b, &QPushButton::clicked, this, std::move(action));
        payButtons->addWidget(b);
        return b;
    };
    // "Ödeme Emri": the payment order (TFRMNAKIT) of the month's stored rows: mode 1 of the chosen
    // unit (in "Tek Kişi" of the listed person, by PKOD), mode 8 of every unit with "Tümü", signed by
    // the payment unit MODEMEBKOD. The accounting database is linked first (quietly: the order
    // window tells the officer when it is still not linked).
    addWindowButton(QStringLiteral("Ödeme Emri"), "TFRMNAKIT", [this] {
        const int unit = currentUnit();
        // The run's month, or the context's month when run_ holds no period, as after a failed
        // computation that cleared run_.
        const int month = run_.period.month > 0 ? run_.period.month : context_.run.month;
        QVariantMap args{{"MODE", unit != 0 ? 1 : 8},
                         {"AY", month},
                         {"AYADI", monthNameOf(month)},
                         {"BKOD", unit != 0 ? unit : context_.run.institution.MODEMEBKOD}};
        // In "Tek Kişi" the lines were already filtered to rememberedPerson_; if several lines
        // match, the last one's PKOD is the one kept.
        if (unit != 0 && singlePerson_) {
            for (const data::RunLine& line : run_.lines)
                if (line.input.card.PKAYNO == rememberedPerson_) args.insert("PKOD", line.input.PKOD);
        }
        WindowContext c = context_;
        c.parent = this;
        // The accounting database is linked only when the context has one.
        if (c.accounting) MUHIBASEAC(c, this, true, true);
        openWindow(c, {"TFRMNAKIT", args, {}});
    });
    auto* summary = new QPushButton(QStringLiteral("Maaş İcmali"), payPage);
    connect(summary, &QPushButton::clicked, this, &TFRMMBOR::ICMALYAZ);
    payButtons->addWidget(summary);
    // "Dosya Oluştur": the pension contribution file or the bank file.
    auto* files = new QPushButton(QStringLiteral("Dosya Oluştur"), payPage);
    auto* filesMenu = new QMenu(files);
    const QList<QPair<QString, QString>> fileWindows = {{"Emekli Kesenek Dosyası", "TFRMEKLIST"},
                                                        {"Banka Maaş Dosyası", "TFRMBNLIST"}};
    // The "Dosya Oluştur" button is disabled when neither file window is available.
    bool anyFile = false;
    for (const auto& [caption, window] : fileWindows) {
        QAction* a = filesMenu->addAction(caption);
        a->setEnabled(windowAvailable(window));
        anyFile = anyFile || a->isEnabled();
        const QString name = window;
        // The name is copied so that the lambda owns it after the loop ends; the chosen unit
        // overrides BKOD and nothing is recomputed.
        connect(a, &QAction::triggered, this, [this, name] { openOther(name, true, false); });
    }
    files->setMenu(filesMenu);
    files->setEnabled(anyFile);
    if (!anyFile) files->setToolTip(kNotYetAvailable);
    payButtons->addWidget(files);
    // The lists open on the window's own choice of unit: "Tümü" (0) lists every unit, not the
    // current person's.
    addWindowButton(QStringLiteral("Maaş Listeleri"), "TFRMLISTE", [this] {
        WindowContext c = context_;
        c.parent = this;
        // BKOD is 0 when "Tümü" is chosen.
        openWindow(c, {QStringLiteral("TFRMLISTE"), {{"BKOD", currentUnit()}}, {}});
    });
    payButtons->addStretch();
    payLayout->addLayout(payButtons);
    pages_->addTab(payPage, QStringLiteral("Maaşlar"));
    outer->addWidget(pages_, 1);

    // Both grids move the one current person of the list.
    for (QTableView* grid : {personGrid_, resultGrid_}) {
        // Connected after makeGrid's setModel, because setModel gives the grid its selection
        // model. filling_ ignores the row moves made by setCurrentRow and by model resets, which
        // would otherwise recurse into setCurrentRow or reload the card.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) {
                    if (!filling_ && current.isValid()) setCurrentRow(current.row());
                });
    }
    // A double-click makes the row current and opens its statement, the same as the "Bordro
    // Hesapla" button does.
    connect(resultGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        setCurrentRow(index.row());
        BORDROHESAPLA();
    });
    // The result grid is sized only when its page shows; fitResultGrid returns at once if it is
    // already fitted.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (resultGrid_->isVisible()) fitResultGrid();
    });
    // activated is sent only for the user's own choice, not for setCurrentIndex, so COMBODOLDUR
    // and chooseUnit do not trigger it; chooseUnit recomputes by itself.
    connect(units_, &QComboBox::activated, this, [this](int) {
        readUnitSignatories();
        SORGULA();
    });
    resize(kPreferredSize);
}

// Every editing control is registered in controls_ under its card column together with its kind.
// loadCard, editedChanges and lockEditor work only through that registry and the tab pages.
QWidget* TFRMMBOR::buildCardEditor() {
    cardPages_ = new QTabWidget(this);
    cardPages_->setObjectName("PageControl2");

    // The lookup lists of the editor: marital and spouse states as TNM lists them (their fixed
    // meanings when the lists cannot be read), unions, private pension firms.
    const data::CodeLists* tnm = codeLists();
    // When codeLists fails (it has already shown the error), the fixed marital and spouse lists
    // are used.
    const Choices maritalStates = choicesOf(tnm ? tnm->maritalChoices() : data::maritalStates());
    const Choices spouseStates = choicesOf(tnm ? tnm->spouseChoices() : data::spouseStates());
    // The first entry has empty text and code 0, for a person with no union or no pension firm.
    Choices unionChoices{{QString(), 0}}, firmChoices{{QString(), 0}};
    if (const data::CodeLists* lists = tnm) {
        for (const data::UnionCode& u : lists->unions()) unionChoices.append({u.SENDIKA, u.SENKOD});
        for (const data::PensionFirmCode& f : lists->pensionFirms()) firmChoices.append({f.FIRMA, f.FKOD});
    }

    // The kind starts as Integer and editableCardColumn may change it. A choice list takes
    // priority over the kind; any kind other than integer, amount or boolean becomes a yes/no box.
    auto makeControl = [this](const QString& column, const Choices& choices, QWidget* parent) -> QWidget* {
        CardColumnKind kind = CardColumnKind::Integer;
        data::editableCardColumn(column, &kind);
        QWidget* w = nullptr;
        if (!choices.isEmpty()) {
            auto* c = new QComboBox(parent);
            for (const auto& [text, code] : choices) c->addItem(text, code);
            w = c;
        } else if (kind == CardColumnKind::Integer) {
            auto* s = new QSpinBox(parent);
            // The range of a 16-bit signed integer.
            s->setRange(-32768, 32767);
            w = s;
        } else if (kind == CardColumnKind::Amount) {
            // Amounts, points and rates of the card: typed and shown the Turkish way.
            auto* d = new AmountField(parent);
            // Limits of plus or minus 999,999,999 lira.
            d->setRange(Currency::fromLira(-999999999), Currency::fromLira(999999999));
            d->setAsker(&asker_);
            w = d;
        } else if (kind == CardColumnKind::Boolean) {
            w = new QCheckBox(parent);
        } else {
            auto* c = new QComboBox(parent);
            for (const auto& [text, code] : kYesNo) c->addItem(text, code);
            w = c;
        }
        w->setObjectName(column);
        w->setMinimumWidth(90);
        // The kind is stored as an int next to the widget.
        controls_.insert({column, Control{w, int(kind)}});
        return w;
    };
    // Each tab is a scroll area around a content widget; lockEditor enables and disables that
    // content widget.
    auto page = [this](const QString& caption) {
        auto* scroll = new QScrollArea(cardPages_);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget(scroll);
        scroll->setWidget(content);
        cardPages_->addTab(scroll, caption);
        return content;
    };
    // Captures makeControl by reference, so it can only be used inside this function.
    auto line = [&makeControl](QGridLayout* g, int row, const QString& caption, const QString& column,
                               const Choices& choices = {}) {
        auto* parent = g->parentWidget();
        g->addWidget(new QLabel(caption, parent), row, 0);
        g->addWidget(makeControl(column, choices, parent), row, 1);
    };

    // "Gelirler".
    QWidget* income = page(QStringLiteral("Gelirler"));
    auto* incomeLayout = new QHBoxLayout(income);
    auto* salary = new QGroupBox(QStringLiteral("Maaş Bilgileri"), income);
    auto* sg = new QGridLayout(salary);
    sg->addWidget(new QLabel(QStringLiteral("MAAŞ"), salary), 0, 1, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("EMEKLİ & GGS"), salary), 0, 3, 1, 2);
    const struct {
        const char* caption;
        const char* pay[2];
        // A null entry means there is no second column. Pay columns go to grid columns 1 and 2 and
        // pension columns to 3 and 4; for example the "Gösterge" row puts GOS in column 1 and MGOS
        // in column 3.
        const char* pension[2];
    } pairs[] = {{"Der./Kad.", {"DER", "KAD"}, {"MDER", "MKAD"}},
                 {"Gösterge", {"GOS", nullptr}, {"MGOS", nullptr}},
                 {"Ek Gösterge", {"EGOS", nullptr}, {"MEGOS", nullptr}}};
    int row = 1;
    for (const auto& p : pairs) {
        sg->addWidget(new QLabel(QString::fromUtf8(p.caption), salary), row, 0);
        for (int i = 0; i < 2; ++i) {
            if (p.pay[i]) sg->addWidget(makeControl(QLatin1String(p.pay[i]), {}, salary), row, 1 + i);
            if (p.pension[i]) sg->addWidget(makeControl(QLatin1String(p.pension[i]), {}, salary), row, 3 + i);
        }
        ++row;
    }
    line(sg, row++, QStringLiteral("Kıdem Yılı"), "KIDEM");
    line(sg, row++, QStringLiteral("Medeni hali"), "MHAL", maritalStates);
    line(sg, row++, QStringLiteral("Eşi Çalışıyor"), "ESI", spouseStates);
    sg->addWidget(new QLabel(QStringLiteral("Çocuk Sayısı"), salary), row++, 0);
    line(sg, row++, QStringLiteral("0-6 Yaş"), "COC1");
    line(sg, row++, QStringLiteral("6 Yaş Ü."), "COC2");
    line(sg, row++, QStringLiteral("A.G.İ Çoc.Say."), "DIGCOC");
    line(sg, row++, QStringLiteral("A.G.I."), "AGI", kYesNo);
    line(sg, row++, QStringLiteral("Aile Çocuk Yrd."), "ACOCYRD", kYesNo);
    sg->setRowStretch(row, 1);
    incomeLayout->addWidget(salary);

    auto* extra = new QGroupBox(QStringLiteral("Kazanç / Tazminat / Ek Ödm."), income);
    auto* eg = new QGridLayout(extra);
    row = 0;
    line(eg, row++, QStringLiteral("Yan Ödeme P."), "YOP");
    line(eg, row++, QStringLiteral("Özel Hiz.Taz.%"), "OHT");
    line(eg, row++, QStringLiteral("Lojman Tazm."), "LTAZ");
    line(eg, row++, QStringLiteral("Ek Tazminat Puanı"), "EKTAZ");
    line(eg, row++, QStringLiteral("Ek Ödeme Puanı"), "EKOD");
    line(eg, row++, QStringLiteral("Diğer Tazm."), "DIGTAZ");
    line(eg, row++, QStringLiteral("Fazla Mesai Tut."), "MESAI");
    // Ten slots, KAZ1..KAZ10 with their KAZS boxes, stored at index n - 1. All start as created
    // here, and KAZANCDUZENLE then hides every slot except the defined kinds.
    for (int n = 1; n <= 10; ++n) {
        auto* caption = new QLabel(QStringLiteral("Hesap Adı"), extra);
        earningsLabels_[std::size_t(n - 1)] = caption;
        eg->addWidget(caption, row, 0);
        earningsAmount_[std::size_t(n - 1)] = makeControl(QStringLiteral("KAZ%1").arg(n), {}, extra);
        eg->addWidget(earningsAmount_[std::size_t(n - 1)], row, 1);
        earningsFixed_[std::size_t(n - 1)] = makeControl(QStringLiteral("KAZS%1").arg(n), kYesNo, extra);
        eg->addWidget(earningsFixed_[std::size_t(n - 1)], row, 2);
        ++row;
    }
    line(eg, row++, QStringLiteral("Yemek Günü"), "YEMEKGUN");
    eg->setRowStretch(row, 1);
    incomeLayout->addWidget(extra);

    auto* kinds = new QGroupBox(income);
    auto* kg = new QGridLayout(kinds);
    row = 0;
    line(kg, row++, QStringLiteral("Hesap Durumu"), "DURUM", kDurumChoices);
    line(kg, row++, QStringLiteral("Maaş Türü"), "PERTUR", kPerturChoices);
    line(kg, row++, QStringLiteral("Sigorta Türü"), "GSSTUR", kGssturChoices);
    line(kg, row++, QStringLiteral("Sendikası"), "SENKOD", unionChoices);
    line(kg, row++, QStringLiteral("Kısmi Zamanlı"), "KISZAMAN", kKiszamanChoices);
    kg->setRowStretch(row, 1);
    incomeLayout->addWidget(kinds);

    // "Kesintiler".
    QWidget* deductions = page(QStringLiteral("Kesintiler"));
    auto* deductionLayout = new QHBoxLayout(deductions);
    auto* special = new QGroupBox(QStringLiteral("Özel Kesintiler"), deductions);
    auto* spg = new QGridLayout(special);
    // Five slots, KES1..KES5, shown or hidden by KESDUZENLE.
    for (int n = 1; n <= 5; ++n) {
        auto* caption = new QLabel(QStringLiteral("Açıklama"), special);
        deductionLabels_[std::size_t(n - 1)] = caption;
        spg->addWidget(caption, n - 1, 0);
        deductionAmount_[std::size_t(n - 1)] = makeControl(QStringLiteral("KES%1").arg(n), {}, special);
        spg->addWidget(deductionAmount_[std::size_t(n - 1)], n - 1, 1);
    }
    spg->setRowStretch(5, 1);
    deductionLayout->addWidget(special);
    auto* common = new QGroupBox(QStringLiteral("Kesintiler"), deductions);
    auto* cg = new QGridLayout(common);
    row = 0;
    line(cg, row++, QStringLiteral("Para Cezası"), "PCEZA");
    line(cg, row++, QStringLiteral("Kefalet Kesintisi"), "KEFALET", kYesNo);
    line(cg, row++, QStringLiteral("Lojman Kirası"), "KIRA");
    line(cg, row++, QStringLiteral("Sendikaya Tabi"), "SENDIKA", kYesNo);
    // A second control for SENKOD, next to the one on "Gelirler". editedChanges takes the first
    // one it meets, and the handler below keeps both equal.
    line(cg, row++, QStringLiteral("Sendika Adı"), "SENKOD", unionChoices);
    line(cg, row++, QStringLiteral("Bireysel Emeklilik"), "BES", kYesNo);
    line(cg, row++, QStringLiteral("BES Firma Adı"), "BESKOD", firmChoices);
    line(cg, row++, QStringLiteral("BES Oranı %"), "BESORAN");
    cg->addWidget(new QLabel(QStringLiteral("İcra Kesintisi"), common), row, 0);
    // A plain label outside controls_, so it is never stored. loadCard fills it from the computed
    // ICRA of the current line.
    garnishment_ = new QLabel(common);
    garnishment_->setObjectName("ICRA");
    garnishment_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    garnishment_->setFrameShape(QFrame::Panel);
    garnishment_->setFrameShadow(QFrame::Sunken);
    cg->addWidget(garnishment_, row++, 1);
    cg->setRowStretch(row, 1);
    deductionLayout->addWidget(common);
    auto* allowances = new QGroupBox(QStringLiteral("İndirimler"), deductions);
    auto* ag = new QGridLayout(allowances);
    row = 0;
    line(ag, row++, QStringLiteral("Hizmet Borçlanması"), "HIZBOR");
    line(ag, row++, QStringLiteral("Özel Sigorta Tutarı"), "OZIN");
    line(ag, row++, QStringLiteral("Sakatlık Derecesi"), "SAKDER");
    line(ag, row++, QStringLiteral("Peşin Ödeme"), "HIZBORDUR");
    ag->setRowStretch(row, 1);
    deductionLayout->addWidget(allowances);

    // "Artış ve Diğer Bilgiler".
    QWidget* others = page(QStringLiteral("Artış ve Diğer Bilgiler"));
    auto* og = new QGridLayout(others);
    row = 0;
    line(og, row++, QStringLiteral("Kıstel Yevmiye"), "KGUN");
    line(og, row++, QStringLiteral("Kıstel Em. Kes."), "KISTEMKES", kYesNo);
    line(og, row++, QStringLiteral("Terfi Fark Ayı"), "TFA");
    line(og, row++, QStringLiteral("Kıdem Artışı"), "KIDART");
    line(og, row++, QStringLiteral("Vekil Memur"), "VEKIL", kYesNo);
    line(og, row++, QStringLiteral("Göst. Farkı"), "GF");
    line(og, row++, QStringLiteral("Rapor Günü"), "RAPOR");
    line(og, row++, QStringLiteral("İlk Giriş Aidatı"), "YIG", kYesNo);
    og->setRowStretch(row, 1);
    og->setColumnStretch(2, 1);

    // The two controls of the union code show the same value.
    const auto range = controls_.equal_range(QStringLiteral("SENKOD"));
    QList<QComboBox*> unionBoxes;
    for (auto it = range.first; it != range.second; ++it) unionBoxes << qobject_cast<QComboBox*>(it->second.widget);
    // The QSignalBlocker stops the other box from echoing the change back. A code the other list
    // lacks leaves that box as it was.
    for (QComboBox* box : unionBoxes) {
        connect(box, &QComboBox::currentIndexChanged, this, [box, unionBoxes](int) {
            for (QComboBox* other : unionBoxes) {
                if (other == box) continue;
                QSignalBlocker block(other);
                const int index = other->findData(box->currentData());
                if (index >= 0) other->setCurrentIndex(index);
            }
        });
    }
    return cardPages_;
}

// "Tümü" (code 0) comes first; then only units with MTUR "N" and AKTIF "A". If the preselected
// unit is missing (-1) or is "Tümü" (0), index 0 is chosen.
void TFRMMBOR::COMBODOLDUR() {
    units_->clear();
    units_->addItem(QStringLiteral("Tümü"), 0);
    if (const data::CodeLists* lists = codeLists())
        for (const data::UnitCode& u : lists->units())
            if (u.MTUR == QLatin1String("N") && u.AKTIF == QLatin1String("A")) units_->addItem(u.BIRIM, u.BKOD);
    const int preselected = units_->findData(context_.run.institution.MBKOD);
    units_->setCurrentIndex(preselected > 0 ? preselected : 0);
}

void TFRMMBOR::readUnitSignatories() {
    // The chosen unit becomes the preselected unit for the rest of the run (not saved).
    if (currentUnit() != 0) context_.run.institution.MBKOD = currentUnit();
}

// All ten slots are hidden first, so a kind that is no longer defined disappears when this runs
// again. If the lists cannot be read, every slot stays hidden and earningsNames_ stays empty.
void TFRMMBOR::KAZANCDUZENLE() {
    earningsNames_ = {};
    for (int n = 1; n <= 10; ++n) {
        earningsLabels_[std::size_t(n - 1)]->setVisible(false);
        earningsAmount_[std::size_t(n - 1)]->setVisible(false);
        earningsFixed_[std::size_t(n - 1)]->setVisible(false);
    }
    const data::CodeLists* lists = codeLists();
    if (!lists) return;
    for (const data::EarningKindCode& kind : lists->earningKinds()) {
        const int n = kind.HNO;
        // Only HNO 1 to 10 with DUR "V" is shown; for example HNO 11 or a kind with another DUR is
        // skipped.
        if (n < 1 || n > 10 || kind.DUR != QLatin1String("V")) continue;
        const std::size_t i = std::size_t(n - 1);
        earningsLabels_[i]->setText(kind.ADI);
        earningsLabels_[i]->setVisible(true);
        earningsAmount_[i]->setVisible(true);
        // The fixed box shows only for kinds whose TUR is "S".
        earningsFixed_[i]->setVisible(kind.TUR == QLatin1String("S"));
        // The first 15 characters become the caption of the kind's result grid column through
        // resultGridColumns.
        earningsNames_[i] = kind.ADI.left(15);
    }
}

// Works like KAZANCDUZENLE over five slots, keeping HARNO 1 to 5 of the active kinds.
void TFRMMBOR::KESDUZENLE() {
    deductionNames_ = {};
    for (int n = 1; n <= 5; ++n) {
        deductionLabels_[std::size_t(n - 1)]->setVisible(false);
        deductionAmount_[std::size_t(n - 1)]->setVisible(false);
    }
    const data::CodeLists* lists = codeLists();
    if (!lists) return;
    for (const data::DeductionKindCode& kind : lists->deductionKinds()) {
        const int n = kind.HARNO;
        if (n < 1 || n > 5 || !kind.active()) continue;
        const std::size_t i = std::size_t(n - 1);
        deductionLabels_[i]->setText(kind.KESADI);
        deductionLabels_[i]->setVisible(true);
        deductionAmount_[i]->setVisible(true);
        deductionNames_[i] = kind.KESADI.left(15);
    }
}

QString TFRMMBOR::earningsCaption(int kind) const {
    // Out-of-range or hidden slots give an empty caption. isHidden, unlike isVisible, does not
    // depend on whether the window is on screen yet.
    if (kind < 1 || kind > 10 || earningsLabels_[std::size_t(kind - 1)]->isHidden()) return {};
    return earningsLabels_[std::size_t(kind - 1)]->text();
}

QString TFRMMBOR::deductionCaption(int kind) const {
    if (kind < 1 || kind > 5 || deductionLabels_[std::size_t(kind - 1)]->isHidden()) return {};
    return deductionLabels_[std::size_t(kind - 1)]->text();
}

// 0 while "Tümü" is chosen.
int TFRMMBOR::currentUnit() const { return units_->currentData().toInt(); }

// Returns false for a code that is not in the list (an inactive unit or one of another MTUR).
// setCurrentIndex does not send activated, so this function does that handler's work itself.
bool TFRMMBOR::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    readUnitSignatories();
    SORGULA();
    return true;
}

// Choosing "Tek Kişi" with no current person puts the radio back on "Tümü" and changes nothing
// else. Otherwise the current person's PKAYNO is remembered, and SORGULA keeps only that person's
// lines.
void TFRMMBOR::chooseScope(bool single) {
    if (single) {
        const data::RunLine* line = currentLine();
        if (!line) {
            all_->setChecked(true);
            return;
        }
        rememberedPerson_ = line->input.card.PKAYNO;
    }
    singlePerson_ = single;
    (single ? one_ : all_)->setChecked(true);
    SORGULA();
}

// The first line matching both PKAYNO and BKOD becomes current; false if no line matches.
bool TFRMMBOR::choosePerson(int PKAYNO, int BKOD) {
    for (int i = 0; i < int(run_.lines.size()); ++i) {
        const payroll::PayrollCard& k = run_.lines[std::size_t(i)].input.card;
        if (k.PKAYNO == PKAYNO && k.BKOD == BKOD) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

const data::RunLine* TFRMMBOR::currentLine() const {
    // The pointer points into run_.lines and is valid only until run_ changes, as it does in
    // SORGULA.
    if (current_ < 0 || current_ >= int(run_.lines.size())) return nullptr;
    return &run_.lines[std::size_t(current_)];
}

// An out-of-range row falls back to 0, or to -1 if the list is empty; for example row 7 in a list
// of 5 becomes row 0. Each grid keeps its current column, and the card is then reloaded.
void TFRMMBOR::setCurrentRow(int row) {
    if (editing_) return;  // the edit belongs to the card it started on
    if (row < 0 || row >= int(run_.lines.size())) row = run_.lines.empty() ? -1 : 0;
    current_ = row;
    filling_ = true;
    // Only a grid whose current row differs is moved, and filling_ keeps its signal from coming
    // back here.
    for (QTableView* grid : {personGrid_, resultGrid_})
        if (row >= 0 && grid->currentIndex().row() != row)
            grid->setCurrentIndex(grid->model()->index(row, std::max(0, grid->currentIndex().column())));
    filling_ = false;
    loadCard();
}

// The period caption, one of the six rate captions, or empty for any other caption.
QString TFRMMBOR::headerText(const QString& caption) const {
    if (caption == QStringLiteral(" Maaş Dönemi")) return period_->text();
    for (const auto& [c, label] : rateLabels_)
        if (c == caption) return label->text();
    return {};
}

// The first push button among all descendants, on any page, whose text is exactly the caption.
QPushButton* TFRMMBOR::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// For a column with two controls, such as SENKOD, this is the first one controls_ finds.
QWidget* TFRMMBOR::cardControl(const QString& column) const {
    const auto found = controls_.find(column);
    return found == controls_.end() ? nullptr : found->second.widget;
}

// On a DataError the error is shown and null is returned, and callers then fall back or skip. Each
// failing call shows the error again.
const data::CodeLists* TFRMMBOR::codeLists() {
    try {
        return &session().codeLists();
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        return nullptr;
    }
}

// Recomputes the month for the working year and month of the context and the chosen unit. The
// period shows as day 15 of the month.
void TFRMMBOR::SORGULA() {
    const data::RunPeriod period{context_.run.workingYear, context_.run.month};
    period_->setText(QStringLiteral("15 %1 %2")
                         .arg(QString::fromUtf8(std::string(monthName(period.month))), period.year));
    // The current person stays current when still listed.
    const data::RunLine* before = currentLine();
    // The person is found again by PKAYNO and BKOD, since run_ is about to be replaced.
    const int keepPerson = before ? before->input.card.PKAYNO : 0;
    const int keepUnit = before ? before->input.card.BKOD : 0;
    try {
        BusyCursor busy;
        run_ = data::computeMonth(session(), period, {currentUnit()});
    } catch (const data::DataError& e) {
        // On failure, run_ is cleared and the grids are emptied before the message, so no earlier
        // lines stay on screen.
        run_ = {};
        current_ = -1;
        fillGrids();
        asker_.error(this, e.message(), e.detail());
        return;
    }
    if (singlePerson_) {
        // The "Tek Kişi" filter is applied after every computation, so the list holds only the
        // remembered person's lines.
        std::erase_if(run_.lines, [this](const data::RunLine& l) { return l.input.card.PKAYNO != rememberedPerson_; });
    }
    const payroll::RateContext& r = run_.rates;
    // Coefficients with their own decimals, the two amounts as amounts.
    const QString values[] = {rateText(r.KATSAYI, 7), rateText(r.Yod, 7), rateText(r.TAK, 7),
                              amountText(r.EYMM), amountText(r.INDIRIM), rateText(r.KAK, 7)};
    for (int i = 0; i < rateLabels_.size(); ++i) rateLabels_[i].second->setText(values[i]);
    // current_ is -1 while the grids refill, so nothing reads a row of the old list.
    current_ = -1;
    fillGrids();
    // If the kept person is no longer listed, the first row becomes current (or none if the list
    // is empty).
    if (!choosePerson(keepPerson, keepUnit)) setCurrentRow(0);
    if (r.ratesMissing)
        asker_.inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
    // The month-start checks follow every recomputation, not only the first one.
    runMonthStartChecks();
}

// The promotion checks run only when FORM is "E" and the children check only when BORTEK is "E",
// each only if its callback is set.
void TFRMMBOR::runMonthStartChecks() {
    const MonthStartChecks& checks = monthStartChecks();
    const data::Institution& inst = context_.run.institution;
    WindowContext c = context_;
    c.parent = this;
    if (inst.FORM == QLatin1String("E") && checks.promotions) checks.promotions(c, this);
    if (inst.BORTEK == QLatin1String("E") && checks.childrenAges && checks.childrenAges(c))
        asker_.inform(this, kChildrenMessage);
}

// The models read run_.lines through a pointer, so every change to run_ must be followed by this
// call. filling_ covers the model resets, which move the grids' current indexes.
void TFRMMBOR::fillGrids() {
    filling_ = true;
    personModel_->show(&run_.lines, personGridColumns());
    resultModel_->show(&run_.lines, resultGridColumns(earningsNames_, deductionNames_));
    fitColumns(personGrid_, personModel_);
    filling_ = false;
    frozenPersons_->update();
    // The result grid's columns and totals are made when its page shows ("Bordro Bilgileri" shows
    // first).
    resultFitted_ = false;
    if (resultGrid_->isVisible()) fitResultGrid();
}

// Runs once per fillGrids. The totals are filled first, so the widths below can make room for
// them.
void TFRMMBOR::fitResultGrid() {
    if (resultFitted_) return;
    resultFitted_ = true;
    fillTotals();
    fitColumns(resultGrid_, resultModel_);
    // A column as wide as its total too (the totals are larger and bold), so none is cut short.
    const QAbstractItemModel* totals = totals_->table()->model();
    const QFontMetrics metrics(totals_->table()->font());
    // With a focus margin of 2: 2 * 2 + 8 = 12 pixels.
    const int padding = 2 * resultGrid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, resultGrid_) + 8;
    // Only the columns that both the grid and the totals row have.
    const int columns = std::min(resultModel_->columnCount(), totals->columnCount());
    for (int c = 0; c < columns; ++c) {
        const int wanted = metrics.horizontalAdvance(totals->index(0, c).data().toString()) + padding;
        if (resultGrid_->columnWidth(c) < wanted) resultGrid_->setColumnWidth(c, wanted);
    }
    frozenResults_->update();
}

void TFRMMBOR::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Covers the case where the window is shown with the result page already current, because no
    // tab change follows then.
    if (resultGrid_->isVisible()) fitResultGrid();
}

void TFRMMBOR::fillTotals() {
    // The sums of what the rows show (the amounts as rounded on the screen), so that the totals
    // row always equals the sum of the rows above it. Rates and day counts are not summed.
    const QStringList texts = resultModel_->totals(QStringLiteral("TOPLAM"));
    QList<bool> rightAligned;
    for (const RunColumn& column : resultModel_->columns()) rightAligned << column.rightAligned;
    // The caption cell is left-aligned whatever the first column's alignment is.
    if (!rightAligned.isEmpty()) rightAligned[0] = false;  // "TOPLAM"
    totals_->setTexts(texts, rightAligned);
}

QTableView* TFRMMBOR::frozenNames() const { return frozenResults_->view(); }

QTableView* TFRMMBOR::frozenPersonColumns() const { return frozenPersons_->view(); }

QTableView* TFRMMBOR::totalsRow() const { return totals_->table(); }

// The ICRA amount comes from the computed line, but the editable fields are read fresh from the
// card store, not taken from run_.
void TFRMMBOR::loadCard() {
    const data::RunLine* line = currentLine();
    garnishment_->setText(line ? amountText(line->result.ICRA) : QString());
    if (!line) return;
    QVariantMap fields;
    try {
        fields = data::readCardFields(session(), line->input.card.PKAYNO, line->input.card.BKOD);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        // After a read error, the controls and shown_ keep the previous card's values.
        return;
    }
    filling_ = true;
    shown_.clear();
    for (auto& [column, control] : controls_) {
        // A column missing from fields gets an invalid value, so a spin box shows 0, for example.
        // shown_ then takes what the control actually shows, not the raw field.
        setControlValue(control.widget, fields.value(column));
        shown_.insert(column, controlValue(control.widget));
    }
    filling_ = false;
}

// true is browsing: the card pages are read-only and the buttons, person grid, unit list, scope
// and "Maaşlar" page are enabled. false is editing: the reverse, so the officer cannot move to
// another card mid-edit. edit_ is not in buttonColumn_ and stays enabled.
void TFRMMBOR::lockEditor(bool locked) {
    for (int i = 0; i < cardPages_->count(); ++i)
        if (auto* scroll = qobject_cast<QScrollArea*>(cardPages_->widget(i))) scroll->widget()->setEnabled(!locked);
    for (QPushButton* b : buttonColumn_) b->setEnabled(locked && b->property("available").toBool());
    personGrid_->setEnabled(locked);
    units_->setEnabled(locked);
    all_->setEnabled(locked);
    one_->setEnabled(locked);
    pages_->setTabEnabled(1, locked);
}

// Only the columns whose control value differs from shown_; for example KIDEM shown as 3 and now 5
// gives {KIDEM: 5}. For a column with two controls, the first one met decides.
QVariantMap TFRMMBOR::editedChanges() const {
    QVariantMap changes;
    for (const auto& [column, control] : controls_) {
        if (changes.contains(column)) continue;
        const QVariant now = controlValue(control.widget);
        if (now != shown_.value(column)) changes.insert(column, now);
    }
    return changes;
}

// The first press starts an edit on the current card, if there is one. The second press saves and
// locks the editor again.
void TFRMMBOR::DUZENLE() {
    if (!editing_) {
        if (!currentLine()) return;
        editing_ = true;
        edit_->setText(QStringLiteral("Kayıt"));
        lockEditor(false);
        return;
    }
    // "Kayıt": the changed fields of the current card in one transaction, then the list again.
    // A typed number that is refused keeps the editor open and stores nothing.
    if (!commitNumberFields(cardPages_)) return;
    const data::RunLine* line = currentLine();
    const QVariantMap changes = editedChanges();
    // editing_ is cleared before SORGULA, because setCurrentRow does nothing while editing_ is set
    // and the card would not reload.
    editing_ = false;
    edit_->setText(QStringLiteral("Düzenle"));
    lockEditor(true);
    // Nothing changed, or there was no current person: the editor just locks again without writing
    // anything.
    if (!line || changes.isEmpty()) return;
    try {
        data::updateCardFields(session(), line->input.card.PKAYNO, line->input.card.BKOD, changes);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
        loadCard();  // the card as it is stored
        return;
    }
    // The recomputation reloads the saved card through setCurrentRow.
    SORGULA();
}

// The current person's PKAYNO, BKOD and PKOD are passed when there is one. A unit window's BKOD is
// replaced by the chosen unit unless that is "Tümü". With no person and "Tümü", the arguments are
// empty.
void TFRMMBOR::openOther(const QString& name, bool unitWindow, bool refresh) {
    QVariantMap args;
    const data::RunLine* line = currentLine();
    if (line) {
        args.insert("PKAYNO", line->input.card.PKAYNO);
        args.insert("BKOD", line->input.card.BKOD);
        args.insert("PKOD", line->input.PKOD);
    }
    if (unitWindow && currentUnit() != 0) args.insert("BKOD", currentUnit());
    WindowContext c = context_;
    c.parent = this;
    openWindow(c, {name, args, {}});
    if (refresh) SORGULA();
}

void TFRMMBOR::BORDROHESAPLA() {
    // The month is recomputed first, so the statement shows the cards as they are now stored.
    SORGULA();
    if (!currentLine()) return;
    WindowContext c = context_;
    c.parent = this;
    // The statement prints through the window's printer, dialog and document in one step.
    const ReportPrinter print = [printer = printer_](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::chooseAndPrint(*printer, report, preview, parent);
    };
    TFRMPBOR1 statement(c, run_, current_, currentUnit(), print, this);
    statement.exec();
    // The statement's last current index becomes the window's current row; setCurrentRow clamps an
    // index that is out of range.
    setCurrentRow(statement.currentIndex());
}

// Stored: the month's rows were written. NotStored: print from the computed lines. Ended: stop. A
// Store verdict in "Tek Kişi" counts as NotStored, so a single person prints from the computed
// lines.
TFRMMBOR::StoreResult TFRMMBOR::store() {
    // Every stored row is computed with the rates and cards of the moment of storing.
    SORGULA();
    AskerStoreDialog dialog(asker_, this);
    data::StoreRequest request;
    request.singlePerson = singlePerson_;
    request.auditOn = context_.run.institution.auditOn();
    request.user = context_.user;
    request.today = context_.today;
    data::StoreOutcome outcome;
    try {
        BusyCursor busy;
        outcome = data::BORDROYAZ(session(), run_, dialog, request);
    } catch (const data::DataError& e) {
        // A refused person, a concurrent store, or a failure of the database, the connection or
        // the machine: the message says which, and whether anything of the month was stored.
        asker_.error(this, e.message(), e.detail());
        return StoreResult::Ended;
    }
    switch (outcome.verdict) {
    case data::StoreVerdict::Store: return singlePerson_ ? StoreResult::NotStored : StoreResult::Stored;
    case data::StoreVerdict::NotStored: return StoreResult::NotStored;
    case data::StoreVerdict::Aborted: break;
    }
    // Reached for Aborted and for any other verdict.
    return StoreResult::Ended;
}

namespace {

// The stored month of the run's period and scope, as `bordro print` reads it.
std::unique_ptr<reports::StoredMonth> storedMonthOf(const data::Session& session, const data::MonthRun& run) {
    std::optional<int> unit;
    if (!run.scope.all()) unit = run.scope.unit;
    return std::make_unique<reports::StoredMonth>(
        reports::readStoredMonth(session, run.period.year.toInt(), run.period.month, unit));
}

// The stored month restricted to the persons of the list (the "Tek Kişi" scope).
void keepListed(reports::StoredMonth& month, const data::MonthRun& run) {
    // A stored row stays only if some listed line has the same PKAYNO and BKOD; the cost is rows
    // times lines.
    std::erase_if(month.persons, [&run](const reports::Row& row) {
        for (const data::RunLine& l : run.lines)
            if (l.input.card.PKAYNO == row.integer("PKAYNO") && l.input.card.BKOD == row.integer("BKOD")) return false;
        return true;
    });
}

std::unique_ptr<reports::Report> sheetOf(const reports::StoredMonth& month, bool detailed) {
    if (detailed) return std::make_unique<reports::DetailedSheet>(month, reports::DetailedMode::Month);
    return std::make_unique<reports::CollectiveSheet>(month);
}

// The page layout of a sheet, for the print dialog shown before the sheet exists.
reports::PageSetup sheetSetup(bool detailed) { return sheetOf(reports::StoredMonth{}, detailed)->pageSetup(); }

}  // namespace

void TFRMMBOR::TOPLUYAZ() { printSheet(false); }

void TFRMMBOR::DETAYYAZ() { printSheet(true); }

// Order: printer, then store, then the month source. Cancelling or ending at either of the first
// two steps prints nothing.
void TFRMMBOR::printSheet(bool detailed) {
    // The printer first: cancelling the print dialog leaves the stored month as it was.
    if (!printer_->choose(sheetSetup(detailed), this)) return;
    const StoreResult stored = store();
    if (stored == StoreResult::Ended) return;
    try {
        std::unique_ptr<reports::StoredMonth> month;
        {
            BusyCursor busy;
            // What was stored prints from the stored rows; otherwise the computed lines print.
            month = stored == StoreResult::Stored ? storedMonthOf(session(), run_)
                                                  : std::make_unique<reports::StoredMonth>(monthOfRun(session(), run_));
        }
        const std::unique_ptr<reports::Report> sheet = sheetOf(*month, detailed);
        // The printer chosen above is used; a preview is shown when the institution's ONIZ is "E".
        printer_->print(*sheet, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

// Prints what is already stored, without calling store().
void TFRMMBOR::KAYITLIYAZ(bool detailed) {
    printStoredMonth(QStringLiteral("Bordro yazdırılamadı."),
                     [detailed](const reports::StoredMonth& month) { return sheetOf(month, detailed); });
}

// Payslips come only from the stored month, never from the computed lines.
void TFRMMBOR::FISYAZ() {
    printStoredMonth(QStringLiteral("Maaş fişleri yazdırılamadı."),
                     [](const reports::StoredMonth& month) { return std::make_unique<reports::Payslips>(month); });
}

// In "Tümü", BKOD is 0. When openWindow returns false, the officer is told that the window is not
// available yet.
void TFRMMBOR::ICMALYAZ() {
    // The summary window in its monthly mode, on the window's unit; in "Tek Kişi" of the person.
    QVariantMap args{{"MODE", 1}, {"BKOD", currentUnit()}};
    if (singlePerson_) {
        if (const data::RunLine* line = currentLine()) args.insert("PKAYNO", line->input.card.PKAYNO);
    }
    WindowContext c = context_;
    c.parent = this;
    if (!openWindow(c, {QStringLiteral("TFRMMICMAL"), args, {}})) asker_.inform(this, kNotYetAvailable);
}

// Unlike printSheet, the printer is asked for only once the report exists. The failure text is
// used for errors other than DataError.
void TFRMMBOR::printStoredMonth(const QString& failure,
                                const std::function<std::unique_ptr<reports::Report>(const reports::StoredMonth&)>& make) {
    // The stored month of the scope (in "Tek Kişi" only the listed person); nothing stored, nothing printed.
    try {
        std::unique_ptr<reports::StoredMonth> month = storedMonthOf(session(), run_);
        if (singlePerson_) keepListed(*month, run_);
        if (month->persons.empty()) {
            asker_.inform(this, QStringLiteral("DİKKAT! Bu ay için kaydedilmiş bordro yok; önce bordroyu yazdırınız."));
            return;
        }
        const std::unique_ptr<reports::Report> report = make(*month);
        reports::chooseAndPrint(*printer_, *report, context_.run.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        asker_.error(this, failure, QString::fromUtf8(e.what()));
    }
}

// Inside an MDI sub-window, the frame is closed; otherwise the widget closes itself.
void TFRMMBOR::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

}  // namespace bordro::app
