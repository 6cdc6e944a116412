/*
 * Table models for the personnel grids, each built over a vector of rows from the data layer and
 * replaced as a whole by setRows or setHits inside a model reset, so that attached views drop
 * their selection and read again. The card list and the search hits are read-only and give the
 * person key (PKAYNO) in kKeyRole on every column. The quick-entry model keeps the read rows
 * unchanged and lays a per-row map of typed texts over them. text() prefers the typed value,
 * changed() compares it with the read one, and setData only writes into that map. Code columns
 * hold their code and show its text through the code list returned by codesOf.
 */
#include "app/personnel/personnelmodels.h"

#include "app/shell/numberfields.h"


namespace bordro::app {
namespace {

// The columns of the quick-entry grid that hold numbers (codes, counts, points): right-aligned.
const QStringList kQuickEntryNumberColumns = {"BKOD", "PKOD", "COC1", "COC2", "DER", "KAD",
                                              "GOS",  "EGOS", "YOP",  "OHT",  "DIGCOC"};

// A null value becomes empty and any other value is trimmed, so read values can be compared with
// trimmed typed text in changed().
QString storedText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CardListModel

void CardListModel::setRows(std::vector<data::CardListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Flat tables: a valid parent has no children.
int CardListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int CardListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant CardListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const data::CardListRow& r = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // The shown code is formatted, while kSortRole below gives the raw number, so a sorting
        // proxy places 9 before 10 instead of ordering "10" before "9" as text.
        if (index.column() == 0) return integerText(r.PKOD, false);
        return index.column() == 1 ? r.EMSICNO : r.ADSOY;
    case kSortRole:
        if (index.column() == 0) return r.PKOD;
        return index.column() == 1 ? r.EMSICNO : r.ADSOY;
    // The person key comes back the same from every column of the row.
    case kKeyRole: return r.PKAYNO;
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(int(kNumberAlignment)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Only the code column's header is right-aligned, to match its cells.
    if (role == Qt::TextAlignmentRole && section == 0) return int(kNumberAlignment);
    if (role != Qt::DisplayRole) return {};
    static const QStringList captions = {QStringLiteral("Kodu"), QStringLiteral("Em. Sicil No"),
                                         QStringLiteral("Adı ve Soyadı")};
    // A section past the three captions gets an empty string from value().
    return captions.value(section);
}

// ---------------------------------------------------------------------------------------------
// PersonHitModel

PersonHitModel::PersonHitModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void PersonHitModel::setHits(std::vector<data::PersonHit> hits) {
    beginResetModel();
    hits_ = std::move(hits);
    endResetModel();
}

int PersonHitModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(hits_.size()); }
int PersonHitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant PersonHitModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(hits_.size())) return {};
    const data::PersonHit& h = hits_[std::size_t(index.row())];
    // The view column is mapped through columns_, so one model serves both searches: with {PKOD,
    // ADSOY, EMSNO}, column 2 shows EMSNO.
    const Column column = columns_[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Column::PKOD: return integerText(h.PKOD, false);
        case Column::BIRIM: return h.BIRIM;
        case Column::ADSOY: return h.ADSOY;
        case Column::UNVAN: return h.UNVAN;
        case Column::EMSNO: return h.EMSNO;
        }
        return {};
    case kKeyRole: return h.PKAYNO;
    case Qt::TextAlignmentRole:
        // Only the code column is right-aligned; all text columns are left-aligned and centred
        // vertically.
        return column == Column::PKOD ? QVariant(int(kNumberAlignment)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant PersonHitModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Unlike data(), this checks the section against columns_ before indexing.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
    const Column column = columns_[std::size_t(section)];
    if (role == Qt::TextAlignmentRole && column == Column::PKOD) return int(kNumberAlignment);
    if (role != Qt::DisplayRole) return {};
    switch (column) {
    case Column::PKOD: return QStringLiteral("Kodu");
    case Column::BIRIM: return QStringLiteral("Birim Adı");
    case Column::ADSOY: return QStringLiteral("Adı ve Soyadı");
    case Column::UNVAN: return QStringLiteral("Görevi");
    case Column::EMSNO: return QStringLiteral("Emekli Sicil No");
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// QuickEntryModel

const data::CodeChoices* QuickEntryModel::codesOf(const QString& column) {
    if (column == QLatin1String("MHAL")) return &data::maritalStates();
    if (column == QLatin1String("ESI")) return &data::spouseStates();
    if (column == QLatin1String("DURUM")) return &data::cardStates();
    // Any column whose name starts with KAZS gets the yes/no list; columns with no list return
    // null and are edited as plain text.
    if (column.startsWith(QLatin1String("KAZS"))) return &data::yesNo();
    if (column == QLatin1String("CINS")) return &data::sexes();
    return nullptr;
}

const QStringList& QuickEntryModel::captions() {
    // Captions are matched to data::kQuickEntryColumns by position, both in headerData and in
    // TFRMPERGIR::KAYIT, so this list has to follow that column order.
    static const QStringList list = {
        "Birim Kodu", "Kodu", "Birim Adı",  "Adı Soyadı",   "Görevi",   "Medeni Hali", "Eşi Çalışıyor", "0-6 Yaş",
        "6 Yaş Ü.",   "Der.", "Kad.",       "Gösterge",     "Ek Gös.",  "Yan Ödeme",   "Öz.Hiz.Taz.%",  "Cinsiyeti",
        "T.C.K. No",  "A.G.İ Çoc.",         "Hesap Durumu", "Kazanç 1", "Kazanç 2",    "Kazanç 3",      "Kazanç 4"};
    return list;
}

void QuickEntryModel::setRows(std::vector<data::QuickEntryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Starts one empty map per row, so edits made before are dropped and typed_ stays the same
    // length as rows_; text() indexes both by row.
    typed_.assign(rows_.size(), {});
    endResetModel();
}

QString QuickEntryModel::readText(int row, const QString& column) const {
    return storedText(rows_[std::size_t(row)].value(column));
}

QString QuickEntryModel::text(int row, const QString& column) const {
    const auto& typed = typed_[std::size_t(row)];
    // A typed value is returned as typed, spaces included; changed() trims it before comparing.
    return typed.contains(column) ? typed.value(column) : readText(row, column);
}

bool QuickEntryModel::changed(int row, const QString& column) const {
    // Typing back the read value, or the read value plus spaces (for example "2 " over "2"),
    // counts as unchanged.
    return text(row, column).trimmed() != readText(row, column);
}

int QuickEntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int QuickEntryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(data::kQuickEntryColumns.size());
}

QVariant QuickEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const QString column = data::kQuickEntryColumns[index.column()];
    const QString value = text(index.row(), column);
    switch (role) {
    case Qt::DisplayRole:
        // Code columns show the text of their code, while the edit and key roles below give the
        // raw code that the delegate edits.
        if (const data::CodeChoices* codes = codesOf(column)) return data::textOfCode(*codes, value);
        return value;
    case Qt::EditRole:
    case kKeyRole: return value;
    case Qt::TextAlignmentRole:
        return kQuickEntryNumberColumns.contains(column) ? QVariant(int(kNumberAlignment))
                                                         : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

Qt::ItemFlags QuickEntryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) return f;
    const QString column = data::kQuickEntryColumns[index.column()];
    // Only card columns can be edited; the other columns of the grid are shown only.
    if (!data::kQuickEntryCardColumns.contains(column)) return f;
    // The spouse's work state is kept for married people only.
    if (column == QLatin1String("ESI") && text(index.row(), QStringLiteral("MHAL")) != QLatin1String("1")) return f;
    return f | Qt::ItemIsEditable;
}

bool QuickEntryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Checking flags here makes the rule above also hold for edits made from code, not only for
    // the view's editors.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString column = data::kQuickEntryColumns[index.column()];
    // Only the overlay is written; rows_ keeps what was read, which is what changed() compares
    // against.
    typed_[std::size_t(index.row())].insert(column, value.toString());
    emit dataChanged(index, index);
    // A change of MHAL also announces the ESI cell, so that views ask again for its flags and
    // display.
    if (column == QLatin1String("MHAL")) {
        const QModelIndex spouse = this->index(index.row(), columnOf(QStringLiteral("ESI")));
        emit dataChanged(spouse, spouse);
    }
    return true;
}

QVariant QuickEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return captions().value(section);
}

}  // namespace bordro::app
