#include "app/records/tfrmterfi.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

enum Upper { uADSOY, uEMSNO, uTERTAR, uCKIDEM, uCDK, uCGOS, uCEGOS, uDK, uGOS, uEGOS, uGF, uTFA, uKIDEM, uKIDART, uEKGF };
// The editable columns of the upper list and the card columns they write.
const std::vector<std::pair<int, QString>> kEditable = {{uEGOS, "EGOS"}, {uGF, "GF"},         {uTFA, "TFA"},
                                                        {uKIDEM, "KIDEM"}, {uKIDART, "KIDART"}, {uEKGF, "EKGF"}};

QString dk(int DER, int KAD) { return DER == 0 && KAD == 0 ? QString() : QStringLiteral("%1/%2").arg(DER).arg(KAD); }
QString number(int value) { return value == 0 ? QString() : QString::number(value); }

int workingYearOf(const WindowContext& context) {
    bool ok = false;
    const int year = context.run.workingYear.toInt(&ok);
    return ok && year > 0 ? year : context.today.year();
}

}  // namespace

TFRMTERFI::TFRMTERFI(const WindowContext& context, int BKOD)
    : QDialog(context.parent),
      context_(context),
      BKOD_(BKOD),
      period_(data::payPeriod(context.run.month, workingYearOf(context))),
      last_(data::lastMonthOf(context.run.month, workingYearOf(context))) {
    setObjectName("TFRMTERFI");
    setWindowTitle(QStringLiteral("TERFİ LİSTESİ"));
    filter_ = new QComboBox(this);
    filter_->setObjectName("FILTRE");
    filter_->addItems({QStringLiteral("Tarihi Gelenler"), QStringLiteral("Tüm Personel")});
    filter_->setCurrentIndex(context_.run.institution.FORM == QLatin1String("E") ? 0 : 1);

    upper_ = recordGrid(this, {QStringLiteral("Adı Soyadı"), QStringLiteral("Em. Sicil No"),
                               QStringLiteral("Terfi Tarihi"), QStringLiteral("K.Yılı"), QStringLiteral("D/K"),
                               QStringLiteral("Göst"), QStringLiteral("Ek Gös"), QStringLiteral("D / K"),
                               QStringLiteral("Göst"), QStringLiteral("Ek Gös."), QStringLiteral("G.Farkı"),
                               QStringLiteral("F.Ayı"), QStringLiteral("K.Yılı"), QStringLiteral("Artış"),
                               QStringLiteral("Ek G.Farkı")});
    upper_->setObjectName("TERFILER");
    upper_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    upper_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* newGrade = new QAction(QStringLiteral("Yeni Gösterge"), upper_);
    auto* undo = new QAction(QStringLiteral("Sil"), upper_);
    newGrade->setEnabled(windowAvailable("TFRMGOS"));
    upper_->addAction(newGrade);
    upper_->addAction(undo);
    lower_ = recordGrid(this, {QStringLiteral("Adı ve Soyadı"), QStringLiteral("Em. Sicil No"),
                               QStringLiteral("Terfi Tarihi"), QStringLiteral("Kıd.Yılı"), QStringLiteral("D/K"),
                               QStringLiteral("Göst"), QStringLiteral("Ek Gös"), QStringLiteral("Fark Ayı"),
                               QStringLiteral("G.Farkı")});
    lower_->setObjectName("GECENAY");

    auto* upperBox = new QGroupBox(QStringLiteral("Bu Ay Yapılacak Terfi Listesi"), this);
    auto* upperLayout = new QVBoxLayout(upperBox);
    auto* heads = new QHBoxLayout;
    heads->addWidget(new QLabel(QStringLiteral("Filtre"), upperBox));
    heads->addWidget(filter_);
    heads->addStretch();
    heads->addWidget(new QLabel(QStringLiteral("Mevcut Bilgiler  |  Yeni Artış Bilgileri"), upperBox));
    upperLayout->addLayout(heads);
    upperLayout->addWidget(upper_);
    auto* lowerBox = new QGroupBox(QStringLiteral("Geçen Ay Yapılmış Terfi Listesi"), this);
    auto* lowerLayout = new QVBoxLayout(lowerBox);
    lowerLayout->addWidget(lower_);
    auto* clear = new QPushButton(QStringLiteral("Önceki Ay Terfil Artışlarını Sil"), lowerBox);
    auto* note = new QLabel(QStringLiteral("Önceki ay yapılmış terfi farklarını siliniz."), lowerBox);
    auto* lowerButtons = new QHBoxLayout;
    lowerButtons->addWidget(clear);
    lowerButtons->addWidget(note);
    lowerButtons->addStretch();
    lowerLayout->addLayout(lowerButtons);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    clear->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upperBox, 3);
    layout->addWidget(lowerBox, 2);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(1180, 640);

    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int) { loadUpper(); });
    connect(newGrade, &QAction::triggered, this, &TFRMTERFI::YENIGOSTERGE);
    connect(undo, &QAction::triggered, this, &TFRMTERFI::SIL);
    connect(clear, &QPushButton::clicked, this, &TFRMTERFI::GECENAYSIL);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(upper_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        for (const auto& [c, name] : kEditable)
            if (c == column) {
                upper_->setCurrentCell(row, column);
                editColumn(name, upper_->item(row, column)->text());
            }
    });
    refresh();
}

