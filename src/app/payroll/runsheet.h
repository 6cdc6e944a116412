// The computed (not necessarily stored) lines of a run as the printed sheets read them: the
// documents of the month print stored rows, while the single-person views and the "Tek Kişi" scope
// print what the window computed.
#pragma once

#include "data/payrollinputs.h"
#include "data/session.h"
#include "reports/storedmonth.h"

#include <functional>

namespace bordro::app {

// The header of the month (institution, unit, signatories, kinds, rates) read from the database
// and one row per line of `run` that `keep` accepts (every line when it is empty), with the same
// fields as a stored row. `signatoryUnit` (0: as readStoredMonth chooses) gives the signatories.
reports::StoredMonth monthOfRun(const data::Session& session, const data::MonthRun& run,
                                const std::function<bool(const data::RunLine&)>& keep = {}, int signatoryUnit = 0);

// One row of a computed line (stored columns, archive columns and display fields).
reports::Row rowOfLine(const data::MonthRun& run, const data::RunLine& line, bool deductedTaxes,
                       const std::shared_ptr<reports::RowColumns>& columns);

}  // namespace bordro::app
