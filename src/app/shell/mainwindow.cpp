/*
 * Builds and drives the main window: a left accordion of buttons built from kDispatch, status
 * labels, and a workspace of child windows. The constructor builds the window, warns when another
 * copy runs and opens the database (IBASEAC); a failed open is only recorded. startUp() completes
 * the start in a fixed order (location dialog if needed, export folders, version check,
 * institution, login, rights, logo), and the window-opening slots do nothing until it succeeds.
 * windowContext() hands the gathered run_ state, one shared session and the audit and rights
 * callbacks to every child window. Closing writes the shutdown settings and deletes the child
 * windows before the connections close; a system shut-down request ends open dialogs one by one on
 * a timer, or exits at once after a deadline.
 */
#include "app/shell/mainwindow.h"

#include "app/audit/auditviewer.h"
#include "app/payroll/tfrmmbor.h"
#include "app/repair/repairwindow.h"
#include "app/shell/asker.h"
#include "app/shell/buttonpanel.h"
#include "app/shell/singlecopy.h"
#include "app/shell/systemdialog.h"
#include "app/shell/windows.h"
#include "app/shell/workingyeardialog.h"
#include "app/users/logindialog.h"
#include "app/users/usersadmin.h"
#include "core/period.h"
#include "data/accounting.h"
#include "data/dataerror.h"
#include "data/firebirdenv.h"
#include "data/upgrade.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bordro::app {
namespace {

// The tooltip of every disabled panel button.
const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");
const QString kExitQuestion = QStringLiteral("Programdan çıkmak istiyor musunuz?");

// dateLabel takes the core library's Date, so the QDate is rebuilt field by field as a
// year_month_day.
Date toDate(const QDate& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())},
                                       std::chrono::day{unsigned(d.day())}};
}

// The core function maps a month number to one character; it is wrapped as a one-character string
// for run_ and the upgrade context.
QString halfYearOf(const QDate& d) { return QString(QChar(bordro::halfYearOf(d.month()))); }

// The buttons of the panel, group by group, as the payroll officer knows them. `window` names the
// window a button opens; those built by later versions of the program are shown disabled.
enum class Action { Later, SubPanel, SubPanelItem, Users, Audit, Repair, Backup, Restore, MonthlyPayroll };
// Rows of one group must be consecutive: buildPanel starts a new group whenever the title differs
// from the previous row's, so a title repeated later would make a second group with the same name.
// A SubPanelItem row must come after a SubPanel row of the same group, because it goes into the
// most recent sub-panel.
struct Dispatch {
    const char* group;
    const char* caption;
    Action action;
    const char* window;
};

