#pragma once

#include <QWidget>

class QLabel;

namespace bordro::app {

// TFRMSPLASH: the borderless start-up picture, clipped to the ellipse inscribed in it, with the
// captions "BELEDİYE OTOMASYONU" and "Memur Maaş Modülü" (the second becomes the version text
// once the main window exists).
class TFRMSPLASH : public QWidget {
    Q_OBJECT
public:
    explicit TFRMSPLASH(QWidget* parent = nullptr);
    void setVersionText(const QString& text);
    QString versionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* module_;
};

}  // namespace bordro::app