void TFRMTERFI::refresh() {
    loadUpper();
    loadLower();
}

void TFRMTERFI::loadUpper() {
    const int keep = current() ? current()->PKAYNO : 0;
    rows_.clear();
    QString sql = QStringLiteral(
        "SELECT B.PKAYNO,B.PKOD,B.BKOD,S.EMSNO,S.TERTAR,B.KIDEM,B.DER,B.KAD,B.GOS,B.MKAD,B.MDER,B.MGOS,B.EGOS,"
        "B.MEGOS,B.GF,B.EKGF,B.TFA,B.KIDART,S.ADI||' '||S.SOYADI ADSOY,B.SNFKOD,B.SNFALTKOD FROM MEMBORBIL B "
        "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) WHERE BKOD=:BK AND B.DURUM='E'");
    QVariantList binds{BKOD_};
    // "Tarihi Gelenler" compares the card's promotion date, as the due check does.
    if (filter_->currentIndex() == 0) {
        sql += QStringLiteral(" AND B.TERTAR>=:TT1 AND B.TERTAR<=:TT2");
        binds << period_.start << period_.end;
    }
    sql += QStringLiteral(" ORDER BY B.PKOD");
    try {
        QSqlQuery q = data::execSql(*context_.session, sql, binds);
        while (q.next()) {
            Row r;
            r.PKAYNO = q.value(0).toInt();
            r.PKOD = q.value(1).toInt();
            r.BKOD = q.value(2).toInt();
            r.EMSNO = q.value(3).toString().trimmed();
            r.TERTAR = q.value(4).toDate();
            r.KIDEM = q.value(5).toInt();
            r.DER = q.value(6).toInt();
            r.KAD = q.value(7).toInt();
            r.GOS = q.value(8).toInt();
            r.MKAD = q.value(9).toInt();
            r.MDER = q.value(10).toInt();
            r.MGOS = q.value(11).toInt();
            r.EGOS = q.value(12).toInt();
            r.MEGOS = q.value(13).toInt();
            r.GF = q.value(14).toInt();
            r.EKGF = q.value(15).toInt();
            r.TFA = q.value(16).toInt();
            r.KIDART = q.value(17).toInt();
            r.ADSOY = q.value(18).toString().trimmed();
            r.SNFKOD = q.value(19).toInt();
            r.SNFALTKOD = q.value(20).toString().trimmed();
            rows_.push_back(r);
        }
        for (Row& r : rows_) {
            QSqlQuery a = data::execSql(*context_.session,
                                        "SELECT DER,KAD,GOS,EGOS,KIDEM FROM MEMARSIV WHERE PKAYNO=:AS AND AY=:A "
                                        "AND TUR='1' AND YIL=:YL AND BKOD=:BK",
                                        {r.PKAYNO, last_.month, QString::number(last_.year), r.BKOD});
            if (a.next() && a.value(2).toInt() != 0) {
                r.CDER = a.value(0).toInt();
                r.CKAD = a.value(1).toInt();
                r.CGOS = a.value(2).toInt();
                r.CEGOS = a.value(3).toInt();
                r.CKIDEM = a.value(4).toInt();
            } else {  // no archive row of last month: the card's current values
                r.CDER = r.DER;
                r.CKAD = r.KAD;
                r.CGOS = r.GOS;
                r.CEGOS = r.EGOS;
                r.CKIDEM = r.KIDEM;
            }
        }
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    const QSignalBlocker block(upper_);
    upper_->setRowCount(int(rows_.size()));
    int at = rows_.empty() ? -1 : 0;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row& r = rows_[size_t(i)];
        if (r.PKAYNO == keep) at = i;
        const QStringList texts = {r.ADSOY,
                                   r.EMSNO,
                                   dateText(r.TERTAR),
                                   number(r.CKIDEM),
                                   dk(r.CDER, r.CKAD),
                                   number(r.CGOS),
                                   number(r.CEGOS),
                                   r.promoted() ? dk(r.DER, r.KAD) : QString(),
                                   r.promoted() ? number(r.GOS) : QString(),
                                   number(r.EGOS),
                                   number(r.GF),
                                   number(r.TFA),
                                   number(r.KIDEM),
                                   number(r.KIDART),
                                   number(r.EKGF)};
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            bool editable = false;
            for (const auto& [column, name] : kEditable) editable = editable || column == c;
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
            upper_->setItem(i, c, item);
        }
    }
    // Name, pension number and date on the left; seniority, grades and indicators on the right.
    alignNumberColumns(upper_, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    if (at >= 0) upper_->setCurrentCell(at, 0);
}

