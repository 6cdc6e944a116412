#include "data/payrollstore.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/sql.h"

#include "core/period.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace bordro::data {
namespace {

using namespace bordro::payroll;

// Column names and the types of the batch's parameters. A stored row's amounts are DOUBLE
// PRECISION, codes and names VARCHAR, numbers SMALLINT, as the tables declare them.
struct Column {
    QString name;
    QString type;
};

std::vector<Column> storedColumnList() {
    std::vector<Column> c;
    const QString d = QStringLiteral("DOUBLE PRECISION");
    const QString s = QStringLiteral("SMALLINT");
    auto add = [&](std::initializer_list<const char*> names, const QString& type) {
        for (const char* n : names) c.push_back({QString::fromLatin1(n), type});
    };
    add({"PKOD", "BKOD"}, s);
    add({"TUR"}, "VARCHAR(1)");
    add({"AY"}, s);
    add({"YIL"}, "VARCHAR(4)");
    add({"PKAYNO"}, s);
    add({"INDIRIM", "OZIN", "HIZBOR", "AILEYRD", "COCYRD", "COCYRD1", "ARTIS", "TERFAR", "AYTUT", "EGOSTUT",
         "TABAY", "KIDAY", "OZHIZTAZ", "EKODTUT", "YANOD", "FAZMES", "LOJTAZ", "EKTAZ", "DILTAZ", "DIGTAZ",
         "EMKESD", "EMKESM", "KAZ1", "KAZ2", "KAZ3", "KAZ4", "KAZ5", "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10",
         "GELTOP", "VERMAT", "VEROR", "GELVER", "DAMVER", "KIRA", "ICRA", "OZELKES", "KES1", "KES2", "KES3",
         "KES4", "KES5", "KESTOP", "SEN1", "SEN2", "SEN3", "KEFALET", "DVMAT", "EKMAT", "MAAS", "VIADE", "MYOI",
         "MYOP", "GSSI", "GSSP", "GSSMAT", "DVVIADE", "PCEZA"},
        d);
    add({"KAZA1", "KAZA2", "KAZA3", "KAZA4", "KAZA5", "KAZA6", "KAZA7", "KAZA8", "KAZA9", "KAZA10", "KESA1",
         "KESA2", "KESA3", "KESA4", "KESA5"},
        "VARCHAR(15)");
    add({"BES", "ACIKKES", "AGIMAT", "PEKFARK", "GELVER1", "DAMVER1", "VERMAT1", "DVMAT1", "VEROR1", "GELVERKES",
         "DAMVERKES", "YEMEK"},
        d);
    return c;
}

std::vector<Column> archiveColumnList() {
    std::vector<Column> c{{"AY", "SMALLINT"}, {"TUR", "VARCHAR(2)"}};
    for (const char* n : kArchiveCardColumns) {
        const QString name = QString::fromLatin1(n);
        QString type = QStringLiteral("SMALLINT");
        if (name == "YIL") type = "VARCHAR(4)";
        else if (name == "YIG") type = "VARCHAR(5)";
        else if (name == "SENDIKA") type = "VARCHAR(30)";
        else if (name == "MHAL" || name == "ESI" || name == "KEFALET" || name == "VEKIL" || name == "KISTEMKES" ||
                 name == "GSSTUR")
            type = "VARCHAR(1)";
        else if (name == "KGUN") type = "FLOAT";
        else if (name == "TERTAR") type = "DATE";
        c.push_back({name, type});
    }
    return c;
}

const std::vector<Column>& storedColumnTypes() {
    static const std::vector<Column> c = storedColumnList();
    return c;
}
const std::vector<Column>& archiveColumnTypes() {
    static const std::vector<Column> c = archiveColumnList();
    return c;
}

QStringList namesOf(const std::vector<Column>& columns) {
    QStringList names;
    for (const Column& c : columns) names << c.name;
    return names;
}

QVariant money(Currency amount) { return toDatabase(amount); }

// An EXECUTE BLOCK that inserts the MEMMAAS and MEMARSIV rows of `persons` persons in one round
// trip. Firebird 3 takes statements up to 64 KB; the batch size keeps well under it.
QString batchStatement(int persons) {
    const auto& stored = storedColumnTypes();
    const auto& archive = archiveColumnTypes();
    const QString storedInsert = "INSERT INTO MEMMAAS (" + namesOf(stored).join(',') + ") VALUES (";
    const QString archiveInsert = "INSERT INTO MEMARSIV (" + namesOf(archive).join(',') + ") VALUES (";
    QStringList params;
    QString body;
    int n = 0;
    for (int p = 0; p < persons; ++p) {
        for (const auto* table : {&stored, &archive}) {
            QStringList values;
            for (const Column& c : *table) {
                const QString name = 'P' + QString::number(n++);
                params << name + ' ' + c.type + "=?";
                // Referenced as :"P0": the quoted form is the same PSQL name, and the SQL layer
                // does not mistake it for a named placeholder of its own.
                values << ":\"" + name + '"';
            }
            body += (table == &stored ? storedInsert : archiveInsert) + values.join(',') + ");\n";
        }
    }
    return "EXECUTE BLOCK (" + params.join(',') + ") AS BEGIN\n" + body + "END";
}

constexpr int kBatchPersons = 8;

bool isLockConflict(const QString& text) {
    const QString t = text.toLower();
    return t.contains("concurrent") || t.contains("deadlock") || t.contains("lock conflict") ||
           t.contains("update conflicts");
}

QString personName(const RunLine& line) {
    return QStringLiteral("%1 (Sicil No %2, Birim Kodu %3)")
        .arg(line.input.ADSOY.trimmed(), QString::number(line.input.PKOD), QString::number(line.input.card.BKOD));
}

QString unitCondition(const RunScope& scope) {
    return scope.all() ? QString() : QStringLiteral(" AND BKOD=:BK");
}

QVariantList withUnit(QVariantList binds, const RunScope& scope) {
    if (!scope.all()) binds << scope.unit;
    return binds;
}

}  // namespace

