// The promotion window `TFRMTERFI` ("TERFİ LİSTESİ") of one unit: the people due (or all) with
// last month's grade beside the new one, the new grade through the indicator table, undoing a
// promotion, and the list of last month's paid differences with their clearing.
#pragma once

#include "app/shell/windows.h"
#include "data/promotions.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QTableView;

namespace bordro::app {

template <class Row>
class RowsModel;

inline const QString kAlreadyPromotedMessage = QStringLiteral("DİKKAT! Artış işlemi zaten yapılmıştır.");
inline const QString kGradeDownQuestion = QStringLiteral("DİKKAT! Derece Düşürme işlemi, Onaylıyormusunuz?");
inline const QString kStepDownQuestion = QStringLiteral("DİKKAT! Kademe Düşürme işlemi, Onaylıyormusunuz?");
inline const QString kExtraIndicatorQuestion = QStringLiteral("DİKKAT! Ek gösterge DEĞİŞECEK, Onaylıyormusunuz?");
inline const QString kUndoPromotionQuestion = QStringLiteral("DİKKAT! Bu fark bilgileri silinecektir Onaylıyormusunuz.");
inline const QString kNoArchiveMessage =
    QStringLiteral("DİKKAT! Geçen aya ait maaş bordrosu kaydı bulunamadı; eski derece ve kademe geri alınamaz.");

class TFRMTERFI : public QDialog {
    Q_OBJECT
public:
    TFRMTERFI(const WindowContext& context, int BKOD);
    ~TFRMTERFI() override;

    // One card of the upper list: the card's values and last month's archived ones (C...).
    using Row = data::PromotionCard;

    QComboBox* filter() const { return filter_; }
    QTableView* upper() const { return upper_; }
    QTableView* lower() const { return lower_; }
    const std::vector<Row>& rows() const;
    bool selectCard(int PKAYNO);

    void YENIGOSTERGE();  // "Yeni Gösterge": the indicator table, then applyNewGrade
    // Applies a picked cell of the indicator table (grade, step, indicator) to the current row.
    void applyNewGrade(int DER, int KAD, int GOS);
    // Writes the card columns the indicator table handed back for a promotion (DER, KAD, GOS,
    // TFA, KIDEM, MDER, MKAD, MGOS, GF and, with the extra indicator, EGOS and MEGOS).
    void applyPickedColumns(int PKAYNO, int BKOD, const QVariantMap& picked);
    void SIL();           // undo the current row's promotion
    void GECENAYSIL();    // "Önceki Ay Terfil Artışlarını Sil"
    // Writes an edited column (EGOS, GF, TFA, KIDEM, KIDART, EKGF) of the current row to the card.
    void editColumn(const QString& column, const QString& typed);
    void refresh();

private:
    void loadUpper();
    void loadLower();
    const Row* current() const;

    WindowContext context_;
    int BKOD_;
    data::PayPeriod period_;
    data::LastMonth last_;
    QComboBox* filter_ = nullptr;
    RowsModel<Row>* upperModel_ = nullptr;
    RowsModel<data::PaidDifference>* lowerModel_ = nullptr;
    QTableView* upper_ = nullptr;
    QTableView* lower_ = nullptr;
};

// The promotion dates `TFRMTERDEG` ("PERONEL TERFİ TARİHLERİ") of every card, edited in place.
class TFRMTERDEG : public QDialog {
    Q_OBJECT
public:
    explicit TFRMTERDEG(const WindowContext& context);
    ~TFRMTERDEG() override;
    QTableView* grid() const { return grid_; }
    // The cards of the grid's rows.
    const std::vector<data::PromotionDate>& rows() const;
    // Writes a typed promotion date of a grid row to its card; false (with a message) when refused,
    // and the row shows the stored date again.
    bool setDate(int row, const QString& typed);

private:
    void load();
    WindowContext context_;
    RowsModel<data::PromotionDate>* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace bordro::app