// Row order is the panel's order. A Later row without a window (Yolluklar) always stays disabled,
// and the three special payroll rows share TFRMEKBORD, told apart by kWindowModes.
const Dispatch kDispatch[] = {
    {"PERSONEL İŞLEMLERİ", "Personel Bilgileri", Action::Later, "TFRMPER"},
    {"PERSONEL İŞLEMLERİ", "Maaş Arşiv Bilgileri", Action::Later, "TFRMARSIV"},
    {"PERSONEL İŞLEMLERİ", "Personel Detay Listesi", Action::Later, "TFRMPERDET"},
    {"PERSONEL İŞLEMLERİ", "Sicil Bilgileri", Action::Later, "TFRMSICIL"},
    {"PERSONEL İŞLEMLERİ", "Vekalet Bilgileri", Action::Later, "TFRMVEKPER"},
    {"PERSONEL İŞLEMLERİ", "İzin Bilgileri", Action::Later, "TFRMIZIN"},
    {"BORDRO İŞLEMLERİ", "Memur Bordrosu", Action::MonthlyPayroll, "TFRMMBOR"},
    {"BORDRO İŞLEMLERİ", "Fark Bordrosu", Action::Later, "TFRMMFARK"},
    {"BORDRO İŞLEMLERİ", "Listeler", Action::Later, "TFRMLISTE"},
    {"BORDRO İŞLEMLERİ", "Enflasyon Farkı Bordrosu", Action::Later, "TFRMMFARK1"},
    {"BORDRO İŞLEMLERİ", "Encümen-Meclis Bordrosu", Action::Later, "TFRMEKBORD"},
    {"BORDRO İŞLEMLERİ", "Başkan Vekalet Bordrosu", Action::Later, "TFRMEKBORD"},
    {"BORDRO İŞLEMLERİ", "Memur Vekalet Bordrosu", Action::Later, "TFRMEKBORD"},
    {"BORDRO İŞLEMLERİ", "Dosya Oluşturma", Action::SubPanel, nullptr},
    {"BORDRO İŞLEMLERİ", "Emekli Kesenek Dosyası", Action::SubPanelItem, "TFRMEKLIST"},
    {"BORDRO İŞLEMLERİ", "Banka Maaş Dosyası", Action::SubPanelItem, "TFRMBNLIST"},
    {"EK İŞLEMLER", "A.G.İndirim Bordrosu", Action::Later, "TFRMASGIND"},
    {"EK İŞLEMLER", "Yolluklar", Action::Later, nullptr},
    {"EK İŞLEMLER", "Emekli Kesenekleri", Action::SubPanel, nullptr},
    {"EK İŞLEMLER", "Yıllık İcmal Bordrosu", Action::SubPanelItem, "TFRMEMKES"},
    {"EK İŞLEMLER", "Aylık İcmal ve İhbar Fişi", Action::SubPanelItem, "TFRMEKIHR"},
    {"TANIMLAR", "Genel Tanımlar", Action::Later, "TFRMGENTAN"},
    {"TANIMLAR", "Birim Tanımları", Action::Later, "TFRMKURTAN"},
    {"TANIMLAR", "Gösterge Tanımları", Action::Later, "TFRMGOSTAN"},
    {"TANIMLAR", "Sendika Tanımları", Action::Later, "TFRMSEN"},
    {"TANIMLAR", "Ünvan-Kesinti Gelir-Tanımları", Action::Later, "TFRMBIRKES"},
    {"TANIMLAR", "Kanuni Oranlar", Action::Later, "TFRMKANTAN"},
    {"TANIMLAR", "Vergi Oranları", Action::Later, "TFRMVERTAN"},
    {"TANIMLAR", "Kullanıcı Tanımları", Action::Users, "TFRMUSERSTAN"},
    {"TANIMLAR", "İşlem İzleme", Action::Audit, "TFRMIZLEM"},
    {"TANIMLAR", "Dosya Kontrol", Action::Repair, "TFRMKONT"},
    {"TANIMLAR", "Yedekle", Action::Backup, nullptr},
    {"TANIMLAR", "Geri Yükle", Action::Restore, nullptr},
    {"TANIMLAR", "BES Firmalar", Action::Later, "TFRMBESFIRMA"},
};

// Buttons that open their window in a mode of its own (the argument MODE): the special payrolls'
// window serves three buttons.
const std::pair<const char*, int> kWindowModes[] = {
    {"Başkan Vekalet Bordrosu", 1},
    {"Encümen-Meclis Bordrosu", 2},
    {"Memur Vekalet Bordrosu", 3},
};

// The arguments a button opens its window with: MODE for the buttons of kWindowModes, else none.
QVariantMap windowArgumentsOf(const char* caption) {
    // Compared by C-string contents, since the caption is the table's own pointer. A caption not
    // in the list opens with an empty map.
    for (const auto& [button, mode] : kWindowModes)
        if (std::strcmp(button, caption) == 0) return {{QStringLiteral("MODE"), mode}};
    return {};
}

}  // namespace

// Joins the program version, build letters and build number, e.g. "Ver:X.Y  Z" for the constants
// X, Y and Z.
QString splashVersionText() {
    return QStringLiteral("Ver:%1.%2  %3").arg(kProgramVersion, kBuildLetters, kBuildNumber);
}

