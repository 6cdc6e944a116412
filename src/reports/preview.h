// Printing a report from the windows: the print dialog first (cancelling it cancels printing),
// then the preview or the printer as the institution's setting ONIZ says. The preview paints the
// same pages as writePdf; its toolbar prints them and, through "PDF Kaydet", saves them as PDF.
#pragma once

#include "reports/report.h"

#include <functional>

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

}  // namespace bordro::reports
