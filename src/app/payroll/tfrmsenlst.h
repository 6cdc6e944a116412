// TFRMSENLST: the union dues over a date range ("SENDİKA LİSTESİ"), opened by "Detay Liste" of the
// union tab of the list window. It lists every stored payroll row with union dues whose date lies
// between the two dates, of one unit or every unit (data::readUnionDuesPeriod), shows the sums of
// the three dues of the listed rows and prints them (TQRSENDET) through the print dialog and the
// preview. It only reads.
#pragma once

#include "app/shell/asker.h"
#include "app/shell/windows.h"
#include "data/session.h"

#include <QDialog>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/payrolllists.h"
#endif

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace bordro::reports {
class Printer;
}

namespace bordro::app {

template <class Row>
class RowsModel;

class TFRMSENLST : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("SENDİKA LİSTESİ");
    static inline const QString kStartMissing = QStringLiteral("Başlama Tarihini Giriniz");
    static inline const QString kEndMissing = QStringLiteral("Bitiş Tarihini Giriniz");
    static inline const QString kStartAfterEnd =
        QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz. Tarihleri düzeltip yeniden listeleyiniz.");
    // "Yazdır" before anything was listed.
    static inline const QString kListFirst =
        QStringLiteral("Yazdırmadan önce tarihleri girip Listele düğmesine basınız.");

    // `unit`: the unit chosen first (none or 0: "Tümü").
    TFRMSENLST(const WindowContext& context, std::optional<int> unit, QWidget* parent = nullptr);
    ~TFRMSENLST() override;

    static constexpr QSize kPreferredSize{900, 600};
    QSize sizeHint() const override;

    void setPrinter(std::shared_ptr<reports::Printer> printer) { printer_ = std::move(printer); }

    // "Listele": checks the dates and lists the rows; false when a date was refused (the list is
    // left as it was) or the read failed.
    bool LISTELE();
    // "Yazdır": the print dialog, then the preview of the list shown.
    void YAZDIR();

    bool chooseUnit(int BKOD);  // 0: "Tümü"; false when not offered
    int currentUnit() const;

    const data::UnionDuesPeriod& list() const { return list_; }
    QComboBox* unitList() const { return units_; }
    QLineEdit* startField() const { return start_; }
    QLineEdit* endField() const { return end_; }
    // The three total boxes: "Sendika 1", "Sendika2", "Sendıka3".
    QLineEdit* totalField(int i) const { return totals_[i]; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;

private:
    const data::Session& session() const { return *context_.session; }
    void buildWindow();
    void showList();

    WindowContext context_;
    Asker& asker_;
    std::shared_ptr<reports::Printer> printer_;
    data::UnionDuesPeriod list_;
    QDate from_, to_;  // the dates of the list shown

    QComboBox* units_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLineEdit* totals_[3] = {};
    QTableView* grid_ = nullptr;
    RowsModel<const data::UnionDuesRow*>* model_ = nullptr;
};

}  // namespace bordro::app