QString journalQuestion(const QString& journalNumber) {
    return QStringLiteral("DİKKAT.. %1 Numaralı Yevmiye Kaydı Oluşturulmuştur, Devam Etmek İstiyormusunuz ")
        .arg(journalNumber);
}

QString journalReminder(const QString& journalNumber) {
    return QStringLiteral("Lütfen %1 Numaralı Yevmiye Kaydını Kontrol Ediniz ").arg(journalNumber);
}

QString alreadyStoredQuestion(int month) {
    return QStringLiteral("D İ K K A T %1 AYI MAASLARI YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR")
        .arg(QString::fromUtf8(std::string(monthName(month))));
}

StoreVerdict decideStore(const StoreFacts& facts, StoreDialog& dialog) {
    if (facts.listEmpty) return StoreVerdict::NotStored;
    if (facts.workingYear != QString::number(facts.computerYear)) {
        dialog.tell(kYearDiffersMessage);
        return StoreVerdict::NotStored;
    }
    if (facts.lastStoredMonth && facts.month < *facts.lastStoredMonth) {
        dialog.tell(kEarlierMonthMessage);
        return StoreVerdict::NotStored;
    }
    if (!facts.journalNumber.isEmpty()) {
        if (!dialog.ask(journalQuestion(facts.journalNumber))) return StoreVerdict::Aborted;
        dialog.tell(journalReminder(facts.journalNumber));
    }
    if (facts.lastStoredMonth && *facts.lastStoredMonth == facts.month) {
        if (!dialog.ask(alreadyStoredQuestion(facts.month))) return StoreVerdict::NotStored;
    }
    return StoreVerdict::Store;
}