void TFRMTERFI::loadLower() {
    const QSignalBlocker block(lower_);
    lower_->setRowCount(0);
    try {
        QSqlQuery q = data::execSql(*context_.session,
                                    "SELECT S.ADI||' '||S.SOYADI ADSOY,S.EMSNO,A.TERTAR,A.KIDEM,A.DER,A.KAD,A.GOS,A.EGOS,"
                                    "A.TFA,A.GF FROM MEMARSIV A JOIN MEMBORBIL B ON (B.PKAYNO=A.PKAYNO AND B.BKOD=A.BKOD) "
                                    "LEFT JOIN SICIL S ON (S.PKAYNO=A.PKAYNO) WHERE " +
                                        data::paidDifferenceCondition() + " AND A.BKOD=:BK ORDER BY A.PKOD",
                                    {last_.month, QString::number(last_.year), BKOD_});
        while (q.next()) {
            const int r = lower_->rowCount();
            lower_->insertRow(r);
            setRecordCell(lower_, r, 0, q.value(0).toString().trimmed());
            setRecordCell(lower_, r, 1, q.value(1).toString().trimmed());
            setRecordCell(lower_, r, 2, dateText(q.value(2).toDate()));
            setRecordCell(lower_, r, 3, number(q.value(3).toInt()));
            setRecordCell(lower_, r, 4, dk(q.value(4).toInt(), q.value(5).toInt()));
            setRecordCell(lower_, r, 5, number(q.value(6).toInt()));
            setRecordCell(lower_, r, 6, number(q.value(7).toInt()));
            setRecordCell(lower_, r, 7, number(q.value(8).toInt()));
            setRecordCell(lower_, r, 8, number(q.value(9).toInt()));
        }
        alignNumberColumns(lower_, {3, 4, 5, 6, 7, 8});
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
}

TFRMTERFI::Row* TFRMTERFI::current() {
    const int r = upper_ ? upper_->currentRow() : -1;
    return r >= 0 && r < int(rows_.size()) ? &rows_[size_t(r)] : nullptr;
}

bool TFRMTERFI::selectCard(int PKAYNO) {
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[size_t(i)].PKAYNO == PKAYNO) {
            upper_->setCurrentCell(i, 0);
            return true;
        }
    return false;
}

void TFRMTERFI::YENIGOSTERGE() {
    const Row* row = current();
    if (!row) return;
    if (row->promoted()) {
        context_.asker->inform(this, kAlreadyPromotedMessage);
        return;
    }
    // The indicator table in promotion mode asks its own questions (a lower grade or step, the
    // extra indicator) and hands back the card columns of the promotion.
    const int PKAYNO = row->PKAYNO;
    const int BKOD = row->BKOD;
    openWindow(context_, WindowRequest{"TFRMGOS",
                                       {{"MODE", 3},
                                        {"PKAYNO", PKAYNO},
                                        {"BKOD", BKOD},
                                        {"DER", row->DER},
                                        {"KAD", row->KAD},
                                        {"GOS", row->GOS},
                                        {"EGOS", row->EGOS},
                                        {"CGOS", row->CGOS},
                                        {"KIDEM", row->KIDEM},
                                        {"SNFKOD", row->SNFKOD},
                                        {"SNFALTKOD", row->SNFALTKOD}},
                                       [this, PKAYNO, BKOD](const QVariantMap& picked) {
                                           applyPickedColumns(PKAYNO, BKOD, picked);
                                       }});
}

