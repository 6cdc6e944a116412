/*
 * Builds and runs the institution settings dialog. One settings row read at construction fills
 * four tabs of line edits, lists and check boxes, and collect copies them back into that row
 * before it is stored. The output folders and the rate service address go to the user settings
 * store, and the accounting database location goes to its own store, but only when it was changed.
 * The tabs stay locked until the change button is pressed. The next press of that button, or the
 * exit button, posts the row, stores the rest and closes. The window cannot be closed any other
 * way, and a newly loaded logo is posted at once.
 */
#include "app/definitions/settingswindow.h"

#include "app/definitions/common.h"
#include "app/shell/asker.h"
#include "data/accounting.h"
#include "data/dataerror.h"
#include "data/settings.h"
#include "rateservice/rateclient.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

using Items = QList<QPair<QString, QString>>;  // (stored value, text)
// Stored values paired with their display texts for the yes/no lists.
const Items kYesNo = {{"E", "Evet"}, {"H", "Hayır"}};

// The columns collect copies verbatim from their line edits. SKOD is left out because it is stored
// as a number, and the folder, service and accounting fields are left out because they go to other
// stores.
const char* const kTextColumns[] = {"KURUM", "CYIL", "MAIL", "MHOST", "SADI", "ISSN", "SBKOD", "KMUSNO", "KHESNO", "BMAIL", "TTBA", "TTSA"};

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// Stored VTSM values of the accounting layout list. Any stored value starting with '2' shows as
// the second item, and anything else shows as the first.
const Items kAccountingLayouts = {{"1", "Her yıl ayrı dosya (DFTX<yıl>.GDB)"}, {"2", "Tüm yıllar tek dosya (DEFTERIX.GDB)"}};

}  // namespace

