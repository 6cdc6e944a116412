/*
 * Shows a report in Qt's print preview, which repaints through printReport whenever it needs
 * pages, with an added toolbar action that saves the same report as a PDF. The two-step print goes
 * through DialogPrinter: choose runs the print dialog on its own QPrinter, and print then uses
 * that same printer for the preview or the direct print. This way the printer and settings picked
 * in the dialog carry over. previewReport skips the dialog and previews on a new high-resolution
 * printer.
 */
#include "reports/preview.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace bordro::reports {
namespace {

void preview(const Report& report, QPrinter& printer, QWidget* parent, const PdfFileChooser& choosePdf) {
    printer.setPageLayout(report.pageSetup().layout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title());
    // The report is held by reference, and exec below keeps the dialog, and so this connection,
    // alive only while this function runs.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { printReport(report, *target); });
    // Every preview can save what it shows as a PDF file.
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        // The action goes after a separator on the first toolbar found in the dialog; if there is
        // none, the preview opens without it.
        toolbar->addSeparator();
        QAction* save = toolbar->addAction(QStringLiteral("PDF Kaydet"));
        save->setObjectName(QStringLiteral("savePdf"));
        QObject::connect(save, &QAction::triggered, &dialog, [&report, &dialog, &choosePdf] {
            const QString file = choosePdf(&dialog);
            // An empty name means the chooser was cancelled. A failed write is shown as a warning
            // over the preview, which stays open.
            if (file.isEmpty()) return;
            try {
                writePdf(report, file);
            } catch (const ReportError& e) {
                QMessageBox::warning(&dialog, QStringLiteral("DİKKAT!"), e.message());
            }
        });
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

}  // namespace

QString askPdfFile(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("PDF Kaydet"), QString(),
                                        QStringLiteral("PDF dosyası (*.pdf)"));
}

void previewReport(const Report& report, QWidget* parent, const PdfFileChooser& choosePdf) {
    QPrinter printer(QPrinter::HighResolution);
    preview(report, printer, parent, choosePdf);
}

namespace {

class DialogPrinter final : public Printer {
public:
    bool choose(const PageSetup& setup, QWidget* parent) override {
        printer_.setPageLayout(setup.layout());
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    void print(const Report& report, bool showPreview, QWidget* parent) override {
        if (showPreview)
            preview(report, printer_, parent, askPdfFile);
        else
            printReport(report, printer_);
    }

private:
    // Kept between choose and print, so the printer and settings picked in the dialog are the ones
    // used.
    QPrinter printer_{QPrinter::HighResolution};
};

}  // namespace

std::unique_ptr<Printer> dialogPrinter() { return std::make_unique<DialogPrinter>(); }

bool chooseAndPrint(Printer& printer, const Report& report, bool preview, QWidget* parent) {
    // Cancelling the print dialog returns before anything is printed or previewed.
    if (!printer.choose(report.pageSetup(), parent)) return false;
    printer.print(report, preview, parent);
    return true;
}

bool printWithDialog(const Report& report, bool showPreview, QWidget* parent) {
    DialogPrinter printer;
    return chooseAndPrint(printer, report, showPreview, parent);
}

}  // namespace bordro::reports
