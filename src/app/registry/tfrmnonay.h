// TFRMNONAY ("TCK Sorgu Sonucu"): what the identity query returned, for the officer to accept
// ("F5-Aktar") into the registry row or to decline ("F6-Vazgeç").
#pragma once

#include "data/registry.h"

#include <QDialog>

class QPushButton;

namespace bordro::app {

class TFRMNONAY : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("TCK Sorgu Sonucu");

    explicit TFRMNONAY(const data::IdentityAnswer& answer, QWidget* parent = nullptr);

    QPushButton* acceptButton() const { return aktar_; }
    QPushButton* declineButton() const { return vazgec_; }
    // The text shown for a caption ("Adı", "Doğum Tarihi", "Adres", ...); empty when not shown.
    QString shownValue(const QString& caption) const;

private:
    QPushButton* aktar_ = nullptr;
    QPushButton* vazgec_ = nullptr;
    QList<QPair<QString, QString>> shown_;
};

}  // namespace bordro::app
