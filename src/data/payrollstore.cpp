#include "data/payrollstore.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include "core/period.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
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

const QString kStoredKind = QStringLiteral("1");  // TUR of a monthly payroll row

// The values of one person's MEMMAAS row in the order of storedColumnList(), handed to `out`: the
// QVariant list the tests compare with and the statement parameters of the store take the same
// values from this one place.
template <class Sink>
void emitStoredRow(const MonthRun& run, const RunLine& line, Sink& out) {
    const PayrollCard& k = line.input.card;
    const PayrollResult& r = line.result;
    out.integer(line.input.PKOD);
    out.integer(k.BKOD);
    out.text(kStoredKind);
    out.integer(run.period.month);
    out.text(run.period.year);
    out.integer(k.PKAYNO);
    for (Currency a : {r.INDIRIM, k.OZIN, r.HIZBOR, r.AILEYRD, r.COCYRD, r.COCYRD1, r.ARTIS1, r.TERFI, r.AYTUT,
                       r.EGOSTUT, r.TABAY, r.KIDAY, r.OHTTUT, r.EKODTUT, r.YANOD, r.FMESTUT})
        out.money(a);
    // DIGTAZ is the card's amount, kept even in a partial month where GELTOP holds the prorated one.
    for (Currency a : {r.LOJTAZ, r.EKTAZTUT, r.DILTAZ, k.DIGTAZ, r.EMKESD, r.EMKESM}) out.money(a);
    for (Currency a : r.KAZTUT) out.money(a);
    out.money(r.GELTOP);
    out.money(r.GVMAT);
    out.number(r.GVOR / 100);
    for (Currency a : {r.GELVER, r.DAMVER, k.KIRA, r.ICRA, r.OZKES}) out.money(a);
    for (Currency a : r.KESTUT) out.money(a);
    for (Currency a : {r.KESTOP, r.SEN1, r.SEN2, r.SEN3, r.KEFTUT, r.DVMAT, r.EKMAT, r.MAAS, r.ASGIND, r.MYOI,
                       r.MYOP, r.GSSI, r.GSSP, r.GSSMAT, r.GECICI, k.PCEZA})
        out.money(a);
    for (const QString& name : run.earningsNames) out.name(name);
    for (const QString& name : run.deductionNames) out.name(name);
    for (Currency a : {r.BESTUT, r.ACIKKES, r.AGIMAT, r.PEKFARK, r.GELVER1, r.DAMVER1, r.GVMAT1, r.DVMAT1})
        out.money(a);
    out.number(r.GVOR1);
    for (Currency a : {r.GELVERK, r.DAMVERK, r.YEMEK}) out.money(a);
}

// The values of one person's MEMARSIV row in the order of archiveColumnList().
template <class Sink>
void emitArchiveRow(const MonthRun& run, const RunLine& line, Sink& out) {
    out.integer(run.period.month);
    out.text(kStoredKind);
    for (const QVariant& value : line.input.archive) out.value(value);
}

// Collects a row as QVariants, the types the SQL layer binds.
struct VariantRow {
    QVariantList values;
    void integer(int v) { values << v; }
    void text(const QString& v) { values << v; }
    void name(const QString& v) { values << (v.isEmpty() ? QVariant() : QVariant(v)); }
    void money(Currency v) { values << toDatabase(v); }
    void number(double v) { values << v; }
    void value(const QVariant& v) { values << v; }
};

// Writes a row straight into a prepared statement's parameters from `next` on.
struct StatementRow {
    FbStatement& statement;
    int next = 0;
    void integer(int v) { statement.setInt(next++, v); }
    void text(const QString& v) { statement.setText(next++, v); }
    void name(const QString& v) {
        if (v.isEmpty()) statement.setNull(next++);
        else statement.setText(next++, v);
    }
    void money(Currency v) { statement.setDouble(next++, v.toDouble()); }
    void number(double v) { statement.setDouble(next++, v); }
    void value(const QVariant& v) { statement.setValue(next++, v); }
};

