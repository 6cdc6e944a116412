#include "app/payroll/tfrmmbor.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/dataerror.h"
#include "data/payrollstore.h"
#include "data/sql.h"
#include "reports/collectivesheet.h"
#include "reports/preview.h"
#include "reports/storedmonth.h"

#include <QAction>
#include <QApplication>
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
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// The busy cursor for the length of a computation or a store.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The store step's questions and messages, shown through the window's Asker.
class AskerStoreDialog final : public data::StoreDialog {
public:
    AskerStoreDialog(Asker& asker, QWidget* parent) : asker_(asker), parent_(parent) {}
    bool ask(const QString& question) override { return asker_.confirm(parent_, question); }
    void tell(const QString& message) override { asker_.inform(parent_, message); }

private:
    Asker& asker_;
    QWidget* parent_;
};

QString amountText(Currency c) { return QString::fromStdString(formatAmount(c)); }

// Title code whose special-service compensation the grid does not show (it is still in GELTOP).
constexpr int kNoSpecialServiceTitle = 15;

// The grid's columns: caption and the text of one computed person.
struct Column {
    const char* caption;
    std::function<QString(const data::RunLine&)> text;
    bool amount = true;
};

// Amounts of the monthly salary proper, empty for persons of salary kind 'D' ("Diğer").
std::function<QString(const data::RunLine&)> salaryPart(Currency payroll::PayrollResult::*field) {
    return [field](const data::RunLine& l) {
        return l.input.card.PERTUR == 'D' ? QString() : amountText(l.result.*field);
    };
}
std::function<QString(const data::RunLine&)> plain(Currency payroll::PayrollResult::*field) {
    return [field](const data::RunLine& l) { return amountText(l.result.*field); };
}

QString archiveValue(const data::RunCard& c, const char* column) {
    for (std::size_t i = 0; i < data::kArchiveCardColumns.size(); ++i)
        if (qstrcmp(data::kArchiveCardColumns[i], column) == 0) return c.archive[i].toString().trimmed();
    return {};
}

const std::vector<Column>& columns() {
    using R = payroll::PayrollResult;
    static const std::vector<Column> list = {
        {"Adı Soyadı", [](const data::RunLine& l) { return l.input.ADSOY; }, false},
        {"Birim", [](const data::RunLine& l) { return l.input.BIRIM; }, false},
        {"Görev Ünvanı", [](const data::RunLine& l) { return l.input.UNVAN; }, false},
        {"D/K",
         [](const data::RunLine& l) {
             return archiveValue(l.input, "DER") + "/" + archiveValue(l.input, "KAD");
         },
         false},
        {"Aylık Tutar", salaryPart(&R::AYTUT)},
        {"Taban Ay.", salaryPart(&R::TABAY)},
        {"Kıdem Ay.", salaryPart(&R::KIDAY)},
        {"Yan Ödeme", salaryPart(&R::YANOD)},
        {"Öz.Hiz.Taz.",
         [](const data::RunLine& l) {
             return l.input.UKOD == kNoSpecialServiceTitle ? QString() : amountText(l.result.OHTTUT);
         }},
        {"Ek Ödeme", plain(&R::EKODTUT)},
        {"Aile Yrd.", plain(&R::AILEYRD)},
        {"Çocuk Yrd.", plain(&R::TCOCYRD)},
        {"GELİR TOPLAMI", plain(&R::GELTOP)},
        {"Gelir Ver.", plain(&R::GELVERK)},
        {"Damga V.", plain(&R::DAMVERK)},
        {"Em.Kes.(M)", plain(&R::EMKESM)},
        {"KESİNTİ TOPLAMI", plain(&R::KESTOP)},
        {"NET MAAŞ", plain(&R::MAAS)},
    };
    return list;
}

// Buttons of the window whose windows come with later versions of the program.
const char* const kLaterDataButtons[] = {"Geçmiş Bord.", "Matrahlar", "Hızlı Giriş",
                                         "İzin Bilgileri", "İcra Bilgileri", "Kesintiler", "Kes.İcmali",
                                         "Terfiler", "Çocuk Listesi", "Hizmet Borçlanması"};
const char* const kLaterPayButtons[] = {"Fiş Yazdır", "Ödeme Emri", "Maaş İcmali", "Dosya Oluştur",
                                        "Maaş Listeleri"};

}  // namespace

