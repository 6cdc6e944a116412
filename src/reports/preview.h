// Printing a report from the windows: the print dialog first (cancelling it cancels printing),
// then the preview or the printer as the institution's setting ONIZ says. The preview paints the
// same pages as writePdf; its toolbar prints them and, through "PDF Kaydet", saves them as PDF.
#pragma once

#include "reports/report.h"

#include <functional>
#include <memory>

class QWidget;

namespace bordro::reports {

// Asks for the name of the PDF file to save (empty: cancelled).
using PdfFileChooser = std::function<QString(QWidget* parent)>;
QString askPdfFile(QWidget* parent);

// Opens the preview of `report` (maximised). Needs a QApplication.
void previewReport(const Report& report, QWidget* parent = nullptr, const PdfFileChooser& choosePdf = askPdfFile);

// The print dialog, then the preview when `preview` is true (ONIZ = 'E'), else straight to the
// chosen printer. Returns false when the dialog was cancelled.
bool printWithDialog(const Report& report, bool preview, QWidget* parent = nullptr);

// A print in two steps: the print dialog, then the document. What must happen only when the user
// goes on (storing the month whose sheet is printed) runs between the two, so that cancelling the
// dialog leaves everything as it was.
class Printer {
public:
    virtual ~Printer() = default;
    // The print dialog for pages laid out as `setup`; false when the user cancels it.
    virtual bool choose(const PageSetup& setup, QWidget* parent) = 0;
    // `report` in the preview (`preview`: the setting ONIZ is 'E') or on the printer chosen last.
    virtual void print(const Report& report, bool preview, QWidget* parent) = 0;
};

// The standard print dialog and preview (what printWithDialog does, in its two steps).
std::unique_ptr<Printer> dialogPrinter();

// Both steps at once: false when the dialog was cancelled.
bool chooseAndPrint(Printer& printer, const Report& report, bool preview, QWidget* parent);

}  // namespace bordro::reports