// The accounting link gets its own connection name, the main one followed by "-muhasebe", so it
// does not reuse the payroll database's connection.
TFRMMENU::TFRMMENU(const ShellOptions& options, QWidget* parent)
    : QMainWindow(parent),
      options_(options),
      asker_(options.asker),
      settings_(options.settings),
      database_(options.connectionName),
      accounting_(std::make_shared<data::AccountingLink>(options.connectionName + QStringLiteral("-muhasebe"))) {
    // asker_ and settings_ are used without checks everywhere below.
    Q_ASSERT(asker_ && settings_);
    // The settings loads below get this folder; when no folder is given, it is the executable's
    // folder.
    if (options_.programFolder.isEmpty()) options_.programFolder = QCoreApplication::applicationDirPath();
    setObjectName("TFRMMENU");
    buildWindow();

    singleCopy_ = std::make_unique<SingleCopyLock>(options_.singleCopyLockPath);
    // A second copy is only reported: construction goes on and the database is opened anyway, and
    // secondCopyWarned_ records that the message was shown.
    if (singleCopy_->anotherCopyRuns()) {
        secondCopyWarned_ = true;
        asker_->inform(this, secondCopyMessage());
    }
    // IBASEAC catches its own DataError, so the constructor always finishes; startUp() then
    // handles a failed connection.
    IBASEAC();
}

TFRMMENU::~TFRMMENU() {
    // The child windows use the connection: they go before it does.
    qDeleteAll(workspace_->subWindowList());
}

void TFRMMENU::buildWindow() {
    setWindowTitle(QStringLiteral("TEVRA YAZILIM MEMUR BORDROSU"));

    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The left panel: logo strip, button groups (scrolling when the screen is short), status area.
    auto* left = new QWidget(central);
    left->setObjectName("PANELSOL");
    // The fixed 180 px is the width the panel buttons take and wrap their captions to.
    left->setFixedWidth(180);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    logo_ = new QLabel(left);
    logo_->setObjectName("LOGO");
    logo_->setFixedHeight(70);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setText(QStringLiteral("TEVRA"));
    logo_->setStyleSheet("background: #12407a; color: white; font-weight: bold;");
    leftLayout->addWidget(logo_);
    panel_ = new ButtonPanel(left);
    auto* scroll = new QScrollArea(left);
    scroll->setWidget(panel_);
    scroll->setWidgetResizable(true);
    // With no horizontal scroll bar, the buttons must fit the width, which PanelButton's wrapping
    // does.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    leftLayout->addWidget(scroll, 1);
    // buildPanel fills panel_, so it must run after panel_ is created.
    buildPanel();

    auto* status = new QWidget(left);
    status->setObjectName("DURUM");
    auto* statusLayout = new QVBoxLayout(status);
    statusLayout->setContentsMargins(2, 4, 2, 2);
    statusLayout->setSpacing(1);
    auto label = [&](const QString& name, const QString& text = {}) {
        auto* l = new QLabel(text, status);
        l->setObjectName(name);
        statusLayout->addWidget(l);
        return l;
    };
    date_ = label("LTARIH");
    auto* yearRow = new QHBoxLayout;
    auto* yearCaption = new QLabel(QStringLiteral("Çalışma Yılı :"), status);
    year_ = new QLabel(status);
    year_->setObjectName("LYIL");
    yearRow->addWidget(yearCaption);
    yearRow->addWidget(year_, 1);
    statusLayout->addLayout(yearRow);
    auto* userRow = new QHBoxLayout;
    auto* userCaption = new QLabel(QStringLiteral("USR :"), status);
    user_ = new QLabel(status);
    user_->setObjectName("LUSR");
    userRow->addWidget(userCaption);
    userRow->addWidget(user_, 1);
    statusLayout->addLayout(userRow);
    userDescription_ = label("LUSRACIK");
    auto* versionRow = new QHBoxLayout;
    auto* versionCaption = new QLabel(QStringLiteral("Ver : "), status);
    version_ = new QLabel(QString::fromLatin1(kProgramVersion), status);
    version_->setObjectName("LVER");
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(version_, 1);
    statusLayout->addLayout(versionRow);
    clock_ = label("LSAAT");
    QFont clockFont = clock_->font();
    clockFont.setPointSize(clockFont.pointSize() + 4);
    clockFont.setBold(true);
    clock_->setFont(clockFont);
    leftLayout->addWidget(status);
    outer->addWidget(left);

    // The right side: institution name and title above the workspace.
    auto* right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    institution_ = new QLabel(right);
    institution_->setObjectName("LKUR");
    institution_->setAlignment(Qt::AlignCenter);
    QFont big = institution_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    institution_->setFont(big);
    title_ = new QLabel(QStringLiteral("MEMUR MAAŞ BORDROLARI"), right);
    title_->setObjectName("LBASLIK");
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    title_->setFont(titleFont);
    rightLayout->addWidget(institution_);
    rightLayout->addWidget(title_);
    workspace_ = new QMdiArea(right);
    workspace_->setObjectName("WORKSPACE");
    QLinearGradient background(0, 0, 0, 800);
    background.setColorAt(0, QColor(225, 234, 245));
    background.setColorAt(1, QColor(160, 185, 215));
    workspace_->setBackground(background);
    rightLayout->addWidget(workspace_, 1);
    outer->addWidget(right, 1);
    setCentralWidget(central);

    auto* workingYear = new QAction(QStringLiteral("ÇalışmaYılı"), this);
    auto* changeUnit = new QAction(QStringLiteral("Birim Değiştirme"), this);  // no action
    connect(workingYear, &QAction::triggered, this, &TFRMMENU::openWorkingYear);
    central->addAction(workingYear);
    central->addAction(changeUnit);
    // A right click on the central widget shows the two actions as a menu.
    central->setContextMenuPolicy(Qt::ActionsContextMenu);

    clockTimer_ = new QTimer(this);
    // The timer ticks once a minute; startUp() calls tickClock() before starting it so the clock
    // is not blank for the first minute. With HH:mm shown, the label can trail the real time by up
    // to a minute.
    clockTimer_->setInterval(60000);
    connect(clockTimer_, &QTimer::timeout, this, &TFRMMENU::tickClock);

    // 1294 × 733 when the screen has room; usable down to 1280 × 800 screens.
    setMinimumSize(960, 600);
    QSize size(1294, 733);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
    resize(size);
}

