// The query plans of the payroll lists: every statement a list runs prepares on a real database,
// and every list, of one month or of a whole year, reads the stored rows (MEMMAAS) through an
// index, never by scanning the whole table; the plan reader itself on statements whose plan is
// known.
#include "testsupport.h"

#include "data/dataerror.h"
#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrolllists.h"
#include "data/payrollstore.h"
#include "data/queryplan.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Two databases: a new one with no rows (the engine has no sizes to go by) and one holding a
// stored year of a small institution (twelve months of kind-'1' rows, written as the payroll
// stores them), where the engine weighs the stored rows against the cards.
class ListPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new ScratchDir;
        db = openNewDatabase(scratch->path("PERSONEL.GDB"), "listplans-test").release();
    }
    // Built by the test that needs it only: each test runs as a process of its own.
    static data::Database* storedYear() {
        if (stored) return stored;
        stored = openNewDatabase(scratch->path("YIL.GDB"), "listplans-year").release();
        data::fillSampleInstitution(stored->db(), {"2024", 60, 5});
        std::vector<data::MonthRun> runs;
        for (int month = 1; month <= 12; ++month) runs.push_back(data::computeMonth(stored->db(), {"2024", month}, {0}));
        data::FbTransaction transaction(stored->db(), data::FbTransaction::Mode::Bulk);
        for (const data::MonthRun& run : runs) data::writeMonthRows(transaction, run);
        transaction.commit();
        return stored;
    }
    static void TearDownTestSuite() {
        delete stored;
        delete db;
        delete scratch;
    }
    static inline ScratchDir* scratch = nullptr;
    static inline data::Database* db = nullptr;      // no rows
    static inline data::Database* stored = nullptr;  // a stored year
};

