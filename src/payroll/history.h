// What earlier stored payrolls contribute to one person's computation.
//
// The computation never reads the database: the caller gathers these values (for a whole run in
// grouped queries) and passes them in. The debt records are viewed, not copied; they must outlive
// the call.
#pragma once

#include "core/currency.h"
#include "payroll/rates.h"

#include <span>

namespace bordro::payroll {

// One garnishment (`ICRA`) or service-debt (`HIZBOR`) record of the person.
struct DebtRecord {
    Currency TUTAR;       // total debt
    Currency KESTUT;      // monthly instalment
    char DUR = kNoCode;   // 'D' running; anything else is not deducted
};

struct PayrollHistory {
    // The year's income-tax bases of the person (`VERMAT` and `VERMAT1` summed over the stored
    // rows of the working year up to this month, every unit and payroll kind), without the row
    // that this run itself replaces (the same unit, month and kind '1').
    Currency VERMAT;
    Currency VERMAT1;

    // What earlier payrolls have already deducted towards the person's running garnishments and
    // service debts. Used only by the balance modes (MKESDUR / HBORKESDUR = 'O'), where the
    // deduction is capped by the records' total less this amount, so it must count only the
    // deductions made towards the records that are still running: the `ICRA` (`HIZBOR`) column of
    // the person's stored rows of payroll months before this one, every unit and kind, from the
    // earliest start date `BASTAR` of the running records on. Deductions towards debts completed
    // before would otherwise use up the balance of a new debt, which would then never be deducted.
    Currency ICRA_ODENEN;
    Currency HIZBOR_ODENEN;

    // The person's garnishment and service-debt records (every state; only 'D' rows count).
    std::span<const DebtRecord> ICRA_KAYITLARI;
    std::span<const DebtRecord> HIZBOR_KAYITLARI;
};

}  // namespace bordro::payroll