void TFRMMENU::buildPanel() {
    QString currentGroupTitle;
    ButtonGroup* group = nullptr;
    QWidget* subPanel = nullptr;
    for (const Dispatch& d : kDispatch) {
        const QString groupTitle = QString::fromUtf8(d.group);
        if (groupTitle != currentGroupTitle) {
            group = panel_->addGroup(groupTitle);
            currentGroupTitle = groupTitle;
            subPanel = nullptr;
        }
        const QString caption = QString::fromUtf8(d.caption);
        // SubPanelItem rows go into the sub-panel set by the latest SubPanel row; it is reset to
        // null at each new group.
        QPushButton* button = d.action == Action::SubPanelItem ? group->addSubPanelButton(subPanel, caption)
                                                               : group->addButton(caption);
        switch (d.action) {
        case Action::Later:
        case Action::SubPanelItem:
            // A window in the table of windows opens by its name; the others are not built yet.
            if (d.window && windowAvailable(QString::fromUtf8(d.window))) {
                const QString name = QString::fromUtf8(d.window);
                const QVariantMap arguments = windowArgumentsOf(d.caption);
                connect(button, &QPushButton::clicked, this,
                        [this, name, arguments] { openNamedWindow(name, arguments); });
            } else {
                button->setEnabled(false);
                button->setToolTip(kNotYetAvailable);
            }
            break;
        case Action::SubPanel: subPanel = group->addSubPanel(button); break;
        case Action::Users: connect(button, &QPushButton::clicked, this, &TFRMMENU::openUsers); break;
        case Action::Audit: connect(button, &QPushButton::clicked, this, &TFRMMENU::openAudit); break;
        case Action::Repair: connect(button, &QPushButton::clicked, this, &TFRMMENU::openRepair); break;
        case Action::Backup: connect(button, &QPushButton::clicked, this, &TFRMMENU::backUpDatabase); break;
        case Action::Restore: connect(button, &QPushButton::clicked, this, &TFRMMENU::restoreDatabase); break;
        case Action::MonthlyPayroll:
            connect(button, &QPushButton::clicked, this, &TFRMMENU::openMonthlyPayroll);
            break;
        }
    }
    // RAPORLAR is created but hidden, so it takes no room in the panel.
    ButtonGroup* reports = panel_->addGroup(QStringLiteral("RAPORLAR"));
    reports->setVisible(false);
    ButtonGroup* exitGroup = panel_->addGroup(QStringLiteral("ÇIKIŞ"));
    // ÇIKIŞ has no buttons: a click on its header asks the panel to expand it, and the resulting
    // groupExpanded signal is treated as the exit request.
    connect(panel_, &ButtonPanel::groupExpanded, this, [this, exitGroup](ButtonGroup* expanded) {
        if (expanded != exitGroup) return;
        if (asker_->confirm(this, kExitQuestion)) close();
        else exitGroup->setExpanded(false);  // asked again on the next click
    });
}