// An EXECUTE BLOCK that inserts the MEMMAAS and MEMARSIV rows of `persons` persons in one round
// trip. Firebird 3 takes statements up to 64 KB (see largestBatch()).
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
                const QString name = 'P' + QString::number(n++, 36);
                params << name + ' ' + c.type + "=?";
                values << ':' + name;
            }
            body += (table == &stored ? storedInsert : archiveInsert) + values.join(',') + ");\n";
        }
    }
    return "EXECUTE BLOCK (" + params.join(',') + ") AS BEGIN\n" + body + "END";
}

constexpr int kEmbeddedBatchPersons = 1;

// The most persons whose block still fits the 64 KB Firebird 3 allows a statement's text.
int largestBatch() {
    static const int largest = [] {
        int persons = 1;
        while (persons < 32 && batchStatement(persons + 1).toUtf8().size() < 65535) ++persons;
        return persons;
    }();
    return largest;
}

// Persons per insert statement: over a network every statement is a round trip, so the rows of
// as many persons as fit go in one EXECUTE BLOCK; the embedded engine has no round trip to save
// (and a block costs it more per row than the calls it saves).
int storeBatchPersons(const QSqlDatabase& db) {
    return isLocalDatabaseName(db.databaseName()) && db.hostName().isEmpty() ? kEmbeddedBatchPersons
                                                                             : largestBatch();
}

QString personName(const RunLine& line) {
    return QStringLiteral("%1 (Sicil No %2, Birim Kodu %3)")
        .arg(line.input.ADSOY.trimmed(), QString::number(line.input.PKOD), QString::number(line.input.card.BKOD));
}

// The first of `values` that does not fit its column of `columns`: a text longer than its VARCHAR,
// a number outside SMALLINT. Empty when every value fits.
struct Misfit {
    QString column;
    QString value;
};
std::optional<Misfit> firstMisfit(const std::vector<Column>& columns, const QVariantList& values) {
    const auto count = std::min(columns.size(), static_cast<std::size_t>(values.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const Column& c = columns[i];
        const QVariant& v = values[static_cast<qsizetype>(i)];
        if (v.isNull()) continue;
        if (c.type.startsWith(QLatin1String("VARCHAR("))) {
            const int length = c.type.mid(8, c.type.size() - 9).toInt();
            // Firebird counts a UTF8 column's length in characters (code points).
            if (v.toString().toUcs4().size() > length) return Misfit{c.name, v.toString()};
        } else if (c.type == QLatin1String("SMALLINT")) {
            const double n = v.toDouble();
            if (n < -32768 || n > 32767) return Misfit{c.name, v.toString()};
        }
    }
    return std::nullopt;
}

// Why the database refused a person's rows, for the message: the column whose value does not fit
// when there is one, else the database's reason follows in the detail.
QString refusedPersonMessage(const MonthRun& run, const RunLine& line) {
    const QString tail = QStringLiteral(" Ayın bordrosu kaydedilmedi, önceki kayıtlar olduğu gibi duruyor.");
    std::optional<Misfit> misfit = firstMisfit(storedColumnTypes(), storedValues(run, line));
    QString table = QStringLiteral("MEMMAAS");
    if (!misfit) {
        misfit = firstMisfit(archiveColumnTypes(), archiveValues(run, line));
        table = QStringLiteral("MEMARSIV");
    }
    if (misfit)
        return QStringLiteral("DİKKAT! %1 kişisinin bordrosu kaydedilemedi: %2 tablosunun %3 sütununa yazılacak "
                              "\"%4\" değeri sütuna sığmıyor; kişinin bilgilerini düzeltip yeniden kaydediniz.")
                   .arg(personName(line), table, misfit->column, misfit->value) +
               tail;
    return QStringLiteral("DİKKAT! %1 kişisinin bordrosu kaydedilemedi; ayın bordrosu kaydedilmedi, önceki "
                          "kayıtlar olduğu gibi duruyor.")
        .arg(personName(line));
}

}  // namespace

