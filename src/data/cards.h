// Payroll cards (MEMBORBIL): the unit's card list, one card with its person, adding, changing,
// deleting and moving a card, the quick-entry grid's rows, the person searches and one stored
// payroll row. Every write is one transaction of bound statements; the audit row of a write goes
// into the same transaction, so that a failed write leaves neither the card nor its audit row.
#pragma once

#include "core/currency.h"
#include "data/audit.h"
#include "data/codelists.h"
#include "data/storedrowkey.h"

#include <QDateTime>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace bordro::data {

// Section of the card's audit rows.
inline const QString kCardAuditSection = QStringLiteral("BORDROBİLG");
// The person already holds a card in the unit.
inline const QString kCardExistsMessage = QStringLiteral("DİKKAT! Bu Sicil Mevcut");

// Who writes an audit row and when; empty where no audit row is wanted (IZL or UDUR not 'E').
struct AuditStamp {
    AuditUser user;
    QDateTime now;
};

// One line of the card list: "Kodu", "Em. Sicil No", "Adı ve Soyadı".
struct CardListRow {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QString EMSICNO;
    QString ADSOY;
    QString DURUM;
};

// The cards of a unit ordered by PKOD; cards of people who left (DURUM 'H') only with `all`.
std::vector<CardListRow> readCardList(const QSqlDatabase& db, int BKOD, bool all);

// The registry values the card shows beside its own columns.
struct CardPerson {
    int PKAYNO = 0;
    QString ADI, SOYADI, BABA, EMSNO, TCKNO;
    QString ADSOY() const { return (ADI + ' ' + SOYADI).trimmed(); }
};
std::optional<CardPerson> readCardPerson(const QSqlDatabase& db, int PKAYNO);

// The columns of MEMBORBIL in table order (those of upgraded databases included).
QStringList cardColumns(const QSqlDatabase& db);
// The card of a person in a unit, every MEMBORBIL column by name; empty when there is none.
QVariantMap readCard(const QSqlDatabase& db, int PKAYNO, int BKOD);
// How many cards the person holds in the unit.
int cardCount(const QSqlDatabase& db, int PKAYNO, int BKOD);

// The display text of a card column's value as the lists show it ('E' → "Evet", MHAL '2' →
// "Bekar", DURUM 'A' → "Açığa Alınma", GSSTUR 'V' → "VEKALET" ...).
QString cardFieldText(const QString& field, const QVariant& value);

// Turns the text typed into a card field into the column's value: whole numbers, amounts (a
// decimal comma or point), dates as dd.MM.yyyy, texts cut to nothing. An empty text is NULL.
// Throws DataError with a Turkish message naming `label` for a text that is not a number or not
// a real date.
QVariant cardValueFromText(const QSqlDatabase& db, const QString& column, const QString& text,
                           const QString& label);

// DEGALAN of a card: "NAME:display-" for each column whose value differs between the two maps.
QString cardChanges(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after);

// The description of a card's audit row: "P.Kod-ADI:" PKOD "-" name " Birimi :" unit "-" changes.
QString cardAuditText(const QVariantMap& card, const QString& ADSOY, const QString& unitName,
                      const QString& changes);

// Stores a new card (PKAYNO, BKOD and PKOD required). When `EMSNO` is set the registry row's
// pension number is written with it (the field is editable only while a card is added). Refuses a
// second card of the person in the unit with kCardExistsMessage. Audit row 'Y' when stamped.
void insertCard(const QSqlDatabase& db, const QVariantMap& card, const std::optional<QString>& EMSNO,
                const QString& ADSOY, const QString& unitName, const std::optional<AuditStamp>& stamp);

// Writes the columns of `after` that differ from `before` to the card keyed by `before`'s PKAYNO,
// BKOD and PKOD; audit row 'D' with the changed-field list when stamped. Returns that list (empty:
// nothing was written). Throws DataError when the card is gone.
QString updateCard(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after,
                   const QString& ADSOY, const QString& unitName, const std::optional<AuditStamp>& stamp);

// Deletes the card of this unit only (the registry row, children, leave, garnishments and payroll
// rows stay); audit row 'S' listing the card's filled fields when stamped.
void deleteCard(const QSqlDatabase& db, const QVariantMap& card, const QString& ADSOY,
                const QString& unitName, const std::optional<AuditStamp>& stamp);

// Moves a card to unit `toBKOD` (past payroll rows keep their unit). Refuses a unit where the
// person already holds a card with kCardExistsMessage.
void moveCard(const QSqlDatabase& db, int PKAYNO, int PKOD, int fromBKOD, int toBKOD);