// findChildren searches recursively, so sub-panel buttons are found too. The first button whose
// object name (its caption) matches is returned, or null when none does.
QPushButton* TFRMMENU::panelButton(const QString& caption) const {
    for (QPushButton* b : panel_->findChildren<QPushButton*>())
        if (b->objectName() == caption) return b;
    return nullptr;
}

// Each call reloads the settings, shows the stored USR and writes the start-up values before
// trying the connection. Resetting session_ makes the next windowContext() build a new session on
// the new connection. The year label is set only when the open succeeds.
void TFRMMENU::IBASEAC() {
    userSettings_ = settings_->load(options_.today, options_.programFolder);
    user_->setText(userSettings_.USR);
    settings_->saveStartupValues(userSettings_);
    connectionFailed_ = false;
    session_.reset();
    try {
        database_.open(data::databaseName(userSettings_.SRV, userSettings_.YOL),
                       data::installationPassword(settings_));
        year_->setText(userSettings_.YIL);
    } catch (const data::DataError&) {
        connectionFailed_ = true;  // the location dialog follows; the error itself is not shown
    }
}

// Only the export folders EMKYOL and BANYOL are taken from the freshly loaded settings; everything
// else in userSettings_ stays as it is.
void TFRMMENU::REGKAYIT() {
    const data::UserSettings s = settings_->load(options_.today, options_.programFolder);
    userSettings_.EMKYOL = s.EMKYOL;
    userSettings_.BANYOL = s.BANYOL;
    settings_->saveExportFolders(s);
}

// The version check gets the working year and the current half year; its messages are shown as
// plain information. A DataError is shown and gives false; otherwise the report decides whether
// the start goes on.
bool TFRMMENU::VERKONT() {
    const data::UpgradeContext context{userSettings_.YIL, halfYearOf(options_.today)};
    data::UpgradeReport report;
    try {
        report = data::VERKONT(db(), context, [this](const QString& message) { asker_->inform(this, message); });
    } catch (const data::DataError& e) {
        asker_->error(this, e.message(), e.detail());
        return false;
    }
    return report.mayContinue();
}

