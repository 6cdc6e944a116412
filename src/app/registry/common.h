// Small helpers the registry, children and detail windows share.
#pragma once

#include "app/shell/windows.h"
#include "data/audit.h"

#include <QDate>
#include <QString>

#include <optional>

namespace bordro::app::registry {

// Writes an audit row through the main window's IZLKAYIT when there is one, otherwise directly
// when the institution records audit rows. Meant to run inside the caller's transaction.
void writeAuditRow(const WindowContext& context, const data::AuditEntry& entry);

// A date typed as day.month.year ("5.3.2024", "05.03.2024"; "/" and "-" are accepted too).
// An empty text is no date (std::nullopt with ok true); an impossible date sets ok false.
std::optional<QDate> parseTypedDate(const QString& text, bool& ok);

// The shown form of a date: "05.03.2024"; empty for no date.
QString dateText(const QDate& date);

// A mode argument that asks for the choice mode: 1 or "SECIM".
bool isChoiceMode(const QVariant& mode);

}  // namespace bordro::app::registry