TFRMMBOR::TFRMMBOR(QSqlDatabase db, Asker& asker, const MonthlyPayrollContext& context, QWidget* parent)
    : QWidget(parent), db_(db), asker_(asker), context_(context) {
    setObjectName("TFRMMBOR");
    setWindowTitle(kCaption);
    printer_ = [](const reports::Report& report, bool preview, QWidget* parent) {
        return reports::printWithDialog(report, preview, parent);
    };
    buildWindow();
    COMBODOLDUR();
    SORGULA();
}

TFRMMBOR::~TFRMMBOR() = default;

void TFRMMBOR::buildWindow() {
    auto* outer = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Birim Adı"), this), 0, 0);
    units_ = new QComboBox(this);
    units_->setObjectName("ComboBox1");
    units_->setMinimumWidth(260);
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
        value->setMinimumWidth(90);
        header->addWidget(new QLabel(rateCaptions[i], this), i % 2, 2 + (i / 2) * 2);
        header->addWidget(value, i % 2, 3 + (i / 2) * 2);
        rateLabels_ << qMakePair(rateCaptions[i], value);
    }
    auto* scope = new QGroupBox(this);
    auto* scopeLayout = new QHBoxLayout(scope);
    auto* all = new QRadioButton(QStringLiteral("Tümü"), scope);
    auto* one = new QRadioButton(QStringLiteral("Tek Kişi"), scope);
    all->setChecked(true);
    one->setEnabled(false);
    one->setToolTip(kNotYetAvailable);
    scopeLayout->addWidget(all);
    scopeLayout->addWidget(one);
    header->addWidget(scope, 0, 8, 2, 1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    header->addWidget(exit, 0, 9, 2, 1);
    connect(exit, &QPushButton::clicked, this, &TFRMMBOR::closeWindow);
    outer->addLayout(header);

    auto* pages = new QTabWidget(this);
    auto* dataPage = new QWidget(pages);
    auto* dataLayout = new QVBoxLayout(dataPage);
    grid_ = new QTableWidget(dataPage);
    grid_->setObjectName("DBGrid1");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->setColumnCount(int(columns().size()));
    QStringList captions;
    for (const Column& c : columns()) captions << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(captions);
    dataLayout->addWidget(grid_, 1);

    auto* dataButtons = new QHBoxLayout;
    auto* edit = new QPushButton(QStringLiteral("Düzenle"), dataPage);
    edit->setEnabled(false);
    edit->setToolTip(kNotYetAvailable);
    dataButtons->addWidget(edit);
    // "Bordro Hesapla" recomputes the list; the single-person view it then opens comes later.
    auto* compute = new QPushButton(QStringLiteral("Bordro Hesapla"), dataPage);
    compute->setToolTip(QStringLiteral("Listeyi yeniden hesaplar. Kişi bordrosu penceresi henüz kullanılamıyor."));
    connect(compute, &QPushButton::clicked, this, &TFRMMBOR::SORGULA);
    dataButtons->addWidget(compute);
    for (const char* caption : kLaterDataButtons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), dataPage);
        b->setEnabled(false);
        b->setToolTip(kNotYetAvailable);
        dataButtons->addWidget(b);
    }
    dataButtons->addStretch();
    dataLayout->addLayout(dataButtons);
    pages->addTab(dataPage, QStringLiteral("Bordro Bilgileri"));

    // "Maaşlar": the same list (it moves to the page shown) and the print buttons.
    auto* payPage = new QWidget(pages);
    auto* payLayout = new QVBoxLayout(payPage);
    auto* payButtons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Bordro Yazdır"), payPage);
    auto* printMenu = new QMenu(print);
    collective_ = printMenu->addAction(QStringLiteral("Toplu Yaz"));
    QAction* detailed = printMenu->addAction(QStringLiteral("Detay Yaz"));
    detailed->setEnabled(false);
    detailed->setToolTip(kNotYetAvailable);
    printMenu->setToolTipsVisible(true);
    print->setMenu(printMenu);
    connect(collective_, &QAction::triggered, this, &TFRMMBOR::TOPLUYAZ);
    payButtons->addWidget(print);
    for (const char* caption : kLaterPayButtons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), payPage);
        b->setEnabled(false);
        b->setToolTip(kNotYetAvailable);
        payButtons->addWidget(b);
    }
    payButtons->addStretch();
    payLayout->addLayout(payButtons);
    pages->addTab(payPage, QStringLiteral("Maaşlar"));
    connect(pages, &QTabWidget::currentChanged, this, [this, dataLayout, payLayout](int index) {
        if (index == 0) dataLayout->insertWidget(0, grid_, 1);
        else payLayout->insertWidget(0, grid_, 1);
        grid_->show();  // a widget given a new parent is hidden
    });
    outer->addWidget(pages, 1);

    connect(units_, &QComboBox::activated, this, [this](int) { SORGULA(); });
    resize(1100, 600);
}

