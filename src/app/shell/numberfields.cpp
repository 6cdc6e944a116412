/*
 * Turns amounts and decimals into display text and back, and edits them in line edits and grid
 * cells. Free functions format a Currency, double or stored QVariant, and read typed text with a
 * given number of decimals. NumberField is a QLineEdit that keeps a value next to its text;
 * commit() hands typed text to a subclass's take(), which stores it or returns a refusal message.
 * AmountField keeps a Currency with an optional range, DecimalField a double. NumberDelegate puts
 * these fields into grid cells, reading a text cell back into a number and writing text or a
 * number to match the cell.
 */
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "core/amount_format.h"

#include <QToolTip>

#include <cmath>

namespace bordro::app {

QString amountText(Currency amount) { return QString::fromStdString(formatAmount(amount)); }

// Invalid, null, non-numeric, non-finite or overflowing values all give empty text, not a zero.
QString amountText(const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return {};
    bool ok = false;
    const double lira = stored.toDouble(&ok);
    if (!ok || !std::isfinite(lira)) return {};
    try {
        return amountText(Currency::fromDouble(lira));
    } catch (const CurrencyOverflow&) {
        return {};
    }
}

QString decimalText(double value, int decimals, int minDecimals, bool grouping) {
    return QString::fromStdString(formatDecimal(value, decimals, minDecimals, grouping));
}

QString rateText(double value, int decimals) { return decimalText(value, decimals, 0); }

// A null or non-numeric stored value gives empty text.
QString rateText(const QVariant& stored, int decimals) {
    if (!stored.isValid() || stored.isNull()) return {};
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? rateText(value, decimals) : QString();
}

QString integerText(qint64 value, bool grouping) { return QString::fromStdString(formatInteger(value, grouping)); }

NumberReading<Currency> readAmountText(const QString& text, int decimals) {
    return readAmount(text.toStdString(), decimals);
}

NumberReading<double> readDecimalText(const QString& text, int decimals) {
    return readDecimal(text.toStdString(), decimals);
}

// ---- NumberField -------------------------------------------------------------------------------

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // editingFinished comes on Enter or on losing focus, so typed text is taken without the caller
    // asking.
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
}

bool NumberField::isBlank() const {
    // When the text still equals the shown text, nothing was typed, so blank_ decides; otherwise
    // the text is blank only if blanks are allowed and it is whitespace.
    return text() == shownText() ? blank_ : blankAllowed_ && text().trimmed().isEmpty();
}

void NumberField::showValue() { setText(shownText()); }

bool NumberField::commit() {
    // A nested call, such as one from editingFinished firing while the refusal message is up,
    // returns true at once instead of reporting twice.
    if (committing_) return true;
    const QString typed = text();
    // Unchanged text is accepted without reading it again, so a value held with more decimals than
    // the field reads is kept whole.
    if (typed == shownText()) {
        lastRefusal_.clear();
        return true;
    }
    committing_ = true;
    std::optional<QString> refusal;
    if (typed.trimmed().isEmpty()) {
        if (blankAllowed_) {
            blank_ = true;
        } else {
            // Reading the emptied text as "0" keeps the range check: with a minimum of 1, emptying
            // the field is refused.
            refusal = take(QStringLiteral("0"));  // an emptied amount is zero
        }
    } else {
        refusal = take(typed);
    }
    // Runs on both outcomes; after a refusal, take() left value_ unchanged, so the text goes back
    // to the last accepted value.
    showValue();
    if (!refusal) {
        lastRefusal_.clear();
        committing_ = false;
        emit valueEdited();
        return true;
    }
    lastRefusal_ = *refusal;
    emit refused(*refusal);
    // Without an asker, the message appears as a tooltip just below the field.
    if (asker_) asker_->inform(window(), *refusal);
    else QToolTip::showText(mapToGlobal(QPoint(0, height())), *refusal, this);
    committing_ = false;
    return false;
}

bool commitNumberFields(QWidget* parent) {
    // Stops at the first refusal, leaving the remaining fields uncommitted.
    for (NumberField* field : parent->findChildren<NumberField*>())
        if (!field->commit()) return false;
    return true;
}

// ---- AmountField -------------------------------------------------------------------------------

AmountField::AmountField(QWidget* parent, int decimals) : NumberField(parent), decimals_(decimals) { showValue(); }

Currency AmountField::value() const {
    const QString typed = text();
    // Reads the current text without committing: empty text gives zero, while unreadable or
    // out-of-range text gives the last accepted value.
    if (typed == shownText()) return value_;
    if (typed.trimmed().isEmpty()) return Currency();
    const auto reading = readAmountText(typed, decimals_);
    if (!reading) return value_;
    if ((minimum_ && *reading.value < *minimum_) || (maximum_ && *reading.value > *maximum_)) return value_;
    return *reading.value;
}

void AmountField::setValue(Currency amount) {
    value_ = amount;
    blank_ = false;
    showValue();
}

void AmountField::setStoredValue(const QVariant& stored) {
    bool ok = false;
    // A null value, a failed conversion or an overflow all leave value_ at zero.
    const double lira = stored.isNull() ? 0.0 : stored.toDouble(&ok);
    value_ = Currency();
    if (ok && std::isfinite(lira)) {
        try {
            value_ = Currency::fromDouble(lira);
        } catch (const CurrencyOverflow&) {
        }
    }
    // Null shows as blank only when the field allows blanks; otherwise it shows zero.
    blank_ = blankAllowed_ && (!stored.isValid() || stored.isNull());
    showValue();
}

QVariant AmountField::storedValue() const {
    // A null of type Double, so a database column receives a numeric NULL.
    if (isBlank()) return QVariant(QMetaType(QMetaType::Double));
    return value().toDouble();
}

