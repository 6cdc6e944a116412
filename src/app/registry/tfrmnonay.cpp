/*
 * Builds a modal, read-only view of one identity query answer: an identity group and an address
 * group of caption/value rows, followed by accept and decline buttons. Every row placed on screen
 * is also recorded in shown_, so shownValue reports the exact text displayed for a caption without
 * reading the widgets. F5 and "F5-Aktar" both accept the dialog; F6 and "F6-Vazgeç" both reject
 * it. The caller decides what acceptance means from the result of exec.
 */
#include "app/registry/tfrmnonay.h"

#include "app/registry/common.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bordro::app {

TFRMNONAY::TFRMNONAY(const data::IdentityAnswer& a, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFRMNONAY"));
    setWindowTitle(kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // Each call appends one group box to the vertical layout, so groups appear in call order.
    // Captions get " :" on screen but are stored bare in shown_, and shownValue matches against
    // the bare form.
    auto addGroup = [&](const QString& title, const QList<QPair<QString, QString>>& rows) {
        auto* group = new QGroupBox(title, this);
        auto* form = new QFormLayout(group);
        for (const auto& [caption, value] : rows) {
            auto* label = new QLabel(value, group);
            // The officer can select and copy a returned value with the mouse, but the label still
            // cannot be edited.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(caption + QStringLiteral(" :"), label);
            shown_ << qMakePair(caption, value);
        }
        layout->addWidget(group);
    };
    // The province and district rows join name and code: an IL of "X" with ILKOD "12" shows as "X
    // (12)".
    addGroup(QStringLiteral("Kimlik Bilgileri"),
             {{QStringLiteral("T.C.Kimlik No"), a.TCKNO},
              {QStringLiteral("Adı"), a.ADI},
              {QStringLiteral("Soyadı"), a.SOYADI},
              {QStringLiteral("Baba Adı"), a.BABA},
              {QStringLiteral("Ana Adı"), a.ANA},
              {QStringLiteral("Medeni Hali"), a.MEDENIHAL},
              {QStringLiteral("Doğum Tarihi"), registry::dateText(a.DTAR)},
              {QStringLiteral("Cinsiyeti"), a.CINSIYET},
              {QStringLiteral("Doğum Yeri"), a.DYER},
              {QStringLiteral("Aile Sıra No"), a.AILESIRANO},
              {QStringLiteral("Birey Sıra No"), a.BIREYSIRANO},
              {QStringLiteral("Mahalle/Köy"), a.MAHALLEKOY},
              {QStringLiteral("Cilt No"), a.CILTNO},
              {QStringLiteral("Nüfusa Kayıtlı İl"), a.IL + QStringLiteral(" (") + a.ILKODU + QStringLiteral(")")},
              {QStringLiteral("Nüfusa Kayıtlı İlçe"), a.ILCE + QStringLiteral(" (") + a.ILCEKODU + QStringLiteral(")")}});
    // Without an address the group still appears, holding only an "Adres" row with the error text.
    // shownValue("Adres") then gives that error, not an empty string.
    if (a.addressFound) {
        addGroup(QStringLiteral("Adres Bilgileri"),
                 {{QStringLiteral("İl"), a.AIL},
                  {QStringLiteral("İlçe"), a.AILCE},
                  {QStringLiteral("Belde"), a.BELDE},
                  {QStringLiteral("Köy"), a.KOY},
                  {QStringLiteral("Mahalle"), a.MAHALLE},
                  {QStringLiteral("Cadde/Sokak"), a.CADDESOKAK},
                  {QStringLiteral("Dış Kapı No"), a.DISKAPINO},
                  {QStringLiteral("İç Kapı No"), a.ICKAPINO},
                  {QStringLiteral("Adres"), data::identityAnswerAddress(a)}});
    } else {
        addGroup(QStringLiteral("Adres Bilgileri"), {{QStringLiteral("Adres"), a.addressError}});
    }

    auto* buttons = new QHBoxLayout;
    aktar_ = new QPushButton(QStringLiteral("F5-Aktar"), this);
    vazgec_ = new QPushButton(QStringLiteral("F6-Vazgeç"), this);
    buttons->addStretch();
    buttons->addWidget(aktar_);
    buttons->addWidget(vazgec_);
    layout->addLayout(buttons);
    connect(aktar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec_, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts belong to the dialog, so F5 and F6 work whichever child widget has focus.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, &QDialog::reject);
}

// Scans in insertion order. An unknown caption and a caption shown with an empty value both give
// an empty string.
QString TFRMNONAY::shownValue(const QString& caption) const {
    for (const auto& [c, v] : shown_)
        if (c == caption) return v;
    return {};
}

}  // namespace bordro::app
