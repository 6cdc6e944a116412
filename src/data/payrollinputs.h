// Everything one month's payroll run reads from the database, and the run itself: the rate context
// of the period (`ORANLAR`), the payroll cards of the scope in the order of the payroll sheet, and
// what earlier stored payrolls contribute to each person, read for the whole scope in a few grouped
// queries (never one query per person). `computeMonth` then runs `HESAPLA` for every card.
#pragma once

#include "core/period.h"
#include "payroll/card.h"
#include "payroll/history.h"
#include "payroll/rates.h"
#include "payroll/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

namespace bordro::data {

// The month a run computes: the working year (`CYIL`, four characters) and the month 1..12.
// The half-year that selects the rates follows the month.
struct RunPeriod {
    QString year;
    int month = 0;

    QString halfYear() const { return QString(QChar(halfYearOf(month))); }
};

// The units a run covers: one unit code, or every regular unit ("Tümü") when `unit` is 0. The
// payroll calculator narrows a unit to one person's card (`person`, a PKAYNO): its cards and history
// are then that person's alone.
struct RunScope {
    int unit = 0;
    int person = 0;  // 0: every person of the units
    bool all() const { return unit == 0; }
    bool onePerson() const { return person != 0; }
};

// `ORANLAR` for the period: MEMKANOR and VEROR of the year and half-year, ISCKANOR of the year,
// the earnings and deduction kinds, this payroll's unions and the institution settings.
payroll::RateContext loadRateContext(const QSqlDatabase& db, const RunPeriod& period);

// The columns of `MEMARSIV` after AY and TUR, in insert order; the archive row repeats the card's
// columns of the same names.
inline constexpr std::array<const char*, 41> kArchiveCardColumns = {
    "PKOD",  "BKOD",    "PKAYNO", "YIL",  "UKOD", "MHAL",  "ESI",    "COC1",    "COC2",      "DIGCOC",
    "SAKDER", "KIDEM",  "DER",    "KAD",  "GOS",  "MDER",  "MKAD",   "MGOS",    "EGOS",      "MEGOS",
    "YOP",   "OHT",     "EKOD",   "RAPOR", "YIG", "KGUN",  "TFA",    "GF",      "KIDART",    "KEFALET",
    "VEKIL", "SENDIKA", "KISTEMKES", "GSSTUR", "TERTAR", "YDER", "YKAD", "YGOS", "YEGOS",     "YKID",
    "YEMEKGUN"};

// One payroll card of the run with what the sheets and the stored rows need besides the card.
struct RunCard {
    payroll::PayrollCard card;
    int PKOD = 0;
    int UKOD = 0;
    QString BIRIM;    // unit name
    QString ADSOY;    // "ADI SOYADI" from SICIL
    QString EMSNO;
    QString UNVAN;    // title name from UNTAN
    // The card's values of kArchiveCardColumns, as read (YIL is filled with the run's year).
    std::array<QVariant, kArchiveCardColumns.size()> archive;
};

// The cards of the scope as the run lists them: `MEMBORBIL` rows with `DURUM` <> 'H' of active
// regular units (`MTUR` 'N'), ordered by unit name then `PKOD`. A person with cards in two units
// appears once per unit. `only`, when given, names the card columns to read (PKAYNO, BKOD, DURUM,
// PKOD and UKOD always are): every other card field and archive value stays empty, and a run that
// needs a few columns of many cards does not pay for the others.
std::vector<RunCard> loadScopeCards(const QSqlDatabase& db, const RunScope& scope, const QStringList& only = {});
// The same cards handed one by one, in list order, to `take`, which may move from them: a reader
// that keeps a part of each card does not build the list of whole cards first.
void visitScopeCards(const QSqlDatabase& db, const RunScope& scope, const QStringList& only,
                     const std::function<void(RunCard&)>& take);

// Whether `BKOD` is a unit the run can compute alone: an active regular unit of this program
// (`TUR` 'M', `MTUR` 'N', `AKTIF` 'A'), the units loadScopeCards takes.
bool isRunnableUnit(const QSqlDatabase& db, int BKOD);

// What earlier stored payrolls contribute, for every person of the scope. The debt records are
// owned here; the PayrollHistory handed out views them.
class ScopeHistory {
public:
    // Reads the year's tax bases, the debt records and what was already deducted towards them for
    // the persons of `scope`, in five grouped queries.
    static ScopeHistory load(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope);

    // The history of one card: the year's bases of the person without the row this run replaces
    // (the same unit, month and kind '1').
    payroll::PayrollHistory of(int PKAYNO, int BKOD) const;

private:
    struct Bases {
        Currency VERMAT, VERMAT1;
    };
    struct Person {
        Bases all;                                   // every stored row of the year up to the month
        std::unordered_map<int, Bases> replacedByUnit;  // this month's kind-'1' rows, by unit
        Currency ICRA_ODENEN, HIZBOR_ODENEN;
        std::vector<payroll::DebtRecord> garnishments, serviceDebts;
    };
    std::unordered_map<int, Person> persons_;
};

// The cards of a scope and their history, read in one snapshot (the calculator's read of one card).
struct ScopeInputs {
    std::vector<RunCard> cards;
    ScopeHistory history;
};
ScopeInputs loadScopeInputs(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope);

// One computed person of the run.
struct RunLine {
    RunCard input;
    payroll::PayrollResult result;
};

// A computed month: the period, the scope, the rate context and every person in list order.
struct MonthRun {
    RunPeriod period;
    RunScope scope;
    payroll::RateContext rates;
    std::vector<RunLine> lines;
    // The names of the earnings kinds 1..10 in use and of the special deduction kinds 1..5 in use,
    // at most 15 characters; empty for kinds not in use. They are stored with every row.
    std::array<QString, 10> earningsNames;
    std::array<QString, 5> deductionNames;
};

// Reads the rate context, the cards and the history of the scope in one read transaction and
// computes every person. `progress`, when given, is called with the number of persons done.
MonthRun computeMonth(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope,
                      const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace bordro::data
