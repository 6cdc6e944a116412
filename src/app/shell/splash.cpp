/*
 * Builds the start-up picture: a fixed 506 by 294 frameless splash widget with two centred white
 * captions held between stretches. It is painted with a diagonal blue gradient and masked to an
 * ellipse. The lower caption doubles as the version text, so setVersionText replaces the module
 * caption.
 */
#include "app/shell/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

namespace bordro::app {

TFRMSPLASH::TFRMSPLASH(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("TFRMSPLASH");
    setFixedSize(506, 294);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 60, 60, 60);
    auto* title = new QLabel(QStringLiteral("BELEDİYE OTOMASYONU"), this);
    title->setObjectName("LBASLIK");
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(20);
    big.setBold(true);
    title->setFont(big);
    module_ = new QLabel(QStringLiteral("Memur Maaş Modülü"), this);
    module_->setObjectName("LMODUL");
    module_->setAlignment(Qt::AlignCenter);
    QFont medium = module_->font();
    medium.setPointSize(12);
    module_->setFont(medium);
    for (QLabel* label : {title, module_}) label->setStyleSheet("color: white;");
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(module_);
    layout->addStretch();
    // Centres the widget on the primary screen's available area; without a screen it keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFRMSPLASH::setVersionText(const QString& text) { module_->setText(text); }
QString TFRMSPLASH::versionText() const { return module_->text(); }

void TFRMSPLASH::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The gradient runs corner to corner, from the darker blue at top-left to the lighter blue at
    // bottom-right. The whole rectangle is filled and the mask trims it.
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(18, 64, 120));
    g.setColorAt(1, QColor(40, 140, 190));
    p.fillRect(rect(), g);
}

// Everything outside the inscribed ellipse is cut away, for painting and for mouse clicks. The
// mask is rebuilt on each resize, which here means once, since the size is fixed.
void TFRMSPLASH::resizeEvent(QResizeEvent*) { setMask(QRegion(rect(), QRegion::Ellipse)); }

}  // namespace bordro::app