void TFRMTERFI::applyPickedColumns(int PKAYNO, int BKOD, const QVariantMap& picked) {
    // Only the promotion's columns are written; their names come from this list, the values are
    // bound.
    static const QStringList kColumns = {"KAD", "DER", "GOS", "TFA", "KIDEM", "MDER", "MKAD", "MGOS", "GF", "EGOS", "MEGOS"};
    QStringList assignments;
    QVariantList values;
    for (const QString& column : kColumns) {
        if (!picked.contains(column)) continue;
        assignments << column + "=?";
        values << picked.value(column);
    }
    if (assignments.isEmpty()) return;
    values << PKAYNO << BKOD;
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, "UPDATE MEMBORBIL SET " + assignments.join(',') + " WHERE PKAYNO=? AND BKOD=?",
                      values);
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi kaydedilemedi; kart değiştirilmedi."), e.fullText());
    }
    loadUpper();
    selectCard(PKAYNO);
}

void TFRMTERFI::applyNewGrade(int DER, int KAD, int GOS) {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    if (row.promoted()) {
        context_.asker->inform(this, kAlreadyPromotedMessage);
        return;
    }
    // A larger grade number is a lower grade.
    if (DER > row.DER && !context_.asker->confirm(this, kGradeDownQuestion)) return;
    if (DER == row.DER && GOS < row.CGOS && !context_.asker->confirm(this, kStepDownQuestion)) return;
    const int KIDEM = row.KIDEM < 25 ? row.KIDEM + 1 : row.KIDEM;
    int GF = GOS - row.CGOS;
    std::optional<int> EGOS;
    try {
        const QVariant extra = data::scalar(*context_.session,
                                            "SELECT EKGOS FROM EKGOSTAN WHERE SNFKOD=:SK AND DER=:DR AND ALTKOD=:AK",
                                            {row.SNFKOD, DER, row.SNFALTKOD});
        const int EKGOS = qRound(extra.toDouble());
        if (EKGOS > 0 && context_.asker->confirm(this, kExtraIndicatorQuestion)) {
            EGOS = EKGOS;
            GF = EKGOS + GOS - row.CEGOS - row.CGOS;
        }
        data::Transaction t(*context_.session);
        data::execSql(*context_.session,
                      "UPDATE MEMBORBIL SET DER=:DR,KAD=:KD,GOS=:GS,TFA=1,KIDEM=:KM,MDER=:DR2,MKAD=:KD2,MGOS=:GS2,"
                      "GF=:GF WHERE PKAYNO=:PK AND BKOD=:BK",
                      {DER, KAD, GOS, KIDEM, DER, KAD, GOS, GF, row.PKAYNO, row.BKOD});
        if (EGOS)
            data::execSql(*context_.session, "UPDATE MEMBORBIL SET EGOS=:EG,MEGOS=:EG2 WHERE PKAYNO=:PK AND BKOD=:BK",
                          {*EGOS, *EGOS, row.PKAYNO, row.BKOD});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi kaydedilemedi; kart değiştirilmedi."), e.fullText());
    }
    loadUpper();
}

void TFRMTERFI::SIL() {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    if (!context_.asker->confirm(this, kUndoPromotionQuestion)) return;
    try {
        data::Transaction t(*context_.session);
        QSqlQuery a = data::execSql(*context_.session,
                                    "SELECT PKAYNO,BKOD,DER,KAD,GOS,MDER,MKAD,MGOS,EGOS,MEGOS,KIDEM FROM MEMARSIV A "
                                    "WHERE A.BKOD=:BK AND A.AY=:AA AND YIL=:YL AND A.TUR='1' AND PKAYNO=:PK",
                                    {row.BKOD, last_.month, QString::number(last_.year), row.PKAYNO});
        if (!a.next()) {
            context_.asker->inform(this, kNoArchiveMessage);
            return;
        }
        QVariantList values;
        for (int i = 2; i <= 10; ++i) values << a.value(i);
        data::execSql(*context_.session,
                      "UPDATE MEMBORBIL SET DER=:DR,KAD=:KD,GOS=:GS,MDER=:MD,MKAD=:MK,MGOS=:MG,EGOS=:EG,MEGOS=:ME,"
                      "KIDEM=:KM,GF=NULL,EKGF=NULL,TFA=NULL WHERE PKAYNO=:PK AND BKOD=:BK",
                      values + QVariantList{row.PKAYNO, row.BKOD});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi geri alınamadı; kart değiştirilmedi."), e.fullText());
    }
    loadUpper();
}

