// Small pieces the definition windows share: number fields, the change right, buttons.
#pragma once

#include "app/shell/windows.h"
#include "data/definitions.h"

#include <QString>
#include <QVariant>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace bordro::app::definitions {

// A number as a field shows it: Turkish decimal comma, no grouping; empty for an empty column.
QString numberText(const QVariant& value);
// What a number field holds: a double, or an empty (null) value for an empty field.
QVariant numberValue(const QString& text);
// A field that takes a number with a decimal comma or point, named after its column.
QLineEdit* numberEdit(QWidget* parent, const QString& column);
// A push button that does not react to Enter in the window's fields.
QPushButton* plainButton(QWidget* parent, const QString& text);
// A tab of `tabs` titled `title` holding `top` (optional) above `content`.
void addTabPage(QTabWidget* tabs, const QString& title, QWidget* content, QWidget* top = nullptr);

// The change right ("İşlem Yapma Yetkisi") of the windows that keep rates and units: the flag K of
// the right looked up now for the logged-in user, so that the result does not depend on which
// window looked a right up last; the run's flag when no lookup is available. Only 'H' withholds it.
bool changeAllowed(const WindowContext& context);

// After a code table was stored: the session reads its code lists again, so that every window
// opened afterwards shows the stored rows. A failed read is shown; what was stored stays stored.
void reloadCodeLists(const WindowContext& context, QWidget* parent);

}  // namespace bordro::app::definitions