QString storeFailureMessage(FbCause cause, bool outcomeUnknown, const QString& payroll) {
    if (outcomeUnknown)
        return QStringLiteral(
                   "DİKKAT! Kayıt onaylanırken veritabanı bağlantısı kesildi; ayın %1sunun kaydedilip "
                   "kaydedilmediği bu bilgisayardan anlaşılamıyor. Bordro ya bütünüyle kaydedildi ya da hiç "
                   "kaydedilmedi: bağlantı yeniden kurulunca ayın kayıtlı %1sunu kontrol ediniz, kaydedilmemişse "
                   "kaydı yeniden yapınız.")
            .arg(payroll);
    const QString notStored =
        QStringLiteral(" Ayın %1su kaydedilmedi; yapılan değişiklikler geri alındı, önceki kayıtlar olduğu gibi duruyor. ")
            .arg(payroll);
    switch (cause) {
    case FbCause::DiskFull:
        return QStringLiteral("DİKKAT! Veritabanının bulunduğu diskte yer kalmadı.") + notStored +
               QStringLiteral("Diskte yer açtıktan sonra kaydı yeniden yapınız.");
    case FbCause::Storage:
        return QStringLiteral("DİKKAT! Veritabanı dosyası okunamadı ya da yazılamadı (disk ya da dosya hatası).") +
               notStored + QStringLiteral("Diski ve veritabanını kontrol ettirdikten sonra kaydı yeniden yapınız.");
    case FbCause::Connection:
        return QStringLiteral("DİKKAT! Veritabanı sunucusuyla bağlantı koptu.") + notStored +
               QStringLiteral("Sunucunun çalıştığını ve ağ bağlantısını kontrol edip kaydı yeniden yapınız.");
    case FbCause::Shutdown:
        return QStringLiteral("DİKKAT! Veritabanı ya da bu bilgisayarın veritabanı bağlantısı kapatıldı (sunucu "
                              "durduruldu ya da veritabanı bakıma alındı).") +
               notStored + QStringLiteral("Veritabanı yeniden kullanıma açılınca kaydı yeniden yapınız.");
    case FbCause::Statement:
    case FbCause::Conflict:
        break;
    }
    return QStringLiteral("DİKKAT! Veritabanı kaydı tamamlayamadı.") + notStored;
}

