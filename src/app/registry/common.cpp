/*
 * Helpers the registry windows share: routing an audit row, reading and showing dates in
 * day.month.year form, and recognising the choice mode.
 */
#include "app/registry/common.h"

#include <QDateTime>
#include <QRegularExpression>

namespace bordro::app::registry {

void writeAuditRow(const WindowContext& context, const data::AuditEntry& entry) {
    // A supplied audit callback takes precedence; the direct insert then never runs, whatever the
    // institution setting.
    if (context.audit) {
        context.audit(entry);
        return;
    }
    if (context.run.institution.auditOn())
        data::insertAuditRow(*context.session, context.user, entry, QDateTime::currentDateTime());
}

std::optional<QDate> parseTypedDate(const QString& text, bool& ok) {
    ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Separators are matched one by one, so "5/3-2024" also passes; "5.3.2024" gives QDate(2024,
    // 3, 5), while "31.2.2024" or "1.1.1899" end with ok false.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (m.hasMatch()) {
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (date.isValid() && date.year() >= 1900) return date;
    }
    ok = false;
    return std::nullopt;
}

QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

bool isChoiceMode(const QVariant& mode) {
    const QString m = mode.toString().trimmed().toUpper();
    return m == QLatin1String("1") || m == QLatin1String("SECIM");
}

}  // namespace bordro::app::registry