StoreFacts readStoreFacts(const QSqlDatabase& db, const MonthRun& run, const QDate& today) {
    StoreFacts f;
    f.listEmpty = run.lines.empty();
    f.workingYear = run.period.year;
    f.computerYear = today.year();
    f.month = run.period.month;
    const QVariant last = scalar(db, "SELECT MAX(AY) FROM MEMMAAS WHERE YIL=:YL AND TUR='1'" + unitCondition(run.scope),
                                 withUnit({run.period.year}, run.scope));
    if (!last.isNull()) f.lastStoredMonth = last.toInt();
    const QVariant journal =
        scalar(db,
               "SELECT MAX(YEVNO) FROM MEMMAAS WHERE TUR='1' AND AY=:AA AND YIL=:YL AND YEVNO<>0" +
                   unitCondition(run.scope),
               withUnit({run.period.month, run.period.year}, run.scope));
    if (!journal.isNull()) {
        const double number = journal.toDouble();
        f.journalNumber = number == std::floor(number) ? QString::number(static_cast<qint64>(number))
                                                       : QString::number(number);
    }
    return f;
}

const QStringList& storedColumns() {
    static const QStringList names = namesOf(storedColumnTypes());
    return names;
}

const QStringList& archiveColumns() {
    static const QStringList names = namesOf(archiveColumnTypes());
    return names;
}

QVariantList storedValues(const MonthRun& run, const RunLine& line) {
    const PayrollCard& k = line.input.card;
    const PayrollResult& r = line.result;
    QVariantList v;
    v.reserve(94);
    v << line.input.PKOD << k.BKOD << QStringLiteral("1") << run.period.month << run.period.year << k.PKAYNO;
    v << money(r.INDIRIM) << money(k.OZIN) << money(r.HIZBOR);
    v << money(r.AILEYRD) << money(r.COCYRD) << money(r.COCYRD1) << money(r.ARTIS1) << money(r.TERFI);
    v << money(r.AYTUT) << money(r.EGOSTUT) << money(r.TABAY) << money(r.KIDAY) << money(r.OHTTUT)
      << money(r.EKODTUT) << money(r.YANOD) << money(r.FMESTUT);
    // DIGTAZ is the card's amount, kept even in a partial month where GELTOP holds the prorated one.
    v << money(r.LOJTAZ) << money(r.EKTAZTUT) << money(r.DILTAZ) << money(k.DIGTAZ);
    v << money(r.EMKESD) << money(r.EMKESM);
    for (Currency a : r.KAZTUT) v << money(a);
    v << money(r.GELTOP) << money(r.GVMAT) << r.GVOR / 100 << money(r.GELVER) << money(r.DAMVER);
    v << money(k.KIRA) << money(r.ICRA) << money(r.OZKES);
    for (Currency a : r.KESTUT) v << money(a);
    v << money(r.KESTOP);
    v << money(r.SEN1) << money(r.SEN2) << money(r.SEN3) << money(r.KEFTUT) << money(r.DVMAT) << money(r.EKMAT)
      << money(r.MAAS) << money(r.ASGIND);
    v << money(r.MYOI) << money(r.MYOP) << money(r.GSSI) << money(r.GSSP) << money(r.GSSMAT) << money(r.GECICI)
      << money(k.PCEZA);
    for (const QString& name : run.earningsNames) v << (name.isEmpty() ? QVariant() : QVariant(name));
    for (const QString& name : run.deductionNames) v << (name.isEmpty() ? QVariant() : QVariant(name));
    v << money(r.BESTUT) << money(r.ACIKKES) << money(r.AGIMAT) << money(r.PEKFARK);
    v << money(r.GELVER1) << money(r.DAMVER1) << money(r.GVMAT1) << money(r.DVMAT1) << r.GVOR1;
    v << money(r.GELVERK) << money(r.DAMVERK) << money(r.YEMEK);
    return v;
}

QVariantList archiveValues(const MonthRun& run, const RunLine& line) {
    QVariantList v;
    v.reserve(43);
    v << run.period.month << QStringLiteral("1");
    for (const QVariant& value : line.input.archive) v << value;
    return v;
}

