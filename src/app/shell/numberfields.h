// Numbers in the windows: how every window and grid shows amounts, rates and counts, and the
// fields and grid editors in which they are typed. Texts are Turkish ("1.234,56") whatever the
// machine's locale: everything here goes through core/number_text.h and core/amount_format.h,
// never through QLocale or the process locale, so it does not matter whether the program has
// set a default locale. The typed forms accepted are listed in core/number_text.h.
#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVariant>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "core/currency.h"
#include "core/number_text.h"

#include <optional>
#endif


namespace bordro::app {

class Asker;

// ---- Texts -------------------------------------------------------------------------------------

// An amount as sheets and grids show it: "1.234,56".
QString amountText(Currency amount);
// A stored amount (a database double): empty for NULL, otherwise as above.
QString amountText(const QVariant& stored);
// A rate or other decimal, rounded to `decimals` and with trailing zeros dropped down to
// `minDecimals` (default: all kept): decimalText(1.387871, 6) is "1,387871".
QString decimalText(double value, int decimals, int minDecimals = -1, bool grouping = false);
// A rate with up to `decimals` decimals and no trailing zeros: rateText(13184.7745) is
// "13184,7745", rateText(15) is "15".
QString rateText(double value, int decimals = 6);
// A stored rate: empty for NULL, otherwise as rateText.
QString rateText(const QVariant& stored, int decimals = 6);
// A count, with thousands dots or without.
QString integerText(qint64 value, bool grouping = true);

NumberReading<Currency> readAmountText(const QString& text, int decimals = 2);
NumberReading<double> readDecimalText(const QString& text, int decimals);

// ---- Grids -------------------------------------------------------------------------------------

// The alignment of every number in a grid: right, vertically centred.
constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// ---- Fields ------------------------------------------------------------------------------------

// A one-line number field. The typed text is read when editing finishes (Enter, leaving the
// field) or when commit() is called; a text that is not a number is refused with a Turkish
// message that says what to type, and the field goes back to the value it had. The message goes
// to the Asker when one is set, otherwise it shows beside the field.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    // The Asker that shows the refusal messages (the window's own).
    void setAsker(Asker* asker) { asker_ = asker; }
    // Whether an empty field is a value of its own (NULL) instead of zero.
    void setBlankAllowed(bool allowed) { blankAllowed_ = allowed; }
    bool isBlank() const;

    // Reads the typed text. True when it is taken (or nothing was typed); false when it was
    // refused: the message has been shown and the field shows its earlier value again.
    bool commit();
    // The message of the last refusal; empty when the last commit took its text.
    QString lastRefusal() const { return lastRefusal_; }

signals:
    // A typed text was taken and changed the value.
    void valueEdited();
    // A typed text was refused with this message.
    void refused(const QString& message);

protected:
    explicit NumberField(QWidget* parent);
    // Takes the typed text as the new value; the refusal message when it is not a number.
    virtual std::optional<QString> take(const QString& typed) = 0;
    // The text of the value held.
    virtual QString shownText() const = 0;
    // Sets the text of the held value, leaving no typed text pending.
    void showValue();

    bool blank_ = false;
    bool blankAllowed_ = false;

private:
    Asker* asker_ = nullptr;
    QString lastRefusal_;
    bool committing_ = false;
};

// An amount with `decimals` decimals (2 for money): shows "1.234,56".
class AmountField final : public NumberField {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr, int decimals = 2);
    // The value held; a pending typed text that is a number counts, one that is not does not.
    Currency value() const;
    void setValue(Currency amount);
    // A stored amount (double or NULL); NULL shows an empty field.
    void setStoredValue(const QVariant& stored);
    // The value for the database: a double, or NULL when blank is allowed and the field is empty.
    QVariant storedValue() const;
    // The range typed values must be in; outside it the text is refused.
    void setRange(Currency minimum, Currency maximum);
    int decimals() const { return decimals_; }

protected:
    std::optional<QString> take(const QString& typed) override;
    QString shownText() const override;

private:
    int decimals_;
    Currency value_;
    std::optional<Currency> minimum_, maximum_;
};

// A rate or other decimal with up to `decimals` decimals: shows them without trailing zeros
// beyond `minDecimals`.
class DecimalField final : public NumberField {
    Q_OBJECT
public:
    explicit DecimalField(QWidget* parent = nullptr, int decimals = 6, int minDecimals = 0);
    double value() const;
    void setValue(double value);
    void setStoredValue(const QVariant& stored);
    QVariant storedValue() const;
    int decimals() const { return decimals_; }

protected:
    std::optional<QString> take(const QString& typed) override;
    QString shownText() const override;

private:
    int decimals_;
    int minDecimals_;
    double value_ = 0;
};

// Commits every number field inside `parent`; false (with the first refusal shown) when one was
// refused, so that a window stores nothing until every field is a number.
bool commitNumberFields(QWidget* parent);

// ---- Grid editors ------------------------------------------------------------------------------

// The editor of editable amount or rate cells. The cell's edit value may be a number (stored in
// the model as a double) or a text; the delegate writes back the same kind,
// a text in the grid's own format. A refused text leaves the cell as it was and shows the message.
class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind { Amount, Decimal };
    NumberDelegate(Kind kind, int decimals, QObject* parent, Asker* asker = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QString textOf(double value) const;
    Kind kind_;
    int decimals_;
    Asker* asker_;
};

}  // namespace bordro::app
