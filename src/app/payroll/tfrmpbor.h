// The two "BORDRO HESABI" windows of one person's month.
//
// TFRMPBOR1 is the statement of a person of the monthly run: it shows what the run computed
// (nothing is computed again except the lines of the extra earnings), steps through the run's
// list with its navigator and prints the detailed sheet restricted to the person.
//
// TFRMPBOR (mode 1) is the calculator of the personnel list: it computes the card's month with
// the calculator's rules (payroll::PayrollRules::calculator) without storing anything, steps
// through the personnel list and prints the detailed sheet of the computed values.
//
// TFRMPBOR2 is TFRMPBOR in mode 2, the deputy salary of the deputy cards window: one deputy card's
// salary for the days typed (data::computeDeputySalary), nothing stored, printed as TQRVEKBOR.
#pragma once

#include "app/payroll/tfrmmbor.h"
#include "app/shell/windows.h"
#include "data/payrollinputs.h"
#include "data/specialpayroll.h"

#include <QDialog>
#include <QHash>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bordro::app {

class PayrollStatement;

// The navigator of both windows: first, previous, next, last.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);
    void setPosition(int index, int count);
    QPushButton* button(int which) const { return buttons_[std::size_t(which)]; }  // 0 first .. 3 last
signals:
    void moved(int index);

private:
    std::array<QPushButton*, 4> buttons_{};
    int index_ = 0;
    int count_ = 0;
};

class TFRMPBOR1 : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("BORDRO HESABI");

    // `run` and its lines must outlive the window; `signatoryUnit` is the run window's unit.
    TFRMPBOR1(const WindowContext& context, const data::MonthRun& run, int index, int signatoryUnit,
              ReportPrinter printer, QWidget* parent = nullptr);

    int currentIndex() const { return index_; }
    void setCurrentIndex(int index);
    PayrollStatement* statement() const { return statement_; }
    RecordNavigator* navigator() const { return navigator_; }
    // "Maaş Fişi Yazdır": the detailed sheet (one person) of the current person.
    void FISYAZ();

private:
    void MAASGOSTER();

    WindowContext context_;
    const data::MonthRun& run_;
    int index_ = 0;
    int signatoryUnit_ = 0;
    ReportPrinter printer_;
    PayrollStatement* statement_ = nullptr;
    RecordNavigator* navigator_ = nullptr;
};

// One card of the personnel list, for the calculator's navigator.
struct CardKey {
    int PKAYNO = 0;
    int BKOD = 0;
};

class TFRMPBOR : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("BORDRO HESABI");

    // Mode 1 on `cards` (the personnel list's order), starting with `current`.
    TFRMPBOR(const WindowContext& context, std::vector<CardKey> cards, int current, ReportPrinter printer,
             QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return index_; }
    // The computed month of the current card (empty when the card could not be read).
    const data::MonthRun& computed() const { return computed_; }
    PayrollStatement* statement() const { return statement_; }
    RecordNavigator* navigator() const { return navigator_; }
    // "Maaş Fişi Yazdır": the detailed sheet of the computed values (mode 1).
    void FISYAZ();

private:
    // Computes the current card with the calculator's rules (the engine's HESAPLA), ending with
    // MAASGOSTER.
    void computeCurrentCard();

    WindowContext context_;
    std::vector<CardKey> cards_;
    int index_ = 0;
    ReportPrinter printer_;
    payroll::RateContext rates_;
    data::MonthRun computed_;
    PayrollStatement* statement_ = nullptr;
    RecordNavigator* navigator_ = nullptr;
};

// TFRMPBOR in mode 2: the salary of the deputy card (PKAYNO, BKOD) for the days typed in "Gün"
// (the card's OTURUM, or 30 when it has none), computed when the window opens and by "Hesapla":
// the five salary parts, the insurance of kind '5', the gross, the taxes with their bases, the
// deductions and the net. "Maaş Fişi Yazdır" previews TQRVEKBOR of the computed salary.
class TFRMPBOR2 : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("BORDRO HESABI");
    static inline const QString kDaysRefused = QStringLiteral("Gün sayısı 1 ile 31 arasında bir tam sayı olmalıdır.");

    TFRMPBOR2(const WindowContext& context, int PKAYNO, int BKOD, ReportPrinter printer, QWidget* parent = nullptr);

    QLineEdit* daysField() const { return days_; }
    // The value shown on line `key` ("AYTUT", "EGOSTUT", "OZHIZTAZ", "EKTAZ", "YANOD", "MYOI",
    // "GSSI", "MYOP", "GSSP", "GELTOP", "VERMAT", "GELVER", "DVMAT", "DAMVER", "KESTOP", "MAAS").
    QString shown(const QString& key) const;
    // The last salary computed; empty before the first and after a refused day count.
    const std::optional<data::SpecialLine>& computed() const { return computed_; }
    // "Hesapla": computes the salary for the days typed (VEKHESAPLA).
    void VEKHESAPLA();
    // "Maaş Fişi Yazdır": the preview of TQRVEKBOR.
    void FISYAZ();

private:
    void showSalary(const data::SpecialLine* line);
    data::SpecialPeriod period() const;

    WindowContext context_;
    int PKAYNO_ = 0;
    int BKOD_ = 0;
    ReportPrinter printer_;
    std::optional<data::SpecialUnit> unit_;
    std::optional<data::SpecialLine> computed_;
    QLineEdit* days_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* head_ = nullptr;
    QPushButton* print_ = nullptr;
    QHash<QString, QLabel*> values_;
};

}  // namespace bordro::app
