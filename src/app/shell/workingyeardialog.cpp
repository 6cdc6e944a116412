/*
 * Asks for a working year and a half-year, and will not accept until the year has exactly four
 * digits. After exec returns Accepted, the caller reads year() and halfYear().
 */
#include "app/shell/workingyeardialog.h"

#include "app/shell/asker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace bordro::app {

TFRMCALYIL::TFRMCALYIL(const QString& year, const QString& halfYear, Asker& asker, QWidget* parent)
    : QDialog(parent), asker_(asker) {
    setObjectName("TFRMCALYIL");
    setWindowTitle(QStringLiteral("ÇALIŞMA YILI"));
    year_ = new QLineEdit(year, this);
    year_->setObjectName("EDCYIL");
    year_->setMaxLength(4);
    // Digits only, at most four; a short entry such as "202" can still be typed and is refused
    // later by accept.
    year_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), year_));
    half_ = new QComboBox(this);
    half_->setObjectName("CBDON");
    half_->addItems({QStringLiteral("OCAK/HAZİRAN"), QStringLiteral("TEMMUZ/ARALIK")});
    // Any halfYear other than "2", including an empty one, starts on the first half.
    half_->setCurrentIndex(halfYear == QLatin1String("2") ? 1 : 0);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setDefault(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Çalışma Yılı"), year_);
    form->addRow(QStringLiteral("Dönem"), half_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFRMCALYIL::accept() {
    // year() trims, so "2025" with spaces around it passes, while "25" shows the message and
    // returns focus to the year field.
    if (year().size() != 4) {
        asker_.inform(this, QStringLiteral("Çalışma yılını dört haneli yazınız (örneğin 2025)."));
        year_->setFocus();
        return;
    }
    QDialog::accept();
}

QString TFRMCALYIL::year() const { return year_->text().trimmed(); }
// Index 0 gives "1" and index 1 gives "2".
QString TFRMCALYIL::halfYear() const { return QString::number(half_->currentIndex() + 1); }

}  // namespace bordro::app