// The service classes (HIZSNF) by code, and the sub-classes (HIZSNF1) of one class by code.
struct ServiceClass {
    int SNFKOD = 0;
    QString SINIF;
};
std::vector<ServiceClass> readServiceClasses(const QSqlDatabase& db);
struct ServiceSubClass {
    QString ALTKOD;
    QString ACIK;
};
std::vector<ServiceSubClass> readServiceSubClasses(const QSqlDatabase& db, int SNFKOD);

// An extra-earning row of the card (earning kinds HNO 1..10 with DUR 'V') or a special-deduction
// row (deduction kinds HARNO 1..5 with AKTIF 'A'), in number order, from the session's code lists.
struct KindRow {
    int number = 0;
    QString caption;
    bool yesNo = false;  // earning kind 'S': a yes/no choice on KAZS<n> instead of the amount KAZ<n>
};
std::vector<KindRow> earningRows(const CodeLists& lists);
std::vector<KindRow> deductionRows(const CodeLists& lists);

// The quick-entry grid: the cards of every active person (DURUM 'E').
inline const QStringList kQuickEntryColumns = {
    "BKOD", "PKOD", "BIRIM", "ADSOY", "GOREV", "MHAL", "ESI", "COC1", "COC2", "DER", "KAD", "GOS", "EGOS",
    "YOP", "OHT", "CINS", "TCKNO", "DIGCOC", "DURUM", "KAZS1", "KAZS2", "KAZS3", "KAZS4"};
// The columns of the grid that belong to the card and may be edited.
inline const QStringList kQuickEntryCardColumns = {"PKOD", "MHAL", "ESI",   "COC1",  "COC2",  "DER",
                                                   "KAD",  "GOS",  "EGOS",  "YOP",   "OHT",   "DIGCOC",
                                                   "DURUM", "KAZS1", "KAZS2", "KAZS3", "KAZS4"};
struct QuickEntryRow {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QString BIRIM, ADSOY, GOREV, CINS, TCKNO;  // of the unit, the registry and the title
    QVariantMap card;  // kQuickEntryCardColumns by name, as read (NULL: an invalid QVariant)
    // The value of a grid column, whichever of the above holds it.
    QVariant value(const QString& column) const;
};
std::vector<QuickEntryRow> readQuickEntryRows(const QSqlDatabase& db);
// One changed row: the card's key as read and the changed card columns.
struct QuickEntryChange {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QVariantMap changes;
};
// Writes every changed row in one transaction (all or nothing).
void saveQuickEntry(const QSqlDatabase& db, const std::vector<QuickEntryChange>& changes);

// The person search: cards of this program's units, of one unit (0: all), whose first name
// contains `name`, ordered by code or by name.
struct PersonHit {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QString BIRIM, ADSOY, UNVAN, EMSNO;
};
std::vector<PersonHit> searchPersons(const QSqlDatabase& db, int BKOD, const QString& name, bool byCode);
// The archive search: the people of a unit's cards, or (`archived`) the distinct archived people.
std::vector<PersonHit> searchArchivePersons(const QSqlDatabase& db, int BKOD, bool archived, bool byCode);

// The amount columns of MEMMAAS that the stored-row window shows and may correct.
const QStringList& storedRowAmountColumns();
struct StoredRates {
    std::optional<double> KATSAYI, YOD, TAK, EYMG;  // nothing for NULL
};
struct StoredRow {
    QMap<QString, Currency> amounts;  // storedRowAmountColumns() by name; a NULL column is absent
    QMap<QString, QString> captions;  // KAZA1..KAZA10, KESA1..KESA5: the stored kind names
    QVariantMap archive;              // MEMARSIV columns by name; empty when there is no snapshot
    std::optional<StoredRates> rates; // of the half-year; nothing when the period has none
    QString ADSOY, EMSNO;
};
std::optional<StoredRow> readStoredRow(const QSqlDatabase& db, const StoredRowKey& key);
// Writes the corrected amounts (storedRowAmountColumns() only) that differ from `before` to the
// row, in one transaction with the audit row "ARŞİV" 'D' when stamped. Amounts become doubles
// here, at the database. Throws DataError when the row is gone or a column is not correctable.
void updateStoredRow(const QSqlDatabase& db, const StoredRowKey& key, const StoredRow& before,
                     const QMap<QString, Currency>& corrected, const std::optional<AuditStamp>& stamp);
// "PKAYNO:.. BKOD:..YIL:..AY: ..TUT: 1234.56": the paid amount with two decimals, a half kuruş
// away from zero as the window shows it.
QString storedRowAuditText(const StoredRowKey& key, Currency MAAS);

}  // namespace bordro::data
