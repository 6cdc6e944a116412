#include "data/payrollinputs.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/debts.h"
#include "data/fbstatement.h"
#include "data/sql.h"

#include "payroll/cardcolumns.h"
#include "payroll/ratecolumns.h"
#include "payroll/hesapla.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace bordro::data {
namespace {

using namespace bordro::payroll;

// A one-character code as the engine sees it: the byte of the database's character set, Windows-1254.
char codeOf(const QVariant& value) {
    const QString text = value.toString();
    if (text.isEmpty()) return kNoCode;
    const QChar c = text.at(0);
    if (c == QChar(0x00DC)) return kDurumUnpaidLeave;
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : kNoCode;
}

int columnPosition(const QSqlQuery& q, const char* name) { return q.record().indexOf(QLatin1String(name)); }
int columnPosition(const FbStatement& q, const char* name) { return q.columnIndex(QLatin1String(name)); }

// The value of a named column of the current row of a QSqlQuery or an FbStatement; the column
// positions are looked up once. Names are string literals or arrays that outlive the reader, so a
// position is remembered by the name's address after the first lookup.
template <class Query>
class Columns {
public:
    explicit Columns(const Query& q) : query_(q) {}
    QVariant operator[](const char* name) const {
        auto it = index_.find(name);
        if (it == index_.end()) it = index_.emplace(name, columnPosition(query_, name)).first;
        return it->second < 0 ? QVariant() : query_.value(it->second);
    }
    double number(const char* name) const { return (*this)[name].toDouble(); }
    int integer(const char* name) const { return (*this)[name].toInt(); }
    QString text(const char* name) const { return (*this)[name].toString().trimmed(); }

    // What readCardColumns asks of a card row.
    int days(const char* name) const { return static_cast<int>(std::nearbyint(number(name))); }
    Currency cardAmount(const char* name) const { return amountFromFloatColumn((*this)[name]); }
    Currency amount(const char* name) const { return amountFromDouble((*this)[name]); }
    double cardNumber(const char* name) const { return cardAmount(name).toDouble(); }
    char code(const char* name, std::initializer_list<const char*>) const { return codeOf((*this)[name]); }
    bool boolean(const char* name) const { return (*this)[name].toBool(); }

private:
    const Query& query_;
    mutable std::unordered_map<const char*, int> index_;
};


// The scope condition on a table with a PKAYNO column: persons with a card in the unit.
QString personsOfScope(const RunScope& scope, const QString& column) {
    return scope.all() ? QString()
                       : QStringLiteral(" AND %1 IN (SELECT PKAYNO FROM MEMBORBIL WHERE BKOD=:BK)").arg(column);
}

QVariantList scopeBinds(const RunScope& scope) {
    return scope.all() ? QVariantList{} : QVariantList{scope.unit};
}

}  // namespace