TFRMGENTAN::TFRMGENTAN(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMGENTAN");
    setWindowTitle(QStringLiteral("GENEL TANIMLAR"));
    // The file dialog is reached through askLogoFile; LOGOYUKLE uses whatever path it returns.
    askLogoFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Kurum Logosu"), QString(), kLogoFilter);
    };
    // The row is read first, so every field below starts from it. A read failure is shown, and the
    // window still opens with whatever the row holds.
    try {
        row_ = data::readInstitutionSettings(*context.session);
    } catch (const data::DataError& e) {
        context.asker->error(this, e.message(), e.detail());
    }

    // Registers each line edit under its column in fields_, which collect and storeFolders read
    // back by name. A width of 0 leaves the length unlimited.
    auto text = [this](QWidget* parent, const QString& name, int width, const QString& value) {
        auto* edit = new QLineEdit(value, parent);
        edit->setObjectName(name);
        if (width > 0) edit->setMaxLength(width);
        fields_.insert(name, edit);
        return edit;
    };
    // Stores each value as item data and its text as the label. A NULL stored value leaves no
    // selection, and so does a value that is not among the items, because findData returns -1. The
    // stored value is trimmed first, so a padded value still matches.
    auto choice = [this](QWidget* parent, const QString& name, const Items& items, const QVariant& stored) {
        auto* list = new QComboBox(parent);
        list->setObjectName(name);
        for (const auto& [value, label] : items) list->addItem(label, value);
        list->setCurrentIndex(stored.isNull() ? -1 : list->findData(stored.toString().trimmed()));
        lists_.insert(name, list);
        return list;
    };
    auto column = [this](const char* c) { return row_.value(QString::fromLatin1(c)); };

    tabs_ = new QTabWidget(this);
    // "Genel Tanımlar": two columns of rows (the institution and the folders on the left, how the
    // payroll works on the right), so that the page fits a 1366×768 screen without scrolling.
    auto* general = new QWidget(tabs_);
    auto* columns = new QHBoxLayout(general);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    QFormLayout* g = left;
    g->addRow(QStringLiteral("Kurum Adı"), text(general, "KURUM", 50, column("KURUM").toString()));
    g->addRow(QStringLiteral("Çalışma Yılı"), text(general, "CYIL", 4, column("CYIL").toString()));
    Items provinces, units;
    // Provinces and units come from the database. On a read failure the error is shown, the lists
    // keep whatever was read before the failure, and the window still opens.
    try {
        for (const data::Record& r : data::readProvinces(*context.session))
            provinces << qMakePair(r.value("ILKOD").toString(), r.value("ILADI").toString());
        // Unit codes are numbers; they are turned into text here to match the list data, and
        // collect turns them back into numbers.
        for (const data::UnitCode& u : context.session->codeLists().units()) units << qMakePair(QString::number(u.BKOD), u.BIRIM);
    } catch (const data::DataError& e) {
        context.asker->error(this, e.message(), e.detail());
    }
    g->addRow(QStringLiteral("İli"), choice(general, "ILKOD", provinces, column("ILKOD")));
    // The district list starts empty and is filled for the stored province by readDistricts, which
    // needs ILCEKOD to be registered first.
    g->addRow(QStringLiteral("İlçesi"), choice(general, "ILCEKOD", {}, column("ILCEKOD")));
    readDistricts();
    g->addRow(QStringLiteral("e-mail adresi"), text(general, "MAIL", 50, column("MAIL").toString()));
    g->addRow(QStringLiteral("Mail Host Name"), text(general, "MHOST", 50, column("MHOST").toString()));
    // A NULL SKOD shows as empty. The validator keeps the entry to a whole number from 0 to
    // 999999999.
    QLineEdit* skod = text(general, "SKOD", 9, column("SKOD").isNull() ? QString() : column("SKOD").toString());
    skod->setValidator(new QIntValidator(0, 999999999, skod));
    g->addRow(QStringLiteral("Saymanlık Kodu"), skod);
    g->addRow(QStringLiteral("Saymanlık Adı"), text(general, "SADI", 50, column("SADI").toString()));
    g->addRow(QStringLiteral("Sigorta Sicil No"), text(general, "ISSN", 26, column("ISSN").toString()));
    g = right;
    g->addRow(QStringLiteral("Terfi Tarihlerini Uyar"), choice(general, "FORM", kYesNo, column("FORM")));
    g->addRow(QStringLiteral("Çocuk Sayısını Uyar"), choice(general, "BORTEK", kYesNo, column("BORTEK")));
    g->addRow(QStringLiteral("Otomatik Ödeme"), choice(general, "OTOODE", kYesNo, column("OTOODE")));
    g->addRow(QStringLiteral("Ön İzleme"), choice(general, "ONIZ", kYesNo, column("ONIZ")));
    g->addRow(QStringLiteral("Kullanıcı Girişi"), choice(general, "UDUR", kYesNo, column("UDUR")));
    Items garnishment = {{"O", "Otomatik İşlem"}, {"A", "Aylık Giriş İşlemi"}};
    // 'S' is offered only when the row already holds it, so an existing value still shows but
    // cannot be newly chosen.
    if (column("MKESDUR").toString() == QLatin1String("S")) garnishment << qMakePair(QStringLiteral("S"), QStringLiteral("Sabit"));
    g->addRow(QStringLiteral("İcra Kesinti Şekli"), choice(general, "MKESDUR", garnishment, column("MKESDUR")));
    g->addRow(QStringLiteral("Hizmet Borçlanması "),
              choice(general, "HBORKESDUR", {{"O", "Otomatik İşlem"}, {"A", "Aylık Giriş İşlemi"}}, column("HBORKESDUR")));
    // An empty KEF or SEN is passed as NULL, which gives the list no selection.
    g->addRow(QStringLiteral("Kefalet Hesabı"),
              choice(general, "KEF", {{"0", "Seçiniz"}, {"1", "Aylık Tutar"}, {"2", "Aylık+Taban+Kıdem"}, {"3", "Katsayı*100"}},
                     column("KEF").toString().isEmpty() ? QVariant() : column("KEF")));
    g->addRow(QStringLiteral("Sendika Kesintisi"),
              choice(general, "SEN", {{"0", "Seçiniz"}, {"1", "1 N"}, {"2", "2 B"}, {"3", "3 D"}, {"4", "4 Y"}},
                     column("SEN").toString().isEmpty() ? QVariant() : column("SEN")));
    g->addRow(QStringLiteral("Aktif Birim"), choice(general, "MBKOD", units, column("MBKOD")));
    g->addRow(QStringLiteral("Ödeme Birim"), choice(general, "MODEMEBKOD", units, column("MODEMEBKOD")));
    g->addRow(QStringLiteral("Bordro Çıktı Türü"), choice(general, "MBORTUR", {{"1", "1"}, {"2", "2"}}, column("MBORTUR")));
    // Without a user settings store, the two folder fields start from a default UserSettings.
    data::UserSettings folders;
    if (context.settings) folders = context.settings->load(context.today, programFolder());
    g = left;
    g->addRow(QStringLiteral("Em.Kes. Dosya Yolu"), text(general, "EMKYOL", 0, folders.EMKYOL));
    g->addRow(QStringLiteral("Banka Dosya Yolu"), text(general, "BANYOL", 0, folders.BANYOL));
    tabs_->addTab(general, QStringLiteral("Genel Tanımlar"));

    // "Banka Tanımları"
    auto* bank = new QWidget(tabs_);
    auto* b = new QFormLayout(bank);
    b->addRow(QStringLiteral("Banka Şube Kodu"), text(bank, "SBKOD", 15, column("SBKOD").toString()));
    b->addRow(QStringLiteral("Banka Müşteri No"), text(bank, "KMUSNO", 15, column("KMUSNO").toString()));
    b->addRow(QStringLiteral("Hesap No"), text(bank, "KHESNO", 15, column("KHESNO").toString()));
    b->addRow(QStringLiteral("Banka Mail Adresi"), text(bank, "BMAIL", 100, column("BMAIL").toString()));
    b->addRow(QStringLiteral("Banka Adı"), text(bank, "TTBA", 25, column("TTBA").toString()));
    b->addRow(QStringLiteral("Şube Adı"), text(bank, "TTSA", 25, column("TTSA").toString()));
    b->addRow(QStringLiteral("Banka Dosya Türü"),
              choice(bank, "BDTUR",
                     {{"T", "TXT Dosyası"}, {"E", "Excell Dosyası"}, {"3", "3 Excell Halkbank"}, {"4", "4 Excell Halkbank (Yeni)"},
                      {"5", "5 Excell Halkbank (Şablon)"}, {"6", "6 Excell Ziraat (Şablon)"}},
                     column("BDTUR")));
    tabs_->addTab(bank, QStringLiteral("Banka Tanımları"));

    // "Diğer"
    auto* other = new QWidget(tabs_);
    auto* o = new QVBoxLayout(other);
    // Each check box is named after its column and starts from that column's value read as a bool;
    // collect writes the checked state back as a bool.
    for (const auto& [c, label] : Items{{"PEKFARK", "GSS Pirime Esas Kazancı Asgari ücretin altında kalanların farkı işverenden kesilsin"},
                                        {"YEMEKGV", "Yemek Yardımından Gelir Vergisi Kesilsin"},
                                        {"YEMEKGSS", "Yemek Yardımından Sigorta Kesilsin"}}) {
        auto* box = new QCheckBox(label, other);
        box->setObjectName(c);
        box->setChecked(row_.value(c).toBool());
        checks_.insert(c, box);
        o->addWidget(box);
    }
    auto* service = new QFormLayout;
    // The service address is read from the user settings. The port is shown as a number and
    // limited to 1–65535.
    const rateservice::ServiceAddress address = rateservice::serviceAddress(context.settings);
    service->addRow(QStringLiteral("Oran Servisi Sunucusu"), text(other, "ORANSUNUCU", 100, address.host));
    service->addRow(QStringLiteral("Oran Servisi Portu"), text(other, "ORANPORT", 5, QString::number(address.port)));
    fields_.value("ORANPORT")->setValidator(new QIntValidator(1, 65535, fields_.value("ORANPORT")));
    o->addLayout(service);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(new QLabel(QStringLiteral("Kurum Logosu"), other));
    logo_ = new QLabel(other);
    logo_->setObjectName("LOGO");
    logo_->setFixedSize(176, 120);
    logo_->setFrameShape(QFrame::StyledPanel);
    logo_->setAlignment(Qt::AlignCenter);
    logoRow->addWidget(logo_);
    auto* load = definitions::plainButton(other, QStringLiteral("Yükle"));
    auto* clear = definitions::plainButton(other, QStringLiteral("Temizle"));
    logoRow->addWidget(load);
    logoRow->addWidget(clear);
    logoRow->addStretch();
    o->addLayout(logoRow);
    o->addStretch();
    tabs_->addTab(other, QStringLiteral("Diğer"));

    // "Muhasebe": where the accounting database is (the accounting settings store, TEVRA/DEFTERIX);
    // the folder defaults to the main database's folder.
    auto* accountingPage = new QWidget(tabs_);
    auto* accountingLayout = new QVBoxLayout(accountingPage);
    auto* accountingGroup = new QGroupBox(QStringLiteral("Muhasebe Veritabanı"), accountingPage);
    auto* a = new QFormLayout(accountingGroup);
    // The accounting location is loaded with the main database's folder as its default and kept in
    // accounting_, so storeAccountingLocation can tell whether the user changed it.
    accounting_ = data::AccountingSettingsStore().load(accountingDefaultFolder());
    a->addRow(QStringLiteral("Sunucu"), text(accountingGroup, "MUHSRV", 100, accounting_.SRV));
    a->addRow(QStringLiteral("Klasör"), text(accountingGroup, "MUHYOL", 0, accounting_.YOL));
    a->addRow(QStringLiteral("Veritabanı Yapısı"),
              choice(accountingGroup, "VTSM", kAccountingLayouts,
                     accounting_.VTSM.startsWith('2') ? QStringLiteral("2") : QStringLiteral("1")));
    accountingLayout->addWidget(accountingGroup);
    accountingLayout->addStretch();
    tabs_->addTab(accountingPage, QStringLiteral("Muhasebe"));
    connect(load, &QPushButton::clicked, this, &TFRMGENTAN::LOGOYUKLE);
    connect(clear, &QPushButton::clicked, this, &TFRMGENTAN::LOGOSIL);
    // Choosing a province writes it into the row at once and refills the district list, because
    // readDistricts reads the province from row_, not from the list.
    connect(lists_.value("ILKOD"), &QComboBox::activated, this, [this] {
        row_["ILKOD"] = lists_.value("ILKOD")->currentData().toInt();
        row_["ILCEKOD"] = QVariant(QMetaType(QMetaType::Int));  // a district of the old province no longer applies
        readDistricts();
    });

    auto* version = new QLabel(QStringLiteral("Versiyon: ") + row_.value("VER").toString(), this);
    version->setObjectName("VER");
    change_ = definitions::plainButton(this, QStringLiteral("Değiştir"));
    auto* exit = definitions::plainButton(this, QStringLiteral("Çıkış"));
    connect(change_, &QPushButton::clicked, this, &TFRMGENTAN::DEGISTIR);
    connect(exit, &QPushButton::clicked, this, &TFRMGENTAN::CIKIS);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change_);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    tabs_->setCurrentIndex(0);
    // All tabs start locked; the change button unlocks them.
    setPanelsEnabled(false);
    showLogo();
    // Wide enough for the institution's name and the folders in the left column.
    resize(std::max(sizeHint().width(), 960), sizeHint().height());
}

