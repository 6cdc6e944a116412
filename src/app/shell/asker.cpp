#include "app/shell/asker.h"

#include <QMessageBox>

namespace bordro::app {
namespace {
const QString kCaption = QStringLiteral("MEMUR");

// The program's texts break lines with a carriage return alone; a message box wants a line feed.
QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'); }
}  // namespace

void MessageBoxAsker::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kCaption, shown(text));
}

void MessageBoxAsker::error(QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Critical, kCaption, shown(text), QMessageBox::Ok, parent);
    if (!detail.isEmpty()) box.setDetailedText(detail);
    box.exec();
}

bool MessageBoxAsker::confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kCaption, shown(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace bordro::app
