/*
 * Supplies what the payroll stores share: column-name lists and positional INSERT texts, a check
 * for the first value too wide for its column, the Turkish messages, the audit row, and the
 * mapping of database failures to the store's errors. prepareRowInserts, insertStoreAudit and
 * throwStoreFailure all work on the one FbTransaction of a store.
 */
#include "data/storerows.h"

namespace bordro::data::storerows {

QStringList namesOf(std::span<const Column> columns) {
    QStringList names;
    for (const Column& c : columns) names << QLatin1String(c.name);
    return names;
}

QString insertOf(const char* table, const QStringList& columns) {
    // One "?" per column, so insertOf("MEMMAAS", {"YIL","AY"}) gives "INSERT INTO MEMMAAS (YIL,AY)
    // VALUES (?,?)" and values are bound in column order.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(','));
}

std::optional<Misfit> firstMisfit(std::span<const Column> columns, const QVariantList& values) {
    qsizetype i = 0;
    for (const Column& c : columns) {
        // Values and columns pair by position: when the values run out, the remaining columns go
        // unchecked, and a NULL value is never reported.
        if (i >= values.size()) break;
        const QVariant& v = values[i++];
        if (v.isNull()) continue;
        if (c.type == ColumnType::Code || c.type == ColumnType::Year) {
            const qsizetype length = c.type == ColumnType::Code ? 1 : 4;
            // Length is counted in code points via toUcs4, so a code "AB" (2 > 1) or a year
            // "20245" (5 > 4) is a misfit while "2024" is not.
            if (v.toString().toUcs4().size() > length) return Misfit{QLatin1String(c.name), v.toString()};
        } else if (c.type == ColumnType::SmallInt) {
            // Compared as a double, so 40000 is reported while 32767 and -32768 pass.
            const double n = v.toDouble();
            if (n < -32768 || n > 32767) return Misfit{QLatin1String(c.name), v.toString()};
        }
    }
    return std::nullopt;
}

QString notStoredTail(const QString& payrollName) {
    return QStringLiteral(" Ayın %1 kaydedilmedi, önceki kayıtlar olduğu gibi duruyor.").arg(payrollName);
}

QString refusedPersonMessage(const QString& person, const QString& payrollName, std::span<const Column> storedColumns,
                             const QVariantList& storedValues, std::span<const Column> archiveColumns,
                             const QVariantList& archiveValues) {
    // The MEMMAAS row is checked first; only when all of it fits is the MEMARSIV row searched, and
    // the table named in the message is the one whose search found the value.
    std::optional<Misfit> misfit = firstMisfit(storedColumns, storedValues);
    QString table = QStringLiteral("MEMMAAS");
    if (!misfit) {
        misfit = firstMisfit(archiveColumns, archiveValues);
        table = QStringLiteral("MEMARSIV");
    }
    if (misfit)
        return QStringLiteral("DİKKAT! %1 kişisinin %2 kaydedilemedi: %3 tablosunun %4 sütununa yazılacak \"%5\" değeri "
                              "sütuna sığmıyor; kişinin bilgilerini düzeltip yeniden kaydediniz.")
                   .arg(person, payrollName, table, misfit->column, misfit->value) +
               notStoredTail(payrollName);
    return QStringLiteral("DİKKAT! %1 kişisinin %2 satırı veritabanınca kabul edilmedi.").arg(person, payrollName) +
           notStoredTail(payrollName);
}

QString conflictMessage(const QString& payrollName) {
    return QStringLiteral("DİKKAT! Bu ayın %1 aynı anda başka bir iş istasyonunda kaydedildi; bu kayıt yapılmadı. "
                          "Kaydedilen bordroyu kontrol ediniz.")
        .arg(payrollName);
}

void checkNotEarlier(int month, std::optional<double> lastStored) {
    // Only an earlier month is refused: storing again the last stored month (month 5, last 5)
    // passes, while month 4 with last 5 throws.
    if (lastStored && month < static_cast<int>(*lastStored))
        throw DataError(kEarlierMonthMessage, QStringLiteral("Kayıtlı son ay: %1").arg(static_cast<int>(*lastStored)));
}

RowInserts prepareRowInserts(FbTransaction& store, const QStringList& storedColumns, const QStringList& archiveColumns,
                             const QString& prepareMessage) {
    RowInserts inserts;
    try {
        inserts.stored = std::make_unique<FbStatement>(store, insertOf("MEMMAAS", storedColumns));
        inserts.archive = std::make_unique<FbStatement>(store, insertOf("MEMARSIV", archiveColumns));
    } catch (const FbError& e) {
        // Conflicts and system failures keep their FbError type for the store's outer handler; any
        // other refusal of a statement becomes DataError with prepareMessage and the driver's
        // detail.
        if (e.isConflict() || e.isSystemFailure()) throw;
        throw DataError(prepareMessage, e.detail());
    }
    return inserts;
}

void insertStoreAudit(FbTransaction& store, const AuditUser& user, const QDateTime& now, const QString& year,
                      int month, int unit, const QString& section) {
    AuditEntry entry;
    entry.description =
        QStringLiteral("YIL:%1 AY:%2 Birim Kodu:%3").arg(year, QString::number(month), QString::number(unit));
    entry.section = section;
    entry.kind = QChar('D');
    fbExec(store, QString::fromLatin1(kAuditInsert), auditRowValues(user, entry, now));
}

void throwStoreFailure(const FbError& e, bool committing, const QString& conflict, const QString& payrollStem) {
    if (e.isConflict()) throw StoreConflict(conflict, e.detail());
    if (e.isSystemFailure()) {
        // The outcome counts as unknown only when the connection broke or the server shut down
        // during the commit, when the commit may or may not have reached the database.
        const bool unknown = committing && (e.cause() == FbCause::Connection || e.cause() == FbCause::Shutdown);
        throw StoreSystemError(storeFailureMessage(e.cause(), unknown, payrollStem), e.detail(), e.cause(), unknown);
    }
    // Called from the handler of `e`: the error goes on as it was thrown.
    throw;
}

}  // namespace bordro::data::storerows