void TFRMMBOR::COMBODOLDUR() {
    units_->clear();
    units_->addItem(QStringLiteral("Tümü"), 0);
    try {
        QSqlQuery q = data::execSql(
            db_, "SELECT BKOD,BIRIM FROM BIRIM WHERE TUR='M'  AND MTUR='N' AND AKTIF='A' ORDER BY BIRIM ");
        while (q.next()) units_->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    const int preselected = units_->findData(context_.institution.MBKOD);
    units_->setCurrentIndex(preselected > 0 ? preselected : 0);
}

int TFRMMBOR::currentUnit() const { return units_->currentData().toInt(); }

bool TFRMMBOR::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    SORGULA();
    return true;
}

QString TFRMMBOR::headerText(const QString& caption) const {
    if (caption == QStringLiteral(" Maaş Dönemi")) return period_->text();
    for (const auto& [c, label] : rateLabels_)
        if (c == caption) return label->text();
    return {};
}

void TFRMMBOR::SORGULA() {
    const data::RunPeriod period{context_.workingYear, context_.month};
    period_->setText(QStringLiteral("15 %1 %2")
                         .arg(QString::fromUtf8(std::string(monthName(period.month))), period.year));
    try {
        BusyCursor busy;
        run_ = data::computeMonth(db_, period, {currentUnit()});
    } catch (const data::DataError& e) {
        run_ = {};
        fillGrid();
        asker_.error(this, e.message(), e.detail());
        return;
    }
    const payroll::RateContext& r = run_.rates;
    const double values[] = {r.KATSAYI, r.Yod, r.TAK, r.EYMM.toDouble(), r.INDIRIM.toDouble(), r.KAK};
    for (int i = 0; i < rateLabels_.size(); ++i) rateLabels_[i].second->setText(QString::number(values[i], 'g', 12));
    fillGrid();
    if (r.ratesMissing)
        asker_.inform(this, QString::fromUtf8(std::string(payroll::RateContext::kRatesMissingWarning)));
}

void TFRMMBOR::fillGrid() {
    grid_->setRowCount(0);
    grid_->setRowCount(int(run_.lines.size()));
    const auto& cols = columns();
    for (int row = 0; row < int(run_.lines.size()); ++row) {
        const data::RunLine& line = run_.lines[std::size_t(row)];
        for (int col = 0; col < int(cols.size()); ++col) {
            auto* item = new QTableWidgetItem(cols[std::size_t(col)].text(line));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (cols[std::size_t(col)].amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(row, col, item);
        }
    }
    grid_->resizeColumnsToContents();
}

void TFRMMBOR::TOPLUYAZ() {
    // Every stored row is computed with the rates and cards of the moment of storing.
    SORGULA();
    AskerStoreDialog dialog(asker_, this);
    data::StoreRequest request;
    request.auditOn = context_.institution.auditOn();
    request.user = context_.user;
    request.today = context_.today;
    data::StoreOutcome outcome;
    try {
        BusyCursor busy;
        outcome = data::BORDROYAZ(db_, run_, dialog, request);
    } catch (const data::DataError& e) {
        // A refused person or a concurrent store: nothing of the month was stored.
        asker_.error(this, e.message(), e.detail());
        return;
    }
    if (outcome.verdict != data::StoreVerdict::Store) return;

    try {
        std::optional<int> unit;
        if (!run_.scope.all()) unit = run_.scope.unit;
        std::unique_ptr<reports::StoredMonth> month;
        {
            BusyCursor busy;
            month = std::make_unique<reports::StoredMonth>(
                reports::readStoredMonth(db_, context_.workingYear.toInt(), context_.month, unit));
        }
        const reports::CollectiveSheet sheet(*month);
        printer_(sheet, context_.institution.ONIZ == QLatin1String("E"), this);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    } catch (const std::exception& e) {
        asker_.error(this, QStringLiteral("Bordro yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

void TFRMMBOR::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

}  // namespace bordro::app