RateContext loadRateContext(const QSqlDatabase& db, const RunPeriod& period) {
    MemkanorRow k;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM MEMKANOR WHERE YIL=:YL AND DON=:DN", {period.year, period.halfYear()});
        if (q.next()) {
            k = readMemkanorColumns(Columns(q));
        }
    }
    VerorRow v;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM VEROR WHERE YIL=:YL AND DON=:DN", {period.year, period.halfYear()});
        if (q.next()) {
            v = readVerorColumns(Columns(q));
        }
    }
    IsckanorRow i;
    {
        QSqlQuery q = execSql(db, "SELECT SHI,ISSIZI FROM ISCKANOR WHERE YIL=:YY", {period.year});
        if (q.next()) {
            i.SHI = q.value(0).toDouble();
            i.ISSIZI = q.value(1).toDouble();
        }
    }
    std::vector<EarningsKindRow> kinds;
    {
        QSqlQuery q = execSql(db, "SELECT * FROM MEMHESTUR ORDER BY HNO");
        while (q.next()) {
            Columns c(q);
            EarningsKindRow r;
            r.HNO = c.integer("HNO");
            r.ADI = c.text("ADI").toStdString();
            r.DUR = codeOf(c["DUR"]);
            r.TUR = codeOf(c["TUR"]);
            r.SEK = codeOf(c["SEK"]);
            r.BRUTNET = codeOf(c["BRUTNET"]);
            r.GV = codeOf(c["GV"]);
            r.DV = codeOf(c["DV"]);
            r.EMK = codeOf(c["EMK"]);
            r.IND = codeOf(c["IND"]);
            r.TUTAR = c.number("TUTAR");
            kinds.push_back(std::move(r));
        }
    }
    std::vector<DeductionKindRow> deductions;
    {
        QSqlQuery q = execSql(db, "SELECT HARNO,KESADI,AKTIF FROM MEMKES ORDER BY HARNO");
        while (q.next())
            deductions.push_back({q.value(0).toInt(), q.value(1).toString().trimmed().toStdString(), codeOf(q.value(2))});
    }
    std::vector<UnionRow> unions;
    {
        QSqlQuery q = execSql(db, "SELECT SENKOD,TUR,SENDIKA,ORN,HTUR FROM SENDIKA WHERE TUR='M' ORDER BY SENKOD");
        while (q.next())
            unions.push_back({q.value(0).toInt(), codeOf(q.value(1)), q.value(2).toString().trimmed().toStdString(),
                              q.value(3).toDouble(), codeOf(q.value(4))});
    }
    InstitutionSettings s;
    {
        QSqlQuery q = execSql(db, "SELECT KEF,SEN,MKESDUR,HBORKESDUR,ASUCISTISNA,PEKFARK,YEMEKGV,YEMEKGSS FROM PTANIM");
        if (q.next()) {
            s.KEF = codeOf(q.value(0));
            s.SEN = codeOf(q.value(1));
            s.MKESDUR = codeOf(q.value(2));
            s.HBORKESDUR = codeOf(q.value(3));
            s.ASUCISTISNA = codeOf(q.value(4));
            s.PEKFARK = q.value(5).toBool();
            s.YEMEKGV = q.value(6).toBool();
            s.YEMEKGSS = q.value(7).toBool();
        }
    }
    return ORANLAR(k, v, i, kinds, deductions, unions, s);
}

std::vector<RunCard> loadScopeCards(const QSqlDatabase& db, const RunScope& scope) {
    QString sql = QStringLiteral(
        "SELECT M.*, B.BIRIM AS BIRIM_ADI, S.ADI AS S_ADI, S.SOYADI AS S_SOYADI, S.EMSNO AS S_EMSNO, "
        "U.UNVAN AS U_UNVAN FROM MEMBORBIL M "
        "LEFT JOIN BIRIM B ON (B.BKOD=M.BKOD AND B.TUR='M' AND B.AKTIF='A') "
        "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN UNTAN U ON (U.UKOD=M.UKOD) "
        "WHERE M.DURUM<>'H' AND B.MTUR='N'");
    if (!scope.all()) sql += QStringLiteral(" AND M.BKOD=?");
    sql += QStringLiteral(" ORDER BY B.BIRIM, M.PKOD, M.PKAYNO");
    // The cards are read through the client library itself: QSqlQuery builds a QVariant for every
    // one of the hundred columns of every card, which costs more than computing the month. The
    // values come out as the driver gives them (FbStatement::value). The read runs in a read-only
    // transaction of its own on the same connection: it sees what the caller's snapshot sees
    // unless a change is committed in between.
    FbTransaction read(db, FbTransaction::Mode::Read);
    FbStatement q(read, sql);
    if (!scope.all()) q.setInt(0, scope.unit);
    q.execute(QStringLiteral("DİKKAT! Bordro kartları okunamadı."));
    std::vector<RunCard> cards;
    const Columns c(q);
    std::array<int, kArchiveCardColumns.size()> archiveIndex{};
    for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i)
        archiveIndex[i] = q.columnIndex(QLatin1String(kArchiveCardColumns[i]));
    while (q.next()) {
        RunCard rc;
        PayrollCard& k = rc.card;
        readCardColumns(c, k);

        rc.PKOD = c.integer("PKOD");
        rc.UKOD = c.integer("UKOD");
        rc.BIRIM = c.text("BIRIM_ADI");
        rc.ADSOY = c.text("S_ADI") + ' ' + c.text("S_SOYADI");
        rc.EMSNO = c.text("S_EMSNO");
        rc.UNVAN = c.text("U_UNVAN");
        for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i)
            rc.archive[i] = archiveIndex[i] < 0 ? QVariant() : q.value(archiveIndex[i]);
        cards.push_back(std::move(rc));
    }
    read.commit();
    return cards;
}