void AmountField::setRange(Currency minimum, Currency maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

std::optional<QString> AmountField::take(const QString& typed) {
    const auto reading = readAmountText(typed, decimals_);
    if (!reading) return QString::fromStdString(reading.error);
    // A missing bound is shown as the typed value itself, so with only a minimum of 10 and 5
    // typed, both numbers appear in the message.
    if ((minimum_ && *reading.value < *minimum_) || (maximum_ && *reading.value > *maximum_))
        return QStringLiteral("Tutar %1 ile %2 arasında olmalı.")
            .arg(amountText(minimum_.value_or(*reading.value)), amountText(maximum_.value_or(*reading.value)));
    value_ = *reading.value;
    blank_ = false;
    return std::nullopt;
}

QString AmountField::shownText() const {
    if (blank_) return {};
    // Two decimals use the amount formatter; any other count formats the value as a double with
    // grouping.
    return QString::fromStdString(decimals_ == 2 ? formatAmount(value_)
                                                 : formatDecimal(value_.toDouble(), decimals_, -1, true));
}

// ---- DecimalField ------------------------------------------------------------------------------

DecimalField::DecimalField(QWidget* parent, int decimals, int minDecimals)
    : NumberField(parent), decimals_(decimals), minDecimals_(minDecimals) {
    showValue();
}

double DecimalField::value() const {
    const QString typed = text();
    if (typed == shownText()) return value_;
    if (typed.trimmed().isEmpty()) return 0.0;
    const auto reading = readDecimalText(typed, decimals_);
    return reading ? *reading.value : value_;
}

void DecimalField::setValue(double value) {
    value_ = std::isfinite(value) ? value : 0.0;
    blank_ = false;
    showValue();
}

void DecimalField::setStoredValue(const QVariant& stored) {
    bool ok = false;
    const double value = stored.isNull() ? 0.0 : stored.toDouble(&ok);
    value_ = ok && std::isfinite(value) ? value : 0.0;
    blank_ = blankAllowed_ && (!stored.isValid() || stored.isNull());
    showValue();
}

QVariant DecimalField::storedValue() const {
    if (isBlank()) return QVariant(QMetaType(QMetaType::Double));
    return value();
}

std::optional<QString> DecimalField::take(const QString& typed) {
    const auto reading = readDecimalText(typed, decimals_);
    if (!reading) return QString::fromStdString(reading.error);
    value_ = *reading.value;
    blank_ = false;
    return std::nullopt;
}

QString DecimalField::shownText() const {
    if (blank_) return {};
    // A value held with more decimals than the field types (read from the database) shows whole.
    return decimalText(value_, 9, std::min(minDecimals_, decimals_));
}

// ---- NumberDelegate ----------------------------------------------------------------------------

NumberDelegate::NumberDelegate(Kind kind, int decimals, QObject* parent, Asker* asker)
    : QStyledItemDelegate(parent), kind_(kind), decimals_(decimals), asker_(asker) {}

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    // Blanks are allowed, so emptying a cell stores null rather than zero.
    NumberField* field = kind_ == Kind::Amount ? static_cast<NumberField*>(new AmountField(parent, decimals_))
                                               : static_cast<NumberField*>(new DecimalField(parent, decimals_));
    field->setBlankAllowed(true);
    field->setAsker(asker_);
    field->setFrame(false);
    return field;
}

void NumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    QVariant stored = v;
    // Text cells are read with 4 or 9 decimals, wider than the field, so any shown text reads
    // back; empty or unreadable text becomes a Double null.
    if (v.typeId() == QMetaType::QString) {
        // A grid cell holding its text: read it back the way it was shown.
        const QString text = v.toString();
        stored = QVariant(QMetaType(QMetaType::Double));
        if (!text.trimmed().isEmpty()) {
            if (kind_ == Kind::Amount) {
                if (const auto r = readAmountText(text, 4)) stored = r.value->toDouble();
            } else if (const auto r = readDecimalText(text, 9)) {
                stored = *r.value;
            }
        }
    }
    if (auto* amount = qobject_cast<AmountField*>(editor)) amount->setStoredValue(stored);
    else if (auto* decimal = qobject_cast<DecimalField*>(editor)) decimal->setStoredValue(stored);
}

void NumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* field = qobject_cast<NumberField*>(editor);
    // Commits here because the view may close the editor without editingFinished having run.
    if (!field || !field->commit()) return;  // a refused text leaves the cell as it was
    QVariant stored;
    if (auto* amount = qobject_cast<AmountField*>(editor)) stored = amount->storedValue();
    else if (auto* decimal = qobject_cast<DecimalField*>(editor)) stored = decimal->storedValue();
    // The cell keeps its type: a text cell receives formatted text, or empty text for null, and
    // any other cell receives the stored value.
    if (index.data(Qt::EditRole).typeId() == QMetaType::QString)
        model->setData(index, stored.isNull() ? QString() : textOf(stored.toDouble()), Qt::EditRole);
    else
        model->setData(index, stored, Qt::EditRole);
}

void NumberDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = kNumberAlignment;
    const QVariant v = index.data(Qt::DisplayRole);
    // String cells are shown as they are; numeric cells are reformatted by kind.
    if (v.isValid() && !v.isNull() && v.typeId() != QMetaType::QString) option->text = textOf(v.toDouble());
}

QString NumberDelegate::textOf(double value) const {
    if (kind_ == Kind::Amount) {
        try {
            // An amount too large for Currency shows as empty text.
            return amountText(Currency::fromDouble(value));
        } catch (const CurrencyOverflow&) {
            return {};
        }
    }
    return rateText(value, decimals_);
}

}  // namespace bordro::app
