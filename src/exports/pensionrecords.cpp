/*
 * Builds the texts and sheet data around the yearly pension records from the data layer.
 * pensionUnits filters the unit code list. recordPlanScope, monthsMissing and differingExamples
 * summarise a PensionRecordPlan for messages. yearlySheetLines and yearlySheetHeader gather the
 * rows and the header values that YearlyPensionSheet prints.
 */
#include "exports/pensionrecords.h"

#include "core/period.h"
#include "data/dataerror.h"

#include <QStringList>

#include <algorithm>

namespace bordro::exports {

std::vector<PensionUnit> pensionUnits(const data::CodeLists& codes) {
    std::vector<PensionUnit> units;
    for (const data::UnitCode& u : codes.units())
        if (u.open()) units.push_back({u.BKOD, u.BIRIM});
    return units;
}

namespace {

QString monthText(int month) {
    // monthName is only called for 1..12, and any other value is printed as its number, for
    // example 13 gives "13".
    if (month < 1 || month > 12) return QString::number(month);
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

QString recordPlanScope(const PensionRecordPlan& plan) {
    // A plan with a month reads as "<month name> <year>". A plan without one reads as the year
    // followed by " yılı".
    if (plan.month) return monthText(*plan.month) + " " + plan.year;
    return plan.year + QStringLiteral(" yılı");
}

// Counts distinct AY values among the New and Empty records. New March, Empty March and New April
// give 2.
int monthsMissing(const PensionRecordPlan& plan) {
    std::vector<int> months;
    for (const PensionRecordFill& r : plan.records)
        if ((r.action == RecordFill::New || r.action == RecordFill::Empty) &&
            std::find(months.begin(), months.end(), r.AY) == months.end())
            months.push_back(r.AY);
    return int(months.size());
}

QString differingExamples(const PensionRecordPlan& plan, int limit) {
    QStringList examples;
    int differing = 0;
    for (const PensionRecordFill& r : plan.records) {
        if (r.action != RecordFill::Differs) continue;
        // The counter keeps going past the limit so that the ", ..." suffix knows more exist. With
        // a limit of 3 and five differing records, three examples are followed by ", ...".
        if (++differing <= limit) {
            QStringList parts{r.ADSOY, r.BIRIM, monthText(r.AY)};
            // Empty name, unit or month parts are dropped so that they leave no double spaces.
            parts.removeAll(QString());
            examples << parts.join(' ');
        }
    }
    QString text = examples.join(", ");
    if (differing > limit) text += ", ...";
    return text;
}

std::vector<YearlySheetLine> yearlySheetLines(const data::Session& session, const std::vector<YearlyPerson>& persons,
                                              const QString& year) {
    std::vector<YearlySheetLine> lines;
    int sir = 0;
    for (const YearlyPerson& p : persons) {
        YearlySheetLine l;
        // SIR numbers the lines from 1 in the order of persons.
        l.SIR = ++sir;
        l.PKAYNO = p.PKAYNO;
        l.EMSNO = p.EMSNO;
        l.AD = p.ADI;
        l.SOY = p.SOYADI;
        l.GOR = p.UNVAN;
        l.OGRDUR = p.OGRDUR;
        l.HYIL = p.KIDEM;
        // An invalid TERTAR prints as an empty field.
        l.YTAR = p.TERTAR.isValid() ? p.TERTAR.toString("dd.MM.yyyy") : QString();
        l.EMAY = QString();  // the card carries no pension-base salary
        l.DKEG = p.MDER + "/" + p.MKAD + " - " + p.EGOS;
        l.FHAY = p.FHAY;
        l.FHGUN = p.FHGUN;
        l.FHTUT = p.FHTUT;
        l.IHAY = p.IHAY;
        l.IHGUN = p.IHGUN;
        l.IHTUT = p.IHTUT;
        for (const PensionRecord& r : data::pensionRecords(session, p.PKAYNO, year)) {
            // Records outside 1..12 are skipped. For the same month, a later record overwrites the
            // slot of an earlier one.
            if (r.AY < 1 || r.AY > 12) continue;
            const auto m = std::size_t(r.AY - 1);
            // ARTIS is added to both the employee (MAY) and the employer (KAY) amounts.
            l.MAY[m] = r.MEM + r.ARTIS;
            l.KAY[m] = r.DEV + r.ARTIS;
            l.HAY[m] = r.BORC;
        }
        lines.push_back(l);
    }
    return lines;
}

YearlySheetHeader yearlySheetHeader(const data::Session& session, const QString& year, int unit, const QString& unitName) {
    YearlySheetHeader h;
    h.year = year;
    h.unitName = unitName;
    const data::InstitutionPlace place = data::institutionPlace(session);
    // "-" is shown when the institution place is not found.
    h.place = place.found ? place.province + "-" + place.district : QStringLiteral("-");
    const data::UnitSignatories signatories = data::unitSignatories(session, unit);
    h.paymaster = signatories.MAS;
    h.preparer = signatories.TAS;
    return h;
}

}  // namespace bordro::exports