bool TFRMMENU::startUp() {
    // A second call repeats nothing and returns whether the first one succeeded. After a terminate
    // or shut-down request it returns false unless the start had already finished.
    if (started_ || terminateRequested_ || shutdownRequested_) return started_;
    if (connectionFailed_) {
        TFRMSYSTEM dialog(*settings_, database_, *asker_, this);
        // Cancelling the location dialog, or closing it without saving, ends the program. After a
        // save the settings are reloaded so that the year and the later steps use the new values.
        if (dialog.exec() != QDialog::Accepted || !dialog.saved()) {
            terminateRequested_ = true;
            close();
            return false;
        }
        connectionFailed_ = false;
        userSettings_ = settings_->load(options_.today, options_.programFolder);
        year_->setText(userSettings_.YIL);
    }
    panel_->collapseAll();
    REGKAYIT();
    if (!VERKONT()) {
        terminateRequested_ = true;
        close();
        return false;
    }
    tickClock();
    clockTimer_->start();

    run_.month = options_.today.month();
    run_.halfYear = halfYearOf(options_.today);
    date_->setText(QString::fromStdString(dateLabel(toDate(options_.today))));
    try {
        TANIMOKU();
    } catch (const data::DataError& e) {
        asker_->error(this, e.message(), e.detail());
        terminateRequested_ = true;
        close();
        return false;
    }
    if (!login()) {
        terminateRequested_ = true;
        close();
        return false;
    }
    RIGHTSAKTAR();
    showStatus();
    bool yearOk = false;
    // A working year that is not a number skips the promotion window entirely.
    const int workingYear = run_.workingYear.toInt(&yearOk);
    try {
        if (yearOk) run_.promotion = promotionWindow(run_.month, workingYear);
    } catch (const std::exception&) {
        run_.promotion.reset();  // a working year that is not a year has no promotion window
    }
    loadLogo();
    // The flag starts as "E" and is then overwritten by each HAKBUL call.
    run_.rightsFlagK = QStringLiteral("E");
    started_ = true;
    // A shut-down request that came while a start-up dialog was open ended that dialog; the
    // program ends instead of going on.
    return !shutdownRequested_;
}

// A DataError is not caught here: startUp() ends the program on it, and the window-result handler
// shows it and goes on.
void TFRMMENU::TANIMOKU() {
    run_.institution = data::readInstitution(db());
    run_.workingYear = run_.institution.CYIL;
    year_->setText(run_.workingYear);
    applyWindowState();
}

void TFRMMENU::applyWindowState() {
    // Any BFORM other than "1" or "2" leaves the window state as it was.
    if (userSettings_.BFORM == QLatin1String("1")) setWindowState(Qt::WindowMaximized);
    else if (userSettings_.BFORM == QLatin1String("2")) setWindowState(Qt::WindowNoState);
}