void TFRMTERFI::GECENAYSIL() {
    try {
        data::clearPaidDifferences(*context_.session, last_, BKOD_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Farklar silinemedi; kartlar değiştirilmedi."), e.fullText());
        return;
    }
    context_.asker->inform(this, QStringLiteral("Günelleme işlemi tamamlandı."));
    refresh();
}

void TFRMTERFI::editColumn(const QString& column, const QString& typed) {
    const Row* found = current();
    if (!found) return;
    const Row row = *found;
    bool ok = true;
    const QString text = typed.trimmed();
    const int value = text.isEmpty() ? 0 : text.toInt(&ok);
    if (!ok || value < -32768 || value > 32767) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Tam sayı giriniz: \"%1\".").arg(text));
        loadUpper();
        return;
    }
    if (column == QLatin1String("KIDEM") && value > 25) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Kıdem yılı 25'ten büyük olamaz."));
        loadUpper();
        return;
    }
    const QVariant bound = text.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value);
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, QStringLiteral("UPDATE MEMBORBIL SET %1=:V WHERE PKAYNO=:PK AND BKOD=:BK").arg(column),
                      {bound, row.PKAYNO, row.BKOD});
        // A higher extra indicator than last month's is paid as its difference.
        if (column == QLatin1String("EGOS") && value > row.CEGOS)
            data::execSql(*context_.session, "UPDATE MEMBORBIL SET EKGF=:EK WHERE PKAYNO=:PK AND BKOD=:BK",
                          {value - row.CEGOS, row.PKAYNO, row.BKOD});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Kart kaydedilemedi; bilgiler değiştirilmedi."), e.fullText());
    }
    loadUpper();
}

TFRMTERDEG::TFRMTERDEG(const WindowContext& context) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMTERDEG");
    setWindowTitle(QStringLiteral("PERONEL TERFİ TARİHLERİ"));
    grid_ = recordGrid(this, {QStringLiteral("P.Kod"), QStringLiteral("Adı Soyadı"), QStringLiteral("Birim"),
                              QStringLiteral("Terfi Tarihi")});
    grid_->setObjectName("GRID");
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(640, 560);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == 3) setDate(row, grid_->item(row, 3)->text());
    });
    load();
}

void TFRMTERDEG::load() {
    const QSignalBlocker block(grid_);
    grid_->setRowCount(0);
    try {
        QSqlQuery q = data::execSql(*context_.session,
                                    "SELECT B.PKOD,B.TERTAR,B.BKOD,S.ADI||' '||S.SOYADI ADSOY,B.PKAYNO,U.BIRIM "
                                    "FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                                    "LEFT JOIN BIRIM U ON(U.BKOD=B.BKOD) ORDER BY B.BKOD,B.PKOD");
        while (q.next()) {
            const int r = grid_->rowCount();
            grid_->insertRow(r);
            const QVariantMap key{{"PKAYNO", q.value(4)}, {"BKOD", q.value(2)}};
            for (const auto& [c, text] : std::vector<std::pair<int, QString>>{
                     {0, q.value(0).toString()},
                     {1, q.value(3).toString().trimmed()},
                     {2, q.value(5).toString().trimmed()},
                     {3, dateText(q.value(1).toDate())}}) {
                auto* item = new QTableWidgetItem(text);
                item->setData(Qt::UserRole, key);
                if (c != 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                if (c == 0) item->setTextAlignment(kNumberAlignment);
                grid_->setItem(r, c, item);
            }
        }
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
}

bool TFRMTERDEG::setDate(int row, const QString& typed) {
    const QVariantMap key = grid_->item(row, 0)->data(Qt::UserRole).toMap();
    bool ok = true;
    const std::optional<QDate> date = parseTypedDate(typed, ok);
    const auto restore = [&] {
        const QSignalBlocker block(grid_);
        const QVariant stored = data::scalar(*context_.session, "SELECT TERTAR FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK",
                                             {key["PKAYNO"], key["BKOD"]});
        grid_->item(row, 3)->setText(dateText(stored.toDate()));
    };
    if (!ok) {
        context_.asker->inform(this, invalidDateMessage(QStringLiteral("Terfi tarihi"), typed));
        restore();
        return false;
    }
    try {
        data::Transaction t(*context_.session);
        data::execSql(*context_.session, "UPDATE MEMBORBIL SET TERTAR=:TT WHERE PKAYNO=:PK AND BKOD=:BK",
                      {date ? QVariant(*date) : QVariant(QMetaType(QMetaType::QDate)), key["PKAYNO"], key["BKOD"]});
        t.commit();
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Terfi tarihi kaydedilemedi."), e.fullText());
        restore();
        return false;
    }
    const QSignalBlocker block(grid_);
    grid_->item(row, 3)->setText(dateText(date.value_or(QDate())));
    return true;
}

}  // namespace bordro::app
