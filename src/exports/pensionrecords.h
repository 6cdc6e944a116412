// The yearly pension-contribution records as the windows, the command line and the sheets use them:
// the units offered, the texts about filling the records from the stored payrolls, and the lines
// and header of the yearly summary sheet. The records themselves are read and written in
// data/pensionrecords.h.
#pragma once

#include "core/currency.h"
#include "data/codelists.h"
#include "data/pensionrecords.h"
#include "data/session.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace bordro::exports {

// The records' types are the data layer's.
using data::NoticeSums;
using data::PensionRecord;
using data::PensionRecordFill;
using data::PensionRecordPlan;
using data::PensionUnit;
using data::RecordFill;
using data::YearlyPerson;
// Storing a typed record under its earlier name, for the callers that still store through here.
using data::storePensionRecord;

// The civil-servant units that are not closed, by name (and code).
std::vector<PensionUnit> pensionUnits(const data::CodeLists& codes);

// The plan's scope as the messages name it: "2024 yılı" or "MART 2024".
QString recordPlanScope(const PensionRecordPlan& plan);
// The months (distinct) of the records filling would add or fill.
int monthsMissing(const PensionRecordPlan& plan);
// "Ayşe Yılmaz FEN İŞLERİ MART, Şükrü Güneş ZABITA NİSAN" for the first `limit` records typed with other amounts,
// followed by ", ..." when there are more.
QString differingExamples(const PensionRecordPlan& plan, int limit = 3);

// A line of the yearly summary sheet: the person's values and, per month, the employee
// contribution plus increase (MAY), the employer contribution plus increase (KAY) and the
// service-debt payment (HAY). A month without a record is empty.
struct YearlySheetLine {
    int SIR = 0;
    int PKAYNO = 0;
    QString EMSNO, AD, SOY, GOR, OGRDUR, HYIL, YTAR, EMAY, DKEG;
    QString FHAY, FHGUN, IHAY, IHGUN;
    Currency FHTUT, IHTUT;
    std::array<std::optional<Currency>, 12> MAY, KAY, HAY;
};

// The sheet's lines of `persons` for the year, SIR counting from 1. A person's records of every
// unit and kind are read; a later record of the same month replaces an earlier one (records are
// read by payroll kind, then unit). Throws DataError.
std::vector<YearlySheetLine> yearlySheetLines(const data::Session& session, const std::vector<YearlyPerson>& persons,
                                              const QString& year);

// The sheet's header values that the program keeps elsewhere: the institution's province and
// district, and the unit's paymaster (MAS) and preparer (TAS) for the signatures.
struct YearlySheetHeader {
    QString year;
    QString unitName;
    QString place;       // province + "-" + district
    QString office;      // accounting office: kept nowhere, printed empty
    QString paymaster;   // "Mutemet "
    QString preparer;    // "Tahakkuk memuru"
};
// Throws DataError.
YearlySheetHeader yearlySheetHeader(const data::Session& session, const QString& year, int unit, const QString& unitName);

}  // namespace bordro::exports