// Refills the district list for the province in row_ and then reselects the row's district. After
// a province change ILCEKOD is NULL, so nothing is selected. A read failure is shown, and the list
// keeps whatever was read before it.
void TFRMGENTAN::readDistricts() {
    QComboBox* list = lists_.value("ILCEKOD");
    const QVariant current = row_.value("ILCEKOD");
    list->clear();
    try {
        for (const data::Record& r : data::readDistricts(*context_.session, row_.value("ILKOD")))
            list->addItem(r.value("ILCE").toString(), r.value("ILCEKOD").toString());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    list->setCurrentIndex(current.isNull() ? -1 : list->findData(current.toString()));
}

// Enables or disables each tab page rather than the tab bar, so the tabs can still be browsed
// while locked.
void TFRMGENTAN::setPanelsEnabled(bool enabled) {
    for (int i = 0; i < tabs_->count(); ++i) tabs_->widget(i)->setEnabled(enabled);
}

// Copies the widgets into row_. Text columns are copied verbatim, and SKOD becomes an int, or a
// typed NULL when its text is not a number, so an empty field gives NULL. List values become ints
// for the province, district and unit columns and strings otherwise, and check boxes become bools.
void TFRMGENTAN::collect() {
    for (const char* c : kTextColumns) row_[QString::fromLatin1(c)] = fields_.value(QString::fromLatin1(c))->text();
    bool ok = false;
    const int skod = fields_.value("SKOD")->text().toInt(&ok);
    row_["SKOD"] = ok ? QVariant(skod) : QVariant(QMetaType(QMetaType::Int));
    for (auto it = lists_.begin(); it != lists_.end(); ++it) {
        // A list without a selection leaves its column as stored (an empty KEF stays empty).
        if (it.value()->currentIndex() < 0) continue;
        if (it.key() == QLatin1String("VTSM")) continue;  // the accounting settings, not PTANIM
        const QString value = it.value()->currentData().toString();
        // These four lists hold numeric codes as text, while the rest keep their codes as strings,
        // such as MKESDUR 'O'.
        const bool number = it.key() == QLatin1String("ILKOD") || it.key() == QLatin1String("ILCEKOD") ||
                            it.key() == QLatin1String("MBKOD") || it.key() == QLatin1String("MODEMEBKOD");
        row_[it.key()] = number ? QVariant(value.toInt()) : QVariant(value);
    }
    for (auto it = checks_.begin(); it != checks_.end(); ++it) row_[it.key()] = it.value()->isChecked();
}

// Collects and stores the row. A DataError is shown, and the false return keeps the window open.
bool TFRMGENTAN::post() {
    collect();
    try {
        data::storeInstitutionSettings(*context_.session, row_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return false;
    }
    return true;
}

// The two output folders and the rate service's address go to the settings store.
void TFRMGENTAN::storeFolders() {
    if (!context_.settings) return;
    // The current settings are loaded and only the two folder fields are replaced before saving.
    data::UserSettings s = context_.settings->load(context_.today, programFolder());
    s.EMKYOL = fields_.value("EMKYOL")->text();
    s.BANYOL = fields_.value("BANYOL")->text();
    context_.settings->saveExportFolders(s);
    // Host and port are stored as trimmed text, so an empty port field stores an empty value.
    context_.settings->setValue(QString::fromLatin1(rateservice::kHostSetting), fields_.value("ORANSUNUCU")->text().trimmed());
    context_.settings->setValue(QString::fromLatin1(rateservice::kPortSetting), fields_.value("ORANPORT")->text().trimmed());
    storeAccountingLocation();
}

// Without a user settings store, the default accounting folder is DATA under the current
// directory.
QString TFRMGENTAN::accountingDefaultFolder() const {
    if (context_.settings) return context_.settings->load(context_.today, programFolder()).YOL;
    return QDir::currentPath() + "/DATA";
}

// The accounting location goes to its own store, and only when the user changed it: an unchanged
// default folder stays a default that follows the main database's folder.
void TFRMGENTAN::storeAccountingLocation() {
    // The loaded layout is reduced to '1' or '2' in the same way as the list showed it, so leaving
    // the list alone never counts as a change.
    const data::AccountingLocation typed{fields_.value("MUHSRV")->text().trimmed(), fields_.value("MUHYOL")->text().trimmed(),
                                         lists_.value("VTSM")->currentData().toString()};
    const QString shownLayout = accounting_.VTSM.startsWith('2') ? QStringLiteral("2") : QStringLiteral("1");
    if (typed.SRV == accounting_.SRV && typed.YOL == accounting_.YOL && typed.VTSM == shownLayout) return;
    data::AccountingSettingsStore().save(typed);
    // accounting_ takes the saved location, so any later comparison starts from it.
    accounting_ = typed;
}

// The first press unlocks the tabs and relabels the button. The second press posts the row, and on
// success it locks the tabs, stores the folders and closes. A failed post keeps the tabs unlocked
// and the button unchanged, so the user can correct the fields and press again.
void TFRMGENTAN::DEGISTIR() {
    if (!editing_) {
        editing_ = true;
        setPanelsEnabled(true);
        change_->setText(QStringLiteral("Kayıt"));
        return;
    }
    if (!post()) return;
    editing_ = false;
    change_->setText(QStringLiteral("Değiştir"));
    setPanelsEnabled(false);
    storeFolders();
    // leaving_ lets reject and closeEvent pass once the window is done.
    leaving_ = true;
    accept();
}

// Exit also posts, whether or not the tabs were unlocked, so the row is written on every exit. A
// failed post keeps the window open.
void TFRMGENTAN::CIKIS() {
    if (!post()) return;
    storeFolders();
    leaving_ = true;
    accept();
}

// The window is left through its buttons only.
void TFRMGENTAN::reject() {
    // Escape and other cancels do nothing until leaving_ is set.
    if (leaving_) QDialog::reject();
}

// The title bar's close is ignored until a button has set leaving_.
void TFRMGENTAN::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFRMGENTAN::LOGOYUKLE() {
    const QString file = askLogoFile(this);
    // An empty path, as from a cancelled file dialog, loads nothing.
    if (!file.isEmpty()) loadLogo(file);
}

// Reads the whole file and keeps the bytes only if they decode as an image. An unreadable or
// non-image file shows a message and leaves LOGO as it was. The raw file bytes, not a re-encoded
// image, go into LOGO.
void TFRMGENTAN::loadLogo(const QString& file) {
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Resim dosyası okunamadı."));
        return;
    }
    // Stored at once, with the row as it stands.
    row_["LOGO"] = bytes;
    // post collects every field first, so unsaved edits are written together with the logo. A post
    // failure is shown, and the new logo still shows.
    post();
    showLogo();
}

// Sets LOGO to a typed NULL byte array. Unlike loading, this is written only with the next post.
void TFRMGENTAN::LOGOSIL() {
    row_["LOGO"] = QVariant(QMetaType(QMetaType::QByteArray));
    showLogo();
}

// Shows the logo scaled into the fixed 176×120 label with its aspect ratio kept, or clears the
// label when LOGO is empty or cannot be decoded.
void TFRMGENTAN::showLogo() {
    QPixmap picture;
    const QByteArray bytes = row_.value("LOGO").toByteArray();
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        logo_->clear();
        return;
    }
    logo_->setPixmap(picture.scaled(logo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace bordro::app
