// Printing a report from the windows: the print dialog first (cancelling it cancels printing),
// then the preview or the printer as the institution's setting ONIZ says. The preview paints the
// same pages as writePdf, and the preview's own buttons print them or save them as PDF.
#pragma once

#include "reports/report.h"

class QWidget;

namespace bordro::reports {

// Opens the preview of `report` (maximised, fitted to the page width). Needs a QApplication.
void previewReport(const Report& report, QWidget* parent = nullptr);

// The print dialog, then the preview when `preview` is true (ONIZ = 'E'), else straight to the
// chosen printer. Returns false when the dialog was cancelled.
bool printWithDialog(const Report& report, bool preview, QWidget* parent = nullptr);

}  // namespace bordro::reports
