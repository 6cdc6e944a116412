#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bordro::data {

// One thing the data repair changes: the rows of one check, deleted or created.
struct RepairChange {
    bool deletion = false;
    int rows = 0;
    QString line;     // the memo line, with the count ("... SİLİNDİ", "... OLUŞTURULDU")
    QString summary;  // a deletion in plain words for the question asked before it ("...: n")
};

// What the data repair found, and whether it was written.
struct RepairReport {
    std::vector<RepairChange> changes;  // in the order of the checks
    // The database holds the repair: it was committed, or there was nothing to change. False when
    // the changes were not approved; the database is then as it was.
    bool applied = false;

    int deletedRows() const;
    int createdRows() const;
    // The start line, an empty line, each change's line followed by an empty line, an empty line
    // and the end line: the memo of a repair that was written.
    QStringList memoLines() const;
    // The deletions in plain words, one line each ("Kartı olmayan personelin ...: 3").
    QStringList deletionSummary() const;
};

inline const QString kRepairStartLine = QStringLiteral("KONTROL İŞLEMİ BASLADI. LÜTFEN BEKLEYİNİZ..........");
inline const QString kRepairEndLine = QStringLiteral("KONTROL İŞLEMİ SONA ERMİŞTİR.");

struct RepairHooks {
    std::function<void(int)> gauge;  // the step reached, 0-100
    // Called with everything the run found, before anything is committed, whenever the run would
    // change at least one row. True commits the whole repair; false (or no hook) rolls it back
    // whole, which is how a preview is made.
    std::function<bool(const RepairReport&)> approve;
};

// The data consistency repair ("BAŞLAT" of the file-check window, `bordro repair`). It mends
// orphans, rows that refer to a unit or a person that no longer exists, and creates the rows other
// windows expect; it never deletes a definition the program's own windows make:
//  - titles (UNTAN) whose BKOD names a unit that is not in BIRIM and that no card or archived
//    payroll row uses; a title with an empty or 0 BKOD belongs to the whole institution (that is
//    how the titles window and the sample create them) and is never touched;
//  - payroll cards (MEMBORBIL) of a unit that is not in BIRIM;
//  - monthly tax rows (GVER) of a person without a card; then one per card and kind '1'..'3';
//  - pension records (EMKES) of a person without a card in any unit (the yearly summary reads a
//    person's records of every unit, so the records of a unit the person left stay); then twelve
//    rows of kind '1' per card for the working year;
//  - cash headers (MEMNAKBIL) of a unit that is not in BIRIM; then one per unit and kind '1'..'3'.
// Everything runs in one transaction, committed only when `hooks.approve` agrees; on a failure it
// throws DataError and nothing is changed. A second run finds nothing to change.
RepairReport runRepair(const QSqlDatabase& db, const QString& workingYear, const RepairHooks& hooks);

}  // namespace bordro::data