void writeMonthRows(const QSqlDatabase& db, const MonthRun& run) {
    execSql(db, "DELETE FROM MEMMAAS WHERE AY=:AY AND YIL=:YL AND TUR='1'" + unitCondition(run.scope),
            withUnit({run.period.month, run.period.year}, run.scope));
    execSql(db, "DELETE FROM MEMARSIV WHERE AY=:AY AND TUR='1' AND YIL=:YL" + unitCondition(run.scope),
            withUnit({run.period.month, run.period.year}, run.scope));

    const std::size_t total = run.lines.size();
    QSqlQuery full(db), single(db);
    full.setForwardOnly(true);
    single.setForwardOnly(true);
    auto prepare = [](QSqlQuery& q, int persons) {
        if (!q.prepare(batchStatement(persons)))
            throw DataError(QStringLiteral("DİKKAT! Bordro kayıt komutu hazırlanamadı."), q.lastError().text());
    };
    prepare(single, 1);
    if (total >= static_cast<std::size_t>(kBatchPersons)) prepare(full, kBatchPersons);

    auto bind = [&](QSqlQuery& q, std::size_t from, std::size_t count) {
        int i = 0;
        for (std::size_t p = from; p < from + count; ++p) {
            for (const QVariant& value : storedValues(run, run.lines[p])) q.bindValue(i++, value);
            for (const QVariant& value : archiveValues(run, run.lines[p])) q.bindValue(i++, value);
        }
    };
    // A batch the database refuses is written again person by person (the failed statement left
    // nothing behind) to name the person whose row it refuses.
    auto writeOne = [&](std::size_t p) {
        bind(single, p, 1);
        if (!single.exec()) {
            const QString why = single.lastError().text();
            throw StorePersonError(QStringLiteral("DİKKAT! %1 kişisinin bordrosu kaydedilemedi; ayın bordrosu "
                                                  "kaydedilmedi, önceki kayıtlar olduğu gibi duruyor.")
                                       .arg(personName(run.lines[p])),
                                   why, run.lines[p].input.card.PKAYNO, run.lines[p].input.card.BKOD);
        }
    };
    std::size_t p = 0;
    for (; p + kBatchPersons <= total; p += kBatchPersons) {
        bind(full, p, kBatchPersons);
        if (!full.exec()) {
            for (std::size_t i = p; i < p + kBatchPersons; ++i) writeOne(i);
        }
    }
    for (; p < total; ++p) writeOne(p);
}

StoreOutcome BORDROYAZ(const QSqlDatabase& db, const MonthRun& run, StoreDialog& dialog, const StoreRequest& request) {
    StoreOutcome outcome;
    StoreFacts facts;
    {
        Transaction read(db);
        facts = readStoreFacts(db, run, request.today);
        read.commit();
    }
    outcome.verdict = decideStore(facts, dialog);
    if (outcome.verdict != StoreVerdict::Store) return outcome;

    if (!request.singlePerson) {
        Transaction store(db);
        // The units' rows serve as the lock of the month's store: a second workstation storing an
        // overlapping scope waits here, and its snapshot transaction then fails with an update
        // conflict once the first has committed.
        QSqlQuery lock(db);
        const QString lockSql =
            QStringLiteral("UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M'") + (run.scope.all() ? QString() : " AND BKOD=?");
        lock.prepare(lockSql);
        if (!run.scope.all()) lock.addBindValue(run.scope.unit);
        if (!lock.exec()) throw StoreConflict(kConcurrentStoreMessage, lock.lastError().text());
        // The user answered the questions on what was stored then; if another workstation stored
        // in between, those answers no longer hold.
        if (!(readStoreFacts(db, run, request.today) == facts))
            throw StoreConflict(kConcurrentStoreMessage,
                                QStringLiteral("Kayıtlı aylar sorular sorulduktan sonra değişti."));
        try {
            writeMonthRows(db, run);
        } catch (const StorePersonError&) {
            throw;
        } catch (const DataError& e) {
            if (isLockConflict(e.detail())) throw StoreConflict(kConcurrentStoreMessage, e.detail());
            throw;
        }
        if (request.auditOn) {
            AuditEntry entry;
            entry.description = QStringLiteral("YIL:%1 AY:%2 Birim Kodu:%3")
                                    .arg(run.period.year, QString::number(run.period.month),
                                         run.scope.all() ? QStringLiteral("Tümü") : QString::number(run.scope.unit));
            entry.section = QStringLiteral("MEM-MAAŞ");
            entry.kind = QChar('D');
            insertAuditRow(db, request.user, entry, request.now);
        }
        store.commit();
        outcome.storedPersons = static_cast<int>(run.lines.size());
    }
    outcome.totals = ALTTOPLAM(db, run.period, run.scope);
    return outcome;
}