bool TFRMMENU::login() {
    // Without logins the user is number 1 with no name, and showStatus() then puts that empty name
    // into the USR label.
    if (!run_.institution.loginRequired()) {
        run_.userNo = 1;
        run_.userName.clear();
        run_.userDescription.clear();
        return true;
    }
    // The dialog is prefilled with the label's text, which at this point is the USR loaded from
    // the settings.
    TFRMPSSWD dialog(windowContext(), user_->text(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    run_.userNo = dialog.user().HNO;
    run_.userName = dialog.typedName();
    run_.userDescription = dialog.user().ACIK;
    return true;
}

void TFRMMENU::RIGHTSAKTAR() {
    try {
        // Rights that cannot be loaded are reported, but the start goes on.
        run_.rights.load(db(), run_.userNo);
    } catch (const data::DataError& e) {
        asker_->error(this, e.message(), e.detail());
    }
}

// The rights object fills g and k. k is kept in run_ so that the next windowContext() passes it to
// later windows.
void TFRMMENU::HAKBUL(const QString& code, QString& g, QString& k) {
    run_.rights.HAKBUL(code, g, k);
    run_.rightsFlagK = k;
}

void TFRMMENU::showStatus() {
    user_->setText(run_.userName);
    userDescription_->setText(run_.userDescription);
    refreshInstitutionLabels();
}

void TFRMMENU::refreshInstitutionLabels() {
    institution_->setText(run_.institution.KURUM);
    year_->setText(run_.workingYear);
}

void TFRMMENU::loadLogo() {
    if (run_.institution.LOGO.isEmpty()) return;
    QPixmap picture;
    if (!picture.loadFromData(run_.institution.LOGO)) return;  // an unreadable logo is left out
    // Before the first layout the label can be 0 wide, so 176 px is used instead; the height is
    // the label's fixed 70, and the aspect ratio is kept.
    logo_->setPixmap(picture.scaled(logo_->width() > 0 ? logo_->width() : 176, logo_->height(), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
}

void TFRMMENU::tickClock() { clock_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm"))); }

void TFRMMENU::IZLKAYIT(const data::AuditEntry& entry) {
    // The entry is recorded under the user and description shown in the labels, stamped with the
    // current time, and only when the institution has auditing on.
    if (!run_.institution.auditOn()) return;
    try {
        data::insertAuditRow(db(), {user_->text(), userDescription_->text()}, entry, QDateTime::currentDateTime());
    } catch (const data::DataError&) {
        // Only the failed insert is undone; the caller's own changes stay in its transaction.
        asker_->inform(this, QStringLiteral("IZLKAY HATA"));
    }
}

void TFRMMENU::openWorkingYear() {
    if (!started_) return;
    TFRMCALYIL dialog(run_.workingYear, run_.halfYear, *asker_, this);
    if (dialog.exec() != QDialog::Accepted) return;  // Esc or the window frame: nothing changes
    // The half year is kept only in run_; only the year is stored in the database.
    run_.halfYear = dialog.halfYear();
    try {
        data::saveWorkingYear(db(), dialog.year());
        const data::Institution stored = data::readInstitution(db());
        // The stored year is compared with the old one before run_.workingYear is overwritten, so
        // the accounting target is dropped only when the year really changed.
        if (run_.workingYear != stored.CYIL) forgetAccountingTarget();  // one accounting file per year
        run_.workingYear = stored.CYIL;
        run_.institution.CYIL = stored.CYIL;
        run_.institution.KURUM = stored.KURUM;
    } catch (const data::DataError& e) {
        asker_->error(this, e.message(), e.detail());
    }
    // This runs after an error too, and then shows the values as they were before.
    refreshInstitutionLabels();
}

void TFRMMENU::openUsers() {
    // With logins on, only the built-in user administers users and rights: anyone else could
    // otherwise give himself any right or take over the built-in user's password.
    if (run_.institution.loginRequired() && run_.userName != data::kBuiltInUserName) {
        asker_->inform(this, QStringLiteral("DİKKAT! Kullanıcı tanımlarını yalnızca TEVRA kullanıcısı yapabilir."));
        return;
    }
    TFRMUSERSTAN window(windowContext(), this);
    window.exec();
}

void TFRMMENU::openAudit() {
    TFRMIZLEM window(windowContext(), this);
    window.exec();
}

void TFRMMENU::openRepair() {
    TFRMKONT window(windowContext(), this);
    window.exec();
}

// The session is created on first need and shared by every window until IBASEAC or closing resets
// it. The audit and rights callbacks capture this, so they call back into this window.
WindowContext TFRMMENU::windowContext() {
    WindowContext context;
    if (!session_) session_ = std::make_shared<data::Session>(db());
    context.session = session_;
    context.accounting = accounting_;
    context.asker = asker_;
    context.settings = settings_;
    context.run = run_;
    context.today = options_.today;
    context.user = {user_->text(), userDescription_->text()};
    context.parent = this;
    context.workspace = workspace_;
    context.audit = [this](const data::AuditEntry& entry) { IZLKAYIT(entry); };
    context.rightOf = [this](const QString& code, QString& g, QString& k) { HAKBUL(code, g, k); };
    return context;
}

// Gives false before the start has finished; otherwise whatever openWindow returns.
bool TFRMMENU::openNamedWindow(const QString& name, const QVariantMap& arguments) {
    if (!started_) return false;
    // A window that changed the institution settings (TFRMGENTAN) asks for them to be read again.
    auto afterwards = [this](const QVariantMap& result) {
        // Only a result with TANIMOKU set to true triggers the reload; any other result is
        // ignored.
        if (!result.value(QStringLiteral("TANIMOKU")).toBool()) return;
        forgetAccountingTarget();  // the accounting location may have changed with the settings
        try {
            TANIMOKU();
        } catch (const data::DataError& e) {
            asker_->error(this, e.message(), e.detail());
        }
        refreshInstitutionLabels();
        // Like REGKAYIT, only the export folders are copied from the stored settings before the
        // shutdown values are written.
        const data::UserSettings stored = settings_->load(options_.today, options_.programFolder);
        userSettings_.EMKYOL = stored.EMKYOL;
        userSettings_.BANYOL = stored.BANYOL;
        settings_->saveShutdownValues(userSettings_);  // NVIYOL with the others
    };
    return openWindow(windowContext(), WindowRequest{name, arguments, afterwards});
}

// The first TFRMMBOR found among the workspace's subwindows, or null when none is open.
TFRMMBOR* TFRMMENU::monthlyPayroll() const {
    for (QMdiSubWindow* sub : workspace_->subWindowList())
        if (auto* window = qobject_cast<TFRMMBOR*>(sub->widget())) return window;
    return nullptr;
}

void TFRMMENU::openMonthlyPayroll() {
    // Through the table of windows: one copy in the workspace, created on first use and brought
    // forward afterwards.
    openNamedWindow(QStringLiteral("TFRMMBOR"));
}

void TFRMMENU::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Both labels span the window minus 200 px, e.g. 1294 − 200 = 1094; qMax keeps the width from
    // going below zero.
    const int width = qMax(0, this->width() - 200);
    institution_->setFixedWidth(width);
    title_->setFixedWidth(width);
}

void TFRMMENU::closeEvent(QCloseEvent* event) {
    if (closed_) {  // closed already (for example by a shut-down request during the start-up)
        event->accept();
        return;
    }
    closed_ = true;
    // The same order as the destructor: settings first, then the child windows, which still use
    // the session and connection, and only then the session and the connections.
    writeShutdownSettings();
    clockTimer_->stop();
    qDeleteAll(workspace_->subWindowList());
    session_.reset();
    accounting_->disconnect();
    database_.close();
    event->accept();
}

void TFRMMENU::writeShutdownSettings() {
    // The window state, the identity-query folder and the last login name.
    if (isMaximized()) userSettings_.BFORM = QStringLiteral("1");
    else if (!isMinimized()) userSettings_.BFORM = QStringLiteral("2");
    userSettings_.USR = user_->text();
    settings_->saveShutdownValues(userSettings_);
}

// Drops both the open accounting connection and its target, so nothing stays attached to the old
// location.
void TFRMMENU::forgetAccountingTarget() {
    accounting_->disconnect();
    accounting_->setTarget({});
}

void TFRMMENU::shutDownOnRequest() {
    // Later requests are ignored. The deadline starts with the first request, and the first step
    // runs at once instead of waiting 20 ms for the timer.
    if (shutdownRequested_) return;
    shutdownRequested_ = true;
    shutdownDeadline_ = QDeadlineTimer(kShutdownGraceMs);
    // Dialogs end one at a time: each one's exec() returns only when the event loop is back in
    // it, and the code after it may open another one, so the timer looks again until none is left.
    shutdownTimer_ = new QTimer(this);
    shutdownTimer_->setInterval(20);
    connect(shutdownTimer_, &QTimer::timeout, this, &TFRMMENU::continueShutdown);
    shutdownTimer_->start();
    continueShutdown();
}

void TFRMMENU::continueShutdown() {
    // Popups such as open menus are closed first, one per tick, before any dialog is ended.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Once the deadline has passed, a dialog that is still open ends the process instead of
        // waiting any longer.
        if (shutdownDeadline_.hasExpired()) stopAtOnce();
        // done() rather than reject(): some dialogs refuse Esc and their window frame.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
        else modal->close();
        return;
    }
    // A dialog just ended still has its event loop, and the code that opened it, on the stack
    // until control returns there; closing now would delete windows that code still uses. Close
    // once only the program's own event loop runs (none during the start-up).
    if (QThread::currentThread()->loopLevel() > 1) {
        if (shutdownDeadline_.hasExpired()) stopAtOnce();
        return;
    }
    shutdownTimer_->stop();
    close();
    // The signal follows close(), so whoever receives it sees the window already closed.
    emit closedOnRequest();
}

// Writes the settings only if closeEvent has not already done so, releases the session and
// connections, and shuts down the embedded engine. std::_Exit skips destructors and atexit
// handlers, and is not required to flush streams, so fflush(nullptr) writes out the buffered
// output first.
void TFRMMENU::stopAtOnce() {
    if (!closed_) {
        closed_ = true;
        writeShutdownSettings();
    }
    session_.reset();
    accounting_->disconnect();
    database_.close();
    data::shutdownEmbeddedEngine();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace bordro::app
