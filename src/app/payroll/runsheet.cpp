/*
 * Turns the computed lines of a run into report rows shaped like stored ones. monthOfRun reads the
 * stored month for the run's period and unit and drops its stored persons. It takes the
 * signatories of `signatoryUnit` when that unit has an entry. It then builds one row per kept line
 * through rowOfLine, and all rows share one RowColumns. rowOfLine fills stored values, then
 * archive values, then the card and name fields, and finally the display fields.
 */
#include "app/payroll/runsheet.h"

#include "data/payrollstore.h"

namespace bordro::app {

reports::Row rowOfLine(const data::MonthRun& run, const data::RunLine& line, bool deductedTaxes,
                       const std::shared_ptr<reports::RowColumns>& columns) {
    reports::Row row(columns);
    const QStringList& stored = data::storedColumns();
    const QVariantList values = data::storedValues(run, line);
    for (int i = 0; i < stored.size() && i < values.size(); ++i) row.set(stored[i], values[i]);
    const QStringList& archive = data::archiveColumns();
    const QVariantList archived = data::archiveValues(run, line);
    // Archive values fill only the columns the stored values left null, so a stored value wins
    // when both lists name the same column.
    for (int i = 0; i < archive.size() && i < archived.size(); ++i)
        if (row.value(archive[i]).isNull()) row.set(archive[i], archived[i]);
    const QString name = line.input.ADSOY;
    // The name splits at its first space: "Ali Veli Can" gives ADI "Ali" and SOYADI "Veli Can";
    // with no space the whole name is ADI and SOYADI is empty.
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    row.set("ADI", space < 0 ? name : name.left(space));
    row.set("SOYADI", space < 0 ? QString() : name.mid(space + 1));
    row.set("EMSNO", line.input.EMSNO);
    row.set("BIRIM", line.input.BIRIM);
    row.set("GOR", line.input.UNVAN);
    row.set("PERTUR", QString(QChar::fromLatin1(line.input.card.PERTUR)).trimmed());
    row.set("TOPMAT", line.result.TOPMAT.toDouble());
    row.set("TOPMAT1", line.result.TOPMAT1.toDouble());
    reports::addDisplayFields(row, deductedTaxes);
    return row;
}

reports::StoredMonth monthOfRun(const data::Session& session, const data::MonthRun& run,
                                const std::function<bool(const data::RunLine&)>& keep, int signatoryUnit) {
    std::optional<int> unit;
    // A unit is passed only for a scope narrower than all; otherwise the month is read with no
    // unit.
    if (!run.scope.all()) unit = run.scope.unit;
    // The header parts of the stored month; its stored rows are replaced by the computed ones.
    reports::StoredMonth month = reports::readStoredMonth(session, run.period.year.toInt(), run.period.month, unit);
    month.persons.clear();
    if (const auto found = month.unitSignatories.find(signatoryUnit); found != month.unitSignatories.end())
        month.signatories = found->second;
    // All rows of the month share this one column set.
    auto columns = std::make_shared<reports::RowColumns>();
    for (const data::RunLine& line : run.lines)
        if (!keep || keep(line)) month.persons.push_back(rowOfLine(run, line, month.deductedTaxes, columns));
    return month;
}

}  // namespace bordro::app