UnitTotals ALTTOPLAM(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope) {
    struct Sum {
        const char* column;
        const char* name;
    };
    static const Sum sums[] = {
        {"COCYRD", "COCYRD"}, {"COCYRD1", "COCYRD1"}, {"AILEYRD", "AILEYRD"}, {"ARTIS", "ARTIS"},
        {"TERFAR", "TERFAR"}, {"AYTUT", "AYTUT"}, {"EGOSTUT", "EGOSTUT"}, {"EKODTUT", "EKOD"},
        {"TABAY", "TABAY"}, {"KIDAY", "KIDAY"}, {"YANOD", "YANOD"}, {"FAZMES", "FAZMES"},
        {"OZHIZTAZ", "OHT"}, {"LOJTAZ", "LOJTAZ"}, {"EKTAZ", "EKTAZ"}, {"DILTAZ", "DILTAZ"},
        {"DIGTAZ", "DIGTAZ"}, {"YEMEK", "YEMEK"}, {"KAZ1", "KAZ1"}, {"KAZ2", "KAZ2"}, {"KAZ3", "KAZ3"},
        {"KAZ4", "KAZ4"}, {"KAZ5", "KAZ5"}, {"KAZ6", "KAZ6"}, {"KAZ7", "KAZ7"}, {"KAZ8", "KAZ8"},
        {"KAZ9", "KAZ9"}, {"KAZ10", "KAZ10"}, {"EMKESD", "EMKESD"}, {"EMKESM", "EMKESM"}, {"MYOI", "MYOI"},
        {"MYOP", "MYOP"}, {"GSSI", "GSSI"}, {"GSSP", "GSSP"}, {"DVVIADE", "DVVIADE"}, {"GELTOP", "GELTOP"},
        {"GELVER", "GELVER"}, {"DAMVER", "DAMVER"}, {"INDIRIM", "INDIRIM"}, {"HIZBOR", "HIZBOR"},
        {"SEN1", "SEN1"}, {"SEN2", "SEN2"}, {"SEN3", "SEN3"}, {"KIRA", "KIRA"}, {"ICRA", "ICRA"},
        {"KEFALET", "KEFALET"}, {"OZELKES", "OZELKES"}, {"VIADE", "VIADE"}, {"MAAS", "MAAS"},
        {"PCEZA", "PCEZA"}, {"EKFARK", "EKFARK"}, {"KESTOP", "KESTOP"}, {"KES1", "KES1"}, {"KES2", "KES2"},
        {"KES3", "KES3"}, {"KES4", "KES4"}, {"KES5", "KES5"}, {"BES", "BES"}, {"OTRUCR", "OTRUCR"},
        {"ACIKKES", "ACIKKES"}, {"GELVERKES", "GELVERKES"}, {"DAMVERKES", "DAMVERKES"},
    };
    QStringList select;
    for (const Sum& s : sums) select << QStringLiteral("SUM(%1)").arg(QLatin1String(s.column));
    QSqlQuery q = execSql(db,
                          "SELECT " + select.join(',') + " FROM MEMMAAS WHERE YIL=:YL AND AY=:AA AND TUR='1'" +
                              unitCondition(scope),
                          withUnit({period.year, period.month}, scope));
    UnitTotals totals;
    const bool row = q.next();
    int i = 0;
    for (const Sum& s : sums) totals.insert(QLatin1String(s.name), row ? amountFromDouble(q.value(i++)) : Currency());
    totals.insert(QStringLiteral("ARTIS2"), totals.value("ARTIS") + totals.value("ARTIS"));
    return totals;
}

}  // namespace bordro::data
