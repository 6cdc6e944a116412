// The grids of the personnel windows as models over the rows the data layer returns: the card
// list of TFRMPER, the person searches and the quick-entry grid (whose code columns are edited
// with the shared app/shell/codedelegate.h).
#pragma once

// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/cards.h"
#endif
#include "data/codelists.h"

#include <QAbstractTableModel>
#include <QMap>

#include <vector>

namespace bordro::app {

// The role that gives a list row's person (PKAYNO) or a code cell's stored code.
constexpr int kKeyRole = Qt::UserRole;
// The role a sorting proxy sorts by: numbers as numbers, texts as shown.
constexpr int kSortRole = Qt::UserRole + 1;

// The card list: "Kodu", "Em. Sicil No", "Adı ve Soyadı".
class CardListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<data::CardListRow> rows);
    const std::vector<data::CardListRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<data::CardListRow> rows_;
};

// The hits of a person search, in the columns the search shows.
class PersonHitModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { PKOD, BIRIM, ADSOY, UNVAN, EMSNO };
    PersonHitModel(std::vector<Column> columns, QObject* parent);
    void setHits(std::vector<data::PersonHit> hits);
    const std::vector<data::PersonHit>& hits() const { return hits_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Column> columns_;
    std::vector<data::PersonHit> hits_;
};

// The quick-entry grid: data::kQuickEntryColumns over the cards read, with the texts typed since.
// Code columns show their text and hold the code (kKeyRole and Qt::EditRole); the card columns
// are editable, the spouse's work state only for married people.
class QuickEntryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<data::QuickEntryRow> rows);
    const std::vector<data::QuickEntryRow>& rows() const { return rows_; }

    // The code list of a code column; null for the others.
    static const data::CodeChoices* codesOf(const QString& column);
    static const QStringList& captions();
    static int columnOf(const QString& column) { return int(data::kQuickEntryColumns.indexOf(column)); }

    // A cell's code or text: what was typed, otherwise what was read.
    QString text(int row, const QString& column) const;
    // Whether the cell's text differs from what was read.
    bool changed(int row, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString readText(int row, const QString& column) const;

    std::vector<data::QuickEntryRow> rows_;
    std::vector<QMap<QString, QString>> typed_;  // per row: column → code or text typed
};

}  // namespace bordro::app