namespace {

QString cancelledMessage() {
    return QStringLiteral("DİKKAT! Programı kapatma isteği geldi; ayın bordrosu kaydedilmedi, önceki kayıtlar olduğu "
                          "gibi duruyor.");
}

QString unitCondition(const RunScope& scope) {
    return scope.all() ? QString() : QStringLiteral(" AND BKOD=?");
}

QVariantList withUnit(QVariantList binds, const RunScope& scope) {
    if (!scope.all()) binds << scope.unit;
    return binds;
}

// The facts of `run` through `scalar(sql, binds)`, the first value of the first row or nothing.
template <class Scalar>
StoreFacts storeFacts(const MonthRun& run, const QDate& today, Scalar scalar) {
    StoreFacts f;
    f.listEmpty = run.lines.empty();
    f.workingYear = run.period.year;
    f.computerYear = today.year();
    f.month = run.period.month;
    const std::optional<double> last = scalar("SELECT MAX(AY) FROM MEMMAAS WHERE YIL=? AND TUR='1'" +
                                                  unitCondition(run.scope),
                                              withUnit({run.period.year}, run.scope));
    if (last) f.lastStoredMonth = static_cast<int>(*last);
    const std::optional<double> journal =
        scalar("SELECT MAX(YEVNO) FROM MEMMAAS WHERE TUR='1' AND AY=? AND YIL=? AND YEVNO<>0" +
                   unitCondition(run.scope),
               withUnit({run.period.month, run.period.year}, run.scope));
    if (journal) {
        const double number = *journal;
        f.journalNumber = number == std::floor(number) ? QString::number(static_cast<qint64>(number))
                                                       : QString::number(number);
    }
    return f;
}

// The audit row of a stored month, in the store's own transaction (the same row insertAuditRow
// writes).
void insertStoreAuditRow(FbTransaction& transaction, const MonthRun& run, const StoreRequest& request) {
    AuditEntry entry;
    entry.description = QStringLiteral("YIL:%1 AY:%2 Birim Kodu:%3")
                            .arg(run.period.year, QString::number(run.period.month),
                                 run.scope.all() ? QStringLiteral("Tümü") : QString::number(run.scope.unit));
    entry.section = QStringLiteral("MEM-MAAŞ");
    entry.kind = QChar('D');
    fbExec(transaction, kAuditInsert, auditRowValues(request.user, entry, request.now));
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
    return storeFacts(run, today, [&](const QString& sql, const QVariantList& binds) -> std::optional<double> {
        const QVariant value = scalar(db, sql, binds);
        if (value.isNull()) return std::nullopt;
        return value.toDouble();
    });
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
    VariantRow row;
    row.values.reserve(static_cast<qsizetype>(storedColumnTypes().size()));
    emitStoredRow(run, line, row);
    return row.values;
}

QVariantList archiveValues(const MonthRun& run, const RunLine& line) {
    VariantRow row;
    row.values.reserve(static_cast<qsizetype>(archiveColumnTypes().size()));
    emitArchiveRow(run, line, row);
    return row.values;
}

void writeMonthRows(FbTransaction& transaction, const MonthRun& run, int batchPersons,
                    const std::function<bool()>& cancelled) {
    fbExec(transaction, "DELETE FROM MEMMAAS WHERE AY=? AND YIL=? AND TUR='1'" + unitCondition(run.scope),
           withUnit({run.period.month, run.period.year}, run.scope));
    fbExec(transaction, "DELETE FROM MEMARSIV WHERE AY=? AND TUR='1' AND YIL=?" + unitCondition(run.scope),
           withUnit({run.period.month, run.period.year}, run.scope));

    const std::size_t total = run.lines.size();
    if (total == 0) return;
    batchPersons = std::clamp(batchPersons, 1, largestBatch());
    const QString prepareMessage = QStringLiteral("DİKKAT! Bordro kayıt komutu hazırlanamadı.");
    auto prepare = [&](int persons) {
        try {
            return std::make_unique<FbStatement>(transaction, batchStatement(persons));
        } catch (const DataError& e) {
            throw DataError(prepareMessage, e.detail());
        }
    };
    // One person's rows go in two plain INSERTs: on the embedded engine that is the cheapest way
    // in (a block of several persons costs more per row than it saves in calls).
    const auto insertOf = [](const char* table, const QStringList& columns) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(table), columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(','));
    };
    std::unique_ptr<FbStatement> stored, archive, full;
    try {
        stored = std::make_unique<FbStatement>(transaction, insertOf("MEMMAAS", storedColumns()));
        archive = std::make_unique<FbStatement>(transaction, insertOf("MEMARSIV", archiveColumns()));
    } catch (const DataError& e) {
        throw DataError(prepareMessage, e.detail());
    }
    if (batchPersons > 1 && total >= static_cast<std::size_t>(batchPersons)) full = prepare(batchPersons);

    // A batch the database refuses is written again person by person (the failed statement left
    // nothing behind) to name the person whose row it refuses. A conflict with another
    // transaction, or a failure of the database, the connection or the machine, is no one
    // person's fault and goes to the caller as it is.
    auto writeOne = [&](std::size_t p) {
        const RunLine& line = run.lines[p];
        try {
            StatementRow storedRow{*stored};
            emitStoredRow(run, line, storedRow);
            stored->execute();
            StatementRow archiveRow{*archive};
            emitArchiveRow(run, line, archiveRow);
            archive->execute();
        } catch (const FbError& e) {
            if (e.isConflict() || e.isSystemFailure()) throw;
            throw StorePersonError(refusedPersonMessage(run, line), e.detail(), line.input.card.PKAYNO,
                                   line.input.card.BKOD);
        } catch (const DataError& e) {
            // A setter refused a value the statement cannot take (a number outside its column).
            throw StorePersonError(refusedPersonMessage(run, line), e.fullText(), line.input.card.PKAYNO,
                                   line.input.card.BKOD);
        }
    };
    auto checkCancelled = [&] {
        if (cancelled && cancelled())
            throw StoreCancelled(cancelledMessage());
    };
    std::size_t p = 0;
    if (full) {
        const auto batch = static_cast<std::size_t>(batchPersons);
        for (; p + batch <= total; p += batch) {
            checkCancelled();
            bool refused = false;
            try {
                StatementRow row{*full};
                for (std::size_t i = p; i < p + batch; ++i) {
                    emitStoredRow(run, run.lines[i], row);
                    emitArchiveRow(run, run.lines[i], row);
                }
                full->execute();
            } catch (const FbError& e) {
                if (e.isConflict() || e.isSystemFailure()) throw;
                refused = true;
            } catch (const DataError&) {
                refused = true;
            }
            if (refused)
                for (std::size_t i = p; i < p + batch; ++i) writeOne(i);
        }
    }
    for (; p < total; ++p) {
        if (p % 64 == 0) checkCancelled();
        writeOne(p);
    }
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
        bool committing = false;
        try {
            // Without the undo log: a store that fails is marked rolled back as a whole.
            FbTransaction store(db, FbTransaction::Mode::Bulk);
            // The units' rows serve as the lock of the month's store: a second workstation storing
            // an overlapping scope waits here, and its snapshot transaction then fails with an
            // update conflict once the first has committed.
            fbExec(store, "UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M'" + unitCondition(run.scope),
                   withUnit({}, run.scope));
            // The user answered the questions on what was stored then; if another workstation
            // stored in between, those answers no longer hold.
            const StoreFacts now = storeFacts(run, request.today, [&](const QString& sql, const QVariantList& binds) {
                return fbScalar(store, sql, binds);
            });
            if (!(now == facts))
                throw StoreConflict(kConcurrentStoreMessage,
                                    QStringLiteral("Kayıtlı aylar sorular sorulduktan sonra değişti."));
            writeMonthRows(store, run, storeBatchPersons(db), request.cancelled);
            if (request.auditOn) insertStoreAuditRow(store, run, request);
            // The last moment a request to end the program can still leave the month as it was;
            // one that comes later is answered once the commit has returned.
            if (request.cancelled && request.cancelled())
                throw StoreCancelled(cancelledMessage());
            committing = true;
            store.commit();
        } catch (const FbError& e) {
            if (e.isConflict()) throw StoreConflict(kConcurrentStoreMessage, e.detail());
            if (e.isSystemFailure()) {
                const bool unknown = committing && (e.cause() == FbCause::Connection || e.cause() == FbCause::Shutdown);
                throw StoreSystemError(storeFailureMessage(e.cause(), unknown, QStringLiteral("bordro")), e.detail(), e.cause(), unknown);
            }
            throw;
        }
        outcome.storedPersons = static_cast<int>(run.lines.size());
    }
    // The month is stored: a failure to read its totals now changes nothing of that.
    try {
        outcome.totals = ALTTOPLAM(db, run.period, run.scope);
    } catch (const DataError& e) {
        if (request.singlePerson) throw;
        outcome.totalsError = e.fullText();
    }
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
    for (const Sum& s : sums) select << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(s.column));
    QSqlQuery q = execSql(db,
                          "SELECT " + select.join(',') + " FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='1'" +
                              unitCondition(scope),
                          withUnit({period.year, period.month}, scope));
    UnitTotals totals;
    const bool found = q.next();
    const NamedRow row(q);
    for (const Sum& s : sums) totals.insert(QLatin1String(s.name), found ? row.amount(s.column) : Currency());
    totals.insert(QStringLiteral("ARTIS2"), totals.value("ARTIS") + totals.value("ARTIS"));
    return totals;
}

}  // namespace bordro::data
