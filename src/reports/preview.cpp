#include "reports/preview.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace bordro::reports {
namespace {

void preview(const Report& report, QPrinter& printer, QWidget* parent) {
    printer.setPageLayout(report.pageSetup().layout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { printReport(report, *target); });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

}  // namespace

void previewReport(const Report& report, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    preview(report, printer, parent);
}

bool printWithDialog(const Report& report, bool showPreview, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageSetup().layout());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (showPreview)
        preview(report, printer, parent);
    else
        printReport(report, printer);
    return true;
}

}  // namespace bordro::reports
