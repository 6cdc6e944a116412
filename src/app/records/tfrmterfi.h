// The promotion window `TFRMTERFI` ("TERFİ LİSTESİ") of one unit: the people due (or all) with
// last month's grade beside the new one, the new grade through the indicator table, undoing a
// promotion, and the list of last month's paid differences with their clearing.
#pragma once

#include "app/shell/windows.h"
#include "data/promotions.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QTableWidget;

namespace bordro::app {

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

    // One card of the upper list: the card's values and last month's archived ones (C...).
    struct Row {
        int PKAYNO = 0, BKOD = 0, PKOD = 0;
        QString ADSOY, EMSNO;
        QDate TERTAR;
        int KIDEM = 0, DER = 0, KAD = 0, GOS = 0, EGOS = 0, MDER = 0, MKAD = 0, MGOS = 0, MEGOS = 0;
        int GF = 0, EKGF = 0, TFA = 0, KIDART = 0, SNFKOD = 0;
        QString SNFALTKOD;
        int CKIDEM = 0, CDER = 0, CKAD = 0, CGOS = 0, CEGOS = 0;
        bool promoted() const { return TFA > 0 && GF > 0; }
    };

    QComboBox* filter() const { return filter_; }
    QTableWidget* upper() const { return upper_; }
    QTableWidget* lower() const { return lower_; }
    const std::vector<Row>& rows() const { return rows_; }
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
    Row* current();

    WindowContext context_;
    int BKOD_;
    data::PayPeriod period_;
    data::LastMonth last_;
    QComboBox* filter_ = nullptr;
    QTableWidget* upper_ = nullptr;
    QTableWidget* lower_ = nullptr;
    std::vector<Row> rows_;
};

// The promotion dates `TFRMTERDEG` ("PERONEL TERFİ TARİHLERİ") of every card, edited in place.
class TFRMTERDEG : public QDialog {
    Q_OBJECT
public:
    explicit TFRMTERDEG(const WindowContext& context);
    QTableWidget* grid() const { return grid_; }
    // Writes a typed promotion date of a grid row to its card; false (with a message) when refused.
    bool setDate(int row, const QString& typed);

private:
    void load();
    WindowContext context_;
    QTableWidget* grid_ = nullptr;
};

}  // namespace bordro::app