// The names a statement gives MEMMAAS (its aliases, or the table's own name when it has none).
QStringList storedRowNames(const QString& sql) {
    QStringList names;
    static const QRegularExpression table(
        QStringLiteral(R"(\bMEMMAAS\b(?:\s+(?:AS\s+)?(?!WHERE\b|JOIN\b|LEFT\b|RIGHT\b|FULL\b|INNER\b|CROSS\b|NATURAL\b|ON\b|ORDER\b|GROUP\b|UNION\b|PLAN\b|ROWS\b)([A-Z_][A-Z0-9_$]*))?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral(R"(\b(?:FROM|JOIN)\s+$)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = table.globalMatch(sql); it.hasNext();) {
        const auto match = it.next();
        // Only where the table is read (after FROM or JOIN), not a column named like it.
        if (!from.match(sql.left(match.capturedStart())).hasMatch()) continue;
        names << (match.captured(1).isEmpty() ? QStringLiteral("MEMMAAS") : match.captured(1).toUpper());
    }
    names.removeDuplicates();
    return names;
}

// How the plan reads each name: "NATURAL", "INDEX (MEMMAAS_DONEM)", "ORDER X INDEX (...)".
QStringList accessesOf(const QString& plan, const QStringList& names) {
    QStringList accesses;
    for (const QString& name : names) {
        const QRegularExpression access(
            QStringLiteral(R"((?:^|[\s(,])%1\s+(NATURAL|INDEX\s*\([^)]*\)|ORDER\s+\S+(?:\s+INDEX\s*\([^)]*\))?))")
                .arg(QRegularExpression::escape(name)));
        for (auto it = access.globalMatch(plan); it.hasNext();) accesses << it.next().captured(1);
    }
    return accesses;
}

TEST_F(ListPlans, ReadsThePlanOfAStatementWithoutRunningIt) {
    struct Case {
        const char* sql;
        const char* expected;  // a part of the plan
    };
    const Case cases[] = {
        {"SELECT PKAYNO FROM MEMMAAS WHERE YIL = ? AND AY = ? AND TUR = '1'", "MEMMAAS INDEX (MEMMAAS_DONEM)"},
        {"SELECT M.PKAYNO FROM MEMMAAS M WHERE M.PKAYNO = :PK AND M.YIL = :YIL", "M INDEX (MEMMAAS_KISI_YIL)"},
        {"SELECT PKAYNO FROM MEMMAAS WHERE MAAS > 0", "MEMMAAS NATURAL"},
        {"SELECT COUNT(*) FROM MEMMAAS WHERE KAZA1 = ':YIL' AND YIL = :YIL", "MEMMAAS INDEX (MEMMAAS_DONEM)"},
    };
    for (const Case& c : cases) {
        QString plan;
        try {
            plan = data::statementPlan(db->db(), QString::fromUtf8(c.sql));
        } catch (const data::DataError& e) {
            ADD_FAILURE() << c.sql << ": " << e.fullText().toStdString();
            continue;
        }
        EXPECT_TRUE(plan.startsWith("PLAN")) << c.sql << "\n" << plan.toStdString();
        EXPECT_TRUE(plan.contains(QLatin1String(c.expected))) << c.sql << "\n" << plan.toStdString();
    }
    // A statement that writes is prepared, never run: the settings row stays.
    const int before = data::scalar(db->db(), "SELECT COUNT(*) FROM PTANIM").toInt();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(data::statementPlan(db->db(), "DELETE FROM PTANIM").contains("PTANIM NATURAL"));
    EXPECT_EQ(data::scalar(db->db(), "SELECT COUNT(*) FROM PTANIM").toInt(), before);
}

TEST_F(ListPlans, AStatementThatCannotBePreparedIsADataError) {
    for (const char* sql : {"SELECT NOSUCHCOLUMN FROM MEMMAAS", "SELECT * FROM NOSUCHTABLE", "SELEC 1"}) {
        try {
            data::statementPlan(db->db(), QString::fromUtf8(sql));
            ADD_FAILURE() << sql << " gave a plan";
        } catch (const data::DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Sorgu planı alınamadı.")) << sql;
            EXPECT_FALSE(e.detail().isEmpty()) << sql;
        }
    }
    EXPECT_THROW(data::statementPlan(QSqlDatabase(), "SELECT 1 FROM RDB$DATABASE"), data::DataError);
}

// Every list with the filter forms of the list window: one month and one unit, one month and
// "TÜMÜ", and the whole year ("TÜMÜ" month) of one unit and of every unit; the lists with a
// choice of their own with it too.
std::vector<std::pair<QString, data::ListFilter>> filterForms(data::PayrollList list) {
    std::vector<std::pair<QString, data::ListFilter>> forms;
    const auto add = [&](const QString& name, data::ListFilter f) { forms.emplace_back(name, f); };
    data::ListFilter base;
    base.year = 2024;
    data::ListFilter monthUnit = base, monthAll = base, yearUnit = base, yearAll = base;
    monthUnit.month = 7;
    monthUnit.unit = 1;
    monthAll.month = 7;
    yearUnit.unit = 1;
    add("ay+birim", monthUnit);
    add("ay+TÜMÜ", monthAll);
    add("TÜMÜ+birim", yearUnit);
    add("TÜMÜ+TÜMÜ", yearAll);
    for (const data::ListFilter& f : {monthUnit, monthAll, yearAll}) {
        const QString period = f.month ? (f.unit ? "ay+birim" : "ay+TÜMÜ") : "TÜMÜ+TÜMÜ";
        switch (list) {
        case data::PayrollList::pension: {
            data::ListFilter g = f;
            g.insurance = data::InsuranceKind::law5510;
            add(period + " 5510", g);
            break;
        }
        case data::PayrollList::unionDues: {
            data::ListFilter g = f;
            g.unionCode = 1;
            add(period + " sendika", g);
            break;
        }
        case data::PayrollList::specialDeductions: {
            data::ListFilter g = f;
            g.deductionKind = 2;
            add(period + " kesinti türü", g);
            break;
        }
        case data::PayrollList::tax:
        case data::PayrollList::bank: {
            data::ListFilter g = f;
            g.withDifferences = true;
            add(period + " Fark Ekle", g);
            if (list == data::PayrollList::bank) {
                g.bank = data::BankChoice::civilServants;
                add(period + " Fark Ekle Memur", g);
                g.bank = data::BankChoice::others;
                add(period + " Fark Ekle Diğer", g);
            }
            break;
        }
        default: break;
        }
    }
    return forms;
}

TEST_F(ListPlans, EveryListReadsTheStoredRowsThroughAnIndex) {
    ASSERT_GE(data::scalar(storedYear()->db(), "SELECT COUNT(*) FROM MEMMAAS WHERE TUR = '1'").toInt(), 12 * 60);
    for (const auto& [database, connection] : {std::pair{"new", db}, std::pair{"stored year", stored}}) {
        for (const data::PayrollList list : data::kPayrollLists) {
            for (const auto& [form, filter] : filterForms(list)) {
                const QStringList statements = data::payrollListStatements(list, filter);
                const std::string where =
                    (QLatin1String(database) + " / " + data::commandNameOf(list) + " / " + form).toStdString();
                EXPECT_FALSE(statements.isEmpty()) << where;
                bool readsStoredRows = false;
                for (const QString& sql : statements) {
                    QString plan;
                    try {
                        plan = data::statementPlan(connection->db(), sql);
                    } catch (const data::DataError& e) {
                        ADD_FAILURE() << where << ": " << e.fullText().toStdString() << "\n" << sql.toStdString();
                        continue;
                    }
                    const QStringList accesses = accessesOf(plan, storedRowNames(sql));
                    readsStoredRows = readsStoredRows || !accesses.isEmpty();
                    // A whole-year list too: a database holds many years, and the year is the
                    // leading column of MEMMAAS_DONEM.
                    for (const QString& access : accesses)
                        EXPECT_NE(access, QStringLiteral("NATURAL"))
                            << where << "\n" << sql.toStdString() << "\n" << plan.toStdString();
                }
                // Every list but the personnel list (the cards) reads the stored rows.
                EXPECT_EQ(readsStoredRows, list != data::PayrollList::personnel) << where;
            }
        }
    }
}

}  // namespace