ScopeHistory ScopeHistory::load(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope) {
    ScopeHistory h;
    const QVariantList binds = scopeBinds(scope);
    // The year's tax bases up to the month, split off the rows this run replaces.
    {
        QVariantList b{period.month, period.year, period.month};
        b += binds;
        QSqlQuery q = execSql(
            db,
            "SELECT PKAYNO, BKOD, IIF(AY=:AY AND TUR='1', 1, 0) AS OWN, SUM(VERMAT), SUM(VERMAT1) FROM MEMMAAS "
            "WHERE YIL=:YL AND AY<=:AY2" + personsOfScope(scope, "PKAYNO") + " GROUP BY 1, 2, 3",
            b);
        while (q.next()) {
            Person& p = h.persons_[q.value(0).toInt()];
            const Bases rows{amountFromDouble(q.value(3)), amountFromDouble(q.value(4))};
            p.all.VERMAT += rows.VERMAT;
            p.all.VERMAT1 += rows.VERMAT1;
            if (q.value(2).toInt() == 1) {
                Bases& own = p.replacedByUnit[q.value(1).toInt()];
                own.VERMAT += rows.VERMAT;
                own.VERMAT1 += rows.VERMAT1;
            }
        }
    }
    // Debt records and what payroll months before this one deducted towards the running ones,
    // from the earliest start date of the running records on (the payroll month's date is its 15th).
    const PersonFilter persons = scope.all() ? everyPerson() : personsWithCardIn(scope.unit);
    const DeductedBefore before{period.year, period.month};
    for (const DebtKind kind : {DebtKind::Garnishment, DebtKind::ServiceDebt}) {
        const bool garnishment = kind == DebtKind::Garnishment;
        for (auto& [PKAYNO, records] : loadDebtRecords(db, kind, persons))
            (garnishment ? h.persons_[PKAYNO].garnishments : h.persons_[PKAYNO].serviceDebts) = std::move(records);
        for (const auto& [PKAYNO, paid] : loadDeducted(db, kind, persons, before))
            (garnishment ? h.persons_[PKAYNO].ICRA_ODENEN : h.persons_[PKAYNO].HIZBOR_ODENEN) = paid;
    }
    return h;
}

PayrollHistory ScopeHistory::of(int PKAYNO, int BKOD) const {
    PayrollHistory history;
    const auto it = persons_.find(PKAYNO);
    if (it == persons_.end()) return history;
    const Person& p = it->second;
    history.VERMAT = p.all.VERMAT;
    history.VERMAT1 = p.all.VERMAT1;
    if (const auto own = p.replacedByUnit.find(BKOD); own != p.replacedByUnit.end()) {
        history.VERMAT -= own->second.VERMAT;
        history.VERMAT1 -= own->second.VERMAT1;
    }
    history.ICRA_ODENEN = p.ICRA_ODENEN;
    history.HIZBOR_ODENEN = p.HIZBOR_ODENEN;
    history.ICRA_KAYITLARI = p.garnishments;
    history.HIZBOR_KAYITLARI = p.serviceDebts;
    return history;
}

MonthRun computeMonth(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
    MonthRun run;
    run.period = period;
    run.scope = scope;
    std::vector<RunCard> cards;
    ScopeHistory history;
    {
        // One snapshot for everything the run reads.
        Transaction read(db);
        run.rates = loadRateContext(db, period);
        cards = loadScopeCards(db, scope);
        history = ScopeHistory::load(db, period, scope);
        read.commit();
    }
    for (std::size_t n = 0; n < 10; ++n)
        if (run.rates.kinds[n].inUse()) run.earningsNames[n] = QString::fromStdString(run.rates.kinds[n].ADI).left(15);
    for (std::size_t n = 0; n < 5; ++n)
        if (run.rates.deductionInUse[n]) run.deductionNames[n] = QString::fromStdString(run.rates.deductionName[n]).left(15);

    run.lines.reserve(cards.size());
    const std::size_t total = cards.size();
    for (RunCard& card : cards) {
        RunLine line;
        line.input = std::move(card);
        line.input.archive[3] = period.year;  // YIL of the archive row
        HESAPLA(line.input.card, run.rates, history.of(line.input.card.PKAYNO, line.input.card.BKOD), line.result);
        run.lines.push_back(std::move(line));
        if (progress && (run.lines.size() % 256 == 0 || run.lines.size() == total)) progress(run.lines.size(), total);
    }
    return run;
}

}  // namespace bordro::data
