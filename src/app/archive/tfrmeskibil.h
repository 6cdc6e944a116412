// TFRMESKIBIL ("GEÇMİŞ AY BİLGİLERİ"): one person's stored payroll rows of a year. The person
// block above the grid steps through the persons of a unit (first, previous, next, last) and every
// step lists the rows of the person shown; "Personel Getir" picks a person through the archive's
// person search and lists that person's rows of every unit. " Yılı" (Enter lists again) and
// " Ayı" (the first month listed; empty: every month) choose the rows. "Liste Yazdır" prints the
// list ("BORDRO LİSTESİ") after the print dialog, in the preview.
#pragma once

#include "app/shell/windows.h"
// The toolkit's code generator cannot read the standard headers the amounts pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "core/currency.h"
#include "data/archive.h"
#include "reports/preview.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>
#endif

#include <QDialog>

class QLineEdit;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;

// One stored row as the grid shows it.
struct PastMonthLine {
    int AY = 0;
    QString TUR;
    int BKOD = 0;
    QString DER, KAD, GOS, EGOS, RAPOR;
    // The amounts in the grid's order: AYTUT, EGOSTUT, AILEYRD, COCYRD, TABAY, KIDAY, YANOD,
    // OZHIZTAZ, KAZ1 .. KAZ6, ARTIS, ICRA, KIRA, HIZBOR, OZELKES, MAAS, VIADE.
    std::array<Currency, 21> amounts;
};

class TFRMESKIBIL : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("GEÇMİŞ AY BİLGİLERİ");

    // Opens on the person `PKAYNO` among the persons of unit `BKOD`, on the working year.
    TFRMESKIBIL(const WindowContext& context, int PKAYNO, int BKOD, QWidget* parent = nullptr);
    ~TFRMESKIBIL() override;

    // The print dialog and the preview of "Liste Yazdır" (the standard ones unless a test sets its own).
    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    // The record navigator over the unit's persons: -2 first, -1 previous, 1 next, 2 last. Each
    // step lists the rows of the person it reaches, in the unit.
    void move(int step);
    // Lists the rows of the person shown for the year and first month typed.
    void LISTELE();
    // "Personel Getir": the archive person search; a choice lists that person's rows of every unit.
    void PERSONELGETIR();
    // Shows `PKAYNO` and lists the person's rows of every unit (what a choice in the search does).
    void showPersonOfEveryUnit(int PKAYNO);
    // "Liste Yazdır".
    void LISTEYAZDIR();

    int currentPerson() const { return person_; }
    // Whether the list holds the rows of every unit (after a person search) or of the unit only.
    bool everyUnit() const { return !unitListed_; }
    QLineEdit* yearField() const { return year_; }
    QLineEdit* monthField() const { return month_; }
    QTableView* grid() const { return grid_; }
    const std::vector<PastMonthLine>& lines() const;
    // The person block's text: "ADI", "SOYADI", "EMSNO" or "UNVAN".
    QString personText(const QString& field) const;

private:
    void showPerson(int index);
    // Fills the person block for `PKAYNO` from the registry (and the unit's title when listed there).
    void showByName(int PKAYNO);
    std::optional<data::PersonYearQuery> query();

    WindowContext context_;
    int unit_;
    int person_;
    bool unitListed_ = true;  // the rows of unit_ only; false after a person search
    std::vector<data::UnitPerson> persons_;
    int index_ = -1;          // of persons_; -1 when the person shown is not among them
    std::shared_ptr<reports::Printer> printer_;
    QLineEdit* adi_ = nullptr;
    QLineEdit* soyadi_ = nullptr;
    QLineEdit* emsno_ = nullptr;
    QLineEdit* unvan_ = nullptr;
    QLineEdit* year_ = nullptr;
    QLineEdit* month_ = nullptr;
    RowsModel<PastMonthLine>* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace bordro::app
